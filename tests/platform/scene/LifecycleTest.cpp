/*
 * Checks when the engine calls components, by comparing recorded callbacks with exact expected
 * sequences. A Recorder appends a line for each callback to the log of the running test, which the
 * fixture reaches through a global pointer. A typical test registers a scene builder, loads it at
 * once, steps frames and takes the log, so each comparison covers only what happened since the
 * last take. The tests at the end count fixed steps instead, to tie them to scaled and capped
 * frame time.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace sw {
namespace {

// Points at the fixture's log only between SetUp and TearDown. When null, Note drops the line, so
// a callback made while the fixture's engine is being destroyed writes nothing.
std::vector<std::string>* gLog = nullptr;

// Writes down every callback as "object:Callback".
class Recorder : public Component {
  SW_COMPONENT(Recorder)
 public:
  // Both hooks run after their own line is noted, so whatever a hook sets off appears in the log
  // behind it.
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onStart;
  void Note(const char* what) {
    if (gLog) gLog->push_back(gameObject().name + ":" + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }
  // Returns the lines so far and leaves the log empty. Tests also call it just to discard the
  // lines of their preparation.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  std::vector<std::string> log;
  test::TestEngine e;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, SceneObjectsWakeAfterTheBuildThenRunPhasesInCreationOrder) {
  e->RegisterScene("S", [](Engine& en) {
    en.CreateObject("A")->AddComponent<Recorder>();
    gLog->push_back("built A");
    en.CreateObject("B")->AddComponent<Recorder>();
  });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  // Awake waits for the whole scene, so fields set by the builder are in place.
  EXPECT_EQ(Take(), (Lines{"built A", "A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"}));

  // 1/60 s of game time does not reach the first 0.02 s fixed step; the second frame does.
  e.Frames(1);
  EXPECT_EQ(Take(), (Lines{"A:Start", "B:Start", "A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"}));
  e.Frames(1);
  // Two frames make 0.033 s, enough for one 0.02 s step. FixedUpdate runs ahead of Update in the
  // frame.
  EXPECT_EQ(Take(), (Lines{"A:FixedUpdate", "B:FixedUpdate", "A:Update", "B:Update", "A:LateUpdate",
                           "B:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsAddedDuringPlayStartBeforeTheirFirstUpdate) {
  e->RegisterScene("S", [](Engine& en) {
    auto* r = en.CreateObject("A")->AddComponent<Recorder>();
    r->onUpdate = [](Recorder& self) {
      // The check on the frame count makes C once; without it every frame would add another.
      if (self.engine().time().frameCount() == 1) self.engine().CreateObject("C")->AddComponent<Recorder>();
    };
  });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  Take();
  e.Frames(1);
  // Created outside a scene build: wakes at once; starts in the next frame.
  EXPECT_EQ(Take(), (Lines{"A:Start", "A:Update", "C:Awake", "C:OnEnable", "A:LateUpdate"}));
  e.Frames(1);
  // C:Start comes ahead of the fixed step too, so no phase reaches a component that has not
  // started.
  EXPECT_EQ(Take(), (Lines{"C:Start", "A:FixedUpdate", "C:FixedUpdate", "A:Update", "C:Update", "A:LateUpdate",
                           "C:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndReactivationEnablesWithoutSecondAwakeOrStart) {
  GameObject *parent = nullptr, *child = nullptr;
  e->RegisterScene("S", [&](Engine& en) {
    parent = en.CreateObject("P");
    child = en.CreateObject("C", &parent->transform);
    child->AddComponent<Recorder>();
  });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  e.Frames(1);
  Take();
  parent->SetActive(false);
  // Only the parent's own flag was cleared. The child keeps its own flag, which is why it comes
  // back by itself when the parent is switched on.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(Take(), (Lines{"C:OnDisable"}));
  e.Frames(3);
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  e.Frames(1);
  // Game time ran on while the child was off. Four frames make 0.067 s and three steps; the fifth
  // reaches 0.083 s and the fourth step, so there is one FixedUpdate and no catching up.
  EXPECT_EQ(Take(), (Lines{"C:OnEnable", "C:FixedUpdate", "C:Update", "C:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenFirstActivated) {
  GameObject* go = nullptr;
  e->RegisterScene("S", [&](Engine& en) {
    go = en.CreateObject("T");
    // Switched off before the component is added, so the wake at the end of the build passes it
    // over.
    go->SetActive(false);
    go->AddComponent<Recorder>();
  });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  e.Frames(2);
  EXPECT_TRUE(Take().empty());
  go->SetActive(true);
  // Outside a build, SetActive wakes the object before it returns; only Start waits for a frame.
  EXPECT_EQ(Take(), (Lines{"T:Awake", "T:OnEnable"}));
  e.Frames(1);
  EXPECT_EQ(Take().front(), "T:Start");
}

// Switched on before the build ends, an object made inactive wakes with the rest of the scene.
TEST_F(LifecycleTest, AnObjectSwitchedOnDuringTheBuildWakesWithTheScene) {
  e->RegisterScene("S", [](Engine& en) {
    GameObject* go = en.CreateObject("T");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    go->SetActive(true);
    GameObject* child = en.CreateObject("C", &go->transform);
    // The child gets its component while its parent is off, then the parent is switched on again.
    // None of this switching may wake anything early or twice: each object still wakes once,
    // parent first.
    go->SetActive(false);
    child->AddComponent<Recorder>();
    go->SetActive(true);
  });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  EXPECT_EQ(Take(), (Lines{"T:Awake", "T:OnEnable", "C:Awake", "C:OnEnable"}));
  e.Frames(1);
  EXPECT_EQ(Take(), (Lines{"T:Start", "C:Start", "T:Update", "C:Update", "T:LateUpdate", "C:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameDisableBeforeDestroy) {
  e->RegisterScene("S", [](Engine& en) {
    auto* a = en.CreateObject("A")->AddComponent<Recorder>();
    GameObject* b = en.CreateObject("B");
    b->AddComponent<Recorder>();
    en.CreateObject("B1", &b->transform)->AddComponent<Recorder>();
    // Captures the pointer b by value, because the local variable is gone once the builder
    // returns, while the hook runs frames later.
    a->onUpdate = [b](Recorder& self) {
      if (self.engine().time().frameCount() == 2) self.engine().Destroy(b);
    };
  });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  e.Frames(1);
  Take();
  // The fixed step comes before the Update that destroys B, so B and B1 still get FixedUpdate. B's
  // Update would have followed A's in the same phase and is already skipped. At the end both are
  // disabled before either is destroyed.
  e.Frames(1);
  // B and its child get no more callbacks once marked; they go at the end of the frame.
  EXPECT_EQ(Take(), (Lines{"A:FixedUpdate", "B:FixedUpdate", "B1:FixedUpdate", "A:Update", "A:LateUpdate",
                           "B:OnDisable", "B1:OnDisable", "B:OnDestroy", "B1:OnDestroy"}));
  EXPECT_EQ(e->FindIncludingInactive("B1"), nullptr);
  EXPECT_EQ(e->objects().size(), 1u);
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
  Recorder* r = nullptr;
  e->RegisterScene("S", [&](Engine& en) {
    r = en.CreateObject("A")->AddComponent<Recorder>();
    // The object itself is active, so Awake still comes with the scene; OnEnable and Start are
    // held back until the component is enabled.
    r->SetEnabled(false);
  });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  EXPECT_EQ(Take(), (Lines{"A:Awake"}));
  e.Frames(2);
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  e.Frames(1);
  EXPECT_EQ(Take(), (Lines{"A:OnEnable", "A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate"}));
}

TEST_F(LifecycleTest, InstantiateCopiesHierarchyAndRemapsReferences) {
  GameObject* tmpl = nullptr;
  e->RegisterScene("S", [&](Engine& en) {
    tmpl = en.CreateObject("Coin");
    tmpl->tag = "Coin";
    tmpl->transform.localPosition = {1, 2, 3};
    en.CreateObject("Sparkle", &tmpl->transform)->AddComponent<Recorder>();
    tmpl->SetActive(false);
  });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  // Wakes the template first and discards its lines, so those compared below come from the copy
  // alone.
  tmpl->SetActive(true);
  Take();
  GameObject* copy = e->Instantiate(*tmpl);
  ASSERT_NE(copy, tmpl);
  EXPECT_EQ(copy->tag, "Coin");
  EXPECT_EQ(copy->transform.position(), (Vec3{1, 2, 3}));
  ASSERT_NE(copy->transform.Find("Sparkle"), nullptr);
  EXPECT_NE(copy->transform.Find("Sparkle"), tmpl->transform.Find("Sparkle"));
  // The copy is made from an active template outside a build, so its child wakes inside
  // Instantiate, with no frame run.
  EXPECT_EQ(Take(), (Lines{"Sparkle:Awake", "Sparkle:OnEnable"}));
}

// A class without phases of its own, and one that has them only through its base: the frame
// calls those a class has, its own or inherited, in creation order with the rest.
class Quiet : public Component {
  SW_COMPONENT(Quiet)
};
class InheritsPhases : public Recorder {
  SW_COMPONENT(InheritsPhases)
};

TEST_F(LifecycleTest, PhasesReachComponentsThatInheritThemAndSkipThoseWithout) {
  e->RegisterScene("S", [](Engine& en) {
    en.CreateObject("A")->AddComponent<Recorder>();
    en.CreateObject("Q")->AddComponent<Quiet>();
    en.CreateObject("I")->AddComponent<InheritsPhases>();
  });
  // These flags on the type say which phases the class has; Quiet overrides none, so all three are
  // false.
  EXPECT_FALSE(Quiet::StaticType().hasUpdate || Quiet::StaticType().hasFixedUpdate || Quiet::StaticType().hasLateUpdate);
  ASSERT_TRUE(e->LoadSceneNow("S"));
  e.Frames(1);
  Take();
  e.Frames(1);
  EXPECT_EQ(Take(), (Lines{"A:FixedUpdate", "I:FixedUpdate", "A:Update", "I:Update", "A:LateUpdate", "I:LateUpdate"}));
}

// ---- fixed step and time

struct StepCase {
  float scale;
  double seconds;
  // Expected count is seconds times scale divided by the 0.02 s step: 2 s at 0.6 is 1.2 s of game
  // time, or 60 steps. A scale of 0 stops game time, so no step is due.
  int steps;
};

class StepCounter : public Component {
  SW_COMPONENT(StepCounter)
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

class FixedStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepTest, FixedStepsFollowGameTime) {
  test::TestEngine e;
  StepCounter* c = nullptr;
  e->RegisterScene("S", [&](Engine& en) { c = en.CreateObject("A")->AddComponent<StepCounter>(); });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  e->time().SetTimeScale(GetParam().scale);
  // The number of frames does not depend on the scale: one second is 60 frames, and at 0.2 each
  // adds only 0.0033 s of game time, so most of them run no step.
  e.Seconds(GetParam().seconds);
  EXPECT_EQ(c->steps, GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Scales, FixedStepTest,
                         ::testing::Values(StepCase{1.0f, 1.0, 50}, StepCase{0.2f, 1.0, 10},
                                           StepCase{0.6f, 2.0, 60}, StepCase{0.0f, 3.0, 0}));

TEST(TimeTest, StallIsCappedAndScaleIsApplied) {
  test::TestEngine e;
  StepCounter* c = nullptr;
  e->RegisterScene("S", [&](Engine& en) { c = en.CreateObject("A")->AddComponent<StepCounter>(); });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  e->Frame(5.0);  // a five-second stall counts as a tenth of a second
  EXPECT_FLOAT_EQ(e->time().unscaledDeltaTime(), Time::kMaximumDeltaTime);
  // The stalled frame runs as many fixed steps as one frame may have, and no more.
  EXPECT_EQ(c->steps, Time::kMaxFixedStepsPerFrame);
  e->time().SetTimeScale(0.2f);
  e->Frame(1.0 / 60.0);
  // Only deltaTime carries the scale: 0.2/60 is about 0.0033 s, against 0.0167 s unscaled.
  EXPECT_FLOAT_EQ(e->time().deltaTime(), 0.2f / 60.0f);
  EXPECT_FLOAT_EQ(e->time().unscaledDeltaTime(), 1.0f / 60.0f);
  e->time().SetTimeScale(-1.0f);  // refused
  EXPECT_FLOAT_EQ(e->time().timeScale(), 0.2f);
}

}  // namespace
}  // namespace sw
