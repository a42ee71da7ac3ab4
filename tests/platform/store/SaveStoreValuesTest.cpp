// Values, types and defaults, in memory and after a round trip through the file.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/SaveStore.h"
#include "platform/store/StoreTestSupport.h"

namespace sw {
namespace {

using testing::OpenClean;
using testing::TempDir;

// Reading a value through each typed getter.
struct ReadCase {
  // Shown through SCOPED_TRACE beside a failed expectation, which is the only way to tell which
  // row of the shared table broke.
  const char* name;
  // Runs several times per case, each time on a new store, so it must not depend on earlier state.
  // It has to write the key "k", since that is the one ExpectReads looks up.
  std::function<void(SaveStore&)> write;
  // The three getter results belong together: the getter matching the stored type returns the
  // value, the other two return their defaults 0, 0.0f and "". For SetInt("k", 42) that is 42,
  // 0.0f, "".
  int32_t asInt;
  float asFloat;
  std::string asString;
  const StoreValue* expected;  // null: the key is missing
};

// The cases keep pointers to these constants, so they need static lifetime. The explicit int32_t,
// float and std::string select the variant alternative, which is part of what gets compared.
const StoreValue kInt42{int32_t{42}};
const StoreValue kIntZero{int32_t{0}};
const StoreValue kFloat{2.5f};
const StoreValue kStringSeven{std::string("7")};
const StoreValue kStringEmpty{std::string()};

// Built on the first call and shared by reference afterwards. The order of writes inside a row
// matters: the last three rows change the type of "k", and the getter of the earlier type must
// fall back to its default.
const std::vector<ReadCase>& ReadCases() {
  static const std::vector<ReadCase> cases = {
      {"missing", [](SaveStore&) {}, 0, 0.0f, "", nullptr},
      {"int", [](SaveStore& s) { s.SetInt("k", 42); }, 42, 0.0f, "", &kInt42},
      {"int zero", [](SaveStore& s) { s.SetInt("k", 0); }, 0, 0.0f, "", &kIntZero},
      {"float", [](SaveStore& s) { s.SetFloat("k", 2.5f); }, 0, 2.5f, "", &kFloat},
      // A numeric string is still a string: no parsing across types.
      {"string", [](SaveStore& s) { s.SetString("k", "7"); }, 0, 0.0f, "7", &kStringSeven},
      {"empty string", [](SaveStore& s) { s.SetString("k", ""); }, 0, 0.0f, "", &kStringEmpty},
      {"int then string", [](SaveStore& s) { s.SetInt("k", 42); s.SetString("k", "7"); }, 0, 0.0f, "7",
       &kStringSeven},
      {"string then float", [](SaveStore& s) { s.SetString("k", "7"); s.SetFloat("k", 2.5f); }, 0, 2.5f, "",
       &kFloat},
      {"float then int", [](SaveStore& s) { s.SetFloat("k", 2.5f); s.SetInt("k", 42); }, 42, 0.0f, "", &kInt42},
  };
  return cases;
}

// The getters alone cannot tell a stored zero from a missing key: "missing" and "int zero" both
// read 0, 0.0f and "". HasKey and Find separate them, and comparing the variant also checks the
// stored type.
void ExpectReads(const SaveStore& store, const ReadCase& c) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(store.GetInt("k"), c.asInt);
  // Compared as bits because -0.0f == 0.0f is true; a default of minus zero would slip through a
  // plain float comparison.
  EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat("k")), std::bit_cast<uint32_t>(c.asFloat));
  EXPECT_EQ(store.GetString("k"), c.asString);
  EXPECT_EQ(store.HasKey("k"), c.expected != nullptr);
  const StoreValue* found = store.Find("k");
  // Both sides are reduced to "is there an entry", so the null case passes here and is skipped
  // below. A fatal failure leaves only this helper; the calling test carries on.
  ASSERT_EQ(found != nullptr, c.expected != nullptr);
  if (found) {
    EXPECT_EQ(*found, *c.expected);
  }
  EXPECT_FALSE(store.HasKey("K"));  // keys are case-sensitive
}

// Each case is checked three times with the same expectations: in memory, in a file store before
// Commit, and in a store reopened from that file. A failure at only one stage tells whether the
// value went wrong in memory or on disk.
TEST(SaveStoreValues, EachTypeReadsBackOnlyAsItself) {
  for (const ReadCase& c : ReadCases()) {
    auto memory = SaveStore::OpenInMemory();
    c.write(*memory);
    ExpectReads(*memory, c);

    // A new folder per case, so that a "k" saved by an earlier row cannot make "missing" find
    // something.
    TempDir dir;
    const std::string path = dir / "save.db";
    {
      // The inner scope destroys this store before the path is opened again, so the later reads
      // come from a new store object and not from this one's memory.
      auto store = OpenClean(path);
      ASSERT_NE(store, nullptr);
      c.write(*store);
      ExpectReads(*store, c);
      ASSERT_TRUE(store->Commit());
    }
    auto reopened = OpenClean(path);
    ASSERT_NE(reopened, nullptr);
    ExpectReads(*reopened, c);
  }
}

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST(SaveStoreValues, ValuesAndKeysSurviveReopeningExactly) {
  // Keys must stay distinct, because the number of entries is compared with the size of the dump.
  // The lengths given for strings with a NUL are needed: "a\0b" is 3 bytes and "nul\0key" is 3 + 1
  // + 3 = 7, while construction from the bare literal would stop at the NUL.
  const std::vector<std::pair<std::string, StoreValue>> entries = {
      {"intMin", std::numeric_limits<int32_t>::min()},
      {"intMax", std::numeric_limits<int32_t>::max()},
      {"minusOne", int32_t{-1}},
      {"tenth", 0.1f},
      {"third", 1.0f / 3.0f},
      {"minusZero", -0.0f},
      {"denormal", std::numeric_limits<float>::denorm_min()},
      {"floatMax", std::numeric_limits<float>::max()},
      {"floatLowest", std::numeric_limits<float>::lowest()},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"minusInfinity", -std::numeric_limits<float>::infinity()},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"empty", std::string()},
      {"unicode", std::string("Zürich ✓ 🚗 ñ")},
      {"quotes", std::string("it's \"quoted\"; DROP TABLE kv; --")},
      {"embeddedNul", std::string("a\0b", 3)},
      {"long", std::string(200000, 'x')},
      // Keys: case, unicode, quotes, empty, embedded NUL.
      {"Coins", int32_t{1}},
      {"coins", int32_t{2}},
      {"COINS", 3.0f},
      {"Übung 🚗", std::string("key in unicode")},
      {"it's \"key\"", int32_t{4}},
      {"", int32_t{5}},
      {std::string("nul\0key", 7), int32_t{6}},
  };
  TempDir dir;
  const std::string path = dir / "save.db";
  {
    auto store = OpenClean(path);
    ASSERT_NE(store, nullptr);
    for (const auto& [key, value] : entries) {
      // Turns the variant back into the typed setter call for the alternative it holds. Each entry
      // therefore goes through the public setters, just as a caller would write it.
      std::visit(
          [&, &k = key](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // v is a const reference, so T has to be decayed first; otherwise none of the three
            // comparisons would match and nothing would be written.
            if constexpr (std::is_same_v<T, int32_t>) store->SetInt(k, v);
            if constexpr (std::is_same_v<T, float>) store->SetFloat(k, v);
            if constexpr (std::is_same_v<T, std::string>) store->SetString(k, v);
          },
          value);
    }
    ASSERT_TRUE(store->Commit());
  }
  auto store = OpenClean(path);
  ASSERT_NE(store, nullptr);
  // Catches keys that were merged or dropped: if "Coins" and "coins" shared one entry, 24 entries
  // would come back as 23.
  EXPECT_EQ(store->Dump().size(), entries.size());
  for (const auto& [key, value] : entries) {
    SCOPED_TRACE(key);
    const StoreValue* found = store->Find(key);
    ASSERT_NE(found, nullptr);
    // Has to be fatal and come first: std::get<float> below throws if the stored alternative is
    // not a float.
    ASSERT_EQ(found->index(), value.index());
    if (const auto* f = std::get_if<float>(&value)) {
      // NaN never equals itself, so only being NaN is required here; its payload bits may differ.
      if (std::isnan(*f)) {
        EXPECT_TRUE(std::isnan(std::get<float>(*found)));
      } else {
        EXPECT_EQ(Bits(std::get<float>(*found)), Bits(*f));
      }
    } else {
      EXPECT_EQ(*found, value);
    }
  }
}

TEST(SaveStoreValues, LastWriteOfAKeyWinsInFileAcrossFramesAndWithinOne) {
  // Each step is a list of writes of one frame; the key's final type and value must persist.
  using Write = std::function<void(SaveStore&)>;
  struct Case {
    const char* name;
    // The outer list holds frames, the inner one the writes of a frame in the order they run. Each
    // frame ends in one Commit.
    std::vector<std::vector<Write>> frames;
    StoreValue expected;
  };
  const std::vector<Case> cases = {
      {"int, string, float in separate frames",
       {{[](SaveStore& s) { s.SetInt("k", 1); }},
        {[](SaveStore& s) { s.SetString("k", "x"); }},
        {[](SaveStore& s) { s.SetFloat("k", 1.5f); }}},
       1.5f},
      {"three types within one frame",
       {{[](SaveStore& s) { s.SetFloat("k", 1.5f); }, [](SaveStore& s) { s.SetInt("k", 9); },
         [](SaveStore& s) { s.SetString("k", "last"); }}},
       std::string("last")},
      {"back to a value written before",
       {{[](SaveStore& s) { s.SetInt("k", 5); }},
        {[](SaveStore& s) { s.SetInt("k", 6); }, [](SaveStore& s) { s.SetInt("k", 5); }}},
       int32_t{5}},
      {"string replaced by int",
       {{[](SaveStore& s) { s.SetString("k", std::string(100, 'y')); }}, {[](SaveStore& s) { s.SetInt("k", -7); }}},
       int32_t{-7}},
      {"zero replaces minus zero", {{[](SaveStore& s) { s.SetFloat("k", -0.0f); }}, {[](SaveStore& s) { s.SetFloat("k", 0.0f); }}},
       0.0f},
      {"minus zero replaces zero", {{[](SaveStore& s) { s.SetFloat("k", 0.0f); }}, {[](SaveStore& s) { s.SetFloat("k", -0.0f); }}},
       -0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir / "save.db";
    for (const auto& frame : c.frames) {
      // A reopen between frames: every frame has to stand on its own on disk.
      auto store = OpenClean(path);
      ASSERT_NE(store, nullptr);
      for (const Write& w : frame) w(*store);
      ASSERT_TRUE(store->Commit());
    }
    // One more open after the last frame, so the result is read from the file and not from the
    // store that wrote it.
    auto store = OpenClean(path);
    ASSERT_NE(store, nullptr);
    const StoreValue* found = store->Find("k");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->index(), c.expected.index());
    if (const auto* f = std::get_if<float>(&c.expected)) {
      // The two zero cases depend on this: 0.0f and -0.0f compare equal but differ in the sign
      // bit. A store that skipped writes whose value compares equal would keep the old zero and
      // fail here.
      EXPECT_EQ(Bits(std::get<float>(*found)), Bits(*f));
    } else {
      EXPECT_EQ(*found, c.expected);
    }
  }
}

// Byte order puts capitals before small letters: "A" 0x41, "B" 0x42, "a" 0x61, "b" 0x62. "a2"
// follows its own prefix "a". Six writes leave five entries because "a" is written twice.
TEST(SaveStoreValues, DumpListsEveryEntrySortedByKeyBytes) {
  auto store = SaveStore::OpenInMemory();
  store->SetString("b", "B");
  store->SetInt("a", 1);
  store->SetFloat("B", 2.0f);
  store->SetInt("A", 3);
  store->SetInt("a", 4);  // rewrites do not add entries
  store->SetString("a2", "x");
  const std::vector<StoreEntry> dump = store->Dump();
  std::vector<std::string> keys;
  for (const auto& e : dump) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"A", "B", "a", "a2", "b"}));
  // Fatal, since the indexed reads below would run past the end of a shorter dump.
  ASSERT_EQ(dump.size(), 5u);
  EXPECT_EQ(dump[1].type(), StoreType::Float);
  EXPECT_EQ(dump[2].value, StoreValue(int32_t{4}));
  EXPECT_EQ(dump[4].type(), StoreType::String);
}

TEST(SaveStoreValues, ObserverSeesEveryWriteAfterItIsVisible) {
  auto store = SaveStore::OpenInMemory();
  std::vector<std::pair<std::string, StoreValue>> seen;
  // The observer runs inside the setter call, so Find must already return the new value, including
  // its new type when "coins" turns from int to string.
  store->SetWriteObserver([&](std::string_view key, const StoreValue& value) {
    EXPECT_EQ(*store->Find(key), value);  // the write is already readable
    // The key arrives as a view that owns no bytes, so it is copied before being kept beyond the
    // call.
    seen.emplace_back(std::string(key), value);
  });
  store->SetInt("coins", 10);
  store->SetInt("coins", 10);  // unchanged values are still reported: the console logs writes
  store->SetFloat("volume", 0.5f);
  store->SetString("coins", "many");
  const std::vector<std::pair<std::string, StoreValue>> expected = {
      {"coins", int32_t{10}}, {"coins", int32_t{10}}, {"volume", 0.5f}, {"coins", std::string("many")}};
  // Vector equality checks the count, the order and, through the variant, the type of each
  // reported write.
  EXPECT_EQ(seen, expected);
}

TEST(SaveStoreValues, InMemoryStoreCommitsWithoutAFile) {
  auto store = SaveStore::OpenInMemory();
  EXPECT_FALSE(store->HasPendingWrites());
  store->SetInt("k", 1);
  EXPECT_TRUE(store->HasPendingWrites());
  std::string error;
  EXPECT_TRUE(store->Commit(&error));
  EXPECT_EQ(error, "");
  EXPECT_FALSE(store->HasPendingWrites());
  // Commit clears the pending state but not the contents.
  EXPECT_EQ(store->GetInt("k"), 1);
}

}  // namespace
}  // namespace sw
