#pragma once
// The data folder kept in the browser's storage (IndexedDB): mounted and loaded before the game
// starts, then written back whenever the preference store has written its file and whenever the
// page is hidden or left. Without the storage (private windows may refuse it), or while it
// refuses writes (a full quota), the game runs on the in-memory folder: the log says so once and
// the page shows the player that progress is not being kept (web_bridge.js).
#include <cstdint>
#include <filesystem>
#include <functional>

namespace engine {
class PreferenceStore;
}

namespace host {

class WebSaves {
 public:
  // Mounts and loads `folder`, then calls `loaded` (true when the storage answered). The
  // browser does this asynchronously: `loaded` runs after the caller has returned.
  static void Open(const std::filesystem::path& folder, std::function<void(bool loaded)> loaded);

  // Writes the folder back if the store has written since the last call.
  void WriteIfStoreWrote(const engine::PreferenceStore& store);
  // Writes the folder back now.
  void Write();
  // Every write asked for is in the browser's storage (none failed, none under way).
  static bool Settled();

 private:
  std::uint64_t storeWrites_ = 0;
};

}  // namespace host
