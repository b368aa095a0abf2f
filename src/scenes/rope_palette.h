#pragma once
// The rope colour table: gradients of five shades that darken and cool as the player descends.
#include "gameplay/rope_spawner.h"

namespace scenes {

RopeSpawner::RopeMainColor RopePalette();

}  // namespace scenes
