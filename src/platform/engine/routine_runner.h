#pragma once
// Runs the routines of all components. Starting a routine runs its first step inside the call;
// later steps run at the frame's routine point (or at the end of the frame for EndOfFrame). A
// wait begun in one frame is first checked in the next. A stopped routine never resumes, and a
// routine dies with its owner.
#include <cstdint>
#include <memory>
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
  };

  Entry* Find(std::uint64_t id) const;
  void Step(Entry& entry);
  void ArmWait(Entry& entry);
  bool IsDue(Entry& entry);
  bool Live(const Entry& entry) const { return !entry.finished && entry.ownerToken->alive; }
  void Compact();

  const Time& time_;
  std::uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace engine
