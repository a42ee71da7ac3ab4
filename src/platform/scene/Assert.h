// Programmer's mistakes stop the program with a message; they are never silently ignored.
#pragma once

#include <string>

namespace sw {
[[noreturn]] void AssertFailed(const char* file, int line, const std::string& message);
}

#define SW_ASSERT(cond, message)                                        \
  do {                                                                  \
    if (!(cond)) ::sw::AssertFailed(__FILE__, __LINE__, (message));     \
  } while (0)
#define SW_FAIL(message) ::sw::AssertFailed(__FILE__, __LINE__, (message))
