#pragma once
// Saves any value as a JSON text file and loads it back; reads whole text files by path or by
// URL. Every call is synchronous on the caller's thread. Nothing is caught: a file-system error
// (std::filesystem::filesystem_error), a serialiser error (nlohmann::json::exception: invalid,
// truncated or mistyped JSON) or a failed URL load (std::runtime_error) reaches the caller,
// each with a message that says what went wrong.
//
// T needs nlohmann-json conversions (to_json/from_json, e.g. NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE).
#include <string>

#include <nlohmann/json.hpp>

namespace vesk::framework::io {

class FileSystem {
 public:
  FileSystem() = delete;

  // Serialises value first (compact), so a value that cannot be serialised leaves the disk
  // untouched; then creates the file's folder with every missing parent and writes the text as
  // UTF-8 without a byte-order mark, replacing the file. A path without a folder part fails.
  template <class T>
  static void Save(const std::string& filePath, const T& value) {
    const std::string text = nlohmann::json(value).dump();
    WriteAllText(filePath, text);
  }

  // The value stored at filePath; an existing empty file gives T's default value without
  // asking the serialiser. A missing file fails.
  template <class T>
  static T Load(const std::string& filePath) {
    const std::string text = ReadAllText(filePath);
    if (text.empty()) return T{};
    return nlohmann::json::parse(text).template get<T>();
  }

  // The whole text of a file. A filePath that contains "://" is a URL and is read through the
  // engine's URL loader (file:// URLs; there is no network); anything else is a local path.
  static std::string ReadAllText(const std::string& filePath);

 private:
  static void WriteAllText(const std::string& filePath, const std::string& text);
  static std::string ReadAllTextOnAndroid(const std::string& filePath);
  static std::string ReadThroughUrlLoader(const std::string& url);
  static std::string ReadLocalFile(const std::string& filePath);
};

}  // namespace vesk::framework::io
