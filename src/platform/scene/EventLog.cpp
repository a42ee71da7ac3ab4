/*
 * Formats events as JSON text and hands them to the sink during the call, queueing nothing. The
 * error count and the set of keys already warned about last as long as the log.
 */
#include "platform/scene/EventLog.h"

#include <cstdio>

namespace sw {

JsonObject EventLog::CallEvent(std::string_view target, const OpArg& arg) {
  JsonObject ev;
  ev.Add("event", "call").Add("target", target);
  // An argument holding no value matches no branch, so the event then has no "arg" key.
  if (auto* i = std::get_if<int32_t>(&arg)) ev.Add("arg", *i);
  else if (auto* f = std::get_if<float>(&arg)) ev.Add("arg", *f);
  else if (auto* b = std::get_if<bool>(&arg)) ev.Add("arg", *b);
  else if (auto* s = std::get_if<std::string>(&arg)) ev.Add("arg", std::string_view(*s));
  return ev;
}

void EventLog::Emit(const JsonObject& event) {
  if (sink_) sink_(event.Str());
}

void EventLog::Warn(std::string_view message) {
  if (sink_) {
    sink_(JsonObject().Add("event", "warning").Add("message", message).Str());
  } else {
    std::fprintf(stderr, "stuntway: warning: %.*s\n", static_cast<int>(message.size()), message.data());
  }
}

void EventLog::Error(std::string_view message) {
  ++errors_;
  if (sink_) {
    sink_(JsonObject().Add("event", "error").Add("message", message).Str());
  } else {
    std::fprintf(stderr, "stuntway: error: %.*s\n", static_cast<int>(message.size()), message.data());
  }
}

// insert tells whether the key is new, so a different message under a known key is dropped too.
void EventLog::WarnOnce(std::string_view key, std::string_view message) {
  if (warned_.insert(std::string(key)).second) Warn(message);
}

void EventLog::Debug(std::string_view message) {
  if (sink_ && verbose_) sink_(JsonObject().Add("event", "debug").Add("message", message).Str());
}

}  // namespace sw
