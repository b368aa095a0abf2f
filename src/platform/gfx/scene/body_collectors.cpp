#include "gfx/scene/body_collectors.h"

#include <cmath>

#include "engine/game_object.h"
#include "gfx/scene/material_colors.h"
#include "physics/scene/sphere_collider.h"

namespace gfx {
namespace {

// A trail shorter than this fraction of its width reads as a smudge under the ball; not drawn.
constexpr float kMinTrailLengthPerWidth = 0.25f;
// Pegs are the renderer's default block scaled by the object's scale.
const PegDesc kDefaultPeg;

float TrailSpan(const std::deque<engine::TrailRenderer::Point>& points) {
  const glm::vec3 newest = points.back().position;
  float span = 0.0f;
  for (const engine::TrailRenderer::Point& point : points) span = std::max(span, glm::distance(point.position, newest));
  return span;
}

}  // namespace

float RotationZDegrees(const glm::quat& rotation) {
  const glm::vec3 xAxis = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  return glm::degrees(std::atan2(xAxis.y, xAxis.x));
}

void CollectBall(const engine::MeshRenderer& renderer, std::vector<BallDesc>& out) {
  const engine::GameObject& object = renderer.gameObject();
  const physics::SphereCollider* collider = object.GetComponent<physics::SphereCollider>();
  BallDesc& ball = out.emplace_back();
  ball.position = object.transform().Position();
  ball.radius = collider ? collider->radius : 0.5f * object.transform().LocalScale().x;
  ball.color = MainColorOf(renderer.DrawMaterial().get());
}

void RecordAndCollectTrail(engine::TrailRenderer& trail, double now, std::vector<TrailDesc>& out) {
  trail.Record(trail.transform().Position(), now);
  if (trail.points.size() < 2 || !(trail.startWidth > 0.0f)) return;
  if (TrailSpan(trail.points) < kMinTrailLengthPerWidth * trail.startWidth) return;
  TrailDesc& desc = out.emplace_back();
  desc.points.reserve(trail.points.size());
  for (const engine::TrailRenderer::Point& point : trail.points) desc.points.push_back(point.position);
  desc.width = trail.startWidth;
  desc.color = MainColorOf(trail.material.get());
}

void CollectPeg(const engine::MeshRenderer& renderer, std::vector<PegDesc>& out) {
  const engine::Transform& transform = renderer.transform();
  PegDesc& peg = out.emplace_back();
  peg.position = transform.Position();
  peg.rotationZDegrees = RotationZDegrees(transform.Rotation());
  peg.size = kDefaultPeg.size * transform.LocalScale();
  peg.color = MainColorOf(renderer.DrawMaterial().get());
}

void CollectBurst(const engine::ParticleEffect& effect, double now, std::vector<BurstDesc>& out) {
  const double age = now - effect.StartedAt();
  if (!effect.IsPlaying() || age < 0.0 || age >= static_cast<double>(effect.duration)) return;
  const auto* renderer = effect.gameObject().GetComponent<engine::ParticleEffectRenderer>();
  const engine::Material* material = renderer ? renderer->material.get() : nullptr;
  BurstDesc& burst = out.emplace_back();
  burst.origin = effect.transform().Position();
  burst.color = MaterialColor(material, "_TintColor", effect.startColor);
  burst.ageSeconds = static_cast<float>(age);
  burst.lifetimeSeconds = effect.duration;
  burst.particleCount = effect.burstCount;
  burst.speed = effect.startSpeed;
  burst.particleSize = effect.startSize;
  burst.seed = effect.Seed();
}

}  // namespace gfx
