// JSON lines are compared byte for byte by tests and tools, so the text itself is what is checked.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/system/Json.h"

namespace sw {
namespace {

// Checks the exact text that JsonEscape, JsonArray and JsonObject produce. The escape and number
// checks are tables of named rows run by one loop, which prints the row's name on a mismatch. The
// number rows build their text while the table is initialised, so their loop only compares
// strings. The object checks nest values by passing the Str() of one builder to the AddRaw of
// another. No state is shared between the tests.
struct EscapeCase {
  const char* name;
  std::string_view input;
  std::string_view expected;
};

TEST(JsonEscapeTest, Table) {
  using namespace std::string_view_literals;
  // An invalid part becomes U+FFFD, seen here as its UTF-8 bytes ef bf bd. How many appear depends
  // on how far the sequence was valid: e2 82 cut short by a quote is one replacement, while e0 80
  // 80 gives three, because 80 may not follow e0 and each byte is then rejected by itself. The NUL
  // row needs the sv suffix, since a view made from a plain literal would end at the NUL.
  const EscapeCase cases[] = {
      {"plain", "abc", R"("abc")"},
      {"empty", "", R"("")"},
      {"quote and backslash", R"(say "hi" \ bye)", R"("say \"hi\" \\ bye")"},
      {"slash kept", "a/b", R"("a/b")"},
      {"newline tab cr", "a\nb\tc\r", R"("a\u000ab\u0009c\u000d")"},
      {"nul inside", "a\0b"sv, R"("a\u0000b")"},
      {"unit separator", "\x1f", R"("\u001f")"},
      {"DEL is not a control char in JSON", "\x7f", "\"\x7f\""},
      {"two-byte utf8", "caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"three-byte utf8", "\xe2\x82\xac 5", "\"\xe2\x82\xac 5\""},
      {"four-byte utf8", "\xf0\x9f\x9a\x97", "\"\xf0\x9f\x9a\x97\""},
      {"stray continuation", "a\x80z", "\"a\xef\xbf\xbdz\""},
      {"invalid lead byte", "\xff", "\"\xef\xbf\xbd\""},
      {"overlong slash", "\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
      {"overlong three-byte", "\xe0\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
      {"surrogate", "\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
      {"above U+10FFFF", "\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
      // A cut-off sequence is one replacement and must not swallow the quote after it.
      {"truncated before quote", "\xe2\x82\"", "\"\xef\xbf\xbd\\\"\""},
      {"truncated at end", "ok\xf0\x9f\x9a", "\"ok\xef\xbf\xbd\""},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonEscape(c.input), c.expected) << c.name;
}

struct NumberCase {
  const char* name;
  // Owned text, because the builder that made it is a temporary and is gone before the loop reads
  // the row.
  std::string text;
  const char* expected;
};

TEST(JsonNumberTest, ShortestRoundTripText) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // A float takes the fewest digits that read back as the same float, so 0.1f gives 0.1, yet the
  // same value widened to double needs 0.10000000149011612. The rows pass only if Add treats the
  // two types apart. Negative zero keeps its sign, as it must to round-trip, and NaN and the
  // infinities become null because JSON has no number for them.
  const NumberCase cases[] = {
      {"0.1f", JsonArray().Add(0.1f).Str(), "[0.1]"},
      {"1.0f", JsonArray().Add(1.0f).Str(), "[1]"},
      {"-0.0f", JsonArray().Add(-0.0f).Str(), "[-0]"},
      {"1e-7f", JsonArray().Add(1e-7f).Str(), "[1e-07]"},
      {"float max", JsonArray().Add(std::numeric_limits<float>::max()).Str(), "[3.4028235e+38]"},
      {"0.1 double", JsonArray().Add(0.1).Str(), "[0.1]"},
      {"0.1f widened", JsonArray().Add(static_cast<double>(0.1f)).Str(), "[0.10000000149011612]"},
      {"-0.0 double", JsonArray().Add(-0.0).Str(), "[-0]"},
      {"large double", JsonArray().Add(1e300).Str(), "[1e+300]"},
      {"NaN", JsonArray().Add(nan).Str(), "[null]"},
      {"NaN float", JsonArray().Add(std::nanf("")).Str(), "[null]"},
      {"infinities", JsonArray().Add(inf).Add(-static_cast<float>(inf)).Str(), "[null,null]"},
      {"int32 extremes", JsonArray().Add(INT32_MIN).Add(INT32_MAX).Str(), "[-2147483648,2147483647]"},
      {"int64 min", JsonArray().Add(INT64_MIN).Str(), "[-9223372036854775808]"},
      {"uint64 max", JsonArray().Add(UINT64_MAX).Str(), "[18446744073709551615]"},
      {"size_t and short", JsonArray().Add(size_t{7}).Add(short{-3}).Str(), "[7,-3]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(JsonObjectTest, InsertionOrderTypesAndNesting) {
  std::string emptyRaw;
  // A null C string must be written as null, not as an empty string; the key "gone" checks it.
  const char* missing = nullptr;
  JsonArray list;
  // AddRaw puts finished JSON in as it stands. Passing the same text to Add would quote and escape
  // it as a string.
  list.Add("a").Add(1).AddRaw(JsonObject().Add("x", true).Str()).AddNull();
  const std::string line = JsonObject()
                               .Add("z", "first")
                               .Add("a", std::string("second"))
                               .Add("flag", false)
                               .Add("n", int64_t{-5})
                               .Add("f", 2.5f)
                               .Add("gone", missing)
                               .AddNull("none")
                               .AddRaw("list", list.Str())
                               .AddRaw("empty", emptyRaw)
                               .Add("k\"ey", 1)
                               .Str();
  // Keys keep the order of the calls, so z stays ahead of a. Empty raw text turns into null, since
  // a key with nothing after its colon would not be valid JSON.
  EXPECT_EQ(line,
            R"({"z":"first","a":"second","flag":false,"n":-5,"f":2.5,"gone":null,"none":null,)"
            R"("list":["a",1,{"x":true},null],"empty":null,"k\"ey":1})");
}

TEST(JsonObjectTest, EmptyContainers) {
  EXPECT_EQ(JsonObject().Str(), "{}");
  EXPECT_EQ(JsonArray().Str(), "[]");
  // An empty builder still yields two brackets, so its text is not empty and AddRaw does not
  // replace it with null.
  EXPECT_EQ(JsonObject().AddRaw("o", JsonObject().Str()).AddRaw("a", JsonArray().Str()).Str(),
            R"({"o":{},"a":[]})");
}

}  // namespace
}  // namespace sw
