// The scene-wide look: ambient light, fog and the sky. One per scene, on any object; the
// renderer uses the first active one and built-in defaults without one. Lighting code changes
// these fields (and the sky material's properties) while the game runs.
//
// The sky material (MaterialShader::Sky) is a gradient: "_TopColor" overhead, "_HorizonColor"
// at the horizon, "_GroundColor" below it, and a sun disc towards the directional light of size
// "_SunSize" (radians, 0 for none). "_Tint" multiplies it with 0.5 as neutral (0.5 grey leaves the
// colours as they are, 0.11 darkens to a fifth) and "_Exposure" brightens it (1 as is, 0 black).
#pragma once

#include "platform/render/Material.h"
#include "platform/render/RenderRegistry.h"
#include "platform/scene/Engine.h"

namespace sw {

enum class AmbientMode : uint8_t {
  Flat,      // ambientLight from every side (faces turned down get a little less)
  Trilight,  // ambientLight from above, the equator colour from the sides, the ground colour from below
};

enum class FogMode : uint8_t { Linear, Exponential, ExponentialSquared };

class RenderSettings final : public Component {
  SW_COMPONENT(RenderSettings)
 public:
  AmbientMode ambientMode = AmbientMode::Flat;
  Color ambientLight{1, 1, 1, 1};  // the flat colour, or the sky's in trilight
  Color ambientEquatorColor{0.5f, 0.5f, 0.5f, 1};
  Color ambientGroundColor{0.35f, 0.32f, 0.28f, 1};
  // Lighting code writes colours up to 1 for full daylight; this is how much of that reaches
  // surfaces, so that full ambient plus the sun does not wash everything out.
  float ambientIntensity = 0.45f;

  bool fog = true;
  FogMode fogMode = FogMode::Linear;
  // Fog takes the colour of the sky's horizon as the sky is now (so it darkens with the night);
  // false uses fogColor.
  bool fogColorFromSky = true;
  Color fogColor{0.7f, 0.78f, 0.86f, 1};
  float fogDensity = 0.01f;          // exponential modes
  float fogStartDistance = 80.0f;    // linear
  float fogEndDistance = 450.0f;

  MaterialPtr skybox;  // none: cameras clear to their background colour

  // The scene's settings (the first active, enabled one as made), or null (the renderer then
  // uses a default-constructed one).
  static RenderSettings* Find(Engine& engine);
  // The scene's settings, made on an object "RenderSettings" when the scene has none. The one
  // made here is found at once, also while a scene is being built and before it is enabled.
  static RenderSettings& Ensure(Engine& engine);

  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderListing listing_;
};

// A sky material with the given gradient, neutral tint and exposure 1.
MaterialPtr MakeSkyMaterial(std::string name, const Color& top, const Color& horizon, const Color& ground,
                            float sunSize = 0.035f);
// A clear blue day sky and a deep blue night sky, balanced for the tint and exposure values the
// day and night lighting sets (night: tint 0.11, exposure 1).
MaterialPtr MakeDaySky();
MaterialPtr MakeNightSky();

}  // namespace sw
