/*
 * Turns script commands into mouse and finger input, which a frame hook hands to the interface's
 * pointer handling. `pointer` changes the input or the finger tracker without running a frame, so
 * its effect shows when a later command runs one; `tap` runs its own two frames and checks that
 * the button was pressed. Script positions count y up from the lower left while laid-out
 * rectangles count it down from the top, so the target's height converts between them.
 */
#include "app/PointerConsole.h"

#include <memory>

#include "platform/input/TouchTracker.h"
#include "platform/kit/KitCarController.h"
#include "platform/ui/Pointers.h"
#include "platform/ui/Widgets.h"

namespace sw {

namespace {

// Shared by the frame hook and the runners of both commands, which hold it by shared pointer, so
// it lives as long as the last of them.
struct PointerState {
  UiPointers pointers;
  TouchTracker touches;
  int width = 0, height = 0;
};

// The topmost control at a point of the target (y up), as pointers find it.
const CanvasItem* ControlAt(const Canvas& canvas, float x, float yUp, int height) {
  // On a target 720 high, a point 700 up is 20 down from the top.
  const float y = static_cast<float>(height) - yUp;
  const auto& items = canvas.items();
  // Walks from the last item to the first, so where controls overlap the later one wins.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const PixelRect& r = it->rect;
    // The right and bottom edges are left out, so a point on the border of two neighbours belongs
    // to one of them.
    if (x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h) continue;
    // Items that are neither button nor slider are passed over: a text or picture above a button
    // does not cover it.
    if (it->button || it->slider) return &*it;
  }
  return nullptr;
}

// `tap NAME`: the mouse goes down and up again at the middle of the button as it is laid out, one
// frame apart, through the same pointers as every tap: a button hidden, off the screen or
// under another control is not pressed, and the run fails there.
bool Tap(Console& con, const Command& c, int width, int height) {
  Engine& engine = con.engine();
  const std::string& name = c.args[0].text;
  // The second search finds hidden objects too, so a hidden button is reported as not shown
  // instead of as missing.
  GameObject* go = engine.Find(name);
  if (!go) go = engine.FindIncludingInactive(name);
  Button* button = go ? go->GetComponent<Button>() : nullptr;
  if (!button) return con.Fail(c, go ? "object '" + go->Path() + "' is not a button" : "no object named '" + name + "'");
  if (!button->isActiveAndEnabled()) return con.Fail(c, "button '" + go->Path() + "' is not shown");
  if (!button->interactable) return con.Fail(c, "button '" + go->Path() + "' is not interactable");
  // Laid out afresh, so the tap aims at where the button is now and not at an earlier frame's
  // layout.
  Canvas canvas;
  canvas.Layout(engine, width, height);
  const CanvasItem* item = nullptr;
  for (const CanvasItem& i : canvas.items())
    if (i.button == button) {
      item = &i;
      break;
    }
  if (!item || item->rect.w <= 0 || item->rect.h <= 0)
    return con.Fail(c, "button '" + go->Path() + "' is not drawn on the interface");
  const float x = item->rect.x + item->rect.w / 2;
  // With height 720, a button at y 600 and 40 high has its middle at 720 - 620 = 100.
  const float y = static_cast<float>(height) - (item->rect.y + item->rect.h / 2);
  // Just the middle has to be on the target; a button partly over the edge can still be tapped.
  if (x < 0 || x >= static_cast<float>(width) || y < 0 || y >= static_cast<float>(height))
    return con.Fail(c, "button '" + go->Path() + "' is off the screen");
  // A slider on top fails here as well, since its item carries a different button pointer or none.
  if (const CanvasItem* top = ControlAt(canvas, x, y, height); top && top->button != button)
    return con.Fail(c, "button '" + go->Path() + "' is under '" + top->widget->gameObject().Path() + "'");

  // The hook is static and this one refers to locals, so it has to be taken off before the
  // function returns. The hook that was there is still called meanwhile and is put back after the
  // second frame.
  bool pressed = false;
  auto hook = Button::clickHook;
  Button::clickHook = [&](Button& b) {
    pressed = pressed || &b == button;
    if (hook) hook(b);
  };
  Input& in = engine.input();
  // The mouse is placed before the key goes down, so the press starts on the button. Without a
  // frame between down and up, the interface would see just the released state.
  in.SetMousePosition({x, y, 0});
  in.SetKey("mouse 0", true);
  con.RunFrames(1);
  in.SetKey("mouse 0", false);
  con.RunFrames(1);
  Button::clickHook = hook;
  // Tested before the press, so a scene that failed to build is not reported as a missed tap. From
  // here on the messages use the typed name, as the click may have destroyed the object.
  if (engine.failed()) return con.Fail(c, "a scene could not be built (see the errors above)");
  if (!pressed) return con.Fail(c, "a tap on button '" + name + "' did not press it");
  con.Emit(JsonObject().Add("event", "tap").Add("name", std::string_view(name)).Add("x", x).Add("y", y));
  return true;
}

}  // namespace

void AddPointerConsole(Console& console, int width, int height) {
  auto state = std::make_shared<PointerState>();
  state->width = width;
  state->height = height;
  Engine& engine = console.engine();
  // Fingers given between frames reach the interface one frame later, as a device's would.
  engine.AddFrameHook([state, &engine] {
    // This order makes the delay: publishing first would let the interface see new fingers in the
    // same frame.
    state->pointers.Update(engine, state->width, state->height);
    state->touches.Publish(engine.input());
  });

  console.AddCommand(
      "pointer",
      [](const Command& c, int& col) -> std::string {
        const auto& a = c.args;
        // The column is left alone here, so the error points at the command's name.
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
        // Read without a test, because the checker has already parsed the same texts.
        const Vec3 at{*ParseFloat(a[1].text), *ParseFloat(a[2].text), 0};
        const std::string& what = a[0].text;
        Input& in = con.engine().input();
        // Without a finger number the mouse is meant. Down and up also move it to the point first;
        // move leaves the button as it was.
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

  console.AddCommand(
      "tap", [](const Command& c, int& col) -> std::string {
        if (c.args.size() == 1) return "";
        if (c.args.size() > 1) col = c.args[1].column;
        return "usage: tap NAME";
      },
      [state](Console& con, const Command& c) { return Tap(con, c, state->width, state->height); });

  console.AddPrinter("controls", [](Engine& e, JsonObject& o, std::string&) {
    JsonArray held;
    JsonObject sliders;
    std::vector<Component*> found;
    e.FindComponentsByClass("Button", found);
    for (Component* c : found)
      if (static_cast<Button*>(c)->held()) held.Add(std::string_view(c->gameObject().name));
    // The list is reused, and a Button left in it would be cast to a Slider below.
    found.clear();
    e.FindComponentsByClass("Slider", found);
    for (Component* c : found)
      if (c->isActiveAndEnabled()) sliders.Add(c->gameObject().name, static_cast<Slider*>(c)->value());
    o.AddRaw("held", held.Str()).AddRaw("sliders", sliders.Str());
    // Without a car the four inputs are left out and the print still succeeds.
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
