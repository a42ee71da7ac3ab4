// The game's start: a launch with no --scene, from process start to the first drawn frame of the
// loading scene (the studio logo), offscreen on a fresh save: the store, the content, the
// renderer, the scene, the fonts and the sprites, and the first frame. Then the pieces of it in
// one process, to see where the time goes, and the sound bank's clips, which the loading scene
// makes over its first frames instead of before the first one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "core/ClipBank.h"
#include "core/GameSprites.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/store/SaveStore.h"
#include "scenes/Scenes.h"
#include "support/EngineServices.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

struct Scratch {
  fs::path dir;
  Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/stuntway-startup-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Fresh(const std::string& name) const {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(dir / (name + suffix));
    return (dir / name).string();
  }
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

struct Launch {
  double firstFrame = -1;  // seconds from the spawn to the line printed after the first frame
  double exit = -1;        // to the end of the process
};

// Runs the program with `args` and a script of one frame and a print; times the print's line.
Launch Run(const std::string& mode) {
  const std::string script = (scratch().dir / "first-frame.script").string();
  std::ofstream(script) << "frames 1\nprint scene\n";
  std::vector<std::string> args{STUNTWAY_BIN, mode, "--save", scratch().Fresh("save.db"), "--script", script};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, STUNTWAY_BIN, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  Launch l;
  if (spawned != 0) {
    close(out[0]);
    return l;
  }
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
    text.append(buf, static_cast<size_t>(n));
    if (l.firstFrame < 0 && text.find(R"("what":"scene","value":"Loading")") != std::string::npos)
      l.firstFrame = Seconds(start);
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  l.exit = Seconds(start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) l.firstFrame = -1;
  return l;
}

// The program's whole start to its first drawn frame (offscreen) or its first frame (headless).
void BM_LaunchToFirstLoadingFrame(benchmark::State& state, const char* mode) {
  double exits = 0;
  for (auto _ : state) {
    const Launch l = Run(mode);
    if (l.firstFrame < 0) {
      state.SkipWithError("stuntway did not reach the loading scene's first frame");
      return;
    }
    state.SetIterationTime(l.firstFrame);
    exits += l.exit;
  }
  state.counters["to_exit_ms"] = 1000 * exits / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_LaunchToFirstLoadingFrame, offscreen, "--offscreen")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK_CAPTURE(BM_LaunchToFirstLoadingFrame, headless, "--headless")
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// ---- the pieces, in one process

void BM_StoreOpenFresh(benchmark::State& state) {
  for (auto _ : state) {
    const std::string path = scratch().Fresh("piece.db");
    sw::StoreOpenReport report;
    std::string error;
    auto store = sw::SaveStore::Open(path, report, error);
    if (!store) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_StoreOpenFresh)->Unit(benchmark::kMillisecond);

void BM_LoadGameContent(benchmark::State& state) {
  for (auto _ : state) {
    std::string error;
    auto content = sw::LoadGameContent(error);
    if (!content) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(content);
  }
}
BENCHMARK(BM_LoadGameContent)->Unit(benchmark::kMillisecond);

void BM_OffscreenRendererCreate(benchmark::State& state) {
  for (auto _ : state) {
    std::string error;
    auto renderer = sw::CreateOffscreenRenderer({}, error);
    if (!renderer) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_OffscreenRendererCreate)->Unit(benchmark::kMillisecond)->Iterations(5);

// The context alone (EGL, the driver), for what the renderer's programs add to it.
void BM_EglContextCreate(benchmark::State& state) {
  for (auto _ : state) {
    std::string error;
    auto context = sw::CreateEglSurfacelessContext({}, error);
    if (!context) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_EglContextCreate)->Unit(benchmark::kMillisecond)->Iterations(5);

const sw::GameContent& Content() {
  static const sw::GameContent content = [] {
    std::string error;
    return *sw::LoadGameContent(error);
  }();
  return content;
}

// A fresh engine, the loading scene built and its first frame run; drawn by a new renderer (its
// fonts and glyphs made on this frame) when `drawn`.
void BM_LoadingSceneFirstFrame(benchmark::State& state) {
  const bool drawn = state.range(0) != 0;
  sw::RegisterGameSprites();
  for (auto _ : state) {
    std::unique_ptr<sw::Renderer> renderer;
    if (drawn) {
      std::string error;
      renderer = sw::CreateOffscreenRenderer({}, error);
      if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
      }
    }
    const auto start = Clock::now();
    auto store = sw::SaveStore::OpenInMemory();
    sw::test::EngineServices services;
    auto engine = services.MakeEngine(*store);
    sw::RegisterScenes(*engine, Content());
    if (!engine->LoadSceneNow(sw::SceneNames::Loading)) {
      state.SkipWithError("the loading scene did not build");
      return;
    }
    if (renderer) engine->SetRenderHook([&] { renderer->RenderFrame(*engine); });
    engine->Frame(1.0 / 60.0);
    state.SetIterationTime(Seconds(start));
    engine.reset();
  }
}
BENCHMARK(BM_LoadingSceneFirstFrame)->ArgName("drawn")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// What the sound bank and the page's music cost when made at once, as the scene no longer does
// before its first frame.
void BM_SoundBankClips(benchmark::State& state) {
  const char* names[] = {"ButtonClick", "Coin", "Complete", "Flash", "Blast", "Star", "TikCoin", "Zup", "Music"};
  for (auto _ : state)
    for (const char* name : names) benchmark::DoNotOptimize(sw::SynthesiseClip(name));
}
BENCHMARK(BM_SoundBankClips)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
