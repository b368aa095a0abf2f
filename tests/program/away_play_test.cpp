// The time away, played forward behind the scenes, is the idle game of that length: the same
// seed and time away end in the same state (the same hash) as an idle run of the same length,
// and the time played stops where the idle stream stops anyway, at the ball ceiling.
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_hash.h"
#include "framework/core/singleton_scene.h"
#include "gameplay/ball_spawner.h"
#include "program/away_play.h"
#include "program/game_controls.h"
#include "program/scene_registry.h"
#include "program/session/replay.h"
#include "program/session/replay_file.h"
#include "program/session/replay_player.h"
#include "scenes/game_engine_settings.h"
#include "scenes/play_area.h"
#include "services/sdk_setup.h"
#include "ui/away_notice.h"
#include "ui/notice_panel.h"

namespace {

// The game as the program starts it (start-up scene, then the game scene), in memory.
class Game {
 public:
  explicit Game(std::function<void(BallSpawner&)> tune = {})
      : engine_(scenes::GameEngineSettings({}, true)), singletonScene_(engine_.GetScene()) {
    ConfigureSdks(SdkSettings{}, {}, true);
    program::RegisterScenes(engine_);
    engine_.LoadSceneNow(program::kFirstScene);
    IdleFor(0.1);
    if (tune) tune(*Spawner());
  }

  engine::Engine& Engine() { return engine_; }
  float Step() const { return engine_.GetTime().FixedStep(); }
  void Tick() { engine_.Tick(static_cast<double>(Step())); }
  void IdleFor(double seconds) {
    for (double played = 0.0; played < seconds; played += static_cast<double>(Step())) Tick();
  }
  BallSpawner* Spawner() { return engine_.GetScene().FindFirst<BallSpawner>(); }
  std::uint64_t Hash() { return engine::HashSceneState(engine_.GetScene()); }

 private:
  engine::Engine engine_;
  vesk::framework::core::SingletonScene::Scope singletonScene_;
};

TEST(AwayPlayTest, TheTimeAwayIsTheIdleGameOfThatLength) {
  Game away, idle;
  away.IdleFor(20.0);
  idle.IdleFor(20.0);
  program::AwayPlay play;
  play.Begin(40.0);
  away.Engine().Touch().QueuePress(scenes::PlayAreaPoint(away.Engine().ScreenSize()));  // a press while it plays does nothing
  play.PlayAll(away.Engine());
  idle.IdleFor(40.0);
  ASSERT_TRUE(play.LastGains());
  EXPECT_GT(play.LastGains()->balls, 100);
  // The notice tells what it brought; it is all that differs from the idle run.
  NoticePanel& notice = *away.Engine().GetScene().FindFirst<AwayNotice>()->notice;
  ASSERT_TRUE(notice.Showing());
  const std::string told = AwayNotice::GainLines(play.LastGains()->balls, 0, 0).front();
  EXPECT_EQ(told.substr(0, 1), "+");
  EXPECT_NE(notice.Text().find(told), std::string::npos) << notice.Text();
  // A press on its cross closes it.
  away.Tick();
  ASSERT_TRUE(program::PressButton(away.Engine(), notice.closeButton.Get()));
  away.Tick();
  EXPECT_FALSE(notice.Showing());
  idle.IdleFor(2 * static_cast<double>(idle.Step()) - 1e-9);
  EXPECT_EQ(away.Hash(), idle.Hash());
  EXPECT_DOUBLE_EQ(away.Engine().GetTime().GameSeconds(), idle.Engine().GetTime().GameSeconds());
}

TEST(AwayPlayTest, ItStopsAtTheBallCeilingWhereTheIdleStreamStops) {
  // Past the cap the stream trickles (a ball every 10 s): made as fast as the normal stream here,
  // so the ceiling comes within minutes.
  const auto fastTrickle = [](BallSpawner& spawner) { spawner.slowSpawnSpeed = 4.0f; };
  Game away(fastTrickle), idle(fastTrickle);
  program::AwayPlay play;
  play.Begin(10.0 * 3600.0);
  play.PlayAll(away.Engine());
  BallSpawner& spawner = *idle.Spawner();
  while (spawner.LiveBallCount() < spawner.BallCeiling()) idle.Tick();
  EXPECT_EQ(away.Spawner()->LiveBallCount(), away.Spawner()->BallCeiling());
  away.Engine().GetScene().FindFirst<AwayNotice>()->notice->Hide();
  EXPECT_EQ(away.Hash(), idle.Hash());
  ASSERT_TRUE(play.LastGains());
  EXPECT_LT(play.LastGains()->seconds, 600.0) << "ten hours away play only to the ceiling";
  EXPECT_GT(play.LastGains()->ropesTorn, 3);
}

TEST(AwayPlayTest, ASessionRecordsTheTimeAwayAndItsReplayPlaysItAgain) {
  Game live, replayed;
  live.IdleFor(5.0);
  program::AwayPlay play;
  std::optional<program::ReplayInput> recorded;
  play.onPlayed = [&](std::uint64_t steps) {
    recorded = program::ReplayInput{live.Engine().GetTime().FrameCount(), program::InputKind::Away,
                                    {static_cast<float>(steps), 0.0f}};
  };
  play.Begin(60.0);
  play.PlayAll(live.Engine());
  live.IdleFor(1.0);
  ASSERT_TRUE(recorded);
  EXPECT_EQ(recorded->value.x, 3600.0f) << "a minute of steps";
  // The replay: the recorded input, read back from the file's bytes, played into a fresh game.
  program::Replay replay;
  replay.start.build = program::BuildId();
  replay.inputs = {*recorded};
  replay.end = {live.Engine().GetTime().FrameCount(), live.Hash()};
  const program::ReplayRead read = program::DecodeReplay(program::EncodeReplay(replay), program::BuildId());
  ASSERT_TRUE(read.replay) << read.problem;
  program::ReplayPlayer player(*read.replay, replay.end.step);
  while (replayed.Engine().GetTime().FrameCount() < replay.end.step) {
    player.BeforeStep(replayed.Engine());
    replayed.Engine().Step();
    ASSERT_TRUE(player.AfterStep(replayed.Engine())) << "differs after step " << *player.DiffersAfter();
  }
  EXPECT_EQ(replayed.Hash(), live.Hash());
  EXPECT_EQ(player.Compared(), 1u);
}

}  // namespace
