#pragma once
// Base of everything a Ref can point at. Each object carries a life token shared with the refs
// that point at it; destroying the object clears the token, so refs read as missing from then on
// even while the memory is still held until the end of the frame.
#include <memory>

namespace engine {

struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : token_(std::make_shared<LifeToken>()) {}
  virtual ~Object() { token_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // False once the object has been destroyed (its hooks have run and refs read as missing).
  bool Alive() const { return token_->alive; }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }

 protected:
  void MarkDestroyed() { token_->alive = false; }

 private:
  std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
