#include "framework/io/file_system.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "engine/url_loader.h"
#include "framework/io/text_decoding.h"

namespace vesk::framework::io {

namespace {

constexpr std::string_view kUrlMarker = "://";

[[noreturn]] void ThrowFileError(const std::string& what, const std::string& filePath) {
  // A stream may fail without setting errno, so EIO stands in for 0. Callers clear errno first, or
  // an older error would be reported.
  const int code = errno != 0 ? errno : EIO;
  throw std::filesystem::filesystem_error("FileSystem: " + what, std::filesystem::path(filePath),
                                          std::error_code(code, std::generic_category()));
}

}  // namespace

void FileSystem::WriteAllText(const std::string& filePath, const std::string& text) {
  const std::filesystem::path directory = std::filesystem::path(filePath).parent_path();
  // An empty folder part cannot be created, so a bare file name fails here.
  if (!std::filesystem::exists(directory)) std::filesystem::create_directories(directory);
  errno = 0;
  std::ofstream file(filePath, std::ios::binary | std::ios::trunc);
  if (!file) ThrowFileError("cannot open the file for writing", filePath);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes what is still buffered, so a write error may show only now; the check has to
  // come after it.
  file.close();
  if (!file) ThrowFileError("cannot write the file", filePath);
}

std::string FileSystem::ReadAllText(const std::string& filePath) { return ReadAllTextOnAndroid(filePath); }

std::string FileSystem::ReadAllTextOnAndroid(const std::string& filePath) {
  if (filePath.find(kUrlMarker) != std::string::npos) return ReadThroughUrlLoader(filePath);
  return ReadLocalFile(filePath);
}

std::string FileSystem::ReadThroughUrlLoader(const std::string& url) {
  const engine::UrlLoader loader(url);
  // Meant for small files read once: block until the loader is done.
  while (!loader.IsDone()) std::this_thread::yield();
  if (!loader.Succeeded()) throw std::runtime_error("FileSystem: " + loader.Error());
  const std::vector<std::uint8_t>& bytes = loader.Bytes();
  return std::string(bytes.begin(), bytes.end());
}

std::string FileSystem::ReadLocalFile(const std::string& filePath) {
  // A folder opens as a stream on some systems and reads as empty on others (the browser's).
  std::error_code ignored;
  if (std::filesystem::is_directory(filePath, ignored)) {
    errno = EISDIR;
    ThrowFileError("cannot read a folder as a file", filePath);
  }
  errno = 0;
  std::ifstream file(filePath, std::ios::binary);
  if (!file) ThrowFileError("cannot open the file for reading", filePath);
  // Read through the stream, not its buffer: a read error (a folder, a failing disk) then sets
  // the stream's bad bit instead of escaping as the buffer's own exception.
  std::string bytes;
  char chunk[1 << 14];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0)
    bytes.append(chunk, static_cast<std::size_t>(file.gcount()));
  if (file.bad()) ThrowFileError("cannot read the file", filePath);
  return DecodeTextFile(bytes);
}

}  // namespace vesk::framework::io
