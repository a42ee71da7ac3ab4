// The driving scene "InGame": the level the store names ("LevelToBeOpen"), driven with the vehicle
// the garage stored ("CarType" and that category's selection key), with the HUD and the level's
// panels, the referee on the vehicle, the music, the explosion and the lighting. The level's
// info object (InfoChangeBtnScript) writes the level's values into the store when it wakes, so
// a reload straight into the scene (next level, retry) has them without passing the level map.
//
// Stored numbers are mapped into range before they pick anything: a level outside the map is
// the nearest one, an unknown category is the sedans (as the garage counts it) and a vehicle
// number outside its category is the category's first vehicle, which every player owns. Each
// is reported once.
#include <algorithm>
#include <array>
#include <string>

#include "core/ParticlePresets.h"
#include "core/SaveKeys.h"
#include "core/SoundManager2.h"
#include "level/CarTiersOn.h"
#include "level/CheckCollider.h"
#include "level/CheckWheelCollider.h"
#include "level/CourseBuilder.h"
#include "level/InGameUi.h"
#include "level/LevelLighting.h"
#include "level/OnOffCar.h"
#include "level/SavePointCube.h"
#include "level/UIData.h"
#include "levelselect/InfoChangeBtnScript.h"
#include "platform/store/SaveStore.h"
#include "scenes/ModelMeshes.h"
#include "scenes/PlayerOnCourse.h"
#include "scenes/Scenes.h"
#include "scenes/SoundBank.h"
#include "startup/Langauge.h"
#include "vehicle/ChaseCameraBuilder.h"
#include "vehicle/PlayerVehicleBuilder.h"

namespace sw {

namespace {

// Made once and shared with the sound bank's music: every retry reloads the scene.
const ClipRef& MusicClip() { return SharedClip("Music"); }

struct Choice {
  int level = 0;
  int category = 1;
  int number = 1;
};

Choice ChooseFromStore(Engine& e, const GameContent& content) {
  SaveStore& store = e.store();
  Choice c;
  const int levels = content.courses.LevelCount();
  const int storedLevel = store.GetInt(keys::LevelToBeOpen);
  c.level = std::clamp(storedLevel, 0, std::max(levels - 1, 0));
  if (c.level != storedLevel)
    e.log().WarnOnce("InGame.LevelToBeOpen", "InGame: LevelToBeOpen " + std::to_string(storedLevel) +
                                                 " is not a level (0 to " + std::to_string(levels - 1) +
                                                 "): playing level " + std::to_string(c.level));
  // A player who never chose a vehicle drives the one every player owns: hill car 1. The
  // values are stored so that every part of the scene reads the same choice.
  if (!store.HasKey(keys::CarType)) store.SetInt(keys::CarType, 1);
  const int storedType = store.GetInt(keys::CarType);
  if (storedType >= 1 && storedType <= 3 && !store.HasKey(keys::CarSelected(storedType)))
    store.SetInt(keys::CarSelected(storedType), 1);
  c.category = storedType == 1 || storedType == 2 ? storedType : 3;
  if (storedType < 1 || storedType > 3)
    e.log().WarnOnce("InGame.CarType", "InGame: CarType " + std::to_string(storedType) + " is not a category: driving category 3");
  const std::string key = keys::CarSelected(c.category);
  const int storedNumber = store.GetInt(key);
  const int count = content.vehicles.CountIn(c.category);
  c.number = storedNumber >= 1 && storedNumber <= count ? storedNumber : 1;
  if (c.number != storedNumber)
    e.log().WarnOnce("InGame." + key, "InGame: " + key + " " + std::to_string(storedNumber) + " is not a vehicle of category " +
                                          std::to_string(c.category) + " (1 to " + std::to_string(count) +
                                          "): driving vehicle 1");
  return c;
}

// Vehicle `number` (from 1) of a per-vehicle list, grown to hold it.
void PutAtNumber(std::vector<GameObject*>& list, int number, GameObject* object) {
  const auto at = static_cast<size_t>(number);
  if (list.size() < at) list.resize(at, nullptr);
  list[at - 1] = object;
}

// The level-info object of the level: its record writes the level's coin target, bonus and
// target time when it wakes, first of the scene's components.
void BuildLevelInfo(Engine& e, const Course& course) {
  if (!course.level) return;
  auto* record = e.CreateObject("LevelInfo")->AddComponent<InfoChangeBtnScript>();
  record->LevelNoValue = course.level->LevelNoValue;
  record->BestTimeValue = course.level->BestTimeValue;
  record->CoinsValue = course.level->CoinsValue;
  record->BonusValue = course.level->BonusValue;
  record->SuccessValue = course.level->SuccessValue;
}

GameObject* Placeholder(Engine& e, const char* name) {
  GameObject* go = e.CreateObject(name);
  go->SetActive(false);
  return go;
}

void BuildInGame(Engine& e, const GameContent& content, const SceneOptions& options) {
  if (content.courses.LevelCount() == 0) {
    e.ReportSceneError("no level courses in " + CourseCatalogue::DefaultPath());
    return;
  }
  const Choice choice = ChooseFromStore(e, content);
  const Course* course = content.courses.Level(choice.level);
  const VehicleSpec* entry = content.vehicles.Find(choice.category, choice.number);
  if (!course || !entry) {
    e.ReportSceneError("no vehicle " + std::to_string(choice.number) + " in category " +
                       std::to_string(choice.category) + " of " + VehicleCatalogue::DefaultPath());
    return;
  }
  BuildLevelInfo(e, *course);
  EnsureSoundBank(e);

  PlayerOnCourse start = BuildPlayerOnCourse(e, *entry, *course, options.touch);
  const BuiltCourse& built = start.course;
  const VehicleParts& parts = start.vehicle;
  if (!parts.root) return;

  // The localiser, the HUD's component and the referee exist before the buttons bind to them.
  // The localiser comes first: it starts first and writes the layouts' names before the HUD
  // copies the stored one's into the chooser.
  GameObject* langObject = e.CreateObject("Langauge");
  auto* langauge = langObject->AddComponent<Langauge>();
  GameObject* hudObject = e.CreateObject("UIData");
  hudObject->AddComponent<AudioSource>();
  auto* hud = hudObject->AddComponent<UIData>();
  auto* referee = parts.root->AddComponent<CheckCollider>();
  referee->levelCount = content.courses.LevelCount();

  InGameUiTargets targets;
  targets.hud = hudObject;
  targets.referee = parts.root;
  targets.langauge = langObject;
  targets.touch = options.touch;
  targets.levelNumber = choice.level;
  InGameUi ui = BuildInGameUi(e, targets);
  for (auto& [slot, text] : ui.slots) langauge->Field(slot) = text;
  // The store has this level's target only once the info object wakes, after the build.
  if (ui.coinsText && course->level) ui.coinsText->text = "0/" + std::to_string(course->level->CoinsValue);

  GameObject* music = e.CreateObject("BgSound");
  auto* source = music->AddComponent<AudioSource>();
  source->clip = MusicClip();
  source->loop = true;
  source->playOnAwake = true;
  GameObject* explosion = particles::BuildExplosion(e, &parts.root->transform);
  GameObject* jump = particles::BuildJumpEffect(e, &parts.root->transform, "ParticleOfJump");
  jump->SetActive(false);
  // The results view's own camera, car and light come with the showcase; for now they are empty.
  GameObject* cam3D = Placeholder(e, "Cam3D");
  GameObject* showcaseCar = Placeholder(e, "Car");
  GameObject* dirLigLC = Placeholder(e, "DirLigLC");

  hud->timerText = ui.timerText;
  hud->Coins = ui.Coins;
  hud->MiddleCoin = ui.MiddleCoin;
  hud->CorrnerCoin = ui.CorrnerCoin;
  hud->CorrnerFlair = ui.CorrnerFlair;
  hud->UIAll = ui.UIAll;
  hud->PausePopUp = ui.PausePopUp;
  hud->CheckPoint = ui.CheckPoint;
  hud->ParticleOfJump = jump;
  hud->PopUpBg = ui.PopUpBg;
  hud->SettingsBg = ui.SettingsBg;
  hud->StearingBg = ui.StearingBg;
  hud->StearingA = ui.Stearing[0];
  hud->StearingB = ui.Stearing[1];
  hud->StearingC = ui.Stearing[2];
  hud->StearingD = ui.Stearing[3];
  hud->StearingTextABCD = ui.StearingTextABCD;
  hud->StearingAtxt = ui.StearingTxt[0];
  hud->StearingBtxt = ui.StearingTxt[1];
  hud->StearingCtxt = ui.StearingTxt[2];
  hud->StearingDtxt = ui.StearingTxt[3];
  hud->driveControls = ui.controls;
  hud->VolumeSlider = &ui.VolumeSlider->gameObject();
  // The settings' volume reaches the engine's idle loop; the steering controls have no sounds
  // of their own, so their two volume targets stay empty.
  if (parts.control && parts.control->bikeSounds.IdleEngine)
    hud->CarVol = &parts.control->bikeSounds.IdleEngine->gameObject();
  hud->DayModeBtn = ui.DayModeBtn;
  hud->NightModeBtn = ui.NightModeBtn;
  hud->FlashLightBtn = ui.FlashLightBtn;
  hud->FlashText = ui.FlashText;
  hud->LCcars = ui.LCcars;

  referee->LevelComplete = ui.LevelComplete;
  referee->LevelFail = ui.LevelFail;
  referee->Explosion = explosion;
  referee->BgSound = music;
  referee->UIAll = ui.UIAll;
  referee->Star1 = ui.Star[0];
  referee->Star2 = ui.Star[1];
  referee->Star3 = ui.Star[2];
  referee->StarFill = &ui.StarFill->gameObject();
  referee->Time1 = ui.Time1;
  referee->DirLigLC = dirLigLC;
  referee->TimeImg = ui.TimeImg;
  referee->CoinImg = ui.CoinImg;
  referee->MedalImg = ui.MedalImg;
  referee->TotalImg = ui.TotalImg;
  referee->Coins = ui.coinsText;
  referee->Bonus = ui.bonusText;
  referee->TotalEarned = ui.totalText;
  referee->Cam3D = cam3D;
  referee->Car = showcaseCar;
  referee->VideoBtn = ui.VideoBtn;
  referee->PlayBtn = ui.PlayBtn;
  referee->NextBtn = ui.NextBtn;
  referee->X3Coins = ui.X3Coins;
  referee->ImageParicle2X = ui.ImageParicle2X;
  referee->Tip = ui.Tip;
  referee->MainObj = ui.MainObj;
  referee->SetPrices(content.vehicles);
  // The headlights of the one vehicle built, at its place among its category's.
  std::vector<GameObject*>& heads =
      choice.category == 1 ? referee->CarHead : choice.category == 2 ? referee->Car2Head : referee->Car3Head;
  PutAtNumber(heads, choice.number, parts.headlights);

  // The wheel watcher takes the vehicle's rear wheel once the controller has made it.
  auto* wheels = parts.root->AddComponent<CheckWheelCollider>();
  wheels->UIAll = ui.UIAll;
  wheels->LevelFailUi = ui.LevelFail;

  // A checkpoint restart puts the vehicle on this level's marker.
  auto* restart = e.CreateObject("SavePointCube")->AddComponent<SavePointCube>();
  // One entry per level, so that it keeps a stored level within the levels as the scene did.
  restart->Point.assign(static_cast<size_t>(content.courses.LevelCount()), nullptr);
  if (built.checkpointMarker) restart->Point[static_cast<size_t>(choice.level)] = &built.checkpointMarker->gameObject();
  restart->Car = parts.root;

  // The one vehicle built stands at its place among its category's models and wheels.
  auto* cars = e.CreateObject("OnOffCar")->AddComponent<OnOffCar>();
  std::vector<GameObject*>& models = choice.category == 1 ? cars->Cars : choice.category == 2 ? cars->Cars2 : cars->Cars3;
  PutAtNumber(models, choice.number, parts.root);
  cars->MainCarObj = parts.mainBody ? &parts.mainBody->gameObject() : nullptr;
  auto* tyres = e.CreateObject("CarTiersOn")->AddComponent<CarTiersOn>();
  std::array<std::vector<GameObject*>*, 4> wheelLists =
      choice.category == 1   ? std::array{&tyres->JeepFL, &tyres->JeepFR, &tyres->JeepRL, &tyres->JeepRR}
      : choice.category == 2 ? std::array{&tyres->SportsFL, &tyres->SportsFR, &tyres->SportsRL, &tyres->SportsRR}
                             : std::array{&tyres->SedanFL, &tyres->SedanFR, &tyres->SedanRL, &tyres->SedanRR};
  for (size_t w = 0; w < 4; ++w) PutAtNumber(*wheelLists[w], choice.number, parts.sideWheels[w]);

  LevelLighting::Connect(*hud, LevelLighting::Build(e, *course, built));
  AttachModelMeshes(e);

  if (!ui.pending.empty()) {
    std::string list;
    for (const std::string& p : ui.pending) list += (list.empty() ? "" : ", ") + p;
    e.log().WarnOnce("InGame.pending", "InGame: buttons wait for operations not declared yet: " + list);
  }
}

}  // namespace

void RegisterInGameScene(Engine& engine, const GameContent& content, const SceneOptions& options) {
  engine.RegisterScene(std::string(SceneNames::InGame),
                       [&content, options](Engine& e) { BuildInGame(e, content, options); });
}

}  // namespace sw
