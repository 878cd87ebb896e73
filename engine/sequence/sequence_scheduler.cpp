#include "engine/sequence/sequence_scheduler.h"

#include <algorithm>

#include "engine/core/clock.h"

namespace engine {

SequenceScheduler::~SequenceScheduler() { StopAll(); }

SequenceId SequenceScheduler::Start(std::string debugName, const void* owner, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  if (!h) return 0;
  auto runner = std::make_unique<SequenceRunner>();
  runner->id = nextId_++;
  runner->debugName = std::move(debugName);
  runner->owner = owner;
  runner->scheduler = this;
  runner->root = h;
  runner->current = h;
  h.promise().runner = runner.get();
  SequenceRunner& r = *runner;
  runners_.push_back(std::move(runner));
  Resume(r);
  if (r.finished || r.cancelled) {
    // Destroyed at the next compaction; the caller sees it as already over.
    if (!resuming_ && running_ == nullptr) Compact();
    return 0;
  }
  return r.id;
}

void SequenceScheduler::Resume(SequenceRunner& runner) {
  SequenceRunner* outer = running_;
  running_ = &runner;
  runner.wait = WaitKind::None;
  runner.predicate = nullptr;
  runner.current.resume();
  running_ = outer;
}

void SequenceScheduler::Destroy(SequenceRunner& runner) {
  if (runner.root) runner.root.destroy();  // children live in their parents' frames
  runner.root = {};
  runner.current = {};
}

void SequenceScheduler::Stop(SequenceId id) {
  for (auto& r : runners_)
    if (r->id == id) r->cancelled = true;
  if (!resuming_ && running_ == nullptr) Compact();
}

void SequenceScheduler::StopOwnedBy(const void* owner) {
  bool any = false;
  for (auto& r : runners_)
    if (r->owner == owner && !r->finished) {
      r->cancelled = true;
      any = true;
    }
  if (any && !resuming_ && running_ == nullptr) Compact();
}

void SequenceScheduler::StopAll() {
  for (auto& r : runners_) r->cancelled = true;
  if (!resuming_ && running_ == nullptr) Compact();
}

void SequenceScheduler::ResumeDue() {
  resuming_ = true;
  const double now = clock_.Time();
  const std::int64_t frame = clock_.FrameCount();
  // Index loop: sequences started while resuming are appended and left for later frames.
  const std::size_t count = runners_.size();
  for (std::size_t i = 0; i < count; ++i) {
    SequenceRunner& r = *runners_[i];
    if (r.finished || r.cancelled || frame <= r.waitFrame) continue;
    bool due = false;
    switch (r.wait) {
      case WaitKind::Time:
        // Waits are given in float seconds: a few microseconds of tolerance so that 6 frames of
        // 1/60 s count as the 0.1f they are.
        due = now - r.waitStart + 1e-5 >= r.waitSeconds;
        break;
      case WaitKind::Frame:
        due = true;
        break;
      case WaitKind::Predicate:
        due = r.predicate && r.predicate();
        break;
      case WaitKind::None:
        break;
    }
    if (due) Resume(r);
  }
  resuming_ = false;
  Compact();
}

void SequenceScheduler::Compact() {
  // A cancelled sequence that is running right now is destroyed once it has suspended.
  auto dead = [this](const std::unique_ptr<SequenceRunner>& r) {
    return (r->finished || r->cancelled) && r.get() != running_;
  };
  for (auto& r : runners_)
    if (dead(r)) Destroy(*r);
  runners_.erase(std::remove_if(runners_.begin(), runners_.end(), dead), runners_.end());
}

std::size_t SequenceScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(runners_.begin(), runners_.end(), [](const auto& r) { return !r->finished && !r->cancelled; }));
}

std::vector<std::string> SequenceScheduler::DebugNames() const {
  std::vector<std::string> names;
  for (const auto& r : runners_)
    if (!r->finished && !r->cancelled) names.push_back(r->debugName);
  return names;
}

}  // namespace engine
