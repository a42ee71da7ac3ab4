#include "startup/Tips.h"

#include <string>

#include "platform/scene/Assert.h"
#include "startup/LocalisationTable.h"
#include "startup/TipsTable.h"

namespace sw {

// The counters' range is the table's tips; a tip added to one must be added to the other.
static_assert(counterTable[0].counter == Counter::TipsCount1 &&
              counterTable[1].counter == Counter::TipsCount);
static_assert(counterTable[0].low == 1 && counterTable[0].high == kTipCount);
static_assert(counterTable[1].low == 1 && counterTable[1].high == kTipCount);

std::string_view TipText(int32_t tip, int32_t storedLanguage) {
  if (tip < 1 || tip > kTipCount) return {};
  return kTips[static_cast<size_t>(tip - 1)][LanguageIndex(storedLanguage)];
}

int32_t AdvanceTipCounter(SaveStore& store, Counter which) {
  SW_ASSERT(
      which == Counter::TipsCount1 || which == Counter::TipsCount,
      "only the two tip counters advance a tip, got counter " + std::to_string(static_cast<int>(which)));
  const CounterSpec& entry = GetCounterSpec(which);
  const int32_t first = which == Counter::TipsCount1 ? kLoadingPageFirstTip : kLevelPanelFirstTip;
  if (!store.HasKey(entry.key)) {
    store.SetInt(entry.key, first);
  } else {
    // A key of another type reads 0 and lands here too; the int written replaces it.
    const int32_t stored = store.GetInt(entry.key);
    if (stored < entry.low || stored > entry.high) {
      store.SetInt(entry.key, first);
    } else {
      StepCounter(store, which, +1);
    }
  }
  return store.GetInt(entry.key);
}

}  // namespace sw
