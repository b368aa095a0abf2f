#pragma once
// Writes screenshots as PNG files (stb_image_write), whole or not at all (files/whole_file.h).
#include <filesystem>
#include <string>

#include "gfx/image_rgba.h"

namespace gfx {

// Empty once written; else why not ("the image is empty", "is a folder, not a file", ...).
std::string WritePng(const std::filesystem::path& path, const ImageRgba& image);

}  // namespace gfx
