/*
 * A move-only handle: moving hands over the name and leaves 0 behind, so no two handles delete the
 * same one. Destruction and move assignment both go through Reset, so the GL context must still be
 * current when a handle that holds a name goes away.
 */
#pragma once
// Owns one GL object name and deletes it with the matching glDelete* call.
#include <utility>

#include "gfx/gl_api.h"

namespace gfx {

class GlObject {
 public:
  using Deleter = void (*)(GLuint);

  GlObject() = default;
  GlObject(GLuint id, Deleter deleter) : id_(id), deleter_(deleter) {}
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;
  GlObject(GlObject&& other) noexcept
      : id_(std::exchange(other.id_, 0)), deleter_(other.deleter_) {}
  GlObject& operator=(GlObject&& other) noexcept {
    // Without this check, self-assignment would delete the name in Reset and then keep 0.
    if (this != &other) {
      Reset();
      id_ = std::exchange(other.id_, 0);
      deleter_ = other.deleter_;
    }
    return *this;
  }
  ~GlObject() { Reset(); }

  GLuint Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void Reset() {
    if (id_ != 0 && deleter_ != nullptr) deleter_(id_);
    // Clearing the id makes a repeated Reset do nothing.
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
  Deleter deleter_ = nullptr;
};

GlObject MakeBuffer();
GlObject MakeVertexArray();
GlObject MakeTexture();
GlObject MakeFramebuffer();
GlObject MakeRenderbuffer();

}  // namespace gfx
