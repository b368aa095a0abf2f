/*
 * Turns the play events of one engine after another into a single stream of JSON lines on one
 * continuous clock. Beginning a session hooks a listener into its engine; ending it unhooks the
 * listener and carries the time played forward. Lines gather in the whole file until it is
 * committed.
 */
#include "program/event_recorder.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace program {

void EventRecorder::BeginSession(engine::Engine& engine, double playSecondsBefore, int session, std::uint32_t seed,
                                 double breakSeconds) {
  // Comes first, so that the start is stamped with this session's clocks.
  Attach(engine, playSecondsBefore);
  Record("sessionStart", {{"session", std::int64_t{session}}, {"seed", std::int64_t{seed}}, {"breakSeconds", breakSeconds}});
}

void EventRecorder::EndSession(engine::Engine& engine, int session) {
  // Comes before Detach, which lets go of the engine; after it the game time would read 0.
  Record("sessionEnd", {{"session", std::int64_t{session}}});
  Detach(engine);
}

void EventRecorder::Attach(engine::Engine& engine, double playSecondsBefore) {
  engine_ = &engine;
  before_ = playSecondsBefore;
  // The listener holds this recorder, which must therefore stay alive and in place until Detach.
  engine.PlayEvents().Listen([this](std::string_view name, std::initializer_list<engine::PlayEventField> fields) {
    Record(name, fields);
  });
}

void EventRecorder::Detach(engine::Engine& engine) {
  engine.PlayEvents().Listen(nullptr);
  if (engine_ == &engine) {
    // With 100 s before the session and 30 s in it, later stamps start from 130 s.
    before_ += engine.GetTime().RealTime();
    engine_ = nullptr;
  }
}

void EventRecorder::Record(std::string_view name, std::initializer_list<engine::PlayEventField> fields) {
  const double play = before_ + (engine_ ? engine_->GetTime().RealTime() : 0.0);
  const double game = engine_ ? engine_->GetTime().GameSeconds() : 0.0;
  Write(name, play, game, fields);
}

void EventRecorder::Write(std::string_view name, double playSeconds, double gameSeconds,
                          std::initializer_list<engine::PlayEventField> fields) {
  // Ordered, so t, game and event lead each line.
  nlohmann::ordered_json line;
  line["t"] = playSeconds;
  line["game"] = gameSeconds;
  line["event"] = name;
  for (const engine::PlayEventField& field : fields) {
    const std::string key(field.first);
    std::visit([&](const auto& v) { line[key] = v; }, field.second);
  }
  file_.Write(line.dump() + "\n");
}

}  // namespace program
