/*
 * Prints the failed check's place and message to stderr, flushes it, then aborts without
 * unwinding.
 */
#include "platform/scene/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace sw {

void AssertFailed(const char* file, int line, const std::string& message) {
  std::fprintf(stderr, "stuntway: internal error at %s:%d: %s\n", file, line, message.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace sw
