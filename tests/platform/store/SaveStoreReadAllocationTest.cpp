// Reads run every frame from game code: they must not allocate (a temporary std::string built
// from the string_view key would). Counts operator new calls of this program while reading.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/store/SaveStore.h"

namespace {
bool countAllocations = false;
size_t allocations = 0;
}  // namespace

void* operator new(size_t size) {
  if (countAllocations) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace sw {
namespace {

TEST(SaveStoreReads, DoNotAllocate) {
  // Keys longer than any small-string buffer, so that a temporary string would hit the heap.
  const std::string intKey(64, 'i'), floatKey(64, 'f'), stringKey(64, 's'), missingKey(64, 'm');
  auto store = SaveStore::OpenInMemory();
  store->SetInt(intKey, 7);
  store->SetFloat(floatKey, 1.5f);
  store->SetString(stringKey, std::string(100, 'v'));

  int64_t sum = 0;
  countAllocations = true;
  allocations = 0;
  for (const std::string* key : {&intKey, &floatKey, &stringKey, &missingKey}) {
    const std::string_view k = *key;
    sum += store->GetInt(k);
    sum += static_cast<int64_t>(store->GetFloat(k));
    sum += static_cast<int64_t>(store->GetString(k).size());
    sum += store->HasKey(k) ? 1 : 0;
    sum += store->Find(k) != nullptr ? 1 : 0;
  }
  countAllocations = false;
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(sum, 7 + 1 + 100 + 3 + 3);
}

}  // namespace
}  // namespace sw
