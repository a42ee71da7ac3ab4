// One JSON object per line: the event log, the console and headless runs write these, and tests
// compare them as text, so the output must be the same bytes on every run and platform.
//
// Numbers: integers as decimal; double and float as the shortest text that reads back to the same
// value (std::to_chars), so 0.1f prints `0.1`, 1.0f prints `1` and -0.0 prints `-0`. NaN and
// infinities have no JSON form and print `null`.
// Keys keep insertion order and are not deduplicated: adding a key twice writes it twice.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace sw {

// `s` as a JSON string literal, quotes included. Escapes `"`, `\` and control characters (as
// \u00xx); valid UTF-8 passes through unchanged, each invalid sequence becomes U+FFFD.
std::string JsonEscape(std::string_view s);

namespace json_detail {

// Integer types beyond int32_t/int64_t (size_t, unsigned, long long, ...) without making
// Add(key, 5u) ambiguous between the int, float and bool overloads. Characters are not numbers.
template <class T>
concept OtherInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                       !std::same_as<T, char8_t> && !std::same_as<T, char16_t> &&
                       !std::same_as<T, char32_t> && !std::same_as<T, wchar_t> &&
                       !std::same_as<T, int32_t> && !std::same_as<T, int64_t>;

template <class T>
std::string IntegerText(T v) {
  char buf[48];  // room for 128-bit integers too
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

void AppendString(std::string& out, std::string_view s);
void AppendDouble(std::string& out, double v);
void AppendFloat(std::string& out, float v);
void AppendInteger(std::string& out, int64_t v);

}  // namespace json_detail

class JsonObject {
 public:
  JsonObject& Add(std::string_view key, std::string_view value);
  JsonObject& Add(std::string_view key, const char* value);  // null pointer -> null
  JsonObject& Add(std::string_view key, bool value);
  JsonObject& Add(std::string_view key, int64_t value);
  JsonObject& Add(std::string_view key, int32_t value);
  JsonObject& Add(std::string_view key, double value);
  JsonObject& Add(std::string_view key, float value);
  template <json_detail::OtherInteger T>
  JsonObject& Add(std::string_view key, T value) {
    return AddRaw(key, json_detail::IntegerText(value));
  }
  JsonObject& AddNull(std::string_view key);
  // `json` must already be valid JSON (a nested object or array); empty text becomes null so that
  // the line stays parseable.
  JsonObject& AddRaw(std::string_view key, std::string_view json);

  std::string Str() const { return "{" + body_ + "}"; }
  bool Empty() const { return body_.empty(); }

 private:
  std::string& Key(std::string_view key);  // appends the separator and `"key":`

  std::string body_;
};

class JsonArray {
 public:
  JsonArray& Add(std::string_view value);
  JsonArray& Add(const char* value);  // null pointer -> null
  JsonArray& Add(bool value);
  JsonArray& Add(int64_t value);
  JsonArray& Add(int32_t value);
  JsonArray& Add(double value);
  JsonArray& Add(float value);
  template <json_detail::OtherInteger T>
  JsonArray& Add(T value) {
    return AddRaw(json_detail::IntegerText(value));
  }
  JsonArray& AddNull();
  JsonArray& AddRaw(std::string_view json);  // as JsonObject::AddRaw

  std::string Str() const { return "[" + body_ + "]"; }
  bool Empty() const { return body_.empty(); }

 private:
  std::string& Next();  // appends the separator

  std::string body_;
};

}  // namespace sw
