/*
 * Walks the bytes once: the lead byte sets the sequence length and the range allowed for the
 * second byte, then each continuation byte adds six bits. Both vectors grow together, one offset
 * per code point, and are not cleared here, so a caller starting a new text must empty them first.
 */
#include "platform/text/Utf8.h"

namespace sw {

bool DecodeUtf8(std::string_view text, std::vector<uint32_t>& codepoints, std::vector<uint32_t>& offsets) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  bool valid = true;
  size_t i = 0;
  while (i < n) {
    const unsigned b = s[i];
    offsets.push_back(static_cast<uint32_t>(i));
    if (b < 0x80) {
      codepoints.push_back(b);
      ++i;
      continue;
    }
    // Length and the allowed range of the second byte (the table of well-formed sequences);
    // the narrowed ranges exclude overlongs, surrogates and values past U+10FFFF.
    int length = 0;
    unsigned lo = 0x80, hi = 0xBF;
    uint32_t cp = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3, cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4, cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    }
    if (length == 0) {
      codepoints.push_back(kReplacementChar);
      valid = false;
      ++i;
      continue;
    }
    size_t j = i + 1;
    for (int k = 1; k < length; ++k, ++j) {
      const unsigned c = j < n ? s[j] : 0;
      const bool ok = k == 1 ? (c >= lo && c <= hi) : (c >= 0x80 && c <= 0xBF);
      if (j >= n || !ok) break;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (j - i == static_cast<size_t>(length)) {
      codepoints.push_back(cp);
    } else {
      codepoints.push_back(kReplacementChar);
      valid = false;
    }
    // After a broken sequence, decoding resumes at the first byte that did not fit, so bytes E2 82
    // 41 give one U+FFFD and then "A".
    i = j;
  }
  return valid;
}

}  // namespace sw
