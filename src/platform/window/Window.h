// A desktop window with an OpenGL 3.3 core context, and the devices behind it: keyboard, mouse,
// touch and game pads reach the engine's Input through it. Only window/ includes SDL.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// What the game pads mean to a game: sticks and triggers drive its named axes, buttons hold its
// named buttons or keys. The game hands its table to the window; with none, pads do nothing.
// Every pad adds into the same names. A stick reads 0 inside its dead zone and is rescaled past
// it; a trigger reads 0 released to 1 pressed.
enum class PadInput : uint8_t { LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger };
enum class PadButton : uint8_t {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
};

struct PadAxisBinding {
  std::string_view axis;          // the input axis it sets
  PadInput plus;                  // adds
  std::optional<PadInput> minus;  // subtracts (a pair of triggers)
  float release = 0;              // at or below this the pad lets go and the keys steer again
};

struct PadButtonBinding {
  PadButton button;
  std::string_view name;  // an input button, or a key's name with `key`
  bool key = false;
};

struct PadBindings {
  std::span<const PadAxisBinding> axes;
  std::span<const PadButtonBinding> buttons;  // one row per name
};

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
  // A message box over the window that waits until the player closes it: for a problem that
  // stops the program, which a player who started it from a desktop would otherwise never see.
  virtual void ShowError(const std::string& title, const std::string& message) = 0;
};

// Null with `error` when no display is there or no OpenGL 3.3 context can be made. The pads'
// table is copied.
std::unique_ptr<Window> OpenSdlWindow(const WindowSettings& settings, const PadBindings& pads, std::string& error);

// SDL's name of a key turned into the name scripts and components use ("Left Shift" → "left
// shift", "PageUp" → "page up"); empty for keys the game does not know.
std::string GameKeyName(int sdlKeycode);

}  // namespace sw
