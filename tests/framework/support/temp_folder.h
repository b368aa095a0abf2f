/*
 * Ties a uniquely named folder to an object's lifetime: the constructor creates it, File builds
 * paths inside it, and the destructor deletes it.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.
#include <atomic>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace vesk::testing {

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running at once apart, and the counter keeps apart the
    // objects of one program.
    path_ = std::filesystem::temp_directory_path() /
            ("ropefall-framework-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears what an earlier process with the same id may have left behind.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    // The error_code overload reports failure through its argument, because an exception leaving a
    // destructor would end the program.
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& relative) const { return (path_ / relative).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace vesk::testing
