// A checked reader for the game's content files (vehicles, courses). It parses a whole document,
// then the loader walks it with typed getters that know their JSON path. The first problem found
// is kept as one line, "NAME: $.vehicles[3].price: expected an integer from 0 to 100000, found
// "abc"", so a bad file is reported precisely and never crashes the game. Later problems are not
// recorded: fixing the first one often fixes those too.
//
// Handles (JsonValue, JsonObjectReader, JsonArrayReader) point into the reader's document and
// must not outlive it. A handle to something absent (an optional field that is not there, or the
// child of a value that had the wrong type) reads nothing and reports nothing, so a loader can
// walk on after a problem without checking at every step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Vector.h"

namespace sw {

struct Color;

struct IntRange {
  int64_t min = std::numeric_limits<int32_t>::min();
  int64_t max = std::numeric_limits<int32_t>::max();
};

// Bounds for numbers; either end may be open (exclusive) or absent (infinite).
struct FloatRange {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool minExclusive = false;
  bool maxExclusive = false;

  static constexpr FloatRange Any() { return {}; }
  static constexpr FloatRange Between(double lo, double hi) { return {lo, hi, false, false}; }
  // Greater than 0 (sizes, masses, divisors), optionally with an upper bound.
  static constexpr FloatRange Positive(double hi = std::numeric_limits<double>::infinity()) {
    return {0, hi, true, false};
  }
  static constexpr FloatRange AtLeast(double lo) {
    return {lo, std::numeric_limits<double>::infinity(), false, false};
  }
  bool Contains(double v) const;
  std::string Describe() const;  // "a number from 0 to 1", "a number greater than 0", ...
};

class JsonReader;
class JsonObjectReader;
class JsonArrayReader;

class JsonValue {
 public:
  JsonValue() = default;

  // There is a value here (it may still have the wrong type).
  bool Present() const { return node_ != nullptr; }
  const std::string& Path() const { return path_; }
  // Records "NAME: PATH: reason" unless a problem is already recorded.
  void Fail(std::string_view reason) const;

  // The readers below store into `out` and return true only for a present value of the right
  // type and range; otherwise `out` is left unchanged and a present value records its problem.
  bool Read(int& out, IntRange range = {}) const;
  bool Read(float& out, FloatRange range = {}) const;
  bool Read(bool& out) const;
  bool Read(std::string& out) const;
  bool Read(Vec3& out, FloatRange each = {}) const;  // [x, y, z]
  bool Read(Color& out) const;                       // [r, g, b] or [r, g, b, a], each 0..1; alpha 1
  bool Read(std::vector<float>& out, FloatRange each = {}, size_t minCount = 0,
            size_t maxCount = std::numeric_limits<size_t>::max()) const;

  // Wrong types record a problem and give an absent handle.
  JsonObjectReader AsObject() const;
  JsonArrayReader AsArray(size_t minCount = 0, size_t maxCount = std::numeric_limits<size_t>::max()) const;

  // The value as short JSON text for messages: scalars as written (long strings cut), containers
  // as "an object" / "an array".
  std::string Describe() const;

 private:
  friend class JsonReader;
  friend class JsonObjectReader;
  friend class JsonArrayReader;
  struct State;
  JsonValue(State* state, const void* node, std::string path)
      : state_(state), node_(node), path_(std::move(path)) {}
  bool Expect(bool ok, std::string_view expected) const;  // records "expected X, found Y" when !ok

  State* state_ = nullptr;
  const void* node_ = nullptr;  // the parsed value; its type stays inside JsonReader.cpp
  std::string path_;
};

class JsonObjectReader {
 public:
  JsonObjectReader() = default;

  bool Present() const { return value_.Present(); }
  const std::string& Path() const { return value_.Path(); }
  void Fail(std::string_view reason) const { value_.Fail(reason); }

  // Both mark `key` as known to this object. A missing required key records a problem; a missing
  // optional one gives an absent handle.
  JsonValue Required(std::string_view key);
  JsonValue Optional(std::string_view key);
  template <class T, class... Rule>
  bool Required(std::string_view key, T& out, const Rule&... rule) {
    return Required(key).Read(out, rule...);
  }
  // `out` keeps its value (the default) when the key is missing.
  template <class T, class... Rule>
  bool Optional(std::string_view key, T& out, const Rule&... rule) {
    return Optional(key).Read(out, rule...);
  }

  // Records the first key, in the file's order, that no Required/Optional call named: a misspelt
  // field must not be ignored silently.
  void RejectUnknownKeys() const;

 private:
  friend class JsonValue;
  explicit JsonObjectReader(JsonValue value) : value_(std::move(value)) {}
  JsonValue Member(std::string_view key);

  JsonValue value_;
  std::vector<std::string> known_;
};

class JsonArrayReader {
 public:
  JsonArrayReader() = default;

  bool Present() const { return value_.Present(); }
  const std::string& Path() const { return value_.Path(); }
  void Fail(std::string_view reason) const { value_.Fail(reason); }
  size_t Size() const;           // 0 when absent
  JsonValue At(size_t i) const;  // absent when out of range

 private:
  friend class JsonValue;
  explicit JsonArrayReader(JsonValue value) : value_(std::move(value)) {}

  JsonValue value_;
};

class JsonReader {
 public:
  // `name` (the path for files) starts every message. A document that cannot be read or parsed
  // has its problem recorded ("NAME: line L, column C: reason") and an absent root.
  static JsonReader FromFile(const std::string& path);
  static JsonReader FromString(std::string_view text, std::string name);

  JsonReader(JsonReader&&) noexcept;
  JsonReader& operator=(JsonReader&&) noexcept;
  ~JsonReader();

  bool Ok() const;
  const std::string& Error() const;  // the first problem, empty while Ok()
  JsonValue Root() const;
  JsonObjectReader RootObject() const { return Root().AsObject(); }

 private:
  JsonReader();
  void Parse(std::string_view text);

  std::unique_ptr<JsonValue::State> state_;
};

// `key` as a step of a JSON path: ".price", or ["two words"] when it is not a plain name.
std::string JsonPathStep(std::string_view key);

}  // namespace sw
