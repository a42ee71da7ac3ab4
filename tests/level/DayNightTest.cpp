// Day and night in a level: the fades of the two switches at a few moments of game time, the
// slowed game until each switch ends, the one-time headlight hint, the headlights' flicker and
// the choice of the player's headlights, and the mode restored when a level starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/RefereeScene.h"
#include "platform/render/RenderSettings.h"

namespace sw {
namespace {

using test::RefereeScene;

// What the lighting shows at a moment.
struct Seen {
  Color sun;
  float ambient;  // the ambient light's red (the fades keep it grey)
  Color tint;
  float exposure;
  float timeScale;
};

Seen Look(RefereeScene& s) {
  const RenderSettings& r = *s.settings.lighting.renderSettings;
  return {s.settings.lighting.directionalLight->GetComponent<Light>()->color, r.ambientLight.r,
          r.skybox->GetColor("_Tint"), r.skybox->GetFloat("_Exposure"), s.e->time().timeScale()};
}

// Runs frames until `seconds` of game time have passed since `since`.
void RunTo(RefereeScene& s, double since, double seconds) {
  while (s.e->time().time() - since < seconds - 1e-6) s.Frames(1);
}

struct Moment {
  double at;  // game seconds after the press
  Seen seen;
};

void ExpectMoments(RefereeScene& s, const char* press, const std::vector<Moment>& moments, MaterialPtr sky) {
  const double start = s.e->time().time();
  ASSERT_TRUE(s.hud->CallOperation(press));
  for (const Moment& m : moments) {
    SCOPED_TRACE(testing::Message() << press << " + " << m.at << " s");
    RunTo(s, start, m.at);
    const Seen got = Look(s);
    // A frame is 0.01 to 0.017 game seconds: the eased values move less than 0.02 in one.
    constexpr float tol = 0.02f;
    EXPECT_NEAR(got.sun.r, m.seen.sun.r, tol);
    EXPECT_NEAR(got.sun.g, m.seen.sun.g, tol);
    EXPECT_NEAR(got.sun.b, m.seen.sun.b, tol);
    EXPECT_NEAR(got.ambient, m.seen.ambient, tol);
    EXPECT_NEAR(got.tint.r, m.seen.tint.r, tol);
    EXPECT_NEAR(got.tint.a, m.seen.tint.a, tol);
    EXPECT_NEAR(got.exposure, m.seen.exposure, tol);
    EXPECT_EQ(got.timeScale, m.seen.timeScale);
  }
  EXPECT_EQ(s.settings.lighting.renderSettings->skybox, sky);
}

constexpr Color kNightSun{0.6627f, 0.7686f, 0.9529f, 1}, kDaySun{1, 1, 1, 1};

TEST(DayNightTest, TheSwitchToNightFadesOverASecondAtGameSpeedPointSix) {
  RefereeScene s([](SaveStore& st) { st.SetInt(keys::DayMode, 1); });
  const MaterialPtr night = s.settings.lighting.nightSky;
  // Ease-out quadratic: half the time gone is three quarters of the way. The tint's other
  // channels come from the ambient equator colour (mid grey); its alpha fades.
  ExpectMoments(s, "NightMode",
                {
                    {0.05, {kDaySun, 1, {0.5019f, 0, 0, 1}, 1, 0.6f}},
                    {0.6, {{0.747f, 0.8264f, 0.9647f, 1}, 0.4706f, {0.5f, 0, 0, 0.25f}, 0.81f, 0.6f}},
                    {1.2, {kNightSun, 0.2941f, {0.5f, 0, 0, 0}, 0.09f, 0.6f}},
                    {1.65, {kNightSun, 0.2941f, {0.5f, 0, 0, 0}, 0, 0.6f}},
                    {1.75, {kNightSun, 0.2941f, {0.11f, 0, 0, 1}, 1, 1}},
                },
                night);
  EXPECT_TRUE(s.settings.lamp->enabled());
  EXPECT_TRUE(s.settings.lighting.destLight->activeSelf());
  EXPECT_EQ(s.store().GetInt(keys::NightMode), 1);
  EXPECT_EQ(s.store().GetInt(keys::DayMode), 0);
  EXPECT_FALSE(s.settings.nightBtn->activeSelf());
  EXPECT_TRUE(s.settings.dayBtn->activeSelf());
  EXPECT_TRUE(s.settings.flashBtn->activeSelf());
}

TEST(DayNightTest, TheSwitchToDayFadesBackThenTheSkyRisesAgainOverTwoSeconds) {
  RefereeScene s([](SaveStore& st) { st.SetInt(keys::NightMode, 1); });
  s.store().SetInt(keys::CarType, 1);
  s.store().SetInt(keys::CarSelected(1), 1);
  s.hud->LightOn();
  s.Seconds(1);
  ASSERT_EQ(s.HeadsShown(), "1.1");
  const MaterialPtr day = s.settings.lighting.daySky;
  ExpectMoments(s, "DayMode",
                {
                    {0.05, {kNightSun, 0.2941f, {0.5019f, 0, 0, 1}, 1, 0.6f}},  // the day sky at once
                    {0.6, {{0.9157f, 0.9422f, 0.9882f, 1}, 0.8235f, {0.5f, 0, 0, 0.875f}, 0.51f, 0.6f}},
                    {1.15, {kDaySun, 1, {0.5f, 0, 0, 1}, 0.9775f, 0.6f}},
                    // From 1.3 the exposure and the ambient light start again from 0 and 0.5.
                    {1.4, {kDaySun, 0.55f, {0.5f, 0, 0, 1}, 0.1f, 1}},
                    {2.3, {kDaySun, 0.875f, {0.5f, 0, 0, 1}, 0.75f, 1}},
                    {3.4, {kDaySun, 1, {0.5f, 0, 0, 1}, 1, 1}},
                },
                day);
  EXPECT_FALSE(s.settings.lamp->enabled());
  EXPECT_FALSE(s.settings.lighting.destLight->activeSelf());
  EXPECT_EQ(s.HeadsShown(), "");  // off a second in
  EXPECT_TRUE(s.hud->On);         // only the button changes it
  EXPECT_EQ(s.store().GetInt(keys::DayMode), 1);
  EXPECT_EQ(s.store().GetInt(keys::NightMode), 0);
  EXPECT_TRUE(s.settings.nightBtn->activeSelf());
  EXPECT_FALSE(s.settings.dayBtn->activeSelf());
  EXPECT_FALSE(s.settings.flashBtn->activeSelf());
}

TEST(DayNightTest, ADaySwitchBeforeTheNightSwitchEndsEndsTheLevelByDay) {
  // Each channel's fade is taken over by the newer switch, and the night's end never comes.
  RefereeScene s([](SaveStore& st) { st.SetInt(keys::DayMode, 1); });
  s.hud->NightMode();
  s.Seconds(0.5);
  s.hud->DayMode();
  s.Seconds(8);
  const Seen got = Look(s);
  EXPECT_EQ(s.settings.lighting.renderSettings->skybox, s.settings.lighting.daySky);
  EXPECT_FLOAT_EQ(got.sun.r, 1);
  EXPECT_FLOAT_EQ(got.sun.b, 1);
  EXPECT_FLOAT_EQ(got.ambient, 1);
  EXPECT_FLOAT_EQ(got.exposure, 1);
  EXPECT_FLOAT_EQ(got.tint.r, 0.5f);
  EXPECT_EQ(got.timeScale, 1);
  EXPECT_FALSE(s.settings.lamp->enabled());
  EXPECT_TRUE(s.settings.nightBtn->activeSelf());
  EXPECT_FALSE(s.settings.dayBtn->activeSelf());
}

TEST(DayNightTest, OnlyTheFirstSwitchToNightShowsTheHeadlightHint) {
  RefereeScene s([](SaveStore& st) { st.SetInt(keys::DayMode, 1); });
  const struct {
    const char* name;
    bool hint, pulsing;
  } switches[] = {{"first night", true, true}, {"second night", false, false}, {"third night", false, false}};
  for (const auto& c : switches) {
    SCOPED_TRACE(c.name);
    s.hud->NightMode();
    s.Seconds(1.5);  // under 1.7 s of game time
    EXPECT_FALSE(s.settings.flashText->activeSelf());
    s.Seconds(1.5);
    EXPECT_EQ(s.settings.flashText->activeSelf(), c.hint);
    EXPECT_EQ(s.settings.flashAnimator->enabled(), c.pulsing);
    EXPECT_TRUE(s.store().HasKey(keys::FlashText));
    s.hud->LightOn();  // takes the hint and the pulse away
    EXPECT_FALSE(s.settings.flashText->activeSelf());
    EXPECT_FALSE(s.settings.flashAnimator->enabled());
    s.hud->LightOn();
    s.hud->DayMode();
    s.Seconds(4);
  }
}

TEST(DayNightTest, TheHeadlightButtonFlickersOnAndASecondPressCannotStopTheFlicker) {
  const struct {
    const char* name;
    std::vector<double> presses;  // game seconds
    std::vector<std::pair<double, bool>> shown;
    bool on;
  } cases[] = {
      {"one press", {0}, {{0.1, true}, {0.3, false}, {0.5, false}, {0.7, true}, {2, true}}, true},
      // The second press hides them; the pending flicker shows them again with the flag off.
      {"two quick presses", {0, 0.1}, {{0.15, false}, {0.3, false}, {0.7, true}, {2, true}}, false},
      {"on, then off later", {0, 1}, {{0.7, true}, {1.1, false}, {2, false}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s([](SaveStore& st) {
      st.SetInt(keys::NightMode, 1);
      st.SetInt(keys::CarType, 2);
      st.SetInt(keys::CarSelected(2), 2);
    });
    const double start = s.e->time().time();
    size_t next = 0;
    for (const auto& [at, shown] : c.shown) {
      while (next < c.presses.size() && c.presses[next] <= at) {
        RunTo(s, start, c.presses[next++]);
        s.hud->LightOn();
      }
      RunTo(s, start, at);
      EXPECT_EQ(s.HeadsShown(), shown ? "2.2" : "") << "at " << at;
    }
    EXPECT_EQ(s.hud->On, c.on);
  }
}

TEST(DayNightTest, TheHeadlightsAreThoseOfTheStoredVehicle) {
  const struct {
    int32_t type, selected;  // the category's "CarSelected" key
    const char* shown;
  } cases[] = {
      {1, 2, "1.2"}, {2, 1, "2.1"}, {3, 2, "3.2"},
      {0, 1, "3.1"},  // a missing "CarType" reads as the third category
      {7, 2, "3.2"},  // nor does any other number
      {1, 0, "1.1"},  // a vehicle number outside the category: its first vehicle, as the scene drives
      {2, 11, "2.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", vehicle " << c.selected);
    RefereeScene s([&](SaveStore& st) {
      st.SetInt(keys::NightMode, 1);
      st.SetInt(keys::CarType, c.type);
      st.SetInt(keys::CarSelected(c.type >= 1 && c.type <= 2 ? c.type : 3), c.selected);
    });
    s.hud->LightOn();
    EXPECT_EQ(s.HeadsShown(), c.shown);
    EXPECT_TRUE(s.hud->On);
  }
}

TEST(DayNightTest, ALevelStartsInTheStoredModeWithoutFading) {
  const struct {
    const char* name;
    int32_t day, night;
    bool nightSky;    // else the day sky
    float tint, ambient;
    Color sun;
    bool lamp, destLightLater;
    const char* buttons;  // shown: D day, N night, F headlights
  } cases[] = {
      {"day", 1, 0, false, 0.5019f, 1, kDaySun, false, false, "N"},
      {"night", 0, 1, true, 0.11f, 0.2941f, kNightSun, true, true, "DF"},
      {"both stored: day first", 1, 1, false, 0.5019f, 1, kDaySun, false, false, "N"},
      {"neither: as built", 0, 0, false, 0.5019f, 1, kDaySun, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RefereeScene s([&](SaveStore& st) {
      st.SetInt(keys::DayMode, c.day);
      st.SetInt(keys::NightMode, c.night);
      st.SetInt(keys::LevelToBeOpen, 4);
    });
    const Seen at = Look(s);  // the first frame, before anything could fade
    const LevelLightingParts& lit = s.settings.lighting;
    EXPECT_EQ(lit.renderSettings->skybox, c.nightSky ? lit.nightSky : lit.daySky);
    EXPECT_FLOAT_EQ(at.tint.r, c.tint);
    EXPECT_FLOAT_EQ(at.tint.a, 1);
    EXPECT_FLOAT_EQ(at.exposure, 1);
    EXPECT_FLOAT_EQ(at.ambient, c.ambient);
    EXPECT_FLOAT_EQ(at.sun.g, c.sun.g);
    EXPECT_EQ(at.timeScale, 1);
    EXPECT_EQ(s.hud->Lights[4], lit.nightLights);
    EXPECT_EQ(s.settings.lamp->enabled(), c.lamp);
    std::string buttons;
    for (auto [go, letter] : {std::pair{s.settings.dayBtn, 'D'}, {s.settings.nightBtn, 'N'}, {s.settings.flashBtn, 'F'}})
      if (go->activeSelf()) buttons += letter;
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(s.HeadsShown(), "");
    // The finish light is found by its tag a second in, though the scene starts with it off.
    EXPECT_EQ(s.hud->DestLight, nullptr);
    EXPECT_FALSE(lit.destLight->activeSelf());
    s.Seconds(0.9);
    EXPECT_FALSE(lit.destLight->activeSelf());
    s.Seconds(0.2);
    EXPECT_EQ(s.hud->DestLight, lit.destLight);
    EXPECT_EQ(lit.destLight->activeSelf(), c.destLightLater);
  }
}

}  // namespace
}  // namespace sw
