// The SDL2 window: an OpenGL 3.3 core context, and keyboard, mouse, touch and game pads turned
// into the engine's input names (the pads through the game's table).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/input/TouchTracker.h"
#include "platform/window/Window.h"

namespace sw {

// SDL's codes for letters and digits are their ASCII values, so a cast gives the name. Function
// keys count from F1: SDLK_F5 gives 4 + 1, hence "f5". An empty result makes PollEvents pass
// nothing on.
std::string GameKeyName(int code) {
  if (code >= SDLK_a && code <= SDLK_z) return std::string(1, static_cast<char>(code));
  if (code >= SDLK_0 && code <= SDLK_9) return std::string(1, static_cast<char>(code));
  if (code >= SDLK_F1 && code <= SDLK_F12) {
    std::string name(1, 'f');
    name.append(std::to_string(code - SDLK_F1 + 1));
    return name;
  }
  switch (code) {
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_SPACE: return "space";
    case SDLK_RETURN: return "return";
    case SDLK_KP_ENTER: return "enter";
    case SDLK_ESCAPE: return "escape";
    case SDLK_TAB: return "tab";
    case SDLK_BACKSPACE: return "backspace";
    case SDLK_LSHIFT: return "left shift";
    case SDLK_RSHIFT: return "right shift";
    case SDLK_LCTRL: return "left ctrl";
    case SDLK_RCTRL: return "right ctrl";
    case SDLK_LALT: return "left alt";
    case SDLK_RALT: return "right alt";
    case SDLK_PAGEUP: return "page up";
    case SDLK_PAGEDOWN: return "page down";
    case SDLK_HOME: return "home";
    case SDLK_END: return "end";
    case SDLK_INSERT: return "insert";
    case SDLK_DELETE: return "delete";
    case SDLK_MINUS: return "-";
    case SDLK_EQUALS: return "=";
    case SDLK_COMMA: return ",";
    case SDLK_PERIOD: return ".";
    case SDLK_SLASH: return "/";
    default: return {};
  }
}

namespace {

constexpr float kStickDeadZone = 0.15f;

// A raw -32768 divides to just below -1, hence the clamp. Travel under 0.15 reads 0 and the rest
// is stretched back over 0 to 1, so the output starts without a jump at the edge: a raw 16384 is
// 0.5, then 0.35 / 0.85, about 0.41. copysign restores the direction.
float StickValue(Sint16 raw) {
  float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  if (std::fabs(v) < kStickDeadZone) return 0;
  // Rescale past the dead zone so small movements still steer gently.
  return std::copysign((std::fabs(v) - kStickDeadZone) / (1 - kStickDeadZone), v);
}

// Sticks keep SDL's signs, so a Y axis grows as the stick is pulled down. Triggers have no dead
// zone, and a negative reading counts as released.
float PadValue(SDL_GameController* pad, PadInput input) {
  switch (input) {
    case PadInput::LeftStickX: return StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    case PadInput::LeftStickY: return StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    case PadInput::RightStickX: return StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX));
    case PadInput::RightStickY: return StickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    case PadInput::LeftTrigger:
    case PadInput::RightTrigger: {
      const auto axis = input == PadInput::LeftTrigger ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
      return std::max(0, static_cast<int>(SDL_GameControllerGetAxis(pad, axis))) / 32767.0f;
    }
  }
  return 0;
}

SDL_GameControllerButton SdlButton(PadButton b) {
  switch (b) {
    case PadButton::A: return SDL_CONTROLLER_BUTTON_A;
    case PadButton::B: return SDL_CONTROLLER_BUTTON_B;
    case PadButton::X: return SDL_CONTROLLER_BUTTON_X;
    case PadButton::Y: return SDL_CONTROLLER_BUTTON_Y;
    case PadButton::Back: return SDL_CONTROLLER_BUTTON_BACK;
    case PadButton::Guide: return SDL_CONTROLLER_BUTTON_GUIDE;
    case PadButton::Start: return SDL_CONTROLLER_BUTTON_START;
    case PadButton::LeftStick: return SDL_CONTROLLER_BUTTON_LEFTSTICK;
    case PadButton::RightStick: return SDL_CONTROLLER_BUTTON_RIGHTSTICK;
    case PadButton::LeftShoulder: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case PadButton::RightShoulder: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    case PadButton::DpadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case PadButton::DpadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case PadButton::DpadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case PadButton::DpadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
  }
  return SDL_CONTROLLER_BUTTON_INVALID;
}

// The game's pad table, owned by the window.
struct PadAxisRow {
  std::string axis;
  PadInput plus;
  std::optional<PadInput> minus;
  float release;
};
struct PadButtonRow {
  SDL_GameControllerButton button;
  std::string name;
  bool key;
};

class SdlWindow final : public Window {
 public:
  // PadBindings holds spans and views into the game's memory; copying the rows lets that table go
  // once the window is made. The two scratch vectors get one slot per row, and ReadPads relies on
  // slot i belonging to row i.
  SdlWindow(SDL_Window* w, SDL_GLContext gl, bool vsync, const PadBindings& pads)
      : window_(w), gl_(gl), vsync_(vsync) {
    for (const PadAxisBinding& a : pads.axes) padAxes_.push_back({std::string(a.axis), a.plus, a.minus, a.release});
    for (const PadButtonBinding& b : pads.buttons)
      padButtons_.push_back({SdlButton(b.button), std::string(b.name), b.key});
    axisValues_.resize(padAxes_.size());
    buttonsHeld_.resize(padButtons_.size());
  }
  ~SdlWindow() override {
    // Order matters: pads and context need SDL still running, the context goes before its window,
    // and SDL_Quit comes last.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    SDL_GL_DeleteContext(gl_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  // Keys, mouse buttons, cursor and wheel go to the input as their events arrive; mouse movement,
  // touches and pads are written once the queue is empty. Callbacks run inside the loop, and an
  // unset one is skipped.
  void PollEvents(Input& input, const WindowEvents& ev) override {
    float mouseDx = 0, mouseDy = 0;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          if (ev.quit) ev.quit();
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            touches_.CancelAll();  // fingers on a window in the background hold nothing
            if (ev.focus) ev.focus(false);
          }
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && ev.focus) ev.focus(true);
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && ev.resized) {
            // The event's own size is in window units, while the callback wants pixels; on a
            // high-DPI display 1280 units may be 2560 pixels.
            int dw, dh;
            DrawableSize(dw, dh);
            ev.resized(dw, dh);
          }
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          // Auto-repeat of a held key is dropped; otherwise holding F11 would flip full screen
          // again and again.
          if (e.key.repeat) break;
          bool down = e.type == SDL_KEYDOWN;
          if (down && e.key.keysym.sym == SDLK_F11) SetFullscreen(!fullscreen());
          if (down && e.key.keysym.sym == SDLK_F12 && ev.screenshot) ev.screenshot();
          std::string name = GameKeyName(e.key.keysym.sym);
          if (!name.empty()) input.SetKey(name, down);  // other keys mean nothing to the game
          break;
        }
        case SDL_MOUSEMOTION:
          // SDL counts y down from the top, the input up from the bottom: in a window 720 high, y
          // 100 becomes 620. yrel is subtracted below for the same reason.
          input.SetMousePosition({static_cast<float>(e.motion.x), static_cast<float>(h - e.motion.y), 0});
          mouseDx += static_cast<float>(e.motion.xrel);
          mouseDy -= static_cast<float>(e.motion.yrel);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
          input.SetKey(b == 0 ? "mouse 0" : b == 1 ? "mouse 1" : "mouse 2", e.type == SDL_MOUSEBUTTONDOWN);
          break;
        }
        case SDL_MOUSEWHEEL:
          input.AddScrollWheel(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          const int finger = static_cast<int>(e.tfinger.fingerId);
          // Finger positions are fractions of the window measured from the top left; (0.25, 0.1)
          // in a 1280 by 720 window becomes (320, 648).
          const Vec3 at{e.tfinger.x * static_cast<float>(w), (1 - e.tfinger.y) * static_cast<float>(h), 0};
          if (e.type == SDL_FINGERDOWN) touches_.Down(finger, at);
          else if (e.type == SDL_FINGERUP) touches_.Up(finger, at);
          else touches_.Move(finger, at);
          break;
        }
        case SDL_CONTROLLERDEVICEADDED:
          // `which` is a device index here but an instance id in the removal event, so the map is
          // keyed by the id asked from the opened pad. SDL also sends this event for pads plugged
          // in before the start. A pad that fails to open is left out.
          if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
            pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            ReleasePad(input);  // a pad pulled out mid-drive lets go of everything it held
          }
          break;
        default:
          break;
      }
    }
    // Mouse axes as a fraction of a sweep, the way look scripts expect them.
    input.SetAxis("Mouse X", std::clamp(mouseDx * 0.1f, -1.0f, 1.0f));
    // Movement is summed over the poll: 4 units give 0.4, and 10 or more reach the limit of 1. It
    // is written even when the mouse was still, so the axis falls back to 0.
    input.SetAxis("Mouse Y", std::clamp(mouseDy * 0.1f, -1.0f, 1.0f));
    // CancelAll is not given the input, so touches dropped on focus loss reach the game through
    // this call.
    touches_.Publish(input);
    ReadPads(input);
  }

  void SwapBuffers() override { SDL_GL_SwapWindow(window_); }
  void DrawableSize(int& w, int& h) const override { SDL_GL_GetDrawableSize(window_, &w, &h); }
  // Full screen keeps the desktop's own mode. Going back applies the size in windowed_, which is
  // the one the window was opened with.
  void SetFullscreen(bool on) override {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!on) SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
  }
  bool fullscreen() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }
  void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }
  // In full screen the width and height stay those of windowed_, so saving the result keeps a
  // window's size and not the desktop's. vsync is the value asked for at opening, not read back
  // from the driver.
  WindowSettings settings() const override {
    WindowSettings s = windowed_;
    s.fullscreen = fullscreen();
    if (!s.fullscreen) SDL_GetWindowSize(window_, &s.width, &s.height);
    s.vsync = vsync_;
    return s;
  }
  void SetWindowed(const WindowSettings& s) { windowed_ = s; }

 private:
  // Adds the pads together row by row, then writes one result per row. Two pads at 0.7 and 0.6
  // give 1.3, clamped to 1; a trigger pair pulled fully cancels to 0. With no pads it returns
  // before touching the input.
  void ReadPads(Input& input) {
    if (pads_.empty()) return;
    std::fill(axisValues_.begin(), axisValues_.end(), 0.0f);
    std::fill(buttonsHeld_.begin(), buttonsHeld_.end(), false);
    for (auto& [id, pad] : pads_) {
      for (size_t i = 0; i < padAxes_.size(); ++i) {
        axisValues_[i] += PadValue(pad, padAxes_[i].plus);
        if (padAxes_[i].minus) axisValues_[i] -= PadValue(pad, *padAxes_[i].minus);
      }
      for (size_t i = 0; i < padButtons_.size(); ++i)
        buttonsHeld_[i] = buttonsHeld_[i] || SDL_GameControllerGetButton(pad, padButtons_[i].button) != 0;
    }
    // A centred pad leaves the axes to the keyboard.
    for (size_t i = 0; i < padAxes_.size(); ++i) {
      // The test is strict, so with the default release of 0 a sum of exactly 0 clears the axis;
      // with a release of 0.2, a drift of 0.1 clears it too.
      if (std::fabs(axisValues_[i]) > padAxes_[i].release)
        input.SetAxis(padAxes_[i].axis, std::clamp(axisValues_[i], -1.0f, 1.0f));
      else
        input.ClearAxis(padAxes_[i].axis);
    }
    for (size_t i = 0; i < padButtons_.size(); ++i) {
      if (padButtons_[i].key) input.SetKey(padButtons_[i].name, buttonsHeld_[i]);
      else input.SetButton(padButtons_[i].name, buttonsHeld_[i]);
    }
  }

  // Needed because ReadPads does nothing once the last pad is gone, so its last values would stay
  // set. If other pads remain, ReadPads at the end of the same poll writes back what they hold.
  void ReleasePad(Input& input) {
    for (const PadAxisRow& a : padAxes_) input.ClearAxis(a.axis);
    for (const PadButtonRow& b : padButtons_) {
      if (b.key) input.SetKey(b.name, false);
      else input.SetButton(b.name, false);
    }
  }

  SDL_Window* window_;
  SDL_GLContext gl_;
  bool vsync_;
  WindowSettings windowed_;
  std::unordered_map<SDL_JoystickID, SDL_GameController*> pads_;
  std::vector<PadAxisRow> padAxes_;
  std::vector<PadButtonRow> padButtons_;
  std::vector<float> axisValues_;  // this frame's sums, kept so reading the pads allocates nothing
  std::vector<bool> buttonsHeld_;
  TouchTracker touches_;
};

}  // namespace

// A failure after SDL_Init copies SDL's message first, since the cleanup may replace it, then
// releases what was made so far, newest first.
std::unique_ptr<Window> OpenSdlWindow(const WindowSettings& settings, const PadBindings& pads, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* w = SDL_CreateWindow("Stuntway", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                   settings.height, flags);
  if (!w) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  SDL_GLContext gl = SDL_GL_CreateContext(w);
  if (!gl) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(w);
    SDL_Quit();
    return nullptr;
  }
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  // From here the object owns the window and the context, and its destructor shuts SDL down.
  auto window = std::make_unique<SdlWindow>(w, gl, settings.vsync, pads);
  WindowSettings windowed = settings;
  windowed.fullscreen = false;
  // Without this, leaving full screen would go to the default 1280 by 720 instead of the player's
  // size.
  window->SetWindowed(windowed);
  return window;
}

}  // namespace sw
