/*
 * Checks the script parser on text alone, without running a command. A table of bad lines, each
 * set inside an otherwise good script, pins the position and wording of the error. One good script
 * then pins how lines, words and quoted strings become commands.
 */
#include <gtest/gtest.h>

#include "app/Script.h"

namespace sw {
namespace {

struct BadLine {
  const char* text;
  // Counted from 1 with leading spaces included, so "  run" gives 3. It points at the offending
  // word: the surplus 2 of "run 1 2" is at 7, while a missing argument is reported at the command
  // itself.
  int column;
  const char* message;  // a fragment
};

class ScriptRejectTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptRejectTest, BadLineIsNamedWithLineAndColumn) {
  CommandSet commands;
  ScriptError error;
  std::string script = std::string("# a comment\nrun 1\n") + GetParam().text + "\nrun 2\n";
  EXPECT_FALSE(ParseScript(script, commands, error));
  EXPECT_EQ(error.line, 3);
  EXPECT_EQ(error.column, GetParam().column) << error.Str();
  EXPECT_NE(error.message.find(GetParam().message), std::string::npos) << error.Str();
}

// The rows 3600.5 and 216001 sit just past their limits, and 1e19 is beyond even a 64-bit integer.
// Test names use the row's index because the texts hold spaces and signs that gtest does not allow
// in names, so a row inserted midway renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptRejectTest,
    ::testing::Values(BadLine{"jump 3", 1, "unknown command 'jump'"},
                      BadLine{"  run", 3, "usage: run SECONDS"},
                      BadLine{"run -1", 5, "seconds >= 0"},
                      BadLine{"run 1 2", 7, "usage"},
                      BadLine{"frames 2.5", 8, "whole number"},
                      BadLine{"run 1e12", 5, "at most 3600 seconds"},
                      BadLine{"run 1e19", 5, "at most 3600 seconds"},
                      BadLine{"run 3600.5", 5, "at most 3600 seconds"},
                      BadLine{"frames 2147483647", 8, "from 0 to 216000"},
                      BadLine{"frames 216001", 8, "from 0 to 216000"},
                      BadLine{"call Foo", 6, "CLASS.OPERATION"},
                      BadLine{"call Foo.Bar baz", 14, "quoted string"},
                      BadLine{"key press a", 5, "down or up"},
                      BadLine{"key down hyperspace", 10, "unknown key 'hyperspace'"},
                      BadLine{"axis Horizontal 2", 17, "from -1 to 1"},
                      BadLine{"store set int coins ten", 21, "32-bit integer"},
                      BadLine{"store set int coins 99999999999", 21, "32-bit integer"},
                      BadLine{"store set blob k v", 11, "int, float or string"},
                      BadLine{"store drop k", 7, "unknown store command"},
                      BadLine{"clock set 2024-13-01T00:00:00", 11, "date and time"},
                      BadLine{"expect text Label Stuntway", 19, "quoted string"},
                      BadLine{"expect active Label maybe", 21, "true or false"},
                      BadLine{"expect colour Label", 8, "unknown expectation"},
                      BadLine{"print \"scene", 7, "not closed"},
                      BadLine{"press \"a\\q\"", 9, "unknown escape"},
                      BadLine{"quit now", 6, "usage: quit"}),
    [](const auto& info) { return "line" + std::to_string(info.index); });

TEST(ScriptTest, GoodScriptParsesWithQuotedStringsCommentsAndMultiWordNames) {
  CommandSet commands;
  ScriptError error;
  auto cmds = ParseScript(
      "run 0.5   # half a second\n"
      "\n"
      "key down left shift\n"
      "axis Mouse X -0.25\n"
      "call ConsoleProbe.SetLabel \"say \\\"hi\\\" # not a comment\"\n"
      "expect store Langauge 1\n"
      "store set string Tom \"2024-05-17T14:03:09.1234567+02:00\"",
      commands, error);
  ASSERT_TRUE(cmds) << error.Str();
  // Seven lines give six commands, as the blank second line makes none.
  ASSERT_EQ(cmds->size(), 5u + 0u + 1u);
  EXPECT_EQ((*cmds)[0].line, 1);
  EXPECT_EQ((*cmds)[1].line, 3);
  // The command word is not among the arguments, and a name of several words stays split here.
  EXPECT_EQ((*cmds)[1].args.size(), 3u);  // down, left, shift
  // Escaped quotes lose their backslashes, and a # inside quotes does not start a comment.
  EXPECT_EQ((*cmds)[3].args[1].text, "say \"hi\" # not a comment");
  EXPECT_TRUE((*cmds)[3].args[1].quoted);
  EXPECT_EQ((*cmds)[5].args[3].text, "2024-05-17T14:03:09.1234567+02:00");
}

}  // namespace
}  // namespace sw
