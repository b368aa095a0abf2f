#pragma once
// Runs the routines of all components. Starting a routine runs its first step inside the call;
// later steps run at the frame's routine point (or at the end of the frame for EndOfFrame). A
// wait begun in one frame is first checked in the next. A stopped routine never resumes, and a
// routine dies with its owner.
//
// Timed waits keep their overshoot: while a routine runs the step that a wait of seconds woke it
// for, the waits it begins (its own next one, or those of the routines it starts) count from the
// time that wait was due, not from the frame that woke it. So a routine that waits 1/N s in a
// loop runs N times a second at any frame length; when such a wait is due again within the same
// frame (a wait shorter than the frame) it runs again at once, up to kMaxCatchUpSteps per frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/time.h"

namespace engine {

struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class RoutineRunner {
 public:
  explicit RoutineRunner(const Time& time) : time_(time) {}

  RoutineHandle Start(const Object& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Object& owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t RunningCount() const;

  void RunDue();         // the frame's routine point
  void RunEndOfFrame();  // after rendering

  // Steps of routines catching up within one frame, at most: a wait of a microsecond in a loop
  // falls behind instead of holding the frame.
  static constexpr int kMaxCatchUpSteps = 1024;

 private:
  struct Entry {
    std::uint64_t id = 0;
    const Object* owner = nullptr;
    std::shared_ptr<LifeToken> ownerToken;
    Routine routine;
    double wakeTime = 0.0;
    std::uint64_t yieldFrame = 0;
    std::uint64_t child = 0;
    bool finished = false;
    bool carried = false;  // a timed wait counted from an earlier wait's due time
  };

  Entry* Find(std::uint64_t id) const;
  void Step(Entry& entry);
  // Steps a routine whose wait is over: a timed wait lends its due time to the waits begun in the step.
  void StepAfterWait(Entry& entry);
  void ArmWait(Entry& entry);
  bool IsDue(Entry& entry);
  // A carried timed wait that is over already, though it was begun in this frame.
  bool CatchingUp(const Entry& entry) const;
  bool Live(const Entry& entry) const { return !entry.finished && entry.ownerToken->alive; }
  void Compact();

  const Time& time_;
  // While a step after a timed wait runs: the time that wait was due, in game or real time.
  std::optional<double> dueGameTime_;
  std::optional<double> dueRealTime_;
  std::uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace engine
