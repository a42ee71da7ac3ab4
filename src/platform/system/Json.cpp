/*
 * Builds JSON text by appending to a string. The Add methods of JsonObject and JsonArray go
 * through Key or Next, which write the separator and return the body, and then append one value to
 * it with the json_detail helpers. The body holds no outer brackets; Str adds them. Strings pass
 * through AppendString, which checks UTF-8 as it copies, so a broken string cannot make the output
 * invalid, whereas text given to AddRaw is copied unchecked.
 */
#include "platform/system/Json.h"

#include <cmath>

namespace sw {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the valid UTF-8 sequence at s[i], or 0 when it is invalid. On 0, `bad` is the length
// of the maximal invalid prefix (at least 1), which is replaced by one U+FFFD as Unicode
// recommends, so that a broken byte never swallows the valid text after it.
size_t Utf8Length(std::string_view s, size_t i, size_t& bad) {
  const auto b = static_cast<unsigned char>(s[i]);
  size_t n = 0;
  // Only the second byte's range depends on the lead byte; the third and fourth use 80..BF.
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;  // overlong
    if (b == 0xED) hi = 0x9F;  // UTF-16 surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;  // overlong
    if (b == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    bad = 1;  // stray continuation byte, C0/C1 overlong lead, or F5..FF
    return 0;
  }
  for (size_t k = 1; k < n; ++k) {
    if (i + k >= s.size()) {
      bad = k;
      return 0;
    }
    const auto c = static_cast<unsigned char>(s[i + k]);
    const unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
    // The bytes E2 82 41 fail here at k = 2, so `bad` is 2: the two broken bytes become one U+FFFD
    // and the `A` is read afresh.
    if (c < l || c > h) {
      bad = k;
      return 0;
    }
  }
  return n;
}

}  // namespace

namespace json_detail {

void AppendString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.reserve(out.size() + s.size() + 2);
  out += '"';
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      if (b == '"' || b == '\\') {
        out += '\\';
        out += static_cast<char>(b);
      } else if (b < 0x20) {
        out += "\\u00";
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
      } else {
        out += static_cast<char>(b);
      }
      ++i;
      continue;
    }
    size_t bad = 0;
    const size_t n = Utf8Length(s, i, bad);
    if (n) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      out += kReplacement;
      // `bad` is at least 1 whenever the length is 0, so the loop moves forward on broken input
      // too.
      i += bad;
    }
  }
  out += '"';
}

namespace {
// Shortest text that reads back as the same value; JSON has no NaN or infinity.
template <class T>
void AppendReal(std::string& out, T v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  // The longest double needs 24 characters, as in -2.2250738585072014e-308, so to_chars has room
  // and its error code is not examined.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}
}  // namespace

void AppendDouble(std::string& out, double v) { AppendReal(out, v); }
// Floats keep their own path because 0.1f widened to double would print as 0.10000000149011612.
void AppendFloat(std::string& out, float v) { AppendReal(out, v); }

void AppendInteger(std::string& out, int64_t v) {
  // The longest value, the int64_t minimum, takes 20 characters with its sign.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

}  // namespace json_detail

std::string JsonEscape(std::string_view s) {
  std::string out;
  json_detail::AppendString(out, s);
  return out;
}

// ---- JsonObject

std::string& JsonObject::Key(std::string_view key) {
  // A body with text in it means an earlier entry exists, so the first key gets no comma.
  if (!body_.empty()) body_ += ',';
  json_detail::AppendString(body_, key);
  body_ += ':';
  // The body now ends in a colon, so the caller must append exactly one value before the next Key
  // call.
  return body_;
}

JsonObject& JsonObject::Add(std::string_view key, std::string_view value) {
  json_detail::AppendString(Key(key), value);
  return *this;
}

JsonObject& JsonObject::Add(std::string_view key, const char* value) {
  // Null is caught here because building a string_view from a null pointer is undefined.
  return value ? Add(key, std::string_view(value)) : AddNull(key);
}

JsonObject& JsonObject::Add(std::string_view key, bool value) {
  Key(key) += value ? "true" : "false";
  return *this;
}

JsonObject& JsonObject::Add(std::string_view key, int64_t value) {
  json_detail::AppendInteger(Key(key), value);
  return *this;
}

JsonObject& JsonObject::Add(std::string_view key, int32_t value) {
  return Add(key, static_cast<int64_t>(value));
}

JsonObject& JsonObject::Add(std::string_view key, double value) {
  json_detail::AppendDouble(Key(key), value);
  return *this;
}

JsonObject& JsonObject::Add(std::string_view key, float value) {
  json_detail::AppendFloat(Key(key), value);
  return *this;
}

JsonObject& JsonObject::AddNull(std::string_view key) {
  Key(key) += "null";
  return *this;
}

JsonObject& JsonObject::AddRaw(std::string_view key, std::string_view json) {
  Key(key) += json.empty() ? std::string_view("null") : json;
  return *this;
}

// ---- JsonArray

std::string& JsonArray::Next() {
  if (!body_.empty()) body_ += ',';
  return body_;
}

JsonArray& JsonArray::Add(std::string_view value) {
  json_detail::AppendString(Next(), value);
  return *this;
}

JsonArray& JsonArray::Add(const char* value) { return value ? Add(std::string_view(value)) : AddNull(); }

JsonArray& JsonArray::Add(bool value) {
  Next() += value ? "true" : "false";
  return *this;
}

JsonArray& JsonArray::Add(int64_t value) {
  json_detail::AppendInteger(Next(), value);
  return *this;
}

JsonArray& JsonArray::Add(int32_t value) { return Add(static_cast<int64_t>(value)); }

JsonArray& JsonArray::Add(double value) {
  json_detail::AppendDouble(Next(), value);
  return *this;
}

JsonArray& JsonArray::Add(float value) {
  json_detail::AppendFloat(Next(), value);
  return *this;
}

JsonArray& JsonArray::AddNull() {
  Next() += "null";
  return *this;
}

JsonArray& JsonArray::AddRaw(std::string_view json) {
  // Appending empty text as the first element would leave the body empty, and Next would then
  // write no comma before the second.
  Next() += json.empty() ? std::string_view("null") : json;
  return *this;
}

}  // namespace sw
