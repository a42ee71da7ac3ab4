/*
 * Adds the `focus`, `ads` and `pad` commands and the `ads` printer to a console. A command is
 * registered as a checker, which sees only the arguments and returns an empty string to accept or
 * a message to refuse, and a runner, which acts on the console's engine. The runners index
 * arguments and dereference look-ups without testing them again, so they need the checker to have
 * accepted the same command first.
 */
#include "app/AppConsole.h"

#include <array>
#include <utility>

#include "app/GamePadBindings.h"
#include "platform/ads/RewardedVideo.h"

namespace sw {

namespace {

// The on/off word must be the last argument: for `ads fill on`, `at` is 1 and exactly two
// arguments are required. `col` is set only for a wrong word; a wrong count leaves it as the
// caller had it.
std::string OnOff(const Command& c, size_t at, int& col, const char* usage) {
  if (c.args.size() != at + 1) return usage;
  if (c.args[at].text != "on" && c.args[at].text != "off") {
    col = c.args[at].column;
    return "expected on or off";
  }
  return "";
}

// Null when the engine uses another rewarded-video service, so callers must test the result.
LocalRewardedVideo* Local(Engine& e) { return dynamic_cast<LocalRewardedVideo*>(&e.ads()); }

constexpr std::array<std::pair<const char*, PadButton>, 15> kPadButtons{{
    {"a", PadButton::A}, {"b", PadButton::B}, {"x", PadButton::X}, {"y", PadButton::Y},
    {"back", PadButton::Back}, {"guide", PadButton::Guide}, {"start", PadButton::Start},
    {"leftstick", PadButton::LeftStick}, {"rightstick", PadButton::RightStick},
    {"leftshoulder", PadButton::LeftShoulder}, {"rightshoulder", PadButton::RightShoulder},
    {"dpadup", PadButton::DpadUp}, {"dpaddown", PadButton::DpadDown}, {"dpadleft", PadButton::DpadLeft},
    {"dpadright", PadButton::DpadRight},
}};

// The result points into the static table, so it stays valid. The loop must bind by reference: the
// address of a copied entry would dangle.
const PadButton* PadButtonNamed(const std::string& name) {
  for (const auto& [n, b] : kPadButtons)
    if (name == n) return &b;
  return nullptr;
}

}  // namespace

void AddAppConsole(Console& console) {
  console.AddCommand(
      "focus", [](const Command& c, int& col) { return OnOff(c, 0, col, "usage: focus on|off"); },
      [](Console& con, const Command& c) {
        const bool focused = c.args[0].text == "on";
        con.engine().SetApplicationPaused(!focused);
        con.Emit(JsonObject().Add("event", "focus").Add("focused", focused));
        return true;
      });
  console.AddCommand(
      "ads",
      [](const Command& c, int& col) -> std::string {
        if (c.args.size() == 1 && c.args[0].text == "show") return "";
        if (c.args.empty() || c.args[0].text != "fill") return "usage: ads fill on|off, or ads show";
        return OnOff(c, 1, col, "usage: ads fill on|off");
      },
      [](Console& con, const Command& c) {
        if (c.args[0].text == "show") {  // as a game's offer would: only when one is ready
          RewardedVideoService& service = con.engine().ads();
          if (!service.IsRewardedVideoAvailable()) return con.Fail(c, "no rewarded video is ready");
          service.ShowRewardedVideo();
          return true;
        }
        LocalRewardedVideo* ads = Local(con.engine());
        if (!ads) return con.Fail(c, "the rewarded-video service here is not the local one");
        ads->SetFill(c.args[1].text == "on");
        return true;
      });
  // `pad down|up BUTTON`: a game pad's button, through the game's pad table as the window reads
  // a pad: A holds both "Jump" and "Submit", Start the "escape" key, the d-pad the focus moves.
  console.AddCommand(
      "pad",
      [](const Command& c, int& col) -> std::string {
        if (c.args.size() != 2) return "usage: pad down|up BUTTON";
        if (c.args[0].text != "down" && c.args[0].text != "up") {
          col = c.args[0].column;
          return "expected down or up, found '" + c.args[0].text + "'";
        }
        // The names in this message are written out by hand, so an entry added to kPadButtons has
        // to be added here too.
        if (!PadButtonNamed(c.args[1].text)) {
          col = c.args[1].column;
          return "unknown pad button '" + c.args[1].text +
                 "' (a, b, x, y, back, guide, start, leftstick, rightstick, leftshoulder, rightshoulder, dpadup, "
                 "dpaddown, dpadleft, dpadright)";
        }
        return "";
      },
      [](Console& con, const Command& c) {
        const bool down = c.args[0].text == "down";
        const PadButton button = *PadButtonNamed(c.args[1].text);
        Input& in = con.engine().input();
        // The loop does not stop at the first match, because one button may have several bindings.
        // A button with none changes nothing and the command still succeeds.
        for (const PadButtonBinding& b : GamePadBindings().buttons) {
          if (b.button != button) continue;
          if (b.key) in.SetKey(std::string(b.name), down);
          else in.SetButton(std::string(b.name), down);
        }
        return true;
      });
  // With a service other than the local one, only `available` and `applicationPaused` are printed.
  console.AddPrinter("ads", [](Engine& e, JsonObject& o, std::string&) {
    o.Add("available", e.ads().IsRewardedVideoAvailable()).Add("applicationPaused", e.applicationPaused());
    if (LocalRewardedVideo* ads = Local(e))
      o.Add("initialised", ads->initialised())
          .Add("paused", ads->paused())
          .Add("showing", ads->showing())
          .Add("shown", ads->shown());
    return true;
  });
}

}  // namespace sw
