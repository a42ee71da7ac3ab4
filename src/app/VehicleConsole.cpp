// `print vehicle`: the player's vehicle as one JSON line. `camera YAW PITCH DISTANCE [FOV]`: the
// main camera placed round the player's vehicle (pictures of the models from set sides).
// `autopilot on|off`: the autopilot drives the player's vehicle through the input.
#include "app/VehicleConsole.h"

#include "garage/CarSelection.h"
#include "level/Autopilot.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Camera.h"
#include "vehicle/BikeControl.h"
#include "vehicle/ModelPart.h"
#include "vehicle/SmoothFollow.h"

namespace sw {

// Both commands come as a pair: a checker that vets the arguments and a runner that carries them
// out. The runners index the arguments and unwrap the parsed numbers without testing them again,
// so a change to what a checker lets through must be matched in its runner.
void AddVehicleConsole(Console& console) {
  console.AddCommand(
      "autopilot",
      [](const Command& c, int& col) -> std::string {
        // With the wrong number of arguments no single token is at fault, so the column is left as
        // the caller set it.
        if (c.args.size() != 1) return "usage: autopilot on|off";
        if (c.args[0].text != "on" && c.args[0].text != "off") {
          col = c.args[0].column;
          return "expected on or off, found '" + c.args[0].text + "'";
        }
        return "";
      },
      [](Console& con, const Command& c) {
        const bool on = c.args[0].text == "on";
        std::string error;
        // A refused switch ends here with the message Switch put in error, so the event below
        // means that the switch went through.
        if (!Autopilot::Switch(con.engine(), on, error)) return con.Fail(c, error);
        con.Emit(JsonObject().Add("event", "autopilot").Add("on", on));
        return true;
      });
  console.AddCommand(
      "camera",
      [](const Command& c, int& col) -> std::string {
        if (c.args.size() < 3 || c.args.size() > 4) return "usage: camera YAW PITCH DISTANCE [FIELD_OF_VIEW]";
        for (size_t i = 0; i < c.args.size(); ++i) {
          auto v = ParseFloat(c.args[i].text);
          // The parse is tested first, so the value is read just when there is one. The position
          // then picks the range: 0 and 1 take any parsed angle, 2 must be above zero, 3 must lie
          // from 1 to 170. `camera 90 20 0` fails at i = 2, with the column of the last token.
          if (!v || (i == 2 && *v <= 0) || (i == 3 && (*v < 1 || *v > 170))) {
            col = c.args[i].column;
            if (i == 2) return "expected a distance in metres > 0, found '" + c.args[i].text + "'";
            if (i == 3)
              return "expected a field of view from 1 to 170 degrees, found '" + c.args[i].text + "'";
            return "expected an angle in degrees, found '" + c.args[i].text + "'";
          }
        }
        return "";
      },
      [](Console& con, const Command& c) {
        BikeControl* bike = BikeControl::instance;
        // The static pointer can still be set when its object is already destroyed, so both are
        // tested.
        if (!bike || bike->destroyed()) return con.Fail(c, "no vehicle in this scene");
        GameObject* cam = con.engine().FindWithTag("MainCamera");
        if (!cam) return con.Fail(c, "no main camera in this scene");
        // The chase camera would take it back on its next frame.
        if (auto* follow = cam->GetComponent<SmoothFollow>()) follow->SetEnabled(false);
        // The checker has parsed these same tokens, so the optionals hold values here.
        const float yaw = *ParseFloat(c.args[0].text), pitch = *ParseFloat(c.args[1].text);
        const float distance = *ParseFloat(c.args[2].text);
        // Yaw 0 looks at the vehicle's front, 90 at its right side, 180 at its back.
        const Transform& t = bike->transform();
        const Vec3 target = t.position();
        // Only the turn about the vertical axis is kept. A vehicle that leans or climbs does not
        // tilt the circle on which the camera is placed.
        const Quat heading = Quat::Euler(0, t.eulerAngles().y, 0);
        // This is the direction from the vehicle to the camera, built relative to the vehicle and
        // then turned by its heading. With yaw 0 and pitch 0 it is the vehicle's level forward, so
        // distance 5 puts the camera 5 metres ahead, looking back.
        const Vec3 dir = heading * (Quat::Euler(-pitch, yaw, 0) * Vec3::Forward());
        cam->transform.SetPosition(target + dir * distance);
        // The aim depends on where the camera stands, so this has to follow SetPosition.
        cam->transform.LookAt(target);
        if (c.args.size() == 4)
          if (auto* camera = cam->GetComponent<Camera>()) camera->fieldOfView = *ParseFloat(c.args[3].text);
        // The angles are echoed as typed, so yaw is relative to the vehicle's heading and not a
        // world angle.
        con.Emit(JsonObject()
                     .Add("event", "camera")
                     .Add("yaw", yaw)
                     .Add("pitch", pitch)
                     .Add("distance", distance));
        return true;
      });
  // `print paint`: the paint the player's vehicle is drawn in, the driven one in a level, the one
  // on the turntable in the garage: its paint-slot parts' material colour.
  console.AddPrinter("paint", [](Engine&, JsonObject& o, std::string& error) {
    GameObject* vehicle = nullptr;
    if (BikeControl* bike = BikeControl::instance; bike && !bike->destroyed()) vehicle = &bike->gameObject();
    // The garage is searched just when no driven vehicle was found. The loops do not stop at a
    // match, so with several active models the last one would count.
    if (CarSelection* cars = CarSelection::instance; !vehicle && cars && !cars->destroyed())
      for (const auto* models : {&cars->Cars, &cars->Cars2, &cars->Cars3})
        for (GameObject* m : *models)
          if (m && m->activeInHierarchy()) vehicle = m;
    if (!vehicle) {
      error = "no vehicle in this scene";
      return false;
    }
    std::vector<ModelPart*> parts;
    vehicle->GetComponentsInChildren(parts, false);
    std::optional<Color> paint;
    int count = 0;
    for (ModelPart* part : parts) {
      if (!part->paintSlot) continue;
      const auto* renderer = part->gameObject().GetComponent<MeshRenderer>();
      // The material's colour wins, as that is what gets drawn; the part's own colour stands in
      // when there is no renderer or no material.
      const Color c = renderer && renderer->material ? renderer->material->color : part->color;
      // The first painted part has nothing to be compared with. After it, each colour must equal
      // the one before exactly, which makes them all equal. Alpha is not compared.
      if (paint && (c.r != paint->r || c.g != paint->g || c.b != paint->b)) {
        error = "the paint-slot parts of " + vehicle->Path() + " are drawn in different colours";
        return false;
      }
      paint = c;
      ++count;
    }
    // Still empty means that no part had a paint slot, so there is no colour to report.
    if (!paint) {
      error = vehicle->Path() + " has no paint slot";
      return false;
    }
    JsonArray rgb;
    rgb.Add(paint->r).Add(paint->g).Add(paint->b);
    // The array is already JSON text, so it is added raw.
    o.Add("vehicle", std::string_view(vehicle->name)).Add("parts", count).AddRaw("color", rgb.Str());
    return true;
  });
  // Unlike `print paint` this does not turn to the garage's models: without a live BikeControl it
  // fails.
  console.AddPrinter("vehicle", [](Engine&, JsonObject& o, std::string& error) {
    BikeControl* bike = BikeControl::instance;
    if (!bike || bike->destroyed()) {
      error = "no vehicle in this scene";
      return false;
    }
    Vec3 p = bike->transform().position();
    JsonArray pos;
    pos.Add(p.x).Add(p.y).Add(p.z);
    // The heading is the same angle to which `camera` adds its yaw, so the two outputs can be
    // combined.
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
