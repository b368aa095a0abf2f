/*
 * Runs routines as a flat list of entries, each holding a routine, the life token of its owner and
 * the state of its last wait. Start, RunDue and RunEndOfFrame all lead to Step, which advances a
 * routine once and has ArmWait record what it waits for next. Stopping or failing merely marks an
 * entry; Compact erases it at the end of a pass, so the loops can go by index while steps append
 * entries. StepAfterWait hands the due time of a finished wait to ArmWait through dueGameTime_ and
 * dueRealTime_.
 */
#include "engine/routine_runner.h"

#include <algorithm>
#include <exception>
#include <string>
#include <type_traits>

#include "engine/log.h"

namespace engine {

RoutineHandle RoutineRunner::Start(const Object& owner, Routine routine) {
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = &owner;
  // The shared token stays readable after the owner is gone, so Live can tell without following
  // the owner pointer.
  entry->ownerToken = owner.Token();
  entry->routine = std::move(routine);
  // Entries sit behind unique_ptr, so this reference holds even if the first step starts more
  // routines and entries_ grows.
  Entry& started = *entry;
  entries_.push_back(std::move(entry));
  Step(started);
  return RoutineHandle{started.id};
}

RoutineRunner::Entry* RoutineRunner::Find(std::uint64_t id) const {
  for (const auto& entry : entries_)
    if (entry->id == id) return entry.get();
  return nullptr;
}

// Marks the chain without erasing, so a routine can stop itself from inside its own step. Stopping
// just a nested routine lets its parent go on, because IsDue treats a child that is not live as
// done.
void RoutineRunner::Stop(RoutineHandle handle) {
  // Stopping a routine also stops the nested routine it is waiting on.
  for (Entry* entry = handle ? Find(handle.id) : nullptr; entry; entry = entry->child ? Find(entry->child) : nullptr) {
    entry->finished = true;
  }
}

void RoutineRunner::StopAllOf(const Object& owner) {
  for (auto& entry : entries_)
    if (entry->owner == &owner) entry->finished = true;
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  const Entry* entry = handle ? Find(handle.id) : nullptr;
  return entry && Live(*entry);
}

std::size_t RoutineRunner::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [this](const auto& e) { return Live(*e); }));
}

void RoutineRunner::Step(Entry& entry) {
  // Stays false when MoveNext throws, so a failed routine ends instead of being resumed.
  bool more = false;
  try {
    more = entry.routine.MoveNext();
  } catch (const std::exception& error) {
    Log::Error(std::string("routine failed: ") + error.what());
  } catch (...) {
    Log::Error("routine failed with an unknown error");
  }
  if (!more) {
    entry.finished = true;
    return;
  }
  ArmWait(entry);
}

void RoutineRunner::ArmWait(Entry& entry) {
  entry.yieldFrame = time_.FrameCount();
  entry.child = 0;
  const WaitInstruction& wait = entry.routine.Current();
  entry.carried = false;
  // A wait of no time is a wait for the next frame, wherever it counts from.
  const auto arm = [&entry](float seconds, double now, const std::optional<double>& due) {
    // Say a 0.25 s wait was due at 10.0 and the frame came at 10.4: the next 0.25 s wait ends at
    // 10.25, is over already and gets a catch-up step, and the one after ends at 10.5. Counted
    // from now, the first of them would end at 10.65.
    entry.carried = due.has_value() && seconds > 0.0f;
    entry.wakeTime = (entry.carried ? *due : now) + static_cast<double>(seconds);
  };
  if (const auto* seconds = std::get_if<WaitSeconds>(&wait)) {
    arm(seconds->seconds, time_.GameSeconds(), dueGameTime_);
  } else if (const auto* real = std::get_if<WaitRealSeconds>(&wait)) {
    arm(real->seconds, time_.RealTime(), dueRealTime_);
  } else if (const auto* nested = std::get_if<std::shared_ptr<Routine>>(&wait)) {
    // The nested routine runs as its own entry of the same owner; its first step runs now.
    const Object& owner = *entry.owner;
    const std::shared_ptr<LifeToken> token = entry.ownerToken;
    const std::uint64_t parentId = entry.id;
    Routine child = std::move(**nested);
    const RoutineHandle childHandle = Start(owner, std::move(child));
    // Looked up again by id, as the child's first step has run routine code in between.
    if (Entry* parent = Find(parentId)) parent->child = childHandle.id;
  }
}

bool RoutineRunner::IsDue(Entry& entry) {
  const bool laterFrame = time_.FrameCount() > entry.yieldFrame;
  return std::visit(
      [&](const auto& wait) -> bool {
        using W = std::decay_t<decltype(wait)>;
        if constexpr (std::is_same_v<W, NextFrame>) {
          return laterFrame;
        } else if constexpr (std::is_same_v<W, WaitSeconds>) {
          return laterFrame && time_.GameSeconds() + kTimeEpsilon >= entry.wakeTime;
        } else if constexpr (std::is_same_v<W, WaitRealSeconds>) {
          return laterFrame && time_.RealTime() + kTimeEpsilon >= entry.wakeTime;
        } else if constexpr (std::is_same_v<W, EndOfFrame>) {
          return false;
        } else if constexpr (std::is_same_v<W, WaitUntil>) {
          return laterFrame && (!wait.condition || wait.condition());
        } else {
          // A finished child may have been compacted away, so not finding it also means done.
          // Child 0 matches no entry because ids start at 1.
          const Entry* child = Find(entry.child);
          return !child || !Live(*child);
        }
      },
      entry.routine.Current());
}

bool RoutineRunner::CatchingUp(const Entry& entry) const {
  // Without the carried test, a wait of zero seconds would count as over at once and use up the
  // catch-up steps within one frame.
  if (!entry.carried || !Live(entry)) return false;
  const WaitInstruction& wait = entry.routine.Current();
  if (std::holds_alternative<WaitSeconds>(wait)) return time_.GameSeconds() + kTimeEpsilon >= entry.wakeTime;
  if (std::holds_alternative<WaitRealSeconds>(wait)) return time_.RealTime() + kTimeEpsilon >= entry.wakeTime;
  return false;
}

void RoutineRunner::StepAfterWait(Entry& entry) {
  const std::optional<double> outerGame = dueGameTime_;
  const std::optional<double> outerReal = dueRealTime_;
  // Must be read before Step, which moves the routine on to another wait.
  const WaitInstruction& wait = entry.routine.Current();
  if (std::holds_alternative<WaitSeconds>(wait)) dueGameTime_ = entry.wakeTime;
  if (std::holds_alternative<WaitRealSeconds>(wait)) dueRealTime_ = entry.wakeTime;
  Step(entry);
  // Put back so that the next routine stepped does not count its own wait from this one's due
  // time.
  dueGameTime_ = outerGame;
  dueRealTime_ = outerReal;
}

void RoutineRunner::RunDue() {
  // Routines started during this pass already ran a step: they run again in it only to catch up
  // with a carried wait that is over already. So does a routine stepped once in this pass.
  const std::size_t count = entries_.size();
  // One budget for the whole pass, shared by its routines.
  int catchUps = kMaxCatchUpSteps;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (i < count && Live(entry)) {
      bool due = false;
      try {
        due = IsDue(entry);
      } catch (const std::exception& error) {
        Log::Error(std::string("routine wait condition failed: ") + error.what());
        entry.finished = true;
      }
      if (due) StepAfterWait(entry);
    }
    while (catchUps > 0 && CatchingUp(entry)) {
      --catchUps;
      StepAfterWait(entry);
    }
  }
  Compact();
}

void RoutineRunner::RunEndOfFrame() {
  // Taken before the loop, so a routine started in this pass that waits for EndOfFrame resumes at
  // the next one.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    if (Live(entry) && std::holds_alternative<EndOfFrame>(entry.routine.Current())) Step(entry);
  }
  Compact();
}

void RoutineRunner::Compact() {
  std::erase_if(entries_, [this](const auto& entry) { return !Live(*entry); });
}

}  // namespace engine
