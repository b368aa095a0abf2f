/*
 * Wraps buffer setup, uploads and indexed triangle draws for streamed and instanced meshes. Init
 * records the attribute layout and index buffer in a vertex array, so a draw binds just that one
 * object. Uploads refill the same buffers, and draws add their cost to the caller's FrameStats.
 * Init must run before uploads and draws, and the caller sets the shader program, uniforms and
 * textures.
 */
#include "gfx/gpu_mesh.h"

namespace gfx {
namespace {

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer, hence the
// cast.
const void* ByteOffset(std::size_t offset) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset));
}

// glVertexAttribPointer captures the buffer bound to GL_ARRAY_BUFFER at that moment, so the caller
// must first bind the vertex array and the right buffer. Divisor 0 advances the attributes per
// vertex, 1 per instance.
void BindLayout(const VertexLayout& layout, GLuint divisor) {
  for (const VertexAttribute& attribute : layout.attributes) {
    glEnableVertexAttribArray(attribute.location);
    glVertexAttribPointer(attribute.location, attribute.components, attribute.type,
                          attribute.normalized ? GL_TRUE : GL_FALSE, layout.stride,
                          ByteOffset(attribute.offset));
    glVertexAttribDivisor(attribute.location, divisor);
  }
}

// Orphans the old storage so the driver need not wait for the previous frame's draw.
void Stream(GLenum target, const void* data, std::size_t bytes) {
  glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

void StreamMesh::Init(const VertexLayout& layout, const VertexLayout* extra) {
  vertexArray_ = MakeVertexArray();
  vertexBuffer_ = MakeBuffer();
  indexBuffer_ = MakeBuffer();
  glBindVertexArray(vertexArray_.Id());
  if (extra != nullptr) {
    extraBuffer_ = MakeBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, extraBuffer_.Id());
    BindLayout(*extra, 0);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.Id());
  // Unlike GL_ARRAY_BUFFER, this binding is stored in the vertex array, so it must happen while
  // that is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.Id());
  BindLayout(layout, 0);
  glBindVertexArray(0);
}

// Valid only after an Init that was given `extra`, which is what creates extraBuffer_.
void StreamMesh::UploadExtraBytes(const void* extras, std::size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, extraBuffer_.Id());
  Stream(GL_ARRAY_BUFFER, extras, bytes);
}

void StreamMesh::UploadBytes(const void* vertices, std::size_t bytes,
                             std::span<const std::uint32_t> indices) {
  // Binding the vertex array first makes GL_ELEMENT_ARRAY_BUFFER refer to this mesh's own index
  // buffer.
  glBindVertexArray(vertexArray_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.Id());
  Stream(GL_ARRAY_BUFFER, vertices, bytes);
  Stream(GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size_bytes());
  glBindVertexArray(0);
  indexCount_ = indices.size();
}

void StreamMesh::DrawRange(std::size_t firstIndex, std::size_t count, FrameStats& stats) const {
  if (count == 0) return;
  glBindVertexArray(vertexArray_.Id());
  // The start is given in bytes: firstIndex 6 becomes offset 6 * 4 = 24.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 ByteOffset(firstIndex * sizeof(std::uint32_t)));
  glBindVertexArray(0);
  ++stats.drawCalls;
  stats.triangles += static_cast<long long>(count / 3);
}

void InstancedMesh::Init(const MeshData& mesh, const VertexLayout& instanceLayout) {
  vertexArray_ = MakeVertexArray();
  meshBuffer_ = MakeBuffer();
  indexBuffer_ = MakeBuffer();
  instanceBuffer_ = MakeBuffer();
  glBindVertexArray(vertexArray_.Id());
  glBindBuffer(GL_ARRAY_BUFFER, meshBuffer_.Id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  const VertexLayout meshLayout{
      static_cast<GLsizei>(sizeof(MeshVertex)),
      {{0, 3, offsetof(MeshVertex, position)}, {1, 3, offsetof(MeshVertex, normal)}}};
  BindLayout(meshLayout, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.Id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.Id());
  // Divisor 1 moves to the next record once per instance. The instance layout must keep off
  // locations 0 and 1, which the mesh uses.
  BindLayout(instanceLayout, 1);
  glBindVertexArray(0);
  indexCount_ = mesh.indices.size();
}

void InstancedMesh::UploadBytes(const void* instances, std::size_t bytes) {
  // The array buffer binding is not part of the vertex array, so the records can be refilled
  // without binding it.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.Id());
  Stream(GL_ARRAY_BUFFER, instances, bytes);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void InstancedMesh::Draw(std::size_t instanceCount, FrameStats& stats) const {
  if (instanceCount == 0 || indexCount_ == 0) return;
  glBindVertexArray(vertexArray_.Id());
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(instanceCount));
  glBindVertexArray(0);
  ++stats.drawCalls;
  // A mesh of 36 indices drawn 10 times adds 36 / 3 * 10 = 120 triangles.
  stats.triangles += static_cast<long long>(indexCount_ / 3 * instanceCount);
}

}  // namespace gfx
