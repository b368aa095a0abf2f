#pragma once
// Templates of the play: the ball, the rope with its tear effects, the rope end point, the
// resistance label and a background wall piece.
#include <memory>

#include "engine/object_template.h"
#include "gameplay/ball.h"
#include "gameplay/rope_info.h"
#include "gameplay/rope_point.h"
#include "rope/rope_blueprint.h"
#include "scenes/tuning.h"

namespace scenes {

engine::Template<Ball> BallTemplate(const Tuning& t = DefaultTuning());
engine::ObjectTemplate RopeTemplate(const Tuning& t = DefaultTuning());
engine::Template<RopePoint> RopePointTemplate();
engine::Template<RopeInfo> RopeInfoTemplate(const Tuning& t = DefaultTuning());
engine::ObjectTemplate BackgroundTemplate(const Tuning& t = DefaultTuning());

// The blueprint a rope has while it is drawn across, and the one it gets once placed.
std::shared_ptr<rope::RopeBlueprint> StretchingRopeBlueprint(const Tuning& t = DefaultTuning());
std::shared_ptr<rope::RopeBlueprint> PlacedRopeBlueprint(const Tuning& t = DefaultTuning());

}  // namespace scenes
