// The lists the renderer reads: after any mix of making, switching, copying and destroying, they
// hold exactly the components a search of the engine would find switched on, in the order they
// were made.
#include <gtest/gtest.h>

#include <random>

#include "platform/render/Camera.h"
#include "platform/render/Effects.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/EngineFixture.h"

namespace sw::test {
namespace {

// What the renderer draws of a class: the listed ones that are on.
template <class T>
std::vector<Component*> Listed(const RenderList<T>& list) {
  std::vector<Component*> out;
  for (T* c : list)
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

// The same found by a search of every component, as the renderer once did each frame.
std::vector<Component*> Searched(Engine& e, const char* className) {
  std::vector<Component*> found, out;
  e.FindComponentsByClass(className, found);
  for (Component* c : found)
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

void ExpectSameAsSearch(Engine& e, const std::string& when) {
  RenderRegistry& r = RenderRegistry::Of(e);
  EXPECT_EQ(Listed(r.lights), Searched(e, "Light")) << when;
  EXPECT_EQ(Listed(r.meshRenderers), Searched(e, "MeshRenderer")) << when;
  EXPECT_EQ(Listed(r.particleSystems), Searched(e, "ParticleSystem")) << when;
  EXPECT_EQ(Listed(r.cameras), Searched(e, "Camera")) << when;
  EXPECT_EQ(Listed(r.renderSettings), Searched(e, "RenderSettings")) << when;
}

void AddSome(GameObject& go, std::mt19937& rng) {
  switch (rng() % 5) {
    case 0: go.AddComponent<Light>(); break;
    case 1: go.AddComponent<MeshRenderer>(); break;
    case 2: go.AddComponent<ParticleSystem>(); break;
    case 3: go.AddComponent<Camera>(); break;
    default: go.AddComponent<RenderSettings>(); break;
  }
}

class RegistryMatchesSearch : public ::testing::TestWithParam<unsigned> {};

TEST_P(RegistryMatchesSearch, AfterEveryChangeAndFrame) {
  TestEngine e;
  std::mt19937 rng(GetParam());
  // A scene built in one piece: its components are switched on when the build ends.
  e->RegisterScene("Built", [&rng](Engine& en) {
    for (int i = 0; i < 12; ++i) {
      GameObject* go = en.CreateObject("built");
      AddSome(*go, rng);
      if (rng() % 3 == 0) go->SetActive(false);
    }
  });
  auto live = [&] {
    std::vector<GameObject*> out;
    for (const auto& go : e->objects())
      if (!go->destroyed()) out.push_back(go.get());
    return out;
  };
  for (int step = 0; step < 400; ++step) {
    std::vector<GameObject*> objects = live();
    GameObject* some = objects.empty() ? nullptr : objects[rng() % objects.size()];
    const unsigned op = rng() % 9;
    if (!some || op == 0) {
      Transform* parent = some && rng() % 2 ? &some->transform : nullptr;
      GameObject* go = e->CreateObject("made", parent);
      if (rng() % 4 == 0) go->SetActive(false);
      AddSome(*go, rng);
    } else if (op == 1) {
      AddSome(*some, rng);
    } else if (op == 2 || op == 3) {
      for (const auto& c : some->components())
        if (rng() % 2) c->SetEnabled(!c->enabled());
    } else if (op == 4) {
      some->SetActive(!some->activeSelf());
    } else if (op == 5) {
      e->Instantiate(*some, rng() % 2 ? some->transform.parent() : nullptr);
    } else if (op == 6) {
      e->Destroy(some);
    } else if (op == 7 && !some->components().empty()) {
      e->Destroy(some->components()[rng() % some->components().size()].get());
    } else if (step % 50 == 0) {
      ASSERT_TRUE(e->LoadSceneNow("Built"));
    }
    ExpectSameAsSearch(*e, "step " + std::to_string(step) + ", within the frame");
    if (rng() % 3 == 0) {
      e.Frames(1);
      ExpectSameAsSearch(*e, "step " + std::to_string(step) + ", after the frame");
    }
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RegistryMatchesSearch, ::testing::Values(1u, 2u, 3u, 4u));

TEST(RenderRegistry, ALampSwitchedOffAndOnKeepsItsPlace) {
  TestEngine e;
  Light* a = e->CreateObject("A")->AddComponent<Light>();
  Light* b = e->CreateObject("B")->AddComponent<Light>();
  Light* c = e->CreateObject("C")->AddComponent<Light>();
  a->SetEnabled(false);
  c->gameObject().SetActive(false);
  EXPECT_EQ(RenderRegistry::Of(*e).lights.items(), (std::vector<Light*>{b}));
  c->gameObject().SetActive(true);
  a->SetEnabled(true);
  EXPECT_EQ(RenderRegistry::Of(*e).lights.items(), (std::vector<Light*>{a, b, c}));
}

TEST(RenderRegistry, EnsureWithinASceneBuildFindsTheSettingsItMade) {
  TestEngine e;
  RenderSettings* first = nullptr;
  e->RegisterScene("S", [&first](Engine& en) {
    first = &RenderSettings::Ensure(en);
    EXPECT_EQ(&RenderSettings::Ensure(en), first);
  });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  EXPECT_EQ(RenderSettings::Find(*e), first);
  EXPECT_EQ(Searched(*e, "RenderSettings").size(), 1u);

  // Made and destroyed before it was ever switched on: it leaves the list when it is freed.
  e->RegisterScene("Gone", [](Engine& en) { en.Destroy(&RenderSettings::Ensure(en).gameObject()); });
  ASSERT_TRUE(e->LoadSceneNow("Gone"));
  e.Frames(1);
  EXPECT_TRUE(RenderRegistry::Of(*e).renderSettings.empty());
  EXPECT_EQ(RenderSettings::Find(*e), nullptr);
}

}  // namespace
}  // namespace sw::test
