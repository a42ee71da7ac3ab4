// The level map "LevelSelection" built on a headless engine from the shipped content, after a
// setup wrote the store. The driving scene stands in empty (the map only has to reach it); a
// garage stand-in is registered when asked for. Pointers go through the interface's UiPointers on
// a 1280x720 target, where one reference pixel is one target pixel.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SceneNames.h"
#include "levelselect/InfoBgAllData.h"
#include "levelselect/InfoChangeBtnScript.h"
#include "levelselect/LevelMapUi.h"
#include "levelselect/LevelSelection.h"
#include "platform/scene/EngineFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DragScroll.h"
#include "platform/ui/Pointers.h"
#include "scenes/Scenes.h"
#include "support/TestContent.h"

namespace sw::test {

}  // namespace sw::test
namespace sw {
void RegisterLevelMapScene(Engine& engine, const GameContent& content);
}  // namespace sw
namespace sw::test {

struct LevelMap {
  static constexpr int kW = 1280, kH = 720;
  TestEngine e;
  std::vector<std::string> errors;
  bool loaded = false;
  UiPointers pointers;

  template <class F>
  explicit LevelMap(F setup, bool garage = false) {
    // The map alone, with stand-ins for where it leads: a garage only when the case asks for one.
    RegisterLevelMapScene(*e, Content());
    e->RegisterScene(std::string(SceneNames::InGame), [](Engine& en) { en.CreateObject("InGameStandIn"); });
    if (garage) e->RegisterScene(std::string(SceneNames::Upgrade), [](Engine&) {});
    setup(e->store());
    loaded = e->LoadSceneNow(SceneNames::LevelSelection, &errors);
  }
  LevelMap() : LevelMap([](SaveStore&) {}) {}

  // Published when they start, in the first frame.
  LevelSelection& map() const {
    EXPECT_TRUE(LevelSelection::instance) << "the map has not started";
    return *LevelSelection::instance;
  }
  InfoBgAllData& panel() const {
    EXPECT_TRUE(InfoBgAllData::instance) << "the panel has not started";
    return *InfoBgAllData::instance;
  }
  GameObject* Button(int level) const { return map().LevelsUnlocked[static_cast<size_t>(level)]; }
  InfoChangeBtnScript& Record(int level) const { return *Button(level)->GetComponent<InfoChangeBtnScript>(); }
  GameObject* Child(int level, int child) const { return &Button(level)->transform.GetChild(child)->gameObject(); }
  float Scale(int level) const { return Button(level)->transform.localScale.x; }
  GameObject* Object(const char* name) const { return e.engine->FindIncludingInactive(name); }
  bool Active(const char* name) const {
    GameObject* go = Object(name);
    return go && go->activeInHierarchy();
  }
  const std::string& TextOf(Text* t) const { return t->text; }

  // Frames at 60 a second, with the pointers after each as the program runs them.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      e.Frames(1);
      pointers.Update(*e, kW, kH);
    }
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  // Holds a key or an input button for one frame.
  void Tap(const std::string& input) {
    const bool key = Input::IsKnownKey(input);
    key ? e->input().SetKey(input, true) : e->input().SetButton(input, true);
    Frames(1);
    key ? e->input().SetKey(input, false) : e->input().SetButton(input, false);
    Frames(1);
  }
  // One frame with the mouse at (x, y) target pixels from the lower left, its button as given.
  void Mouse(float x, float y, bool down) {
    e->input().SetMousePosition({x, y, 0});
    e->input().SetKey("mouse 0", down);
    Frames(1);
  }

  // Where the canvas draws a level button's centre on the 1280x720 target (x from the left).
  float ButtonX(int level) const {
    Canvas canvas;
    canvas.Layout(*e.engine, kW, kH);
    for (const CanvasItem& item : canvas.items())
      if (&item.widget->gameObject() == Button(level)) return item.rect.x + item.rect.w * 0.5f;
    return -1e9f;
  }
  // The strip's height on the target, from the bottom, where a pointer finds the buttons.
  static float StripY() { return kH / 2.0f + 135; }

  int Warnings(const std::string& about) const {
    int n = 0;
    for (const std::string& line : e.events)
      if (line.find("\"warning\"") != std::string::npos && line.find(about) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace sw::test
