// Runs script commands against a live engine and reports what happens as JSON lines.
// Every command of a script is checked before the first runs (see Script.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/Script.h"
#include "platform/scene/Engine.h"
#include "platform/store/SaveStore.h"

namespace sw {

class Console {
 public:
  using Output = std::function<void(std::string_view line)>;
  // Returns false to stop the run as failed (after calling Fail).
  using Runner = std::function<bool(Console&, const Command&)>;

  static constexpr double kFrameSeconds = 1.0 / 60.0;

  Console(Engine& engine, Output out);

  // Later systems add their own commands (checked like the built-in ones).
  void AddCommand(std::string name, CommandSet::Checker check, Runner run);
  const CommandSet& commands() const { return commands_; }
  // `print WHAT`: fills the event with the state of a system; false (with `error`) when there is
  // nothing to print (e.g. no vehicle in the scene).
  using Printer = std::function<bool(Engine&, JsonObject&, std::string& error)>;
  void AddPrinter(std::string what, Printer printer);

  // Runs to the end, a `quit`, a quit requested by the game, or the first failure.
  // Returns the exit status: 0 when the script ran to its end or quit, 1 on a failure.
  int Run(const std::vector<Command>& script);
  // One command; false on failure.
  bool RunOne(const Command& c);

  void RunFrames(int64_t frames);
  bool Fail(const Command& c, std::string_view message);
  bool ExpectFailed(const Command& c, std::string_view expected, std::string_view found);
  void Emit(const JsonObject& o) { out_(o.Str()); }
  Engine& engine() { return engine_; }
  bool quit() const { return quit_; }
  bool failed() const { return failed_; }
  int64_t framesRun() const { return frames_; }

 private:
  bool RunBuiltIn(const Command& c);
  bool Wait(const Command& c);
  bool Press(const Command& c);
  bool Call(const Command& c);
  bool Store(const Command& c);
  bool Expect(const Command& c);
  bool Print(const Command& c);
  GameObject* FindForCommand(const std::string& name) const;

  Engine& engine_;
  Output out_;
  CommandSet commands_;
  std::unordered_map<std::string, Runner> extra_;
  std::unordered_map<std::string, Printer> printers_;
  bool quit_ = false;
  bool failed_ = false;
  int64_t frames_ = 0;
};

// JSON helpers shared with the store observer.
const char* StoreTypeName(const StoreValue& v);
void AddStoreValue(JsonObject& o, std::string_view key, const StoreValue& v);

}  // namespace sw
