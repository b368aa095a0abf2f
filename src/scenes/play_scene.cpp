/*
 * Creates the objects of a play and connects their components, then hands four of them back as
 * pointers. The camera comes first: the shaft writes its wall positions into the camera's
 * Backdrop, and the tear feedback uses the camera's CameraShake. The player manager and the
 * spawners refer to one another, so all of them exist before any of those references is filled in.
 * Numbers come from the Tuning, and where one value feeds several components, such as the rope
 * spacing, they have to keep agreeing.
 */
#include "scenes/play_scene.h"

#include <memory>
#include <string>

#include "audio/synth.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/renderers.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/player_manager.h"
#include "gameplay/ball_spawner.h"
#include "gameplay/current_score.h"
#include "gameplay/high_score.h"
#include "gameplay/rope_collision_checker.h"
#include "gameplay/rope_spawner.h"
#include "gameplay/sound_manager.h"
#include "gameplay/start_point_arranger.h"
#include "physics/scene/box_collider.h"
#include "rope/scene/solver_component.h"
#include "scenes/ball_kinds.h"
#include "scenes/play_templates.h"
#include "scenes/rope_palette.h"
#include "scenes/tuning.h"
#include "ui/tear_feedback.h"

namespace scenes {
namespace {

// Backdrop and CameraShake must sit on the camera's own object, because BuildPlay dereferences
// what Find returns for the first and BuildTearFeedback stores what it returns for the second.
engine::Camera& BuildCamera(engine::Scene& scene, const Tuning& t) {
  engine::SceneObject& object = scene.CreateObject("Main Camera");
  object.transform().SetPosition({0.0f, t.cameraStartY, t.cameraZ});
  object.transform().SetEulerAngles({t.cameraPitch, 0.0f, 0.0f});
  auto& camera = object.Add<engine::Camera>();
  camera.isMain = true;
  camera.fieldOfView = t.cameraFov;
  camera.horizontalFieldOfView = t.cameraHorizontalFov;
  // The shaft's look; BuildShaft places its walls.
  auto& backdrop = object.Add<engine::Backdrop>();
  backdrop.topColor = t.shaftTopColor;
  backdrop.deepColor = t.shaftDeepColor;
  backdrop.lampColor = t.shaftLampColor;
  backdrop.metersToDeepest = t.shaftMetresToDeepest;
  backdrop.backWallZ = t.shaftBackWallZ;
  backdrop.bandSpacing = t.shaftBandSpacing;
  auto& shake = object.Add<engine::CameraShake>();
  shake.amplitude = t.tearShakeUnits;
  shake.duration = t.tearShakeSeconds;
  shake.frequency = t.tearShakeRate;
  return camera;
}

// The shaft's walls that hold the balls in, and the backdrop's side walls drawn at their inner
// faces.
void BuildShaft(engine::Scene& scene, const Tuning& t, engine::Backdrop& backdrop) {
  // Runs once for each side, with the sign mirroring the same arithmetic from right to left.
  for (float side : {-1.0f, 1.0f}) {
    engine::SceneObject& wall = scene.CreateObject(side < 0 ? "Wall Left" : "Wall Right");
    // The gap lies between a rope end and the wall's inner face. With spawnSideX 2.7, thickness 1
    // and gap 0.08 the right wall is centred at 3.28 and its inner face is at 2.78; that face, not
    // the centre, goes to the backdrop.
    const float centerX = side * (t.spawnSideX + 0.5f * t.wallThickness + t.wallGap);
    // Half the height is taken off so that the top edge ends up at cameraStartY plus
    // wallTopAboveStart: with 5, 40000 and 20 the centre is at -19975 and the top at 25.
    wall.transform().SetPosition({centerX, t.cameraStartY - 0.5f * t.wallHeight + t.wallTopAboveStart, 0.0f});
    auto& box = wall.Add<physics::BoxCollider>();
    box.size = {t.wallThickness, t.wallHeight, t.wallDepth};
    (side < 0 ? backdrop.leftWallX : backdrop.rightWallX) = centerX - side * 0.5f * t.wallThickness;
  }
}

// The canvas goes on the owner and the text on a child of it, so callers place the label by moving
// the owner. The returned label is the child's component.
engine::TextLabel& AddWorldLabel(engine::Scene& scene, engine::SceneObject& owner, float fontSize) {
  auto& canvas = owner.Add<engine::Canvas>();
  canvas.mode = engine::Canvas::Mode::WorldSpace;
  engine::SceneObject& text = scene.CreateObject("Text", &owner.transform());
  auto& label = text.Add<engine::TextLabel>();
  label.fontSize = fontSize;
  return label;
}

// Needs the camera with its shake and both depth labels already built. The popup gets an object of
// its own, so it can move independently of the labels.
void BuildTearFeedback(engine::Scene& scene, const Tuning& t, vesk::game::PlayerManager& manager,
                       engine::Camera& camera, CurrentScore& currentScore, HighScore& highScore) {
  engine::SceneObject& popupObject = scene.CreateObject("Tear Popup");
  engine::TextLabel& popup = AddWorldLabel(scene, popupObject, t.tearPopupFont);
  popup.color = t.tearPopupColor;
  auto& feedback = scene.CreateObject("TearFeedback").Add<TearFeedback>();
  feedback.playerManager = manager;
  feedback.cameraShake = camera.object().Find<engine::CameraShake>();
  feedback.camera = camera;
  feedback.popup = popup;
  feedback.currentDepthLabel = currentScore.transform();
  feedback.bestDepthLabel = highScore.transform();
  // One tear opens the way to the next rope, so a tear is worth exactly one rope spacing, 3 metres
  // with a spacing of 3.
  feedback.metresPerTear = t.ropeSpacing;
  feedback.popupSeconds = t.tearPopupSeconds;
}

SoundManager& BuildSound(engine::Scene& scene, const Tuning& t) {
  engine::SceneObject& object = scene.CreateObject("SoundManager");
  auto& source = object.Add<engine::AudioSource>();
  auto& sound = object.Add<SoundManager>();
  // Clips are synthesised at the mixer's sample rate, so the scene must already belong to an
  // engine whose mixer can be asked for it.
  const audio::Synth synth(scene.engine().Mixer().SampleRate());
  sound.audioSource = source;
  // The variation is set before the move, because snap no longer holds the clip afterwards. The
  // ball drop below follows the same order, while the sale chime keeps the variation it was made
  // with.
  audio::AudioClip snap = synth.RopeSnap();
  snap.pitchVariation = t.ropeCutPitchVariation;
  sound.ropeCutSound = std::make_shared<audio::AudioClip>(std::move(snap));
  sound.ropeCutSoundVolume = t.ropeCutVolume;
  audio::AudioClip drop = synth.BallDrop();
  drop.pitchVariation = t.ballDropPitchVariation;
  drop.volumeVariation = t.ballDropVolumeVariation;
  sound.ballDropSound = std::make_shared<audio::AudioClip>(std::move(drop));
  sound.ballDropSoundVolume = t.ballDropVolume;
  sound.ballSellSound = std::make_shared<audio::AudioClip>(synth.SaleChime());
  sound.ballSellSoundVolume = t.ballSellVolume;
  return sound;
}

// Fills three lists in step, so one index means the same ball kind in the materials, the trail
// materials and the count increase values. It appends without clearing, so a second call on the
// same manager and spawner would lengthen the lists.
void SetUpBallKinds(const Tuning& t, vesk::game::PlayerManager& manager, BallSpawner& spawner) {
  for (std::size_t index = 0; index < BallKinds().size(); ++index) {
    const BallKind& kind = BallKinds()[index];
    auto material = std::make_shared<engine::Material>(std::string("Ball ") + kind.name, "lit");
    material->SetMainColor(kind.color);
    spawner.materials.push_back(material);
    auto trail = std::make_shared<engine::Material>(std::string("Trail ") + kind.name, "trail");
    trail->SetMainColor(TrailColorOf(kind));
    spawner.trailMaterials.push_back(trail);
    // Read with the same index as the kinds, so the tuning must hold a value for each of them.
    manager.ballCountIncreaseValues.push_back(t.ballCountIncreaseValues[index]);
  }
}

// Takes the end points as transforms but the solver as its scene object.
void SetUpRopeSpawner(const Tuning& t, RopeSpawner& spawner, engine::SceneObject& solver, engine::Transform& left,
                      engine::Transform& right) {
  spawner.leftSpawnPoint = left;
  spawner.rightSpawnPoint = right;
  spawner.solver = solver;
  spawner.ropeTemplate = RopeTemplate(t);
  spawner.ropePointTemplate = RopePointTemplate();
  spawner.ropeResistanceInfoTemplate = RopeInfoTemplate(t);
  spawner.ropeBlueprint = StretchingRopeBlueprint(t);
  // The rope thickness blueprint below is assigned from this one, so the two share a single object
  // rather than holding separate curves.
  spawner.endRopeBlueprint = PlacedRopeBlueprint(t);
  // The placed rope takes its thickness from the schedule's blueprint list.
  spawner.ropeThicknessBlueprint = spawner.endRopeBlueprint;
  // Each step scales the base thickness and leaves the rest of the definition at its defaults:
  // 0.07 with factors 1, 1.15 and 1.3 gives 0.07, 0.0805 and 0.091.
  for (float thickerBy : t.ropeThickerBy) {
    rope::RopeBlueprintDef def;
    def.thickness = t.ropeThickness * thickerBy;
    spawner.ropeBluePrints.push_back(std::make_shared<rope::RopeBlueprint>(def));
  }
  spawner.ropeColors = RopePalette();
  spawner.ease = tween::Ease::OutCubic;
  // This takes a duration in seconds, so a larger value makes the slide slower.
  spawner.moveSpeed = t.slideSeconds;
  // The same spacing places the first depth label and sets the metres per tear, so all three
  // follow one tuning value.
  spawner.ropeYOffsetIncrease = t.ropeSpacing;
  spawner.spawnDelay = t.spawnDelay;
  spawner.ropeMainColorChangeRate = t.ropeMainColorChangeRate;
  spawner.ropeGradientColorChangeRate = t.ropeGradientColorChangeRate;
  spawner.ropeTicknessChangeRate = t.ropeTicknessChangeRate;
  spawner.minRotationZ = t.minRotationZ;
  spawner.maxRotationZ = t.maxRotationZ;
  spawner.maxRopeParticleMass = t.maxRopeParticleMass;
  spawner.FresnelColor = t.warningRimColor;
}

}  // namespace

PlayScene BuildPlay(engine::Scene& scene, const Tuning& t) {
  engine::Camera& camera = BuildCamera(scene, t);
  engine::SceneObject& solverObject = scene.CreateObject("Solver");
  auto& solver = solverObject.Add<rope::SolverComponent>();
  BuildShaft(scene, t, *camera.object().Find<engine::Backdrop>());

  engine::SceneObject& left = scene.CreateObject("Left Spawn Point");
  // The end points mirror each other around x = 0, which makes the distance between them the span
  // PlacedRopeBlueprint computes: 5.4 for a spawnSideX of 2.7.
  left.transform().SetPosition({-t.spawnSideX, t.spawnSideY, 0.0f});
  engine::SceneObject& right = scene.CreateObject("Right Spawn Point");
  right.transform().SetPosition({t.spawnSideX, t.spawnSideY, 0.0f});
  engine::SceneObject& ballSpawnPoint = scene.CreateObject("Ball Spawn Point");
  ballSpawnPoint.Add<StartPointArranger>().offset = t.ballSpawnAboveCamera;
  // Repeats the arranger's offset, so the point starts at the right height: 5 + 3.2 = 8.2.
  ballSpawnPoint.transform().SetPosition({0.0f, t.cameraStartY + t.ballSpawnAboveCamera, 0.0f});
  engine::SceneObject& sellPoint = scene.CreateObject("Ball Sell Point");
  sellPoint.transform().SetPosition({0.0f, t.cameraStartY + t.ballSellPointAboveCamera, 0.0f});
  engine::SceneObject& startPoint = scene.CreateObject("Background Start Point");
  startPoint.transform().SetPosition({0.0f, t.spawnSideY, 1.0f});
  engine::SceneObject& environment = scene.CreateObject("Environment");

  engine::SceneObject& currentScoreObject = scene.CreateObject("Current Depth");
  auto& currentScore = currentScoreObject.Add<CurrentScore>();
  currentScore.text = AddWorldLabel(scene, currentScoreObject, t.currentScoreFontSize);
  // One spacing below the spawn height is where the first rope hangs: 5 - 3 = 2. A negative z
  // offset brings the label towards the camera, in front of the ropes.
  currentScoreObject.transform().SetPosition({0.0f, t.spawnSideY - static_cast<float>(t.ropeSpacing), t.highScoreZOffset});
  engine::SceneObject& highScoreObject = scene.CreateObject("Best Depth Marker");
  auto& highScore = highScoreObject.Add<HighScore>();
  // The marker gets no position here; its height and z offset go to the player manager below.
  highScore.text = AddWorldLabel(scene, highScoreObject, t.highScoreFontSize);

  SoundManager& sound = BuildSound(scene, t);

  // These four components are all created before the wiring starts, since the manager needs both
  // spawners and both spawners need the manager.
  engine::SceneObject& play = scene.CreateObject("PlayerManager");
  auto& manager = play.Add<vesk::game::PlayerManager>();
  auto& ropeSpawner = scene.CreateObject("RopeSpawner").Add<RopeSpawner>();
  auto& ballSpawner = scene.CreateObject("BallSpawner").Add<BallSpawner>();
  auto& checker = scene.CreateObject("RopeCollisionChecker").Add<RopeCollisionChecker>();

  manager.soundManager = sound;
  manager.ropeSpawner = ropeSpawner;
  manager.ballSpawner = ballSpawner;
  manager.backGRoundTemplate = BackgroundTemplate(t);
  manager.startPoint = startPoint;
  manager.highScoreObject = highScore;
  manager.currentScoreObject = currentScore;
  manager.environmentObject = environment;
  manager.bgCount = t.bgCount;
  manager.highScoreYOffset = t.cameraStartY;  // the camera's start height counts as the top
  manager.highScoreZOffset = t.highScoreZOffset;
  manager.highScoreY = t.highScoreY;
  manager.pointMoveSpeed = t.pointMoveSpeed;
  manager.ropeResistanceIncreaseValue = t.ropeResistanceIncreaseValue;
  manager.minMass = t.minMass;
  manager.maxMass = t.maxMass;
  manager.ropeStrength = t.ropeStrength;
  manager.ropeResistanceMultiplier = t.ropeResistanceMultiplier;
  manager.ropeIncreaseAmount = t.ropeIncreaseAmount;
  manager.ropeIncreaseMultiplier = t.ropeIncreaseMultiplier;
  manager.ropeCount = t.ropeCount;
  manager.maxRopeCutCount = t.maxRopeCutCount;
  manager.income = t.income;
  manager.ballInitialSpeed = t.ballInitialSpeed;
  manager.ballClickedSpeed = t.ballClickedSpeed;

  ropeSpawner.playerManager = manager;
  SetUpRopeSpawner(t, ropeSpawner, solverObject, left.transform(), right.transform());

  ballSpawner.playerManager = manager;
  ballSpawner.soundManager = sound;
  ballSpawner.ballTemplate = BallTemplate(t);
  ballSpawner.spawnPoint = ballSpawnPoint.transform();
  ballSpawner.ballSellPoint = sellPoint.transform();
  // This is a half width: 1.6 plus a ball radius of 0.12 stays inside wall faces 2.78 from the
  // middle.
  ballSpawner.offset = t.ballSpawnHalfWidth;
  ballSpawner.defaultSpawnSpeed = t.defaultSpawnSpeed;
  ballSpawner.increaseSpawnSpeed = t.increaseSpawnSpeed;
  ballSpawner.slowSpawnSpeed = t.slowSpawnSpeed;
  ballSpawner.spawnSpeed = t.firstSpawnSpeed;
  ballSpawner.fingerResetTime = t.fingerResetTime;
  ballSpawner.ballMassAdder = t.ballMassAdder;
  ballSpawner.minBallCountToSell = t.minBallCountToSell;
  // Comes after both components exist, as it fills lists on the manager as well as on the spawner.
  SetUpBallKinds(t, manager, ballSpawner);

  // This is the component on the object the rope spawner was given, so contacts are checked in the
  // same solver that the ropes use.
  checker.solver = solver;
  checker.playerManager = manager;
  BuildTearFeedback(scene, t, manager, camera, currentScore, highScore);
  // The pointers refer to components held by the scene's objects, so they must not be used once
  // those objects are gone.
  return {&manager, &ballSpawner, &ropeSpawner, &sound};
}

}  // namespace scenes
