#pragma once
// Reading and writing files without waiting on what is not an ordinary file. A whole-file read
// refuses a FIFO, a device or a folder where a file belongs at once (opening a FIFO would wait for
// a writer for ever), and a file larger than the caller allows; opening for writing never
// waits on a FIFO either.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace files {

struct RegularFileText {
  std::optional<std::string> text;  // the whole file, when it could be read
  bool missing = false;             // nothing at the path
  std::string problem;              // why there is no text ("is not a regular file", ...)
};

RegularFileText ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// Opens path for writing (O_APPEND or O_TRUNC among `flags`), creating it and its folder; never
// waits on a FIFO with nobody reading it. -1 with errno set when it cannot.
int OpenForWriting(const std::filesystem::path& path, int flags);

// Writes all of text to an open file, going on after interruptions: 0 once it is all written,
// else the error that stopped it (ENOSPC when the disk took nothing more). `written` says how
// much got there either way.
int WriteAll(int fd, std::string_view text, std::size_t& written);

}  // namespace files
