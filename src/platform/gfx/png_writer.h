#pragma once
// Writes screenshots as PNG files (stb_image_write).
#include <filesystem>

#include "gfx/image_rgba.h"

namespace gfx {

// False, after a log line, when the image is empty or the file cannot be written.
bool WritePng(const std::filesystem::path& path, const ImageRgba& image);

}  // namespace gfx
