// The script console's language: one command per line, '#' starts a comment, "quoted strings"
// with \" and \\ escapes. A whole script is checked before anything runs; a bad line is named
// with its line and column.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sw {

struct Token {
  std::string text;
  int column = 1;      // 1-based, where the token starts
  bool quoted = false;
};

struct ScriptError {
  int line = 0;
  int column = 0;
  std::string message;
  std::string Str() const;  // "line L, column C: message"
};

struct Command {
  int line = 0;
  std::string name;          // "run", "key", "store", "expect", ...
  std::vector<Token> args;   // after the name
  std::string source;        // the line as written, for messages
};

// Splits one line into tokens; nullopt and `error` on an unclosed quote or a bad escape.
std::optional<std::vector<Token>> Tokenize(std::string_view line, int lineNumber, ScriptError& error);

// The commands the console knows and how each checks its arguments. Later systems add theirs.
class CommandSet {
 public:
  // Returns an error message (with the offending token's column in `column`) or empty when fine.
  using Checker = std::function<std::string(const Command&, int& column)>;
  CommandSet();  // the built-in commands
  CommandSet(const CommandSet&) = delete;  // its checkers refer to it
  CommandSet& operator=(const CommandSet&) = delete;
  void Add(std::string name, Checker check);
  bool Has(std::string_view name) const;
  std::string Check(const Command& c, int& column) const;
  // Another `print WHAT` without arguments (a system's state, e.g. "vehicle").
  void AddPrintTarget(std::string what) { printTargets_.push_back(std::move(what)); }
  bool IsPrintTarget(std::string_view what) const;

 private:
  std::unordered_map<std::string, Checker> checkers_;
  std::vector<std::string> printTargets_;
};

// Parses and checks a whole script. On the first problem returns nullopt and sets `error`.
std::optional<std::vector<Command>> ParseScript(std::string_view text, const CommandSet& commands, ScriptError& error);
// One line (the interactive console); an empty or comment line gives an empty vector.
std::optional<std::vector<Command>> ParseLine(std::string_view line, int lineNumber, const CommandSet& commands,
                                              ScriptError& error);

// Number parsing shared by the checks and the runner (whole token, no trailing garbage).
// The longest stretch one `run` or `frames` line may play: an hour of game time. A script that
// needs more says so in more lines; a typo like `run 1e12` is refused instead of running for ever.
inline constexpr double kMaxRunSeconds = 3600;
inline constexpr int32_t kMaxRunFrames = 216'000;  // an hour at the console's 60 frames a second

std::optional<int32_t> ParseInt(std::string_view s);
std::optional<int64_t> ParseInt64(std::string_view s);
std::optional<float> ParseFloat(std::string_view s);
std::optional<double> ParseDouble(std::string_view s);
std::optional<bool> ParseBool(std::string_view s);

}  // namespace sw
