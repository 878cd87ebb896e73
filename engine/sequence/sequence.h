#pragma once
// Timed sequences: C++20 coroutines that read like the step lists they implement.
//
//   Sequence Leave() {
//     co_await Wait(0.5f);          // resumes on the first frame with >= 0.5 s of scaled time
//     co_await NextFrame();         // resumes on the next frame
//     co_await OtherSequence();     // runs another sequence to its end, then goes on
//   }
//
// A component starts one with StartSequence("debug name", Leave()); it runs at once up to its
// first wait. Waits read the engine clock of the scheduler that runs them. A Sequence object
// that is never started or awaited does nothing, so dropping one is a compile error.
#include <exception>
#include <functional>
#include <utility>

#include "engine/sequence/coroutine.h"

namespace engine {

class SequenceScheduler;
struct SequenceRunner;

class [[nodiscard]] Sequence {
 public:
  struct promise_type {
    SequenceRunner* runner = nullptr;
    coro::coroutine_handle<promise_type> parent;

    Sequence get_return_object() { return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  // Awaiting a sequence inside another runs it as a child of the same runner.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  // For the scheduler: hands the coroutine over.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// co_await Wait(seconds): resumes on the first later frame at which at least `seconds` of scaled
// time have passed since the wait began. A time scale of 0 holds it.
struct Wait {
  // Spelled out so Wait(x) and Wait{x} both work on compilers without parenthesised aggregates.
  constexpr explicit Wait(float s) noexcept : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await WaitUntil(pred): resumes on the first later frame at which pred() is true.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
