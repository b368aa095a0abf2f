#pragma once
// Render data of single scene objects: balls (sphere renderers), their trails, rope end points
// (peg renderers) and particle bursts. Each appends at most one entry.
#include <cstdint>
#include <vector>

#include "engine/renderers.h"
#include "gfx/frame_desc.h"
#include "gfx/scene/material_colors.h"
#include "physics/scene/sphere_collider.h"

namespace gfx {

// A sphere at the object's position: the radius of `collider` (the object's sphere collider,
// found by the caller) when there is one, else half the object's x scale (a unit sphere); the
// draw material's main colour, read through `colors`.
void CollectBall(const engine::MeshRenderer& renderer, const physics::SphereCollider* collider,
                 MainColorMemo& colors, std::vector<BallDesc>& out);

// What one trail's last frame showed, so a resting trail need not be read point by point every
// frame: every point lay within `reach` of `anchor` after the last record, when the points were
// at `version`. Any other version since means the points were changed elsewhere, and the memo
// is not used.
struct TrailMemo {
  bool valid = false;
  glm::vec3 anchor{0.0f};
  float reach = 0.0f;
  std::uint64_t version = 0;
};

// Records the object's position at `now` (scaled seconds), then appends the trail when its
// points span more than a sliver and the trail's minLength (a resting ball's trail is all one
// point and draws nothing), reaching back from the newest point for at most its maxLength.
// `memo` (may be null) is the trail's own from the previous frame; it is updated.
// `spares` (taken from, may be empty) lends its descriptions' point storage; the colour is read
// through `colors`.
void RecordAndCollectTrail(engine::TrailRenderer& trail, double now, TrailMemo* memo, MainColorMemo& colors,
                           std::vector<TrailDesc>& out, std::vector<TrailDesc>& spares);

// A rope end point turned about z as its object is.
void CollectPeg(const engine::MeshRenderer& renderer, std::vector<PegDesc>& out);

// A burst still within its duration after the effect was last played (`now` in scaled seconds);
// tinted by the "_TintColor" of the effect's renderer on the same object.
void CollectBurst(const engine::ParticleEffect& effect, double now, std::vector<BurstDesc>& out);

// Degrees the object's x axis is turned about z (counter-clockwise seen from the camera at -z).
float RotationZDegrees(const glm::quat& rotation);

}  // namespace gfx
