/*
 * Passes the name and bytes to the page's script, with a length because a string_view need not end
 * in zero.
 */
#include "host/web/web_download.h"

extern "C" void ropefall_offer_download(const char* name, const char* bytes, int length);

namespace host {

void OfferDownload(const std::string& name, std::string_view bytes) {
  ropefall_offer_download(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace host
