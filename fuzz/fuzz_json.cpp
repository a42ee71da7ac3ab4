// The checked JSON reader and the content loaders behind it on any text: a bad file is refused
// with its name, a JSON path and a reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/CourseCatalogue.h"
#include "content/VehicleCatalogue.h"
#include "platform/content/JsonReader.h"

namespace {

void MustExplain(bool loaded, const std::string& error) {
  if (!loaded && error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sw::JsonReader reader = sw::JsonReader::FromString(text, "fuzz.json");
  if (!reader.Ok() && reader.Error().rfind("fuzz.json: ", 0) != 0) __builtin_trap();
  std::string error;
  MustExplain(sw::VehicleCatalogue::LoadFromString(text, "fuzz.json", error).has_value(), error);
  error.clear();
  MustExplain(sw::CourseCatalogue::LoadCourseFromString(text, "fuzz.json", error).has_value(), error);
  return 0;
}
