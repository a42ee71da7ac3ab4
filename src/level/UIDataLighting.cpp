// Day and night in a level: the two mode switches with their fades, the sky swap at their end,
// the restore at level start, the finish light and the player's headlights.
//
// A switch fades the sun's colour, the ambient light and the sky's "_Tint" and "_Exposure" by
// value tweens calling this class back by name, with the game slowed to 0.6 until its end
// ("SetNightSky" at 1.7 s, "SetDaySky" at 1.2 s). The mode is stored in "DayMode" and
// "NightMode" and comes back without fading when the next level starts.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/SaveKeys.h"
#include "level/CheckCollider.h"
#include "level/UIData.h"
#include "platform/anim/Animator.h"
#include "platform/render/Effects.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/Tween.h"

namespace sw {

namespace {

void SetShown(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

void SetAnimatorEnabled(GameObject* go, bool enabled) {
  if (Animator* a = go ? go->GetComponent<Animator>() : nullptr) a->SetEnabled(enabled);
}

Light* LightOf(GameObject* go) { return go ? go->GetComponent<Light>() : nullptr; }

constexpr float kSwitchTimeScale = 0.6f;
constexpr float kNightSkyAt = 1.7f, kDaySkyAt = 1.2f, kHeadlightsOffAt = 1.0f;
constexpr float kDestLightAfter = 1.0f;
constexpr float kFlickerOff = 0.2f, kFlickerOn = 0.4f;

// How a level looks once a switch is over (and when it starts in that mode).
struct Look {
  Color skyTint;
  Color sun;
  float ambient;
};
constexpr Look kDay{{0.5019f, 0.5019f, 0.5019f, 1}, {1, 1, 1, 1}, 1};
constexpr Look kNight{{0.11f, 0.11f, 0.11f, 1}, {0.6627f, 0.7686f, 0.9529f, 1}, 0.2941f};

struct FadeRow {
  const char* callback;
  float from, to, delay;
};
constexpr float kFadeTime = 1;
constexpr FadeRow kToNight[] = {
    {"NDR", 1.0f, 0.6627f, 0.1f}, {"NDG", 1.0f, 0.7686f, 0.1f}, {"NDB", 1.0f, 0.9529f, 0.1f},
    {"NAR", 1.0f, 0.2941f, 0.1f}, {"NSR", 0.5f, 0, 0.1f},        {"NSG", 0.5f, 0, 0.1f},
    {"NSB", 0.5f, 0, 0.1f},       {"NSA", 1.0f, 0, 0.1f},        {"NSE", 1.0f, 0, 0.5f},
};
constexpr FadeRow kToDay[] = {
    {"SDR", 0.6627f, 1.0f, 0.1f}, {"SDG", 0.7686f, 1.0f, 0.1f}, {"SDB", 0.9529f, 1.0f, 0.1f},
    {"SAR", 0.2941f, 1.0f, 0.1f}, {"SSR", 0, 0.5f, 0.1f},       {"SSG", 0, 0.5f, 0.1f},
    {"SSB", 0, 0.5f, 0.1f},       {"SSA", 0.5f, 1.0f, 0.1f},    {"SSE", 0, 1.0f, 0.3f},
};
// After the day sky is back: the tint held at mid grey, the exposure and the ambient light
// rising again over two seconds.
constexpr float kDayRiseTime = 2;
constexpr FadeRow kDayRise[] = {{"Ambi2", 0.5f, 0.5f, 0.1f}, {"Ambi3", 0, 1.0f, 0.1f}, {"Ambi", 0.5f, 1.0f, 0.1f}};

// The channel a callback fades, the index of the object its tweens run on. The night and day
// callbacks of a channel, and the rise after the day switch, share one.
constexpr const char* kChannels[] = {"DR", "DG", "DB", "AR", "SR", "SG", "SB", "SA", "SE"};
int ChannelOf(const char* callback) {
  if (std::strcmp(callback, "Ambi") == 0) return 3;
  if (std::strcmp(callback, "Ambi2") == 0) return 7;
  if (std::strcmp(callback, "Ambi3") == 0) return 8;
  const char* channel = callback + 1;  // past the N or S
  if (std::strcmp(channel, "AG") == 0 || std::strcmp(channel, "AB") == 0) return 3;
  for (int i = 0; i < 9; ++i)
    if (std::strcmp(channel, kChannels[i]) == 0) return i;
  return 0;
}

}  // namespace

void UIData::DeclareLighting(OperationTable<UIData>& t) {
  t.Add("NightMode", &UIData::NightMode);
  t.Add("DayMode", &UIData::DayMode);
  t.Add("LightOn", &UIData::LightOn);
  t.Add("OffFlashText", &UIData::OffFlashText);
  t.Add("SetNightSky", &UIData::SetNightSky);
  t.Add("SetDaySky", &UIData::SetDaySky);
  t.Add("LightOn2", &UIData::LightOn2);
  t.Add("LightOn3", &UIData::LightOn3);
  t.Add("LightOff", &UIData::LightOff);
  t.Add("GetDestLight", &UIData::GetDestLight);
  t.Add("NDR", &UIData::NDR);
  t.Add("NDG", &UIData::NDG);
  t.Add("NDB", &UIData::NDB);
  t.Add("NAR", &UIData::NAR);
  t.Add("NAG", &UIData::NAG);
  t.Add("NAB", &UIData::NAB);
  t.Add("NSR", &UIData::NSR);
  t.Add("NSG", &UIData::NSG);
  t.Add("NSB", &UIData::NSB);
  t.Add("NSA", &UIData::NSA);
  t.Add("NSE", &UIData::NSE);
  t.Add("SDR", &UIData::SDR);
  t.Add("SDG", &UIData::SDG);
  t.Add("SDB", &UIData::SDB);
  t.Add("SAR", &UIData::SAR);
  t.Add("SAG", &UIData::SAG);
  t.Add("SAB", &UIData::SAB);
  t.Add("SSR", &UIData::SSR);
  t.Add("SSG", &UIData::SSG);
  t.Add("SSB", &UIData::SSB);
  t.Add("SSA", &UIData::SSA);
  t.Add("SSE", &UIData::SSE);
  t.Add("Ambi", &UIData::Ambi);
  t.Add("Ambi2", &UIData::Ambi2);
  t.Add("Ambi3", &UIData::Ambi3);
}

// ---- what the callbacks set

void UIData::NDR(float v) {
  if (Light* l = LightOf(DirectinalLight)) l->color.r = v;
}
void UIData::NDG(float v) {
  if (Light* l = LightOf(DirectinalLight)) l->color.g = v;
}
void UIData::NDB(float v) {
  if (Light* l = LightOf(DirectinalLight)) l->color.b = v;
}

void UIData::NAR(float v) {
  if (RenderSettings* r = RenderSettings::Find(engine())) r->ambientLight = {v, v, v, 1};
}
void UIData::NAG(float v) {
  if (RenderSettings* r = RenderSettings::Find(engine()))
    r->ambientLight = {r->ambientEquatorColor.r, v, r->ambientEquatorColor.b, 1};
}
void UIData::NAB(float v) {
  if (RenderSettings* r = RenderSettings::Find(engine()))
    r->ambientLight = {r->ambientEquatorColor.r, r->ambientEquatorColor.g, v, 1};
}

// The sky's tint channels take the other two from the ambient equator colour, not from the
// tint: each callback sets the whole tint.
namespace {
// The current sky's tint: `make` gets the ambient equator colour.
template <class F>
void SetTint(Engine& e, F make) {
  RenderSettings* r = RenderSettings::Find(e);
  if (r && r->skybox) r->skybox->SetColor("_Tint", make(r->ambientEquatorColor));
}
}  // namespace

void UIData::NSR(float v) {
  SetTint(engine(), [v](const Color& q) { return Color{v, q.g, q.b, 1}; });
}
void UIData::NSG(float v) {
  SetTint(engine(), [v](const Color& q) { return Color{q.r, v, q.b, 1}; });
}
void UIData::NSB(float v) {
  SetTint(engine(), [v](const Color& q) { return Color{q.r, q.g, v, 1}; });
}
void UIData::NSA(float v) {
  SetTint(engine(), [v](const Color& q) { return Color{q.r, q.g, q.b, v}; });
}
void UIData::Ambi2(float v) {
  SetTint(engine(), [v](const Color&) { return Color{v, v, v, 1}; });
}
void UIData::NSE(float v) {
  RenderSettings* r = RenderSettings::Find(engine());
  if (r && r->skybox) r->skybox->SetFloat("_Exposure", v);
}

// ---- fades

GameObject* UIData::FadeHost(const char* callback) {
  const int channel = ChannelOf(callback);
  GameObject*& host = fadeHosts_[channel];
  if (!host || host->destroyed()) host = engine().CreateObject(std::string("Fade.") + kChannels[channel], &transform());
  return host;
}

void UIData::Fade(const char* callback, float from, float to, float time, float delay) {
  Tween::ValueTo(*FadeHost(callback), {{"from", from},
                                       {"to", to},
                                       {"time", time},
                                       {"onupdatetarget", &gameObject()},
                                       {"onupdate", callback},
                                       {"delay", delay},
                                       {"easetype", EaseType::EaseOutQuad}});
}

// ---- the level's own lights

int UIData::LightsIndex() const {
  if (Lights.empty()) return -1;
  return std::clamp(engine().store().GetInt(keys::LevelToBeOpen), 0, static_cast<int32_t>(Lights.size()) - 1);
}

void UIData::ShowLevelLights(bool shown) {
  const int i = LightsIndex();
  if (i >= 0) SetShown(Lights[i], shown);
}

// ---- the switches

void UIData::NightMode() {
  SetShown(NightModeBtn, false);
  SaveStore& store = engine().store();
  store.SetInt(keys::DayMode, 0);
  store.SetInt(keys::NightMode, 1);
  // The end of a day switch still pending would put the day back over this one.
  CancelInvoke("SetDaySky");
  CancelInvoke("LightOff");
  ShowLevelLights(true);
  SetShown(DestLight, true);
  engine().time().SetTimeScale(kSwitchTimeScale);
  for (const FadeRow& f : kToNight) Fade(f.callback, f.from, f.to, kFadeTime, f.delay);
  Invoke("SetNightSky", kNightSkyAt);
}

void UIData::SetNightSky() {
  engine().time().SetTimeScale(1);
  SetShown(NightModeBtn, false);
  SetShown(DayModeBtn, true);
  SetShown(FlashLightBtn, true);
  SaveStore& store = engine().store();
  if (!store.HasKey(keys::FlashText)) {
    SetShown(FlashText, true);
    SetAnimatorEnabled(FlashLightBtn, true);
    store.SetInt(keys::FlashText, 1);
  }
  if (RenderSettings* r = RenderSettings::Find(engine())) {
    r->skybox = NightSky;
    if (r->skybox) {
      r->skybox->SetColor("_Tint", kNight.skyTint);
      r->skybox->SetFloat("_Exposure", 1);
    }
  }
}

void UIData::DayMode() {
  SetShown(DayModeBtn, false);
  SetShown(FlashLightBtn, false);
  SetShown(FlashText, false);
  SaveStore& store = engine().store();
  store.SetInt(keys::DayMode, 1);
  store.SetInt(keys::NightMode, 0);
  CancelInvoke("SetNightSky");  // a pending night end would put the night sky back
  if (RenderSettings* r = RenderSettings::Find(engine())) r->skybox = DaySky;
  engine().time().SetTimeScale(kSwitchTimeScale);
  ShowLevelLights(false);
  SetShown(DestLight, false);
  for (const FadeRow& f : kToDay) Fade(f.callback, f.from, f.to, kFadeTime, f.delay);
  Invoke("SetDaySky", kDaySkyAt);
  Invoke("LightOff", kHeadlightsOffAt);
}

void UIData::SetDaySky() {
  engine().time().SetTimeScale(1);
  SetShown(NightModeBtn, true);
  SetShown(DayModeBtn, false);
  SetShown(FlashLightBtn, false);
  for (const FadeRow& f : kDayRise) Fade(f.callback, f.from, f.to, kDayRiseTime, f.delay);
}

// ---- level start

void UIData::RestoreLighting() {
  SaveStore& store = engine().store();
  const bool day = store.GetInt(keys::DayMode) == 1;
  if (day || store.GetInt(keys::NightMode) == 1) {
    const Look& look = day ? kDay : kNight;
    if (RenderSettings* r = RenderSettings::Find(engine())) {
      r->skybox = day ? DaySky : NightSky;
      if (r->skybox) {
        r->skybox->SetColor("_Tint", look.skyTint);
        r->skybox->SetFloat("_Exposure", 1);
      }
      r->ambientLight = {look.ambient, look.ambient, look.ambient, 1};
    }
    ShowLevelLights(!day);
    if (Light* l = LightOf(DirectinalLight)) l->color = look.sun;
    SetShown(NightModeBtn, day);
    SetShown(DayModeBtn, !day);
    SetShown(FlashLightBtn, !day);
  }
  Invoke("GetDestLight", kDestLightAfter);
}

void UIData::GetDestLight() {
  // Looked up by its tag among every object, shown or not (the scene may start with it off);
  // a scene without one keeps the light it was given.
  GameObject* found = engine().FindWithTag("DestLight");
  if (!found)
    for (const auto& go : engine().objects())
      if (!go->destroyed() && go->tag == "DestLight") {
        found = go.get();
        break;
      }
  if (found) DestLight = found;
  SaveStore& store = engine().store();
  if (store.GetInt(keys::DayMode) == 1)
    SetShown(DestLight, false);
  else if (store.GetInt(keys::NightMode) == 1)
    SetShown(DestLight, true);
}

// ---- headlights

GameObject* UIData::Headlight() const {
  const CheckCollider* referee = CheckCollider::instance;
  if (!referee) return nullptr;
  const SaveStore& store = engine().store();
  const int32_t type = store.GetInt(keys::CarType);
  const int category = type == 1 ? 1 : type == 2 ? 2 : 3;
  const std::vector<GameObject*>& heads =
      category == 1 ? referee->CarHead : category == 2 ? referee->Car2Head : referee->Car3Head;
  // A stored number outside the category is its first vehicle, as the scene drives it.
  if (heads.empty()) return nullptr;
  const int32_t stored = store.GetInt(keys::CarSelected(category));
  const size_t index = stored >= 1 && stored <= static_cast<int32_t>(heads.size()) ? static_cast<size_t>(stored - 1) : 0;
  return heads[index];
}

void UIData::LightOn() {
  if (!On) {
    SetShown(FlashText, false);
    SetAnimatorEnabled(FlashLightBtn, false);
    SetShown(Headlight(), true);
    On = true;
    Invoke("LightOn2", kFlickerOff);
  } else {
    SetShown(Headlight(), false);
    On = false;
  }
}

// A flicker as they come on.
void UIData::LightOn2() {
  SetShown(Headlight(), false);
  Invoke("LightOn3", kFlickerOn);
}

void UIData::LightOn3() { SetShown(Headlight(), true); }

void UIData::LightOff() { SetShown(Headlight(), false); }

void UIData::OffFlashText() { SetShown(FlashText, false); }

}  // namespace sw
