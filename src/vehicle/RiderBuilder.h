// Builds the rider who sits in the player's vehicle: the root "player" (an Animator and the
// BikeAnimation that feeds it) seated on MainBody, body parts that form a small ragdoll, grip
// points on the vehicle for the hands and feet, and the crash sound.
//
//   MainBody/
//     player/                 Animator, BikeAnimation; at the seat ("RiderMount" when the body has one)
//       Torso, Head           each: ModelPart, kinematic Rigidbody, disabled collider
//       LeftArm/LeftHand      the hand and foot objects are the limbs' bones for the animator
//       RightArm/RightHand
//       LeftLeg/LeftFoot
//       RightLeg/RightFoot
//     LeftFootGrip, RightFootGrip                  pedals
//     (SteeringWheel/)LeftHandGrip, RightHandGrip  on the steering wheel when the body has one,
//                                                  so the hands turn with it
//   CrashSound                AudioSource, a child of the vehicle root
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Engine.h"

namespace sw {

// Returns the rider's root ("player"). `mainBody` must lie inside `vehicleRoot`; problems are
// appended to `errors` (the rider is built all the same where it can be).
GameObject* BuildRider(Engine& engine, GameObject& vehicleRoot, Transform& mainBody,
                       std::vector<std::string>& errors);

}  // namespace sw
