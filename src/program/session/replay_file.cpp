/*
 * Packs a replay into compact bytes and unpacks it again. The bytes are a magic word, a format
 * byte, the length and text of a JSON start, the records, and a hash of all that precedes it. Each
 * record opens with a tag holding the steps since the previous record and a kind, so records only
 * make sense read in order from the first. Writer and reader both keep a list of recent presses
 * and must update it identically, or short references to earlier presses would name other points.
 * Decoding checks the envelope and the hash before it reads the start, and the start's build
 * before it reads the records.
 */
#include "program/session/replay_file.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "compat/bit_cast.h"
#include "engine/scene_hash.h"
#include "files/regular_file.h"
#include "gameplay/stored_keys.h"

namespace program {
namespace {

constexpr std::string_view kMagic = "RFREPLAY";
constexpr std::uint8_t kFormat = 1;
// The kind takes the low four bits of a tag and the step delta the rest, so no kind may exceed 15.
constexpr int kKindBits = 4;
constexpr int kGridPress = 0;
constexpr int kRawPress = 1;
constexpr int kSell = 2;
constexpr int kScreen = 3;
constexpr int kCheckpoint = 4;
constexpr int kEnd = 5;
constexpr int kAway = 6;
// Kinds 8 to 15 are a press at one of the remembered points, the index being the kind less 8; the
// list may therefore not grow past eight.
constexpr int kRememberedPress = 8;  // up to 15
constexpr std::size_t kRemembered = 8;
constexpr float kGrid = 4.0f;  // quarters of a pixel, as the hosts round presses

// Seven bits a byte, lowest first, the high bit set while more follow: 300 becomes 0xAC 0x02. Zero
// still takes one byte.
void PutVarint(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

// Folds the sign into the lowest bit so that small negative values stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3.
std::uint64_t ZigZag(std::int64_t value) {
  return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

// The low bit selects whether to flip all the others: 3 halves to 1, and 1 xor -1 is -2.
std::int64_t UnZigZag(std::uint64_t value) {
  return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// Lowest byte first by shifting, so the file does not depend on the machine's byte order.
void PutFixed(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutFloat(std::string& out, float value) { PutFixed(out, compat::bit_cast<std::uint32_t>(value), 4); }

// The point in quarters of a pixel, when it lies exactly on that grid.
std::optional<std::int64_t> OnGrid(float value) {
  const float quarters = value * kGrid;
  // The size limit keeps the cast below within an integer's range, and NaN and infinity are turned
  // away first. 100.25 gives 401; 100.1 gives about 400.4 and is refused.
  if (!std::isfinite(quarters) || std::fabs(quarters) > 1e9f || quarters != std::nearbyint(quarters)) return std::nullopt;
  const auto whole = static_cast<std::int64_t>(quarters);
  if (static_cast<float>(whole) / kGrid != value) return std::nullopt;
  return whole;
}

// Compares bits rather than values: a NaN matches itself, and 0.0 differs from -0.0.
bool SameBits(glm::vec2 a, glm::vec2 b) {
  return compat::bit_cast<std::uint32_t>(a.x) == compat::bit_cast<std::uint32_t>(b.x) &&
         compat::bit_cast<std::uint32_t>(a.y) == compat::bit_cast<std::uint32_t>(b.y);
}

// The keys here are the ones StartFrom asks for, and it refuses a start that lacks one, so the two
// change together.
nlohmann::json StartJson(const ReplayStart& start) {
  return {
      {"build", start.build},
      {"session", start.session},
      {"seed", start.seed},
      {"fixedStep", start.fixedStep},
      {"headless", start.headless},
      {"sdk",
       {{"bannerUnit", start.sdk.ads.bannerUnit},
        {"interstitialUnit", start.sdk.ads.interstitialUnit},
        {"rewardedUnit", start.sdk.ads.rewardedUnit},
        {"adLoadsFail", start.sdk.ads.loadsFail},
        {"socialFails", start.sdk.socialFails}}},
      {"tuning", start.tuning},
      {"save", engine::WritePreferenceText(start.save)},
      {"checkpointEvery", start.checkpointEvery},
  };
}

// Reads the records of a replay from a cursor that never passes its end.
class Reader {
 public:
  // Only views the bytes; they must outlive the reader and the views Bytes hands out.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return at_ >= bytes_.size(); }
  std::size_t Position() const { return at_; }
  // Fails at the end of the bytes, or when a tenth byte still announces another, since 64 bits
  // never need more than ten.
  std::optional<std::uint64_t> Varint() {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (AtEnd()) return std::nullopt;
      const auto byte = static_cast<std::uint8_t>(bytes_[at_++]);
      value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if (!(byte & 0x80)) return value;
    }
    return std::nullopt;
  }
  std::optional<std::uint64_t> Fixed(int bytes) {
    // Compares against what is left instead of adding to the position: the position never passes
    // the size, so the subtraction cannot wrap.
    if (bytes_.size() - at_ < static_cast<std::size_t>(bytes)) return std::nullopt;
    std::uint64_t value = 0;
    // Goes through an unsigned byte first, as a signed char of 0x80 or more would spread its sign
    // over the higher bytes.
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes_[at_++])) << (8 * i);
    return value;
  }
  std::optional<float> Float() {
    const std::optional<std::uint64_t> bits = Fixed(4);
    if (!bits) return std::nullopt;
    return compat::bit_cast<float>(static_cast<std::uint32_t>(*bits));
  }
  std::optional<std::string_view> Bytes(std::uint64_t count) {
    // The count can be any 64-bit number read from the file, so it is compared before it is
    // narrowed or added to the position.
    if (bytes_.size() - at_ < count) return std::nullopt;
    const std::string_view taken = bytes_.substr(at_, static_cast<std::size_t>(count));
    at_ += static_cast<std::size_t>(count);
    return taken;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

ReplayRead Problem(std::string problem) { return {std::nullopt, std::move(problem)}; }

std::optional<ReplayStart> StartFrom(std::string_view text) {
  // Parsing without exceptions yields a discarded value for bad text, which is not an object and
  // so fails the next check.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  try {
    ReplayStart start;
    start.build = json.at("build").get<std::string>();
    start.session = json.at("session").get<std::string>();
    start.seed = json.at("seed").get<std::uint32_t>();
    start.fixedStep = json.at("fixedStep").get<float>();
    start.headless = json.at("headless").get<bool>();
    const nlohmann::json& sdk = json.at("sdk");
    start.sdk.ads.bannerUnit = sdk.at("bannerUnit").get<std::string>();
    start.sdk.ads.interstitialUnit = sdk.at("interstitialUnit").get<std::string>();
    start.sdk.ads.rewardedUnit = sdk.at("rewardedUnit").get<std::string>();
    start.sdk.ads.loadsFail = sdk.at("adLoadsFail").get<bool>();
    start.sdk.socialFails = sdk.at("socialFails").get<bool>();
    start.tuning = json.at("tuning").get<std::string>();
    const engine::PreferenceText save =
        engine::ReadPreferenceText(json.at("save").get<std::string>(), vesk::game::keys::Rules());
    // A save that reads only in part would start another game, so a single problem refuses the
    // whole start.
    if (!save.readable || !save.problems.empty()) return std::nullopt;
    start.save = save.values;
    start.checkpointEvery = json.at("checkpointEvery").get<std::uint64_t>();
    // Written as a negated comparison so that NaN fails it too; StepsIn divides by this step.
    if (!(start.fixedStep > 0.0f) || !std::isfinite(start.fixedStep)) return std::nullopt;
    return start;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

// The records after the start, into `replay`; false when they do not read as records.
bool ReadRecords(Reader& reader, Replay& replay) {
  // Newest first, as in the writer's RememberedIndex.
  std::vector<glm::vec2> recent;
  const auto remember = [&recent](glm::vec2 point) {
    recent.insert(recent.begin(), point);
    if (recent.size() > kRemembered) recent.pop_back();
  };
  std::uint64_t step = 0;
  while (true) {
    const std::optional<std::uint64_t> tag = reader.Varint();
    if (!tag) return false;
    const std::uint64_t delta = *tag >> kKindBits;
    // An unsigned sum smaller than its operand has wrapped, which would send the steps backwards.
    if (step + delta < step) return false;
    step += delta;
    const int kind = static_cast<int>(*tag & ((1u << kKindBits) - 1));
    if (kind >= kRememberedPress) {
      const auto index = static_cast<std::size_t>(kind - kRememberedPress);
      if (index >= recent.size()) return false;
      // Copied before the erase, then put back in front: with A, B, C remembered, kind 10 means C
      // and leaves C, A, B.
      const glm::vec2 point = recent[index];
      recent.erase(recent.begin() + static_cast<std::ptrdiff_t>(index));
      remember(point);
      replay.inputs.push_back({step, InputKind::Press, point});
      continue;
    }
    switch (kind) {
      case kGridPress: {
        // The second number is read only if the first was, so checking the second covers both.
        const std::optional<std::uint64_t> x = reader.Varint(), y = x ? reader.Varint() : std::nullopt;
        if (!y) return false;
        const glm::vec2 point{static_cast<float>(UnZigZag(*x)) / kGrid, static_cast<float>(UnZigZag(*y)) / kGrid};
        remember(point);
        replay.inputs.push_back({step, InputKind::Press, point});
        break;
      }
      case kRawPress:
      case kScreen: {
        const std::optional<float> x = reader.Float(), y = x ? reader.Float() : std::nullopt;
        if (!y) return false;
        // Screen sizes share the layout but stay out of the list, because the writer does not
        // remember them either.
        if (kind == kRawPress) remember({*x, *y});
        replay.inputs.push_back({step, kind == kRawPress ? InputKind::Press : InputKind::Screen, {*x, *y}});
        break;
      }
      case kSell: replay.inputs.push_back({step, InputKind::Sell, {}}); break;
      case kAway: {
        const std::optional<std::uint64_t> steps = reader.Varint();
        // The limit also keeps the count exact in the float that carries it.
        if (!steps || *steps > kMostAwaySteps) return false;
        replay.inputs.push_back({step, InputKind::Away, {static_cast<float>(*steps), 0.0f}});
        break;
      }
      case kCheckpoint:
      case kEnd: {
        const std::optional<std::uint64_t> hash = reader.Fixed(8);
        if (!hash) return false;
        if (kind == kEnd) {
          replay.end = {step, *hash};
          // The end record must be the last: bytes after it make the replay unreadable, as does
          // running out before it.
          return reader.AtEnd();
        }
        replay.checkpoints.push_back({step, *hash});
        break;
      }
      default: return false;
    }
  }
}

}  // namespace

// The start's length goes before its text, telling the reader where the records begin.
ReplayWriter::ReplayWriter(const ReplayStart& start) {
  bytes_ = kMagic;
  bytes_.push_back(static_cast<char>(kFormat));
  const std::string header = StartJson(start).dump();
  PutVarint(bytes_, header.size());
  bytes_ += header;
}

// A sale at step 300 after a record at 295 is 5 << 4 | 2 = 82, a single byte; deltas up to 7 fit
// in one.
void ReplayWriter::Tag(std::uint64_t step, int kind) {
  // Records come in step order; one stamped earlier than the last keeps the last one's step.
  const std::uint64_t delta = step > lastStep_ ? step - lastStep_ : 0;
  lastStep_ += delta;
  PutVarint(bytes_, delta << kKindBits | static_cast<std::uint64_t>(kind));
}

// Looks a point up and also moves or adds it to the front, so it must run exactly once for each
// press written. The index returned is the one before the move, where the reader's list still has
// the point.
int ReplayWriter::RememberedIndex(glm::vec2 point) {
  for (std::size_t i = 0; i < recent_.size(); ++i)
    if (SameBits(recent_[i], point)) {
      recent_.erase(recent_.begin() + static_cast<std::ptrdiff_t>(i));
      recent_.insert(recent_.begin(), point);
      return static_cast<int>(i);
    }
  recent_.insert(recent_.begin(), point);
  if (recent_.size() > kRemembered) recent_.pop_back();
  return -1;
}

// A press takes the shortest form that fits: a tag alone for a remembered point, two varints on
// the grid, else eight bytes of raw floats. (100.25, 50) is 401 and 200 quarters, two bytes each
// after zigzag.
void ReplayWriter::Add(const ReplayInput& input) {
  switch (input.kind) {
    case InputKind::Press: {
      if (const int index = RememberedIndex(input.value); index >= 0) {
        Tag(input.step, kRememberedPress + index);
        return;
      }
      const std::optional<std::int64_t> x = OnGrid(input.value.x), y = OnGrid(input.value.y);
      if (x && y) {
        Tag(input.step, kGridPress);
        PutVarint(bytes_, ZigZag(*x));
        PutVarint(bytes_, ZigZag(*y));
      } else {
        Tag(input.step, kRawPress);
        PutFloat(bytes_, input.value.x);
        PutFloat(bytes_, input.value.y);
      }
      return;
    }
    case InputKind::Sell: Tag(input.step, kSell); return;
    case InputKind::Away:
      Tag(input.step, kAway);
      // The count must not be negative, and the reader refuses one above kMostAwaySteps.
      PutVarint(bytes_, static_cast<std::uint64_t>(input.value.x));
      return;
    case InputKind::Screen:
      Tag(input.step, kScreen);
      PutFloat(bytes_, input.value.x);
      PutFloat(bytes_, input.value.y);
      return;
  }
}

// Hashes use their full width, where a varint could need ten bytes.
void ReplayWriter::Add(const Checkpoint& checkpoint) {
  Tag(checkpoint.step, kCheckpoint);
  PutFixed(bytes_, checkpoint.hash, 8);
}

// Ends a copy, so the writer itself can go on recording and be finished again later.
std::string ReplayWriter::Finish(const Checkpoint& end) const {
  ReplayWriter copy = *this;
  copy.Tag(end.step, kEnd);
  PutFixed(copy.bytes_, end.hash, 8);
  // The hash is taken before its own bytes are appended, and so covers everything from the magic
  // word to the end record.
  PutFixed(copy.bytes_, engine::HashBytes(copy.bytes_), 8);
  return std::move(copy.bytes_);
}

// Expects inputs and checkpoints each in step order, since Tag would move a late one to the step
// already reached.
std::string EncodeReplay(const Replay& replay) {
  ReplayWriter writer(replay.start);
  // Inputs and checkpoints merged in step order; at one step the checkpoint (taken after it)
  // comes before the inputs of the next step, which carry the same number.
  std::size_t input = 0;
  for (const Checkpoint& checkpoint : replay.checkpoints) {
    while (input < replay.inputs.size() && replay.inputs[input].step < checkpoint.step) writer.Add(replay.inputs[input++]);
    // With inputs at 299 and 300 and a checkpoint at 300, the order written is 299, the
    // checkpoint, 300.
    writer.Add(checkpoint);
  }
  while (input < replay.inputs.size()) writer.Add(replay.inputs[input++]);
  return writer.Finish(replay.end);
}

// The checks run from the outside in, so that the message names the first thing wrong: another
// kind of file, another format, damage, another build.
ReplayRead DecodeReplay(std::string_view bytes, const std::string& build) {
  if (!bytes.starts_with(kMagic)) return Problem("is not a ropefall replay");
  if (bytes.size() < kMagic.size() + 1 || static_cast<std::uint8_t>(bytes[kMagic.size()]) != kFormat)
    return Problem("is a replay of another format than this ropefall reads");
  constexpr std::size_t kChecksumBytes = 8;
  // Without this the subtraction below could wrap, or the checksum overlap the format byte.
  if (bytes.size() < kMagic.size() + 1 + kChecksumBytes) return Problem("is damaged (cut short)");
  const std::string_view body = bytes.substr(0, bytes.size() - kChecksumBytes);
  Reader checksum(bytes.substr(body.size()));
  // Hashes the same bytes Finish did, before any length or record in them is used.
  if (checksum.Fixed(8) != engine::HashBytes(body)) return Problem("is damaged (its checksum does not match; cut short or edited?)");
  Reader reader(body.substr(kMagic.size() + 1));
  const std::optional<std::uint64_t> headerSize = reader.Varint();
  const std::optional<std::string_view> header = headerSize ? reader.Bytes(*headerSize) : std::nullopt;
  std::optional<ReplayStart> start = header ? StartFrom(*header) : std::nullopt;
  if (!start) return Problem("is damaged (its start does not read)");
  // Another build stops here with its name in the message, before its records are read.
  if (start->build != build)
    return Problem("was recorded by another build of ropefall (" + start->build + "; this is " + build +
                   "), which plays another game");
  Replay replay;
  replay.start = std::move(*start);
  if (!ReadRecords(reader, replay)) return Problem("is damaged (its records do not read)");
  return {std::move(replay), {}};
}

// Files over the size limit are left to ReadRegularFile, whose problem text is passed on as it is.
ReplayRead ReadReplayFile(const std::filesystem::path& path, const std::string& build) {
  const files::RegularFileText file = files::ReadRegularFile(path, kMaxReplayFileBytes);
  if (!file.text) return Problem(file.problem);
  return DecodeReplay(*file.text, build);
}

}  // namespace program
