#pragma once
// Routines: C++20 coroutines that wait and go on, resumed by the world once per frame (after
// update). Inside a component:
//
//   Routine blink() {
//     co_await wait(0.5f);           // scaled seconds (stops while time scale is 0)
//     co_await waitRealtime(0.3f);   // real seconds
//     co_await nextFrame();
//     co_await waitUntil([this] { return ready; });
//     co_await otherRoutine();       // runs another routine to its end
//   }
//   startRoutine(blink());
//
// A routine runs at once up to its first wait. Every wait resumes in a later frame, never the one
// it started in. Routines belong to the behaviour that started them: they stop when its object is
// destroyed or deactivated (disabling the behaviour alone does not stop them).

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace heft {

class World;

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind : uint8_t { Frame, Scaled, Realtime, Until };
  Kind kind = Kind::Frame;
  double until = 0;             // clock value for Scaled and Realtime
  uint64_t resumeFrom = 0;      // first frame (by frameCount) in which it may resume
  std::function<bool()> predicate;  // for Until
};

/// The coroutine type of routines. Move-only; owns its coroutine frame until started.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    World* world = nullptr;
    promise_type* root = this;     // the outermost routine of a chain of awaited routines
    Handle leaf;                   // in the root: the innermost routine now suspended
    std::coroutine_handle<> continuation;  // the routine awaiting this one
    RoutineWait wait;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  /// True if this holds a coroutine.
  explicit operator bool() const { return bool(handle_); }
  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle release() { return std::exchange(handle_, {}); }

  /// Awaiting a routine runs it to its end before the awaiting one goes on.
  struct Awaiter {
    Handle child;
    ~Awaiter() {
      if (child) child.destroy();
    }
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{release()}; }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// Awaitable that records a wait in the suspending routine.
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

/// Waits the given seconds of scaled game time.
WaitAwaiter wait(float seconds);
/// Waits the given seconds of real time (goes on while the game is frozen).
WaitAwaiter waitRealtime(float seconds);
/// Waits until the next frame.
WaitAwaiter nextFrame();
/// Waits until the predicate is true (checked once per frame).
WaitAwaiter waitUntil(std::function<bool()> predicate);

/// Identifies a running routine so that it can be stopped; 0 means none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace heft
