// A garage scene for the tests of CarSelection and CameraMove: a placeholder object (or text) for
// every field, the catalogue's prices and factory paints, models whose paint part sits on the
// first child (on the model itself for sports car 4, as the catalogue has it), swatches whose
// colours differ from the preview palette, the sound bank, a level map to load, a fixed clock,
// a seeded random source and a rewarded-video service with videos ready.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "core/SoundManager2.h"
#include "garage/CameraMove.h"
#include "garage/CarSelection.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/EngineFixture.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Widgets.h"
#include "support/TestContent.h"
#include "vehicle/ModelPart.h"

namespace sw::test {

// 2024-05-17 at h:m:s, two hours east of UTC.
inline LocalDateTime At(int day, int hour, int minute, int second = 0) {
  return *LocalDateTime::FromParts(2024, 5, day, hour, minute, second, 120);
}

// One at a time: the garage, the sound bank and GameEnums are published in static fields.
struct GarageFixture {
  TestEngine e;
  CarSelection* cs = nullptr;
  CameraMove* orbit = nullptr;
  Camera* camera = nullptr;
  GameObject* target = nullptr;
  // The models of each category, element n - 1 for vehicle n, and their paint parts.
  std::array<std::vector<GameObject*>, 3> models;
  std::array<std::vector<ModelPart*>, 3> paint;
  int garageLoads = 0;

  // `setup` writes the store before the garage is first built; `now` is the fixed clock.
  explicit GarageFixture(const std::function<void(SaveStore&)>& setup = {}, LocalDateTime now = At(17, 12, 0)) {
    GameEnums::ResetForLaunch();
    e->log().SetVerbose(true);
    e->clock().Fix(now);
    std::string error;
    EXPECT_TRUE(e.services.ads.Init("00ff00aa", error)) << error;
    e.services.ads.SetSeconds(0);
    store().SetInt(keys::totalCoins, 1000);
    if (setup) setup(store());
    e->RegisterScene(std::string(SceneNames::Upgrade), [this](Engine& en) { Build(en); });
    e->RegisterScene(std::string(SceneNames::LevelSelection), [](Engine& en) { en.CreateObject("LevelMap"); });
    Enter();
  }

  SaveStore& store() { return e->store(); }
  void Frames(int n) { e.Frames(n); }
  void Seconds(double s) { e.Seconds(s); }
  // Builds the garage anew (as coming back from a level does) and lets it start.
  void Enter() {
    EXPECT_TRUE(e->LoadSceneNow(SceneNames::Upgrade));
    Frames(1);
  }
  void Enter(const LocalDateTime& now) {
    e->clock().Fix(now);
    Enter();
  }
  bool Call(const char* op, const OpArg& arg = {}) { return cs->CallOperation(op, arg); }
  bool Click(const char* name) { return Call("ButtonClick", std::string(name)); }

  // The debug and warning lines of the log that contain `part`.
  int LogLines(const std::string& part) const {
    int n = 0;
    for (const std::string& line : e.events)
      if ((line.find("\"debug\"") != std::string::npos || line.find("\"warning\"") != std::string::npos) &&
          line.find(part) != std::string::npos)
        ++n;
    return n;
  }
  // The active models of a category, as vehicle numbers.
  std::vector<int> ActiveModels(int category) const {
    std::vector<int> on;
    for (size_t i = 0; i < models[static_cast<size_t>(category - 1)].size(); ++i)
      if (models[static_cast<size_t>(category - 1)][i]->activeSelf()) on.push_back(static_cast<int>(i) + 1);
    return on;
  }
  Color PaintOf(int category, int number) const {
    return paint[static_cast<size_t>(category - 1)][static_cast<size_t>(number - 1)]->color;
  }
  // The swatch colour the fixture gives colour k of a category: never one of the palettes'.
  static Color Swatch(int category, int colour) {
    return Color{0.01f * static_cast<float>(colour), 0.1f * static_cast<float>(category), 0.5f, 1};
  }
  static bool Shown(const GameObject* go) { return go && go->activeSelf(); }
  static bool Shown(const Text* text) { return text && text->gameObject().activeSelf(); }

 private:
  bool bankMade_ = false;

  GameObject* Panel(Engine& en, const std::string& name, Transform* parent, bool shown) {
    GameObject* go = en.CreateObject(name, parent);
    go->SetActive(shown);
    return go;
  }
  Text* TextAt(Engine& en, const std::string& name, Transform* parent, bool shown = true) {
    return Panel(en, name, parent, shown)->AddComponent<Text>();
  }

  void Build(Engine& en) {
    ++garageLoads;
    // The sound bank outlives scenes; the first build makes it.
    if (!bankMade_) {
      bankMade_ = true;
      GameObject* bankObject = en.CreateObject("SoundBank");
      bankObject->AddComponent<AudioSource>();
      auto* bank = bankObject->AddComponent<SoundManager2>();
      bank->ButtonClick = MakeClip("ButtonClick", 0.1f);
      bank->Coin = MakeClip("Coin", 0.1f);
      en.DontDestroyOnLoad(bankObject);
    }
    GameObject* canvas = en.CreateObject("Canvas");
    Transform* ui = &canvas->transform;
    GameObject* go = en.CreateObject("CarSelection");
    cs = go->AddComponent<CarSelection>();
    cs->SetPrices(Content().vehicles);

    // Models and their containers; the paint swatches with their lock icons.
    GameObject* table = en.CreateObject("Turntable");
    table->transform.localPosition = {0, 3, 0};
    cs->MainCarObj = table;
    GameObject* containers[3];
    std::vector<GameObject*>* arrays[] = {&cs->Cars, &cs->Cars2, &cs->Cars3};
    std::vector<GameObject*>* locks[] = {&cs->Cars1Locks, &cs->Cars2Locks, &cs->Cars3Locks};
    for (int c = 1; c <= 3; ++c) {
      const size_t i = static_cast<size_t>(c - 1);
      containers[i] = en.CreateObject("CARSOBJ" + std::to_string(c), &table->transform);
      models[i].clear();
      paint[i].clear();
      for (int n = 1; n <= VehicleCatalogue::kCategorySize[i]; ++n) {
        GameObject* model = en.CreateObject("Car" + std::to_string(c) + "_" + std::to_string(n), &containers[i]->transform);
        model->SetActive(false);
        const bool onRoot = c == 2 && n == 4;
        GameObject* body = onRoot ? model : en.CreateObject("Body", &model->transform);
        if (!onRoot) en.CreateObject("Trim", &model->transform);
        auto* part = body->AddComponent<ModelPart>();
        part->paintSlot = true;
        part->color = Color{0.5f, 0.5f, 0.5f, 1};
        models[i].push_back(model);
        paint[i].push_back(part);
      }
      *arrays[i] = models[i];
      GameObject* panel = Panel(en, "ColorData" + std::to_string(c), ui, false);
      locks[i]->clear();
      for (int k = 1; k <= CarSelection::kColours; ++k) {
        GameObject* swatch = en.CreateObject("Swatch" + std::to_string(k), &panel->transform);
        swatch->AddComponent<Image>()->color = Swatch(c, k);
        locks[i]->push_back(en.CreateObject("Lock", &swatch->transform));
      }
      (c == 1 ? cs->ColorData : c == 2 ? cs->ColorData2 : cs->ColorData3) = panel;
      (c == 1 ? cs->PriceBtn : c == 2 ? cs->PriceBtn2 : cs->PriceBtn3) = Panel(en, "PriceBtn" + std::to_string(c), ui, false);
      (c == 1 ? cs->Black1 : c == 2 ? cs->Black2 : cs->Black3) = Panel(en, "Black" + std::to_string(c), ui, true);
    }
    cs->CARSOBJ1 = containers[0];
    cs->CARSOBJ2 = containers[1];
    cs->CARSOBJ3 = containers[2];

    GameObject* all = Panel(en, "AllUi", ui, true);
    cs->AllUi = all;
    cs->PlayBtn = Panel(en, "PlayBtn", &all->transform, true);
    cs->BuyBtn = Panel(en, "BuyBtn", &all->transform, true);
    cs->ObjNxtPrv = Panel(en, "ObjNxtPrv", &all->transform, true);
    cs->Next = Panel(en, "Next", &cs->ObjNxtPrv->transform, true);
    cs->Prev = Panel(en, "Prev", &cs->ObjNxtPrv->transform, true);
    cs->TotalCoins = TextAt(en, "TotalCoins", &all->transform);
    cs->PriceValue = TextAt(en, "PriceValue", &all->transform);
    cs->PopUpBg = Panel(en, "PopUpBg", ui, false);
    cs->SettingsBg = Panel(en, "SettingsBg", ui, false);
    cs->VolumeSlider = Panel(en, "VolumeSlider", &cs->SettingsBg->transform, true);
    cs->VolumeSlider->AddComponent<Slider>();
    cs->StearingBg = Panel(en, "StearingBg", &cs->SettingsBg->transform, false);
    GameObject** pictures[] = {&cs->StearingA, &cs->StearingB, &cs->StearingC, &cs->StearingD};
    Text** captions[] = {&cs->StearingAtxt, &cs->StearingBtxt, &cs->StearingCtxt, &cs->StearingDtxt};
    for (int k = 0; k < 4; ++k) {
      const std::string letter(1, static_cast<char>('A' + k));
      *pictures[k] = Panel(en, "Stearing" + letter, &cs->StearingBg->transform, true);
      *captions[k] = TextAt(en, "Stearing" + letter + "txt", &cs->StearingBg->transform);
      (*captions[k])->text = "STEERING " + letter;
    }
    cs->StearingTextABCD = TextAt(en, "StearingTextABCD", &cs->SettingsBg->transform);

    for (auto [field, name, shown] : std::initializer_list<std::tuple<GameObject**, const char*, bool>>{
             {&cs->HomeBlack, "HomeBlack", true}, {&cs->ColorsBlack, "ColorsBlack", false},
             {&cs->NewGamesBlack, "NewGamesBlack", false}, {&cs->CarType, "CarType", false},
             {&cs->CarTypeGO, "CarTypeGO", false}, {&cs->PlayBtnBlack, "PlayBtnBlack", false},
             {&cs->CoinCut, "CoinCut", false}, {&cs->FirstBuy, "FirstBuy", false},
             {&cs->LoadingBg, "LoadingBg", false}, {&cs->TryBuyPopup, "TryBuyPopup", false},
             {&cs->TryCarText, "TryCarText", false}, {&cs->PrivacyBg, "PrivacyBg", false},
             {&cs->ExitPopup, "ExitPopup", false}, {&cs->GiftText, "GiftText", false},
             {&cs->OpenBox, "OpenBox", false}, {&cs->Closebtn, "Closebtn", false},
             {&cs->MoreGiftBtn, "MoreGiftBtn", false}, {&cs->NoThanksBtn, "NoThanksBtn", false},
             {&cs->WatchVideoText, "WatchVideoText", false}, {&cs->WatchCarAd, "WatchCarAd", true},
             {&cs->HandTouch, "HandTouch", false}, {&cs->HandBg, "HandBg", false},
             {&cs->HandMove, "HandMove", false}, {&cs->BackFromCam, "BackFromCam", false}})
      *field = Panel(en, name, ui, shown);
    cs->CloseBox = Panel(en, "CloseBox", &cs->GiftText->transform, true);
    cs->CloseBox->AddComponent<Button>();
    cs->GiftButton = Panel(en, "GiftButton", ui, true);
    cs->GiftButton->AddComponent<Button>();
    cs->GiftButton->AddComponent<Animator>();
    cs->Timmer = TextAt(en, "Timmer", ui, false);
    cs->InTimmer = TextAt(en, "InTimmer", &cs->GiftText->transform, false);
    cs->TextOfWonCoins = TextAt(en, "TextOfWonCoins", &cs->GiftText->transform, false);

    // The camera, orbiting the turntable, on the pose the glide returns to.
    target = en.CreateObject("CameraTarget");
    GameObject* cam = en.CreateObject("MainCamera");
    cam->transform.localPosition = {2.61f, 2.08f, -6.84f};
    cam->transform.SetLocalEulerAngles({13.1f, -3, -0.172f});
    camera = cam->AddComponent<Camera>();
    orbit = cam->AddComponent<CameraMove>();
    orbit->target = &target->transform;
    orbit->HandMove = cs->HandMove;
    orbit->TouchArea = true;
    cs->MainCam = cam;
  }
};

}  // namespace sw::test
