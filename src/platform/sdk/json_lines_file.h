#pragma once
// A file of JSON lines, one object per line, appended to. Not locked: its owner serialises calls.
// A line is written whole or not at all, never throws, and the file is a bounded LineFile (the
// previous part is kept as "<name>.1"). Saves come first: while its disk has less than
// kKeepFreeBytes free, events are not recorded. A failure is logged as an error once, and the
// events lost are counted in the line that says recording goes on.
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/line_file.h"

namespace sdk {

class JsonLinesFile {
 public:
  static constexpr std::uintmax_t kMaxBytes = 4u << 20;
  static constexpr std::uintmax_t kKeepFreeBytes = 64u << 10;

  explicit JsonLinesFile(std::filesystem::path path,
                         engine::LineFile::FreeSpace freeSpace = engine::LineFile::DiskFreeSpace)
      : file_(std::move(path), {kMaxBytes, kKeepFreeBytes}, std::move(freeSpace)) {}

  // Appends line (creating the file and its folders when missing); false when it could not.
  bool Append(const nlohmann::ordered_json& line);

  const std::filesystem::path& Path() const { return file_.Path(); }

 private:
  engine::LineFile file_;
  std::uint64_t lost_ = 0;  // events not recorded since the last one that was
};

}  // namespace sdk
