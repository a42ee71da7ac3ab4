// The player's vehicle as a driving scene has it: the vehicle from its catalogue entry
// (VehicleBuilder), its rider (BuildRider) and the racing kit's car controller on the root.
#pragma once

#include <string>
#include <vector>

#include "vehicle/VehicleBuilder.h"

namespace sw {

// Problems are appended to `errors`, as the builders it calls do.
VehicleParts BuildPlayerVehicle(Engine& engine, const VehicleSpec& entry, const VehicleBuildOptions& options,
                                std::vector<std::string>& errors);

}  // namespace sw
