#pragma once
// What the game's components see of the play controller (vesk::game::PlayerManager): the public
// flags through which they hand over to it and to each other, the values of the play they read,
// and the few operations they call on it. This is the one place where the components meet the
// game's layer above them: they hold a Ref<PlayHandOver> and never include the controller, which
// in turn changes a component's state only through that component's own operations.
#include <cstdint>
#include <vector>

#include "engine/ref.h"
#include "framework/core/base_manager.h"
#include "rope/scene/simulated_rope.h"

class PlayHandOver : public vesk::framework::core::BaseManager {
 public:
  // The live ropes, top first; the first is the current rope. Kept by the play controller; the
  // rope spawner looks at their number before it extends the stack.
  std::vector<engine::Ref<rope::SimulatedRope>> ropes;
  // Value given to a new ball, by ball kind. Read by the ball spawner.
  std::vector<std::int32_t> ballCountIncreaseValues;

  // The public flags below are where the game's components hand over to each other; each says
  // who writes it and who reads it.
  // The stream may run. Written by the play controller (on at start, off while the camera goes
  // back after a sale, on when it is back if no stack follows) and the rope spawner (on once the
  // fresh stack is complete); read by the ball spawner and the shop.
  bool canSpawnBalls = false;
  // Enough balls to sell. Written by the ball spawner every frame; cleared by the shop's sale;
  // read by the shop's sell button.
  bool canSellBalls = true;
  // The number of the rope the balls last touched. Written by the contact listener; read by the
  // frame loop (remaining resistance) and the shop (the sale's analytics events).
  int currentRopeId = 0;

  // The stored upgrades the ball spawner reads: cash per ball at a sale, and the drop speeds of
  // new balls without and with the player's taps.
  float income = 0.0f;
  float ballInitialSpeed = 0.0f;
  float ballClickedSpeed = 0.0f;

  // Flags shared with the contact listener.
  // A ball touched a rope of the play since the last frame. Set by the contact listener;
  // consumed by the frame loop, cleared by a cut.
  bool canCalculateBallValue = false;
  // The contact listener looks at contacts. Cleared by the contact listener at a touch; set again
  // by the frame loop, a cut and the shop's sale.
  bool canCheckRopeCollision = true;
  // The first touch of a play: start the ball spawner's counting chain. Set by the contact
  // listener; consumed by the frame loop; cleared by the shop's sale.
  bool canCountBallValue = false;
  int collidedParticleIndex = 0;  // the particle last touched; written by the contact listener
  // Touches since the last sale. Counted by the contact listener; reset by the shop's sale.
  int ballCountLimit = 0;

  // The ball level: the ball spawner's kind + 1.
  virtual int GetBallId() const = 0;
  // The resistance of the rope numbered ropeId, for the rope spawner.
  virtual std::int32_t CalculateRopeResistanceNewFormula(std::int32_t ropeId) = 0;
  // Appends a new rope at the bottom of the stack (the rope spawner, for each rope it makes).
  virtual void AddRope(rope::SimulatedRope& rope) = 0;
  // True while the rope is in the list of live ropes (not yet torn or sold).
  virtual bool HoldsRope(const rope::SimulatedRope* rope) const = 0;
  // What is left of the current rope's resistance under the ball count value (the rope labels).
  virtual std::int32_t RemainingRopeResistance() const = 0;
  // The camera goes back to the top and a fresh stack follows (the ball spawner, after a sale).
  virtual void ResetCamera() = 0;
};
