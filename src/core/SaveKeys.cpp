#include "core/SaveKeys.h"

#include <algorithm>
#include <limits>

#include "platform/scene/Assert.h"

namespace sw {
namespace keys {
namespace {

void CheckCategory(int category) {
  SW_ASSERT(category >= 1 && category <= 3,
            "vehicle category must be 1, 2 or 3, got " + std::to_string(category));
}

// A sign would put the key outside the save format, and the store would silently hold garbage.
std::string Decimal(int number, const char* what) {
  SW_ASSERT(number >= 0,
            std::string(what) + " in a save key must not be negative, got " + std::to_string(number));
  return std::to_string(number);
}

// Keys whose category 1 form has no number: "CarSelected", "CarSelected2", "CarSelected3".
std::string PerCategory(std::string_view prefix, int category) {
  CheckCategory(category);
  std::string key(prefix);
  if (category != 1) key += static_cast<char>('0' + category);
  return key;
}

std::string ColourPrefix(int category, int vehicle) {
  CheckCategory(category);
  SW_ASSERT(vehicle >= 1, "vehicle numbers start at 1, got " + std::to_string(vehicle));
  return "CarColor" + std::to_string(category) + std::to_string(vehicle - 1);
}

}  // namespace

std::string Ownership(int category, int vehicle) {
  // Category 1 vehicle 21 would be "Train21", sports car 1's key.
  SW_ASSERT(category != 1 || vehicle < 20,
            "hill car " + std::to_string(vehicle) + " would share a save key with another category");
  return PerCategory("Train", category) + Decimal(vehicle, "vehicle number");
}

std::string CarSelected(int category) { return PerCategory("CarSelected", category); }

std::string TrialCar(int category) { return PerCategory("TrialCar", category); }

std::string TrialCarNo(int category) { return PerCategory("TrialCarNo", category); }

std::string CarSel(int category) {
  CheckCategory(category);
  return "CarSel" + std::to_string(category);
}

std::string CarColorBought(int category, int vehicle, int colour) {
  return ColourPrefix(category, vehicle) + Decimal(colour, "colour number");
}

std::string CarColorComponent(int category, int vehicle, char rgb) {
  SW_ASSERT(rgb == 'R' || rgb == 'G' || rgb == 'B',
            std::string("paint component must be R, G or B, got ") + rgb);
  return ColourPrefix(category, vehicle) + rgb;
}

std::string DefaultValue(int vehicle) {
  SW_ASSERT(vehicle >= 1, "vehicle numbers start at 1, got " + std::to_string(vehicle));
  return "defaultValue" + std::to_string(vehicle - 1);
}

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
  // Unsigned arithmetic: a damaged store holding INT32_MAX must not make this undefined.
  const auto stepped =
      static_cast<int32_t>(static_cast<uint32_t>(store.GetInt(entry.key)) + static_cast<uint32_t>(delta));
  store.SetInt(entry.key, stepped);
  const int32_t outOfRange = delta > 0 ? entry.high + 1 : entry.low - 1;
  if (store.GetInt(entry.key) == outOfRange) store.SetInt(entry.key, delta > 0 ? entry.low : entry.high);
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

}  // namespace sw
