#include "startup/Langauge.h"

#include <algorithm>
#include <string_view>

#include "core/SaveKeys.h"
#include "core/SceneNames.h"

namespace sw {

namespace {

// Slot order, so that a slot finds its field. Built from the same list as the Slot enum: a slot
// without a field of its name does not compile.
constexpr std::array<Text * Langauge::*, kSlotCount> kFields{
#define SW_SLOT_FIELD(name, scope, word) &Langauge::name,
    SW_LOCALISATION_SLOTS(SW_SLOT_FIELD)
#undef SW_SLOT_FIELD
};

// Long labels that need room in Vietnamese.
constexpr std::array kShrunkOnLevelMap{Slot::BestTime, Slot::YourTime, Slot::Coin, Slot::Bonus,
                                       Slot::Success};
constexpr int kVietnamese = 15;

}  // namespace

Text*& Langauge::Field(Slot slot) { return this->*kFields[static_cast<size_t>(slot)]; }

void Langauge::Start() {
  instance = this;
  SaveStore& store = engine().store();
  if (!store.HasKey(keys::Quality)) store.SetInt(keys::Quality, 1);
  LangaugeChange();
}

void Langauge::LangaugeChange() {
  const int language = LanguageOfStored(engine().store().GetInt(keys::Langauge));
  const std::string& scene = engine().activeSceneName();
  if (scene == SceneNames::Upgrade) WriteScope(SlotScope::Garage, language);
  if (scene == SceneNames::Upgrade || scene == SceneNames::InGame) WriteScope(SlotScope::SettingsPanel, language);
  if (scene == SceneNames::LevelSelection) {
    WriteScope(SlotScope::LevelMap, language);
    if (language == kVietnamese) {
      for (Slot slot : kShrunkOnLevelMap)
        // Never below 1: a text of no size cannot be drawn or laid out.
        if (Text* text = Field(slot))
          text->fontSize = std::max(1, text->fontSize - kVietnameseLevelMapShrink);
    }
  }
  if (scene == SceneNames::InGame) WriteScope(SlotScope::InLevel, language);
}

void Langauge::WriteScope(SlotScope scope, int language) {
  const SaveStore& store = engine().store();
  const int quality = store.GetInt(keys::Quality);
  const int giftPrice = StoredGiftPrice(store);  // as the box pays it: an edited one within 50-1999
  for (int i = 0; i < kSlotCount; ++i) {
    const auto slot = static_cast<Slot>(i);
    if (GetSlotInfo(slot).scope != scope) continue;
    if (Text* text = Field(slot)) text->text = SlotText(language, slot, quality, giftPrice);
  }
}

void Langauge::RightClick() {
  StepCounter(engine().store(), Counter::Langauge, +1);
  LangaugeChange();
}

void Langauge::LeftClick() {
  StepCounter(engine().store(), Counter::Langauge, -1);
  LangaugeChange();
}

void Langauge::QualityRight() {
  StepCounter(engine().store(), Counter::Quality, +1);
  LangaugeChange();
}

void Langauge::QualityLeft() {
  StepCounter(engine().store(), Counter::Quality, -1);
  LangaugeChange();
}

void Langauge::OnCloned(const CloneMap& map) {
  for (Text* Langauge::*field : kFields)
    if (this->*field) this->*field = map.Map(this->*field);
}

void Langauge::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace sw
