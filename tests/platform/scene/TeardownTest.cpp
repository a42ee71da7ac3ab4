// Components that destroy, create or schedule from OnDisable/OnDestroy while objects go: every
// object is torn down exactly once, before it is freed, and nothing made during teardown is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "EngineFixture.h"

namespace sw {
namespace {

// Checks teardown by running one hook from a child's OnDisable or OnDestroy while its parent, its
// scene or the whole engine goes. Each test builds Keeper, P with its child C, and Other, puts the
// hook on C and then fires the trigger. Teardown components append "name:event" to the log gLog
// points at, and the test body compares the remaining objects, the delayed calls and the
// per-object event counts with the case. gLog is set only while a fixture is active.
std::vector<std::string>* gLog = nullptr;

class Teardown : public Component {
  SW_COMPONENT(Teardown)
 public:
  std::function<void(Teardown&)> onDisable;
  std::function<void(Teardown&)> onDestroy;
  void Note(const char* what) {
    if (gLog) gLog->push_back(gameObject().name + ":" + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override {
    Note("OnDisable");
    // The hook is moved out and the member cleared before the call, so it runs at most once even
    // if it causes OnDisable to be entered again. A repeated OnDisable would still be logged and
    // fail the count.
    if (auto hook = std::exchange(onDisable, nullptr)) hook(*this);
  }
  void OnDestroy() override {
    Note("OnDestroy");
    if (auto hook = std::exchange(onDestroy, nullptr)) hook(*this);
  }
};

// On the persistent object: delayed calls scheduled at it during teardown.
class Pinger : public Component {
  SW_COMPONENT(Pinger)
 public:
  static void DeclareOperations(OperationTable<Pinger>& t) {
    t.Add("Ping", &Pinger::Ping);
    t.Add("Pong", &Pinger::Pong);
  }
  int pings = 0;
  int pongs = 0;
  void Ping() { ++pings; }
  void Pong() { ++pongs; }
};

Teardown* MakeTeardownObject(Engine& en, const char* name, Transform* parent = nullptr) {
  return en.CreateObject(name, parent)->AddComponent<Teardown>();
}

// CaseName indexes its name array by these values, so both must keep the same order.
enum class Trigger { DestroyParent, SceneLoad, EngineShutdown };

struct TeardownCase {
  const char* name;
  bool hookInOnDisable;  // else in OnDestroy
  std::function<void(Teardown&)> hook;
  // Compared as a whole with the sorted object names, so the order matters. Read only for
  // DestroyParent; a scene load expects Keeper alone.
  std::vector<std::string> survivePlainDestroy;  // objects left after Destroy of "P" (sorted)
  int pings = 0;
  const char* componentGone = "";  // a survivor of the plain Destroy whose component went
};

class TeardownTest : public ::testing::TestWithParam<std::tuple<TeardownCase, Trigger>> {
 protected:
  void SetUp() override { gLog = &log; }
  // The engine is local to the test body, so with the first two triggers Other and the rest may
  // still log when it goes at the end of the body. The log outlives that, and the counts have been
  // checked by then.
  void TearDown() override { gLog = nullptr; }
  std::vector<std::string> log;
};

TEST_P(TeardownTest, EveryObjectIsTornDownOnceAndNothingMadeDuringTeardownIsLost) {
  const auto& [tc, trigger] = GetParam();
  auto e = std::make_unique<test::TestEngine>();
  // Filled in when scene S is built. It stays valid across the scene load because Keeper is kept,
  // but not past the engine's end, so the shutdown branch must not read it.
  Pinger* pinger = nullptr;
  (*e)->RegisterScene("S", [&](Engine& en) {
    GameObject* keeper = en.CreateObject("Keeper");
    pinger = keeper->AddComponent<Pinger>();
    en.DontDestroyOnLoad(keeper);
    Teardown* p = MakeTeardownObject(en, "P");
    Teardown* c = MakeTeardownObject(en, "C", &p->transform());
    MakeTeardownObject(en, "Other");
    (tc.hookInOnDisable ? c->onDisable : c->onDestroy) = tc.hook;
  });
  (*e)->RegisterScene("Empty", [](Engine&) {});
  ASSERT_TRUE((*e)->LoadSceneNow("S"));
  e->Frames(1);

  std::vector<std::string> expected;
  switch (trigger) {
    case Trigger::DestroyParent:
      (*e)->Destroy((*e)->Find("P"));
      expected = tc.survivePlainDestroy;
      break;
    case Trigger::SceneLoad:
      (*e)->LoadScene("Empty");
      expected = {"Keeper"};
      break;
    case Trigger::EngineShutdown:
      // Leaves expected empty, so each object that logged anything must have been torn down.
      break;
  }
  if (trigger == Trigger::EngineShutdown) {
    e.reset();
  } else {
    // Long enough for the 0.1 s Ping to come due and for destruction requested by hooks to finish.
    e->Frames(30);
    std::vector<std::string> names;
    for (const auto& go : (*e)->objects()) names.push_back(go->name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(pinger->pings, tc.pings);
    EXPECT_EQ(pinger->pongs, 0);
  }

  // Whatever woke and is gone heard OnDisable and OnDestroy once each; survivors heard neither.
  std::map<std::string, std::map<std::string, int>> calls;
  for (const auto& line : log) {
    auto colon = line.find(':');
    // "C:OnDisable" adds one to calls["C"]["OnDisable"]. Counting goes by name, so objects with a
    // Teardown need distinct names without a colon. Keeper has none and does not appear.
    ++calls[line.substr(0, colon)][line.substr(colon + 1)];
  }
  for (auto& [object, count] : calls) {
    // With DestroyAComponentOfAnotherObject and DestroyParent, Other is still listed in expected
    // but its Teardown is gone, so it must have heard both calls.
    bool survives = std::find(expected.begin(), expected.end(), object) != expected.end() &&
                    !(trigger == Trigger::DestroyParent && object == tc.componentGone);
    EXPECT_EQ(count["Awake"], 1) << object;
    EXPECT_EQ(count["OnEnable"], 1) << object;
    // Indexing adds a zero for an event that was not logged, so a missed call fails here as surely
    // as a doubled one.
    EXPECT_EQ(count["OnDisable"], survives ? 0 : 1) << object;
    EXPECT_EQ(count["OnDestroy"], survives ? 0 : 1) << object;
  }
}

const TeardownCase kCases[] = {
    {"DestroyAnotherObject", false,
     [](Teardown& self) { self.engine().Destroy(self.engine().FindIncludingInactive("Other")); },
     {"Keeper"}},
    {"DestroySelfAgain", false,
     [](Teardown& self) {
       // C and P are already on their way out, so none of these requests may cause a second round
       // of calls.
       self.engine().Destroy(&self.gameObject());
       self.engine().Destroy(&self);
       self.engine().Destroy(self.transform().parent() ? &self.transform().parent()->gameObject() : nullptr);
     },
     {"Keeper", "Other"}},
    {"CreateAndDestroyFromOnDisable", true,
     [](Teardown& self) {
       Teardown* made = MakeTeardownObject(self.engine(), "Made");
       self.engine().Destroy(&made->gameObject());
     },
     {"Keeper", "Other"}},
    {"CreateAnObjectThatDestroysAnother", false,
     [](Teardown& self) {
       // After a plain Destroy, Made lives on and its hook stays unused, which is why Other
       // survives. On a scene load Made goes too, and its hook asks for Other while Other is also
       // being removed.
       Teardown* made = MakeTeardownObject(self.engine(), "Made");
       made->onDestroy = [](Teardown& m) { m.engine().Destroy(m.engine().FindIncludingInactive("Other")); };
     },
     {"Keeper", "Made", "Other"}},
    {"CreateAChildUnderTheDyingObject", false,
     [](Teardown& self) { MakeTeardownObject(self.engine(), "Made", &self.transform()); },
     {"Keeper", "Other"}},
    {"DestroyAComponentOfAnotherObject", true,
     [](Teardown& self) {
       if (GameObject* other = self.engine().FindIncludingInactive("Other"))
         self.engine().Destroy(other->GetComponent<Teardown>());
     },
     {"Keeper", "Other"},
     0,
     "Other"},
    {"ScheduleAndCancelDelayedCalls", false,
     [](Teardown& self) {
       auto* pinger = self.engine().FindObjectOfType<Pinger>();
       if (!pinger) return;  // the engine is going
       pinger->Invoke("Ping", 0.1f);
       pinger->Invoke("Pong", 0.1f);
       // Cancels by name, so Ping stays scheduled: one ping and no pong. The CancelInvoke on self
       // below must not touch it either, since Ping belongs to the Pinger on Keeper.
       pinger->CancelInvoke("Pong");
       self.CancelInvoke();
     },
     {"Keeper", "Other"},
     1},
};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<TeardownCase, Trigger>>& info) {
  static const char* const kTriggers[] = {"DestroyParent", "SceneLoad", "EngineShutdown"};
  return std::string(std::get<0>(info.param).name) + "_" + kTriggers[static_cast<int>(std::get<1>(info.param))];
}

// Seven cases times three triggers give 21 tests, with names such as DestroySelfAgain_SceneLoad.
INSTANTIATE_TEST_SUITE_P(Cases, TeardownTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Trigger::DestroyParent, Trigger::SceneLoad,
                                                              Trigger::EngineShutdown)),
                         CaseName);

}  // namespace
}  // namespace sw
