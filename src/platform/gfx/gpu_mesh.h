#pragma once
// Vertex buffers for the passes: StreamMesh for geometry rebuilt every frame, InstancedMesh
// for one fixed mesh drawn once per instance record in a single call.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/frame_stats.h"
#include "gfx/gl_object.h"
#include "gfx/mesh_data.h"

namespace gfx {

struct VertexAttribute {
  GLuint location = 0;
  GLint components = 4;
  std::size_t offset = 0;
  GLenum type = GL_FLOAT;
  bool normalized = false;
};

struct VertexLayout {
  GLsizei stride = 0;
  std::vector<VertexAttribute> attributes;
};

class StreamMesh {
 public:
  // With `extra`, the vertices come in two buffers side by side: the attributes of `layout` in
  // one, those of `extra` in the other (the same vertex count in both).
  void Init(const VertexLayout& layout, const VertexLayout* extra = nullptr);

  template <typename Vertex>
  void Upload(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) {
    UploadBytes(vertices.data(), vertices.size_bytes(), indices);
  }
  template <typename Vertex, typename Extra>
  void Upload(std::span<const Vertex> vertices, std::span<const Extra> extras,
              std::span<const std::uint32_t> indices) {
    UploadExtraBytes(extras.data(), extras.size_bytes());
    UploadBytes(vertices.data(), vertices.size_bytes(), indices);
  }
  std::size_t IndexCount() const { return indexCount_; }
  void Draw(FrameStats& stats) const { DrawRange(0, indexCount_, stats); }
  void DrawRange(std::size_t firstIndex, std::size_t count, FrameStats& stats) const;

 private:
  void UploadBytes(const void* vertices, std::size_t bytes, std::span<const std::uint32_t> indices);
  void UploadExtraBytes(const void* extras, std::size_t bytes);
  GlObject vertexArray_, vertexBuffer_, extraBuffer_, indexBuffer_;
  std::size_t indexCount_ = 0;
};

class InstancedMesh {
 public:
  // The mesh's positions go to attribute 0 and its normals to attribute 1.
  void Init(const MeshData& mesh, const VertexLayout& instanceLayout);

  template <typename Instance>
  void UploadInstances(std::span<const Instance> instances) {
    UploadBytes(instances.data(), instances.size_bytes());
  }
  void Draw(std::size_t instanceCount, FrameStats& stats) const;

 private:
  void UploadBytes(const void* instances, std::size_t bytes);
  GlObject vertexArray_, meshBuffer_, indexBuffer_, instanceBuffer_;
  std::size_t indexCount_ = 0;
};

}  // namespace gfx
