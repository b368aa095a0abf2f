/*
 * Move calls reach Add, which stores an entry in a list and returns a handle holding just the
 * scheduler pointer and an id. Handle calls look the entry up again through Find, so they survive
 * reallocation of the list and do nothing once the tween has ended. Update moves targets, runs
 * completions and erases dead entries last.
 */
#include "tween/tweens.h"

#include <algorithm>
#include <exception>
#include <string>

#include "tween/tween_log.h"

namespace tween {
namespace {

// Sums of frame deltas land a hair short of round durations; a tween this close is done.
constexpr double kDoneEpsilon = 1e-6;

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (owner_)
    if (auto* tween = owner_->Find(id_)) tween->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (owner_)
    if (auto* tween = owner_->Find(id_)) tween->onComplete = std::move(callback);
  return *this;
}

// Marks the entry only; Update erases it after its loop, so a completion can kill other tweens
// without shifting indices.
void TweenHandle::Kill() {
  if (owner_)
    if (auto* tween = owner_->Find(id_)) tween->alive = false;
}

bool TweenHandle::IsActive() const { return owner_ && owner_->Find(id_) != nullptr; }

TweenHandle Tweens::Add(Target target, Axis axis, glm::vec3 to, float duration) {
  // Read before target is moved into the entry below.
  const glm::vec3 from = target.Position();
  Tween tween(std::move(target));
  tween.id = nextId_++;
  tween.from = from;
  tween.axis = axis;
  tween.to = tween.from;
  switch (axis) {
    case Axis::X: tween.to.x = to.x; break;
    case Axis::Y: tween.to.y = to.y; break;
    case Axis::Z: tween.to.z = to.z; break;
    case Axis::All: tween.to = to; break;
  }
  tween.duration = duration;
  tween.madeInFrame = frame_();
  tweens_.push_back(std::move(tween));
  return TweenHandle(this, tweens_.back().id);
}

// The pointer holds only until the list grows or is erased from, so look it up afresh each time.
Tweens::Tween* Tweens::Find(std::uint64_t id) {
  for (Tween& tween : tweens_)
    if (tween.id == id && tween.alive) return &tween;
  return nullptr;
}

void Tweens::SetCapacity(int tweens, int sequences) {
  tweenCapacity_ = std::max(tweens, 0);
  sequenceCapacity_ = std::max(sequences, 0);
  tweens_.reserve(static_cast<std::size_t>(tweenCapacity_));
}

void Tweens::Apply(Tween& tween, float eased) {
  const Target& target = tween.target;
  // Starts from the present position, so a single-axis tween keeps whatever else has set on the
  // other two axes.
  glm::vec3 position = target.Position();
  const glm::vec3 value = tween.from + (tween.to - tween.from) * eased;
  switch (tween.axis) {
    case Axis::X: position.x = value.x; break;
    case Axis::Y: position.y = value.y; break;
    case Axis::Z: position.z = value.z; break;
    case Axis::All: position = value; break;
  }
  target.SetPosition(position);
}

void Tweens::Update(double deltaTime) {
  // Taken once: tweens added by completions land past it and wait for a later Update.
  const std::size_t count = tweens_.size();
  const std::uint64_t frame = frame_();
  for (std::size_t i = 0; i < count; ++i) {
    Tween& tween = tweens_[i];
    if (!tween.alive || tween.madeInFrame >= frame) continue;
    if (!tween.target.Alive()) {
      tween.alive = false;
      continue;
    }
    tween.elapsed += deltaTime;
    const auto duration = static_cast<double>(tween.duration);
    // A zero, negative or NaN duration ends on the first advance. With duration 1, elapsed
    // 0.9999995 is already done and lands exactly on the end value.
    const bool done = !(duration > 0.0) || tween.elapsed + kDoneEpsilon >= duration;
    Apply(tween, done ? 1.0f : Evaluate(tween.ease, static_cast<float>(tween.elapsed / duration)));
    if (!done) continue;
    tween.alive = false;
    // The callback may add tweens (growing the list), so take it out first.
    std::function<void()> callback = std::move(tween.onComplete);
    if (callback) {
      try {
        callback();
      } catch (const std::exception& error) {
        LogChannel().Error(std::string("tween completion failed: ") + error.what());
      }
    }
  }
  std::erase_if(tweens_, [](const Tween& tween) { return !tween.alive; });
}

std::size_t Tweens::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.alive; }));
}

}  // namespace tween
