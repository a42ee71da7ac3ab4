// The lighting of a level, built with its course: the sun, the day and night skies, the scene's
// render settings, the finish light and the course's night lights as one group. It is built in
// the day look with the night pieces off; UIData switches and restores it.
#pragma once

#include <vector>

#include "content/CourseCatalogue.h"
#include "level/CourseBuilder.h"
#include "platform/render/Effects.h"
#include "platform/render/RenderSettings.h"

namespace sw {

class UIData;

// On the group of a level's night lights: showing the group switches its lamps on, hiding it
// switches them off. The lamps stay where the course put them.
class LevelNightLights : public Component {
  SW_COMPONENT(LevelNightLights)
 public:
  std::vector<Light*> lamps;

  void OnEnable() override;
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override;
};

// What UIData's lighting fields take.
struct LevelLightingParts {
  GameObject* directionalLight = nullptr;  // "Directional Light", with the sun
  MaterialPtr daySky, nightSky;
  RenderSettings* renderSettings = nullptr;
  GameObject* destLight = nullptr;    // "DestLight", tagged "DestLight", off; null without a finish
  GameObject* nightLights = nullptr;  // "NightLights", off, with the course's lamps
};

class LevelLighting {
 public:
  // `built` is the course as CourseBuilder made it from `course`: its lamps join the night
  // lights, and the finish light stands over the course's finish.
  static LevelLightingParts Build(Engine& engine, const Course& course, const BuiltCourse& built);
  // Puts the parts in the HUD's fields: the night lights in the entry of Lights for the
  // stored "LevelToBeOpen" (the one the HUD switches).
  static void Connect(UIData& hud, const LevelLightingParts& parts);
};

}  // namespace sw
