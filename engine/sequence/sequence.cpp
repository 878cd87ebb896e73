/*
 * Links sequence coroutines to their runner: awaiting a child makes it the runner's current
 * coroutine, and its end hands control back to the parent. The runner pointer passes from parent
 * to child, so waits in nested sequences land in the same runner. The waits poll nothing here;
 * they note their kind and starting point and leave the coroutine suspended.
 */
#include "engine/sequence/sequence.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/sequence/sequence_scheduler.h"

namespace engine {

coro::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  // A stopped runner does not go back into the parent: the whole sequence is over.
  if (p.parent && !(p.runner && p.runner->cancelled)) {
    if (p.runner) p.runner->current = p.parent;
    // Returned rather than resumed here, so a long run of children does not deepen the call stack.
    return p.parent;
  }
  if (p.runner) p.runner->finished = true;
  return coro::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("sequence '" + (runner ? runner->debugName : std::string("?")) + "' stopped: " + what);
  // Makes the final suspend skip the parent, so a throw in a child ends the whole sequence.
  if (runner) runner->cancelled = true;
}

coro::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.parent = parent;
  child.runner = parent.promise().runner;
  if (child.runner) child.runner->current = handle_;
  return handle_;
}

namespace {
SequenceRunner* RunnerOf(Sequence::Handle h) { return h.promise().runner; }
}  // namespace

void Wait::await_suspend(Sequence::Handle h) const noexcept {
  SequenceRunner* r = RunnerOf(h);
  if (!r) return;
  const Clock& clock = r->scheduler->GetClock();
  r->wait = WaitKind::Time;
  r->waitStart = clock.Time();
  r->waitSeconds = seconds;
  // Even Wait(0) is to resume on a later frame, which the time alone cannot tell.
  r->waitFrame = clock.FrameCount();
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
  SequenceRunner* r = RunnerOf(h);
  if (!r) return;
  r->wait = WaitKind::Frame;
  r->waitFrame = r->scheduler->GetClock().FrameCount();
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
  SequenceRunner* r = RunnerOf(h);
  if (!r) return;
  r->wait = WaitKind::Predicate;
  r->predicate = predicate;
  r->waitFrame = r->scheduler->GetClock().FrameCount();
}

}  // namespace engine
