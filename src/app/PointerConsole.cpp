#include "app/PointerConsole.h"

#include <memory>

#include "platform/input/TouchTracker.h"
#include "platform/kit/KitCarController.h"
#include "platform/ui/Pointers.h"

namespace sw {

namespace {

struct PointerState {
  UiPointers pointers;
  TouchTracker touches;
  int width = 0, height = 0;
};

}  // namespace

void AddPointerConsole(Console& console, int width, int height) {
  auto state = std::make_shared<PointerState>();
  state->width = width;
  state->height = height;
  Engine& engine = console.engine();
  // Fingers given between frames reach the interface one frame later, as a device's would.
  engine.AddFrameHook([state, &engine] {
    state->pointers.Update(engine, state->width, state->height);
    state->touches.Publish(engine.input());
  });

  console.AddCommand(
      "pointer",
      [](const Command& c, int& col) -> std::string {
        const auto& a = c.args;
        if (a.size() < 3 || a.size() > 4) return "usage: pointer down|move|up X Y [FINGER]";
        if (a[0].text != "down" && a[0].text != "move" && a[0].text != "up") {
          col = a[0].column;
          return "expected down, move or up";
        }
        for (size_t i = 1; i < 3; ++i)
          if (!ParseFloat(a[i].text)) {
            col = a[i].column;
            return "expected a position in pixels from the lower left";
          }
        if (a.size() == 4) {
          auto finger = ParseInt(a[3].text);
          if (!finger || *finger < 0) {
            col = a[3].column;
            return "expected a finger number 0 or more (leave it out for the mouse)";
          }
        }
        return "";
      },
      [state](Console& con, const Command& c) {
        const auto& a = c.args;
        const Vec3 at{*ParseFloat(a[1].text), *ParseFloat(a[2].text), 0};
        const std::string& what = a[0].text;
        Input& in = con.engine().input();
        if (a.size() == 3) {
          in.SetMousePosition(at);
          if (what != "move") in.SetKey("mouse 0", what == "down");
        } else {
          const int finger = *ParseInt(a[3].text);
          if (what == "down") state->touches.Down(finger, at);
          else if (what == "move") state->touches.Move(finger, at);
          else state->touches.Up(finger, at);
        }
        return true;
      });

  console.AddPrinter("controls", [](Engine& e, JsonObject& o, std::string&) {
    JsonArray held;
    JsonObject sliders;
    std::vector<Component*> found;
    e.FindComponentsByClass("Button", found);
    for (Component* c : found)
      if (static_cast<Button*>(c)->held()) held.Add(std::string_view(c->gameObject().name));
    found.clear();
    e.FindComponentsByClass("Slider", found);
    for (Component* c : found)
      if (c->isActiveAndEnabled()) sliders.Add(c->gameObject().name, static_cast<Slider*>(c)->value());
    o.AddRaw("held", held.Str()).AddRaw("sliders", sliders.Str());
    if (KitCarController* car = KitCarController::instance) {
      o.Add("motor", car->motorInput)
          .Add("brake", car->brakeInput)
          .Add("handbrake", car->handbrakeInput)
          .Add("steer", car->steerInput);
    }
    return true;
  });
}

}  // namespace sw
