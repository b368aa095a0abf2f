#include "engine/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine {

RegularFileText ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  RegularFileText result;
  // Non-blocking, so that a FIFO opens at once and is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    result.missing = errno == ENOENT;
    result.problem = result.missing ? "is missing" : std::string("cannot be opened: ") + std::strerror(errno);
    return result;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    result.problem = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file";
    return result;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    ::close(fd);
    result.problem = "is larger than " + std::to_string(maxBytes) + " bytes";
    return result;
  }
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.problem = std::string("cannot be read: ") + std::strerror(errno);
      ::close(fd);
      return result;
    }
    if (n == 0) break;  // shrank while we read
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  text.resize(done);
  result.text = std::move(text);
  return result;
}

int OpenForWriting(const std::filesystem::path& path, int flags) {
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | flags, 0644);
}

int WriteAll(int fd, std::string_view text, std::size_t& written) {
  written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

std::string WriteAndSync(const std::filesystem::path& path, std::string_view bytes) {
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  std::size_t written = 0;
  int error = WriteAll(fd, bytes, written);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) return {};
  ::unlink(path.c_str());
  return std::strerror(error);
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  fs::create_directories(folder, ec);
  if (fs::is_directory(fs::symlink_status(path, ec))) return "is a folder, not a file";
  const fs::path temporary = fs::path(path).concat(".tmp");
  if (std::string error = WriteAndSync(temporary, bytes); !error.empty()) return error;
  fs::rename(temporary, path, ec);
  if (ec) {
    const std::string error = ec.message();
    fs::remove(temporary, ec);
    return error;
  }
  SyncFolder(folder);
  return {};
}

}  // namespace engine
