/*
 * Encodes an image to PNG in memory and passes the finished bytes to the file writer, so a failed
 * encoding never reaches the disk.
 */
#include "gfx/png_writer.h"

#include <stb_image_write.h>

#include "files/whole_file.h"

namespace gfx {
namespace {

// The encoder may deliver its output in several chunks, so they are appended in order.
void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

std::string WritePng(const std::filesystem::path& path, const ImageRgba& image) {
  // Widened before multiplying; a 2 x 3 image needs exactly 24 bytes.
  const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  if (image.Empty() || image.pixels.size() != expected) return "the image is empty";
  std::string bytes;
  if (stbi_write_png_to_func(&AppendBytes, &bytes, image.width, image.height, 4, image.pixels.data(),
                             image.width * 4) == 0)
    return "the image cannot be encoded";
  return files::WriteWholeFile(path, bytes);
}

}  // namespace gfx
