// The gameplay tip shown on the loading page and on the level panel, and the two store counters
// that rotate it so every visit shows the next tip.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/SaveKeys.h"
#include "platform/store/SaveStore.h"

namespace sw {

// Where each place starts on the very first visit: the loading page at tip 1, the level panel at 5.
inline constexpr int32_t kLoadingPageFirstTip = 1;  // "TipsCount1"
inline constexpr int32_t kLevelPanelFirstTip = 5;   // "TipsCount"

// Tip 1-15 in the language a stored "Langauge" value shows (1-14 themselves, anything else
// Vietnamese). Empty for any other tip number: the caller then leaves its text as it is.
std::string_view TipText(int32_t tip, int32_t storedLanguage);

// Steps Counter::TipsCount1 or Counter::TipsCount for one visit and returns the tip to show. A
// missing key gets the place's first tip; otherwise the stored value goes up by one, 16 wrapping to
// 1. A stored value outside 1-15 (a damaged save) starts over at the first tip rather than
// climbing on past every tip. Any other counter asserts.
int32_t AdvanceTipCounter(SaveStore& store, Counter which);

}  // namespace sw
