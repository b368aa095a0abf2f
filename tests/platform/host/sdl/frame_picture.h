#pragma once
// A drawn frame of the game with the description it was drawn from: where world points land on
// the screen, whether the interface or a label is over them, and the colours of its pixels.
#include <cmath>
#include <optional>

#include <glm/glm.hpp>

#include "gfx/camera_math.h"
#include "gfx/frame_desc.h"
#include "gfx/image_rgba.h"

namespace host_testing {

class Picture {
 public:
  Picture(gfx::ImageRgba image, const gfx::FrameDesc& frame) : image_(std::move(image)), frame_(frame) {
    size_ = {static_cast<float>(image_.width), static_cast<float>(image_.height)};
    camera_ = gfx::ComputeCameraMatrices(frame.camera, size_.x / size_.y);
  }

  glm::vec2 Size() const { return size_; }
  const gfx::FrameDesc& Frame() const { return frame_; }
  const gfx::ImageRgba& Image() const { return image_; }

  // The pixel (origin top-left) of a world point in front of the camera.
  std::optional<glm::vec2> PixelOf(glm::vec3 world) const { return gfx::ProjectToPixel(camera_, world, size_); }

  // The pixel of a world point, when it is on the screen and neither the interface nor a
  // world label is drawn over it (within `margin` pixels).
  std::optional<glm::vec2> OpenPixel(glm::vec3 world, float margin) const {
    const std::optional<glm::vec2> pixel = PixelOf(world);
    if (!pixel || pixel->x < margin || pixel->y < margin || pixel->x > size_.x - margin || pixel->y > size_.y - margin)
      return std::nullopt;
    for (const gfx::UiElementDesc& element : frame_.ui) {
      const glm::vec2 low = element.position - glm::vec2(margin + element.shadow);
      const glm::vec2 high = element.position + element.size + glm::vec2(margin + element.shadow);
      if (pixel->x >= low.x && pixel->y >= low.y && pixel->x <= high.x && pixel->y <= high.y) return std::nullopt;
    }
    for (const gfx::LabelDesc& label : frame_.labels)
      if (NearLabel(label, world)) return std::nullopt;
    return pixel;
  }

  glm::vec3 ColorAt(glm::vec2 pixel) const {
    const std::uint8_t* p = image_.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
  }

 private:
  // A generous box around a label's text: each character is at most about 0.7 of the line high.
  static bool NearLabel(const gfx::LabelDesc& label, glm::vec3 world) {
    const float size = label.style.size;
    const float width = 0.7f * size * static_cast<float>(label.text.size()) + size;
    const float left = label.style.horizontal == gfx::HorizontalAlign::Left     ? -size
                       : label.style.horizontal == gfx::HorizontalAlign::Right ? -width
                                                                                : -0.5f * width;
    const glm::vec2 d(world.x - label.position.x, world.y - label.position.y);
    return d.x >= left && d.x <= left + width && std::abs(d.y) <= size;
  }

  gfx::ImageRgba image_;
  const gfx::FrameDesc& frame_;
  glm::vec2 size_{0.0f};
  gfx::CameraMatrices camera_;
};

}  // namespace host_testing
