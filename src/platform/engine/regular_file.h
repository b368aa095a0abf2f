#pragma once
// Whole-file reads of files that must be ordinary files. A FIFO, a device or a folder where a file
// belongs is refused at once (opening a FIFO would wait for a writer for ever), and so is a file
// larger than the caller allows.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct RegularFileText {
  std::optional<std::string> text;  // the whole file, when it could be read
  bool missing = false;             // nothing at the path
  std::string problem;              // why there is no text ("is not a regular file", ...)
};

RegularFileText ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// Writes all of text to an open file, going on after interruptions: 0 once it is all written,
// else the error that stopped it (ENOSPC when the disk took nothing more). `written` says how
// much got there either way.
int WriteAll(int fd, std::string_view text, std::size_t& written);

}  // namespace engine
