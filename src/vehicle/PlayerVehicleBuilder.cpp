/*
 * Builds the vehicle, then adds the rider, the kit controller and a ground shadow. The rider needs
 * both root and body, the other two only the root; without a root the parts are returned with
 * nothing added.
 */
#include "vehicle/PlayerVehicleBuilder.h"

#include "platform/physics/GroundShadow.h"

#include "platform/kit/KitCarController.h"
#include "vehicle/RiderBuilder.h"

namespace sw {

VehicleParts BuildPlayerVehicle(Engine& e, const VehicleSpec& entry, const VehicleBuildOptions& options,
                                std::vector<std::string>& errors) {
  VehicleParts parts = VehicleBuilder::Build(e, entry, options, errors);
  if (parts.root && parts.mainBody) BuildRider(e, *parts.root, *parts.mainBody, errors);
  if (parts.root) parts.root->AddComponent<KitCarController>();
  if (parts.root) parts.root->AddComponent<GroundShadow>();
  return parts;
}

}  // namespace sw
