/*
 * Pins down the exact strings under which game values are stored, then the counters and sums
 * written under such strings. The key tests need no store: they build strings and compare them.
 * The counter and sum tests open an in-memory store, seed it, make one change and read back the
 * result and, for counters, the order of the writes. The problem sink and the current vehicle
 * fields are shared by the whole process, so the tests that change them also put them back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/GameEnums.h"
#include "core/SaveKeys.h"
#include "platform/store/SaveStore.h"

namespace sw {
namespace {

// A builder joins its parts with no separator. Ownership leaves out category 1, so "Train15" is
// vehicle 15 of category 1, while "Train21" is vehicle 1 of category 2. CarSelected, TrialCar and
// TrialCarNo also drop a 1, but CarSel keeps it. The colour keys and DefaultValue use the vehicle
// number less one: category 2, vehicle 10, colour 12 gives 2, 9, 12 and so "CarColor2912".
TEST(SaveKeys, CompositeKeysFollowTheSaveFormat) {
  struct Case {
    std::string built;
    const char* expected;
  };
  // clang-format off
  const Case cases[] = {
      {keys::Ownership(3, 10), "Train310"},
      {keys::Ownership(2, 1), "Train21"},
      {keys::Ownership(1, 2), "Train2"},
      {keys::Ownership(1, 1), "Train1"},
      {keys::Ownership(3, 1), "Train31"},
      {keys::Ownership(1, 15), "Train15"},
      {keys::Ownership(2, 10), "Train210"},
      {keys::CarSelected(1), "CarSelected"},
      {keys::CarSelected(2), "CarSelected2"},
      {keys::CarSelected(3), "CarSelected3"},
      {keys::TrialCar(1), "TrialCar"},
      {keys::TrialCar(2), "TrialCar2"},
      {keys::TrialCar(3), "TrialCar3"},
      {keys::TrialCarNo(1), "TrialCarNo"},
      {keys::TrialCarNo(2), "TrialCarNo2"},
      {keys::TrialCarNo(3), "TrialCarNo3"},
      {keys::CarSel(1), "CarSel1"},
      {keys::CarSel(2), "CarSel2"},
      {keys::CarSel(3), "CarSel3"},
      {keys::CarColorBought(1, 1, 11), "CarColor1011"},
      {keys::CarColorBought(2, 10, 12), "CarColor2912"},
      {keys::CarColorComponent(1, 1, 'R'), "CarColor10R"},
      {keys::CarColorComponent(3, 10, 'R'), "CarColor39R"},
      {keys::CarColorComponent(2, 4, 'G'), "CarColor23G"},
      {keys::CarColorComponent(1, 15, 'B'), "CarColor114B"},
      {keys::DefaultValue(1), "defaultValue0"},
      {keys::DefaultValue(12), "defaultValue11"},
      {keys::Star(0), "Star0"},
      {keys::Star(29), "Star29"},
      {keys::LevelTime(0), "0"},
      {keys::LevelTime(12), "12"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

// The misspellings are the save format: "fixing" one would orphan every player's stored value.
TEST(SaveKeys, OddSpellingsAreKept) {
  EXPECT_EQ(keys::Langauge, "Langauge");
  EXPECT_EQ(keys::Stearing, "Stearing");
  EXPECT_EQ(keys::UnloackedLevelsCount, "UnloackedLevelsCount");
  // Two constants name this one stored value, so a change to either alone would split readers from
  // writers.
  EXPECT_EQ(GameEnums::sTotalUnlockedLevels, "UnloackedLevelsCount");
  EXPECT_EQ(keys::UpDateRun, "UpDateRun");
}

// The key is category, vehicle less one, then colour. Vehicle 2 with colour 11 gives 1, 1, 11 and
// vehicle 12 with colour 1 gives 1, 11, 1; both join to "CarColor1111", so the two purchases share
// one stored record.
TEST(SaveKeys, HillCarColourRecordsShareKeysWhereDigitsRunTogether) {
  struct Shared {
    int vehicleA, colourA, vehicleB, colourB;
    const char* key;
  };
  // clang-format off
  const Shared shared[] = {{2, 11, 12, 1, "CarColor1111"}, {2, 12, 12, 2, "CarColor1112"}};
  // clang-format on
  for (const Shared& s : shared) {
    EXPECT_EQ(keys::CarColorBought(1, s.vehicleA, s.colourA), s.key);
    EXPECT_EQ(keys::CarColorBought(1, s.vehicleB, s.colourB), s.key);
  }
}

// Every key of a full catalogue (15/10/10 vehicles, 12 colours, 30 levels): the two shared colour
// records above are the only keys that name more than one thing.
TEST(SaveKeys, NoOtherKeysCollide) {
  std::map<std::string, int> uses;
  // clang-format off
  const std::string_view plain[] = {
      keys::totalCoins, keys::DayMode, keys::NightMode, keys::Langauge, keys::Quality, keys::Stearing,
      keys::Volume, keys::TipsCount1, keys::TipsCount, keys::FlashText, keys::CamHelp, keys::CamHelp2,
      keys::CarType, keys::PrevCarType, keys::PrevCar, keys::CarTypeForTryIt, keys::CarSelectedForTryIt,
      keys::CarTy, keys::UnloackedLevelsCount, keys::LevelToBeOpen, keys::CoinsToBeCollected,
      keys::BonusValue, keys::BestTime, keys::CoinsCollected, keys::SavePoint, keys::GivenMoneyForReplay,
      keys::TotalEarned, keys::GiftPrice, keys::Condition, keys::UpDateRun, keys::FreeCoinsDate, keys::Tom,
      keys::ColorCount, keys::Pitch, keys::Bow};
  // clang-format on
  for (std::string_view key : plain) ++uses[std::string(key)];
  const int vehicles[] = {15, 10, 10};
  for (int category = 1; category <= 3; ++category) {
    ++uses[keys::CarSelected(category)];
    ++uses[keys::TrialCar(category)];
    ++uses[keys::TrialCarNo(category)];
    ++uses[keys::CarSel(category)];
    for (int vehicle = 1; vehicle <= vehicles[category - 1]; ++vehicle) {
      ++uses[keys::Ownership(category, vehicle)];
      for (int colour = 1; colour <= 12; ++colour) ++uses[keys::CarColorBought(category, vehicle, colour)];
      for (char rgb : {'R', 'G', 'B'}) ++uses[keys::CarColorComponent(category, vehicle, rgb)];
      if (category == 1) ++uses[keys::DefaultValue(vehicle)];
    }
  }
  for (int level = 0; level < 30; ++level) {
    // A level time is stored under the bare level number, so it stays apart from the rest only
    // while no other key is all digits.
    ++uses[keys::LevelTime(level)];
    ++uses[keys::Star(level)];
  }
  std::set<std::string> sharedKeys;
  for (const auto& [key, count] : uses) {
    if (count > 1) sharedKeys.insert(key);
  }
  EXPECT_EQ(sharedKeys, (std::set<std::string>{"CarColor1111", "CarColor1112"}));
  // The set above holds a key whether it was used twice or more often, so the exact count is
  // checked here.
  EXPECT_EQ(uses["CarColor1111"], 2);
  EXPECT_EQ(uses["CarColor1112"], 2);
}

// A number outside the format that reaches a builder (a caller that forgot to map a damaged
// store's value) gives a safe key and one report per kind; it never stops the game.
TEST(SaveKeys, NumbersOutsideTheFormatGiveSafeKeysAndAreReportedOnce) {
  std::vector<std::string> reports;
  // The lambda holds a reference to the local vector, so the sink has to be replaced before this
  // test returns.
  keys::SetProblemSink([&reports](std::string_view kind, std::string_view) { reports.emplace_back(kind); });
  // The builders run while this array is filled, which is why the sink is set first. A category
  // outside 1 to 3 is taken as 3. A bad vehicle number in an ownership key becomes 0, so neither
  // "Train0" nor "Train20" is a catalogue vehicle's record. In colour keys the vehicle part,
  // already less one, is held at 0, and a negative colour becomes 0: CarColorBought(1, 2, -4)
  // gives 1, 1, 0.
  const std::pair<std::string, std::string> cases[] = {
      {keys::Ownership(0, 1), "Train31"},   {keys::Ownership(4, 1), "Train31"},
      {keys::CarSelected(4), "CarSelected3"}, {keys::TrialCar(0), "TrialCar3"},
      {keys::TrialCarNo(-1), "TrialCarNo3"},  {keys::CarSel(4), "CarSel3"},
      {keys::CarColorBought(4, 1, 1), "CarColor301"}, {keys::CarColorComponent(0, 1, 'R'), "CarColor30R"},
      {keys::Ownership(1, 21), "Train0"},    // would be "Train21", sports car 1
      {keys::Ownership(2, -1), "Train20"},  {keys::Star(-1), "Star0"},
      {keys::LevelTime(-3), "0"},            {keys::CarColorBought(1, 0, 1), "CarColor101"},
      {keys::DefaultValue(0), "defaultValue0"}, {keys::CarColorBought(1, 2, -4), "CarColor110"},
  };
  for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
  // The vehicle accessors treat categories as the key builders do: 7 and -2 both read category 3.
  GameEnums::SetCurrentVehicle(3, 6);
  EXPECT_EQ(GameEnums::CurrentVehicle(7), 6);
  EXPECT_EQ(GameEnums::CurrentVehicle(-2), 6);
  GameEnums::ResetForLaunch();
  keys::SetProblemSink({});
  // The sink hears every problem; each names its kind, which the engine's log reports once.
  const std::set<std::string> kinds(reports.begin(), reports.end());
  EXPECT_EQ(kinds, (std::set<std::string>{"SaveKeys.category", "SaveKeys.colour number", "SaveKeys.hill car",
                                          "SaveKeys.level number", "SaveKeys.vehicle", "SaveKeys.vehicle number"}));
}

// A bad number gets a usable key and a report, but a bad letter ends the process. The lower-case r
// shows that the check is case-sensitive. EXPECT_DEATH makes the call in a child process and
// matches the text against its error output.
TEST(SaveKeysDeathTest, APaintComponentOtherThanRGBIsAProgrammingMistake) {
  EXPECT_DEATH(keys::CarColorComponent(1, 1, 'r'), "R, G or B");
}

// A step from inside the range writes the new value even when it has passed the end, then the
// wrapped value: 15 + 1 stores 16 and then 1. A start already outside the range gets a single
// write of the wrapped value, so 20 + 1 stores just 1. A missing key acts as 0: up gives 1, down
// gives the top. The two extreme starts show that stepping must not overflow 32 bits.
TEST(CounterTest, StepsWriteTheSteppedValueThenTheWrappedOne) {
  struct Case {
    Counter counter;
    std::optional<int32_t> stored;  // nullopt: key missing
    int delta;
    std::vector<int32_t> writes;
  };
  const int32_t maxInt = std::numeric_limits<int32_t>::max();
  // clang-format off
  const Case cases[] = {
      {Counter::TipsCount1, 15, +1, {16, 1}},
      {Counter::TipsCount1, 3, +1, {4}},
      {Counter::TipsCount1, std::nullopt, +1, {1}},
      {Counter::TipsCount, 15, +1, {16, 1}},
      {Counter::TipsCount, 5, +1, {6}},
      {Counter::Langauge, 15, +1, {16, 1}},
      {Counter::Langauge, 1, -1, {0, 15}},
      {Counter::Langauge, 14, +1, {15}},
      {Counter::Langauge, 2, -1, {1}},
      {Counter::Langauge, 20, +1, {1}},   // already out of range: lands on the wrapped value
      {Counter::Langauge, 17, -1, {15}},  // from beyond either end, a step down lands on the top
      {Counter::Langauge, maxInt, +1, {1}},
      {Counter::Langauge, std::numeric_limits<int32_t>::min(), -1, {15}},
      {Counter::Quality, 3, +1, {4, 1}},
      {Counter::Quality, 1, -1, {0, 3}},
      {Counter::Quality, 2, +1, {3}},
      {Counter::Quality, std::nullopt, -1, {3}},
      {Counter::CarTy, 3, +1, {4, 1}},
      {Counter::CarTy, std::nullopt, +1, {1}},  // first completion ever shows category 1
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::string_view key = GetCounterSpec(c.counter).key;
    auto fresh = SaveStore::OpenInMemory();  // one store per case: no case sees another's writes
    // Seeding comes before the observer is attached, so the seed is not counted among the writes.
    if (c.stored) fresh->SetInt(key, *c.stored);
    std::vector<std::pair<std::string, int32_t>> seen;
    fresh->SetWriteObserver([&seen](std::string_view k, const StoreValue& v) {
      // The key is copied because a view may not outlive the call. std::get throws if a counter is
      // ever stored as another type.
      seen.emplace_back(std::string(k), std::get<int32_t>(v));
    });
    StepCounter(*fresh, c.counter, c.delta);

    std::vector<std::pair<std::string, int32_t>> expected;
    // Pairing each value with the key also proves that the step wrote to no other key.
    for (int32_t w : c.writes) expected.emplace_back(std::string(key), w);
    EXPECT_EQ(seen, expected) << key << " from " << (c.stored ? std::to_string(*c.stored) : "missing")
                              << " by " << c.delta;
    EXPECT_EQ(fresh->GetInt(key), c.writes.back()) << key;
  }
}

TEST(CounterTest, CountersAreIndependent) {
  auto store = SaveStore::OpenInMemory();
  store->SetInt(keys::TipsCount1, 15);
  store->SetInt(keys::TipsCount, 15);
  StepCounter(*store, Counter::TipsCount, +1);
  EXPECT_EQ(store->GetInt(keys::TipsCount), 1);
  EXPECT_EQ(store->GetInt(keys::TipsCount1), 15);
}

// A sum that leaves the 32-bit range stops at the nearer end: max - 5 plus 10 gives max. Large
// steps across zero stay exact, so max plus min gives -1. The pair min and -big falls below even
// the 64-bit range, so the clamp cannot rest on a plain 64-bit addition.
TEST(StoredIntTest, AddsHeldWithinThe32BitRange) {
  constexpr int32_t max = std::numeric_limits<int32_t>::max();
  constexpr int32_t min = std::numeric_limits<int32_t>::min();
  constexpr int64_t big = std::numeric_limits<int64_t>::max();
  struct Case {
    std::optional<int32_t> stored;  // nullopt: the key is missing
    int64_t delta;
    int32_t expected;
  } cases[] = {
      {std::nullopt, 10, 10}, {990, 10, 1000},     {max - 5, 10, max}, {max, 1, max},
      {min + 5, -10, min},    {min, -big, min},    {max, -big, min},   {min, big, max},
      {-40, 150, 110},        {max, min, -1},
  };
  for (const Case& c : cases) {
    auto store = SaveStore::OpenInMemory();
    if (c.stored) store->SetInt("totalCoins", *c.stored);
    EXPECT_EQ(AddToStoredInt(*store, "totalCoins", c.delta), c.expected) << c.stored.value_or(0) << " + " << c.delta;
    EXPECT_EQ(store->GetInt("totalCoins"), c.expected);
    EXPECT_EQ(SaturatingSum(c.stored.value_or(0), c.delta), c.expected);
  }
}

// TipsCount1 and CarTy refuse a step down, and the last two calls show that steps of 2 and 0 are
// refused. Each call dies in its own child process, so the store here stays unchanged.
TEST(CounterDeathTest, StepsTheCounterCannotTakeStopTheProgram) {
  auto store = SaveStore::OpenInMemory();
  EXPECT_DEATH(StepCounter(*store, Counter::TipsCount1, -1), "cannot step");
  EXPECT_DEATH(StepCounter(*store, Counter::CarTy, -1), "cannot step");
  EXPECT_DEATH(StepCounter(*store, Counter::Langauge, 2), "cannot step");
  EXPECT_DEATH(StepCounter(*store, Counter::Quality, 0), "cannot step");
}

TEST(GameEnumsTest, CategoryVehiclesMapToTheirFieldsAndResetForALaunch) {
  GameEnums::SetCurrentVehicle(1, 7);
  GameEnums::SetCurrentVehicle(2, 4);
  GameEnums::SetCurrentVehicle(3, 10);
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected, 7);
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected2, 4);
  EXPECT_EQ(GameEnums::i_CurrentTrainSelected3, 10);
  // Writing the field directly must show through CurrentVehicle, which rules out a second copy of
  // the number.
  GameEnums::i_CurrentTrainSelected2 = 9;
  EXPECT_EQ(GameEnums::CurrentVehicle(2), 9);

  GameEnums::ResetForLaunch();
  for (int category = 1; category <= 3; ++category) EXPECT_EQ(GameEnums::CurrentVehicle(category), 1);
}

}  // namespace
}  // namespace sw
