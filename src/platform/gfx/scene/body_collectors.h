#pragma once
// Render data of single scene objects: balls (sphere renderers), their trails, rope end points
// (peg renderers) and particle bursts. Each appends at most one entry.
#include <vector>

#include "engine/renderers.h"
#include "gfx/frame_desc.h"

namespace gfx {

// A sphere at the object's position: the sphere collider's radius when there is one, else half
// the object's x scale (a unit sphere); the draw material's main colour.
void CollectBall(const engine::MeshRenderer& renderer, std::vector<BallDesc>& out);

// Records the object's position at `now` (scaled seconds), then appends the trail when its
// points span more than a sliver (a resting ball's trail is all one point and draws nothing).
void RecordAndCollectTrail(engine::TrailRenderer& trail, double now, std::vector<TrailDesc>& out);

// A rope end point turned about z as its object is.
void CollectPeg(const engine::MeshRenderer& renderer, std::vector<PegDesc>& out);

// A burst still within its duration after the effect was last played (`now` in scaled seconds);
// tinted by the "_TintColor" of the effect's renderer on the same object.
void CollectBurst(const engine::ParticleEffect& effect, double now, std::vector<BurstDesc>& out);

// Degrees the object's x axis is turned about z (counter-clockwise seen from the camera at -z).
float RotationZDegrees(const glm::quat& rotation);

}  // namespace gfx
