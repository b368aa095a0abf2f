/*
 * Fills the table that ties each listed Tuning field to its default, allowed range and reason, and
 * derives the default settings from it. MakeTable lists the rows, TuningTable builds that list
 * once and shares it, and DefaultTuning runs the rows over a blank Tuning once and shares the
 * result. Both results are const and live until the program ends, so an override goes into a
 * caller's own Tuning through a row's set function. Data runs one way, from the table to the
 * defaults: retuning a value means editing its row, and nothing else here repeats the number.
 */
#include "scenes/tuning.h"

namespace scenes {
namespace {

using T = Tuning;
using C = engine::Color;

// A row's name is what an override is matched on and the member pointer is what it writes, so
// change the two together. A list's default also fixes its length: ballCountIncreaseValues has 20
// items, its type prints as int[20], and an override with 19 or 21 is refused, so one more ball
// kind needs a longer default here. Ranges are checked on overrides, not on these defaults, and on
// each value alone, so linked rows need care when retuned: wallGap at 0.02 has to stay under
// ballRadius at 0.07, and minMass at 0.5 under maxMass at 2.
std::vector<TuningRow<T>> MakeTable() {
  // One row per value: name, field, default, range, reason. A retuned default says which lab
  // figure chose it.
  return {
      // Layout.
      Float("cameraStartY", &T::cameraStartY, 5.0f, 0.0f, 20.0f, "the camera returns here after a sale; the depth score counts from it"),
      Float("cameraZ", &T::cameraZ, -12.0f, -50.0f, -2.0f, "far enough back that the shaft's walls barely converge"),
      Float("cameraHorizontalFov", &T::cameraHorizontalFov, 30.4f, 5.0f, 120.0f, "keeps the shaft's width on every screen from 9:16 to 9:21: 6.7 units across at the ropes"),
      Float("cameraFov", &T::cameraFov, 51.5f, 5.0f, 150.0f, "the vertical angle the horizontal one gives at 9:16"),
      Float("cameraPitch", &T::cameraPitch, 18.0f, -30.0f, 60.0f, "looks down so the pile on the top rope, the next rope and its label are in view"),
      Float("spawnSideX", &T::spawnSideX, 2.7f, 0.5f, 10.0f, "rope ends just inside the screen edges"),
      Float("spawnSideY", &T::spawnSideY, 5.0f, 0.0f, 20.0f, "the first rope hangs at 5 - 3 = 2, 3 below the camera"),
      Int("ropeSpacing", &T::ropeSpacing, 3, 1, 20, "shows two or three ropes at once; a tear pops \"+3 M\""),
      Float("wallThickness", &T::wallThickness, 1.0f, 0.1f, 10.0f, "solid enough that no ball squeezes through"),
      Float("wallHeight", &T::wallHeight, 40000.0f, 100.0f, 1000000.0f, "the shaft is deep enough for any play"),
      Float("wallGap", &T::wallGap, 0.02f, 0.0f, 2.0f, "walls just outside the rope ends keep the pile on; narrower than a ball's radius, so no ball wedges in beside a rope's end to start a column up the wall (at 0.08 columns rose over the top bar: screenshot state ceiling)"),
      Float("wallTopAboveStart", &T::wallTopAboveStart, 20.0f, 0.0f, 1000.0f, "no ball flies out over the top"),
      Float("wallDepth", &T::wallDepth, 4.0f, 0.5f, 50.0f, "deeper than any ball strays from the ropes' plane"),
      Float("ballSpawnAboveCamera", &T::ballSpawnAboveCamera, 3.2f, 0.0f, 20.0f, "above the top edge of the view on 9:21, under the top bar on 9:16"),
      Float("ballSpawnHalfWidth", &T::ballSpawnHalfWidth, 1.6f, 0.0f, 10.0f, "balls drop over the middle of the rope, clear of its ends"),
      Float("ballSellPointAboveCamera", &T::ballSellPointAboveCamera, 6.0f, 0.0f, 100.0f, "sold balls fly up out of the view"),
      Int("bgCount", &T::bgCount, 8, 0, 100, "five wall pieces below the three of the scene"),

      // The shaft's look: daylight blue rock near the mouth turning violet far down, warm lamps.
      Colour("shaftTopColor", &T::shaftTopColor, C{0.16f, 0.42f, 0.62f, 1.0f}, "daylight blue rock near the mouth"),
      Colour("shaftDeepColor", &T::shaftDeepColor, C{0.22f, 0.07f, 0.32f, 1.0f}, "violet far down"),
      Colour("shaftLampColor", &T::shaftLampColor, C{1.0f, 0.78f, 0.42f, 1.0f}, "warm lamps"),
      Float("shaftMetresToDeepest", &T::shaftMetresToDeepest, 120.0f, 1.0f, 100000.0f, "about forty ropes down the rock is at its deepest colour"),
      Float("shaftBackWallZ", &T::shaftBackWallZ, 6.0f, 0.5f, 100.0f, "well behind the ropes and the pile"),
      Float("shaftBandSpacing", &T::shaftBandSpacing, 1.6f, 0.1f, 100.0f, "about two bands between ropes"),

      // Balls and their stream.
      Float("ballRadius", &T::ballRadius, 0.07f, 0.03f, 0.5f, "the biggest pile, the heaviest kind at twice its cap (1,040 balls), stays between the top bar and the shop; at 0.12 the heaviest kind's cap pile (520) reached over the top bar (screenshot states cap, cap-tall, ceiling)"),
      Float("trailWidthInRadii", &T::trailWidthInRadii, 0.7f, 0.0f, 4.0f, "trails read as motion lines, a third of a ball wide"),
      Float("trailMaxLengthInRadii", &T::trailMaxLengthInRadii, 8.0f, 0.0f, 100.0f, "at most four balls long, so a sale's many trails stay streaks"),
      Float("trailMinLengthInRadii", &T::trailMinLengthInRadii, 1.5f, 0.0f, 100.0f, "shorter, it hides behind its ball"),
      Float("trailSeconds", &T::trailSeconds, 0.2f, 0.0f, 5.0f, "a short streak behind a falling ball"),
      Float("trailPointSpacing", &T::trailPointSpacing, 0.02f, 0.001f, 1.0f, "under two pixels; a pile's jitter records nothing"),
      Int("defaultSpawnSpeed", &T::defaultSpawnSpeed, 4, 1, 120, "balls per second in the normal stream"),
      Int("increaseSpawnSpeed", &T::increaseSpawnSpeed, 15, 1, 120, "a tap quadruples the stream for half a second"),
      Float("slowSpawnSpeed", &T::slowSpawnSpeed, 0.1f, 0.001f, 120.0f, "above the cap: one ball every 10 s, so the cap holds"),
      Float("firstSpawnSpeed", &T::firstSpawnSpeed, 2.0f, 0.01f, 120.0f, "first ball half a second in, when rope 1 is placed"),
      Float("fingerResetTime", &T::fingerResetTime, 0.5f, 0.0f, 60.0f, "one tap keeps the fast stream for half a second"),
      Float("ballInitialSpeed", &T::ballInitialSpeed, 3.0f, 0.0f, 15.0f, "launch speed of the normal stream"),
      Float("ballClickedSpeed", &T::ballClickedSpeed, 7.0f, 0.0f, 15.0f, "a tap throws balls down harder"),
      Float("ballMassAdder", &T::ballMassAdder, 0.0f, 0.0f, 100.0f, "a new ball weighs its level until it first touches a rope"),
      Int("minBallCountToSell", &T::minBallCountToSell, 10, 0, 10000, "selling a handful of balls is not worth an ad"),

      // Ropes: resistance id x (id + 10), rounded: 20, 30, 40, 60, 80 ... 210 at rope 10, 610 at 20.
      Int("ropeCount", &T::ropeCount, 3, 1, 12, "a fresh stack: the top rope, the next and one more out of view"),
      Int("ropeResistanceIncreaseValue", &T::ropeResistanceIncreaseValue, 10, 0, 100000, "rope 1 breaks ~5 s after the first touch (1.3 s while tapping); each later rope takes longer than the last"),
      Int("ropeStrength", &T::ropeStrength, 2, 0, 1000, "the alternative resistance formula's factors, kept for callers that ask for it"),
      Int("ropeResistanceMultiplier", &T::ropeResistanceMultiplier, 2, 0, 1000, "the alternative resistance formula"),
      Int("ropeIncreaseAmount", &T::ropeIncreaseAmount, 5, 0, 1000, "the alternative resistance formula"),
      Int("ropeIncreaseMultiplier", &T::ropeIncreaseMultiplier, 2, 0, 1000, "the alternative resistance formula"),
      Int("maxRopeCutCount", &T::maxRopeCutCount, 0, 0, 1000000, "no best cut count before the first play"),
      Float("placedRopeSlack", &T::placedRopeSlack, 1.03f, 1.0f, 1.5f, "a slight sag between the end points"),
      Int("placedRopeParticles", &T::placedRopeParticles, 48, 8, 400, "particle gaps stay below a ball's diameter"),
      Int("placedRopePathPoints", &T::placedRopePathPoints, 32, 2, 400, "the placed rope's curve, smooth at any size on screen"),
      Float("stretchingRopeLength", &T::stretchingRopeLength, 1.2f, 0.1f, 20.0f, "drawn out like a rubber band while placed"),
      Int("stretchingRopeParticles", &T::stretchingRopeParticles, 24, 4, 400, "enough for a smooth band while it stretches"),
      Float("ropeThickness", &T::ropeThickness, 0.07f, 0.01f, 0.5f, "thin beside a ball, thick enough to read on a phone"),
      List<T, float>("ropeThickerBy", &T::ropeThickerBy, {1.0f, 1.15f, 1.3f}, 0.1f, 10.0f, "the thickness schedule's steps"),
      Int("ropeTicknessChangeRate", &T::ropeTicknessChangeRate, 0, 0, 1000, "0: every rope keeps the first thickness"),
      Float("ropeStretchCompliance", &T::ropeStretchCompliance, 2e-5f, 0.0f, 1.0f, "a visible stretch under a full pile"),
      Float("ropeBendCompliance", &T::ropeBendCompliance, 0.1f, 0.0f, 100.0f, "ropes bend freely round the pile"),
      Float("slideSeconds", &T::slideSeconds, 0.6f, 0.01f, 10.0f, "an end point crosses the screen"),
      Float("spawnDelay", &T::spawnDelay, 0.35f, 0.0f, 10.0f, "between the ropes of a fresh stack"),
      Float("pointMoveSpeed", &T::pointMoveSpeed, 2.0f, 0.01f, 100.0f, "torn ends move 1 unit out in 0.5 s"),
      Float("minRotationZ", &T::minRotationZ, 8.0f, -90.0f, 90.0f, "end points tilt further as the rope stretches"),
      Float("maxRotationZ", &T::maxRotationZ, 35.0f, -90.0f, 90.0f, "the tilt of a fully stretched rope's end points"),
      Float("minMass", &T::minMass, 0.5f, 0.01f, 100.0f, "particle inverse mass: a fresh rope is heavier..."),
      Float("maxMass", &T::maxMass, 2.0f, 0.01f, 100.0f, "...and lightens as it nears its end"),
      Float("maxRopeParticleMass", &T::maxRopeParticleMass, 1.0f, 0.0f, 100.0f, "a fresh rope's particles at full weight"),
      Float("minTension", &T::minTension, 0.0f, 0.0f, 1.0f, "the tension shading starts from a slack rope"),
      Float("maxTension", &T::maxTension, 0.2f, 0.01f, 10.0f, "a fifth stretched is full tension"),
      Float("clampValue", &T::clampValue, 1.0f, 0.0f, 100.0f, "the tension factor's rest-length bound"),
      Float("tensionMultiplier", &T::tensionMultiplier, 1.0f, 0.0f, 100.0f, "the stretch counts as it is"),
      Colour("warningRimColor", &T::warningRimColor, C{1.0f, 0.12f, 0.08f, 1.0f}, "red: the rope is about to go"),
      Float("minFresnelPower", &T::minFresnelPower, 0.5f, 0.0f, 20.0f, "a wide warning rim near the end, wide enough to show past the small balls that line the rope (at 0.8 they hid half of it: screenshot state warning)"),
      Float("maxFresnelPower", &T::maxFresnelPower, 4.0f, 0.0f, 20.0f, "a thin rim at rest"),
      Int("ropeGradientColorChangeRate", &T::ropeGradientColorChangeRate, 2, 0, 1000, "a new shade every 2 ropes, 5 shades a gradient"),
      Int("ropeMainColorChangeRate", &T::ropeMainColorChangeRate, 4, 0, 4, "all 4 gradients of the palette, then round again"),
      Float("ropeInfoFontSize", &T::ropeInfoFontSize, 40.0f, 8.0f, 200.0f, "a rope's label reads beside its left end"),

      // A tear's moment: a short shake of the picture, and "+3 M" by the depth label.
      Float("tearShakeUnits", &T::tearShakeUnits, 0.12f, 0.0f, 2.0f, "a nudge, not an earthquake"),
      Float("tearShakeSeconds", &T::tearShakeSeconds, 0.35f, 0.0f, 5.0f, "over before the camera arrives at the next rope"),
      Float("tearShakeRate", &T::tearShakeRate, 22.0f, 0.0f, 200.0f, "jitters per second"),
      Float("tearFlashSize", &T::tearFlashSize, 1.6f, 0.0f, 20.0f, "world units across the flash at the tear point"),
      Int("tearShredCount", &T::tearShredCount, 36, 0, 500, "shreds of rope with the flash..."),
      Float("tearShredSpeed", &T::tearShredSpeed, 3.5f, 0.0f, 50.0f, "...flung out a little"),
      Float("tearShredSize", &T::tearShredSize, 0.12f, 0.0f, 2.0f, "the burst's fragments, about a rope's width"),
      Int("tearSparkCount", &T::tearSparkCount, 14, 0, 500, "fewer, faster sparks"),
      Float("tearSparkSpeed", &T::tearSparkSpeed, 6.0f, 0.0f, 50.0f, "sparks fly faster than the shreds"),
      Float("tearSparkSize", &T::tearSparkSize, 0.07f, 0.0f, 2.0f, "smaller than a shred"),
      Float("tearPopupFont", &T::tearPopupFont, 40.0f, 8.0f, 200.0f, "smaller than the depth label it pops beside"),
      Float("tearPopupSeconds", &T::tearPopupSeconds, 0.9f, 0.0f, 10.0f, "gone before the next tear"),
      Colour("tearPopupColor", &T::tearPopupColor, C{1.0f, 0.86f, 0.35f, 1.0f}, "gold: depth gained is a reward"),

      // Depth score: the camera's start height counts as the top, the labels sit at the torn rope.
      Float("currentScoreFontSize", &T::currentScoreFontSize, 56.0f, 8.0f, 200.0f, "the depth reads across the shaft"),
      Float("highScoreFontSize", &T::highScoreFontSize, 44.0f, 8.0f, 200.0f, "the best depth marker is quieter"),
      Float("highScoreY", &T::highScoreY, -2.0f, -20.0f, 20.0f, "the labels sit at the torn rope's height"),
      Float("highScoreZOffset", &T::highScoreZOffset, -0.6f, -10.0f, 10.0f, "in front of the ropes"),

      // Economy.
      Float("income", &T::income, 0.9f, 0.0f, 1000000.0f, "each upgrade adds 0.2 per ball and a sale pays the whole part: from 0.9 the first upgrade (to 1.1) already pays one more per ball"),
      Int("ballCostMultiplier", &T::ballCostMultiplier, 820, 0, 5000000, "with a ball paying its level, the engaged player (lab, 2 seeds x 6 h) buys the first kind at 2.6 min, kind 9 at 58 min and the last at 3.6 h (13,042 s; 900: 4.0 h), a new best depth in each of the first six ten minutes; the casual one has kind 15 at 8.8 h and not the last by 12 h. At 80 with the old values all twenty kinds came in 7.2 min"),
      List<T, std::int32_t>("ballCountIncreaseValues", &T::ballCountIncreaseValues,
                            {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 0,
                            1000000, "cash per ball on top of the income: its level. The pay grows by one a kind while the next kind's price grows with the square, so each kind takes longer than the last (lab, engaged: 2.6 min to the first, 20 min to the last) and an income upgrade's +1 a ball still counts late; at a third more a kind (1 ... 633) the pay outgrew the prices and the last kinds came a sale apart"),

      // The shop and the first-play hint.
      Colour("greyColor", &T::greyColor, C{0.45f, 0.45f, 0.48f, 1.0f}, "an unavailable button's parts"),
      Float("hintAfterSeconds", &T::hintAfterSeconds, 0.6f, 0.0f, 60.0f, "the first ball has just dropped"),
      Float("hintSeconds", &T::hintSeconds, 5.0f, 0.0f, 60.0f, "long enough to read, unless a tap comes first"),
      Float("awayNoticeSeconds", &T::awayNoticeSeconds, 8.0f, 0.0f, 600.0f, "what the time away brought: read, then out of the way"),

      // The game's own house ads, which the ad network's stand-in serves.
      Text("houseAdTitle", &T::houseAdTitle, "Ropefall", "the game's own name"),
      Text("houseAdHeadline", &T::houseAdHeadline, "Drop more balls!", "its pitch"),
      Text("houseAdRewardedHeadline", &T::houseAdRewardedHeadline, "Thanks for watching", "a rewarded ad grants nothing in this game, so its line promises nothing"),
      Text("houseAdAction", &T::houseAdAction, "PLAY NOW", "the ad's button"),
      Text("houseAdBannerText", &T::houseAdBannerText, "Ropefall \u2022 drop more balls!", "the banner's line"),
      Colour("houseAdHeroBall", &T::houseAdHeroBall, C{0.26f, 0.56f, 1.0f, 1.0f}, "a blue ball over a gold one, as the game's balls look"),
      Colour("houseAdAccentBall", &T::houseAdAccentBall, C{1.0f, 0.78f, 0.20f, 1.0f}, "the gold one"),

      // Sound.
      Float("ropeCutVolume", &T::ropeCutVolume, 0.8f, 0.0f, 1.0f, "a tear is the loudest moment"),
      Float("ropeCutPitchVariation", &T::ropeCutPitchVariation, 0.04f, 0.0f, 1.0f, "no two tears quite alike"),
      Float("ballDropVolume", &T::ballDropVolume, 0.25f, 0.0f, 1.0f, "many per second: kept quiet"),
      Float("ballDropPitchVariation", &T::ballDropPitchVariation, 0.08f, 0.0f, 1.0f, "each drop a little higher or lower..."),
      Float("ballDropVolumeVariation", &T::ballDropVolumeVariation, 0.25f, 0.0f, 1.0f, "...and softer or louder: a patter, not a drone"),
      Float("ballSellVolume", &T::ballSellVolume, 0.7f, 0.0f, 1.0f, "a sale chimes over the patter"),
  };
}

}  // namespace

// A row holds no current value: its functions carry a pointer to member and act on whichever
// Tuning they are handed, so one table can serve several settings. set returns an empty string on
// success, else what is wrong, and writes the field only after the checks, so a refused value
// leaves the old one in place. Take ropeSpacing, 3 with a range of 1 to 20: JSON 20 is stored, 21
// is out of range, and 3.0 is refused because an int row accepts only JSON integers. Lists are
// read into a temporary first, so one bad item changes nothing.
const std::vector<TuningRow<Tuning>>& TuningTable() {
  // A function-local static is built at the first call, and C++ makes threads that arrive together
  // wait for that one build. Code running during another file's static initialisation therefore
  // gets a finished table too, which a namespace-scope variable could not promise. Later calls
  // skip MakeTable, which matters because each build creates strings and function objects for over
  // a hundred rows. The const keeps the vector from growing or being reordered, so the address of
  // a row stays valid while the table lives.
  static const std::vector<TuningRow<Tuning>> table = MakeTable();
  // FindRow hands back a pointer into the vector it was given, so callers need this one lasting
  // object: a pointer found in a temporary copy would dangle once the copy is gone. The search
  // runs from the front and compares names exactly. Looking up ballRadius passes the 17 layout
  // rows and 6 shaft rows and stops at the 24th; ballradius matches nothing and yields nullptr,
  // which a caller has to test for. If two rows shared a name, just the first could be reached, so
  // names must stay unique.
  return table;
}

// This is the baseline before overrides, const because callers share one object. To play with
// changed values, copy the struct and run the rows' set functions on the copy; the copy owns its
// strings and vectors, so the baseline keeps its own. With ballRadius overridden to 0.1, the copy
// holds 0.1 while this still gives 0.07. Comparing what a row's show returns for both tells
// whether a run changed that value.
const Tuning& DefaultTuning() {
  // Defaults starts from a value-initialised Tuning, with plain numbers at zero and strings and
  // lists empty, then calls each row's setDefault in table order. income goes from 0 to 0.9 this
  // way, and ropeThickerBy from empty to three steps. A number added to the struct without a row
  // would stay at 0 and could not be overridden by name. The call to TuningTable builds the table
  // if this is its first use. MakeTable must not call DefaultTuning in turn: entering a static's
  // initialiser again while it still runs is undefined behaviour.
  static const Tuning defaults = Defaults(TuningTable());
  // The reference stays good until static objects are destroyed at exit. The table finished its
  // construction first, so it is destroyed after these defaults. Avoid reading either from another
  // static object's destructor, since it may already be gone by then.
  return defaults;
}

}  // namespace scenes
