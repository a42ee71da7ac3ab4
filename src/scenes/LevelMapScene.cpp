// The level map "LevelSelection": the strip of the thirty levels with their courses' pictures,
// the highest open one preselected, the level panel with its tip, play (the loading cover, then
// the driving scene four seconds later), back to the garage and the exit confirmation. Keys and
// a game pad move the selection and press play; pointers tap, drag and flick the strip.
#include <algorithm>
#include <string>

#include "core/ClipBank.h"
#include "core/ContentPath.h"
#include "core/SaveKeys.h"
#include "core/SceneNames.h"
#include "levelselect/InfoBgAllData.h"
#include "levelselect/LevelMapNavigation.h"
#include "levelselect/LevelMapUi.h"
#include "levelselect/LevelPanelDetails.h"
#include "levelselect/LevelSelection.h"
#include "platform/audio/Audio.h"
#include "platform/store/SaveStore.h"
#include "scenes/Scenes.h"
#include "startup/Langauge.h"

namespace sw {

namespace {

// Made once: every visit of the map plays the same click.
const ClipRef& ClickClip() {
  static const ClipRef click = SynthesiseClip("ButtonClick");
  return click;
}

void BuildLevelMap(Engine& e, const GameContent& content) {
  SaveStore& store = e.store();
  const int levels = std::min(content.courses.LevelCount(), static_cast<int>(LevelSelection::kLevelSlots));
  if (levels == 0) {
    e.ReportSceneError("no level courses in " + CourseCatalogue::DefaultPath());
    return;
  }

  // The components the buttons bind to exist first; they start in this order, before the
  // widgets, and the map's keys come before the confirmation's focus.
  GameObject* mapObject = e.CreateObject("LevelSelection");
  auto* source = mapObject->AddComponent<AudioSource>();
  // At the stored volume; a save that never had one plays at full volume, as the sound bank
  // first stores it.
  source->volume = store.HasKey(keys::Volume) ? std::clamp(store.GetFloat(keys::Volume), 0.0f, 1.0f) : 1.0f;
  auto* map = mapObject->AddComponent<LevelSelection>();
  map->ButtonClick = ClickClip();
  GameObject* panelObject = e.CreateObject("InfoBgAllData");
  auto* panel = panelObject->AddComponent<InfoBgAllData>();
  auto* langauge = e.CreateObject("Langauge")->AddComponent<Langauge>();
  GameObject* helpers = e.CreateObject("LevelMapHelpers");
  auto* navigation = helpers->AddComponent<LevelMapNavigation>();
  auto* details = helpers->AddComponent<LevelPanelDetails>();

  LevelMapTargets targets;
  targets.map = mapObject;
  targets.panel = panelObject;
  targets.coins = CoinBalance(store);  // a negative (damaged) balance shows 0
  targets.garage = e.HasScene(SceneNames::Upgrade);
  targets.highestOpen = LevelSelection::HighestOpen(store.GetInt(keys::UnloackedLevelsCount), levels);
  for (int i = 0; i < levels; ++i) {
    const Course* course = content.courses.Level(i);
    LevelMapEntry entry;
    if (course->level) entry.values = *course->level;
    entry.values.LevelNoValue = i;
    entry.name = course->name;
    entry.picture = ContentPath("courses/pictures/" + course->id + ".png");
    entry.stars = store.GetFloat(keys::Star(i));
    details->names.push_back(entry.name);
    details->pictures.push_back(entry.picture);
    targets.levels.push_back(std::move(entry));
  }
  LevelMapUi ui = BuildLevelMapUi(e, targets);
  for (auto& [slot, text] : ui.slots) langauge->Field(slot) = text;

  // The map's slots are as many as its levels, so no stored number reaches past them.
  map->LevelsUnlocked = ui.buttons;
  map->Levels = ui.covers;
  map->Slider = ui.Slider;
  map->ExitPopup = ui.ExitPopup;

  panel->LevelNoTxt = ui.LevelNoTxt;
  panel->BestTimeTxt = ui.BestTimeTxt;
  panel->YourTimeTxt = ui.YourTimeTxt;
  panel->CoinsTxt = ui.CoinsTxt;
  panel->BonusTxt = ui.BonusTxt;
  panel->SuccessTxt = ui.SuccessTxt;
  panel->TipsTxt = ui.TipsTxt;
  panel->Image = ui.Image;
  panel->StarFill = ui.StarFill;
  panel->BG = ui.BG;

  navigation->map = map;
  navigation->strip = ui.strip;
  navigation->play = ui.play;
  navigation->loadingCover = ui.BG;
  navigation->pitch = LevelMapUi::kButtonPitch;
  navigation->restX = LevelMapUi::kRestX;
  navigation->viewLeft = LevelMapUi::kViewLeft;
  navigation->viewRight = LevelMapUi::kViewRight;

  details->map = map;
  details->courseName = ui.courseName;
  details->yourTime = ui.YourTimeTxt;
  details->noTime = ui.noTime;
  details->stars = ui.panelStars;
  details->starFill = ui.StarFill ? ui.StarFill->GetComponent<Image>() : nullptr;
  details->loadingPicture = ui.loadingPicture;
  details->loadingNumber = ui.loadingNumber;
  details->loadingName = ui.loadingName;
  details->spinner = ui.spinner;

  if (!ui.pending.empty()) {
    std::string list;
    for (const std::string& p : ui.pending) list += (list.empty() ? "" : ", ") + p;
    e.log().WarnOnce("LevelSelection.pending", "LevelSelection: buttons wait for operations not declared yet: " + list);
  }
}

}  // namespace

void RegisterLevelMapScene(Engine& engine, const GameContent& content) {
  engine.RegisterScene(std::string(SceneNames::LevelSelection), [&content](Engine& e) { BuildLevelMap(e, content); });
}

}  // namespace sw
