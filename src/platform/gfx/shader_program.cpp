/*
 * Compiles a vertex and a fragment shader, links them into a GL program and returns an owner that
 * deletes the program when destroyed. Both stages pass through Compile, which signals failure with
 * id 0 and a log text, so Build can stop at the first stage that fails and put the program's name
 * before the message. After the link just the program id is kept. The SetUniform overloads write
 * to whichever program is current, so Use has to come before them.
 */
#include "gfx/shader_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <utility>
#include <vector>

namespace gfx {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The reported length counts the terminating null and is 0 when there is no log. The one-byte
  // minimum then still gives GL a valid buffer, and the result is an empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
  }
  return std::string(text.data());
}

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
          InfoLog(shader, false);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

std::optional<ShaderProgram> ShaderProgram::Build(std::string_view name, const std::string& vertex,
                                                  const std::string& fragment, std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  // The fragment stage is skipped once the vertex stage has failed, so its log cannot overwrite
  // the first one.
  const GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
  if (vs == 0 || fs == 0) {
    if (vs != 0) glDeleteShader(vs);
    error = std::string(name) + " " + error;
    return std::nullopt;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL keeps an attached shader alive until its program goes, so deleting both here is right
  // whether the link worked or not.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = std::string(name) + " link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return std::nullopt;
  }
  return ShaderProgram(program);
}

// The source is left with id 0, which its destructor skips, so one object alone deletes the
// program.
ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
  if (this != &other) {
    if (id_ != 0) glDeleteProgram(id_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

ShaderProgram::~ShaderProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

void SetUniform(GLint location, float value) { glUniform1f(location, value); }
void SetUniform(GLint location, int value) { glUniform1i(location, value); }
void SetUniform(GLint location, const glm::vec2& value) {
  glUniform2fv(location, 1, glm::value_ptr(value));
}
void SetUniform(GLint location, const glm::vec3& value) {
  glUniform3fv(location, 1, glm::value_ptr(value));
}
void SetUniform(GLint location, const glm::vec4& value) {
  glUniform4fv(location, 1, glm::value_ptr(value));
}
void SetUniform(GLint location, const glm::mat4& value) {
  glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace gfx
