#pragma once
// The run's event stream (--events FILE): every play event the game sends (engine/play_events.h),
// one JSON object a line, stamped with the run's play time "t" (seconds of play since the run
// began, over all its sessions, ads included: the headless host's simulated clock, never the
// wall clock) and the game time "game" (the session's engine game time, which stands still under
// an ad). The program adds the sessions' starts and ends. The file is written whole when the run
// ends, or not at all.
//
//   {"t":12.5,"game":12.5,"event":"tear","rope":1,"depth":17}
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/play_events.h"
#include "files/whole_file.h"

namespace engine {
class Engine;
}

namespace program {

class EventRecorder {
 public:
  explicit EventRecorder(std::filesystem::path path) : file_(std::move(path)) {}

  // Why the stream cannot be written; empty while it can.
  const std::string& Problem() const { return file_.Problem(); }

  // A session of the run begins on this engine, whose clock starts playSecondsBefore into the run:
  // records "sessionStart" (its number, its seed, the break before it) and then the engine's play
  // events until EndSession.
  void BeginSession(engine::Engine& engine, double playSecondsBefore, int session, std::uint32_t seed,
                    double breakSeconds);
  void EndSession(engine::Engine& engine, int session);

  // Writes the stream in the file's place: empty, else why not.
  std::string Finish() { return file_.Commit(); }

 private:
  void Attach(engine::Engine& engine, double playSecondsBefore);
  void Detach(engine::Engine& engine);
  void Record(std::string_view name, std::initializer_list<engine::PlayEventField> fields = {});
  void Write(std::string_view name, double playSeconds, double gameSeconds,
             std::initializer_list<engine::PlayEventField> fields);

  files::WholeFile file_;
  engine::Engine* engine_ = nullptr;
  double before_ = 0.0;
};

}  // namespace program
