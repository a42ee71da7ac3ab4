// Once a scene is on the GPU, drawing a frame allocates nothing: counted with a replaced global
// operator new around RenderFrame only.
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"


#include "support/AllocationCounter.h"
#include "RenderFixture.h"
#include "core/ParticlePresets.h"

// Every form that pairs with the plain delete below, so that code built elsewhere (Mesa's
// shader compiler) never frees through another allocator than the one it got from.

namespace sw::test {
namespace {

TEST(GlRenderer, AFrameInSteadyStateAllocatesNothing) {
  SW_RENDERER_OR_SKIP(renderer);
  RenderScene s;
  s.SetNight();
  s.Add("Ground", meshes::Plane(100, 100, {0.35f, 0.55f, 0.3f, 1}), {1, 1, 1, 1}, {0, 0, 40});
  for (int i = 0; i < 20; ++i) {
    s.Add("Box", meshes::Box({1, 1, 1}), {0.8f, 0.2f, 0.2f, 1}, {static_cast<float>(i % 5) - 2, 0.5f, 4.0f + i});
    GameObject* go = s.e->CreateObject("Lamp");
    go->transform.localPosition = {static_cast<float>(i % 3) * 4 - 4, 2, 5.0f * i};
    go->AddComponent<Light>()->range = 8;
  }
  auto* ps = s.e->CreateObject("Smoke")->AddComponent<ParticleSystem>();
  ps->rateOverTime = 120;
  // Every kind of particle: sorted smoke, local streaky flames, bursts from a system switched
  // off and on, with some systems past their caps.
  particles::Apply(*s.e->CreateObject("Skid")->AddComponent<ParticleSystem>(), particles::Preset::SkidSmoke);
  auto* flame = s.e->CreateObject("Flame")->AddComponent<ParticleSystem>();
  particles::Apply(*flame, particles::Preset::BoostFlame);
  flame->rateOverTime = 50;
  GameObject* boom = particles::BuildExplosion(*s.e, nullptr);
  auto* capped = s.e->CreateObject("Capped")->AddComponent<ParticleSystem>();
  capped->maxParticles = 10;
  capped->rateOverTime = 600;
  for (int i = 0; i < 90; ++i) {
    s.e.Frames(1);
    ASSERT_TRUE(renderer->RenderFrame(*s.e)) << renderer->lastError();
  }
  long allocations = 0;
  for (int i = 0; i < 30; ++i) {
    if (i % 10 == 0) {
      boom->SetActive(false);
      boom->SetActive(true);
    }
    flame->transform().localPosition = {0, 0.5f, 0.1f * i};
    s.e.Frames(1);
    long at = test::AllocationCount();
    bool drawn = renderer->RenderFrame(*s.e);
    allocations += test::AllocationCount() - at;
    ASSERT_TRUE(drawn) << renderer->lastError();
  }
  EXPECT_GT(renderer->stats().particles, 0);
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace sw::test
