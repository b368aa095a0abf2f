/*
 * Gives renderers their own material on demand, keeps trail points up to date and restarts
 * particle effects on the game clock.
 */
#include "engine/renderers.h"

#include "engine/engine.h"

namespace engine {

MaterialPtr MeshRenderer::OwnMaterial() {
  if (!own_) own_ = material ? material->Clone() : std::make_shared<engine::Material>();
  return own_;
}

// Expiry runs even when not emitting, so a stopped trail still fades out.
void TrailRenderer::Record(glm::vec3 position, double now) {
  if (emitting) {
    if (!points.empty() && glm::distance(points.back().position, position) <= pointSpacing) {
      points.RenewNewest(now);
    } else {
      points.push_back({position, now});
    }
  }
  while (!points.empty() && now - points.front().time > static_cast<double>(time)) points.pop_front();
}

void ParticleEffect::Play() {
  playing_ = true;
  ++playCount_;
  startedAt_ = engine().GetTime().GameSeconds();
}

}  // namespace engine
