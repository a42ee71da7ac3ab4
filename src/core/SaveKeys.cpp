#include "core/SaveKeys.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <unordered_set>

#include "platform/scene/Assert.h"

namespace sw {
namespace keys {
namespace {

std::function<void(std::string_view, std::string_view)>& ProblemSink() {
  static std::function<void(std::string_view, std::string_view)> sink;
  return sink;
}

// Any category other than 1 and 2 counts as 3, as everywhere the game reads one.
int Category(int category) {
  if (category >= 1 && category <= 3) return category;
  ReportProblem("category", "vehicle category " + std::to_string(category) + " is not 1, 2 or 3: category 3 is used");
  return 3;
}

// A sign would put the key outside the save format: 0 is used instead.
std::string Decimal(int number, const char* what) {
  if (number >= 0) return std::to_string(number);
  ReportProblem(what, std::string(what) + " " + std::to_string(number) + " in a save key is negative: 0 is used");
  return "0";
}

// Vehicles count from 1: a smaller number is vehicle 1, which every player owns.
int Vehicle(int vehicle) {
  if (vehicle >= 1) return vehicle;
  ReportProblem("vehicle", "vehicle number " + std::to_string(vehicle) + " in a save key is below 1: vehicle 1 is used");
  return 1;
}

// Keys whose category 1 form has no number: "CarSelected", "CarSelected2", "CarSelected3".
std::string PerCategory(std::string_view prefix, int category) {
  category = Category(category);
  std::string key(prefix);
  if (category != 1) key += static_cast<char>('0' + category);
  return key;
}

std::string ColourPrefix(int category, int vehicle) {
  return "CarColor" + std::to_string(Category(category)) + std::to_string(Vehicle(vehicle) - 1);
}

}  // namespace

void SetProblemSink(std::function<void(std::string_view kind, std::string_view message)> sink) {
  ProblemSink() = std::move(sink);
}

// A number outside the save format reaches a builder only when a caller forgot to map a stored
// value first. The game goes on with a safe key and says so once per kind of problem.
void ReportProblem(std::string_view kind, const std::string& message) {
  if (const auto& sink = ProblemSink()) {
    sink(std::string("SaveKeys.") + std::string(kind), message);
    return;
  }
  static std::unordered_set<std::string> reported;
  if (reported.insert(std::string(kind)).second) std::fprintf(stderr, "stuntway: %s\n", message.c_str());
}

std::string Ownership(int category, int vehicle) {
  category = Category(category);
  // Category 1 vehicle 21 would be "Train21", sports car 1's key: such a number names no hill
  // car, and reads as one nobody owns ("Train0", never written).
  if (category == 1 && vehicle >= 20) {
    ReportProblem("hill car", "hill car " + std::to_string(vehicle) + " would share a save key with another category: "
                       "\"Train0\" is used");
    vehicle = 0;
  }
  return PerCategory("Train", category) + Decimal(vehicle, "vehicle number");
}

std::string CarSelected(int category) { return PerCategory("CarSelected", category); }

std::string TrialCar(int category) { return PerCategory("TrialCar", category); }

std::string TrialCarNo(int category) { return PerCategory("TrialCarNo", category); }

std::string CarSel(int category) { return "CarSel" + std::to_string(Category(category)); }

std::string CarColorBought(int category, int vehicle, int colour) {
  return ColourPrefix(category, vehicle) + Decimal(colour, "colour number");
}

std::string CarColorComponent(int category, int vehicle, char rgb) {
  // Only the program itself passes the letter: another one is a programmer's mistake.
  SW_ASSERT(rgb == 'R' || rgb == 'G' || rgb == 'B',
            std::string("paint component must be R, G or B, got ") + rgb);
  return ColourPrefix(category, vehicle) + rgb;
}

std::string DefaultValue(int vehicle) { return "defaultValue" + std::to_string(Vehicle(vehicle) - 1); }

std::string LevelTime(int level) { return Decimal(level, "level number"); }

std::string Star(int level) { return "Star" + Decimal(level, "level number"); }

}  // namespace keys

const CounterSpec& GetCounterSpec(Counter counter) {
  for (const CounterSpec& entry : counterTable) {
    if (entry.counter == counter) return entry;
  }
  SW_FAIL("counter missing from counterTable");
}

void StepCounter(SaveStore& store, Counter counter, int delta) {
  const CounterSpec& entry = GetCounterSpec(counter);
  SW_ASSERT(delta == 1 || (delta == -1 && entry.stepsDown),
            "counter " + std::string(entry.key) + " cannot step by " + std::to_string(delta));
  const int32_t stored = store.GetInt(entry.key);
  const int32_t wrapped = delta > 0 ? entry.low : entry.high;
  // A value outside the range (a damaged save) is past the end the step goes to: it lands on the
  // wrapped value at once, so the arrows move what the screens show and nothing steps near the
  // 32-bit limits. A missing key reads 0, which the counters starting at 1 step up to 1 this way.
  if (stored < entry.low || stored > entry.high) {
    store.SetInt(entry.key, wrapped);
    return;
  }
  store.SetInt(entry.key, stored + delta);
  const int32_t outOfRange = delta > 0 ? entry.high + 1 : entry.low - 1;
  if (store.GetInt(entry.key) == outOfRange) store.SetInt(entry.key, wrapped);
}

int32_t SaturatingSum(int32_t a, int64_t b) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  // Clamp the step first: a 64-bit step near its limit would overflow the sum itself.
  return static_cast<int32_t>(std::clamp(int64_t{a} + std::clamp(b, lo - hi, hi - lo), lo, hi));
}

int32_t AddToStoredInt(SaveStore& store, std::string_view key, int64_t delta) {
  const int32_t value = SaturatingSum(store.GetInt(key), delta);
  store.SetInt(key, value);
  return value;
}

int32_t CoinBalance(const SaveStore& store) { return std::max(store.GetInt(keys::totalCoins), 0); }

int32_t AddToCoinBalance(SaveStore& store, int64_t delta) {
  const int32_t value = std::max(SaturatingSum(CoinBalance(store), delta), 0);
  store.SetInt(keys::totalCoins, value);
  return value;
}

int32_t StoredGiftPrice(const SaveStore& store) {
  return std::clamp(store.GetInt(keys::GiftPrice), kGiftPriceLowest, kGiftPriceHighest);
}

}  // namespace sw
