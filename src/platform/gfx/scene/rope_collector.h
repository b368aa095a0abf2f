#pragma once
// A rope tube renderer's ropes: one tube per unbroken run of the simulated rope on the same
// object, through the solver's renderable particle positions, with the blueprint's thickness and
// the draw material's "_BaseColor", "_FresnelColor" and "_FresnelPower".
#include <vector>

#include "engine/renderers.h"
#include "gfx/frame_desc.h"

namespace gfx {

// Appends nothing when the object has no simulated rope or the rope is not in a solver.
void CollectRope(const engine::MeshRenderer& renderer, std::vector<RopeDesc>& out);

}  // namespace gfx
