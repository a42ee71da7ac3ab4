#include "app/Game.h"

#include <unistd.h>

#include <fstream>
#include <future>
#include <iostream>
#include <sstream>

#include "app/AppConsole.h"
#include "app/Console.h"
#include "app/PointerConsole.h"
#include "app/VehicleConsole.h"
#include "app/WindowedRun.h"
#include "core/GameSprites.h"
#include "core/SaveKeys.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/audio/openal/OpenAlAudio.h"
#include "platform/window/Window.h"
#include "platform/physics/Physics.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/store/SaveStore.h"
#include "level/Autopilot.h"
#include "scenes/Scenes.h"
#include "startup/MyAppStart.h"

namespace sw {

namespace {

bool ReadAll(std::istream& in, std::string& text) {
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

int Interactive(Console& console, std::FILE* err) {
  std::string line;
  int lineNumber = 0;
  std::fprintf(err, "stuntway console: type commands (run 1, press NAME, store dump, quit, ...)\n");
  while (!console.quit() && !console.engine().quitRequested() && std::getline(std::cin, line)) {
    ScriptError error;
    auto cmds = ParseLine(line, ++lineNumber, console.commands(), error);
    if (!cmds) {
      std::fprintf(err, "stuntway: %s\n", error.Str().c_str());
      continue;
    }
    for (const Command& c : *cmds) console.RunOne(c);
  }
  return 0;
}

}  // namespace

int RunGame(const Options& options, std::FILE* out, std::FILE* err) {
  auto emit = [out](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
  };

  // The script is read first: a missing file is reported before the save is touched.
  std::string scriptText;
  bool interactive = false;
  if (options.script) {
    if (*options.script == "-") {
      if (isatty(STDIN_FILENO)) interactive = true;
      else ReadAll(std::cin, scriptText);
    } else {
      std::ifstream f(*options.script, std::ios::binary);
      if (!f || !ReadAll(f, scriptText)) {
        std::fprintf(err, "stuntway: cannot read script %s\n", options.script->c_str());
        return 2;
      }
    }
  }

  // The game's sprites, before anything draws; its fonts made meanwhile on a thread of their own.
  RegisterGameSprites();
  if (options.offscreen || (!options.headless && !options.script)) PrepareInterfaceFonts();
  // Offscreen runs draw every frame with the real renderer, without a display, and without
  // multisampling: only the screenshots take it. The renderer (the driver's libraries, the GL
  // context, the programs) is made on a helper thread while the save and the content load, and
  // handed over before the first scene is built: nothing else touches GL or the text layer
  // meanwhile.
  std::future<std::pair<std::unique_ptr<Renderer>, std::string>> pendingRenderer;
  if (options.offscreen) {
    EglOptions eglOptions;
    eglOptions.width = options.width;
    eglOptions.height = options.height;
    pendingRenderer = std::async(std::launch::async, [eglOptions] {
      std::string renderError;
      std::unique_ptr<Renderer> made = CreateOffscreenRenderer(eglOptions, renderError);
      ReleaseEglContextOfThisThread();
      return std::make_pair(std::move(made), renderError);
    });
  }

  std::string path = options.savePath.empty() ? SaveStore::DefaultPath() : options.savePath;
  StoreOpenReport report;
  std::string error;
  std::unique_ptr<SaveStore> store = SaveStore::Open(path, report, error);
  if (!store) {
    std::fprintf(err, "stuntway: %s\n", error.c_str());
    return 1;
  }

  // A window when one is wanted and a display is there; otherwise the console runs headless.
  std::unique_ptr<Window> window;
  std::unique_ptr<AudioDevice> audio;
  if (!options.headless && !options.script) {
    std::string windowError;
    window = OpenGameWindow(options, err, windowError);
    if (!window) {
      std::fprintf(err, "stuntway: %s; starting the console instead (see --help)\n", windowError.c_str());
      interactive = isatty(STDIN_FILENO);
    } else {
      std::string audioError;
      audio = MakeOpenAlAudioDevice(&audioError);
      if (!audio) std::fprintf(err, "stuntway: no sound: %s\n", audioError.c_str());
    }
  }
  // The engine's services, made here and outliving it: no device (a headless run, or none found)
  // plays silently, and the rewarded videos are the local stand-in.
  if (!audio) audio = MakeSilentAudioDevice();
  LocalRewardedVideo ads;

  EngineOptions eo;
  eo.store = store.get();
  eo.audio = audio.get();
  eo.ads = &ads;
  eo.seeded = options.seed.has_value();
  eo.seed = options.seed.value_or(0);
  eo.clock = options.clock;
  Engine engine(eo);
  ads.SetEngine(&engine);
  engine.AdoptFixedStepSystem(std::make_unique<PhysicsWorld>(engine));
  engine.log().SetSink(emit);
  // A save key built from a number outside the format is reported in the run's log, once a kind.
  keys::SetProblemSink([&engine](std::string_view kind, std::string_view message) { engine.log().WarnOnce(kind, message); });
  struct SinkReset {
    ~SinkReset() { keys::SetProblemSink({}); }
  } sinkReset;
  if (!report.notice.empty()) {
    std::fprintf(err, "stuntway: %s\n", report.notice.c_str());
    engine.log().Warn(report.notice);
  }
  store->SetWriteObserver([&emit](std::string_view key, const StoreValue& v) {
    JsonObject o;
    o.Add("event", "store").Add("key", key).Add("type", StoreTypeName(v));
    AddStoreValue(o, "value", v);
    emit(o.Str());
  });
  // The offscreen renderer arrives before the first scene is built (below).
  std::unique_ptr<Renderer> renderer;
  if (options.offscreen) engine.SetRenderHook([&engine, &renderer] { renderer->RenderFrame(engine); });

  Console console(engine, emit);
  AddVehicleConsole(console);
  AddAppConsole(console);
  if (!window) AddPointerConsole(console, options.width, options.height);  // a window has its own
  console.AddCommand(
      "screenshot",
      [](const Command& c, int& col) -> std::string {
        if (c.args.size() != 1) return "usage: screenshot PATH";
        col = c.args[0].column;
        return c.args[0].text.size() > 4 && c.args[0].text.ends_with(".png") ? "" : "expected a path ending in .png";
      },
      [&renderer](Console& con, const Command& c) {
        if (!renderer) return con.Fail(c, "nothing is rendered in a headless run; use --offscreen");
        // The picture shows the current state, drawn now with smoothed edges.
        if (!renderer->RenderPicture(con.engine())) return con.Fail(c, renderer->lastError());
        if (!renderer->SavePng(c.args[0].text)) return con.Fail(c, renderer->lastError());
        con.Emit(JsonObject().Add("event", "screenshot").Add("path", std::string_view(c.args[0].text)));
        return true;
      });
  std::vector<Command> script;
  if (options.script && !interactive) {
    ScriptError se;
    auto parsed = ParseScript(scriptText, console.commands(), se);
    if (!parsed) {
      emit(JsonObject()
               .Add("event", "error")
               .Add("line", se.line)
               .Add("column", se.column)
               .Add("message", std::string_view(se.message))
               .Str());
      std::fprintf(err, "stuntway: %s: %s\n", options.script->c_str(), se.Str().c_str());
      return 2;
    }
    script = std::move(*parsed);
  }

  // The game's content, loaded once; the scenes are registered with it and the command line.
  std::string contentError;
  const std::optional<GameContent> content = LoadGameContent(contentError);
  if (!content) {
    // An installed file that is broken is the installation's fault: say where, and stop.
    std::fprintf(err, "stuntway: %s\n", contentError.c_str());
    engine.log().Error(contentError);
    // A player who started the game from a desktop sees no terminal: the window says it too
    // (not under a script, which no one is there to answer).
    if (window && !options.script)
      window->ShowError("Stuntway cannot start",
                        "A file of the game is damaged, so the game cannot start:\n\n" + contentError +
                            "\n\nReinstalling the game puts the file right.");
    return 1;
  }
  SceneOptions sceneOptions;
  sceneOptions.touch = options.touch;
  if (options.vehicleCategory > 0) {
    sceneOptions.vehicleCategory = options.vehicleCategory;
    sceneOptions.vehicleNumber = options.vehicleNumber;
  }
  RegisterScenes(engine, *content, sceneOptions);

  // Every launch, in a window or not, starts on the loading scene unless told otherwise.
  std::string scene = !options.scene.empty() ? options.scene : std::string(FirstScene());
  if (!engine.HasScene(scene)) {
    std::fprintf(err, "stuntway: no scene named '%s' (scenes: %s)\n", scene.c_str(), SceneList(engine).c_str());
    return 2;
  }
  // The game's settings, then the advertising service, started once from an object every scene
  // keeps.
  ApplyGameSettings(content->settings, engine);
  GameObject* appStart = engine.CreateObject("MyAppStart");
  appStart->AddComponent<MyAppStart>();
  engine.DontDestroyOnLoad(appStart);
  if (pendingRenderer.valid()) {
    auto [made, renderError] = pendingRenderer.get();
    if (!made) {
      std::fprintf(err, "stuntway: cannot render offscreen: %s\n", renderError.c_str());
      return 1;
    }
    renderer = std::move(made);
  }
  if (!engine.LoadSceneNow(scene)) return 1;
  if (options.autopilot) {
    std::string why;
    if (!Autopilot::Switch(engine, true, why)) {
      std::fprintf(err, "stuntway: --autopilot: %s\n", why.c_str());
      return 1;
    }
  }

  int status = 0;
  if (window) status = RunWindowed(engine, *window, err);
  else if (interactive) status = Interactive(console, err);
  else if (options.script) status = console.Run(script);
  else console.RunFrames(1);
  if (engine.failed()) status = 1;

  if (store->HasPendingWrites() && !store->Commit(&error)) {
    std::fprintf(err, "stuntway: progress could not be saved: %s\n", error.c_str());
    if (status == 0) status = 1;
  }
  emit(JsonObject().Add("event", "end").Add("status", status).Add("frames", console.framesRun()).Str());
  std::fflush(out);
  return status;
}

}  // namespace sw
