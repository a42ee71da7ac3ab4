// The console's script parser on any text: it must accept or refuse with a line and a column,
// never crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const sw::CommandSet commands;
  sw::ScriptError error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!sw::ParseScript(text, commands, error) && (error.line < 1 || error.message.empty())) __builtin_trap();
  return 0;
}
