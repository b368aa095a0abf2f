/*
 * Turns a file URL into a local path and reads that file whole, inside the constructor. Load
 * either fills the bytes or passes a message to Fail, and both ways end by setting the done flag.
 * That flag is written last, so whoever sees it set also sees the final bytes or error.
 */
#include "engine/url_loader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr std::string_view kSchemeSeparator = "://";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const int lower = std::tolower(static_cast<unsigned char>(c));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// "%20" and friends back to bytes; a stray '%' stays as it is.
std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Needs two characters after the '%': "%41" gives 4 * 16 + 1 = 65, 'A', while a trailing "%4"
    // is copied unchanged. Decoded bytes are not scanned again, so "%2541" becomes "%41".
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    decoded.push_back(text[i]);
  }
  return decoded;
}

}  // namespace

UrlLoader::UrlLoader(std::string url) : url_(std::move(url)) { Load(); }

std::optional<std::filesystem::path> UrlLoader::LocalPathOf(std::string_view url) {
  const std::size_t separator = url.find(kSchemeSeparator);
  if (separator == std::string_view::npos || !EqualsIgnoringCase(url.substr(0, separator), "file")) return std::nullopt;
  std::string_view rest = url.substr(separator + kSchemeSeparator.size());
  const std::size_t pathStart = rest.find('/');
  if (pathStart == std::string_view::npos) return std::nullopt;
  const std::string_view host = rest.substr(0, pathStart);
  if (!host.empty() && !EqualsIgnoringCase(host, "localhost")) return std::nullopt;
  return std::filesystem::path(PercentDecoded(rest.substr(pathStart)));
}

void UrlLoader::Load() {
  const std::optional<std::filesystem::path> path = LocalPathOf(url_);
  if (!path) {
    Fail(url_.find(kSchemeSeparator) == std::string::npos
             ? "'" + url_ + "' is not a URL"
             : "cannot load '" + url_ + "': there is no network, only local file:// URLs can be loaded");
    return;
  }
  std::ifstream file(*path, std::ios::binary);
  if (!file) {
    Fail("cannot load '" + url_ + "': cannot open " + path->string() + ": " + std::strerror(errno));
    return;
  }
  bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) {
    // Drops what was read before the error, so a failed load never exposes part of a file.
    bytes_.clear();
    Fail("cannot load '" + url_ + "': reading " + path->string() + " failed");
    return;
  }
  // The release store pairs with the acquire load in IsDone and publishes bytes_ to other threads.
  done_.store(true, std::memory_order_release);
}

void UrlLoader::Fail(std::string why) {
  error_ = std::move(why);
  done_.store(true, std::memory_order_release);
}

}  // namespace engine
