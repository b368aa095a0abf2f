#pragma once
// A file written whole or not at all, as it is made: for text that comes bit by bit (the play's
// event stream; engine::WriteWholeFile in regular_file.h writes one already made). The text goes
// to a temporary file beside it, which takes the file's place only when Commit succeeds; left uncommitted (a failure, an early end), the
// temporary file is removed and whatever was at the path stays as it was. Only a regular file
// (or nothing) is ever replaced: a folder, a FIFO or a device at the path is refused.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class WholeFile {
 public:
  explicit WholeFile(std::filesystem::path path);
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  // Empty while the file can be written; else why not ("is a folder, not a file", ...).
  const std::string& Problem() const { return problem_; }
  const std::filesystem::path& Path() const { return path_; }

  void Write(std::string_view text);
  // Puts the whole text in the file's place: empty, else why it could not.
  std::string Commit();

 private:
  void Flush();
  void Discard();

  std::filesystem::path path_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  std::string buffer_;
  std::string problem_;
};

// Whether path may be written as a whole file: empty, else why not.
std::string CheckWholeFilePath(const std::filesystem::path& path);

}  // namespace engine
