// The particle simulation on its own, without GL: one step per frame however often it is asked,
// the game time between steps, and a fresh start with a new scene.
#include <gtest/gtest.h>

#include "platform/render/ParticleSimulation.h"
#include "platform/scene/EngineFixture.h"

namespace sw::test {
namespace {

struct SimScene {
  TestEngine e;
  ParticleSystem* ps = nullptr;
  ParticleSimulation sim;

  SimScene() {
    e->RegisterScene("Empty", [](Engine&) {});
    ps = e->CreateObject("Effect")->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->startSpeed = 0;
    ps->startLifetime = 10;
  }
  void Frame() {
    e.Frames(1);
    sim.Step(*e);
  }
};

TEST(ParticleSimulation, StepsOncePerFrameByTheGameTimeBetween) {
  SimScene s;
  s.ps->Emit(5);
  s.Frame();
  ASSERT_EQ(s.sim.particles().size(), 5u);
  std::vector<float> born;
  for (const Particle& p : s.sim.particles()) born.push_back(p.age);
  s.sim.Step(*s.e);  // drawn again in the same frame
  for (size_t i = 0; i < born.size(); ++i) EXPECT_EQ(s.sim.particles()[i].age, born[i]);
  s.e.Frames(2);  // two frames go by undrawn
  s.sim.Step(*s.e);
  ASSERT_EQ(s.sim.particles().size(), 5u);
  for (size_t i = 0; i < born.size(); ++i) EXPECT_NEAR(s.sim.particles()[i].age, born[i] + 2.0f / 60, 1e-5f);
}

TEST(ParticleSimulation, ANewSceneStartsWithoutTheOldParticles) {
  SimScene s;
  s.ps->Emit(5);
  for (int i = 0; i < 30; ++i) s.Frame();
  ASSERT_EQ(s.sim.particles().size(), 5u);
  ASSERT_TRUE(s.e->LoadSceneNow("Empty"));
  s.Frame();
  EXPECT_TRUE(s.sim.particles().empty());
}

}  // namespace
}  // namespace sw::test
