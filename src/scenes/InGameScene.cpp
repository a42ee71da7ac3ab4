// The driving scene "InGame": the level the store names ("LevelToBeOpen"), driven with the vehicle
// the garage stored ("CarType" and that category's selection key), with the HUD and the level's
// panels, the referee on the vehicle, the music, the explosion and the lighting. The level's
// values go into the store as the scene is built, so a reload straight into the scene (next
// level, retry) has them without passing the level map.
//
// Stored numbers are mapped into range before they pick anything: a level outside the map is
// the nearest one, an unknown category is the sedans (as the garage counts it) and a vehicle
// number outside its category is the category's first vehicle, which every player owns. Each
// is reported once.
#include <algorithm>
#include <string>

#include "core/ClipBank.h"
#include "core/ParticlePresets.h"
#include "core/SaveKeys.h"
#include "core/SoundManager2.h"
#include "level/CheckCollider.h"
#include "level/CourseBuilder.h"
#include "level/DriveTestLighting.h"
#include "level/InGameUi.h"
#include "level/UIData.h"
#include "platform/store/SaveStore.h"
#include "scenes/ModelMeshes.h"
#include "scenes/Scenes.h"
#include "startup/Langauge.h"
#include "vehicle/ChaseCameraBuilder.h"
#include "vehicle/PlayerVehicleBuilder.h"

namespace sw {

namespace {

// The shared sound bank, made by the first scene that needs it; it stays across loads.
void EnsureSoundBank(Engine& e) {
  if (SoundManager2::instance) return;
  GameObject* bank = e.CreateObject("SoundManager2");
  bank->AddComponent<AudioSource>();
  auto* sm = bank->AddComponent<SoundManager2>();
  sm->ButtonClick = SynthesiseClip("ButtonClick");
  sm->Coin = SynthesiseClip("Coin");
  sm->Complete = SynthesiseClip("Complete");
  sm->Flash = SynthesiseClip("Flash");
  sm->Blast = SynthesiseClip("Blast");
  sm->Star = SynthesiseClip("Star");
  sm->TikCoin = SynthesiseClip("TikCoin");
  sm->Zup = SynthesiseClip("Zup");
}

// Made once: every retry reloads the scene.
const ClipRef& MusicClip() {
  static const ClipRef music = SynthesiseClip("Music");
  return music;
}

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
    e.log().WarnOnce("InGame.LevelToBeOpen", "LevelToBeOpen " + std::to_string(storedLevel) +
                                                 " is not a level (0 to " + std::to_string(levels - 1) +
                                                 "): playing level " + std::to_string(c.level));
  const int storedType = store.GetInt(keys::CarType);
  c.category = storedType == 1 || storedType == 2 ? storedType : 3;
  if (storedType < 1 || storedType > 3)
    e.log().WarnOnce("InGame.CarType", "CarType " + std::to_string(storedType) + " is not a category: driving category 3");
  const std::string key = keys::CarSelected(c.category);
  const int storedNumber = store.GetInt(key);
  const int count = content.vehicles.CountIn(c.category);
  c.number = storedNumber >= 1 && storedNumber <= count ? storedNumber : 1;
  if (c.number != storedNumber)
    e.log().WarnOnce("InGame." + key, key + " " + std::to_string(storedNumber) + " is not a vehicle of category " +
                                          std::to_string(c.category) + " (1 to " + std::to_string(count) +
                                          "): driving vehicle 1");
  return c;
}

// What the level-info object of the level writes when it wakes.
void StoreLevelValues(SaveStore& store, const Course& course) {
  if (!course.level) return;
  store.SetInt(keys::CoinsToBeCollected, course.level->CoinsValue);
  store.SetInt(keys::BonusValue, course.level->BonusValue);
  store.SetFloat(keys::BestTime, course.level->BestTimeValue);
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
  StoreLevelValues(e.store(), *course);
  EnsureSoundBank(e);

  CourseBuildOptions co;
  co.rootHeight = VehicleBuilder::RootHeight(*entry);
  BuiltCourse built = CourseBuilder::Build(e, *course, co);

  VehicleBuildOptions vo;
  vo.controlMode = options.touch ? ControlMode::touch : ControlMode::simple;
  vo.activeControl = true;
  vo.repositionPoint = built.repositionPoint;
  vo.position = course->start.position;
  vo.rotation = Quat::Euler(0, course->start.heading, 0);
  std::vector<std::string> errors;
  VehicleParts parts = BuildPlayerVehicle(e, *entry, vo, errors);
  for (auto& m : errors) e.ReportSceneError(m);
  if (!parts.root) return;
  BuildChaseCamera(e);

  // The HUD's component, the referee and the localiser exist before the buttons bind to them.
  GameObject* hudObject = e.CreateObject("UIData");
  hudObject->AddComponent<AudioSource>();
  auto* hud = hudObject->AddComponent<UIData>();
  auto* referee = parts.root->AddComponent<CheckCollider>();
  referee->levelCount = content.courses.LevelCount();
  GameObject* langObject = e.CreateObject("Langauge");
  auto* langauge = langObject->AddComponent<Langauge>();

  InGameUiTargets targets;
  targets.hud = hudObject;
  targets.referee = parts.root;
  targets.langauge = langObject;
  targets.touch = options.touch;
  targets.levelNumber = choice.level;
  InGameUi ui = BuildInGameUi(e, targets);
  for (auto& [slot, text] : ui.slots) langauge->Field(slot) = text;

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
  (void)cam3D;
  (void)showcaseCar;
  (void)dirLigLC;

  hud->timerText = ui.timerText;
  hud->Coins = ui.Coins;
  hud->MiddleCoin = ui.MiddleCoin;
  hud->CorrnerCoin = ui.CorrnerCoin;
  hud->CorrnerFlair = ui.CorrnerFlair;
  hud->UIAll = ui.UIAll;
  hud->PausePopUp = ui.PausePopUp;
  hud->CheckPoint = ui.CheckPoint;
  hud->ParticleOfJump = jump;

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

  DriveTestLighting* lighting = DriveTestLighting::Build(e, parts.headlights, built.lamps);
  if (e.store().GetInt(keys::NightMode) == 1) lighting->Night();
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
