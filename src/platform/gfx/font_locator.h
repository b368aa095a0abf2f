#pragma once
// Finds the TrueType file the text is baked from: an explicit path, then $ROPEFALL_FONT, then
// the DejaVu fonts Debian installs (fonts-dejavu-core).
#include <filesystem>
#include <optional>

namespace gfx {

inline constexpr const char* kFontEnvironmentVariable = "ROPEFALL_FONT";

// Logs a clear message and returns nothing when no candidate exists.
std::optional<std::filesystem::path> LocateFont(const std::filesystem::path& preferred = {});

}  // namespace gfx
