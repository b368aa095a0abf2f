#pragma once
// The replay file, small enough to keep an hour of play under 100 KB:
//   "RFREPLAY", a format byte, the start as one JSON object (its length first, as a varint);
//   then the records, each a varint tag, (steps since the last record) << 4 | kind, and its data:
//     0 press on the quarter-pixel grid (x and y in quarters, zigzag varints), 1 press anywhere
//     (x and y as float bits), 2 sale by key, 3 screen size (width and height as float bits),
//     4 checkpoint (the 64-bit fingerprint), 5 end (the same), 8-15 a press at one of the
//     eight points pressed last (most recent first);
//   and after the end record a 64-bit checksum of everything before it.
// Reading trusts nothing: a file that is not a replay, is cut short, damaged or edited says so
// in one line, and so does one recorded by another build, which would play another game.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/session/replay.h"

namespace program {

// Larger than any session kept (see SessionRecorder), far below what a machine can read.
inline constexpr std::size_t kMaxReplayFileBytes = 64u << 20;

// Writes a replay record by record, as a session is played.
class ReplayWriter {
 public:
  explicit ReplayWriter(const ReplayStart& start);

  void Add(const ReplayInput& input);
  void Add(const Checkpoint& checkpoint);
  // The whole file, ending at `end`: what came so far and the end record with the checksum.
  std::string Finish(const Checkpoint& end) const;
  // The bytes so far (without the end).
  std::size_t Size() const { return bytes_.size(); }

 private:
  void Tag(std::uint64_t step, int kind);
  int RememberedIndex(glm::vec2 point);

  std::string bytes_;
  std::uint64_t lastStep_ = 0;
  std::vector<glm::vec2> recent_;  // the points pressed last, most recent first
};

std::string EncodeReplay(const Replay& replay);

struct ReplayRead {
  std::optional<Replay> replay;
  std::string problem;  // why there is none: "is not a replay", "is damaged (...)", ...
};
// `build`: the build that wants to play it; a replay of another is refused.
ReplayRead DecodeReplay(std::string_view bytes, const std::string& build);
ReplayRead ReadReplayFile(const std::filesystem::path& path, const std::string& build);

}  // namespace program
