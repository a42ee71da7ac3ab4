// How a surface looks: a main colour (times the mesh's vertex colours), an emission that glows
// without light, and named number and colour properties that shaders read ("_Exposure",
// "_Tint", ...). Materials are shared: objects hold them by pointer, so changing one (the paint
// of a vehicle, the sky at dusk) changes everything drawn with it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Color.h"

namespace sw {

enum class MaterialShader : uint8_t {
  Lit,    // lights, ambient and fog
  Unlit,  // its colour as it is, fogged
  Sky,    // a sky gradient: see RenderSettings.h for its properties
};

class Material {
 public:
  std::string name;
  MaterialShader shader = MaterialShader::Lit;
  Color color;                        // "_Color"; alpha below 1 draws it see-through
  Color emission{0, 0, 0, 1};         // "_EmissionColor"
  float glossiness = 0.25f;           // "_Glossiness": strength of the highlight, 0..1

  Material() = default;
  explicit Material(std::string n, MaterialShader s = MaterialShader::Lit) : name(std::move(n)), shader(s) {}

  // "_Color", "_EmissionColor" and "_Glossiness" reach the fields above; other names are kept
  // in a small list of their own.
  void SetFloat(std::string_view property, float value) {
    if (property == "_Glossiness") {
      glossiness = value;
      return;
    }
    for (auto& p : floats_)
      if (p.first == property) {
        p.second = value;
        return;
      }
    floats_.emplace_back(std::string(property), value);
  }
  // `fallback` when the property was never set.
  float GetFloat(std::string_view property, float fallback = 0) const {
    if (property == "_Glossiness") return glossiness;
    for (const auto& p : floats_)
      if (p.first == property) return p.second;
    return fallback;
  }
  void SetColor(std::string_view property, const Color& value) {
    if (property == "_Color") {
      color = value;
      return;
    }
    if (property == "_EmissionColor") {
      emission = value;
      return;
    }
    for (auto& p : colors_)
      if (p.first == property) {
        p.second = value;
        return;
      }
    colors_.emplace_back(std::string(property), value);
  }
  Color GetColor(std::string_view property, const Color& fallback = {}) const {
    if (property == "_Color") return color;
    if (property == "_EmissionColor") return emission;
    for (const auto& p : colors_)
      if (p.first == property) return p.second;
    return fallback;
  }
  bool HasProperty(std::string_view property) const {
    if (property == "_Color" || property == "_EmissionColor" || property == "_Glossiness") return true;
    for (const auto& p : floats_)
      if (p.first == property) return true;
    for (const auto& p : colors_)
      if (p.first == property) return true;
    return false;
  }

 private:
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Color>> colors_;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(const Color& color, std::string name = {}) {
  auto m = std::make_shared<Material>(std::move(name));
  m->color = color;
  return m;
}

}  // namespace sw
