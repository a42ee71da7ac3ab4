// UTF-8 decoding for the text layer. Interface strings come from game data and saved names, so a
// broken byte must show as a replacement character rather than stop the text or read past it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sw {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Appends the code points of `text` to `codepoints` and the byte offset where each starts to
// `offsets`. Each ill-formed sequence (stray continuation bytes, overlongs, surrogates, values past
// U+10FFFF, a sequence cut short) becomes one U+FFFD per maximal subpart, as Unicode recommends.
// Returns false when anything was replaced.
bool DecodeUtf8(std::string_view text, std::vector<uint32_t>& codepoints, std::vector<uint32_t>& offsets);

}  // namespace sw
