/*
 * Text collects in a buffer, moves in blocks to a hidden temporary beside the path, and takes the
 * path's place by a rename in Commit. The steps share problem_: once it is set, writing, syncing
 * and renaming are skipped, and Commit returns it. Both Commit and the destructor end in Discard,
 * so no exit leaves the descriptor open.
 */
#include "engine/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/regular_file.h"

namespace engine {
namespace {

constexpr std::size_t kFlushBytes = 1 << 16;

std::string Why(int error) { return error == ENOSPC ? "the disk is full" : std::strerror(error); }

}  // namespace

// lstat looks at a symlink itself, so a link passes here and the rename in Commit replaces the
// link, not the file it points to.
std::string CheckWholeFilePath(const std::filesystem::path& path) {
  if (path.empty() || !path.has_filename()) return "is not a file path";
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {};
  if (S_ISDIR(info.st_mode)) return "is a folder, not a file";
  if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) return "is not a regular file";
  return {};
}

WholeFile::WholeFile(std::filesystem::path path) : path_(std::move(path)) {
  problem_ = CheckWholeFilePath(path_);
  if (!problem_.empty()) return;
  std::string name = ".";
  // For "out/log.txt" in process 42 this gives "out/.log.txt.42.part". Staying in the same folder
  // keeps it on the same file system, which rename needs.
  name.append(path_.filename().string()).append(".").append(std::to_string(::getpid())).append(".part");
  temporary_ = path_;
  temporary_.replace_filename(name);
  fd_ = OpenForWriting(temporary_, O_TRUNC);
  if (fd_ < 0) problem_ = std::string("cannot be written: ") + std::strerror(errno);
}

WholeFile::~WholeFile() { Discard(); }

void WholeFile::Write(std::string_view text) {
  if (!problem_.empty()) return;
  buffer_ += text;
  if (buffer_.size() >= kFlushBytes) Flush();
}

void WholeFile::Flush() {
  if (!problem_.empty() || buffer_.empty()) return;
  std::size_t written = 0;
  if (const int error = WriteAll(fd_, buffer_, written); error != 0) problem_ = "cannot be written: " + Why(error);
  buffer_.clear();
}

std::string WholeFile::Commit() {
  Flush();
  // The data must reach the disk before the rename, or a crash could leave the path naming an
  // incomplete file. EINVAL means the descriptor cannot be synced at all, which is not a lost
  // write.
  if (problem_.empty() && ::fsync(fd_) != 0 && errno != EINVAL) problem_ = "cannot be written: " + Why(errno);
  if (fd_ >= 0 && ::close(fd_) != 0 && problem_.empty()) problem_ = "cannot be written: " + Why(errno);
  fd_ = -1;
  // The path may have become a folder or a FIFO since the start.
  if (problem_.empty()) problem_ = CheckWholeFilePath(path_);
  if (problem_.empty() && std::rename(temporary_.c_str(), path_.c_str()) != 0)
    problem_ = std::string("cannot be written: ") + std::strerror(errno);
  if (problem_.empty()) {
    temporary_.clear();
    SyncFolder(path_.has_parent_path() ? path_.parent_path() : std::filesystem::path("."));
  }
  Discard();
  return problem_;
}

void WholeFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace engine
