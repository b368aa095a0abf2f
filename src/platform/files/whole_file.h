#pragma once
// Every file written whole (the save, the run report, screenshots, replays, the lab's tables)
// goes through here, so that each is a regular file that is there whole or not at all:
//   - the bytes go to a temporary file beside it, under a name of its own ("<name>.tmp-XXXXXX",
//     so nothing left in the way of a fixed name can block a write), and that file is renamed
//     over the old one only once all of them are written;
//   - what stands at the path and is not a regular file (a folder, a FIFO, a device) is refused,
//     never replaced; a link is followed, and the file it points at is replaced;
//   - every failure is one short reason, ready to follow the path in a message ("is a folder,
//     not a file", "cannot be written: No space left on device").
// A file whose bytes come bit by bit (a run's event stream) is a WholeFile, which keeps the same
// rule while it is made. Files that grow by lines for ever (the log, the SDKs' event files) are
// engine::LineFile.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace files {

struct WholeFileOptions {
  // Flushes the bytes and then the folder to the disk, so the file outlives a power cut as well.
  bool sync = false;
  // Runs once all the bytes are in the temporary file, just before it replaces the old one (the
  // save keeps its last good copy there).
  std::function<void()> beforeReplace;

  static WholeFileOptions Synced() {
    WholeFileOptions options;
    options.sync = true;
    return options;
  }
};

// A whole file made bit by bit: the bytes go to its temporary as they come (a little at a time,
// so a long stream does not wait in memory) and Commit puts the file in its place. Left
// uncommitted (a failure, an early end) the temporary goes, and what stood at the path stays as it
// was. The path is checked when it is made and again at Commit (a folder or a FIFO may have taken
// its place meanwhile).
class WholeFile {
 public:
  explicit WholeFile(std::filesystem::path path, WholeFileOptions options = {});
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  // Empty while the file can still be written; else why not. Bytes written after a failure go
  // nowhere, and Commit answers the failure.
  const std::string& Problem() const { return problem_; }
  const std::filesystem::path& Path() const { return path_; }

  void Write(std::string_view bytes);
  // Puts all the bytes written in the file's place: empty, else why not. Once: later writes and
  // commits do nothing.
  std::string Commit();

 private:
  void WriteOut(std::string_view bytes);
  void Fail(std::string problem);
  void Discard();

  std::filesystem::path path_;
  std::filesystem::path target_;  // where a link at path_ points, or path_
  WholeFileOptions options_;
  std::string temporary_;
  int fd_ = -1;
  std::string buffer_;
  std::string problem_;
  bool committed_ = false;
};

// Writes `bytes` as the whole file at `path`, making its folder. Empty, else why not.
std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                           const WholeFileOptions& options = {});

// Whether WriteWholeFile could write `path` now: empty, else why not. Checked before a run, so a
// run that cannot keep its output does not start. The folder is made, as the write would make
// it; nothing else is left behind.
std::string CheckWholeFile(const std::filesystem::path& path);

// The file a write to `path` replaces: the path, or where its link points.
std::filesystem::path WriteTarget(const std::filesystem::path& path);

// A name beside `path` that nothing holds now, of the temporaries' form.
std::filesystem::path FreshTemporaryName(const std::filesystem::path& path);

// Removes the temporaries of `path` that a write stopped half way (a kill) left behind.
void RemoveLeftTemporaries(const std::filesystem::path& path);

// Whether the two paths name one file: the same place once links are followed, or, for files
// that exist, the same file on the disk (a hard link).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace files
