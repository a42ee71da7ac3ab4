// The whole program, process start to exit, as a player's or a tester's run starts it: the
// stuntway binary with its content, save file, scene build, console and every hook the program
// installs. The isolated benchmarks time pieces; this one catches what only the program adds.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A fresh folder for the save and the scripts, gone at exit.
struct Scratch {
  fs::path dir;
  Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/stuntway-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

// Runs the program to its end with its output thrown away; the wall time in seconds, or a
// negative value when it did not exit with status 0.
double Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = STUNTWAY_BIN;
  argv.push_back(program.data());
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

std::vector<std::string> DriveArgs(const char* mode, const std::string& script, int category) {
  const std::string save = (scratch().dir / "save.db").string();
  fs::remove(save);
  return {mode, "--save", save, "--seed", "1", "--scene", "DriveTest", "--vehicle", std::to_string(category) + ":1",
          "--script", script};
}

// 60 s of full throttle with the steering held to one side, headless: the frame loop at 60
// frames per simulated second, with start-up, the scene build and exit.
void BM_ProgramHeadlessDrive60s(benchmark::State& state) {
  const std::string script = scratch().Write("drive.script", "axis Vertical 1\naxis Horizontal 0.6\nrun 60\n");
  for (auto _ : state) {
    const double t = Run(DriveArgs("--headless", script, static_cast<int>(state.range(0))));
    if (t < 0) {
      state.SkipWithError("stuntway did not run to its end");
      return;
    }
    state.SetIterationTime(t);
  }
}
BENCHMARK(BM_ProgramHeadlessDrive60s)->Arg(1)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A night frame of the drive test drawn offscreen by the program: 10 s of driving (600 frames)
// rendered, less the same run headless, per frame.
void BM_ProgramOffscreenNightFrame(benchmark::State& state) {
  constexpr int kFrames = 600;
  const std::string script =
      scratch().Write("night.script", "call DriveTestLighting.Night\naxis Vertical 1\naxis Horizontal 0.3\nrun 10\n");
  double drawn = 0, bare = 0;
  for (auto _ : state) {
    const double offscreen = Run(DriveArgs("--offscreen", script, 1));
    const double headless = Run(DriveArgs("--headless", script, 1));
    if (offscreen < 0 || headless < 0) {
      state.SkipWithError("stuntway did not run to its end");
      return;
    }
    drawn += offscreen;
    bare += headless;
    state.SetIterationTime((offscreen - headless) / kFrames);
  }
  state.counters["offscreen_run_s"] = drawn / static_cast<double>(state.iterations());
  state.counters["headless_run_s"] = bare / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ProgramOffscreenNightFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
