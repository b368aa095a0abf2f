/*
 * Describes how the play's objects are made without making them yet: each template wraps a
 * function that builds a new object, with its components linked, in the scene it is given. These
 * functions copy the tuning values they need, so a template does not depend on the Tuning staying
 * alive. The two blueprint functions return rope shapes instead, a short straight one for the rope
 * being drawn across and a sagging curve for the placed one.
 */
#include "scenes/play_templates.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/renderers.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "gameplay/rope.h"
#include "gameplay/rope_cutter.h"
#include "gameplay/rope_info_text.h"
#include "gameplay/rope_tension_controller.h"
#include "physics/scene/rigid_body.h"
#include "physics/scene/sphere_collider.h"
#include "rope/scene/simulated_rope.h"

namespace scenes {
namespace {

// Makes a new material on every call, so recolouring one rope or peg leaves the others as they
// are.
engine::MaterialPtr MakeMaterial(const char* name, const char* shader, engine::Color main) {
  auto material = std::make_shared<engine::Material>(name, shader);
  material->SetMainColor(main);
  return material;
}

// Hangs the effect on a child of the parent, so it moves along with the rope. Effect and renderer
// share that child, which lets RopeTemplate find the renderer from the returned effect.
engine::ParticleEffect& AddTearEffect(engine::Scene& scene, engine::SceneObject& parent, const char* name,
                                      int burst, float speed, float size, float flash) {
  engine::SceneObject& object = scene.CreateObject(name, &parent.transform());
  auto& effect = object.Add<engine::ParticleEffect>();
  effect.burstCount = burst;
  effect.startSpeed = speed;
  effect.startSize = size;
  effect.flashSize = flash;
  auto& renderer = object.Add<engine::ParticleEffectRenderer>();
  renderer.material = MakeMaterial(name, "particle", engine::colors::kWhite);
  renderer.material->SetColor("_TintColor", engine::colors::kWhite);
  return effect;
}

}  // namespace

// Neither the mesh nor the trail gets a material here, because that depends on the ball's kind;
// SetUpBallKinds gives the spawner one of each per kind.
engine::Template<Ball> BallTemplate(const Tuning& tuning) {
  return engine::Template<Ball>([t = tuning](engine::Scene& scene) -> engine::SceneObject& {
    engine::SceneObject& root = scene.CreateObject("Ball");
    root.SetTag("Ball");
    auto& mesh = root.Add<engine::MeshRenderer>();
    mesh.mesh = engine::MeshKind::Sphere;
    auto& trail = root.Add<engine::TrailRenderer>();
    // Trail sizes are multiples of the radius and so scale with the ball: a factor of 0.7 on a
    // radius of 0.12 gives a width of 0.084.
    trail.startWidth = t.trailWidthInRadii * t.ballRadius;
    trail.maxLength = t.trailMaxLengthInRadii * t.ballRadius;
    trail.minLength = t.trailMinLengthInRadii * t.ballRadius;
    trail.pointSpacing = t.trailPointSpacing;
    trail.time = t.trailSeconds;
    root.Add<physics::SphereCollider>().radius = t.ballRadius;
    auto& body = root.Add<physics::RigidBody>();
    // Balls pile in the plane of the ropes.
    body.SetLocks({.z = true});
    auto& ball = root.Add<Ball>();
    ball.meshRenderer = mesh;
    ball.rigidbody = body;
    ball.trailRenderer = trail;
    return root;
  });
}

engine::ObjectTemplate RopeTemplate(const Tuning& tuning) {
  return engine::ObjectTemplate([t = tuning](engine::Scene& scene) -> engine::SceneObject& {
    engine::SceneObject& root = scene.CreateObject("Rope");
    auto& mesh = root.Add<engine::MeshRenderer>();
    mesh.mesh = engine::MeshKind::Tube;
    mesh.material = MakeMaterial("Rope", "rope", engine::colors::kWhite);
    mesh.material->SetColor("_BaseColor", engine::colors::kWhite);
    mesh.material->SetColor("_FresnelColor", engine::colors::kWhite);
    // Starts at the highest power, the thin rim of a rope at rest. The tension controller below
    // gets the same value as its upper limit, so the two agree from the start.
    mesh.material->SetFloat("_FresnelPower", t.maxFresnelPower);
    auto& simulated = root.Add<rope::SimulatedRope>();
    simulated.SetStretchCompliance(t.ropeStretchCompliance);
    simulated.SetBendCompliance(t.ropeBendCompliance);
    auto& rope = root.Add<Rope>();
    auto& tension = root.Add<RopeTensionController>();
    auto& cutter = root.Add<RopeCutter>();
    // Shreds of rope with the flash, and fewer, faster sparks.
    engine::ParticleEffect& tear = AddTearEffect(scene, root, "TearBurst", t.tearShredCount, t.tearShredSpeed,
                                                 t.tearShredSize, t.tearFlashSize);
    // A flash size of zero leaves the flash to the shreds, so a tear does not show two.
    engine::ParticleEffect& sub =
        AddTearEffect(scene, root, "TearSparks", t.tearSparkCount, t.tearSparkSpeed, t.tearSparkSize, 0.0f);
    rope.meshRenderer = mesh;
    rope.rope = simulated;
    rope.ropeTearParticle = tear.object().Find<engine::ParticleEffectRenderer>();
    rope.ropeTearSubParticle = sub.object().Find<engine::ParticleEffectRenderer>();
    tension.meshRenderer = mesh;
    tension.minTension = t.minTension;
    tension.maxTension = t.maxTension;
    tension.clampValue = t.clampValue;
    tension.tensionMultiplier = t.tensionMultiplier;
    tension.minFresnelPower = t.minFresnelPower;
    tension.maxFresnelPower = t.maxFresnelPower;
    // The cutter is given only the shreds effect, while the rope holds the renderers of both
    // effects.
    cutter.rope = simulated;
    cutter.ropeTearParticle = tear;
    return root;
  });
}

engine::Template<RopePoint> RopePointTemplate() {
  return engine::Template<RopePoint>([](engine::Scene& scene) -> engine::SceneObject& {
    engine::SceneObject& root = scene.CreateObject("RopePoint");
    auto& mesh = root.Add<engine::MeshRenderer>();
    mesh.mesh = engine::MeshKind::RoundedBlock;
    mesh.material = MakeMaterial("Peg", "lit", engine::colors::kWhite);
    root.Add<RopePoint>()._meshRenderer = mesh;
    return root;
  });
}

// Copies just the font size, the one tuning value it needs. The text sits on a child of the canvas
// and is left-aligned, so longer numbers grow to the right.
engine::Template<RopeInfo> RopeInfoTemplate(const Tuning& tuning) {
  return engine::Template<RopeInfo>([fontSize = tuning.ropeInfoFontSize](engine::Scene& scene) -> engine::SceneObject& {
    engine::SceneObject& root = scene.CreateObject("RopeInfo");
    auto& canvas = root.Add<engine::Canvas>();
    canvas.mode = engine::Canvas::Mode::WorldSpace;
    root.Add<RopeInfoText>();
    engine::SceneObject& textObject = scene.CreateObject("Text", &root.transform());
    auto& label = textObject.Add<engine::TextLabel>();
    label.fontSize = fontSize;
    label.align = engine::TextLabel::Align::Left;
    root.Add<RopeInfo>().text = label;
    return root;
  });
}

engine::ObjectTemplate BackgroundTemplate(const Tuning& tuning) {
  return engine::ObjectTemplate([spawnSideX = tuning.spawnSideX](engine::Scene& scene) -> engine::SceneObject& {
    engine::SceneObject& root = scene.CreateObject("WallPiece");
    auto& mesh = root.Add<engine::MeshRenderer>();
    mesh.mesh = engine::MeshKind::Cube;
    mesh.material = MakeMaterial("WallPiece", "lit", {0.25f, 0.22f, 0.30f, 1.0f});
    // The width follows the rope ends with two units to spare: 2 x 2.7 + 2 = 7.4 across.
    root.transform().SetLocalScale({2.0f * spawnSideX + 2.0f, 0.15f, 0.4f});
    return root;
  });
}

// The path is short because the rope is stretched from it while its ends move apart.
std::shared_ptr<rope::RopeBlueprint> StretchingRopeBlueprint(const Tuning& t) {
  rope::RopeBlueprintDef def;
  def.path = {{0.0f, 0.0f, 0.0f}, {t.stretchingRopeLength, 0.0f, 0.0f}};
  def.particleCount = t.stretchingRopeParticles;
  def.thickness = t.ropeThickness;
  return std::make_shared<rope::RopeBlueprint>(def);
}

std::shared_ptr<rope::RopeBlueprint> PlacedRopeBlueprint(const Tuning& t) {
  // Slightly longer than the span and already hanging in a smooth curve (a parabola whose length
  // is the span times the slack: length ~ span (1 + 8/3 (sag / span)^2)), so a rope that has
  // just been placed shows no kink.
  const float span = 2.0f * t.spawnSideX;
  // Solves the length formula above for the sag. A span of 5.4 and a slack of 1.03 give 5.4 x
  // sqrt(0.01125), about 0.573. The slack must be at least 1, or the square root has no real
  // result.
  const float sag = span * std::sqrt(3.0f * (t.placedRopeSlack - 1.0f) / 8.0f);
  rope::RopeBlueprintDef def;
  // Emptied first, so the path holds only the points of the curve.
  def.path.clear();
  // Both ends are included, so 32 path points give 33 entries. The count must be above zero, as
  // the next line divides by it.
  for (int i = 0; i <= t.placedRopePathPoints; ++i) {
    const float u = 2.0f * static_cast<float>(i) / static_cast<float>(t.placedRopePathPoints) - 1.0f;  // -1 .. 1
    // At u = -1 and 1 the height is zero, so the curve meets both end points; at u = 0 it hangs by
    // the full sag. With the numbers above, u = -0.5 gives x = -1.35 and y of about -0.43.
    def.path.push_back({0.5f * span * u, -sag * (1.0f - u * u), 0.0f});
  }
  // Spread evenly, 48 particles over a length of about 5.56 lie some 0.12 apart, half the diameter
  // of a ball of radius 0.12. Far fewer would open gaps that balls could slip through.
  def.particleCount = t.placedRopeParticles;
  def.thickness = t.ropeThickness;
  return std::make_shared<rope::RopeBlueprint>(def);
}

}  // namespace scenes
