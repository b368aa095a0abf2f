/*
 * Checks that the pixel buffer matches the stated size, then passes the tightly packed RGBA rows
 * to stb_image_write.
 */
#include "gfx/png_writer.h"

#include <stb_image_write.h>

#include <string>

#include "gfx/gfx_log.h"

namespace gfx {

bool WritePng(const std::filesystem::path& path, const ImageRgba& image) {
  // Widened before multiplying so large sizes do not overflow int; a 2 x 3 image needs 24 bytes.
  const std::size_t expected =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  if (image.Empty() || image.pixels.size() != expected) {
    LogMessage(LogSeverity::Error, "not writing " + path.string() + ": the image is empty");
    return false;
  }
  const int written = stbi_write_png(path.string().c_str(), image.width, image.height, 4,
                                     image.pixels.data(), image.width * 4);
  if (written == 0) {
    LogMessage(LogSeverity::Error, "could not write " + path.string());
    return false;
  }
  return true;
}

}  // namespace gfx
