/*
 * Turns script text into checked commands: ParseScript cuts it into lines, ParseLine splits a line
 * into tokens and looks up the command, and the checker registered under that name in the
 * CommandSet judges the arguments. A checker returns an empty string to accept, or a message, and
 * may move the column from the command's name to the token at fault. The first problem ends the
 * parse, so a caller gets the whole script or nothing. Commands keep their arguments as text, so
 * whoever runs them has to parse the values again.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/system/Clock.h"

namespace sw {

std::string ScriptError::Str() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

// Splits a line into words and quoted strings. A blank or comment line gives an empty list; no
// value at all means an error. Columns count bytes from 1, so a tab is one column and a non-ASCII
// character in UTF-8 is several.
std::optional<std::vector<Token>> Tokenize(std::string_view line, int lineNumber, ScriptError& error) {
  std::vector<Token> out;
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    char c = line[i];
    // The carriage return counts as a blank, so files with Windows line ends parse the same.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A comment starts just where a token could: `a #b` is one word and a comment, while `a#b` is
    // a single word.
    if (c == '#') break;
    Token t;
    t.column = static_cast<int>(i) + 1;
    if (c == '"') {
      // Remembered because the quotes are dropped from the text: it lets checkers tell "5" from 5.
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        char q = line[i];
        if (q == '"') {
          closed = true;
          ++i;
          break;
        }
        if (q == '\\') {
          // A backslash that ends the line is refused here too, before the next character is read.
          if (i + 1 >= n || (line[i + 1] != '"' && line[i + 1] != '\\' && line[i + 1] != 'n')) {
            error = {lineNumber, static_cast<int>(i) + 1, "unknown escape in string (use \\\" \\\\ or \\n)"};
            return std::nullopt;
          }
          t.text += line[i + 1] == 'n' ? '\n' : line[i + 1];
          i += 2;
          continue;
        }
        t.text += q;
        ++i;
      }
      // The error points at the opening quote, the place where the string began.
      if (!closed) {
        error = {lineNumber, t.column, "string is not closed"};
        return std::nullopt;
      }
      // `"a"b` is an error and not two tokens, while a comment may follow the closing quote
      // directly.
      if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
        error = {lineNumber, static_cast<int>(i) + 1, "expected a space after the string"};
        return std::nullopt;
      }
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        // A word such as `ab"c"` is refused, so quotes always enclose a whole argument.
        if (line[i] == '"') {
          error = {lineNumber, static_cast<int>(i) + 1, "a quote inside a word"};
          return std::nullopt;
        }
        t.text += line[i++];
      }
    }
    out.push_back(std::move(t));
  }
  return out;
}

// The whole text has to be the number: from_chars stops at the first character it cannot use, so
// `12x` fails on the end pointer, and 2147483648 fails on the range error. Leading blanks and a
// plus sign are refused as well.
std::optional<int32_t> ParseInt(std::string_view s) {
  int32_t v = 0;
  if (s.empty()) return std::nullopt;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// The same rules in 64 bits, which `seed` needs to accept a number such as 3000000000.
std::optional<int64_t> ParseInt64(std::string_view s) {
  int64_t v = 0;
  if (s.empty()) return std::nullopt;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// from_chars also reads `inf` and `nan`, so the finite test is needed: a NaN compares false both
// ways and would slip through range checks like the one of `axis`.
std::optional<float> ParseFloat(std::string_view s) {
  float v = 0;
  if (s.empty()) return std::nullopt;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// As ParseFloat, in double precision; the checks on seconds use it.
std::optional<double> ParseDouble(std::string_view s) {
  double v = 0;
  if (s.empty()) return std::nullopt;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The match is exact: `True`, `1` and `on` give no value.
std::optional<bool> ParseBool(std::string_view s) {
  if (s == "true") return true;
  if (s == "false") return false;
  return std::nullopt;
}

namespace {

using Args = std::vector<Token>;

// Returns an empty string when the number of arguments is from lo to hi, else the usage text. For
// `run 1 2` hi is 1, so args[1] is blamed and the column is 7. With no arguments the column stays
// on the command.
std::string Count(const Command& c, size_t lo, size_t hi, int& column, const char* usage) {
  if (c.args.size() < lo || c.args.size() > hi) {
    // Past the end: the first extra argument; too few: the last one given, else the command.
    if (c.args.size() > hi) column = c.args[hi].column;
    else if (!c.args.empty()) column = c.args.back().column;
    return std::string("usage: ") + usage;
  }
  return {};
}

// Zero passes, and there is no upper limit here; `run` adds its own.
std::string NonNegativeSeconds(const Token& t, int& column) {
  auto v = ParseDouble(t.text);
  if (!v || *v < 0) {
    column = t.column;
    return "expected a number of seconds >= 0, found '" + t.text + "'";
  }
  return {};
}

// An argument for an operation: int, float, true/false or a quoted string.
bool IsOpArg(const Token& t) {
  // The optionals are tested for holding a value, not for the value itself, so 0 and false are
  // accepted. An unquoted word such as `abc` fails.
  return t.quoted || ParseInt(t.text) || ParseFloat(t.text) || ParseBool(t.text);
}

}  // namespace

// Registers the checkers of the built-in commands; nothing is run here. A checker has to settle
// the number of arguments before it indexes them, which is why the count tests come first.
CommandSet::CommandSet() {
  Add("run", [](const Command& c, int& col) -> std::string {
    if (auto e = Count(c, 1, 1, col, "run SECONDS"); !e.empty()) return e;
    if (auto e = NonNegativeSeconds(c.args[0], col); !e.empty()) return e;
    // The parse cannot fail here, since NonNegativeSeconds has just accepted the same text.
    if (*ParseDouble(c.args[0].text) > kMaxRunSeconds) {
      col = c.args[0].column;
      return "expected at most " + std::to_string(static_cast<int>(kMaxRunSeconds)) + " seconds, found '" +
             c.args[0].text + "'";
    }
    return {};
  });
  // Runs until a scene is loaded or an object is shown or hidden, at most SECONDS: a script need
  // not guess how long a level takes, and a level that never ends fails the run there.
  Add("wait", [](const Command& c, int& col) -> std::string {
    const char* usage = "wait SECONDS scene NAME | wait SECONDS active OBJECT true|false";
    // The two forms differ in length, so this lets 3 or 4 arguments through and each form narrows
    // it below.
    if (auto e = Count(c, 3, 4, col, usage); !e.empty()) return e;
    auto v = ParseDouble(c.args[0].text);
    // Zero is refused, unlike in `run`.
    if (!v || *v <= 0 || *v > kMaxRunSeconds) {
      col = c.args[0].column;
      return "expected a number of seconds above 0 and at most " + std::to_string(static_cast<int>(kMaxRunSeconds)) +
             ", found '" + c.args[0].text + "'";
    }
    const std::string& what = c.args[1].text;
    if (what == "scene") return Count(c, 3, 3, col, usage);
    if (what == "active") {
      if (auto e = Count(c, 4, 4, col, usage); !e.empty()) return e;
      // Moving the column before the outcome is known does no harm: ParseLine reads it just when a
      // message comes back.
      col = c.args[3].column;
      return ParseBool(c.args[3].text) ? "" : "expected true or false, found '" + c.args[3].text + "'";
    }
    col = c.args[1].column;
    return "expected scene or active, found '" + what + "'";
  });
  Add("frames", [](const Command& c, int& col) -> std::string {
    if (auto e = Count(c, 1, 1, col, "frames N"); !e.empty()) return e;
    auto n = ParseInt(c.args[0].text);
    // Zero frames are allowed. A number too large for 32 bits fails in ParseInt and gets the same
    // message.
    if (!n || *n < 0 || *n > kMaxRunFrames) {
      col = c.args[0].column;
      return "expected a whole number of frames from 0 to " + std::to_string(kMaxRunFrames) + ", found '" +
             c.args[0].text + "'";
    }
    return {};
  });
  Add("press", [](const Command& c, int& col) { return Count(c, 1, 1, col, "press NAME"); });
  Add("hold", [](const Command& c, int& col) -> std::string {
    if (auto e = Count(c, 2, 2, col, "hold NAME on|off"); !e.empty()) return e;
    if (c.args[1].text != "on" && c.args[1].text != "off") {
      col = c.args[1].column;
      return "expected on or off, found '" + c.args[1].text + "'";
    }
    return {};
  });
  Add("call", [](const Command& c, int& col) -> std::string {
    if (auto e = Count(c, 1, 2, col, "call CLASS.OPERATION [ARG]"); !e.empty()) return e;
    const std::string& t = c.args[0].text;
    size_t dot = t.find('.');
    // Exactly one dot with text on both sides: `A.B` passes, while `.B`, `A.` and `A.B.C` fail.
    if (dot == std::string::npos || dot == 0 || dot + 1 == t.size() || t.find('.', dot + 1) != std::string::npos) {
      col = c.args[0].column;
      return "expected CLASS.OPERATION, found '" + t + "'";
    }
    if (c.args.size() == 2 && !IsOpArg(c.args[1])) {
      col = c.args[1].column;
      return "expected an int, a float, true, false or a \"quoted string\", found '" + c.args[1].text + "'";
    }
    return {};
  });
  // Makes the checkers of `key` and `button`. Names may have several words, so there is no upper
  // limit on the arguments. The usage text is kept as a pointer and has to outlive the checker, as
  // a literal does.
  auto downUp = [](const char* usage, bool checkKey) {
    return [usage, checkKey](const Command& c, int& col) -> std::string {
      if (c.args.size() < 2) {
        if (!c.args.empty()) col = c.args[0].column;
        return std::string("usage: ") + usage;
      }
      if (c.args[0].text != "down" && c.args[0].text != "up") {
        col = c.args[0].column;
        return "expected down or up, found '" + c.args[0].text + "'";
      }
      if (checkKey) {
        std::string key;
        // The words are joined by single spaces, so `key down right shift` and `key down "right
        // shift"` name the same key.
        for (size_t i = 1; i < c.args.size(); ++i) key += (i > 1 ? " " : "") + c.args[i].text;
        if (!Input::IsKnownKey(key)) {
          col = c.args[1].column;
          return "unknown key '" + key + "'";
        }
      }
      return {};
    };
  };
  Add("key", downUp("key down|up KEY", true));
  // Unlike key names, button names are not looked up here.
  Add("button", downUp("button down|up NAME", false));
  Add("axis", [](const Command& c, int& col) -> std::string {
    if (c.args.size() < 2) {
      if (!c.args.empty()) col = c.args[0].column;
      return "usage: axis NAME VALUE";
    }
    // The value is the last argument, which leaves the words before it free to form a name of
    // several words, as in `axis Mouse X 0.5`.
    auto v = ParseFloat(c.args.back().text);
    if (!v || *v < -1 || *v > 1) {
      col = c.args.back().column;
      return "expected an axis value from -1 to 1, found '" + c.args.back().text + "'";
    }
    return {};
  });
  Add("store", [](const Command& c, int& col) -> std::string {
    if (c.args.empty()) return "usage: store get|has|set|dump ...";
    const std::string& sub = c.args[0].text;
    // Each subcommand has its own number of arguments, so the count is tested after the subcommand
    // is known.
    if (sub == "get" || sub == "has") return Count(c, 2, 2, col, "store get|has KEY");
    if (sub == "dump") return Count(c, 1, 1, col, "store dump");
    if (sub == "set") {
      if (auto e = Count(c, 4, 4, col, "store set int|float|string KEY VALUE"); !e.empty()) return e;
      const std::string& type = c.args[1].text;
      const Token& v = c.args[3];
      // The column points at the value for the type tests below. Numbers have to be unquoted:
      // `store set int k "5"` fails, while a string value may be written either way.
      col = v.column;
      if (type == "int") return ParseInt(v.text) && !v.quoted ? "" : "expected a 32-bit integer, found '" + v.text + "'";
      if (type == "float")
        return ParseFloat(v.text) && !v.quoted ? "" : "expected a float, found '" + v.text + "'";
      if (type == "string") return {};
      // Here the type is at fault, so the column goes back to it.
      col = c.args[1].column;
      return "expected int, float or string, found '" + type + "'";
    }
    col = c.args[0].column;
    return "unknown store command '" + sub + "' (get, has, set, dump)";
  });
  Add("clock", [](const Command& c, int& col) -> std::string {
    if (auto e = Count(c, 2, 2, col, "clock set ISO8601 | clock advance SECONDS"); !e.empty()) return e;
    if (c.args[0].text == "set") {
      // The text is parsed just to see that it can be; the result is dropped.
      if (!LocalDateTime::Parse(c.args[1].text)) {
        col = c.args[1].column;
        return "expected a date and time like 2024-05-17T14:03:09+02:00, found '" + c.args[1].text + "'";
      }
      return {};
    }
    if (c.args[0].text == "advance") return NonNegativeSeconds(c.args[1], col);
    col = c.args[0].column;
    return "expected set or advance, found '" + c.args[0].text + "'";
  });
  Add("expect", [](const Command& c, int& col) -> std::string {
    if (c.args.empty()) return "usage: expect store|missing|scene|active|text|timescale ...";
    const std::string& what = c.args[0].text;
    // The expected value is accepted in whatever form it is written, since the type of the stored
    // one is not known at this point.
    if (what == "store") return Count(c, 3, 3, col, "expect store KEY VALUE");
    if (what == "missing") return Count(c, 2, 2, col, "expect missing KEY");
    if (what == "scene") return Count(c, 2, 2, col, "expect scene NAME");
    if (what == "active") {
      if (auto e = Count(c, 3, 3, col, "expect active OBJECT true|false"); !e.empty()) return e;
      col = c.args[2].column;
      return ParseBool(c.args[2].text) ? "" : "expected true or false, found '" + c.args[2].text + "'";
    }
    if (what == "text") {
      if (auto e = Count(c, 3, 3, col, "expect text OBJECT \"TEXT\""); !e.empty()) return e;
      col = c.args[2].column;
      // Quotes are required even around a single word, so `expect text Coins 5` is an error and
      // `expect text Coins "5"` is not.
      return c.args[2].quoted ? "" : "expected a \"quoted string\"";
    }
    if (what == "timescale") {
      if (auto e = Count(c, 2, 2, col, "expect timescale VALUE"); !e.empty()) return e;
      col = c.args[1].column;
      return ParseFloat(c.args[1].text) ? "" : "expected a number, found '" + c.args[1].text + "'";
    }
    col = c.args[0].column;
    return "unknown expectation '" + what + "' (store, missing, scene, active, text, timescale)";
  });
  // The print targets are looked up when a line is checked, so those added after construction
  // count too. The checker holds a pointer to this set, which therefore has to stay at its
  // address: in a copy it would still ask the original.
  Add("print", [this](const Command& c, int& col) -> std::string {
    if (c.args.empty()) return "usage: print scene|timescale|objects|text OBJECT";
    const std::string& what = c.args[0].text;
    if (what == "scene" || what == "timescale" || what == "objects" || IsPrintTarget(what))
      return Count(c, 1, 1, col, "print WHAT");
    if (what == "text") return Count(c, 2, 2, col, "print text OBJECT");
    col = c.args[0].column;
    return "unknown print '" + what + "' (scene, timescale, objects, text)";
  });
  Add("seed", [](const Command& c, int& col) -> std::string {
    if (auto e = Count(c, 1, 1, col, "seed N"); !e.empty()) return e;
    // Read in 64 bits, so the largest seed is 9223372036854775807; negative numbers are refused.
    auto n = ParseInt64(c.args[0].text);
    if (!n || *n < 0) {
      col = c.args[0].column;
      return "expected a whole number >= 0, found '" + c.args[0].text + "'";
    }
    return {};
  });
  Add("quit", [](const Command& c, int& col) { return Count(c, 0, 0, col, "quit"); });
}

// Adding a name a second time replaces its checker, built-in ones included.
void CommandSet::Add(std::string name, Checker check) { checkers_[std::move(name)] = std::move(check); }

bool CommandSet::IsPrintTarget(std::string_view what) const {
  for (const auto& t : printTargets_)
    if (t == what) return true;
  return false;
}

bool CommandSet::Has(std::string_view name) const { return checkers_.count(std::string(name)) > 0; }

// The caller sets the column beforehand; an unknown command leaves it as it was.
std::string CommandSet::Check(const Command& c, int& column) const {
  auto it = checkers_.find(c.name);
  return it == checkers_.end() ? "unknown command '" + c.name + "'" : it->second(c, column);
}

// Gives one command, or an empty list for a blank or comment line. No value means failure, with
// the error filled in, so callers have to tell that from an empty list.
std::optional<std::vector<Command>> ParseLine(std::string_view line, int lineNumber, const CommandSet& commands,
                                              ScriptError& error) {
  auto tokens = Tokenize(line, lineNumber, error);
  if (!tokens) return std::nullopt;
  std::vector<Command> out;
  if (tokens->empty()) return out;
  Command c;
  c.line = lineNumber;
  c.name = (*tokens)[0].text;
  int nameColumn = (*tokens)[0].column;
  c.args.assign(tokens->begin() + 1, tokens->end());
  // Copied, because the view passed in may not outlive the command.
  c.source = std::string(line);
  // A quoted first word is refused even when it spells a command: `"run" 1` is unknown.
  if ((*tokens)[0].quoted || !commands.Has(c.name)) {
    error = {lineNumber, nameColumn, "unknown command '" + c.name + "'"};
    return std::nullopt;
  }
  // Starts on the command's name, so a checker that does not move it blames the command itself.
  int column = nameColumn;
  std::string problem = commands.Check(c, column);
  if (!problem.empty()) {
    error = {lineNumber, column, problem};
    return std::nullopt;
  }
  out.push_back(std::move(c));
  return out;
}

// Lines are numbered from 1, and blank ones count, so errors match what an editor shows. One bad
// line discards the commands gathered before it.
std::optional<std::vector<Command>> ParseScript(std::string_view text, const CommandSet& commands,
                                                ScriptError& error) {
  std::vector<Command> all;
  int lineNumber = 0;
  size_t start = 0;
  // The equality lets an empty last line through: for "run 1\n", of size 6, the second pass starts
  // at 6, sees an empty line, finds no further newline and stops. Since start never passes the
  // size, substr cannot throw.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    ++lineNumber;
    auto cmds = ParseLine(line, lineNumber, commands, error);
    if (!cmds) return std::nullopt;
    for (auto& c : *cmds) all.push_back(std::move(c));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return all;
}

}  // namespace sw
