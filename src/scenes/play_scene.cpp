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
#include "scenes/play_tuning.h"
#include "scenes/rope_palette.h"
#include "ui/tear_feedback.h"

namespace scenes {
namespace {

namespace t = tuning;

engine::Camera& BuildCamera(engine::Scene& scene) {
  engine::SceneObject& object = scene.CreateObject("Main Camera");
  object.transform().SetPosition({0.0f, t::kCameraStartY, t::kCameraZ});
  object.transform().SetEulerAngles({t::kCameraPitch, 0.0f, 0.0f});
  auto& camera = object.Add<engine::Camera>();
  camera.isMain = true;
  camera.fieldOfView = t::kCameraFov;
  camera.horizontalFieldOfView = t::kCameraHorizontalFov;
  auto& look = object.Add<engine::ShaftLook>();
  look.topColor = t::kShaftTopColor;
  look.deepColor = t::kShaftDeepColor;
  look.lampColor = t::kShaftLampColor;
  look.metersToDeepest = t::kShaftMetersToDeepest;
  look.backWallZ = t::kShaftBackWallZ;
  look.bandSpacing = t::kShaftBandSpacing;
  auto& shake = object.Add<engine::CameraShake>();
  shake.amplitude = t::kTearShakeUnits;
  shake.duration = t::kTearShakeSeconds;
  shake.frequency = t::kTearShakeRate;
  return camera;
}

void BuildShaft(engine::Scene& scene) {
  for (float side : {-1.0f, 1.0f}) {
    engine::SceneObject& wall = scene.CreateObject(side < 0 ? "Wall Left" : "Wall Right");
    wall.transform().SetPosition({side * (t::kSpawnSideX + 0.5f * t::kWallThickness + t::kWallGap),
                                  t::kCameraStartY - 0.5f * t::kWallHeight + t::kWallTopAboveStart, 0.0f});
    auto& box = wall.Add<physics::BoxCollider>();
    box.size = {t::kWallThickness, t::kWallHeight, t::kWallDepth};
  }
}

engine::TextLabel& AddWorldLabel(engine::Scene& scene, engine::SceneObject& owner, float fontSize) {
  auto& canvas = owner.Add<engine::Canvas>();
  canvas.mode = engine::Canvas::Mode::WorldSpace;
  engine::SceneObject& text = scene.CreateObject("Text", &owner.transform());
  auto& label = text.Add<engine::TextLabel>();
  label.fontSize = fontSize;
  return label;
}

void BuildTearFeedback(engine::Scene& scene, vesk::game::PlayerManager& manager, engine::Camera& camera,
                       CurrentScore& currentScore, HighScore& highScore) {
  engine::SceneObject& popupObject = scene.CreateObject("Tear Popup");
  engine::TextLabel& popup = AddWorldLabel(scene, popupObject, t::kTearPopupFont);
  popup.color = t::kTearPopupColor;
  auto& feedback = scene.CreateObject("TearFeedback").Add<TearFeedback>();
  feedback.playerManager = manager;
  feedback.cameraShake = camera.object().Find<engine::CameraShake>();
  feedback.camera = camera;
  feedback.popup = popup;
  feedback.currentDepthLabel = currentScore.transform();
  feedback.bestDepthLabel = highScore.transform();
  feedback.metresPerTear = t::kRopeSpacing;
  feedback.popupSeconds = t::kTearPopupSeconds;
}

SoundManager& BuildSound(engine::Scene& scene) {
  engine::SceneObject& object = scene.CreateObject("SoundManager");
  auto& source = object.Add<engine::AudioSource>();
  auto& sound = object.Add<SoundManager>();
  const audio::Synth synth(scene.engine().Mixer().SampleRate());
  sound.audioSource = source;
  audio::AudioClip snap = synth.RopeSnap();
  snap.pitchVariation = t::kRopeCutPitchVariation;
  sound.ropeCutSound = std::make_shared<audio::AudioClip>(std::move(snap));
  sound.ropeCutSoundVolume = t::kRopeCutVolume;
  audio::AudioClip drop = synth.BallDrop();
  drop.pitchVariation = t::kBallDropPitchVariation;
  drop.volumeVariation = t::kBallDropVolumeVariation;
  sound.ballDropSound = std::make_shared<audio::AudioClip>(std::move(drop));
  sound.ballDropSoundVolume = t::kBallDropVolume;
  sound.ballSellSound = std::make_shared<audio::AudioClip>(synth.SaleChime());
  sound.ballSellSoundVolume = t::kBallSellVolume;
  return sound;
}

void SetUpBallKinds(vesk::game::PlayerManager& manager, BallSpawner& spawner) {
  for (const BallKind& kind : BallKinds()) {
    auto material = std::make_shared<engine::Material>(std::string("Ball ") + kind.name, "lit");
    material->SetMainColor(kind.color);
    spawner.materials.push_back(material);
    auto trail = std::make_shared<engine::Material>(std::string("Trail ") + kind.name, "trail");
    trail->SetMainColor(TrailColorOf(kind));
    spawner.trailMaterials.push_back(trail);
    manager.ballCountIncreaseValues.push_back(kind.value);
  }
}

void SetUpRopeSpawner(RopeSpawner& spawner, engine::SceneObject& solver, engine::Transform& left,
                      engine::Transform& right) {
  spawner.leftSpawnPoint = left;
  spawner.rightSpawnPoint = right;
  spawner.solver = solver;
  spawner.ropeTemplate = RopeTemplate();
  spawner.ropePointTemplate = RopePointTemplate();
  spawner.ropeResistanceInfoTemplate = RopeInfoTemplate();
  spawner.ropeBlueprint = StretchingRopeBlueprint();
  spawner.endRopeBlueprint = PlacedRopeBlueprint();
  // The placed rope takes its thickness from the schedule's blueprint list.
  spawner.ropeThicknessBlueprint = spawner.endRopeBlueprint;
  for (float thickerBy : t::kRopeThickerBy) {
    rope::RopeBlueprintDef def;
    def.thickness = t::kRopeThickness * thickerBy;
    spawner.ropeBluePrints.push_back(std::make_shared<rope::RopeBlueprint>(def));
  }
  spawner.ropeColors = RopePalette();
  spawner.ease = tween::Ease::OutCubic;
  spawner.moveSpeed = t::kSlideSeconds;
  spawner.ropeYOffsetIncrease = t::kRopeSpacing;
  spawner.spawnDelay = t::kSpawnDelay;
  spawner.ropeMainColorChangeRate = t::kGradientCount;
  spawner.ropeGradientColorChangeRate = t::kShadeEveryRopes;
  spawner.minRotationZ = t::kMinRotationZ;
  spawner.maxRotationZ = t::kMaxRotationZ;
  spawner.maxRopeParticleMass = t::kMaxRopeParticleMass;
  spawner.FresnelColor = t::kWarningRimColor;
}

}  // namespace

PlayScene BuildPlay(engine::Scene& scene) {
  engine::Camera& camera = BuildCamera(scene);
  engine::SceneObject& solverObject = scene.CreateObject("Solver");
  auto& solver = solverObject.Add<rope::SolverComponent>();
  BuildShaft(scene);

  engine::SceneObject& left = scene.CreateObject("Left Spawn Point");
  left.transform().SetPosition({-t::kSpawnSideX, t::kSpawnSideY, 0.0f});
  engine::SceneObject& right = scene.CreateObject("Right Spawn Point");
  right.transform().SetPosition({t::kSpawnSideX, t::kSpawnSideY, 0.0f});
  engine::SceneObject& ballSpawnPoint = scene.CreateObject("Ball Spawn Point");
  ballSpawnPoint.Add<StartPointArranger>().offset = t::kBallSpawnAboveCamera;
  ballSpawnPoint.transform().SetPosition({0.0f, t::kCameraStartY + t::kBallSpawnAboveCamera, 0.0f});
  engine::SceneObject& sellPoint = scene.CreateObject("Ball Sell Point");
  sellPoint.transform().SetPosition({0.0f, t::kCameraStartY + 6.0f, 0.0f});
  engine::SceneObject& startPoint = scene.CreateObject("Background Start Point");
  startPoint.transform().SetPosition({0.0f, t::kSpawnSideY, 1.0f});
  engine::SceneObject& environment = scene.CreateObject("Environment");

  engine::SceneObject& currentScoreObject = scene.CreateObject("Current Depth");
  auto& currentScore = currentScoreObject.Add<CurrentScore>();
  currentScore.text = AddWorldLabel(scene, currentScoreObject, t::kCurrentScoreFontSize);
  currentScoreObject.transform().SetPosition({0.0f, t::kSpawnSideY - t::kRopeSpacing, t::kHighScoreZOffset});
  engine::SceneObject& highScoreObject = scene.CreateObject("Best Depth Marker");
  auto& highScore = highScoreObject.Add<HighScore>();
  highScore.text = AddWorldLabel(scene, highScoreObject, t::kHighScoreFontSize);

  SoundManager& sound = BuildSound(scene);

  engine::SceneObject& play = scene.CreateObject("PlayerManager");
  auto& manager = play.Add<vesk::game::PlayerManager>();
  auto& ropeSpawner = scene.CreateObject("RopeSpawner").Add<RopeSpawner>();
  auto& ballSpawner = scene.CreateObject("BallSpawner").Add<BallSpawner>();
  auto& checker = scene.CreateObject("RopeCollisionChecker").Add<RopeCollisionChecker>();

  manager.soundManager = sound;
  manager.ropeSpawner = ropeSpawner;
  manager.ballSpawner = ballSpawner;
  manager.backGRoundTemplate = BackgroundTemplate();
  manager.startPoint = startPoint;
  manager.highScoreObject = highScore;
  manager.currentScoreObject = currentScore;
  manager.environmentObject = environment;
  manager.bgCount = t::kBackgroundSlots;
  manager.highScoreYOffset = t::kHighScoreYOffset;
  manager.highScoreZOffset = t::kHighScoreZOffset;
  manager.highScoreY = t::kHighScoreY;
  manager.pointMoveSpeed = t::kEndPointSlideSpeed;
  manager.ropeResistanceIncreaseValue = t::kRopeResistanceIncrease;
  manager.minMass = t::kMinParticleInverseMass;
  manager.maxMass = t::kMaxParticleInverseMass;
  manager.ropeStrength = t::kRopeStrength;
  manager.ropeResistanceMultiplier = t::kRopeResistanceMultiplier;
  manager.ropeIncreaseAmount = t::kRopeIncreaseAmount;
  manager.ropeIncreaseMultiplier = t::kRopeIncreaseMultiplier;
  manager.maxRopeCutCount = 0;
  manager.income = t::kStartIncome;
  manager.ballInitialSpeed = t::kBallInitialSpeed;
  manager.ballClickedSpeed = t::kBallClickedSpeed;

  ropeSpawner.playerManager = manager;
  SetUpRopeSpawner(ropeSpawner, solverObject, left.transform(), right.transform());

  ballSpawner.playerManager = manager;
  ballSpawner.soundManager = sound;
  ballSpawner.ballTemplate = BallTemplate();
  ballSpawner.spawnPoint = ballSpawnPoint.transform();
  ballSpawner.ballSellPoint = sellPoint.transform();
  ballSpawner.offset = t::kBallSpawnHalfWidth;
  ballSpawner.defaultSpawnSpeed = t::kDefaultSpawnSpeed;
  ballSpawner.increaseSpawnSpeed = t::kTapSpawnSpeed;
  ballSpawner.slowSpawnSpeed = t::kSlowSpawnSpeed;
  ballSpawner.spawnSpeed = t::kFirstSpawnSpeed;
  ballSpawner.minBallCountToSell = t::kMinBallCountToSell;
  SetUpBallKinds(manager, ballSpawner);

  checker.solver = solver;
  checker.playerManager = manager;
  BuildTearFeedback(scene, manager, camera, currentScore, highScore);
  return {&manager, &ballSpawner, &ropeSpawner, &sound};
}

}  // namespace scenes
