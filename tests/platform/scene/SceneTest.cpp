/*
 * Covers scene loading, the button bindings resolved during it, and transform arithmetic. A scene
 * is a builder function registered under a name: LoadSceneNow runs it at once and returns false
 * with the errors found, while LoadScene files a request that is carried out at the end of a
 * frame. Loader stands on both sides of this, making such a request itself and serving as the
 * target whose declared operations the buttons call by name.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/ui/Widgets.h"

namespace sw {
namespace {

class Loader : public Component {
  SW_COMPONENT(Loader)
 public:
  std::string target;
  std::string sceneSeenAfterRequest;
  int destroyed = 0;
  // Static, so the count can still be read after the load has destroyed the component that raised
  // it.
  static inline int destroyedCount = 0;
  // Bindings find operations by the names given here and check their argument against the method's
  // parameter; a mismatch fails the scene load.
  static void DeclareOperations(OperationTable<Loader>& t) {
    t.Add("Go", &Loader::Go);
    t.Add("Pick", &Loader::Pick);
  }
  void Go(std::string name) {
    engine().LoadScene(name);
    // Read straight after the request, to show that the old scene is still active then.
    sceneSeenAfterRequest = engine().activeSceneName();
  }
  void Pick(int) {}
  void OnDestroy() override { ++destroyedCount; }
};

TEST(SceneTest, LoadRequestedInFrameTakesEffectAtItsEndAndKeepAliveSurvives) {
  test::TestEngine e;
  Loader* loader = nullptr;
  GameObject* bank = nullptr;
  e->RegisterScene("Upgrade", [&](Engine& en) {
    loader = en.CreateObject("Loader")->AddComponent<Loader>();
    bank = en.CreateObject("Bank");
    en.CreateObject("Music", &bank->transform);
    // Only the root is marked; its child Music survives the load along with it.
    en.DontDestroyOnLoad(bank);
  });
  e->RegisterScene("InGame", [](Engine& en) { en.CreateObject("Road"); });
  ASSERT_TRUE(e->LoadSceneNow("Upgrade"));
  e.Frames(1);
  // The counter is shared by all tests in the process, so it is cleared before the load being
  // measured.
  Loader::destroyedCount = 0;

  loader->Go("InGame");
  EXPECT_EQ(loader->sceneSeenAfterRequest, "Upgrade");
  EXPECT_TRUE(e->sceneLoadPending());
  EXPECT_EQ(e->activeSceneName(), "Upgrade");
  // The swap destroys the Loader at the end of this frame, so the loader pointer must not be used
  // from here on. The bank pointer stays valid.
  e.Frames(1);
  EXPECT_EQ(e->activeSceneName(), "InGame");
  EXPECT_EQ(Loader::destroyedCount, 1);
  EXPECT_NE(e->Find("Road"), nullptr);
  EXPECT_EQ(e->Find("Loader"), nullptr);
  EXPECT_EQ(e->Find("Bank"), bank);
  EXPECT_NE(e->Find("Bank/Music"), nullptr);
  // The swap came after the frame's time had been counted, so the new scene starts at zero.
  EXPECT_NEAR(e->time().timeSinceLevelLoad(), 0.0f, 1e-6f);
  e.Seconds(1);
  EXPECT_NEAR(e->time().timeSinceLevelLoad(), 1.0f, 1e-4f);
  EXPECT_NE(e.events.back().find("\"scene\""), std::string::npos);
}

TEST(SceneTest, ContentErrorsReportedByTheBuilderFailTheLoad) {
  test::TestEngine e;
  e->RegisterScene("Broken", [](Engine& en) { en.ReportSceneError("vehicle 2:3: no MainBody"); });
  std::vector<std::string> errors;
  EXPECT_FALSE(e->LoadSceneNow("Broken", &errors));
  EXPECT_EQ(errors, (std::vector<std::string>{"vehicle 2:3: no MainBody"}));
}

TEST(SceneTest, UnknownSceneIsReportedAndIgnored) {
  test::TestEngine e;
  e->RegisterScene("A", [](Engine&) {});
  ASSERT_TRUE(e->LoadSceneNow("A"));
  // This call only files a request, so the unknown name shows up as a logged error and not as a
  // result.
  e->LoadScene("Nowhere");
  e.Frames(1);
  EXPECT_EQ(e->activeSceneName(), "A");
  EXPECT_EQ(e->log().errorCount(), 1);
}

TEST(SceneTest, TheRegistryListsEachNameOnceInOrder) {
  test::TestEngine e;
  EXPECT_TRUE(e->RegisteredScenes().empty());
  // Upgrade is registered twice but listed once, and the names come back sorted, not in the order
  // of registration.
  for (const char* name : {"Upgrade", "InGame", "Upgrade", "LevelSelection"}) e->RegisterScene(name, [](Engine&) {});
  EXPECT_EQ(e->RegisteredScenes(), (std::vector<std::string>{"InGame", "LevelSelection", "Upgrade"}));
}

struct BindCase {
  const char* name;
  std::string component;
  std::string operation;
  OpArg arg;
  // Otherwise a part of the expected message, searched for as a substring.
  const char* error;  // nullptr: resolves
};

class BindingTest : public ::testing::TestWithParam<BindCase> {};

TEST_P(BindingTest, BindingsResolveWhenTheSceneIsBuilt) {
  test::TestEngine e;
  const BindCase& c = GetParam();
  e->RegisterScene("S", [&](Engine& en) {
    GameObject* target = en.CreateObject("Target");
    target->AddComponent<Loader>();
    auto* b = en.CreateObject("Btn")->AddComponent<Button>();
    b->onClick.push_back(Binding{target, c.component, c.operation, c.arg});
  });
  std::vector<std::string> errors;
  bool ok = e->LoadSceneNow("S", &errors);
  if (!c.error) {
    EXPECT_TRUE(ok) << (errors.empty() ? "" : errors[0]);
  } else {
    ASSERT_FALSE(ok);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    // The error must also name the object holding the button, so that a bad binding can be found
    // in a large scene.
    EXPECT_NE(errors[0].find("Btn"), std::string::npos) << errors[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BindingTest,
    ::testing::Values(BindCase{"ok", "Loader", "Go", std::string("InGame"), nullptr},
                      BindCase{"int_to_int", "Loader", "Pick", int32_t{2}, nullptr},
                      BindCase{"unknown_op", "Loader", "Goo", std::string("x"), "declares no operation 'Goo'"},
                      BindCase{"unknown_class", "Lodaer", "Go", std::string("x"), "has no component Lodaer"},
                      BindCase{"wrong_arg", "Loader", "Go", int32_t{1}, "takes string"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonTest, PressCallsBindingUnlessInactiveOrNotInteractable) {
  test::TestEngine e;
  Button* b = nullptr;
  e->RegisterScene("S", [&](Engine& en) {
    GameObject* t = en.CreateObject("Target");
    t->AddComponent<Loader>();
    b = en.CreateObject("Play")->AddComponent<Button>();
    b->onClick.push_back(Binding{t, "Loader", "Go", std::string("Next")});
  });
  e->RegisterScene("Next", [](Engine&) {});
  ASSERT_TRUE(e->LoadSceneNow("S"));
  b->interactable = false;
  EXPECT_FALSE(b->Press());
  b->interactable = true;
  b->gameObject().SetActive(false);
  EXPECT_FALSE(b->Press());
  // Checked after both refused presses: had either run the binding, Go would have left a load
  // pending.
  EXPECT_FALSE(e->sceneLoadPending());
  b->gameObject().SetActive(true);
  EXPECT_TRUE(b->Press());
  // Press runs the binding at once, but Go only requests the load, so it is pending and not yet
  // done.
  EXPECT_TRUE(e->sceneLoadPending());
}

TEST(TransformTest, EulerAnglesRoundTripInZeroTo360) {
  struct Case {
    Vec3 in, out;
  };
  for (const Case& c : {Case{{10, 20, 30}, {10, 20, 30}}, Case{{-10, -90, 0}, {350, 270, 0}},
                        Case{{0, 370, 0}, {0, 10, 0}}, Case{{45, 180, 350}, {45, 180, 350}}}) {
    // Angles come back wrapped into one turn: -10 as 350, -90 as 270 and 370 as 10.
    Vec3 e = Quat::Euler(c.in).EulerAngles();
    EXPECT_NEAR(e.x, c.out.x, 1e-3f);
    EXPECT_NEAR(e.y, c.out.y, 1e-3f);
    EXPECT_NEAR(e.z, c.out.z, 1e-3f);
  }
  // Heading turns forward towards +x (right).
  Vec3 f = Quat::Euler(0, 90, 0) * Vec3::Forward();
  EXPECT_NEAR(f.x, 1, 1e-6f);
  EXPECT_NEAR(f.z, 0, 1e-6f);
}

TEST(TransformTest, ParentingKeepsWorldPoseOrLocalValues) {
  test::TestEngine e;
  GameObject* p = e->CreateObject("P");
  p->transform.localPosition = {10, 0, 0};
  p->transform.SetEulerAngles({0, 90, 0});
  p->transform.localScale = {2, 2, 2};
  GameObject* c = e->CreateObject("C");
  c->transform.localPosition = {0, 0, 1};
  // By default the world pose is kept: C stays at (0, 0, 1) with world scale 1, so its local
  // values change to cancel the parent's offset, turn and doubling.
  c->transform.SetParent(&p->transform);
  Vec3 w = c->transform.position();
  EXPECT_NEAR(w.x, 0, 1e-5f);
  EXPECT_NEAR(w.z, 1, 1e-5f);
  EXPECT_NEAR(c->transform.lossyScale().x, 1, 1e-5f);

  GameObject* d = e->CreateObject("D");
  d->transform.localPosition = {0, 0, 1};
  // With false the local values stay and the world pose changes: (0, 0, 1) doubles to (0, 0, 2),
  // turns to (2, 0, 0), and the parent's offset of 10 makes x 12.
  d->transform.SetParent(&p->transform, false);
  Vec3 dw = d->transform.position();  // one unit forward of the parent, scaled by 2, turned right
  EXPECT_NEAR(dw.x, 12, 1e-5f);
  EXPECT_NEAR(dw.z, 0, 1e-5f);
  EXPECT_EQ(p->transform.Find("D"), &d->transform);
}

}  // namespace
}  // namespace sw
