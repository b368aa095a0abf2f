#pragma once
// The tween scheduler: moves a target's world x, y, z or position to a value over a duration
// of scaled time (frozen at time scale 0), with an easing and a completion callback. A tween
// starts from the value its target has when it is made and advances from the next frame on. A
// tween whose target is destroyed stops without calling back.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "tween/easing.h"

namespace tween {

class Tweens;

// What a tween moves: anything with a world position to read and write and a life token that
// says whether it still exists (the engine's transforms).
class Target {
 public:
  template <class Movable>
  Target(Movable& movable)  // NOLINT: a transform reads naturally as a target
      : read_([&movable] { return movable.Position(); }),
        write_([&movable](glm::vec3 position) { movable.SetPosition(position); }),
        alive_([token = movable.Token()] { return token && token->alive; }) {}

  bool Alive() const { return alive_(); }
  glm::vec3 Position() const { return read_(); }
  void SetPosition(glm::vec3 position) const { write_(position); }

 private:
  std::function<glm::vec3()> read_;
  std::function<void(glm::vec3)> write_;
  std::function<bool()> alive_;
};

// Returned by the move calls, to chain settings: tweens.MoveX(t, 2, 1).SetEase(...).OnComplete(...)
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(Tweens* owner, std::uint64_t id) : owner_(owner), id_(id) {}

  TweenHandle& SetEase(Ease ease);
  TweenHandle& OnComplete(std::function<void()> callback);
  void Kill();  // stops without calling back
  bool IsActive() const;
  std::uint64_t Id() const { return id_; }

 private:
  Tweens* owner_ = nullptr;
  std::uint64_t id_ = 0;
};

class Tweens {
 public:
  enum class Axis { X, Y, Z, All };

  // The number of the frame now running (the engine's frame count): a tween made during frame n
  // advances from frame n + 1 on, one made between frames from the next frame on.
  using FrameClock = std::function<std::uint64_t()>;
  explicit Tweens(FrameClock frame) : frame_(std::move(frame)) {}

  TweenHandle MoveX(Target target, float to, float duration) { return Add(std::move(target), Axis::X, glm::vec3(to), duration); }
  TweenHandle MoveY(Target target, float to, float duration) { return Add(std::move(target), Axis::Y, glm::vec3(to), duration); }
  TweenHandle MoveZ(Target target, float to, float duration) { return Add(std::move(target), Axis::Z, glm::vec3(to), duration); }
  TweenHandle Move(Target target, glm::vec3 to, float duration) { return Add(std::move(target), Axis::All, to, duration); }

  // Room for this many tweens without growing; the sequence count is kept for callers that ask.
  void SetCapacity(int tweens, int sequences);
  int TweenCapacity() const { return tweenCapacity_; }
  int SequenceCapacity() const { return sequenceCapacity_; }

  // Advances every tween by the frame's scaled delta and runs completions.
  void Update(double deltaTime);
  std::size_t ActiveCount() const;
  void KillAll() { tweens_.clear(); }

 private:
  friend class TweenHandle;
  struct Tween {
    explicit Tween(Target moving) : target(std::move(moving)) {}

    std::uint64_t id = 0;
    Target target;
    Axis axis = Axis::All;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    float duration = 0.0f;
    double elapsed = 0.0;
    Ease ease = kDefaultEase;
    std::function<void()> onComplete;
    bool alive = true;
    std::uint64_t madeInFrame = 0;
  };

  TweenHandle Add(Target target, Axis axis, glm::vec3 to, float duration);
  Tween* Find(std::uint64_t id);
  static void Apply(Tween& tween, float eased);

  FrameClock frame_;
  std::uint64_t nextId_ = 1;
  std::vector<Tween> tweens_;
  int tweenCapacity_ = 200;
  int sequenceCapacity_ = 50;
};

}  // namespace tween
