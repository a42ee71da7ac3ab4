// A desktop window with an OpenGL 3.3 core context, and the devices behind it: keyboard, mouse,
// touch and game pads reach the engine's Input through it. Only window/ includes SDL.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/input/Input.h"

namespace sw {

struct WindowSettings {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
};

// The small settings file in $XDG_CONFIG_HOME/stuntway/ (else ~/.config/stuntway/): lines of
// `key = value`; '#' comments. Problems are reported with the line and the key, and the default
// is kept for that key.
std::string WindowSettingsPath();
WindowSettings LoadWindowSettings(const std::string& path, std::vector<std::string>& problems);
bool SaveWindowSettings(const std::string& path, const WindowSettings& s, std::string& error);

struct WindowEvents {
  std::function<void()> quit;
  std::function<void(bool focused)> focus;    // audio pauses while the window is in the background
  std::function<void()> screenshot;           // F12
  std::function<void(int w, int h)> resized;  // drawable size in pixels
};

class Window {
 public:
  virtual ~Window() = default;
  // Reads devices into `input` (between frames); F11 toggles full screen.
  virtual void PollEvents(Input& input, const WindowEvents& events) = 0;
  virtual void SwapBuffers() = 0;
  virtual void DrawableSize(int& w, int& h) const = 0;
  virtual void SetFullscreen(bool on) = 0;
  virtual bool fullscreen() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // The current size and mode, for remembering them.
  virtual WindowSettings settings() const = 0;
};

// Null with `error` when no display is there or no OpenGL 3.3 context can be made.
std::unique_ptr<Window> OpenSdlWindow(const WindowSettings& settings, std::string& error);

// SDL's name of a key turned into the name scripts and components use ("Left Shift" → "left
// shift", "PageUp" → "page up"); empty for keys the game does not know.
std::string GameKeyName(int sdlKeycode);

}  // namespace sw
