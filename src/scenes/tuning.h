#pragma once
// The scene values of the game scene: every number, colour and text its components are given.
// Their defaults, ranges and reasons are one table (tuning.cpp); `ropefall --tuning FILE`
// overrides any of them for a run and `ropefall --print-tuning` prints the table. World units
// are metres, y up; the camera looks along +z at the ropes on z = 0.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/color.h"
#include "scenes/tuning_table.h"

namespace scenes {

struct Tuning {
  // Layout.
  float cameraStartY;
  float cameraZ;
  float cameraHorizontalFov;
  float cameraFov;
  float cameraPitch;
  float spawnSideX;
  float spawnSideY;
  std::int32_t ropeSpacing;
  float wallThickness;
  float wallHeight;
  float wallGap;
  float wallTopAboveStart;
  float wallDepth;
  float ballSpawnAboveCamera;
  float ballSpawnHalfWidth;
  float ballSellPointAboveCamera;
  std::int32_t bgCount;

  // The shaft's look.
  engine::Color shaftTopColor;
  engine::Color shaftDeepColor;
  engine::Color shaftLampColor;
  float shaftMetresToDeepest;
  float shaftBackWallZ;
  float shaftBandSpacing;

  // Balls and their stream.
  float ballRadius;
  float trailWidthInRadii;
  float trailMaxLengthInRadii;
  float trailMinLengthInRadii;
  float trailSeconds;
  float trailPointSpacing;
  std::int32_t defaultSpawnSpeed;
  std::int32_t increaseSpawnSpeed;
  float slowSpawnSpeed;
  float firstSpawnSpeed;
  float fingerResetTime;
  float ballInitialSpeed;
  float ballClickedSpeed;
  float ballMassAdder;
  std::int32_t minBallCountToSell;

  // Ropes.
  std::int32_t ropeCount;
  std::int32_t ropeResistanceIncreaseValue;
  std::int32_t ropeStrength;
  std::int32_t ropeResistanceMultiplier;
  std::int32_t ropeIncreaseAmount;
  std::int32_t ropeIncreaseMultiplier;
  std::int32_t maxRopeCutCount;
  float placedRopeSlack;
  std::int32_t placedRopeParticles;
  std::int32_t placedRopePathPoints;
  float stretchingRopeLength;
  std::int32_t stretchingRopeParticles;
  float ropeThickness;
  std::vector<float> ropeThickerBy;
  std::int32_t ropeTicknessChangeRate;
  float ropeStretchCompliance;
  float ropeBendCompliance;
  float slideSeconds;
  float spawnDelay;
  float pointMoveSpeed;
  float minRotationZ;
  float maxRotationZ;
  float minMass;
  float maxMass;
  float maxRopeParticleMass;
  float minTension;
  float maxTension;
  float clampValue;
  float tensionMultiplier;
  engine::Color warningRimColor;
  float minFresnelPower;
  float maxFresnelPower;
  std::int32_t ropeGradientColorChangeRate;
  std::int32_t ropeMainColorChangeRate;
  float ropeInfoFontSize;

  // A tear's moment.
  float tearShakeUnits;
  float tearShakeSeconds;
  float tearShakeRate;
  float tearFlashSize;
  std::int32_t tearShredCount;
  float tearShredSpeed;
  float tearShredSize;
  std::int32_t tearSparkCount;
  float tearSparkSpeed;
  float tearSparkSize;
  float tearPopupFont;
  float tearPopupSeconds;
  engine::Color tearPopupColor;

  // Depth score.
  float currentScoreFontSize;
  float highScoreFontSize;
  float highScoreY;
  float highScoreZOffset;

  // Economy.
  float income;
  std::int32_t ballCostMultiplier;
  std::vector<std::int32_t> ballCountIncreaseValues;  // per ball kind, lightest first

  // The shop and the first-play hint.
  engine::Color greyColor;
  float hintAfterSeconds;
  float hintSeconds;
  float awayNoticeSeconds;

  // The game's own house ads.
  std::string houseAdTitle;
  std::string houseAdHeadline;
  std::string houseAdRewardedHeadline;
  std::string houseAdAction;
  std::string houseAdBannerText;
  engine::Color houseAdHeroBall;
  engine::Color houseAdAccentBall;

  // Sound.
  float ropeCutVolume;
  float ropeCutPitchVariation;
  float ballDropVolume;
  float ballDropPitchVariation;
  float ballDropVolumeVariation;
  float ballSellVolume;
};

// Every scene value with its type, default, range and reason, in the order --print-tuning shows.
const std::vector<TuningRow<Tuning>>& TuningTable();
// The values the game plays with when no tuning file is given.
const Tuning& DefaultTuning();

}  // namespace scenes
