/*
 * Turns reported key, button, wheel and touch changes into per-frame state. SetKey and SetButton
 * store only the wanted state; BeginFrame has Apply compare it with the held state and stamp each
 * change with the frame number, which the Down and Up getters match against frame_. Keys must be
 * applied before buttons, because Fire1 depends on this frame's mouse key.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>

namespace sw {

namespace {
// Key names as players and scripts write them.
constexpr std::array<std::string_view, 64> kNamedKeys = {
    "up", "down", "left", "right", "space", "return", "enter", "escape", "tab", "backspace",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "page up", "page down", "home", "end", "insert", "delete",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "mouse 0", "mouse 1", "mouse 2",
    "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]", "[+]", "[-]",
    "-", "=", ",", ".", "/", ";", "'", "[", "]", "\\", "`",
    "joystick button 0", "joystick button 1", "joystick button 2", "joystick button 3"};

float KeyAxis(const Input& in, std::string_view neg1, std::string_view neg2, std::string_view pos1,
              std::string_view pos2) {
  float v = 0;
  // Two keys for the same direction count once and opposite directions cancel: "left" with "a"
  // gives -1, "left" with "d" gives 0.
  if (in.GetKey(pos1) || in.GetKey(pos2)) v += 1;
  if (in.GetKey(neg1) || in.GetKey(neg2)) v -= 1;
  return v;
}
}  // namespace

// Matching is exact and case-sensitive: "a" is known, "A" is not. Single punctuation marks fall
// through to the table.
bool Input::IsKnownKey(std::string_view key) {
  if (key.size() == 1) {
    char c = key[0];
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::find(kNamedKeys.begin(), kNamedKeys.end(), key) != kNamedKeys.end();
  }
  return std::find(kNamedKeys.begin(), kNamedKeys.end(), key) != kNamedKeys.end();
}

const char* Input::MouseKey(int button) {
  switch (button) {
    case 0: return "mouse 0";
    case 1: return "mouse 1";
    default: return "mouse 2";
  }
}

// Gives null for a name that was never reported, which the getters read as not held; asking adds
// no entry to the map.
const Input::State* Input::Lookup(const std::unordered_map<std::string, State, StringHash, std::equal_to<>>& map,
                                  std::string_view name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

bool Input::GetKey(std::string_view key) const {
  const State* s = Lookup(keys_, key);
  return s && s->held;
}
bool Input::GetKeyDown(std::string_view key) const {
  const State* s = Lookup(keys_, key);
  // Nothing has to clear this: once frame_ moves on, the stamp stops matching. The initial stamp
  // of -1 keeps a new entry from matching frame 0.
  return s && s->downFrame == frame_;
}
bool Input::GetKeyUp(std::string_view key) const {
  const State* s = Lookup(keys_, key);
  return s && s->upFrame == frame_;
}
bool Input::GetButton(std::string_view button) const {
  const State* s = Lookup(buttons_, button);
  return s && s->held;
}
bool Input::GetButtonDown(std::string_view button) const {
  const State* s = Lookup(buttons_, button);
  return s && s->downFrame == frame_;
}
bool Input::GetButtonUp(std::string_view button) const {
  const State* s = Lookup(buttons_, button);
  return s && s->upFrame == frame_;
}

float Input::GetAxis(std::string_view axis) const {
  // A directly set axis wins even when it holds 0, so the keys stay hidden until ClearAxis erases
  // the entry.
  if (auto it = axes_.find(axis); it != axes_.end()) return it->second;
  if (axis == "Horizontal") return KeyAxis(*this, "left", "a", "right", "d");
  if (axis == "Vertical") return KeyAxis(*this, "down", "s", "up", "w");
  if (axis == "Mouse ScrollWheel") return scroll_;
  return 0;
}

bool Input::anyKey() const {
  // Mouse and joystick names live in keys_ and count too; buttons_ is not consulted.
  for (const auto& [k, s] : keys_)
    if (s.held) return true;
  return false;
}

void Input::SetKey(std::string_view key, bool down) {
  auto it = keys_.find(key);
  if (it == keys_.end()) it = keys_.emplace(std::string(key), State{}).first;
  it->second.pendingDown = down;
}

void Input::SetButton(std::string_view button, bool down) {
  auto it = buttons_.find(button);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(button), State{}).first;
  it->second.pendingDown = down;
}

void Input::SetAxis(std::string_view axis, float value) {
  if (!(value == value)) value = 0;  // NaN from a device must not reach the game
  // std::clamp would let NaN through, so the check above has to come first.
  value = std::clamp(value, -1.0f, 1.0f);
  auto it = axes_.find(axis);
  if (it == axes_.end()) axes_.emplace(std::string(axis), value);
  else it->second = value;
}

void Input::ClearAxis(std::string_view axis) {
  if (auto it = axes_.find(axis); it != axes_.end()) axes_.erase(it);
}

void Input::AddScrollWheel(float notches) {
  if (notches == notches) pendingScroll_ += notches;  // NaN from a device must not reach the game
}

void Input::Apply(std::unordered_map<std::string, State, StringHash, std::equal_to<>>& map, int64_t frame) {
  for (auto& [name, s] : map) {
    // Only a difference between wanted and held state is stamped, so repeating "down" for a held
    // key gives no second Down.
    if (s.pendingDown && !s.held) {
      s.held = true;
      s.downFrame = frame;
    } else if (!s.pendingDown && s.held) {
      s.held = false;
      s.upFrame = frame;
    }
  }
}

void Input::BeginFrame(int64_t frame) {
  frame_ = frame;
  Apply(keys_, frame);
  // "Fire1" is pressed by the console or a pad, or by the primary mouse button (touch screens
  // press it with the first finger); either holds it. What was set directly is kept apart.
  const bool pointer = GetKey(MouseKey(0));
  auto fire = buttons_.find(std::string_view("Fire1"));
  if (fire == buttons_.end() && pointer) fire = buttons_.emplace("Fire1", State{}).first;
  const bool direct = fire != buttons_.end() && fire->second.pendingDown;
  if (fire != buttons_.end()) fire->second.pendingDown = direct || pointer;
  Apply(buttons_, frame);
  // Puts back the directly set state. Otherwise a click would stay behind in pendingDown as if a
  // pad had pressed Fire1, and releasing the mouse would never release the button.
  if (fire != buttons_.end()) fire->second.pendingDown = direct;
  // Three notches read as 0.3; twelve would be 1.2 and are cut to 1.
  scroll_ = std::clamp(pendingScroll_ * kScrollPerNotch, -1.0f, 1.0f);
  pendingScroll_ = 0;
  // An empty pending list still replaces a filled one, so touches last one frame unless they are
  // reported again.
  if (!pendingTouches_.empty() || !touches_.empty()) {
    touches_.swap(pendingTouches_);
    pendingTouches_.clear();
  }
}

}  // namespace sw
