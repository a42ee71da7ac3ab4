/*
 * Hands out the process-wide rising numbers that order render lists.
 */
#include "platform/render/RenderRegistry.h"

#include <atomic>

namespace sw {

uint64_t RenderListing::Next() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace sw
