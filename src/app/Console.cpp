/*
 * Runs a parsed script against the engine one command at a time and reports results as JSON
 * events. A command goes first to the runners registered with AddCommand, then to the built-in
 * chain. Failures pass through Fail or ExpectFailed, which mark the run as failed and return
 * false, and that stops the script. Frames advance only through RunFrames, for `run`, `frames` and
 * `wait`. The handlers use argument counts and parsed numbers untested, so commands must have been
 * checked before they arrive here.
 */
#include "app/Console.h"

#include <charconv>
#include <cmath>

#include "platform/store/SaveStore.h"
#include "platform/ui/Widgets.h"

namespace sw {

const char* StoreTypeName(const StoreValue& v) {
  // The cases follow the order of the variant's alternatives, so reordering them would mislabel
  // values here, while the tests by type in AddStoreValue would still hold.
  switch (v.index()) {
    case 0: return "int";
    case 1: return "float";
    default: return "string";
  }
}

void AddStoreValue(JsonObject& o, std::string_view key, const StoreValue& v) {
  if (auto* i = std::get_if<int32_t>(&v)) o.Add(key, *i);
  else if (auto* f = std::get_if<float>(&v)) o.Add(key, *f);
  else o.Add(key, std::string_view(std::get<std::string>(v)));
}

namespace {

// Lets names contain spaces without quotes: the tokens from `from` on are joined by single spaces.
// Returns an empty string when there are none.
std::string Joined(const std::vector<Token>& args, size_t from) {
  std::string s;
  for (size_t i = from; i < args.size(); ++i) s += (i > from ? " " : "") + args[i].text;
  return s;
}

std::string FloatText(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}

std::string ValueText(const StoreValue& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return FloatText(*f);
  return std::get<std::string>(v);
}

// The spelling decides the type. Quotes force a string, so "12" in quotes is text while a bare 12
// is a number. Int is tried before float because a whole number would also parse as a float. The
// last step dereferences untested, so an unquoted token must be a bool, an int or a float.
OpArg ParseOpArg(const Token& t) {
  if (t.quoted) return t.text;
  if (auto b = ParseBool(t.text)) return *b;
  if (auto i = ParseInt(t.text)) return *i;
  return *ParseFloat(t.text);
}

}  // namespace

Console::Console(Engine& engine, Output out) : engine_(engine), out_(std::move(out)) {}

// The name goes to both tables: `commands_` holds the checker, `extra_` the runner. Since RunOne
// searches `extra_` first, a runner registered under a built-in name replaces the built-in.
void Console::AddCommand(std::string name, CommandSet::Checker check, Runner run) {
  commands_.Add(name, std::move(check));
  extra_[std::move(name)] = std::move(run);
}

// Print tests `scene` and `timescale` before the printers, so a printer with one of those names is
// not reached, whereas one named `objects` or `text` takes over.
void Console::AddPrinter(std::string what, Printer printer) {
  commands_.AddPrintTarget(what);
  printers_[std::move(what)] = std::move(printer);
}

// Returns 1 at the first failed command. A quit skips the remaining commands without counting as a
// failure. Neither flag is cleared here, so both carry over to a later call on the same console.
int Console::Run(const std::vector<Command>& script) {
  for (const Command& c : script) {
    if (!RunOne(c)) return 1;
    if (quit_) break;
  }
  return failed_ ? 1 : 0;
}

bool Console::RunOne(const Command& c) {
  if (auto it = extra_.find(c.name); it != extra_.end()) return it->second(*this, c);
  return RunBuiltIn(c);
}

// Returns false in every case, so a runner can report and stop the script in one `return`.
bool Console::Fail(const Command& c, std::string_view message) {
  failed_ = true;
  Emit(JsonObject()
           .Add("event", "error")
           .Add("line", c.line)
           .Add("command", std::string_view(c.source))
           .Add("message", message));
  return false;
}

// Uses the event name "expect" for a timed-out `wait` as well, although a successful one is
// reported as "wait".
bool Console::ExpectFailed(const Command& c, std::string_view expected, std::string_view found) {
  failed_ = true;
  Emit(JsonObject()
           .Add("event", "expect")
           .Add("line", c.line)
           .Add("passed", false)
           .Add("command", std::string_view(c.source))
           .Add("expected", expected)
           .Add("found", found));
  return false;
}

void Console::RunFrames(int64_t frames) {
  // May stop before the requested count and does not say so; callers test the engine for failure
  // and quit afterwards. `frames_` counts only the frames really run.
  for (int64_t i = 0; i < frames && !engine_.quitRequested() && !engine_.failed(); ++i) {
    engine_.Frame(kFrameSeconds);
    ++frames_;
  }
}

GameObject* Console::FindForCommand(const std::string& name) const {
  // The plain search comes first, so an object it finds wins over one of the same name that only
  // the wider search would reach.
  if (GameObject* go = engine_.Find(name)) return go;
  return engine_.FindIncludingInactive(name);
}

bool Console::RunBuiltIn(const Command& c) {
  const auto& a = c.args;
  if (c.name == "run" || c.name == "frames") {
    // Seconds are rounded to the nearest frame, because a quotient just under a whole number would
    // lose a frame if truncated. At 60 frames per second, `run 0.5` plays 30 frames.
    int64_t n = c.name == "frames" ? *ParseInt(a[0].text) : std::llround(*ParseDouble(a[0].text) / kFrameSeconds);
    RunFrames(n);
    // Failure is tested before quit, so a scene that could not be built is reported even when a
    // quit was requested too.
    if (engine_.failed()) return Fail(c, "a scene could not be built (see the errors above)");
    if (engine_.quitRequested()) quit_ = true;
    return true;
  }
  if (c.name == "wait") return Wait(c);
  if (c.name == "press") return Press(c);
  if (c.name == "hold") {
    GameObject* go = FindForCommand(a[0].text);
    Button* b = go ? go->GetComponent<Button>() : nullptr;
    if (!b) return Fail(c, go ? "object '" + go->Path() + "' is not a button" : "no object named '" + a[0].text + "'");
    // Only `on` needs an active button; `off` is accepted on an inactive one, so a button hidden
    // while held can still be released.
    if (a[1].text == "on" && !b->isActiveAndEnabled()) return Fail(c, "button '" + go->Path() + "' is not active");
    b->SetHeld(a[1].text == "on");
    Emit(JsonObject().Add("event", "hold").Add("name", std::string_view(go->name)).Add("held", a[1].text == "on"));
    return true;
  }
  if (c.name == "call") return Call(c);
  if (c.name == "key") {
    engine_.input().SetKey(Joined(a, 1), a[0].text == "down");
    return true;
  }
  if (c.name == "button") {
    engine_.input().SetButton(Joined(a, 1), a[0].text == "down");
    return true;
  }
  if (c.name == "axis") {
    // The last argument is the value and everything before it the name: `axis Mouse X 0.5` sets
    // "Mouse X" to 0.5.
    std::vector<Token> nameTokens(a.begin(), a.end() - 1);
    engine_.input().SetAxis(Joined(nameTokens, 0), *ParseFloat(a.back().text));
    return true;
  }
  if (c.name == "store") return Store(c);
  if (c.name == "clock") {
    Clock& clock = engine_.clock();
    if (a[0].text == "set") {
      clock.Fix(*LocalDateTime::Parse(a[1].text));
    } else {
      // A running clock is first fixed at its present time, so it stays fixed after an advance.
      if (!clock.IsFixed()) clock.Fix(clock.Now());
      clock.Advance(*ParseDouble(a[1].text));
    }
    Emit(JsonObject().Add("event", "clock").Add("now", clock.Now().ToIso8601(7)));
    return true;
  }
  if (c.name == "seed") {
    engine_.random().Seed(static_cast<uint64_t>(*ParseInt64(a[0].text)));
    return true;
  }
  if (c.name == "expect") return Expect(c);
  if (c.name == "print") return Print(c);
  if (c.name == "quit") {
    quit_ = true;
    return true;
  }
  return Fail(c, "unknown command '" + c.name + "'");
}

bool Console::Wait(const Command& c) {
  const auto& a = c.args;
  const int64_t most = std::llround(*ParseDouble(a[0].text) / kFrameSeconds);
  const bool scene = a[1].text == "scene";
  // The scene form has no fourth argument; the short-circuit keeps `a[3]` from being read there.
  const bool want = scene || *ParseBool(a[3].text);
  auto holds = [&] {
    if (scene) return engine_.activeSceneName() == a[2].text;
    GameObject* go = FindForCommand(a[2].text);
    // A missing object never satisfies the wait, not even when waiting for inactive.
    return go && go->activeInHierarchy() == want;
  };
  int64_t n = 0;
  // The condition is tested before the first frame, so one that already holds passes with 0
  // frames. With a limit of 60 frames it is tested up to 61 times, the last time after frame 60.
  for (; !holds(); ++n) {
    if (n >= most) {
      const std::string what = scene ? "scene " + a[2].text : a[2].text + (want ? " active" : " inactive");
      return ExpectFailed(c, what, scene ? "scene " + engine_.activeSceneName() + " after " + a[0].text + " s"
                                         : "not after " + a[0].text + " s");
    }
    RunFrames(1);
    if (engine_.failed()) return Fail(c, "a scene could not be built (see the errors above)");
    // A quit during the wait ends the script as a success, without a "wait" event.
    if (engine_.quitRequested()) {
      quit_ = true;
      return true;
    }
  }
  Emit(JsonObject().Add("event", "wait").Add("line", c.line).Add("passed", true).Add("frames", n));
  return true;
}

bool Console::Press(const Command& c) {
  const std::string& name = c.args[0].text;
  GameObject* go = FindForCommand(name);
  if (!go) return Fail(c, "no object named '" + name + "' in scene " + engine_.activeSceneName());
  auto* button = go->GetComponent<Button>();
  if (!button) return Fail(c, "object '" + go->Path() + "' is not a button");
  // The three states are tested separately so that the message can say which one blocks the press.
  if (!go->activeInHierarchy()) return Fail(c, "button '" + go->Path() + "' is not active");
  if (!button->enabled()) return Fail(c, "button '" + go->Path() + "' is disabled");
  if (!button->interactable) return Fail(c, "button '" + go->Path() + "' is not interactable");
  button->Press();
  return true;
}

bool Console::Call(const Command& c) {
  const std::string& target = c.args[0].text;
  // Splits at the first dot, which must be present: without it npos + 1 wraps to 0 and both parts
  // would be the whole text.
  size_t dot = target.find('.');
  std::string cls = target.substr(0, dot);
  std::string op = target.substr(dot + 1);

  std::vector<Component*> found;
  engine_.FindComponentsByClass(cls, found);
  Component* comp = nullptr;
  // When the class offers an instance accessor, its object is chosen even among several live
  // components, but only if it is in the list just found. Otherwise a single live component is
  // used, and none or several is an error.
  if (!found.empty() && found[0]->Type().instance) {
    Component* inst = found[0]->Type().instance();
    for (Component* f : found)
      if (f == inst) comp = inst;
  }
  if (!comp) {
    if (found.empty()) return Fail(c, "no live component of class " + cls);
    if (found.size() > 1)
      return Fail(c, "class " + cls + " has " + std::to_string(found.size()) + " live components and no instance");
    comp = found[0];
  }
  const OperationInfo* info = comp->Type().Find(op);
  if (!info) return Fail(c, "class " + cls + " declares no operation '" + op + "'");
  OpArg given = c.args.size() > 1 ? ParseOpArg(c.args[1]) : OpArg{};
  OpArg arg;
  if (!ConvertArg(given, info->argType, arg))
    return Fail(c, cls + "." + op + " takes " + ArgTypeName(info->argType) + ", given " + ArgTypeName(ArgTypeOf(given)));
  // Emitted before the call, so that whatever the operation logs comes after it in the output. It
  // shows the argument after conversion to the declared type.
  Emit(EventLog::CallEvent(target, arg));
  // An operation that reports an error (a scene that does not exist) fails the script there.
  const int errorsBefore = engine_.log().errorCount();
  info->call(*comp, arg);
  // Comparing with the count taken before the call keeps errors from earlier commands from failing
  // this one.
  if (engine_.log().errorCount() > errorsBefore) return Fail(c, target + " reported an error (see the line above)");
  return true;
}

bool Console::Store(const Command& c) {
  SaveStore& store = engine_.store();
  const auto& a = c.args;
  const std::string& sub = a[0].text;
  if (sub == "get") {
    JsonObject o;
    o.Add("event", "value").Add("key", std::string_view(a[1].text));
    if (const StoreValue* v = store.Find(a[1].text)) {
      o.Add("type", StoreTypeName(*v));
      AddStoreValue(o, "value", *v);
    } else {
      // A missing key is a normal answer for `get`: the event has no value and the script goes on.
      o.Add("type", "missing");
    }
    Emit(o);
  } else if (sub == "has") {
    Emit(JsonObject().Add("event", "has").Add("key", std::string_view(a[1].text)).Add("value", store.HasKey(a[1].text)));
  } else if (sub == "dump") {
    JsonArray entries;
    for (const StoreEntry& e : store.Dump()) {
      JsonObject o;
      o.Add("key", std::string_view(e.key)).Add("type", StoreTypeName(e.value));
      AddStoreValue(o, "value", e.value);
      entries.AddRaw(o.Str());
    }
    Emit(JsonObject().Add("event", "dump").AddRaw("entries", entries.Str()));
  } else {  // set
    const std::string& type = a[1].text;
    const std::string& key = a[2].text;
    if (type == "int") store.SetInt(key, *ParseInt(a[3].text));
    else if (type == "float") store.SetFloat(key, *ParseFloat(a[3].text));
    else store.SetString(key, a[3].text);
  }
  return true;
}

bool Console::Expect(const Command& c) {
  const auto& a = c.args;
  const std::string& what = a[0].text;
  auto pass = [&] {
    Emit(JsonObject().Add("event", "expect").Add("line", c.line).Add("passed", true));
    return true;
  };
  if (what == "store" || what == "missing") {
    const StoreValue* v = engine_.store().Find(a[1].text);
    if (what == "missing") return v ? ExpectFailed(c, "missing", ValueText(*v)) : pass();
    const std::string& want = a[2].text;
    if (!v) return ExpectFailed(c, want, "missing");
    bool ok = false;
    // The stored type decides how the expected text is read; text that does not parse as that type
    // counts as a mismatch.
    if (auto* i = std::get_if<int32_t>(v)) {
      auto w = ParseInt(want);
      ok = w && *w == *i;
    } else if (auto* f = std::get_if<float>(v)) {
      auto w = ParseFloat(want);
      // The tolerance is 1e-6 for stored values up to 1 in size and grows with larger ones: for
      // 1000 it is 0.001.
      ok = w && std::fabs(*w - *f) <= 1e-6f * std::max(1.0f, std::fabs(*f));
    } else {
      ok = want == std::get<std::string>(*v);
    }
    return ok ? pass() : ExpectFailed(c, want, std::string(StoreTypeName(*v)) + " " + ValueText(*v));
  }
  if (what == "scene") {
    return engine_.activeSceneName() == a[1].text ? pass() : ExpectFailed(c, a[1].text, engine_.activeSceneName());
  }
  if (what == "active") {
    GameObject* go = FindForCommand(a[1].text);
    bool want = *ParseBool(a[2].text);
    // A missing object fails the check even when `inactive` was expected.
    if (!go) return ExpectFailed(c, want ? "active" : "inactive", "no such object");
    return go->activeInHierarchy() == want ? pass() : ExpectFailed(c, want ? "active" : "inactive",
                                                                    go->activeInHierarchy() ? "active" : "inactive");
  }
  if (what == "text") {
    GameObject* go = FindForCommand(a[1].text);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    if (!t) return ExpectFailed(c, a[2].text, go ? "an object without text" : "no such object");
    return t->text == a[2].text ? pass() : ExpectFailed(c, a[2].text, t->text);
  }
  // timescale
  float want = *ParseFloat(a[1].text);
  // Reached by whatever matched none of the cases above. The tolerance is a flat 1e-6 here, not
  // scaled with the value.
  float have = engine_.time().timeScale();
  return std::fabs(have - want) <= 1e-6f ? pass() : ExpectFailed(c, a[1].text, FloatText(have));
}

bool Console::Print(const Command& c) {
  const std::string& what = c.args[0].text;
  JsonObject o;
  o.Add("event", "print").Add("what", std::string_view(what));
  if (what == "scene") {
    o.Add("value", std::string_view(engine_.activeSceneName()));
  } else if (what == "timescale") {
    o.Add("value", engine_.time().timeScale());
  } else if (auto it = printers_.find(what); it != printers_.end()) {
    std::string error;
    // The printer adds its fields to the same object as `event` and `what`. If it returns false,
    // that object is dropped and only the error event appears.
    if (!it->second(engine_, o, error)) return Fail(c, error);
  } else if (what == "objects") {
    JsonArray list;
    for (const auto& go : engine_.objects()) {
      // Destroyed objects can still be in the engine's list and are left out; inactive ones are
      // kept and marked by `active`.
      if (go->destroyed()) continue;
      list.AddRaw(JsonObject()
                      .Add("path", std::string_view(go->Path()))
                      .Add("tag", std::string_view(go->tag))
                      .Add("active", go->activeInHierarchy())
                      .Str());
    }
    o.AddRaw("objects", list.Str());
  } else {  // text
    GameObject* go = FindForCommand(c.args[1].text);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    if (!t) return Fail(c, go ? "object '" + go->Path() + "' has no text" : "no object named '" + c.args[1].text + "'");
    o.Add("object", std::string_view(go->Path())).Add("value", std::string_view(t->text));
  }
  Emit(o);
  return true;
}

}  // namespace sw
