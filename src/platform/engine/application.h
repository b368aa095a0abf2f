#pragma once
// Application facts and global settings.
#include <string>

namespace engine {

struct Application {
  std::string version;     // from the build: the CMake project version
  int targetFrameRate = -1;  // -1: the host's default pace
  bool isHeadless = false;
};

}  // namespace engine
