/*
 * Opens the game's window from the remembered settings, overlaid by the command line, and then
 * plays in it in real time. Each turn of the loop polls the window's events into the engine's
 * input, advances the engine by the time that has passed and draws the result through a renderer
 * that sees the window as its GL context. Window events reach the loop through callbacks on local
 * state. When the loop ends, the window's settings are saved for the next launch.
 */
#include "app/WindowedRun.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "app/GamePadBindings.h"
#include "platform/render/gl/GlContext.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/system/Files.h"
#include "platform/ui/Pointers.h"
#include "platform/window/Window.h"

namespace sw {

namespace {

// The window's own context, as the renderer sees it: draws into the default framebuffer and
// presents by swapping.
class WindowContext final : public GlContext {
 public:
  // Only a reference is kept, so the window must outlive this context and the renderer that owns
  // it.
  explicit WindowContext(Window& w) : window_(w) {}
  bool MakeCurrent() override { return true; }  // the window made it current and keeps it
  GlApi api() const override { return GlApi::Core33; }
  int width() const override {
    // The size is asked for at every call and not stored, so a resized window is followed.
    int w, h;
    window_.DrawableSize(w, h);
    return w;
  }
  int height() const override {
    int w, h;
    window_.DrawableSize(w, h);
    return h;
  }
  unsigned drawFramebuffer() const override { return 0; }
  unsigned readFramebuffer() const override { return 0; }
  void EndFrame() override { window_.SwapBuffers(); }
  std::string description() const override { return "SDL window"; }

 private:
  Window& window_;
};

// ~/Pictures/stuntway-YYYYMMDD-HHMMSS[-N].png, never over an existing picture; empty with `error`
// when there is no home folder of ours to put it in (never a shared one).
std::string PicturePath(std::string& error) {
  const std::string home = UserHomeFolder();
  if (home.empty()) {
    error = "no home folder to put the picture in";
    return {};
  }
  const std::filesystem::path dir = std::filesystem::path(home) / "Pictures";
  if (!EnsurePrivateFolder(dir.string(), error)) return {};
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // The first try has no number, later ones run from -2 to -99, and after that the function gives
  // up.
  for (int n = 1; n < 100; ++n) {
    const std::string name = "stuntway-" + std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
    std::error_code ec;
    // symlink_status does not follow links, so a link that points nowhere also counts as a taken
    // name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(dir / name, ec))) return (dir / name).string();
  }
  error = "too many pictures this second";
  return {};
}

}  // namespace

std::unique_ptr<Window> OpenGameWindow(const Options& options, std::FILE* err, std::string& error) {
  std::vector<std::string> problems;
  WindowSettings settings = LoadWindowSettings(WindowSettingsPath(), problems);
  // Problems in the settings are reported but do not keep the window from opening.
  for (const auto& p : problems) std::fprintf(err, "stuntway: %s\n", p.c_str());
  if (options.sizeGiven) {
    settings.width = options.width;
    settings.height = options.height;
  }
  if (options.fullscreen) settings.fullscreen = true;
  // Tested last, so windowed wins if both options are set, and over a remembered full screen too.
  if (options.windowed) settings.fullscreen = false;
  return OpenSdlWindow(settings, GamePadBindings(), error);
}

int RunWindowed(Engine& engine, Window& window, std::FILE* err) {
  std::string error;
  std::unique_ptr<Renderer> renderer = CreateGlRenderer(std::make_unique<WindowContext>(window), error);
  if (!renderer) {
    std::fprintf(err, "stuntway: cannot draw in the window: %s\n", error.c_str());
    return 1;
  }
  bool quit = false;
  bool showFps = false;
  WindowEvents events;
  // The callbacks refer to locals of this function, so they must not be called after it returns.
  events.quit = [&quit] { quit = true; };
  // A window in the background is a paused application: no sound, and the game hears of it.
  events.focus = [&engine](bool focused) { engine.SetApplicationPaused(!focused); };
  events.screenshot = [&renderer, err] {
    std::string why;
    const std::string path = PicturePath(why);
    if (path.empty()) std::fprintf(err, "stuntway: screenshot not taken: %s\n", why.c_str());
    else if (renderer->SavePng(path)) std::fprintf(err, "stuntway: screenshot %s\n", path.c_str());
    else std::fprintf(err, "stuntway: screenshot failed: %s\n", renderer->lastError().c_str());
  };

  // The mouse and touches press and hold the interface's buttons inside each frame.
  UiPointers pointers;
  engine.AddFrameHook([&engine, &window, &pointers] {
    int w, h;
    window.DrawableSize(w, h);
    pointers.Update(engine, w, h);
  });

  using Clock = std::chrono::steady_clock;
  // The integer division gives 8333 microseconds.
  const auto minimumFrame = std::chrono::microseconds(1000000 / 120);  // a limiter when vsync is off
  auto last = Clock::now();
  auto fpsStart = last;
  int fpsFrames = 0;
  // The conditions are tested once a turn, so a quit that arrives while polling still gets its
  // frame played and drawn.
  while (!quit && !engine.quitRequested() && !engine.failed()) {
    // Polling comes before Frame, so the frame sees the newest input.
    window.PollEvents(engine.input(), events);
    auto now = Clock::now();
    // Measured from one turn's poll to the next, so it includes the drawing and any sleep of the
    // turn before.
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    engine.Frame(dt);
    renderer->RenderFrame(engine);
    if (engine.input().GetKeyDown("f3")) {
      showFps = !showFps;
      if (!showFps) window.SetTitle("Stuntway");
    }
    ++fpsFrames;
    // Frames are counted even while the display is off. Switching it on shows a figure at the end
    // of the running second, switching it off restores the title at once.
    if (now - fpsStart >= std::chrono::seconds(1)) {
      if (showFps) window.SetTitle("Stuntway - " + std::to_string(fpsFrames) + " fps");
      fpsFrames = 0;
      fpsStart = now;
    }
    auto spent = Clock::now() - now;
    // If the frame took 3000 microseconds, this sleeps for the remaining 5333.
    if (!window.settings().vsync && spent < minimumFrame) std::this_thread::sleep_for(minimumFrame - spent);
  }
  // A failed save is reported but leaves the exit status as it is.
  if (!SaveWindowSettings(WindowSettingsPath(), window.settings(), error))
    std::fprintf(err, "stuntway: the window's size was not remembered: %s\n", error.c_str());
  return engine.failed() ? 1 : 0;
}

}  // namespace sw
