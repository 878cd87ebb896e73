#pragma once
// Runs timed sequences: resumes each waiting sequence once per frame when its wait is over.
// Cost per frame: one check per live sequence (a comparison for time waits).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sequence/sequence.h"

namespace engine {

class Clock;

using SequenceId = std::uint64_t;

enum class WaitKind { None, Time, Frame, Predicate };

struct SequenceRunner {
  SequenceId id = 0;
  std::string debugName;
  const void* owner = nullptr;  // the component that started it
  SequenceScheduler* scheduler = nullptr;
  Sequence::Handle root;
  Sequence::Handle current;  // innermost running coroutine
  WaitKind wait = WaitKind::None;
  double waitStart = 0.0;
  double waitSeconds = 0.0;
  std::int64_t waitFrame = 0;  // never resumed on the frame the wait began
  std::function<bool()> predicate;
  bool finished = false;
  bool cancelled = false;
};

class SequenceScheduler {
 public:
  explicit SequenceScheduler(const Clock& clock) : clock_(clock) {}
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  // Runs `sequence` at once up to its first wait. Returns 0 when it finished in that first run.
  SequenceId Start(std::string debugName, const void* owner, Sequence sequence);
  void Stop(SequenceId id);
  // Ends every sequence started by `owner` (its object went inactive or was destroyed).
  void StopOwnedBy(const void* owner);
  void StopAll();

  // Resumes every sequence whose wait is over. Sequences started during this call first run
  // when they are started and are not resumed again in the same frame.
  void ResumeDue();

  [[nodiscard]] std::size_t Count() const;
  // Debug names of the live sequences, for the log viewer and tests.
  [[nodiscard]] std::vector<std::string> DebugNames() const;

  const Clock& GetClock() const { return clock_; }

 private:
  friend struct Wait;
  friend struct NextFrame;
  friend struct WaitUntil;
  void Resume(SequenceRunner& runner);
  void Destroy(SequenceRunner& runner);
  void Compact();

  const Clock& clock_;
  std::vector<std::unique_ptr<SequenceRunner>> runners_;
  SequenceRunner* running_ = nullptr;
  SequenceId nextId_ = 1;
  bool resuming_ = false;
};

}  // namespace engine
