// Depth score and high score of the play controller.
#include <cmath>
#include <cstdlib>

#include "engine/engine.h"
#include "framework/utility/wrapping_int32.h"
#include "game/player_manager.h"
#include "gameplay/current_score.h"
#include "gameplay/high_score.h"
#include "gameplay/stored_keys.h"

using vesk::framework::utility::WrappingAdd;
using vesk::framework::utility::WrappingSub;
using vesk::framework::utility::TruncateToInt32;

namespace vesk::game {
namespace {

constexpr float kLabelMoveSeconds = 1.0f;
constexpr int kDepthBase = 15;  // metres shown at the top of the shaft

void SendRecord(engine::Engine& engine, int depth) {
  engine.PlayEvents().Send("record", {{"depth", std::int64_t{depth}}});
}

}  // namespace

// The camera's distance from highScoreYOffset, less 2, is rounded, loses its sign and gains
// kDepthBase. With the offset at 0, a camera at -7.5 gives -9.5, which rounds to the even -10, so
// the depth is 25.
int PlayerManager::DepthOf(float cameraY) const {
  const float yPrime = cameraY - highScoreYOffset;
  // Nearest whole number, ties to the even neighbour (the default rounding mode).
  const float nearest = std::nearbyint(yPrime - 2.0f);
  const std::int32_t n = TruncateToInt32(nearest);
  // The lowest 32-bit integer has no positive counterpart; WrappingSub keeps its negation from
  // being a signed overflow.
  const std::int32_t magnitude = n < 0 ? WrappingSub(0, n) : n;
  return WrappingAdd(magnitude, kDepthBase);
}

void PlayerManager::SetHighScoreStart() {
  engine::PreferenceStore& prefs = engine().Prefs();
  const float storedY = prefs.GetFloat(keys::kHighestScoreY);
  _highestScore = prefs.GetInt(keys::kHighestScore);
  if (HighScore* marker = highScoreObject.Get()) {
    marker->transform().SetPosition({0.0f, storedY, highScoreZOffset});
    marker->SetHighScoreText(_highestScore);
    // Every depth reached is at least 15 M: a best of 0 is no best yet, nothing to mark.
    if (_highestScore == 0) marker->object().SetSwitchedOn(false);
  }
}

// MoveCamera calls this before its tween starts, so the depth is that of the height the camera is
// leaving. The current label moves first; once it has drawn level with the best, the high score
// marker takes over and _currentScore stands still until ResetCamera sets the flags back.
void PlayerManager::SetCurrentScore(glm::vec3 cameraPosition) {
  const float yPrime = cameraPosition.y - highScoreYOffset;
  if (yPrime > static_cast<float>(_currentScore)) return;
  const glm::vec3 labelAt(0.0f, yPrime - highScoreY, highScoreZOffset);
  if (_canMoveCurrentScore) {
    if (CurrentScore* label = currentScoreObject.Get()) {
      engine::Ref<CurrentScore> labelRef(label);
      engine().Tweens().Move(label->transform(), labelAt, kLabelMoveSeconds).OnComplete([this, labelRef] {
        // By the time the tween ends, _currentScore holds the depth set below. A best of 40 is
        // handed over at 40 as well as at 41, but not at 39.
        if (_currentScore < _highestScore) return;
        _canMoveCurrentScore = false;
        _canMoveHighScore = true;
        if (CurrentScore* live = labelRef.Get()) live->object().SetSwitchedOn(false);
      });
    }
    _currentScore = DepthOf(cameraPosition.y);
    if (CurrentScore* label = currentScoreObject.Get()) label->SetCurrentScoreText(_currentScore);
  }
  if (_canMoveHighScore) {
    if (CurrentScore* label = currentScoreObject.Get()) label->object().SetSwitchedOn(false);
    HighScore* marker = highScoreObject.Get();
    if (marker) {
      marker->object().SetSwitchedOn(true);
      engine().Tweens().Move(marker->transform(), labelAt, kLabelMoveSeconds);
    }
    // The old best is kept for comparison: an equal depth moves the marker and rewrites the store
    // but sends no record.
    const int before = _highestScore;
    _highestScore = DepthOf(cameraPosition.y);
    if (_highestScore > before) SendRecord(engine(), _highestScore);
    if (marker) marker->SetHighScoreText(_highestScore);
    // Stores the height the marker is moving to, not where it is now, so that SetHighScoreStart
    // can put it there.
    engine().Prefs().SetFloat(keys::kHighestScoreY, yPrime - highScoreY);
    engine().Prefs().SetInt(keys::kHighestScore, _highestScore);
  }
}

void PlayerManager::SetHighScore(int currentScore) {
  HighScore* marker = highScoreObject.Get();
  if (marker) marker->object().SetSwitchedOn(_highestScore != 0 || currentScore != 0);
  engine::PreferenceStore& prefs = engine().Prefs();
  if (_highestScore < currentScore) {
    _highestScore = currentScore;
    SendRecord(engine(), _highestScore);
    const CurrentScore* label = currentScoreObject.Get();
    const float labelY = label ? label->transform().Position().y : 0.0f;
    prefs.SetFloat(keys::kHighestScoreY, labelY);
    if (marker) {
      engine().Tweens().Move(marker->transform(), {0.0f, labelY, highScoreZOffset}, kLabelMoveSeconds);
      marker->SetHighScoreText(_highestScore);
    }
  } else {
    if (marker) marker->SetHighScoreText(_highestScore);
    // With no marker to ask, the stored height is written back unchanged.
    prefs.SetFloat(keys::kHighestScoreY, marker ? marker->transform().Position().y : prefs.GetFloat(keys::kHighestScoreY));
  }
  prefs.SetInt(keys::kHighestScore, _highestScore);
}

// A count equal to the best is stored too, and counting restarts at 0 either way: 7 cuts against a
// best of 5 store 7, while 3 leave it at 5.
void PlayerManager::GetMaxHighScore() {
  if (cutRopeCount >= maxRopeCutCount) {
    maxRopeCutCount = cutRopeCount;
    engine().Prefs().SetInt(keys::kMaxRopeCutCount, maxRopeCutCount);
  }
  cutRopeCount = 0;
}

}  // namespace vesk::game
