/*
 * Keeps every routine as an entry and steps it when its wait is over. Step resumes the coroutine
 * and ArmWait records what it now waits for, which IsDue tests in a later pass. Stopping only sets
 * a flag or relies on the owner's life token; entries are erased by Compact at the end of a pass,
 * so indexes and references stay valid while routines start or stop others.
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
  entry->ownerToken = owner.Token();
  entry->routine = std::move(routine);
  // The reference outlives growth of entries_, which holds pointers: the first step may itself
  // start routines. That step may also finish the routine, so the returned handle can already be
  // not running.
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

void RoutineRunner::Stop(RoutineHandle handle) {
  // Stopping a routine also stops the nested routine it is waiting on.
  for (Entry* entry = handle ? Find(handle.id) : nullptr; entry; entry = entry->child ? Find(entry->child) : nullptr) {
    // Only a flag is set, because the routine may be the one now executing and its coroutine frame
    // must not be destroyed under it.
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
  bool more = false;
  try {
    more = entry.routine.MoveNext();
  } catch (const std::exception& error) {
    Log::Error(std::string("routine failed: ") + error.what());
  } catch (...) {
    Log::Error("routine failed with an unknown error");
  }
  // A failed routine takes this path too, since more is still false after an exception.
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
  if (const auto* seconds = std::get_if<WaitSeconds>(&wait)) {
    // At game time 10.0 a wait of 0.5 seconds gives a wake time of 10.5.
    entry.wakeTime = time_.GameSeconds() + static_cast<double>(seconds->seconds);
  } else if (const auto* real = std::get_if<WaitRealSeconds>(&wait)) {
    entry.wakeTime = time_.RealTime() + static_cast<double>(real->seconds);
  } else if (const auto* nested = std::get_if<std::shared_ptr<Routine>>(&wait)) {
    // The nested routine runs as its own entry of the same owner; its first step runs now.
    const Object& owner = *entry.owner;
    const std::shared_ptr<LifeToken> token = entry.ownerToken;
    const std::uint64_t parentId = entry.id;
    // Moving the nested routine out leaves an empty one in the parent's wait instruction; the
    // parent then waits through the child's id alone.
    Routine child = std::move(**nested);
    const RoutineHandle childHandle = Start(owner, std::move(child));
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
          // Even a wait of 0 seconds lasts until a later frame.
          return laterFrame && time_.GameSeconds() + kTimeEpsilon >= entry.wakeTime;
        } else if constexpr (std::is_same_v<W, WaitRealSeconds>) {
          return laterFrame && time_.RealTime() + kTimeEpsilon >= entry.wakeTime;
        } else if constexpr (std::is_same_v<W, EndOfFrame>) {
          // Left to RunEndOfFrame, which looks for this wait itself.
          return false;
        } else if constexpr (std::is_same_v<W, WaitUntil>) {
          return laterFrame && (!wait.condition || wait.condition());
        } else {
          const Entry* child = Find(entry.child);
          // A child that ended, failed, was stopped or has already been compacted away releases
          // the parent.
          return !child || !Live(*child);
        }
      },
      entry.routine.Current());
}

void RoutineRunner::RunDue() {
  // Routines started during this pass are not stepped again in it: they already ran a step.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    if (!Live(entry)) continue;
    bool due = false;
    try {
      due = IsDue(entry);
    } catch (const std::exception& error) {
      Log::Error(std::string("routine wait condition failed: ") + error.what());
      entry.finished = true;
    }
    // The condition just tested may have started routines and moved the vector's storage, but the
    // entry itself stays where it is.
    if (due) Step(*entries_[i]);
  }
  Compact();
}

void RoutineRunner::RunEndOfFrame() {
  // Fixing the count means a routine started in this pass that yields EndOfFrame waits for the
  // next call.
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
