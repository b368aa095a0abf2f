/*
 * Appends lines through a descriptor that stays open between calls, with size_ tracking the file's
 * length. Append drives the rest: it opens the file if needed, checks the disk reserve, starts the
 * next file when the line would pass the bound, then writes. A failed step returns its reason as
 * text and leaves a state from which the next call can try again.
 */
#include "engine/line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/regular_file.h"

namespace engine {
namespace {

// Why the path cannot be opened for appending.
std::string OpenProblem(const std::filesystem::path& path, int error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return "is a folder, not a file";
    if (!S_ISREG(info.st_mode)) return "is not a regular file";
  }
  return std::string("cannot be opened: ") + std::strerror(error);
}

std::string BytesText(std::uintmax_t bytes) {
  return bytes % 1024 == 0 ? std::to_string(bytes / 1024) + " KiB" : std::to_string(bytes) + " bytes";
}

}  // namespace

std::optional<std::uintmax_t> LineFile::DiskFreeSpace(const std::filesystem::path& folder) {
  struct statvfs disk {};
  if (::statvfs(folder.empty() ? "." : folder.c_str(), &disk) != 0) return std::nullopt;
  return static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize;
}

LineFile::LineFile(std::filesystem::path path, Limits limits, FreeSpace freeSpace)
    : path_(std::move(path)), limits_(limits), freeSpace_(std::move(freeSpace)) {}

LineFile::~LineFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string LineFile::Open() {
  if (fd_ >= 0) return {};
  const int fd = files::OpenForWriting(path_, O_APPEND);
  if (fd < 0) return OpenProblem(path_, errno);
  struct stat info {};
  // Checks the descriptor rather than the path, so the answer is about the very file that was
  // opened.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return "is not a regular file";
  }
  fd_ = fd;
  size_ = static_cast<std::uintmax_t>(info.st_size);
  return {};
}

LineFile::Result LineFile::Append(std::string_view line) {
  if (std::string problem = Open(); !problem.empty()) return {false, std::move(problem)};
  if (limits_.keepFreeBytes > 0 && freeSpace_) {
    const std::optional<std::uintmax_t> free = freeSpace_(path_.parent_path());
    if (free && *free < limits_.keepFreeBytes + line.size() + 1)
      return {false, "less than " + BytesText(limits_.keepFreeBytes) + " free on its disk"};
  }
  // The 1 is the line break: with a bound of 100 and 90 bytes held, a 9-byte line still fits and a
  // 10-byte line starts a new file. An empty file takes even an oversized line, since starting
  // another would not help.
  if (size_ > 0 && size_ + line.size() + 1 > limits_.maxBytes) StartNextFile();
  if (fd_ < 0) return {false, "cannot start a fresh file"};
  std::string text(line);
  text.push_back('\n');
  std::size_t written = 0;
  if (const int error = files::WriteAll(fd_, text, written); error != 0) {
    if (written > 0 && ::ftruncate(fd_, static_cast<off_t>(size_)) != 0) size_ += written;  // could not take it back
    return {false, std::strerror(error)};
  }
  size_ += written;
  return {true, {}};
}

void LineFile::StartNextFile() {
  ::close(fd_);
  fd_ = -1;
  std::error_code ignored;
  std::filesystem::path previous = path_;
  previous += ".1";
  // If the rename fails, Open takes up the old file again with its size, and the next append
  // retries the rename.
  std::filesystem::rename(path_, previous, ignored);
  Open();
}

}  // namespace engine
