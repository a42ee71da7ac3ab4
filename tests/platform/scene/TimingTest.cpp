// Delayed calls and routines count game time: a scale of 0 holds them, 0.2 slows them.
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace sw {
namespace {

// Runs delayed calls and coroutines on a Timer component and checks when they fire, in what order,
// and what ends them. Invoke reaches Ring and Beep by name through DeclareOperations, while
// WaitThenRing calls Ring itself; both leave an entry in the Timer. Routines hold a Guard that
// sets the Timer's frameGone on destruction, so a frame has to be destroyed before the Timer it
// points into is freed. Tests load a scene to get a Timer, schedule on it, then advance frames or
// seconds.
struct Guard {  // lives in a routine's frame; tells when the frame is destroyed
  bool* flag;
  ~Guard() { *flag = true; }
};

class Timer : public Component {
  SW_COMPONENT(Timer)
 public:
  // Grows in step with firedAt: entry i of each belongs to the same call.
  std::vector<std::string> fired;
  std::vector<double> firedAt;
  bool frameGone = false;
  int resumes = 0;

  static void DeclareOperations(OperationTable<Timer>& t) {
    t.Add("Ring", &Timer::Ring);
    t.Add("Beep", &Timer::Beep);
  }
  void Ring() { Record("Ring"); }
  void Beep() { Record("Beep"); }
  void Record(const char* what) {
    fired.push_back(what);
    firedAt.push_back(engine().time().time());
  }

  Routine WaitThenRing(float seconds) {
    Guard g{&frameGone};
    co_await WaitForSeconds{seconds};
    Ring();
  }
  // Has no end of its own, so its frame goes only when the engine destroys it while suspended.
  // resumes counts passes of the loop, the first included.
  Routine EveryFrame() {
    Guard g{&frameGone};
    while (true) {
      ++resumes;
      co_await NextFrame{};
    }
  }
};

struct TimingCase {
  const char* name;
  float scale;
  float delay;
  double runSeconds;  // real time
  bool fired;
};

class DelayTest : public ::testing::TestWithParam<TimingCase> {
 protected:
  Timer* Make(test::TestEngine& e) {
    Timer* t = nullptr;
    e->RegisterScene("S", [&](Engine& en) { t = en.CreateObject("T")->AddComponent<Timer>(); });
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // a pointer.
    EXPECT_TRUE(e->LoadSceneNow("S"));
    // Set after the load and before anything is scheduled, so the whole delay runs at the case's
    // scale.
    e->time().SetTimeScale(GetParam().scale);
    return t;
  }
};

TEST_P(DelayTest, InvokeFiresAfterGameTime) {
  test::TestEngine e;
  Timer* t = Make(e);
  t->Invoke("Ring", GetParam().delay);
  e.Seconds(GetParam().runSeconds);
  EXPECT_EQ(t->fired.size(), GetParam().fired ? 1u : 0u);
}

TEST_P(DelayTest, RoutineWaitsForGameTime) {
  test::TestEngine e;
  Timer* t = Make(e);
  t->StartCoroutine(t->WaitThenRing(GetParam().delay));
  e.Seconds(GetParam().runSeconds);
  EXPECT_EQ(t->fired.size(), GetParam().fired ? 1u : 0u);
  EXPECT_EQ(t->frameGone, GetParam().fired);  // a finished routine's frame is freed
}

// Game time is real time times scale: at 0.2, 4.9 s give 0.98 s, short of the 1 s delay, and 5.1 s
// give 1.02 s, just past it. At scale 0, 30 s add nothing, yet a zero delay is due without any
// time passing.
INSTANTIATE_TEST_SUITE_P(Scales, DelayTest,
                         ::testing::Values(TimingCase{"full_early", 1.0f, 1.0f, 0.95, false},
                                           TimingCase{"full_due", 1.0f, 1.0f, 1.05, true},
                                           TimingCase{"slow_early", 0.2f, 1.0f, 4.9, false},
                                           TimingCase{"slow_due", 0.2f, 1.0f, 5.1, true},
                                           TimingCase{"paused", 0.0f, 0.5f, 30.0, false},
                                           TimingCase{"paused_zero_delay", 0.0f, 0.0f, 0.1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InvokeTest, CancelByNameLeavesOthersAndOrderFollowsDueTime) {
  test::TestEngine e;
  Timer* t = nullptr;
  e->RegisterScene("S", [&](Engine& en) { t = en.CreateObject("T")->AddComponent<Timer>(); });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  t->Invoke("Ring", 0.5f);
  t->Invoke("Beep", 0.2f);
  t->Invoke("Ring", 0.1f);
  e.Frames(1);
  // Removes both pending Rings, the 0.1 s one too, which must not have come due in the single
  // frame before.
  t->CancelInvoke("Ring");
  EXPECT_TRUE(t->IsInvoking("Beep"));
  EXPECT_FALSE(t->IsInvoking("Ring"));
  e.Seconds(1);
  EXPECT_EQ(t->fired, (std::vector<std::string>{"Beep"}));

  t->fired.clear();
  // Scheduled first but due last, so firing in call order would give Ring, Beep and fail.
  t->Invoke("Ring", 0.3f);
  t->Invoke("Beep", 0.1f);
  e.Seconds(1);
  EXPECT_EQ(t->fired, (std::vector<std::string>{"Beep", "Ring"}));
}

TEST(InvokeTest, RepeatingKeepsItsRateUntilCancelled) {
  test::TestEngine e;
  Timer* t = nullptr;
  e->RegisterScene("S", [&](Engine& en) { t = en.CreateObject("T")->AddComponent<Timer>(); });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  t->InvokeRepeating("Beep", 0.5f, 0.25f);
  // Stops just after the fifth call and well before the sixth at 1.75 s, so small rounding in the
  // frame times does not change the count.
  e.Seconds(1.51);  // 0.5, 0.75, 1.0, 1.25, 1.5
  EXPECT_EQ(t->fired.size(), 5u);
  t->CancelInvoke();
  e.Seconds(1);
  EXPECT_EQ(t->fired.size(), 5u);
}

TEST(RoutineTest, NextFrameResumesOncePerFrameAndStopEndsIt) {
  test::TestEngine e;
  Timer* t = nullptr;
  e->RegisterScene("S", [&](Engine& en) { t = en.CreateObject("T")->AddComponent<Timer>(); });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  RoutineId id = t->StartCoroutine(t->EveryFrame());
  EXPECT_EQ(t->resumes, 1);  // runs to its first wait at once
  e->time().SetTimeScale(0);  // frames still pass
  e.Frames(3);
  // One pass at the start plus three frames.
  EXPECT_EQ(t->resumes, 4);
  t->StopCoroutine(id);
  e.Frames(2);
  EXPECT_EQ(t->resumes, 4);
  // Stopping destroys the suspended frame, which runs the Guard's destructor.
  EXPECT_TRUE(t->frameGone);
}

struct DeathCase {
  const char* name;
  std::function<void(Engine&, GameObject&)> kill;
};

class RoutineDeathTest : public ::testing::TestWithParam<DeathCase> {};

TEST_P(RoutineDeathTest, RoutinesAndDelayedCallsDieWithTheirObject) {
  test::TestEngine e;
  Timer* t = nullptr;
  e->RegisterScene("S", [&](Engine& en) { t = en.CreateObject("T")->AddComponent<Timer>(); });
  e->RegisterScene("Other", [](Engine&) {});
  ASSERT_TRUE(e->LoadSceneNow("S"));
  t->StartCoroutine(t->EveryFrame());
  t->Invoke("Ring", 0.5f);
  // Taken before the kill; afterwards the Timer may be freed, so the checks below ask the engine
  // and leave t and go alone.
  GameObject& go = t->gameObject();
  GetParam().kill(*e, go);
  e.Frames(2);
  EXPECT_EQ(e->routineCount(), 0u);
  // Deactivating ends the routine but keeps the delayed call, so Ring is still pending there;
  // destroying the object or loading another scene drops both.
  EXPECT_EQ(e->pendingInvokeCount(), std::string(GetParam().name) == "deactivate" ? 1u : 0u);
  // Runs past the 0.5 s at which Ring was due.
  e.Seconds(1);  // nothing fires into a dead component (ASan would catch it)
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RoutineDeathTest,
    ::testing::Values(DeathCase{"destroy", [](Engine& en, GameObject& go) { en.Destroy(&go); }},
                      DeathCase{"scene_load", [](Engine& en, GameObject&) { en.LoadScene("Other"); }},
                      DeathCase{"deactivate", [](Engine&, GameObject& go) { go.SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sw
