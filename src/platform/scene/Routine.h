// Resumable routines: a component's coroutine that waits for seconds of game time or for the
// next frame. The engine owns a started routine; it dies with its object and its scene.
//
//   Routine Blink() { while (true) { co_await WaitForSeconds{0.5f}; light->SetActive(!on); } }
//   StartCoroutine(Blink());
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace sw {

struct RoutineClock {
  double time = 0;       // game time of the current frame
  int64_t frame = 0;     // current frame number
};

class Routine {
 public:
  struct promise_type {
    const RoutineClock* clock = nullptr;  // set when the routine is started
    double wakeTime = 0;
    int64_t suspendFrame = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Resumes in the first frame whose game time has reached now + seconds (never the same frame).
struct WaitForSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wakeTime = p.clock->time + seconds;
    p.suspendFrame = p.clock->frame;
  }
  void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wakeTime = p.clock->time;
    p.suspendFrame = p.clock->frame;
  }
  void await_resume() const noexcept {}
};

using RoutineId = uint32_t;

}  // namespace sw
