#pragma once
// An 8-bit RGBA image, rows from top to bottom.
#include <cstdint>
#include <vector>

namespace gfx {

struct ImageRgba {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  bool Empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
  // Channel values of pixel (x, y); the caller keeps x and y in range.
  const std::uint8_t* At(int x, int y) const {
    return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) *
                               4;
  }
};

}  // namespace gfx
