/*
 * Turns JSON text into a tree and hands out typed reads that explain their failures. FromFile and
 * FromString both feed Parse, where TreeBuilder builds the tree from nlohmann's SAX events; Root
 * then gives a value from which object and array readers step down to fields. Those values point
 * into the reader's one State, which keeps the tree and a single error, so they must not outlive
 * the reader. The first failure is kept and later ones are dropped. A missing value reads as false
 * without an error, so a caller can read all its fields and check Ok once at the end.
 */
#include "platform/content/JsonReader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <unordered_set>

#include "platform/math/Color.h"
#include "platform/system/Json.h"

namespace sw {

// Ordered so that "the first unknown key" means the first one in the file.
using Json = nlohmann::ordered_json;

// Lives on the heap behind the reader's unique_ptr, so its address, and that of the tree inside,
// stays the same when the reader is moved.
struct JsonValue::State {
  std::string name;
  Json root;
  // Set only after a complete parse; until then Root gives an absent value, whatever is in root.
  bool parsed = false;
  // Empty means no failure so far, which is what Ok tests.
  std::string error;
};

namespace {

// The pointer must be the address of a Json node in the tree and must not be null, so callers test
// node_ first.
const Json& NodeOf(const void* node) { return *static_cast<const Json*>(node); }

std::string NumberText(double v) {
  std::string s;
  json_detail::AppendDouble(s, v);
  return s;
}

// "2 to 10 numbers", "at least 2 items", "3 numbers", "" when any count goes.
std::string CountText(size_t lo, size_t hi, std::string_view noun) {
  // The largest size_t stands for no upper limit.
  const bool noMax = hi == std::numeric_limits<size_t>::max();
  std::string n(noun);
  // Must come first: for 3 and 3 the last line would say "3 to 3 numbers".
  if (lo == hi) return std::to_string(lo) + " " + n;
  if (lo == 0 && noMax) return "";
  if (noMax) return "at least " + std::to_string(lo) + " " + n;
  if (lo == 0) return "at most " + std::to_string(hi) + " " + n;
  return std::to_string(lo) + " to " + std::to_string(hi) + " " + n;
}

// Cuts long text at a character boundary so a message stays short and valid UTF-8.
std::string Shorten(std::string s, bool quoted) {
  constexpr size_t kMax = 40;
  if (s.size() <= kMax) return s;
  // Leaves room for the longer ending: 36 bytes plus the four of ...\" make 40. The loop then
  // steps back while the first byte dropped is a UTF-8 continuation byte, so no character is
  // split.
  size_t cut = kMax - 4;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  s.resize(cut);
  s += quoted ? "...\"" : "...";
  return s;
}

// True for keys that can follow a dot in a path, such as max_hp; an empty key, 2x or a-b is not
// plain. The casts matter because the cctype functions are undefined for negative char values.
bool PlainName(std::string_view key) {
  if (key.empty() || std::isdigit(static_cast<unsigned char>(key[0]))) return false;
  return std::all_of(key.begin(), key.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Edit distance, ignoring case, for "did you mean" on misspelt keys.
size_t Distance(std::string_view a, std::string_view b) {
  // One row of the usual edit-distance table, updated in place. At the start it holds the cost of
  // building each prefix of b from nothing.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous row's value at j - 1, which row[j - 1] no longer has once it is
    // overwritten.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      // The cheapest of dropping a character of a, adding one of b, or matching the two at cost 0
      // or replacing at cost 1. "colour" against "color" comes to 1.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// "line L, column C: reason". nlohmann's own column is off after a look-ahead (it can say
// column 0), so the place is worked out from the count of bytes it had read.
std::string ParseMessage(const Json::parse_error& e, std::string_view text) {
  std::string what = e.what();
  const size_t column = what.find("column ");
  const size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
  const std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
  const size_t p = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
  const size_t line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(p), '\n');
  const size_t lineStart = p == 0 ? 0 : text.rfind('\n', p - 1) + 1;  // npos + 1 is 0
  return "line " + std::to_string(line) + ", column " + std::to_string(p - lineStart + 1) + ": " + reason;
}

// Other parser errors ("number overflow parsing '1e400'") have no place; drop the library's tag.
std::string OtherMessage(const Json::exception& e) {
  std::string what = e.what();
  if (what.rfind("[json.exception.", 0) == 0) {
    const size_t close = what.find("] ");
    if (close != std::string::npos) what.erase(0, close + 2);
  }
  return what;
}

// Builds the tree from the parser's events. Duplicate keys are legal JSON but always a mistake in
// a content file (the parser would keep one value silently), and a number beyond a double is not
// a number we can use: both stop the read with the path of the value. Each open object keeps a
// hash set of its keys, and members are appended without the ordered map's own look-up, so a
// file of n keys is read in time linear in n.
class TreeBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit TreeBuilder(Json& root) : root_(root) {}

  // Each event returns true to let the parser go on; false ends the parse.
  bool null() { return Add(Json(nullptr)); }
  bool boolean(bool v) { return Add(Json(v)); }
  bool number_integer(number_integer_t v) { return Add(Json(v)); }
  bool number_unsigned(number_unsigned_t v) { return Add(Json(v)); }
  bool number_float(number_float_t v, const string_t&) { return Add(Json(v)); }
  bool string(string_t& v) { return Add(Json(std::move(v))); }
  bool binary(binary_t& v) { return Add(Json(Json::binary_t(std::move(v)))); }

  bool start_object(std::size_t) { return Open(Json::object(), false); }
  bool start_array(std::size_t) { return Open(Json::array(), true); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(string_t& k) {
    Frame& top = frames_.back();
    // insert copies k, so k is still whole for the moves below. On a duplicate the key is stored
    // before PathHere runs, so the path ends in the repeated key.
    if (!top.keys.insert(k).second) {
      top.key = std::move(k);
      return Stop(PathHere() + ": duplicate key");
    }
    top.key = std::move(k);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const Json::exception& e) {
    // A syntax error is kept as it is, because its line and column need the text, which only Parse
    // has. Other errors get a path instead.
    if (const auto* p = dynamic_cast<const Json::parse_error*>(&e)) parseError.emplace(*p);
    else stopped = PathHere(true) + ": " + OtherMessage(e);  // a number beyond a double: its place
    return false;
  }

  std::string stopped;                        // the path and reason of a value we refused
  std::optional<Json::parse_error> parseError;  // the text is not JSON

 private:
  // One open object or array. node points into the parent's storage, which could move if the
  // parent grew, but events go to the innermost frame only, so the parent gets nothing new until
  // this frame is popped.
  struct Frame {
    Json* node;
    bool array;
    // Index of the last item placed in an array, -1 before the first; objects leave it at -1.
    long index;
    std::string key;  // the key being read, in an object
    std::unordered_set<std::string> keys;
  };

  bool Stop(std::string why) {
    stopped = std::move(why);
    return false;
  }

  // Puts a finished value where the parse is; returns where it went.
  Json* Place(Json&& value) {
    if (frames_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Frame& top = frames_.back();
    if (top.array) {
      ++top.index;
      auto& items = top.node->get_ref<Json::array_t&>();
      items.push_back(std::move(value));
      return &items.back();
    }
    // Not the ordered map's emplace: it searches every member first, and the key is known new.
    auto& members = top.node->get_ref<Json::object_t&>();
    members.Container::emplace_back(top.key, std::move(value));
    return &members.back().second;
  }

  bool Add(Json&& value) {
    Place(std::move(value));
    return true;
  }

  // The empty container goes into the tree first and is filled in place through node, so Close has
  // nothing to copy and only drops the frame.
  bool Open(Json&& container, bool array) {
    Json* node = Place(std::move(container));
    frames_.push_back({node, array, -1, {}, {}});
    return true;
  }

  bool Close() {
    frames_.pop_back();
    return true;
  }

  // Where the parse is; `pending`: at a value not placed yet, which would be the next item of
  // an array.
  std::string PathHere(bool pending = false) const {
    std::string path = "$";
    for (const Frame& f : frames_) {
      if (f.array) {
        path += '[';
        // Only the innermost array can have a pending item. In [1, 1e400] the index is 0 after the
        // 1, so the refused number is reported at $[1].
        path += std::to_string(f.index + (pending && &f == &frames_.back() ? 1 : 0));
        path += ']';
      } else {
        path += JsonPathStep(f.key);
      }
    }
    return path;
  }

  Json& root_;
  std::vector<Frame> frames_;
};

}  // namespace

// Gives .hp for the key hp, and an escaped form in brackets for a key that is not plain, so a key
// with a dot in it cannot be taken for two steps.
std::string JsonPathStep(std::string_view key) {
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + temporary string.
  std::string step;
  if (PlainName(key)) {
    step += '.';
    step += key;
  } else {
    step += '[';
    step += JsonEscape(key);
    step += ']';
  }
  return step;
}

// --- ranges ----------------------------------------------------------------------------------

bool FloatRange::Contains(double v) const {
  // NaN lies in no range, even one without bounds.
  if (std::isnan(v)) return false;
  if (minExclusive ? !(v > min) : !(v >= min)) return false;
  if (maxExclusive ? !(v < max) : !(v <= max)) return false;
  return true;
}

// An infinite bound counts as no bound and is left out. A range closed at both ends gets the short
// "from A to B"; one with an open end spells out each side, as in "a number greater than A and at
// most B".
std::string FloatRange::Describe() const {
  const bool hasMin = std::isfinite(min), hasMax = std::isfinite(max);
  if (hasMin && hasMax && !minExclusive && !maxExclusive) {
    return "a number from " + NumberText(min) + " to " + NumberText(max);
  }
  const std::string lower = (minExclusive ? "greater than " : "at least ") + NumberText(min);
  const std::string upper = (maxExclusive ? "less than " : "at most ") + NumberText(max);
  if (hasMin && hasMax) return "a number " + lower + " and " + upper;
  if (hasMin) return (minExclusive ? "a number " : "a number of ") + lower;
  if (hasMax) return (maxExclusive ? "a number " : "a number of ") + upper;
  return "a number";
}

namespace {

// A bound at or beyond the int32 limit counts as none. Read(int) narrows the range before it asks
// for this text, so a wider range still reads as "an integer".
std::string DescribeIntRange(const IntRange& r) {
  const bool hasMin = r.min > std::numeric_limits<int32_t>::min();
  const bool hasMax = r.max < std::numeric_limits<int32_t>::max();
  if (hasMin && hasMax) return "an integer from " + std::to_string(r.min) + " to " + std::to_string(r.max);
  if (hasMin) return "an integer of at least " + std::to_string(r.min);
  if (hasMax) return "an integer of at most " + std::to_string(r.max);
  return "an integer";
}

}  // namespace

// --- JsonValue -------------------------------------------------------------------------------

void JsonValue::Fail(std::string_view reason) const {
  // Later failures often follow from the first, so only the first is recorded.
  if (!state_ || !state_->error.empty()) return;
  state_->error = state_->name + ": " + path_ + ": " + std::string(reason);
}

// An absent value returns false without a message, whatever ok is; Required has already reported
// it if it mattered. Callers may therefore pass a check that starts with node_.
bool JsonValue::Expect(bool ok, std::string_view expected) const {
  if (!node_) return false;
  if (!ok) Fail("expected " + std::string(expected) + ", found " + Describe());
  return ok;
}

std::string JsonValue::Describe() const {
  if (!node_) return "nothing";
  const Json& j = NodeOf(node_);
  if (j.is_object()) return j.empty() ? "an empty object" : "an object";
  if (j.is_array()) {
    // A short list of numbers reads best as itself: "found [1,2]".
    const bool flat = std::none_of(j.begin(), j.end(), [](const Json& e) { return e.is_structured(); });
    // The replace handler puts a substitute for invalid UTF-8 where dump would otherwise throw
    // while an error is being reported.
    std::string text = flat ? j.dump(-1, ' ', false, Json::error_handler_t::replace) : "";
    if (flat && text.size() <= 40) return text;
    return "an array of " + std::to_string(j.size()) + (j.size() == 1 ? " item" : " items");
  }
  // Tells Shorten whether the cut takes off a closing quote that must be put back.
  return Shorten(j.dump(-1, ' ', false, Json::error_handler_t::replace), j.is_string());
}

// On failure out keeps its value, so a caller can put a default there first; the other Read
// overloads do the same. A number written as 3.0 is stored as a float and is refused.
bool JsonValue::Read(int& out, IntRange range) const {
  if (!node_) return false;
  const Json& j = NodeOf(node_);
  // Narrowing the range to int first means that a value which passes the check cannot be changed
  // by the cast at the end.
  range.min = std::max<int64_t>(range.min, std::numeric_limits<int>::min());
  range.max = std::min<int64_t>(range.max, std::numeric_limits<int>::max());
  bool ok = false;
  int64_t v = 0;
  // Must be tested before is_number_integer, which is true for unsigned numbers too. Reading
  // 18446744073709551615 as int64_t would wrap to -1 and could pass the range.
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    ok = u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    v = ok ? static_cast<int64_t>(u) : 0;
  } else if (j.is_number_integer()) {
    v = j.get<int64_t>();
    ok = true;
  }
  ok = ok && v >= range.min && v <= range.max;
  if (!Expect(ok, DescribeIntRange(range))) return false;
  out = static_cast<int>(v);
  return true;
}

bool JsonValue::Read(float& out, FloatRange range) const {
  if (!node_) return false;
  const Json& j = NodeOf(node_);
  const double v = j.is_number() ? j.get<double>() : std::nan("");
  // A float field cannot hold more than this, whatever the range says.
  const bool fits = std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
  // With no upper bound, 1e39 is within the range but too big for a float, and the range's own
  // text would not explain the refusal. If the range excludes it as well, the range is what gets
  // reported below.
  if (j.is_number() && !fits && range.Contains(v)) {
    return Expect(false, "a number of at most 3.4e38 in size");
  }
  if (!Expect(fits && range.Contains(v), range.Describe())) return false;
  out = static_cast<float>(v);
  return true;
}

bool JsonValue::Read(bool& out) const {
  // node_ is tested first because NodeOf would dereference a null pointer. Nothing is converted: 1
  // or "true" is refused.
  if (!Expect(node_ && NodeOf(node_).is_boolean(), "true or false")) return false;
  out = NodeOf(node_).get<bool>();
  return true;
}

bool JsonValue::Read(std::string& out) const {
  if (!Expect(node_ && NodeOf(node_).is_string(), "a string")) return false;
  out = NodeOf(node_).get<std::string>();
  return true;
}

bool JsonValue::Read(std::vector<float>& out, FloatRange each, size_t minCount, size_t maxCount) const {
  if (!node_) return false;
  const Json& j = NodeOf(node_);
  const std::string count = CountText(minCount, maxCount, "numbers");
  const std::string expected = count.empty() ? "an array of numbers" : "an array of " + count;
  if (!Expect(j.is_array() && j.size() >= minCount && j.size() <= maxCount, expected)) return false;
  // Items go into a separate vector, so out is untouched if a later one fails.
  std::vector<float> values(j.size());
  JsonArrayReader items = AsArray();
  for (size_t i = 0; i < values.size(); ++i) {
    // The item reports its own failure, so the message carries its index, such as [2], and not
    // just the array's path.
    if (!items.At(i).Read(values[i], each)) return false;
  }
  out = std::move(values);
  return true;
}

bool JsonValue::Read(Vec3& out, FloatRange each) const {
  std::vector<float> v;
  // Checks the shape here only to get the clearer "[x, y, z]" in the message; the general read
  // would say "an array of 3 numbers". An absent value goes on to that read, which returns false
  // quietly.
  if (node_ && !(NodeOf(node_).is_array() && NodeOf(node_).size() == 3)) {
    return Expect(false, "[x, y, z]");
  }
  if (!Read(v, each, 3, 3)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool JsonValue::Read(Color& out) const {
  std::vector<float> v;
  // 0 for an absent value and for anything that is not an array; the node_ test on the next line
  // keeps the absent one from being reported.
  const size_t n = node_ && NodeOf(node_).is_array() ? NodeOf(node_).size() : 0;
  if (node_ && n != 3 && n != 4) return Expect(false, "a colour [r, g, b] or [r, g, b, a]");
  if (!Read(v, FloatRange::Between(0, 1), 3, 4)) return false;
  // Alpha is 1 when left out, so [1, 0.5, 0] is read as opaque.
  out = {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
  return true;
}

JsonObjectReader JsonValue::AsObject() const {
  if (!Expect(node_ && NodeOf(node_).is_object(), "an object")) {
    // Hands back a reader with no node but the same path, so the caller can go on without a check:
    // each member looks absent and the first error stands.
    return JsonObjectReader(JsonValue(state_, nullptr, path_));
  }
  return JsonObjectReader(*this);
}

JsonArrayReader JsonValue::AsArray(size_t minCount, size_t maxCount) const {
  const std::string count = CountText(minCount, maxCount, "items");
  const bool ok = node_ && NodeOf(node_).is_array() && NodeOf(node_).size() >= minCount &&
                  NodeOf(node_).size() <= maxCount;
  if (!Expect(ok, count.empty() ? "an array" : "an array of " + count)) {
    // As with AsObject, the reader has no node; its Size is 0, so a loop over the items does
    // nothing.
    return JsonArrayReader(JsonValue(state_, nullptr, path_));
  }
  return JsonArrayReader(*this);
}

// --- objects and arrays ----------------------------------------------------------------------

JsonValue JsonObjectReader::Member(std::string_view key) {
  // Recorded even when the file lacks the key, since this list is what RejectUnknownKeys takes as
  // known and suggests from.
  known_.emplace_back(key);
  std::string path = value_.path_ + JsonPathStep(key);
  if (!value_.node_) return JsonValue(value_.state_, nullptr, std::move(path));
  const Json& j = NodeOf(value_.node_);
  const auto it = j.find(std::string(key));
  // An absent member still carries its path, which lets Required name the field that is missing.
  return JsonValue(value_.state_, it == j.end() ? nullptr : &*it, std::move(path));
}

JsonValue JsonObjectReader::Required(std::string_view key) {
  JsonValue v = Member(key);
  // Silent when the object itself is absent, so a missing optional object does not report its
  // required fields.
  if (value_.Present() && !v.Present()) v.Fail("required field is missing");
  return v;
}

JsonValue JsonObjectReader::Optional(std::string_view key) { return Member(key); }

// Call it after all the members have been asked for: a key not yet requested counts as unknown. It
// stops at the first unknown key, as only one error is kept.
void JsonObjectReader::RejectUnknownKeys() const {
  if (!value_.node_) return;
  for (const auto& [key, unused] : NodeOf(value_.node_).items()) {
    (void)unused;
    if (std::find(known_.begin(), known_.end(), key) != known_.end()) continue;
    std::string reason = "unknown key " + JsonEscape(key);
    const std::string* best = nullptr;
    // The comparison is strict, so a distance of 1 or 2 gives a suggestion and 3 does not. On a
    // tie the key asked for earlier wins.
    size_t bestDistance = 3;  // suggest only near misses
    for (const std::string& k : known_) {
      const size_t d = Distance(key, k);
      if (d < bestDistance) bestDistance = d, best = &k;
    }
    if (best) reason += " (did you mean " + JsonEscape(*best) + "?)";
    value_.Fail(reason);
    return;
  }
}

size_t JsonArrayReader::Size() const { return value_.node_ ? NodeOf(value_.node_).size() : 0; }

JsonValue JsonArrayReader::At(size_t i) const {
  std::string path = value_.path_ + "[" + std::to_string(i) + "]";
  // Needed before the access below, because the const operator[] does not check its index. Past
  // the end the result is an absent value, so reading it returns false without an error.
  if (i >= Size()) return JsonValue(value_.state_, nullptr, std::move(path));
  return JsonValue(value_.state_, &NodeOf(value_.node_)[i], std::move(path));
}

// --- the document ----------------------------------------------------------------------------

JsonReader::JsonReader() : state_(std::make_unique<JsonValue::State>()) {}
// The move operations and the destructor are defined here because unique_ptr needs the complete
// State to delete it.
JsonReader::JsonReader(JsonReader&&) noexcept = default;
JsonReader& JsonReader::operator=(JsonReader&&) noexcept = default;
JsonReader::~JsonReader() = default;

// name is only the prefix of error messages. The text need not outlive the call, as the tree owns
// its strings.
JsonReader JsonReader::FromString(std::string_view text, std::string name) {
  JsonReader r;
  r.state_->name = std::move(name);
  r.Parse(text);
  return r;
}

JsonReader JsonReader::FromFile(const std::string& path) {
  JsonReader r;
  r.state_->name = path;
  std::error_code ec;
  // Tested first because on some systems a folder opens as a stream and fails only when read. With
  // ec the test does not throw; if it fails, the open below reports the problem.
  if (std::filesystem::is_directory(path, ec)) {
    r.state_->error = path + ": is a folder, not a file";
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.state_->error = path + ": cannot open the file: " + std::strerror(errno);
    return r;
  }
  std::ostringstream text;
  // An empty file sets the fail bit on text, not on in, and leaves an empty string, which Parse
  // then reports as a syntax error.
  text << in.rdbuf();
  if (in.bad()) {
    r.state_->error = path + ": cannot read the file: " + std::strerror(errno);
    return r;
  }
  r.Parse(text.str());
  return r;
}

void JsonReader::Parse(std::string_view text) {
  TreeBuilder builder(state_->root);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const Json::exception& e) {
    state_->error = state_->name + ": " + OtherMessage(e);
    return;
  }
  // The tree may be half built here, but parsed is still false, so Root does not give it out.
  if (builder.parseError) {
    state_->error = state_->name + ": " + ParseMessage(*builder.parseError, text);
    return;
  }
  // Covers a duplicate key and a number beyond a double, both described in stopped; the general
  // wording is for a parse that ended without a reason.
  if (!ok || !builder.stopped.empty()) {
    state_->error = state_->name + ": " + (builder.stopped.empty() ? "cannot be read" : builder.stopped);
    state_->root = Json();
    return;
  }
  state_->parsed = true;
}

// Also turns false when a later typed read fails, so check it after the fields are read and not
// only after loading.
bool JsonReader::Ok() const { return state_->error.empty(); }

const std::string& JsonReader::Error() const { return state_->error; }

// After a failed parse the root is absent, so reads from it return false and the parse error stays
// the one reported.
JsonValue JsonReader::Root() const {
  return JsonValue(state_.get(), state_->parsed ? &state_->root : nullptr, "$");
}

}  // namespace sw
