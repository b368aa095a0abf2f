#pragma once
// Render data the renderer draws: mesh renderers, trails, particle effects and the backdrop
// around the scene.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/material.h"
#include "engine/trail_points.h"

namespace engine {

enum class MeshKind {
  None,
  Sphere,
  Cube,
  Cylinder,
  Quad,
  Tube,          // a round tube through the particles of the simulated rope on the same object
  RoundedBlock,  // a small block with rounded edges, turned about z as its object is
};

// Holds a material that may be shared with other renderers; OwnMaterial() makes this renderer's
// own copy the first time (the caller that takes it owns it; the renderer keeps drawing with it
// until it is replaced).
class MeshRenderer : public Component {
 public:
  MeshKind mesh = MeshKind::None;
  MaterialPtr material;
  bool visible = true;

  MaterialPtr OwnMaterial();
  bool HasOwnMaterial() const { return own_ != nullptr; }
  const MaterialPtr& DrawMaterial() const { return own_ ? own_ : material; }
  void SetMaterial(MaterialPtr shared) {
    material = std::move(shared);
    own_.reset();
  }

 private:
  MaterialPtr own_;
};

// A fading line behind a moving object; the renderer records the points (a resting object keeps
// one, renewed).
class TrailRenderer : public Component {
 public:
  MaterialPtr material;
  float time = 0.35f;  // seconds a point stays
  float maxLength = 0.0f;  // world units the drawn line reaches back at most; 0: no bound
  float minLength = 0.0f;  // a line reaching back less than this is not drawn (hidden by its object)
  // A point nearer than this to the newest one only renews it: an object at rest, or jittering
  // in a pile, keeps one point instead of piling up copies of it.
  float pointSpacing = 0.005f;
  float startWidth = 0.1f;
  float endWidth = 0.0f;
  bool emitting = true;

  using Point = TrailPoint;
  TrailPoints points;
  void Record(glm::vec3 position, double now);
};

// A burst effect; Play() restarts it.
class ParticleEffect : public Component {
 public:
  float duration = 0.6f;
  int burstCount = 24;
  float startSpeed = 3.0f;
  float startSize = 0.08f;
  Color startColor = colors::kWhite;
  float flashSize = 0.0f;  // world units across of a bright flash at the origin as it starts; 0: none

  void Play();
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  int PlayCount() const { return playCount_; }
  double StartedAt() const { return startedAt_; }
  std::uint32_t Seed() const { return static_cast<std::uint32_t>(playCount_); }

 private:
  bool playing_ = false;
  int playCount_ = 0;
  double startedAt_ = 0.0;
};

// The renderer of a particle effect: the material it is drawn with ("_TintColor").
class ParticleEffectRenderer : public Component {
 public:
  MaterialPtr material;
};

// What stands around the scene, drawn around the main camera as a shaft: a back wall behind the
// scene and two side walls whose inner faces stand at leftWallX and rightWallX. Put it on the
// camera's object; without one the renderer draws plain grey walls 3.5 units either side of x = 0.
// Its colours drift from the top palette to the deep one as the camera goes down from the highest
// point it has been at; bands repeat every bandSpacing world units down the walls; small lamps
// on the side walls glow in lampColor (alpha 0 hides them).
class Backdrop : public Component {
 public:
  // World x of the side walls' inner faces. Unless the camera stands between them with half a unit
  // to spare on either side, the walls stand at the default width.
  float leftWallX = -3.5f;
  float rightWallX = 3.5f;
  float backWallZ = 6.0f;  // back wall plane, behind the scene
  float bandSpacing = 1.5f;
  Color topColor{0.5f, 0.5f, 0.5f, 1.0f};
  Color deepColor{0.5f, 0.5f, 0.5f, 1.0f};
  Color lampColor = colors::kClear;
  float metersToDeepest = 100.0f;  // camera depth at which the deep palette is fully reached
};

}  // namespace engine
