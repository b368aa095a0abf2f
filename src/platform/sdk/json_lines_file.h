#pragma once
// A file of JSON lines, one object per line, appended to. Not locked: its owner serialises calls.
// A failed write is logged as an error once, until a write succeeds again; it never throws.
#include <filesystem>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace sdk {

class JsonLinesFile {
 public:
  explicit JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

  // Appends line (creating the file and its folders when missing); false when it could not.
  bool Append(const nlohmann::ordered_json& line);

  const std::filesystem::path& Path() const { return path_; }

 private:
  void ReportFailure(const std::string& reason);

  std::filesystem::path path_;
  bool failing_ = false;
};

}  // namespace sdk
