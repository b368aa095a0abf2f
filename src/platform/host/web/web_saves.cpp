/*
 * Hands the page's storage bridge a folder with a heap-held callback, and skips write-backs while
 * the store's write count has not changed.
 */
#include "host/web/web_saves.h"

#include <memory>
#include <string>

#include "engine/preference_store.h"
#include "host/web/web_bridge.h"

namespace host {
namespace {

void OnLoaded(void* user, int loaded) {
  // Takes back the callback that Open released as a bare pointer and frees it on return, so this
  // may run only once per Open.
  const std::unique_ptr<std::function<void(bool)>> callback(static_cast<std::function<void(bool)>*>(user));
  (*callback)(loaded != 0);
}

}  // namespace

void WebSaves::Open(const std::filesystem::path& folder, std::function<void(bool loaded)> loaded) {
  auto* callback = new std::function<void(bool)>(std::move(loaded));
  ropefall_saves_open(folder.c_str(), &OnLoaded, callback);
}

void WebSaves::WriteIfStoreWrote(const engine::PreferenceStore& store) {
  if (store.WriteCount() == storeWrites_) return;
  storeWrites_ = store.WriteCount();
  Write();
}

void WebSaves::Write() { ropefall_saves_write(); }

bool WebSaves::Settled() { return ropefall_saves_settled() != 0; }

}  // namespace host
