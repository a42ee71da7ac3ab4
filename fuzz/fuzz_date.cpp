// The saved date text (the gift box's ready time) on any text: it parses or it does not, never a
// crash; what parses writes back the same moment, and moving it stays within the calendar.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/system/Clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto moment = sw::LocalDateTime::Parse(text);
  if (!moment) return 0;
  const auto back = sw::LocalDateTime::Parse(moment->ToIso8601(7));
  if (!back || !(*back == *moment) || back->offsetMinutes != moment->offsetMinutes) __builtin_trap();
  const sw::LocalDateTime later = moment->AddHours(5);
  if (later < *moment || later.ticks > sw::LocalDateTime::kMaxTicks || later.ticks < 0) __builtin_trap();
  if (later.Month() < 1 || later.Month() > 12 || later.Day() < 1 || later.Day() > 31) __builtin_trap();
  return 0;
}
