#pragma once
// Unit meshes that instanced draws scale and place: a rounded block for rope end points and
// a quad for billboards. Both are centred on the origin.
#include "gfx/mesh_data.h"

namespace gfx {

// Box spanning [-0.5, 0.5] on every axis with edges rounded by edgeRadius (< 0.5);
// `segments` grid cells per face edge.
MeshData MakeRoundedBox(float edgeRadius, int segments);

// Square from -1 to 1 in x and y at z = 0, facing -z (towards a camera that looks along +z);
// billboards place its corners along the camera's axes.
MeshData MakeQuad();

}  // namespace gfx
