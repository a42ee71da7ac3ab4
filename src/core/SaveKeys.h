// Every key the game reads or writes in the SaveStore, and the counters that cycle through a range.
// Keys are literal and matched exactly, misspellings included ("Langauge", "Stearing",
// "UnloackedLevelsCount"): they are the save format, so renaming one loses the player's data.
// Composite keys are only ever built here; game code never spells one by hand.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/store/SaveStore.h"

namespace sw {
namespace keys {

// --- Start-up and settings ---
inline constexpr std::string_view totalCoins = "totalCoins";  // int: coin balance (1000 on first launch)
inline constexpr std::string_view DayMode = "DayMode";        // int 0/1: levels shown by day
inline constexpr std::string_view NightMode = "NightMode";    // int 0/1: levels shown by night
inline constexpr std::string_view Langauge = "Langauge";      // int 1-15: interface language
inline constexpr std::string_view Quality = "Quality";        // int 1-3: quality label LOW/MEDIUM/HIGH
inline constexpr std::string_view Stearing = "Stearing";      // int 0-3: steering layout A-D
inline constexpr std::string_view Volume = "Volume";          // float 0-1: sound volume
inline constexpr std::string_view TipsCount1 = "TipsCount1";  // int 1-15: tip of the loading page
inline constexpr std::string_view TipsCount = "TipsCount";    // int 1-15: tip of the level panel
inline constexpr std::string_view FlashText = "FlashText";    // int, presence only: headlight hint shown
inline constexpr std::string_view CamHelp = "CamHelp";        // int, presence only: camera-view hint shown
inline constexpr std::string_view CamHelp2 = "CamHelp2";      // int, presence only: drag hint shown

// --- Vehicles, ownership and trials (per-category keys: see the builders below) ---
inline constexpr std::string_view CarType = "CarType";          // int 1-3: category to drive
inline constexpr std::string_view PrevCarType = "PrevCarType";  // int 1-3: category driven before a trial
inline constexpr std::string_view PrevCar = "PrevCar";  // int: PrevCarType vehicle to restore after a trial
inline constexpr std::string_view CarTypeForTryIt = "CarTypeForTryIt";          // int: category to return to
inline constexpr std::string_view CarSelectedForTryIt = "CarSelectedForTryIt";  // int: vehicle to return to
inline constexpr std::string_view CarTy = "CarTy";  // int 1-3: category of the results-screen showcase

// --- Levels and the current run ---
// int >= 0: highest open level; levels 0 to this one can be played.
inline constexpr std::string_view UnloackedLevelsCount = "UnloackedLevelsCount";
inline constexpr std::string_view LevelToBeOpen = "LevelToBeOpen";  // int >= 0: level selected / being built
inline constexpr std::string_view CoinsToBeCollected = "CoinsToBeCollected";  // int: coin target of the level
inline constexpr std::string_view BonusValue = "BonusValue";                  // int: completion bonus
inline constexpr std::string_view BestTime = "BestTime";  // float: target time of the level (never read back)
inline constexpr std::string_view CoinsCollected = "CoinsCollected";  // int >= 0: coins of this attempt
inline constexpr std::string_view SavePoint = "SavePoint";            // int 0/1: checkpoint passed
inline constexpr std::string_view GivenMoneyForReplay = "GivenMoneyForReplay";  // int 0/1: checkpoint restart
inline constexpr std::string_view TotalEarned = "TotalEarned";  // int: earnings of the last completion

// --- Gift box ---
inline constexpr std::string_view GiftPrice = "GiftPrice";          // int 50-1999: coins in the gift box
inline constexpr std::string_view Condition = "Condition";          // int 0/1: gift opened, waiting
inline constexpr std::string_view UpDateRun = "UpDateRun";          // int 0-2: 2 while the countdown runs
inline constexpr std::string_view FreeCoinsDate = "FreeCoinsDate";  // int 5-28: opening hour + 5 (never read)
inline constexpr std::string_view Tom = "Tom";  // string: ISO 8601 moment the gift is ready again

// --- Paint ---
inline constexpr std::string_view ColorCount = "ColorCount";  // int 1-12: colour swatch tapped last

// --- Other ---
inline constexpr std::string_view Pitch = "Pitch";  // float: 0.4 on landing, 0.03 on take-off (never read)
inline constexpr std::string_view Bow = "Bow";      // int: never written, always reads 0

// --- Composite keys ---
// Numbers are joined as plain decimal (no sign, no leading zeros, no separator). Categories are
// 1 (hill cars), 2 (sports cars), 3 (sedans). Callers map stored numbers into range first; a
// number that still reaches a builder outside the format never stops the game: a category other
// than 1 and 2 is 3, a vehicle number below 1 is vehicle 1, a negative level or colour is 0, a
// hill car number from 20 on (whose key would be another category's) reads as "Train0", owned by
// nobody. Each kind of problem is reported once, through the sink below.

// int 0/1: vehicle n of the category is owned or lent ("Train5", "Train25", "Train310").
// Category 1 holds fewer than 20 vehicles, else its keys would land on categories 2 and 3.
std::string Ownership(int category, int vehicle);
// Where the builders report a number outside the format: (kind, message), e.g. the engine's log
// once per kind. Without one, each kind goes to standard error once. An empty function clears it.
void SetProblemSink(std::function<void(std::string_view kind, std::string_view message)> sink);
void ReportProblem(std::string_view kind, const std::string& message);
// int >= 1: vehicle number chosen in the category ("CarSelected", "CarSelected2", "CarSelected3").
std::string CarSelected(int category);
// int 0/1: a vehicle of the category is lent for one run ("TrialCar", "TrialCar2", "TrialCar3").
std::string TrialCar(int category);
// int: number of the lent vehicle ("TrialCarNo", "TrialCarNo2", "TrialCarNo3").
std::string TrialCarNo(int category);
// int 1-8: zero-based showcase vehicle of the category on the results screen ("CarSel1".."CarSel3").
std::string CarSel(int category);
// int 0/1: colour slot bought for vehicle n ("CarColor" + T + (n - 1) + colour, e.g. "CarColor1011").
// Some category-1 records share a key (colour 11 of vehicle 2 and colour 1 of vehicle 12 are both
// "CarColor1111"); that sharing is part of the save format and is kept.
std::string CarColorBought(int category, int vehicle, int colour);
// float 0-1: red, green or blue of vehicle n's paint; rgb is 'R', 'G' or 'B' ("CarColor10R").
std::string CarColorComponent(int category, int vehicle, char rgb);
// int 0/1: a colour has been bought for hill car n ("defaultValue" + (n - 1)); category 1 only.
std::string DefaultValue(int vehicle);
// string: timer text at the last finish of level L; the key is just the level number ("0", "12").
std::string LevelTime(int level);
// float 0.3/0.7/1.0: star value of the last finish of level L ("Star0").
std::string Star(int level);

}  // namespace keys

// --- Cyclic counters ---
// A counter steps by +1 (or -1 where it goes both ways). Stepping writes the stepped value and
// then, when the stored value is the out-of-range one, writes the wrapped value: two writes, which
// the console shows in that order. A stored value already outside the range (a damaged save) is
// taken as past the end the step goes to: the step writes the wrapped value alone.
enum class Counter : uint8_t { TipsCount1, TipsCount, Langauge, Quality, CarTy };

struct CounterSpec {
  Counter counter;
  std::string_view key;
  int32_t low;  // range low..high; high + 1 wraps to low
  int32_t high;
  bool stepsDown;  // also steps -1, low - 1 wrapping to high
};

inline constexpr std::array<CounterSpec, 5> counterTable{{
    {Counter::TipsCount1, keys::TipsCount1, 1, 15, false},
    {Counter::TipsCount, keys::TipsCount, 1, 15, false},
    {Counter::Langauge, keys::Langauge, 1, 15, true},
    {Counter::Quality, keys::Quality, 1, 3, true},
    {Counter::CarTy, keys::CarTy, 1, 3, false},
}};

const CounterSpec& GetCounterSpec(Counter counter);

// delta is +1, or -1 for a counter that steps down; anything else asserts. A missing key reads 0.
void StepCounter(SaveStore& store, Counter counter, int delta);

// Adds `delta` to the int under `key` (a missing key reads 0), held within the 32-bit range: a
// balance or tally at its limit stays there rather than wrapping to the other sign. Returns the
// value written.
int32_t AddToStoredInt(SaveStore& store, std::string_view key, int64_t delta);
// a + b held within the 32-bit range, for sums of stored values.
int32_t SaturatingSum(int32_t a, int64_t b);

// The coin balance ("totalCoins") as the game shows and spends it: never below 0. Nothing the
// game does takes it below 0 (buying needs more coins than the price), so a negative one is a
// damaged save and counts as 0.
int32_t CoinBalance(const SaveStore& store);
// Adds to the balance counted from CoinBalance, held within 0 to the 32-bit limit. Returns the
// balance written.
int32_t AddToCoinBalance(SaveStore& store, int64_t delta);
// The coins in the gift box ("GiftPrice", drawn from 50 to 1999 each garage visit), held within
// that range: an edited number never takes coins or pays more than the biggest gift.
inline constexpr int32_t kGiftPriceLowest = 50;
inline constexpr int32_t kGiftPriceHighest = 1999;
int32_t StoredGiftPrice(const SaveStore& store);

}  // namespace sw
