// What happens in a run, one JSON object per line: scenes loaded, buttons pressed, operations
// called, store writes, warnings and errors. The console prints it; tests read it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/scene/Operations.h"
#include "platform/system/Json.h"

namespace sw {

class EventLog {
 public:
  // {"event":"call","target":"Class.Operation","arg":...}: an operation called by name.
  static JsonObject CallEvent(std::string_view target, const OpArg& arg);

  using Sink = std::function<void(std::string_view line)>;

  // Without a sink, warnings and errors go to stderr and other events are dropped.
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  bool HasSink() const { return static_cast<bool>(sink_); }

  void Emit(const JsonObject& event);
  void Warn(std::string_view message);
  void Error(std::string_view message);
  // Bad data met during play is reported once per `key`, then replaced by a safe value silently.
  void WarnOnce(std::string_view key, std::string_view message);
  // Debug lines: only with a sink and verbose on; never change behaviour.
  void Debug(std::string_view message);
  void SetVerbose(bool v) { verbose_ = v; }

  int errorCount() const { return errors_; }

 private:
  Sink sink_;
  bool verbose_ = false;
  int errors_ = 0;
  std::unordered_set<std::string> warned_;
};

}  // namespace sw
