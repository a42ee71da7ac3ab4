// The reader's whole value is its first message: it must name the document, the exact path and
// what was wrong, and later problems must not replace it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/content/JsonReader.h"
#include "platform/math/Color.h"

namespace sw {
namespace {

// One bad document paired with the reads that trip over it. The text is parsed first and `read`
// then gets the root object, so a case can fail in the parser, in the root check or in a field
// read. `expected` is compared with the whole error string, which pins the document name, the path
// and the wording together.
struct ProblemCase {
  const char* name;
  std::string_view text;
  // Runs even when parsing has already failed, so it must cope with a root that holds nothing. The
  // syntax cases pass an empty lambda because their message exists before any read.
  std::function<void(JsonObjectReader&)> read;
  std::string expected;
};

// The targets below are captured by reference and shared by the cases, so they carry values over
// from one case to the next. That does no harm here, since just the messages are compared; a case
// that checks a value needs its own target.
TEST(JsonReaderTest, FirstProblemNamesPathAndReason) {
  int i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  Vec3 v;
  Color c;
  std::vector<float> list;
  const ProblemCase cases[] = {
      {"wrong type deep in an array", R"({"vehicles": [{}, {}, {}, {"price": "abc"}]})",
       [&](JsonObjectReader& o) {
         // The first three vehicles have no price, which an optional read accepts in silence. Item
         // 3 holds "abc", so the path has to carry the index 3 and not 0 or the array's size.
         JsonArrayReader a = o.Required("vehicles").AsArray();
         for (size_t k = 0; k < a.Size(); ++k) a.At(k).AsObject().Optional("price", i, IntRange{0, 100000});
       },
       R"(doc: $.vehicles[3].price: expected an integer from 0 to 100000, found "abc")"},
      {"array in object in array", R"({"a": [{"b": [1, 2, "x"]}]})",
       [&](JsonObjectReader& o) { o.Required("a").AsArray().At(0).AsObject().Required("b", list); },
       R"(doc: $.a[0].b[2]: expected a number, found "x")"},
      {"missing required field", R"({"a": 1})", [&](JsonObjectReader& o) { o.Required("b", i); },
       "doc: $.b: required field is missing"},
      {"optional field of the wrong type", R"({"a": "1"})", [&](JsonObjectReader& o) { o.Optional("a", f); },
       R"(doc: $.a: expected a number, found "1")"},
      {"fraction where an integer goes", R"({"n": 2.5})", [&](JsonObjectReader& o) { o.Required("n", i); },
       "doc: $.n: expected an integer, found 2.5"},
      {"integer too big for int", R"({"n": 10000000000})", [&](JsonObjectReader& o) { o.Required("n", i); },
       "doc: $.n: expected an integer, found 10000000000"},
      {"open lower bound", R"({"x": 0})",
       [&](JsonObjectReader& o) { o.Required("x", f, FloatRange::Positive()); },
       "doc: $.x: expected a number greater than 0, found 0"},
      {"open lower and closed upper bound", R"({"x": 11})",
       [&](JsonObjectReader& o) { o.Required("x", f, FloatRange::Positive(10)); },
       "doc: $.x: expected a number greater than 0 and at most 10, found 11"},
      {"closed lower bound", R"({"x": 0.5})",
       [&](JsonObjectReader& o) { o.Required("x", f, FloatRange::AtLeast(1)); },
       "doc: $.x: expected a number of at least 1, found 0.5"},
      {"beyond a float", R"({"x": 1e39})", [&](JsonObjectReader& o) { o.Required("x", f); },
       "doc: $.x: expected a number of at most 3.4e38 in size, found 1e+39"},
      {"vector of two", R"({"v": [1, 2]})", [&](JsonObjectReader& o) { o.Required("v", v); },
       "doc: $.v: expected [x, y, z], found [1,2]"},
      {"colour component out of range", R"({"c": [0.5, 1.5, 0]})",
       [&](JsonObjectReader& o) { o.Required("c", c); },
       "doc: $.c[1]: expected a number from 0 to 1, found 1.5"},
      {"colour of five", R"({"c": [0, 0, 0, 1, 1]})", [&](JsonObjectReader& o) { o.Required("c", c); },
       "doc: $.c: expected a colour [r, g, b] or [r, g, b, a], found [0,0,0,1,1]"},
      {"number for a bool", R"({"b": 1})", [&](JsonObjectReader& o) { o.Required("b", b); },
       "doc: $.b: expected true or false, found 1"},
      {"list too short", R"({"g": [1]})",
       [&](JsonObjectReader& o) { o.Required("g", list, FloatRange::Any(), 2, 8); },
       "doc: $.g: expected an array of 2 to 8 numbers, found [1]"},
      {"array for an object", R"({"o": [1]})", [&](JsonObjectReader& o) { o.Required("o").AsObject(); },
       "doc: $.o: expected an object, found [1]"},
      {"nested array is described, not shown", R"({"l": [[1, 2, 3]]})",
       [&](JsonObjectReader& o) { o.Required("l").AsArray(2, 2); },
       "doc: $.l: expected an array of 2 items, found an array of 1 item"},
      {"root not an object", "[1]", [](JsonObjectReader&) {}, "doc: $: expected an object, found [1]"},
      {"misspelt key", R"({"name": "x", "prise": 3})",
       [&](JsonObjectReader& o) {
         // Both reads must come before RejectUnknownKeys, because asking for a key is what makes
         // it known. "price" is absent from the text, yet the message suggests it for "prise", so
         // suggestions are drawn from the keys asked for and not from those in the document.
         o.Required("name", s);
         o.Optional("price", i);
         o.RejectUnknownKeys();
       },
       R"(doc: $: unknown key "prise" (did you mean "price"?))"},
      {"unknown key with no near miss", R"({"colour": 1})",
       [&](JsonObjectReader& o) {
         // "name" is the one key asked for and is nothing like "colour", so the message ends
         // without a suggestion.
         o.Optional("name", s);
         o.RejectUnknownKeys();
       },
       R"(doc: $: unknown key "colour")"},
      {"first unknown key in the file's order", R"({"zeta": 1, "alpha": 2})",
       [&](JsonObjectReader& o) { o.RejectUnknownKeys(); }, R"(doc: $: unknown key "zeta")"},
      {"unknown key in a nested object", R"({"bike": {"bikepower": 1}})",
       [&](JsonObjectReader& o) {
         // The nested reader keeps its own list of asked keys and its own path, hence `$.bike` in
         // the message. The two spellings differ by the case of one letter, which makes the key
         // unknown but still near enough to suggest.
         JsonObjectReader bike = o.Optional("bike").AsObject();
         bike.Optional("bikePower", f);
         bike.RejectUnknownKeys();
       },
       R"(doc: $.bike: unknown key "bikepower" (did you mean "bikePower"?))"},
      {"key that is not a plain name", R"({"two words": {"x": true}})",
       [&](JsonObjectReader& o) { o.Required("two words").AsObject().Required("x", f); },
       R"(doc: $["two words"].x: expected a number, found true)"},
      {"duplicate key", R"({"a": {"b": 1, "b": 2}})", [](JsonObjectReader&) {}, "doc: $.a.b: duplicate key"},
      {"duplicate key in an array item", R"({"l": [{"k": 1}, [0, {"k": 1, "k": 2}]]})",
       [](JsonObjectReader&) {}, "doc: $.l[1][1].k: duplicate key"},
      {"first of two problems", R"({"a": "x", "b": "y"})",
       [&](JsonObjectReader& o) {
         // Both fields hold text where an integer goes. The message about `b` must not replace the
         // one about `a`.
         o.Required("a", i);
         o.Required("b", i);
       },
       R"(doc: $.a: expected an integer, found "x")"},
      {"children of a wrong value stay quiet", R"({"o": 5, "p": "q"})",
       [&](JsonObjectReader& o) {
         // The value 5 is no object, so AsObject records the problem and still returns a reader
         // that can be used. Reading a required field from it, rejecting its keys and then failing
         // on `p` must leave that first message standing.
         JsonObjectReader inner = o.Required("o").AsObject();
         inner.Required("x", i);
         inner.RejectUnknownKeys();
         o.Required("p", i);
       },
       "doc: $.o: expected an object, found 5"},
      {"long text is cut", R"({"a": "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"})",
       [&](JsonObjectReader& o) { o.Required("a", b); },
       R"(doc: $.a: expected true or false, found "abcdefghijklmnopqrstuvwxyzabcdefghi...")"},
      {"caller's own check", R"({"up": 1000, "down": 1500})",
       [&](JsonObjectReader& o) {
         // Reading 1000 as a float succeeds, so no problem is recorded yet and Fail can store the
         // caller's own. The caller gives just the reason; the document name and path are put in
         // front of it, and Describe supplies the found value as the built-in messages show it.
         JsonValue up = o.Required("up");
         up.Read(f);
         up.Fail("expected more than down, found " + up.Describe());
       },
       "doc: $.up: expected more than down, found 1000"},
      {"syntax error with line and column", "{\n  \"a\": 1,\n  \"b\" 2\n}", [](JsonObjectReader&) {},
       "doc: line 3, column 7: syntax error while parsing object separator - unexpected number literal; "
       "expected ':'"},
      {"end of input inside an array", "{\n\"a\": [1, 2\n", [](JsonObjectReader&) {},
       "doc: line 3, column 1: syntax error while parsing array - unexpected end of input; expected ']'"},
      {"number too big for the parser", "[1e400]", [](JsonObjectReader&) {},
       "doc: $[0]: number overflow parsing '1e400'"},
      {"number too big, deep in the file", R"({"a": [1, {"mass": -1e400}]})", [](JsonObjectReader&) {},
       "doc: $.a[1].mass: number overflow parsing '-1e400'"},
      {"empty document", "", [](JsonObjectReader&) {},
       "doc: line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', "
       "'{', "
       "or a literal"},
  };
  // This `c` hides the Color of the same name above; the lambdas captured the Color before the
  // loop began.
  for (const auto& c : cases) {
    JsonReader reader = JsonReader::FromString(c.text, "doc");
    // For the text "[1]" this call is what reports the problem, as that case's `read` does
    // nothing. Problems met later through `root` show up in `reader`, which is why the checks
    // below ask the reader.
    JsonObjectReader root = reader.RootObject();
    c.read(root);
    EXPECT_FALSE(reader.Ok()) << c.name;
    EXPECT_EQ(reader.Error(), c.expected) << c.name;
  }
}

// Everything is read from one document and Ok is checked once at the end, so a complaint from any
// of the reads, the absent optionals included, would fail the test.
TEST(JsonReaderTest, ReadsEveryKindAndKeepsDefaultsOfAbsentOptionals) {
  JsonReader reader = JsonReader::FromString(
      R"({"i": -3, "f": 2, "b": true, "s": "Mudlark", "v": [1, -2.5, 0], "rgb": [0, 0.5, 1],
          "rgba": [1, 1, 1, 0.25], "list": [-10, 9, 6], "empty": {}})",
      "doc");
  JsonObjectReader o = reader.RootObject();
  // The defaults differ from zero, so a read that cleared an absent field would be noticed.
  int i = 0, missingInt = 7;
  float f = 0, missingFloat = 1.5f;
  bool b = false;
  std::string s;
  Vec3 v;
  Color rgb, rgba;
  std::vector<float> list, missingList{1, 2};
  EXPECT_TRUE(o.Required("i", i, IntRange{-5, 5}));
  EXPECT_TRUE(o.Required("f", f));  // an integer where a number goes
  EXPECT_TRUE(o.Required("b", b));
  EXPECT_TRUE(o.Required("s", s));
  EXPECT_TRUE(o.Required("v", v));
  EXPECT_TRUE(o.Required("rgb", rgb));
  EXPECT_TRUE(o.Required("rgba", rgba));
  EXPECT_TRUE(o.Required("list", list));
  // False here means absent, not wrong: the reader must still be Ok at the end. A caller that has
  // to tell the two apart needs to look at the reader as well as the result.
  EXPECT_FALSE(o.Optional("noInt", missingInt));
  EXPECT_FALSE(o.Optional("noFloat", missingFloat));
  EXPECT_FALSE(o.Optional("noList", missingList));
  // An object with no keys is present; an object that is not in the document is not.
  JsonObjectReader empty = o.Required("empty").AsObject();
  EXPECT_TRUE(empty.Present());
  JsonObjectReader absent = o.Optional("absent").AsObject();
  EXPECT_FALSE(absent.Present());
  absent.Required("x", i);  // nothing to complain about inside something that is not there
  absent.RejectUnknownKeys();
  // The nine keys of the document have each been asked for by now, so this must find nothing.
  // Moved above the reads, it would complain.
  o.RejectUnknownKeys();

  ASSERT_TRUE(reader.Ok()) << reader.Error();
  EXPECT_EQ(i, -3);
  EXPECT_EQ(f, 2.0f);
  EXPECT_TRUE(b);
  EXPECT_EQ(s, "Mudlark");
  EXPECT_EQ(v, Vec3(1, -2.5f, 0));
  // Three components are enough for a colour; alpha then comes out as 1.
  EXPECT_EQ(rgb, (Color{0, 0.5f, 1, 1}));
  EXPECT_EQ(rgba, (Color{1, 1, 1, 0.25f}));
  EXPECT_EQ(list, (std::vector<float>{-10, 9, 6}));
  EXPECT_EQ(missingInt, 7);
  EXPECT_EQ(missingFloat, 1.5f);
  EXPECT_EQ(missingList, (std::vector<float>{1, 2}));
}

// Each array starts with good items and fails later: the list at its second item, the vector at
// its third. A reader that wrote items as it went would leave {1} or (1, 2, 7) behind, so the
// result must be handed over once it is complete.
TEST(JsonReaderTest, WrongValueLeavesTheTargetUnchanged) {
  JsonReader reader = JsonReader::FromString(R"({"list": [1, "x", 3], "v": [1, 2, null]})", "doc");
  JsonObjectReader o = reader.RootObject();
  std::vector<float> list{5};
  Vec3 v{7, 7, 7};
  EXPECT_FALSE(o.Required("list", list));
  // A problem is already recorded by the list, yet this read must still report its own failure
  // through the result.
  EXPECT_FALSE(o.Required("v", v));
  EXPECT_EQ(list, std::vector<float>{5});
  EXPECT_EQ(v, Vec3(7, 7, 7));
}

TEST(JsonReaderTest, Files) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("json_reader_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string good = (dir / "good.json").string(), missing = (dir / "missing.json").string();
  // The stream is a temporary, destroyed at the end of this statement, so the text is flushed and
  // the file closed before the reader opens it.
  std::ofstream(good) << "{\"n\": 4,\n \"s\": 5}\n";

  JsonReader reader = JsonReader::FromFile(good);
  int n = 0;
  JsonObjectReader o = reader.RootObject();
  EXPECT_TRUE(o.Required("n", n));
  EXPECT_EQ(n, 4);
  // A document read from a file goes by its path in messages, where the text cases above use the
  // name they pass in.
  o.Required("s", n, IntRange{0, 3});
  EXPECT_EQ(reader.Error(), good + ": $.s: expected an integer from 0 to 3, found 5");

  EXPECT_EQ(JsonReader::FromFile(missing).Error(),
            missing + ": cannot open the file: No such file or directory");
  // A folder gets its own message, since on Linux opening one for reading can succeed and fail
  // only at the first read.
  EXPECT_EQ(JsonReader::FromFile(dir.string()).Error(), dir.string() + ": is a folder, not a file");
  // A reader whose file could not be opened still hands out a root, which is simply not present.
  EXPECT_FALSE(JsonReader::FromFile(missing).Root().Present());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sw
