#pragma once
// Application facts and global settings.
#include <functional>
#include <string>

namespace engine {

struct Application {
  std::string version;     // from the build: the CMake project version
  int targetFrameRate = -1;  // -1: the host's default pace
  bool isHeadless = false;
  // Keeps the session being played for a bug report, the host's way (a file, a download);
  // empty where nothing keeps sessions.
  std::function<void()> saveSession;
  // Where the game's files are kept and how a player clears them, in words (the privacy notice).
  std::string dataPlace;
  std::string howToClearData;
};

}  // namespace engine
