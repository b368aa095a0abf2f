#pragma once
// A text file that grows by whole lines: the log and the SDK stand-ins' event files.
//   - It opens only an ordinary file; a folder or a FIFO in its place is refused with a reason.
//   - Each line is written in one piece or not at all (a line cut short by a full disk is
//     taken back), and a failed line does not stop the next one: writing resumes by itself
//     when the disk has space again.
//   - At its size bound the file is renamed to "<name>.1" (replacing the one before) and a fresh
//     one begins, so a game left running never fills the disk with it.
//   - It can keep a reserve of free space on its disk for writes that matter more (the saves):
//     while the disk has less free, lines are held back.
// Not locked: its owner serialises calls.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class LineFile {
 public:
  struct Limits {
    std::uintmax_t maxBytes = 4u << 20;
    std::uintmax_t keepFreeBytes = 0;
  };
  // Free bytes on the disk that holds the folder; none when it cannot be told.
  using FreeSpace = std::function<std::optional<std::uintmax_t>(const std::filesystem::path& folder)>;
  static std::optional<std::uintmax_t> DiskFreeSpace(const std::filesystem::path& folder);

  LineFile(std::filesystem::path path, Limits limits, FreeSpace freeSpace = DiskFreeSpace);
  ~LineFile();
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;

  // Opens the file now (creating it and its folder); empty when it is open, else why not.
  // Append opens it by itself when it is not open yet.
  std::string Open();

  struct Result {
    bool written = false;
    std::string problem;  // why not, when not written
  };
  // Appends the line and a line break.
  Result Append(std::string_view line);

  const std::filesystem::path& Path() const { return path_; }

 private:
  void StartNextFile();

  std::filesystem::path path_;
  Limits limits_;
  FreeSpace freeSpace_;
  int fd_ = -1;
  std::uintmax_t size_ = 0;
};

}  // namespace engine
