// Console commands of the driving scenes.
#pragma once

#include "app/Console.h"

namespace sw {

void AddVehicleConsole(Console& console);

}  // namespace sw
