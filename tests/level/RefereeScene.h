// A small driving scene for the referee's and the clock's tests: a HUD with the clock, coin
// counter and pause menu, the results, failure and checkpoint panels, and a body carrying the
// referee in a real physics world. Tagged volumes and solids are dropped onto the body, so the
// physics world reports them as the vehicle would meet them on a course.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "level/CheckCollider.h"
#include "level/DriveControls.h"
#include "level/LevelLighting.h"
#include "level/UIData.h"
#include "platform/anim/Animator.h"
#include "level/CheckWheelCollider.h"
#include "level/SavePointCube.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitCarController.h"
#include "platform/physics/Physics.h"
#include "platform/scene/EngineFixture.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Widgets.h"

namespace sw::test {

struct RefereeScene {
  TestEngine e;
  std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*e);
  UIData* hud = nullptr;
  CheckCollider* referee = nullptr;
  Rigidbody* body = nullptr;
  GameObject* uiAll = nullptr;
  GameObject* pausePopUp = nullptr;
  GameObject* levelComplete = nullptr;
  GameObject* levelFail = nullptr;
  GameObject* checkPoint = nullptr;
  GameObject* explosion = nullptr;
  GameObject* stars[3] = {};
  Image* starFill = nullptr;
  Text* time1 = nullptr;
  int loads = 0;

  // `setup` writes the store before the scene is first built (the level map's hand-over).
  template <class F>
  explicit RefereeScene(F setup) {
    setup(e->store());
    e->RegisterScene(std::string(SceneNames::InGame), [this](Engine& en) { Build(en); });
    e->RegisterScene(std::string(SceneNames::Upgrade), [](Engine& en) { en.CreateObject("Garage"); });
    EXPECT_TRUE(e->LoadSceneNow(SceneNames::InGame));
    Frames(1);  // everything starts
  }
  RefereeScene() : RefereeScene([](SaveStore&) {}) {}
  ~RefereeScene() {
    physics.reset();
    e.engine.reset();
  }

  SaveStore& store() { return e->store(); }
  void Frames(int n) { e.Frames(n); }
  void Seconds(double s) { e.Seconds(s); }
  // Runs frames until exactly `n` more physics steps have run (a frame runs at most one).
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      const double before = e->time().fixedTime();
      while (e->time().fixedTime() == before) e.Frames(1);
    }
  }

  // A box tagged `tag` around the body: a trigger volume or a solid.
  GameObject* Meet(const char* tag, bool trigger) {
    GameObject* go = e->CreateObject(std::string(trigger ? "Volume_" : "Solid_") + tag);
    go->tag = tag;
    go->transform.localPosition = body->position();
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {1.5f, 1.5f, 1.5f};
    box->isTrigger = trigger;
    Steps(2);
    return go;
  }

  void Build(Engine& en) {
    ++loads;
    GameObject* canvas = en.CreateObject("Canvas");
    uiAll = en.CreateObject("UIAll", &canvas->transform);
    auto* timer = en.CreateObject("Timer", &uiAll->transform)->AddComponent<Text>();
    auto* coins = en.CreateObject("CoinsText", &uiAll->transform)->AddComponent<Text>();
    auto image = [&](const char* name) {
      auto* img = en.CreateObject(name, &uiAll->transform)->AddComponent<Image>();
      img->SetEnabled(false);
      return img;
    };
    Image* middle = image("MiddleCoin");
    Image* corner = image("CorrnerCoin");
    Image* flair = image("CorrnerFlair");
    flair->transform().localPosition = {500, 300, 0};
    auto panel = [&](const char* name) {
      GameObject* go = en.CreateObject(name, &canvas->transform);
      go->SetActive(false);
      return go;
    };
    pausePopUp = panel("PausePopUp");
    levelComplete = panel("LevelComplete");
    levelFail = panel("LevelFail");
    checkPoint = panel("CheckPoint");
    explosion = panel("Explosion");
    for (int i = 0; i < 3; ++i) stars[i] = panel(i == 0 ? "Star1" : i == 1 ? "Star2" : "Star3");
    starFill = en.CreateObject("StarFill", &levelComplete->transform)->AddComponent<Image>();
    starFill->fillAmount = 0;
    time1 = en.CreateObject("Time1", &levelComplete->transform)->AddComponent<Text>();

    GameObject* hudObject = en.CreateObject("UIData");
    hudObject->AddComponent<AudioSource>();
    hud = hudObject->AddComponent<UIData>();
    hud->timerText = timer;
    hud->Coins = coins;
    hud->MiddleCoin = middle;
    hud->CorrnerCoin = corner;
    hud->CorrnerFlair = flair;
    hud->UIAll = uiAll;
    hud->PausePopUp = pausePopUp;
    hud->CheckPoint = checkPoint;

    GameObject* music = en.CreateObject("BgSound");
    music->AddComponent<AudioSource>();

    GameObject* vehicle = en.CreateObject("Vehicle");
    vehicle->transform.localPosition = {0, 5, 0};
    body = vehicle->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    vehicle->AddComponent<BoxCollider>();
    referee = vehicle->AddComponent<CheckCollider>();
    referee->LevelComplete = levelComplete;
    referee->LevelFail = levelFail;
    referee->Explosion = explosion;
    referee->BgSound = music;
    referee->UIAll = uiAll;
    referee->Star1 = stars[0];
    referee->Star2 = stars[1];
    referee->Star3 = stars[2];
    referee->StarFill = &starFill->gameObject();
    referee->Time1 = time1;
    BuildSettingsAndLighting(en);
    if (extend) extend(en, *this);
  }

  // ---- the HUD's settings panel, steering chooser and lighting
  struct HudSettings {
    GameObject* popUpBg = nullptr;
    GameObject* settingsBg = nullptr;
    GameObject* chooser = nullptr;
    GameObject* previews[4] = {};
    Text* layoutName = nullptr;
    Slider* volume = nullptr;
    AudioSource* sources[3] = {};  // steering A, steering B, the car
    DriveControls* controls = nullptr;
    LevelLightingParts lighting;
    Light* lamp = nullptr;  // the course's one street lamp
    GameObject* dayBtn = nullptr;
    GameObject* nightBtn = nullptr;
    GameObject* flashBtn = nullptr;
    Animator* flashAnimator = nullptr;
    GameObject* flashText = nullptr;
    GameObject* heads[3][2] = {};  // headlights of vehicles 1 and 2 of each category
  } settings;

  void BuildSettingsAndLighting(Engine& en) {
    HudSettings& k = settings;
    GameObject* canvas = en.Find("Canvas");
    auto hidden = [&](const std::string& name, Transform* parent) {
      GameObject* go = en.CreateObject(name, parent);
      go->SetActive(false);
      return go;
    };
    k.popUpBg = hidden("PopUpBg", &canvas->transform);
    k.settingsBg = hidden("SettingsBg", &canvas->transform);
    k.chooser = hidden("StearingBg", &canvas->transform);
    const char* letters[] = {"A", "B", "C", "D"};
    Text* names[4];
    for (int i = 0; i < 4; ++i) {
      k.previews[i] = hidden(std::string("Stearing") + letters[i], &k.chooser->transform);
      names[i] = en.CreateObject(std::string("Stearing") + letters[i] + "txt", &k.chooser->transform)->AddComponent<Text>();
      names[i]->text = std::string("STEERING ") + letters[i];
    }
    k.layoutName = en.CreateObject("StearingTextABCD", &k.chooser->transform)->AddComponent<Text>();
    k.volume = en.CreateObject("VolumeSlider", &k.settingsBg->transform)->AddComponent<Slider>();
    k.volume->onValueChanged.emplace_back(&hud->gameObject(), "UIData", "onVolumeChange");
    const char* sourceNames[] = {"SteeringSound", "SteeringBSound", "CarSound"};
    for (int i = 0; i < 3; ++i) k.sources[i] = en.CreateObject(sourceNames[i])->AddComponent<AudioSource>();
    k.controls = BuildDriveControls(en);
    hud->PopUpBg = k.popUpBg;
    hud->SettingsBg = k.settingsBg;
    hud->StearingBg = k.chooser;
    hud->StearingA = k.previews[0];
    hud->StearingB = k.previews[1];
    hud->StearingC = k.previews[2];
    hud->StearingD = k.previews[3];
    hud->StearingAtxt = names[0];
    hud->StearingBtxt = names[1];
    hud->StearingCtxt = names[2];
    hud->StearingDtxt = names[3];
    hud->StearingTextABCD = k.layoutName;
    hud->VolumeSlider = &k.volume->gameObject();
    hud->StearingAVol = &k.sources[0]->gameObject();
    hud->StearingBVol = &k.sources[1]->gameObject();
    hud->CarVol = &k.sources[2]->gameObject();

    // A course of one lamp and a finish, lit as a level is.
    k.lamp = en.CreateObject("Lamp")->AddComponent<Light>();
    k.lamp->SetEnabled(false);
    Course course;
    course.finish = CourseBox{{0, 1, 200}, {}, {12, 4, 2}};
    BuiltCourse built;
    built.lamps = {k.lamp};
    k.lighting = LevelLighting::Build(en, course, built);
    LevelLighting::Connect(*hud, k.lighting);
    hud->DestLight = nullptr;  // the HUD finds it by its tag
    k.dayBtn = hidden("DayModeBtn", &uiAll->transform);
    k.nightBtn = hidden("NightModeBtn", &uiAll->transform);
    k.flashBtn = hidden("FlashLightBtn", &uiAll->transform);
    k.flashAnimator = k.flashBtn->AddComponent<Animator>();
    k.flashAnimator->SetEnabled(false);
    k.flashText = hidden("FlashText", &uiAll->transform);
    hud->DayModeBtn = k.dayBtn;
    hud->NightModeBtn = k.nightBtn;
    hud->FlashLightBtn = k.flashBtn;
    hud->FlashText = k.flashText;
    std::vector<GameObject*>* heads[] = {&referee->CarHead, &referee->Car2Head, &referee->Car3Head};
    for (int type = 0; type < 3; ++type)
      for (int car = 0; car < 2; ++car) {
        GameObject* head = hidden("Head" + std::to_string(type + 1) + "." + std::to_string(car + 1), &body->transform());
        (*heads[type])[car] = head;
        k.heads[type][car] = head;
      }
  }
  // The headlight objects shown, as "type.car" names ("" for none).
  std::string HeadsShown() const {
    std::string s;
    for (const auto& type : settings.heads)
      for (GameObject* head : type)
        if (head->activeSelf()) {
          if (!s.empty()) s += ' ';
          s += head->name.substr(4);
        }
    return s;
  }
  // ---- end of the HUD's settings and lighting

  int StarsShown() const {
    int n = 0;
    for (GameObject* s : stars) n += s->activeSelf() ? 1 : 0;
    return n;
  }
  bool MusicMuted() { return e->Find("BgSound")->GetComponent<AudioSource>()->mute; }

  // ---- The rules of a run: the wheel watcher, the results view and its offers, checkpoints.
  // A scene made with a second argument (`WithRules`) runs it at the end of every build.
  std::function<void(Engine&, RefereeScene&)> extend;
  template <class F, class G>
  RefereeScene(F setup, G extra) : extend(extra) {
    setup(e->store());
    e->RegisterScene(std::string(SceneNames::InGame), [this](Engine& en) { Build(en); });
    e->RegisterScene(std::string(SceneNames::Upgrade), [](Engine& en) { en.CreateObject("Garage"); });
    EXPECT_TRUE(e->LoadSceneNow(SceneNames::InGame));
    Frames(1);
  }

  GameObject* road = nullptr;  // under the wheel: switched off, the wheel is in the air
  WheelCollider* wheel = nullptr;
  CheckWheelCollider* watcher = nullptr;
  KitCarController* kit = nullptr;
  KitCamera* camera = nullptr;
  GameObject* jumpEffect = nullptr;
  GameObject* showcase = nullptr;  // UIData's LCcars
  struct Results {
    GameObject *dirLight, *timeImg, *coinImg, *medalImg, *totalImg, *cam3D, *car, *videoBtn, *playBtn, *nextBtn,
        *x3Coins, *glow, *tip, *mainObj;
    Text *coins, *bonus, *total;
  } results{};
  SavePointCube* savePoints = nullptr;

  // The checkpoint marker of level i: at x = 10 i, turned i * 10 degrees.
  static Vec3 MarkerPosition(int level) { return {10.0f * static_cast<float>(level), 5, 40}; }
  static Vec3 MarkerAngles(int level) { return {0, 10.0f * static_cast<float>(level), 0}; }

  static void WithRules(Engine& en, RefereeScene& s) {
    // The body follows its transform: the wheel's suspension cannot lift it off the road.
    s.body->SetKinematic(true);
    s.road = en.CreateObject("Road");
    s.road->tag = "street";
    s.road->transform.localPosition = {0, 3.8f, 0};
    s.road->AddComponent<BoxCollider>()->size = {400, 1, 400};
    GameObject* wheelObject = en.CreateObject("WheelRL", &s.body->gameObject().transform);
    wheelObject->transform.localPosition = {0, -0.3f, 0};
    s.wheel = wheelObject->AddComponent<WheelCollider>();
    s.wheel->radius = 0.3f;
    s.wheel->suspensionDistance = 0.3f;
    s.kit = s.body->gameObject().AddComponent<KitCarController>();
    s.kit->motorInput = 1;
    s.kit->steerInput = 0.5f;
    s.camera = en.CreateObject("KitCamera")->AddComponent<KitCamera>();
    s.camera->target = &s.body->gameObject().transform;
    s.jumpEffect = en.CreateObject("ParticleOfJump");
    s.hud->ParticleOfJump = s.jumpEffect;
    GameObject* canvas = en.Find("Canvas");
    auto panel = [&](const char* name, bool active = false) {
      GameObject* go = en.CreateObject(name, &canvas->transform);
      go->SetActive(active);
      return go;
    };
    s.showcase = panel("LCcars");
    s.hud->LCcars = s.showcase;
    s.watcher = s.body->gameObject().AddComponent<CheckWheelCollider>();
    s.watcher->UIAll = s.uiAll;
    s.watcher->LevelFailUi = s.levelFail;
    s.watcher->wheelCollider = s.wheel;

    Results& r = s.results;
    Transform& lc = s.levelComplete->transform;
    auto inPanel = [&](const char* name) { return en.CreateObject(name, &lc); };
    auto text = [&](const char* name) { return inPanel(name)->AddComponent<Text>(); };
    r.dirLight = panel("DirLigLC");
    r.timeImg = inPanel("TimeImg");
    r.coinImg = inPanel("CoinImg");
    r.medalImg = inPanel("MedalImg");
    r.totalImg = inPanel("TotalImg");
    r.coins = text("CoinsLC");
    r.bonus = text("Bonus");
    r.total = text("TotalEarned");
    r.cam3D = panel("Cam3D");
    r.car = panel("ResultsCar");
    r.videoBtn = inPanel("VideoBtn");
    r.playBtn = inPanel("PlayBtn");
    r.playBtn->SetActive(false);
    r.nextBtn = inPanel("NextBtn");
    r.x3Coins = inPanel("X3Coins");
    r.x3Coins->AddComponent<Animator>()->SetEnabled(false);
    r.glow = inPanel("ImageParicle2X");
    r.glow->SetActive(false);
    r.tip = panel("Tip");
    r.mainObj = inPanel("MainObj");
    CheckCollider& c = *s.referee;
    c.DirLigLC = r.dirLight;
    c.TimeImg = r.timeImg;
    c.CoinImg = r.coinImg;
    c.MedalImg = r.medalImg;
    c.TotalImg = r.totalImg;
    c.Coins = r.coins;
    c.Bonus = r.bonus;
    c.TotalEarned = r.total;
    c.Cam3D = r.cam3D;
    c.Car = r.car;
    c.VideoBtn = r.videoBtn;
    c.PlayBtn = r.playBtn;
    c.NextBtn = r.nextBtn;
    c.X3Coins = r.x3Coins;
    c.ImageParicle2X = r.glow;
    c.Tip = r.tip;
    c.MainObj = r.mainObj;

    s.savePoints = en.CreateObject("SavePointCube")->AddComponent<SavePointCube>();
    s.savePoints->Car = &s.body->gameObject();
    for (int i = 0; i < SavePointCube::kLevels; ++i) {
      GameObject* marker = en.CreateObject("Point" + std::to_string(i));
      marker->transform.localPosition = MarkerPosition(i);
      marker->transform.SetLocalEulerAngles(MarkerAngles(i));
      s.savePoints->Point[static_cast<size_t>(i)] = marker;
    }
  }
  // The rewarded-video stand-in started, with or without a video ready; a shown one closes at once.
  void Ads(bool fill) {
    std::string error;
    e.services.ads.Init("0123abcd", error);
    e.services.ads.SetSeconds(0);
    e.services.ads.SetFill(fill);
  }
  // A declared operation without arguments called by name on the class's instance (or its only
  // live component), as the panels' buttons call it.
  static bool CallByName(Engine& en, const std::string& cls, const std::string& op) {
    std::vector<Component*> found;
    en.FindComponentsByClass(cls, found);
    if (found.empty()) return false;
    Component* target = found[0]->Type().instance ? found[0]->Type().instance() : found[0];
    const OperationInfo* info = target ? target->Type().Find(op) : nullptr;
    if (!info || info->argType != ArgType::None) return false;
    info->call(*target, {});
    return true;
  }
  // ---- end of the rules of a run
};

}  // namespace sw::test
