// Particle systems as the renderer simulates and draws them: colour over life, caps, the
// simulation space, and that every preset shows.
#include <gtest/gtest.h>

#include <optional>

#include "RenderFixture.h"
#include "core/ParticlePresets.h"

namespace sw::test {
namespace {

// A night scene (dark, no sun) looking at the origin from 6 m, with one particle system at
// (0, 1.5, 0) that does not move its particles unless told to.
struct ParticleScene : RenderScene {
  ParticleSystem* ps = nullptr;

  // With a preset, only the preset's values are applied. Without one, the rate of 0 leaves Emit as
  // the way to get particles, and with no fade-in they show from the start.
  explicit ParticleScene(std::optional<particles::Preset> preset = std::nullopt) {
    SetNight(0);
    GameObject* go = e->CreateObject("Effect");
    go->transform.localPosition = {0, 1.5f, 0};
    go->SetActive(false);  // set up before it is switched on, as a template would be
    ps = go->AddComponent<ParticleSystem>();
    if (preset) {
      particles::Apply(*ps, *preset);
    } else {
      ps->rateOverTime = 0;
      ps->startSpeed = 0;
      ps->startLifetime = 1;
      ps->startSize = 1;
      ps->startColor = {1, 1, 1, 1};
      ps->blend = ParticleBlend::Additive;
      ps->fadeIn = 0;
    }
    go->SetActive(true);
  }
  // Frames as the game draws them: every frame's births reach the renderer.
  void Run(Renderer& r, int frames) {
    // A frame here is 1/60 s, so 60 of them make a second. The engine steps first, then the
    // picture is drawn. A failed ASSERT leaves only this function; the calling test carries on.
    for (int i = 0; i < frames; ++i) {
      e.Frames(1);
      ASSERT_TRUE(r.RenderFrame(*e)) << r.lastError();
    }
  }
};

// How many pixels differ visibly between two frames.
int Changed(const Image& a, const Image& b) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      Rgb p = a.At(x, y), q = b.At(x, y);
      if (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 0.06f) ++n;
    }
  return n;
}

TEST(Particles, AnAlphaSystemFadingToClearIsSeenMidLifeAndGoneAtItsEnd) {
  SW_RENDERER_OR_SKIP(renderer);
  ParticleScene s;
  s.ps->blend = ParticleBlend::Alpha;
  s.ps->startColor = {1, 1, 1, 1};
  s.ps->endColor = {1, 1, 1, 0};
  s.ps->startLifetime = 2;
  s.settings->ambientLight = {1, 1, 1, 1};  // smoke as bright as it gets, against the night sky
  // Taken after the ambient light is raised, so that the comparisons below see the particle and
  // not the change of light.
  Image empty = s.Render(*renderer);
  s.ps->Emit(1);
  s.Run(*renderer, 60);  // 1 s of 2
  Image mid = s.Render(*renderer);
  EXPECT_GT(s.Seen(mid, {0, 1.5f, 0}).Luma(), s.Seen(empty, {0, 1.5f, 0}).Luma() + 0.15f);
  // 60 + 57 frames are 1.95 s of the 2 s life, so an even fade would leave an alpha of about
  // 0.025. The particle must still be counted, or the empty-looking pixel would only show that it
  // had been removed.
  s.Run(*renderer, 57);  // 1.95 s
  ASSERT_EQ(renderer->stats().particles, 1);
  Image end = s.Render(*renderer);
  EXPECT_NEAR(s.Seen(end, {0, 1.5f, 0}).Luma(), s.Seen(empty, {0, 1.5f, 0}).Luma(), 0.03f);
}

// The bursts are asked for one per frame, in order; alive is the count expected after them.
struct BurstCase {
  std::vector<int> bursts;
  int maxParticles;
  int alive;
};

class BurstTest : public ::testing::TestWithParam<BurstCase> {};

// Particles live 1 s here and the longest case runs 5 frames, so none dies of age and the count
// depends on the caps alone.
TEST_P(BurstTest, BurstsGiveWhatWasAskedUpToTheCaps) {
  SW_RENDERER_OR_SKIP(renderer);
  ParticleScene s;
  s.ps->maxParticles = GetParam().maxParticles;
  for (int n : GetParam().bursts) {
    s.ps->Emit(n);
    s.Run(*renderer, 1);
  }
  s.Run(*renderer, 2);
  EXPECT_EQ(renderer->stats().particles, GetParam().alive);
}

// With a cap of 100, the second burst of 80 finds room for only 20. Negative and zero requests add
// nothing and take nothing from later ones, so -5, 0 and 7 leave 7.
INSTANTIATE_TEST_SUITE_P(Caps, BurstTest,
                         ::testing::Values(BurstCase{{50}, 1000, 50}, BurstCase{{500}, 100, 100},
                                           BurstCase{{80, 80}, 100, 100}, BurstCase{{-5, 0, 7}, 1000, 7},
                                           // the renderer's own cap holds whatever a system allows
                                           BurstCase{{20000, 2000000000}, 1 << 30, 8192}));

TEST(Particles, ASystemSwitchedOffDropsTheBurstsItWasAsked) {
  SW_RENDERER_OR_SKIP(renderer);
  ParticleScene s;
  s.ps->Emit(30);
  // No frame runs between the request and the switching, so the burst is still waiting when the
  // system goes off.
  s.ps->gameObject().SetActive(false);
  s.ps->gameObject().SetActive(true);
  s.Run(*renderer, 2);
  EXPECT_EQ(renderer->stats().particles, 0);
}

class SpaceTest : public ::testing::TestWithParam<ParticleSpace> {};

TEST_P(SpaceTest, LocalParticlesFollowTheEmitterAndWorldOnesStay) {
  SW_RENDERER_OR_SKIP(renderer);
  ParticleScene s;
  s.ps->simulationSpace = GetParam();
  s.ps->startLifetime = 5;
  // Equal sizes at both ends of life keep the particles from shrinking or growing between the
  // pictures.
  s.ps->sizeAtBirth = s.ps->sizeAtDeath = 1;
  const Vec3 from{0, 1.5f, 0}, to{2.5f, 1.5f, 0};
  Image empty = s.Render(*renderer);
  s.ps->Emit(10);
  s.Run(*renderer, 2);
  // The move comes after two frames, when the particles have already been born at the old place.
  // The 2.5 m are more than a particle of size 1 can cover, so the two places are judged
  // separately.
  s.ps->transform().localPosition = to;
  s.Run(*renderer, 2);
  Image img = s.Render(*renderer);
  const bool local = GetParam() == ParticleSpace::Local;
  // Both places are checked, so particles that show at the old and the new position at once fail
  // as well.
  const Vec3 there = local ? to : from, gone = local ? from : to;
  EXPECT_GT(s.Seen(img, there).Luma(), s.Seen(empty, there).Luma() + 0.3f);
  EXPECT_NEAR(s.Seen(img, gone).Luma(), s.Seen(empty, gone).Luma(), 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Spaces, SpaceTest, ::testing::Values(ParticleSpace::Local, ParticleSpace::World));

TEST(Particles, GravityPullsSparksDownAndLiftsSmoke) {
  SW_RENDERER_OR_SKIP(renderer);
  for (float gravity : {1.0f, -1.0f}) {
    ParticleScene s;
    s.ps->gravityModifier = gravity;
    // Without drag this is free fall: half of 9.81 times 0.5 s squared is about 1.23 m. From 1.5 m
    // that leads to 0.27 or 2.73, next to the points probed at 0.3 and 2.7.
    s.ps->drag = 0;
    s.ps->startLifetime = 3;
    s.ps->startSize = 0.5f;
    s.ps->sizeAtBirth = s.ps->sizeAtDeath = 1;
    s.ps->Emit(10);
    s.Run(*renderer, 30);  // 0.5 s: about 1.2 m
    Image img = s.Render(*renderer);
    const float below = s.Seen(img, {0, 0.3f, 0}).Luma(), above = s.Seen(img, {0, 2.7f, 0}).Luma();
    if (gravity > 0) {
      EXPECT_GT(below, above + 0.3f);
    } else {
      EXPECT_GT(above, below + 0.3f);
    }
  }
}

struct PresetCase {
  const char* name;
  particles::Preset preset;
  float rate;  // set by the game for the boost; 0 keeps the preset's
};

class PresetTest : public ::testing::TestWithParam<PresetCase> {};

// Nothing here calls Emit, so a preset has to start by itself, through its rate or a burst when it
// is switched on.
TEST_P(PresetTest, EveryPresetShowsByDayWithinItsCap) {
  SW_RENDERER_OR_SKIP(renderer);
  ParticleScene s(GetParam().preset);
  s.SetDay();
  s.Add("Ground", meshes::Plane(60, 60, {0.35f, 0.55f, 0.3f, 1}), {1, 1, 1, 1}, {0, 0, 10});
  Image before = s.Render(*renderer);
  // At 50 a second, the 15 frames below (0.25 s) give about 12 births.
  if (GetParam().rate > 0) s.ps->rateOverTime = GetParam().rate;
  s.Run(*renderer, 15);
  Image after = s.Render(*renderer);
  EXPECT_GT(renderer->stats().particles, 0);
  EXPECT_LE(renderer->stats().particles, s.ps->maxParticles);
  // The picture is 320 by 180 by default, so 60 pixels are about a thousandth of it.
  EXPECT_GT(Changed(before, after), 60) << GetParam().name;
}

// A preset is covered only once it has a row here, so a new one needs its own.
INSTANTIATE_TEST_SUITE_P(
    All, PresetTest,
    ::testing::Values(PresetCase{"SkidSmoke", particles::Preset::SkidSmoke, 0},
                      PresetCase{"Dust", particles::Preset::Dust, 0},
                      PresetCase{"BoostFlame", particles::Preset::BoostFlame, 50},
                      PresetCase{"ExplosionFireball", particles::Preset::ExplosionFireball, 0},
                      PresetCase{"ExplosionSmoke", particles::Preset::ExplosionSmoke, 0},
                      PresetCase{"ExplosionSparks", particles::Preset::ExplosionSparks, 0},
                      PresetCase{"JumpEffect", particles::Preset::JumpEffect, 0},
                      PresetCase{"JumpGlitter", particles::Preset::JumpGlitter, 0},
                      PresetCase{"CoinSparkle", particles::Preset::CoinSparkle, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Particles, TheExplosionGoesOffEachTimeItIsSwitchedOnAndNotWhenBuilt) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  GameObject* boom = particles::BuildExplosion(*s.e, nullptr);
  ASSERT_EQ(boom->transform.childCount(), 3);
  // Several frames are drawn while the explosion is still off, so that a burst left waiting by the
  // building would show up in the count.
  for (int i = 0; i < 3; ++i) {
    s.e.Frames(1);
    ASSERT_TRUE(renderer->RenderFrame(*s.e));
  }
  EXPECT_EQ(renderer->stats().particles, 0);
  boom->SetActive(true);
  s.e.Frames(1);
  ASSERT_TRUE(renderer->RenderFrame(*s.e));
  const int once = renderer->stats().particles;
  EXPECT_GT(once, 100);
  // Switching off drops bursts not yet born, as tested above, but particles already alive must
  // stay: the doubled count needs the first explosion still there. It also needs bursts of a fixed
  // size and a total that stays below the caps.
  boom->SetActive(false);
  boom->SetActive(true);
  s.e.Frames(1);
  ASSERT_TRUE(renderer->RenderFrame(*s.e));
  EXPECT_EQ(renderer->stats().particles, 2 * once);
}

}  // namespace
}  // namespace sw::test
