/*
 * Picks a font path by going down a list of candidates and stopping at the first that is a regular
 * file. The two explicit sources warn when they name something missing; the built-in list stays
 * quiet until all of it has failed, and then one error names the paths tried there.
 */
#include "gfx/font_locator.h"

#include <array>
#include <cstdlib>
#include <string>
#include <system_error>

#include "gfx/gfx_log.h"

namespace gfx {
namespace {

constexpr std::array<const char*, 3> kSystemFonts = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",  // where other distributions keep it
};

bool IsReadableFile(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code overload makes a failed lookup answer false instead of throwing.
  return std::filesystem::is_regular_file(path, error);
}

// An explicitly named font that is missing is worth a warning before falling back.
std::optional<std::filesystem::path> Explicit(const std::filesystem::path& path,
                                              const std::string& source) {
  // An empty path means nothing was named, so it passes on without a warning; this covers the
  // default argument and a variable set to nothing.
  if (path.empty()) return std::nullopt;
  if (IsReadableFile(path)) return path;
  LogChannel().Warning("font " + path.string() + " (" + source + ") not found; trying the system fonts");
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> LocateFont(const std::filesystem::path& preferred) {
  if (auto found = Explicit(preferred, "requested")) return found;
  if (const char* fromEnvironment = std::getenv(kFontEnvironmentVariable)) {
    if (auto found = Explicit(fromEnvironment, kFontEnvironmentVariable)) return found;
  }
  std::string looked;
  for (const char* candidate : kSystemFonts) {
    if (IsReadableFile(candidate)) return std::filesystem::path(candidate);
    looked += looked.empty() ? candidate : std::string(", ") + candidate;
  }
  LogChannel().Error("no font found (looked in " + looked +
                     "); text will not be drawn. Install fonts-dejavu-core or set " + kFontEnvironmentVariable +
                     " to a .ttf file");
  return std::nullopt;
}

}  // namespace gfx
