#pragma once
// A linked GLSL ES 3.00 program. Build failures come back as text for the caller to log.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/gl_api.h"

namespace gfx {

class ShaderProgram {
 public:
  // name labels the messages; on failure error holds the compiler's log.
  static std::optional<ShaderProgram> Build(std::string_view name, const std::string& vertex,
                                            const std::string& fragment, std::string& error);

  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ShaderProgram(ShaderProgram&& other) noexcept;
  ShaderProgram& operator=(ShaderProgram&& other) noexcept;
  ~ShaderProgram();

  void Use() const { glUseProgram(id_); }
  GLint Location(const char* uniform) const { return glGetUniformLocation(id_, uniform); }

 private:
  explicit ShaderProgram(GLuint id) : id_(id) {}
  GLuint id_ = 0;
};

void SetUniform(GLint location, float value);
void SetUniform(GLint location, int value);
void SetUniform(GLint location, const glm::vec2& value);
void SetUniform(GLint location, const glm::vec3& value);
void SetUniform(GLint location, const glm::vec4& value);
void SetUniform(GLint location, const glm::mat4& value);

}  // namespace gfx
