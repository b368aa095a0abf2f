#pragma once
// Loads the bytes behind a URL. There is no network here: file:// URLs are read from the local
// file system (finished by the time the constructor returns), every other scheme fails with an
// error that says so. The done flag and the error let callers treat it as an asynchronous load.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlLoader {
 public:
  // Starts loading url.
  explicit UrlLoader(std::string url);
  UrlLoader(const UrlLoader&) = delete;
  UrlLoader& operator=(const UrlLoader&) = delete;

  const std::string& Url() const { return url_; }
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  // Empty while loading and after a success; otherwise why the load failed.
  const std::string& Error() const { return error_; }
  bool Succeeded() const { return IsDone() && error_.empty(); }
  // Every loaded byte; empty until done and after a failure.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

  // The local path of a file:// URL ("file:///a/b", "file://localhost/a/b"; %XX decoded), or
  // nullopt when url is not a local file URL.
  static std::optional<std::filesystem::path> LocalPathOf(std::string_view url);

 private:
  void Load();
  void Fail(std::string why);

  std::string url_;
  std::vector<std::uint8_t> bytes_;
  std::string error_;
  std::atomic<bool> done_{false};
};

}  // namespace engine
