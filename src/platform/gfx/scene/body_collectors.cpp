#include "gfx/scene/body_collectors.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"

namespace gfx {
namespace {

// A trail shorter than this fraction of its width reads as a smudge under the ball; not drawn.
constexpr float kMinTrailLengthPerWidth = 0.25f;
// Relative slack for bounds on a trail's span; far above float rounding (about 1e-7).
constexpr float kSpanBoundMargin = 1e-4f;
// Pegs are the renderer's default block scaled by the object's scale.
const PegDesc kDefaultPeg;

// The largest distance of a point from the newest one. The root is taken once, of the largest
// squared distance: the square root is monotonic, so this is the largest of the distances.
float TrailSpan(const engine::TrailPoints& points) {
  const glm::vec3 newest = points.back().position;
  float spanSquared = 0.0f;
  for (const engine::TrailRenderer::Point& point : points) {
    const glm::vec3 d = point.position - newest;
    spanSquared = std::max(spanSquared, glm::dot(d, d));
  }
  return std::sqrt(spanSquared);
}

// A bound on the span that rounding cannot have put on the wrong side of the limit: the span
// measured point by point differs from the bound's parts by a few float roundings at most.
bool SurelyShorter(float spanBound, float limit) { return spanBound * (1.0f + kSpanBoundMargin) < limit; }

// The points from the newest back along the path for at most maxLength (all of them when it is
// not above 0), oldest first; the oldest one kept is moved in to lie exactly maxLength back.
void CopyBoundedTrail(const engine::TrailPoints& points, float maxLength, std::vector<glm::vec3>& out) {
  out.clear();
  out.reserve(points.size());
  if (!(maxLength > 0.0f)) {
    for (const engine::TrailRenderer::Point& point : points) out.push_back(point.position);
    return;
  }
  float left = maxLength;
  out.push_back(points.back().position);
  for (std::size_t i = points.size() - 1; i > 0 && left > 0.0f; --i) {
    const glm::vec3 newer = points[i].position;
    const glm::vec3 older = points[i - 1].position;
    const float step = glm::distance(newer, older);
    if (step > left) {
      out.push_back(newer + (older - newer) * (left / step));
      break;
    }
    out.push_back(older);
    left -= step;
  }
  std::reverse(out.begin(), out.end());
}

bool MemoHolds(const TrailMemo& memo, const engine::TrailPoints& points) {
  return memo.valid && memo.version == points.Version();
}

void Remember(TrailMemo& memo, const engine::TrailPoints& points) {
  memo.valid = true;
  memo.version = points.Version();
}

}  // namespace

float RotationZDegrees(const glm::quat& rotation) {
  const glm::vec3 xAxis = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  return glm::degrees(std::atan2(xAxis.y, xAxis.x));
}

void CollectBall(const engine::MeshRenderer& renderer, const physics::SphereCollider* collider,
                 MainColorMemo& colors, std::vector<BallDesc>& out) {
  const engine::Transform& transform = renderer.transform();
  BallDesc& ball = out.emplace_back();
  ball.position = transform.Position();
  ball.radius = collider ? collider->radius : 0.5f * transform.LocalScale().x;
  ball.color = colors.Of(renderer.DrawMaterial().get());
}

void RecordAndCollectTrail(engine::TrailRenderer& trail, double now, TrailMemo* memo, MainColorMemo& colors,
                           std::vector<TrailDesc>& out, std::vector<TrailDesc>& spares) {
  const glm::vec3 position = trail.transform().Position();
  const bool known = memo && MemoHolds(*memo, trail.points);
  trail.Record(position, now);  // adds at most this one point, and drops old ones
  if (known) memo->reach = std::max(memo->reach, glm::distance(position, memo->anchor));
  if (trail.points.size() < 2 || !(trail.startWidth > 0.0f)) {
    if (known) {
      Remember(*memo, trail.points);
    } else if (memo) {
      memo->valid = false;
    }
    return;
  }
  const float minSpan = std::max(kMinTrailLengthPerWidth * trail.startWidth, trail.minLength);
  const glm::vec3 newest = trail.points.back().position;
  if (known && SurelyShorter(memo->reach + glm::distance(memo->anchor, newest), minSpan)) {
    Remember(*memo, trail.points);
    return;
  }
  if (glm::distance(trail.points.front().position, newest) >= minSpan) {
    // Long enough by its oldest point alone, as a moving ball's trail is: drawn without measuring
    // every point. Its memo is for trails at rest; this one moves.
    if (memo) memo->valid = false;
  } else {
    const float span = TrailSpan(trail.points);
    if (memo) {
      memo->anchor = newest;
      memo->reach = span;
      Remember(*memo, trail.points);
    }
    if (span < minSpan) return;
  }
  if (spares.empty()) {
    out.emplace_back();
  } else {
    out.push_back(std::move(spares.back()));
    spares.pop_back();
  }
  TrailDesc& desc = out.back();
  CopyBoundedTrail(trail.points, trail.maxLength, desc.points);
  desc.width = trail.startWidth;
  desc.color = colors.Of(trail.material.get());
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
  const auto* renderer = effect.object().Find<engine::ParticleEffectRenderer>();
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
  burst.flashSize = effect.flashSize;
}

}  // namespace gfx
