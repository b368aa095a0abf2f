/*
 * Creates GL object names already wrapped in a GlObject that knows how to delete them. The public
 * Make functions differ only in the generate and delete pair they hand to one helper, and they
 * need a current GL context.
 */
#include "gfx/gl_object.h"

namespace gfx {
namespace {

using Generator = void (*)(GLsizei, GLuint*);

GlObject Make(Generator generate, GlObject::Deleter deleter) {
  GLuint id = 0;
  // An id still 0 after this gives an object that tests false and deletes nothing.
  generate(1, &id);
  return GlObject(id, deleter);
}

// The glDelete* calls take a count and an array; these adapt them to the one-name Deleter
// signature.
void DeleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
void DeleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
void DeleteTexture(GLuint id) { glDeleteTextures(1, &id); }
void DeleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
void DeleteRenderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }

void GenerateBuffers(GLsizei n, GLuint* ids) { glGenBuffers(n, ids); }
void GenerateVertexArrays(GLsizei n, GLuint* ids) { glGenVertexArrays(n, ids); }
void GenerateTextures(GLsizei n, GLuint* ids) { glGenTextures(n, ids); }
void GenerateFramebuffers(GLsizei n, GLuint* ids) { glGenFramebuffers(n, ids); }
void GenerateRenderbuffers(GLsizei n, GLuint* ids) { glGenRenderbuffers(n, ids); }

}  // namespace

GlObject MakeBuffer() { return Make(GenerateBuffers, DeleteBuffer); }
GlObject MakeVertexArray() { return Make(GenerateVertexArrays, DeleteVertexArray); }
GlObject MakeTexture() { return Make(GenerateTextures, DeleteTexture); }
GlObject MakeFramebuffer() { return Make(GenerateFramebuffers, DeleteFramebuffer); }
GlObject MakeRenderbuffer() { return Make(GenerateRenderbuffers, DeleteRenderbuffer); }

}  // namespace gfx
