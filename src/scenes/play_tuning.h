#pragma once
// The tunable values of the game scene, with the reason for each. World units are metres, y up;
// the camera looks along +z at the ropes on z = 0.
#include "engine/color.h"

namespace scenes::tuning {

// Layout.
inline constexpr float kCameraStartY = 5.0f;      // the camera returns here after a sale
inline constexpr float kCameraZ = -12.0f;         // far enough back that the shaft's walls barely converge
// The view keeps the shaft's width on every screen from 9:16 to 9:21: 6.7 units across at the
// ropes (walls 5.56 apart, the rope labels at their left ends); taller screens see further down.
inline constexpr float kCameraHorizontalFov = 30.4f;
inline constexpr float kCameraFov = 51.5f;        // the vertical angle this gives at 9:16
// Looks down so that, between the top bar and the shop, the pile on the top rope, the next rope
// and its label are all in view (on 9:16: from 3.7 above the top rope to 4.4 below it).
inline constexpr float kCameraPitch = 18.0f;
inline constexpr float kSpawnSideX = 2.7f;        // rope ends just inside the screen edges
inline constexpr float kSpawnSideY = 5.0f;        // the first rope hangs at 5 - 3 = 2, 3 below the camera
inline constexpr int kRopeSpacing = 3;            // shows two or three ropes at once
inline constexpr float kWallThickness = 1.0f;
inline constexpr float kWallHeight = 40000.0f;    // the shaft is deep enough for any play
inline constexpr float kWallGap = 0.08f;          // walls just outside the rope ends keep the pile on
inline constexpr float kWallTopAboveStart = 20.0f;  // no ball flies out over the top
inline constexpr float kWallDepth = 4.0f;         // deeper than any ball strays from the ropes' plane
inline constexpr float kBallSpawnAboveCamera = 3.2f;  // above the top edge of the view on 9:21, under the top bar on 9:16
inline constexpr float kBallSpawnHalfWidth = 1.6f;

// The shaft's look: daylight blue rock near the mouth turning violet far down, warm lamps.
inline constexpr engine::Color kShaftTopColor{0.16f, 0.42f, 0.62f, 1.0f};
inline constexpr engine::Color kShaftDeepColor{0.22f, 0.07f, 0.32f, 1.0f};
inline constexpr engine::Color kShaftLampColor{1.0f, 0.78f, 0.42f, 1.0f};
inline constexpr float kShaftMetersToDeepest = 120.0f;  // about forty ropes down
inline constexpr float kShaftBackWallZ = 6.0f;          // well behind the ropes and the pile
inline constexpr float kShaftBandSpacing = 1.6f;        // about two bands between ropes

// Balls.
inline constexpr float kBallRadius = 0.12f;
// Trails read as motion lines: a third of a ball wide, at most four balls long, so the many
// trails of a sale stay streaks with the shaft showing between them.
inline constexpr float kTrailWidth = 0.7f * kBallRadius;
inline constexpr float kTrailMaxLength = 8.0f * kBallRadius;
inline constexpr float kTrailSeconds = 0.2f;
inline constexpr float kTrailMinLength = 1.5f * kBallRadius;  // shorter, it hides behind its ball
inline constexpr float kTrailPointSpacing = 0.02f;  // under two pixels; a pile's jitter records nothing
inline constexpr int kDefaultSpawnSpeed = 4;      // balls per second in the normal stream
inline constexpr int kTapSpawnSpeed = 15;         // a tap quadruples the stream for half a second
inline constexpr float kSlowSpawnSpeed = 0.1f;    // above the cap: one ball every 10 s, so the cap holds
inline constexpr float kFirstSpawnSpeed = 2.0f;   // first ball half a second in, when rope 1 is placed
inline constexpr float kBallInitialSpeed = 3.0f;  // launch speeds: a tap throws balls down harder
inline constexpr float kBallClickedSpeed = 7.0f;
inline constexpr int kMinBallCountToSell = 10;    // selling a handful of balls is not worth an ad

// Ropes: resistance id x (id + 10), rounded: 20, 30, 40, 60, 80 ... 210 at rope 10, 610 at 20,
// so rope 1 breaks ~5 s after the first touch (1.3 s while tapping) and each later rope takes
// longer than the last.
inline constexpr int kRopeResistanceIncrease = 10;
// The alternative resistance formula's factors (kept for callers that ask for it).
inline constexpr int kRopeStrength = 2;
inline constexpr int kRopeResistanceMultiplier = 2;
inline constexpr int kRopeIncreaseAmount = 5;
inline constexpr int kRopeIncreaseMultiplier = 2;
inline constexpr float kPlacedRopeSpan = 2.0f * kSpawnSideX;
inline constexpr float kPlacedRopeSlack = 1.03f;  // a slight sag between the end points
inline constexpr int kPlacedRopeParticles = 48;   // particle gaps stay below a ball's diameter
inline constexpr int kPlacedRopePathPoints = 32;  // the placed rope's curve, smooth at any size on screen
inline constexpr float kStretchingRopeLength = 1.2f;  // drawn out like a rubber band while placed
inline constexpr int kStretchingRopeParticles = 24;
inline constexpr float kRopeThickness = 0.07f;
inline constexpr float kRopeThickerBy[] = {1.0f, 1.15f, 1.3f};  // the schedule's thickness steps
inline constexpr float kRopeStretchCompliance = 2e-5f;  // a visible stretch under a full pile
inline constexpr float kRopeBendCompliance = 0.1f;
inline constexpr float kSlideSeconds = 0.6f;      // an end point crosses the screen
inline constexpr float kSpawnDelay = 0.35f;       // between the ropes of a fresh stack
inline constexpr float kEndPointSlideSpeed = 2.0f;  // torn ends move 1 unit out in 0.5 s
inline constexpr float kMinRotationZ = 8.0f;      // end points tilt further as the rope stretches
inline constexpr float kMaxRotationZ = 35.0f;
inline constexpr float kMinParticleInverseMass = 0.5f;  // a fresh rope is heavier...
inline constexpr float kMaxParticleInverseMass = 2.0f;  // ...and lightens as it nears its end
inline constexpr float kMaxRopeParticleMass = 1.0f;  // a fresh rope's particles at full weight
inline constexpr engine::Color kWarningRimColor{1.0f, 0.12f, 0.08f, 1.0f};  // red: the rope is about to go
inline constexpr float kMinFresnelPower = 0.8f;   // a wide warning rim near the end
inline constexpr float kMaxFresnelPower = 4.0f;   // a thin rim at rest

// Colour schedule: a new shade every 2 ropes, 5 shades a gradient, 4 gradients, then round again.
inline constexpr int kShadeEveryRopes = 2;
inline constexpr int kGradientCount = 4;

// A tear's moment: a short shake of the picture, and "+3 M" (a rope's spacing) by the depth label.
inline constexpr float kTearShakeUnits = 0.12f;   // a nudge, not an earthquake
inline constexpr float kTearShakeSeconds = 0.35f;
inline constexpr float kTearShakeRate = 22.0f;    // jitters per second
inline constexpr float kTearFlashSize = 1.6f;     // world units across the flash at the tear point
inline constexpr float kTearShredSize = 0.12f;    // the burst's fragments, about a rope's width
inline constexpr float kTearSparkSize = 0.07f;
inline constexpr float kTearPopupFont = 40.0f;
inline constexpr float kTearPopupSeconds = 0.9f;
inline constexpr engine::Color kTearPopupColor{1.0f, 0.86f, 0.35f, 1.0f};  // gold: depth gained is a reward

// Depth score: the camera's start height counts as the top, the labels sit at the torn rope.
inline constexpr float kCurrentScoreFontSize = 56.0f;
inline constexpr float kHighScoreFontSize = 44.0f;
inline constexpr float kHighScoreYOffset = kCameraStartY;
inline constexpr float kHighScoreY = -2.0f;
inline constexpr float kHighScoreZOffset = -0.6f;

// Economy.
// Each income upgrade adds 0.2 per ball and a sale pays the whole part per ball: from 0.9 the
// first upgrade (to 1.1) already pays one more per ball.
inline constexpr float kStartIncome = 0.9f;
inline constexpr int kBackgroundSlots = 8;        // five wall pieces below the three of the scene

// The game's own house ads, which the ad network's stand-in serves: its name, its pitch and the
// picture of a blue ball over a gold one, as the game's balls look.
inline constexpr const char* kHouseAdTitle = "Ropefall";
inline constexpr const char* kHouseAdHeadline = "Drop more balls!";
inline constexpr const char* kHouseAdRewardedHeadline = "Watch to earn coins";
inline constexpr const char* kHouseAdAction = "PLAY NOW";
inline constexpr const char* kHouseAdBannerText = "Ropefall \u2022 drop more balls!";
inline constexpr engine::Color kHouseAdHeroBall{0.26f, 0.56f, 1.0f, 1.0f};
inline constexpr engine::Color kHouseAdAccentBall{1.0f, 0.78f, 0.20f, 1.0f};

// Sound.
inline constexpr float kRopeCutVolume = 0.8f;
inline constexpr float kBallDropVolume = 0.25f;   // many per second: kept quiet
inline constexpr float kBallDropPitchVariation = 0.08f;   // each drop a little higher or lower...
inline constexpr float kBallDropVolumeVariation = 0.25f;  // ...and softer or louder: a patter, not a drone
inline constexpr float kRopeCutPitchVariation = 0.04f;    // no two tears quite alike
inline constexpr float kBallSellVolume = 0.7f;

}  // namespace scenes::tuning
