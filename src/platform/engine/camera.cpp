/*
 * Starts or restarts a shake by stamping the current game time.
 */
#include "engine/camera.h"

#include "engine/engine.h"

namespace engine {

void CameraShake::Play() {
  startedAt_ = engine().GetTime().GameSeconds();
  ++playCount_;
}

}  // namespace engine
