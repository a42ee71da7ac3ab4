#include "app/AppConsole.h"

#include "platform/ads/RewardedVideo.h"

namespace sw {

namespace {

std::string OnOff(const Command& c, size_t at, int& col, const char* usage) {
  if (c.args.size() != at + 1) return usage;
  if (c.args[at].text != "on" && c.args[at].text != "off") {
    col = c.args[at].column;
    return "expected on or off";
  }
  return "";
}

LocalRewardedVideo* Local(Engine& e) { return dynamic_cast<LocalRewardedVideo*>(&e.ads()); }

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
