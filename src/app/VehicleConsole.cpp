// `print vehicle`: the player's vehicle as one JSON line.
#include "app/VehicleConsole.h"

#include "vehicle/BikeControl.h"

namespace sw {

void AddVehicleConsole(Console& console) {
  console.AddPrinter("vehicle", [](Engine&, JsonObject& o, std::string& error) {
    BikeControl* bike = BikeControl::instance;
    if (!bike || bike->destroyed()) {
      error = "no vehicle in this scene";
      return false;
    }
    Vec3 p = bike->transform().position();
    JsonArray pos;
    pos.Add(p.x).Add(p.y).Add(p.z);
    o.Add("speed", bike->speed)
        .Add("gear", bike->currentGear)
        .Add("neutral", bike->NeutralGear)
        .Add("motorRPM", bike->motorRPM)
        .AddRaw("position", pos.Str())
        .Add("heading", bike->transform().eulerAngles().y)
        .Add("grounded", bike->grounded)
        .Add("crash", bike->crash)
        .Add("powerShift", bike->powerShift)
        .Add("wheelie", bike->Wheelie);
    return true;
  });
}

}  // namespace sw
