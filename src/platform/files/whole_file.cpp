/*
 * Replaces a file in one step: bytes go through a buffer to a temporary beside the target, and
 * Commit renames it over the target. The constructor does the checks and opens the temporary, so a
 * problem shows before any byte is written. The first failure is kept and removes the temporary at
 * once, after which Write does nothing and Commit returns that failure. The free functions at the
 * end use the same target check and temporary naming to write in one call, test a path or clear up
 * leftovers.
 */
#include "files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "files/regular_file.h"

namespace files {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryMark = ".tmp-";
// mkostemp needs the name to end in these six characters and replaces them; RemoveLeftTemporaries
// counts on the length staying the same.
constexpr std::string_view kTemporaryPattern = "XXXXXX";
// What a WholeFile holds before it writes to its temporary.
constexpr std::size_t kBufferBytes = std::size_t{1} << 16;

std::string Failed(std::string_view what, int error) { return std::string(what) + ": " + std::strerror(error); }

// Why what stands at `target` cannot be replaced by a file; empty when nothing does or a regular
// file does.
std::string InTheWay(const fs::path& target) {
  struct stat info {};
  // stat follows links, so what counts is the file behind one. Only ENOENT means the place is
  // free; other errors, such as a folder that may not be searched, are reported.
  if (::stat(target.c_str(), &info) != 0) return errno == ENOENT ? std::string() : Failed("cannot be reached", errno);
  if (S_ISDIR(info.st_mode)) return "is a folder, not a file";
  if (!S_ISREG(info.st_mode)) return "is not a regular file";
  return {};
}

std::string MakeFolderOf(const fs::path& target) {
  if (!target.has_parent_path()) return {};
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  return ec ? "cannot have its folder made: " + ec.message() : std::string();
}

// A fresh temporary beside `target`, open for writing; -1 with errno set when it cannot be made.
int OpenTemporary(const fs::path& target, std::string& outName) {
  std::string pattern = target.string();
  pattern.append(kTemporaryMark).append(kTemporaryPattern);
  // mkostemp edits the name in place, so it needs a writable, null-terminated copy. outName is set
  // only on success, so the caller never unlinks a file it did not make.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) outName.assign(name.data());
  return fd;
}

// Syncing the folder makes the rename itself last through a crash. Failures are ignored, since the
// new file is already in place by then.
void SyncFolder(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// Resolving a link lets the rename replace the file behind it while the link stays. Paths that are
// not links come back unchanged, as does one that cannot be resolved.
fs::path WriteTarget(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
  const fs::path resolved = fs::weakly_canonical(path, ec);
  return ec ? path : resolved;
}

WholeFile::WholeFile(fs::path path, WholeFileOptions options)
    : path_(std::move(path)), target_(WriteTarget(path_)), options_(std::move(options)) {
  std::string problem = InTheWay(target_);
  if (problem.empty()) problem = MakeFolderOf(target_);
  // The temporary is opened only if both earlier checks passed, so a refused target gets neither a
  // new folder nor a temporary.
  if (problem.empty() && (fd_ = OpenTemporary(target_, temporary_)) < 0) problem = Failed("cannot be written", errno);
  if (!problem.empty()) {
    Fail(std::move(problem));
    return;
  }
  // A replaced file keeps its permissions; a new one gets the usual ones (mkostemp's are 0600).
  struct stat old {};
  ::fchmod(fd_, ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
}

WholeFile::~WholeFile() { Discard(); }

void WholeFile::Write(std::string_view bytes) {
  if (!problem_.empty() || committed_) return;
  // With 60000 bytes held, a piece of 6000 makes 66000, past the limit of 65536: the held bytes go
  // out first, then the piece directly, which keeps the order and leaves the buffer empty.
  if (buffer_.size() + bytes.size() < kBufferBytes) {
    buffer_.append(bytes);
    return;
  }
  WriteOut(buffer_);
  buffer_.clear();
  WriteOut(bytes);
}

void WholeFile::WriteOut(std::string_view bytes) {
  // After a failure fd_ is already closed, so the second WriteOut of a Write must stop here.
  if (!problem_.empty() || bytes.empty()) return;
  std::size_t written = 0;
  if (const int error = WriteAll(fd_, bytes, written); error != 0) Fail(Failed("cannot be written", error));
}

std::string WholeFile::Commit() {
  if (committed_) return {};
  WriteOut(buffer_);
  buffer_.clear();
  if (problem_.empty() && options_.sync && ::fsync(fd_) != 0) Fail(Failed("cannot be written", errno));
  if (problem_.empty()) {
    // fd_ is given up before the close, so that Fail cannot close the same number again; it might
    // by then belong to another open file.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) Fail(Failed("cannot be written", errno));
  }
  if (problem_.empty()) {
    // Something else may have appeared at the target since the constructor looked.
    if (std::string problem = InTheWay(target_); !problem.empty()) Fail(std::move(problem));
  }
  if (!problem_.empty()) return problem_;
  // At this point the temporary is complete and closed while the target still holds its old
  // content.
  if (options_.beforeReplace) options_.beforeReplace();
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Fail(Failed("cannot be replaced", errno));
    return problem_;
  }
  // With the name cleared, the Discard in the destructor has nothing left to unlink.
  temporary_.clear();
  committed_ = true;
  if (options_.sync) SyncFolder(target_);
  return {};
}

// The first failure is the one to tell; the temporary goes at once, so a full disk gets its
// space back.
void WholeFile::Fail(std::string problem) {
  if (problem_.empty()) problem_ = std::move(problem);
  Discard();
}

// May run repeatedly: it resets the descriptor and the name, so a later call finds nothing to
// close or remove.
void WholeFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  buffer_.clear();
}

std::string WriteWholeFile(const fs::path& path, std::string_view bytes, const WholeFileOptions& options) {
  WholeFile file(path, options);
  file.Write(bytes);
  return file.Commit();
}

// Tests by really making a temporary and removing it, so missing permissions show up too. The
// target is untouched, but a missing folder is created and stays.
std::string CheckWholeFile(const fs::path& path) {
  const fs::path target = WriteTarget(path);
  if (std::string problem = InTheWay(target); !problem.empty()) return problem;
  if (std::string problem = MakeFolderOf(target); !problem.empty()) return problem;
  std::string temporary;
  const int fd = OpenTemporary(target, temporary);
  if (fd < 0) return Failed("cannot be written", errno);
  ::close(fd);
  ::unlink(temporary.c_str());
  return {};
}

// The file is removed again and only its name returned, so the caller creates it; an empty path
// means none could be made.
fs::path FreshTemporaryName(const fs::path& path) {
  std::string temporary;
  const int fd = OpenTemporary(path, temporary);
  if (fd < 0) return {};
  ::close(fd);
  ::unlink(temporary.c_str());
  return temporary;
}

// Call this only while nobody is writing to path, since a temporary in use matches as well.
void RemoveLeftTemporaries(const fs::path& path) {
  const std::string prefix = path.filename().string() + std::string(kTemporaryMark);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For "save.dat" the prefix "save.dat.tmp-" has 13 characters, so only names of exactly 19 are
    // removed; a longer name with the same start is kept.
    if (name.size() != prefix.size() + kTemporaryPattern.size() || !name.starts_with(prefix)) continue;
    std::error_code ignored;
    if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
  }
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // This also holds for two hard links to one file. It fails when a path does not exist, and then
  // the resolved paths are compared instead.
  if (fs::equivalent(a, b, ec)) return true;
  const auto place = [](const fs::path& path) {
    std::error_code ignored;
    const fs::path resolved = fs::weakly_canonical(path, ignored);
    return (resolved.empty() ? fs::absolute(path, ignored) : resolved).lexically_normal();
  };
  return place(a) == place(b);
}

}  // namespace files
