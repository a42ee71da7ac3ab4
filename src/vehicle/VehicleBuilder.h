// Builds the player's vehicle in a scene from its catalogue entry: the root (tag "Player") with
// its rigid body, body colliders and drive controller, the visual body of model parts, the
// wheels and axles, lights, sounds and particles the controller feeds back through.
//
// Layout, in the root's frame (x right, y up, z forward; the root sits at mid-body height):
//   Colliders/            boxes of the body and cabin (no rigid body of their own)
//   MainBody/             the visual body that leans and pitches about its origin on the rear
//                         axle: Body (paint), Trim, Glass, Lamps, brake lights, Headlights (off),
//                         RiderMount, SteeringWheel, camera views
//   AxleFront/            wheelFront, WheelFL, WheelFR   (the axle follows the suspension; the
//   AxleBack/             wheelBack, WheelRL, WheelRR    centre-line wheel spins, the visible
//                                                        wheels beside it copy its spin)
//   Sounds/, ShiftParticle1, ShiftParticle2, SkidEffect (inactive template)
// The controller adds "wheelFrontWheelCollider" and "wheelBackWheelCollider" when it wakes.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "vehicle/BikeControl.h"
#include "vehicle/ModelPart.h"
#include "content/VehicleCatalogue.h"

namespace sw {

struct VehicleBuildOptions {
  ControlMode controlMode = ControlMode::simple;
  bool activeControl = true;
  Transform* repositionPoint = nullptr;  // the road point resetCarPosition puts the vehicle on
  Transform* parent = nullptr;
  Vec3 position;  // of the root, on the ground under the middle of the vehicle
  Quat rotation;
  // False builds a switched-off template: the controller sets itself up when it is switched on.
  bool active = true;
  // Adds the bridge that feeds the racing kit's on-screen controls to the controller.
  bool kitBridge = true;
  // Runs on the filled-in controller before it is attached and checked: a scene's own changes.
  std::function<void(BikeControl&)> adjust;
};

struct VehicleParts {
  GameObject* root = nullptr;
  Rigidbody* body = nullptr;
  BikeControl* control = nullptr;
  Transform* mainBody = nullptr;
  GameObject* paintPart = nullptr;  // the object whose model part carries the paint
  Transform* bikeSteer = nullptr;
  Transform* wheelFront = nullptr;
  Transform* wheelBack = nullptr;
  Transform* axleFront = nullptr;
  Transform* axleBack = nullptr;
  // Decorative wheels: front left, front right, rear left, rear right.
  std::array<GameObject*, 4> sideWheels{};
  std::vector<Light*> brakeLights;
  GameObject* headlights = nullptr;  // inactive: switched on at night
  Transform* riderMount = nullptr;
  GameObject* skidTemplate = nullptr;
};

// A vehicle for show (the garage's turntable): its visual body as the driven vehicle has it and
// its four visible wheels standing on the ground; no rigid body, colliders, controller, rider,
// sounds or particles, and nothing turns the wheels.
struct DisplayVehicleParts {
  GameObject* root = nullptr;
  Transform* mainBody = nullptr;
  GameObject* paintPart = nullptr;      // the object whose model part carries the paint
  std::array<GameObject*, 4> wheels{};  // front left, front right, rear left, rear right
};

class VehicleBuilder {
 public:
  // Builds `entry` into `engine`'s current scene. Every reference the controller needs that is
  // missing adds one message to `errors`, naming the vehicle and the field; the vehicle is still
  // built (its controller leaves it alone when it cannot drive).
  static VehicleParts Build(Engine& engine, const VehicleSpec& entry, const VehicleBuildOptions& options,
                            std::vector<std::string>& errors);

  // Height of the root above the ground under the vehicle, in the root's frame.
  static float RootHeight(const VehicleSpec& entry);

  // Where a display model's wheels stand, in its root's frame (front left, front right, rear
  // left, rear right), the root RootHeight above the ground.
  static std::array<Vec3, 4> DisplayWheelPositions(const VehicleSpec& entry);
  // Builds the display model of `entry` under `root` (made by the caller, RootHeight above the
  // ground): MainBody with its parts, and the wheels' meshes on `wheels` (objects the caller made
  // at DisplayWheelPositions, so that lists can hold them before the model is built; a null one
  // is made here). The meshes are built here, so a scene with many models can build each when
  // it is first shown.
  static DisplayVehicleParts BuildDisplay(Engine& engine, const VehicleSpec& entry, GameObject& root,
                                          std::array<GameObject*, 4> wheels = {});
};

}  // namespace sw
