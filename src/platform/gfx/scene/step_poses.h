#pragma once
// The scene between two steps of the game, for drawing. The game advances by fixed steps; a
// screen faster than the step (or out of step with it) sees a picture between the last two
// states. Before a frame's last step the host keeps every object's local placement and every
// rope's drawn particles; to draw, the scene is put `alpha` of the way from the kept state to
// the present one, collected, and put back bit for bit: drawing never changes the game.
//
// An object or a rope made in the last step is drawn where it is, and so is a rope whose
// particles changed in number; an object destroyed since is skipped.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/transform.h"

namespace rope {
class SimulatedRope;
}

namespace gfx {

class StepPoses {
 public:
  // Before the last step of a frame. `gameSeconds`: the game time before that step.
  void Keep(const engine::Scene& scene, double gameSeconds);
  // Puts the scene `alpha` (0 to 1) of the way from the kept state to the present one, and
  // answers the game time that picture shows (`now` is the present's). Without a kept state, or
  // at alpha 1, the scene stays as it is. Restore must follow before the game goes on.
  double Blend(double alpha, double now);
  // Puts back what Blend moved, exactly.
  void Restore();

 private:
  struct ObjectPose {
    std::shared_ptr<engine::LifeToken> token;  // the transform's: keeps the address from being reused
    engine::Transform* transform = nullptr;
    engine::Transform::Pose pose;
  };
  struct RopePoints {
    std::shared_ptr<engine::LifeToken> token;
    rope::SimulatedRope* rope = nullptr;
    std::vector<glm::vec4> points;  // in the rope's own particle order
  };
  struct MovedParticle {
    glm::vec4* at = nullptr;
    glm::vec4 present{0.0f};
  };

  void KeepRopes(const engine::Scene& scene);
  void BlendRopes(float alpha);

  bool kept_ = false;
  double keptSeconds_ = 0.0;
  std::vector<ObjectPose> objects_;
  std::vector<RopePoints> ropes_;
  std::vector<rope::SimulatedRope*> ropeList_;  // the scene's ropes, found again when it changes
  std::uint64_t ropeListVersion_ = ~std::uint64_t{0};
  const engine::Scene* ropeListScene_ = nullptr;
  // What Blend moved, to put back.
  std::vector<ObjectPose> movedObjects_;
  std::vector<MovedParticle> movedParticles_;
};

}  // namespace gfx
