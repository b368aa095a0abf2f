/*
 * Reads a whole file into memory under a size limit, and opens and fills files for writing.
 * Results come back as values, not exceptions for I/O errors: a text or a problem for reads, an
 * errno value for writes.
 */
#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace files {

RegularFileText ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  RegularFileText result;
  // Non-blocking, so that a FIFO opens at once and is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // Only ENOENT counts as missing; a file that exists but may not be opened gives a problem with
    // missing left false.
    result.missing = errno == ENOENT;
    result.problem = result.missing ? "is missing" : std::string("cannot be opened: ") + std::strerror(errno);
    return result;
  }
  // fstat asks about the opened descriptor, so the file checked is the one read even if the path
  // changes meanwhile. If fstat fails, the zeroed mode falls through to "is not a regular file".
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
  // A file cut from 100 to 60 bytes during the read yields 60 bytes, without the zero padding.
  text.resize(done);
  result.text = std::move(text);
  return result;
}

int OpenForWriting(const std::filesystem::path& path, int flags) {
  std::error_code ignored;
  // A failure here is ignored because the open below then fails and sets errno for the caller.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | flags, 0644);
}

int WriteAll(int fd, std::string_view text, std::size_t& written) {
  written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes 0 bytes would repeat for ever, so it ends the loop as a full disk.
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace files
