// Input as components read it: keys by name ("left shift", "page up", "a"), named axes
// ("Horizontal", "Vertical", "Mouse X"), named buttons ("Fire1"), the mouse and touches.
// Devices (or the script console) report changes between frames; BeginFrame turns them into
// this frame's held / went-down / went-up states, so every component sees the same answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector.h"

namespace sw {

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec3 position;       // screen pixels, origin bottom left
  Vec3 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // ---- what components read
  bool GetKey(std::string_view key) const;
  bool GetKeyDown(std::string_view key) const;
  bool GetKeyUp(std::string_view key) const;
  bool GetButton(std::string_view button) const;
  bool GetButtonDown(std::string_view button) const;
  bool GetButtonUp(std::string_view button) const;
  // -1..1. "Horizontal" and "Vertical" follow the arrow and WASD keys unless set directly;
  // "Mouse ScrollWheel" is this frame's wheel turn, kScrollPerNotch a notch, unless set directly.
  // The button "Fire1" is also held while the primary mouse button ("mouse 0") is.
  float GetAxis(std::string_view axis) const;
  float GetAxisRaw(std::string_view axis) const { return GetAxis(axis); }
  bool anyKey() const;
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  Vec3 mousePosition() const { return mouse_; }
  bool GetMouseButton(int button) const { return GetKey(MouseKey(button)); }
  bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseKey(button)); }
  bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseKey(button)); }

  // ---- what devices and the console report (take effect at the next BeginFrame)
  void SetKey(std::string_view key, bool down);
  void SetButton(std::string_view button, bool down);
  // Holds an axis at `value` (clamped to -1..1) until cleared; overrides keys.
  void SetAxis(std::string_view axis, float value);
  void ClearAxis(std::string_view axis);
  void SetMousePosition(const Vec3& p) { mouse_ = p; }
  // Wheel notches turned since the last frame (positive away from the player); they add up
  // until the next BeginFrame, which shows them for that one frame.
  void AddScrollWheel(float notches);
  static constexpr float kScrollPerNotch = 0.1f;
  void SetTouches(std::vector<Touch> touches) { pendingTouches_ = std::move(touches); }

  // Known names, so the console can reject a misspelt key before a run.
  static bool IsKnownKey(std::string_view key);

  void BeginFrame(int64_t frame);

 private:
  struct State {
    bool pendingDown = false;
    bool held = false;
    int64_t downFrame = -1;
    int64_t upFrame = -1;
  };
  static const char* MouseKey(int button);
  static void Apply(std::unordered_map<std::string, State, StringHash, std::equal_to<>>& map, int64_t frame);
  static const State* Lookup(const std::unordered_map<std::string, State, StringHash, std::equal_to<>>& map,
                             std::string_view name);

  std::unordered_map<std::string, State, StringHash, std::equal_to<>> keys_;
  std::unordered_map<std::string, State, StringHash, std::equal_to<>> buttons_;
  std::unordered_map<std::string, float, StringHash, std::equal_to<>> axes_;
  std::vector<Touch> touches_;
  std::vector<Touch> pendingTouches_;
  Vec3 mouse_;
  float pendingScroll_ = 0;
  float scroll_ = 0;
  int64_t frame_ = 0;
};

}  // namespace sw
