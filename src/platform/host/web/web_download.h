#pragma once
// Hands a file to the player through the browser's download (web_download.js).
#include <string>
#include <string_view>

namespace host {

// The browser saves `bytes` under `name` (in its downloads folder, or as it asks the player).
void OfferDownload(const std::string& name, std::string_view bytes);

}  // namespace host
