// Broken bytes in interface strings become U+FFFD, one per maximal subpart, never a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/Utf8.h"

namespace sw {
namespace {

TEST(Utf8Test, DecodesAndReplacesIllFormedSequences) {
  struct Case {
    std::string bytes;
    std::vector<uint32_t> codepoints;
    std::vector<uint32_t> offsets;
    bool valid;
  };
  const uint32_t R = kReplacementChar;
  const Case cases[] = {
      {"A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", {'A', 0xE9, 0x4E2D, 0x1F600}, {0, 1, 3, 6}, true},
      {"", {}, {}, true},
      {"\xFF", {R}, {0}, false},
      {"A\xC3", {'A', R}, {0, 1}, false},                       // cut short at the end
      {"\xC0\xAF", {R, R}, {0, 1}, false},                      // overlong lead byte, stray continuation
      {"\xE0\x80\x80", {R, R, R}, {0, 1, 2}, false},            // overlong three-byte form
      {"\xED\xA0\x80" "B", {R, R, R, 'B'}, {0, 1, 2, 3}, false},  // a surrogate
      {"\xF4\x90\x80\x80", {R, R, R, R}, {0, 1, 2, 3}, false},  // past U+10FFFF
      {"\xE4\xB8" "A", {R, 'A'}, {0, 2}, false},                // maximal subpart: one replacement
      {"\xF0\x9F\x98", {R}, {0}, false},
      {"\x80\x80", {R, R}, {0, 1}, false},
  };
  for (const auto& c : cases) {
    std::vector<uint32_t> cps, offsets;
    EXPECT_EQ(DecodeUtf8(c.bytes, cps, offsets), c.valid) << testing::PrintToString(c.bytes);
    EXPECT_EQ(cps, c.codepoints) << testing::PrintToString(c.bytes);
    EXPECT_EQ(offsets, c.offsets) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace sw
