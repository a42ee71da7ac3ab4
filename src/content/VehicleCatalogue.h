// The catalogue of the thirty-five vehicles (content/vehicles.json): names, prices, display scale,
// mass, tuning and the parameters of each procedural model. Loading checks every field; a bad file
// gives one line naming the file, the JSON path and the reason, which the caller prints before it
// exits. The game never runs on a half-read catalogue.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "content/VehicleTuning.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace sw {

// The procedural model, in the vehicle's local frame: origin on the ground under the middle of the
// body, x right, y up, z forward; metres.
struct VehicleModel {
  float bodyLength = 4.2f;            // along z
  float bodyWidth = 1.8f;             // along x
  float bodyHeight = 0.7f;            // the lower body box, from groundClearance up
  float groundClearance = 0.25f;      // underside of the body above the ground
  Vec3 cabinSize{1.6f, 0.6f, 2.2f};   // width, height, length of the cabin box
  Vec3 cabinOffset{0, 1.25f, -0.2f};  // centre of the cabin box
  float wheelRadius = 0.3f;           // always the wheel collider's radius (WheelSetting::Radius)
  float wheelWidth = 0.25f;
  float frontAxleZ = 1.4f;
  float rearAxleZ = -1.4f;
  float track = 1.6f;                    // distance between the left and right wheels
  Color bodyColor{0.5f, 0.5f, 0.5f, 1};  // the factory paint
  Color trimColor{0.1f, 0.1f, 0.1f, 1};  // cabin frame, bumpers, trim
  // Index of the body-paint material in the model's material list: the paint shop and the level
  // paint this one. The paint goes to the renderer on the model's first child object, or on the
  // model object itself when paintOnModelRoot is set.
  int paintSlot = 1;
  bool paintOnModelRoot = false;
  std::array<Vec3, 2> headlights{Vec3{-0.6f, 0.6f, 2.1f}, Vec3{0.6f, 0.6f, 2.1f}};
  std::array<Vec3, 2> brakeLights{Vec3{-0.65f, 0.65f, -2.1f}, Vec3{0.65f, 0.65f, -2.1f}};
  bool spoiler = false;
  bool roofBars = false;
};

struct VehicleSpec {
  int category = 0;  // 1 hill cars, 2 sports cars, 3 sedans
  int number = 0;    // from 1 within the category
  std::string name;
  int price = 0;           // coins; 0 for vehicle 1 of each category
  float displayScale = 1;  // uniform scale of the turntable (garage) and of the car in a level
  float mass = 400;        // kg, the body's rigid body (the wheel colliders add their own Weight)
  BikeTuning bike;
  WheelSetting wheel;
  VehicleModel model;
};

class VehicleCatalogue {
 public:
  static constexpr int kCategories = 3;
  // Vehicles per category: 15 hill cars, 10 sports cars, 10 sedans.
  static constexpr std::array<int, kCategories> kCategorySize{15, 10, 10};

  static std::optional<VehicleCatalogue> Load(const std::string& path, std::string& error);
  // `name` stands for the file in messages.
  static std::optional<VehicleCatalogue> LoadFromString(std::string_view text, const std::string& name,
                                                        std::string& error);
  // The installed vehicles.json (<executable>/../share/stuntway/content), else the source tree's.
  static std::string DefaultPath();

  // nullptr for a category or number outside the catalogue.
  const VehicleSpec* Find(int category, int number) const;
  int CountIn(int category) const;
  // By category, then number.
  const std::vector<VehicleSpec>& all() const { return vehicles_; }

 private:
  std::vector<VehicleSpec> vehicles_;
};

}  // namespace sw
