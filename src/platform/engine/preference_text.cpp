/*
 * Turns stored int and float values into JSON text and back, judging what it reads. On reading,
 * trailing NUL bytes are cut, a SAX handler collects the raw entries with the text of their
 * numbers, then the version and checksum are judged, and last the entries themselves. Writer and
 * reader must agree on entry order and number text, since both feed the same hash. A broken layout
 * makes the whole text unreadable, while a bad entry, version or checksum adds a problem and
 * leaves the sound values in the result.
 */
#include "engine/preference_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "compat/float_chars.h"

namespace engine {
namespace {

constexpr const char* kNotOurLayout = "is not an object with \"ints\" and \"floats\" objects";

// The order matters: the reader sorts entries by this value before hashing, so Ints must stay
// before Floats, as ChecksumOf hashes them.
enum class Section { None, Ints, Floats };

// One value as the text wrote it.
struct RawValue {
  enum class Type { Signed, Unsigned, Float, Other } type = Type::Other;
  std::int64_t signedValue = 0;
  std::uint64_t unsignedValue = 0;
  double floatValue = 0.0;
  std::string text;  // the number as written; what it is, for anything else

  double AsDouble() const {
    switch (type) {
      case Type::Signed: return static_cast<double>(signedValue);
      case Type::Unsigned: return static_cast<double>(unsignedValue);
      default: return floatValue;
    }
  }
  // A whole number as 64 bits, those above the signed range at its top; none for anything else.
  std::optional<std::int64_t> AsWhole() const {
    // JudgeInt and JudgeVersion both take their number from here. Clamping an unsigned value above
    // INT64_MAX keeps it huge and positive instead of turning negative, so it is still reported as
    // out of range, or as a newer version.
    if (type == Type::Signed) return signedValue;
    if (type == Type::Unsigned) return static_cast<std::int64_t>(std::min<std::uint64_t>(unsignedValue, INT64_MAX));
    return std::nullopt;
  }
};

struct RawEntry {
  Section section;
  std::string key;
  RawValue value;
};

std::string Quote(std::string_view key) {
  std::string quoted(1, '"');
  quoted.append(key).push_back('"');
  return quoted;
}

std::string FloatText(float value) {
  char text[32];
  const auto printed = compat::ToChars(text, text + sizeof text, value);
  return std::string(text, printed.ptr);
}

std::string RangeText(const StoredKeyRule& rule) {
  if (rule.kind == StoredKind::Int)
    return std::to_string(static_cast<std::int64_t>(rule.min)) + " to " + std::to_string(static_cast<std::int64_t>(rule.max));
  return FloatText(static_cast<float>(rule.min)) + " to " + FloatText(static_cast<float>(rule.max));
}

// Answers a pointer into `rules`, valid as long as that container is unchanged, or nullptr for a
// key without a rule. Callers treat nullptr as "no limits", so unknown keys are kept.
const StoredKeyRule* FindRule(const StoredKeyRules& rules, std::string_view key) {
  const auto it = std::find_if(rules.begin(), rules.end(), [&](const StoredKeyRule& rule) { return rule.key == key; });
  return it != rules.end() ? &*it : nullptr;
}

// FNV-1a over every entry in key order: section, key and the number exactly as written.
class Checksum {
 public:
  // An int "Level" of 3 is hashed as "i5:Level=3" and a newline. The key's length comes first so
  // that a key holding '=' or a newline cannot blend into the number or the next entry. Changing
  // any of these bytes makes existing files fail their checksum.
  void Add(Section section, std::string_view key, std::string_view number) {
    Mix(section == Section::Ints ? "i" : "f");
    Mix(std::to_string(key.size()));
    Mix(":");
    Mix(key);
    Mix("=");
    Mix(number);
    Mix("\n");
  }
  std::string Text() const {
    // Sixteen hex digits, zero-padded, and the terminating NUL.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash_));
    return std::string("fnv1a64:") + hex;
  }

 private:
  void Mix(std::string_view bytes) {
    for (const char byte : bytes) {
      // Without the cast, a byte above 127 would be sign-extended where char is signed, and the
      // hash of a non-ASCII key would differ between platforms.
      hash_ ^= static_cast<unsigned char>(byte);
      hash_ *= 0x100000001b3ull;
    }
  }
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Must give the same digits as the dump in WritePreferenceText, because the reader hashes the
// digits found in the file: 1.2f becomes 1.2000000476837158 in both. A NaN or infinity is dumped
// as null in both, and is then refused on reading as not a number.
std::string NumberText(float value) { return nlohmann::json(static_cast<double>(value)).dump(); }

// The maps iterate in key order, ints before floats; JudgeVersion sorts the entries it read the
// same way.
std::string ChecksumOf(const StoredValues& values) {
  Checksum sum;
  for (const auto& [key, value] : values.ints) sum.Add(Section::Ints, key, std::to_string(value));
  for (const auto& [key, value] : values.floats) sum.Add(Section::Floats, key, NumberText(value));
  return sum.Text();
}

// Walks the text once, keeping the top-level members this game knows and every entry of "ints"
// and "floats" as written; judging the entries is left to Judge below. Containers at any depth
// are followed without recursion, so deep nesting costs nothing but time.
class Walker final : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::optional<std::string> fatal;
  bool sawInts = false;
  bool sawFloats = false;
  std::optional<RawValue> version;
  std::optional<std::string> checksum;
  bool checksumNotText = false;
  std::vector<std::string> unknownMembers;  // top-level members this game never writes
  std::vector<RawEntry> entries;

  bool null() override { return Scalar(Other("null")); }
  bool boolean(bool) override { return Scalar(Other("true or false")); }
  // The parser reports negative whole numbers here and the others through number_unsigned; one too
  // large for 64 bits arrives as a float.
  bool number_integer(number_integer_t value) override {
    RawValue raw = Whole(RawValue::Type::Signed, std::to_string(value));
    raw.signedValue = value;
    return Scalar(std::move(raw));
  }
  bool number_unsigned(number_unsigned_t value) override {
    RawValue raw = Whole(RawValue::Type::Unsigned, std::to_string(value));
    raw.unsignedValue = value;
    return Scalar(std::move(raw));
  }
  // Keeps the parser's own token rather than printing the double again, so the checksum sees the
  // digits that stand in the file.
  bool number_float(number_float_t value, const string_t& text) override {
    RawValue raw;
    raw.type = RawValue::Type::Float;
    raw.floatValue = value;
    raw.text = text;
    return Scalar(std::move(raw));
  }
  bool string(string_t& value) override {
    // Must be set before Scalar runs, which takes a "checksum" member with no text stored yet as
    // one that is not text.
    if (depth_ == 1 && topKey_ == "checksum") checksum = value;
    return Scalar(Other("text"));
  }
  bool binary(binary_t&) override { return Scalar(Other("binary")); }
  bool start_object(std::size_t) override { return Open(true); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_array() override { return Close(); }
  bool key(string_t& key) override {
    if (depth_ == 1) {
      // A repeated top-level member ends the parse, since it would be unclear which one counts.
      // Repeated keys inside "ints" or "floats" are collected instead and reported by Judge.
      if (!topKeys_.insert(key).second) return Fail("has " + Quote(key) + " twice");
      topKey_ = key;
      if (key != "version" && key != "checksum" && !IsValueObject()) unknownMembers.push_back(key);
    } else if (depth_ == 2 && section_ != Section::None) {
      // The value comes in a later callback, so the key is held until Scalar or Open records the
      // entry.
      entryKey_ = key;
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return Fail("is not valid JSON (truncated or edited?)");
  }

 private:
  static RawValue Whole(RawValue::Type type, std::string text) {
    RawValue raw;
    raw.type = type;
    raw.text = std::move(text);
    return raw;
  }
  static RawValue Other(std::string what) {
    RawValue raw;
    raw.text = std::move(what);
    return raw;
  }
  // Returning false makes the parser stop. The first reason is kept.
  bool Fail(std::string why) {
    if (!fatal) fatal = std::move(why);
    return false;
  }
  bool IsValueObject() const { return topKey_ == "ints" || topKey_ == "floats"; }
  // Sees the depth before the container is entered: 0 for the root, 1 for a top-level member, 2
  // for an entry of a value object.
  bool Open(bool isObject) {
    if (depth_ == 0 && !isObject) return Fail(kNotOurLayout);
    if (depth_ == 1) {
      if (IsValueObject()) {
        if (!isObject) return Fail(kNotOurLayout);
        section_ = topKey_ == "ints" ? Section::Ints : Section::Floats;
        (section_ == Section::Ints ? sawInts : sawFloats) = true;
      } else if (topKey_ == "version") {
        version = Other(isObject ? "an object" : "a list");
      } else if (topKey_ == "checksum") {
        checksumNotText = true;
      }
    } else if (depth_ == 2 && section_ != Section::None) {
      // A container in place of a number is recorded as one entry, so Judge can name its key. What
      // it holds lies at depth 3 or more and is ignored.
      entries.push_back({section_, entryKey_, Other(isObject ? "an object" : "a list")});
    }
    ++depth_;
    return true;
  }
  bool Close() {
    --depth_;
    // Back among the top-level members, so the value object has ended. Closing a container nested
    // in it goes from depth 3 to 2 and leaves the section open.
    if (depth_ == 1) section_ = Section::None;
    return true;
  }
  bool Scalar(RawValue value) {
    if (depth_ == 0) return Fail(kNotOurLayout);
    if (depth_ == 1) {
      if (IsValueObject()) return Fail(kNotOurLayout);
      if (topKey_ == "version") version = std::move(value);
      if (topKey_ == "checksum" && !checksum) checksumNotText = true;
    } else if (depth_ == 2 && section_ != Section::None) {
      entries.push_back({section_, entryKey_, std::move(value)});
    }
    return true;
  }

  int depth_ = 0;
  Section section_ = Section::None;
  std::string topKey_;
  std::string entryKey_;
  std::set<std::string, std::less<>> topKeys_;
};

// Why `value` breaks the rule's range, as a problem text; empty when it keeps it.
std::string OutOfRange(std::string_view key, const StoredKeyRule* rule, double value) {
  // Both ends are in range. A NaN fails both comparisons and so counts as outside.
  if (!rule || (value >= rule->min && value <= rule->max)) return {};
  return Quote(key) + " is outside " + RangeText(*rule);
}

// The entry's value if it is sound for its key, else why not. `beforeChecksum`: the file is one
// of those written before the checksum.
std::optional<std::string> JudgeInt(const RawEntry& entry, const StoredKeyRule* rule, bool beforeChecksum,
                                    PreferenceText& result) {
  const RawValue& v = entry.value;
  if (v.type == RawValue::Type::Other) return Quote(entry.key) + " is " + v.text + ", not a number";
  const std::optional<std::int64_t> whole = v.AsWhole();
  if (!whole) return Quote(entry.key) + " is not a whole number";
  // Checked before the cast below, which would otherwise change the value silently.
  if (*whole < INT32_MIN || *whole > INT32_MAX) return Quote(entry.key) + " is outside the 32-bit range";
  auto value = static_cast<std::int32_t>(*whole);
  // Applies to keys whose rule allows it, in files without a checksum. With a maximum of
  // 2147483647, a stored -5 is read as 2147483647 and noted as a repair, not a problem. It must
  // come before the range check, which could refuse the negative value.
  if (rule && rule->wrappedBeforeChecksum && beforeChecksum && value < 0) {
    const auto max = static_cast<std::int32_t>(rule->max);
    result.repairs.push_back(Quote(entry.key) + " " + std::to_string(value) + " is an amount past " +
                             std::to_string(max) + " that wrapped round below 0; it is read as " + std::to_string(max));
    value = max;
  }
  if (std::string problem = OutOfRange(entry.key, rule, value); !problem.empty()) return problem;
  result.values.ints[entry.key] = value;
  return std::nullopt;
}

std::optional<std::string> JudgeFloat(const RawEntry& entry, const StoredKeyRule* rule, PreferenceText& result) {
  const RawValue& v = entry.value;
  if (v.type == RawValue::Type::Other) return Quote(entry.key) + " is " + v.text + ", not a number";
  const double wide = v.AsDouble();
  // Written as a negated <= so that NaN is refused too. It also guards the cast below, which is
  // undefined for a double beyond the float range. A whole number such as 3 is accepted here as
  // 3.0.
  if (!(std::fabs(wide) <= static_cast<double>(FLT_MAX))) return Quote(entry.key) + " is beyond the float range";
  const auto value = static_cast<float>(wide);
  // Judges the rounded float, as that is the value stored.
  if (std::string problem = OutOfRange(entry.key, rule, static_cast<double>(value)); !problem.empty()) return problem;
  result.values.floats[entry.key] = value;
  return std::nullopt;
}

std::string WrongKind(std::string_view key, StoredKind ruled) {
  return Quote(key) + (ruled == StoredKind::Int ? " should be a whole number, not a float"
                                                : " should be a float, not a whole number");
}

// Keeps the sound entries; every other one becomes a problem and is left out.
void Judge(const std::vector<RawEntry>& entries, const StoredKeyRules& rules, bool beforeChecksum,
           PreferenceText& result) {
  // Groups repeated keys and gives problems a fixed order, whatever the order in the file. The
  // pointers lead into `entries`, which must not change meanwhile.
  std::map<std::pair<Section, std::string>, std::vector<const RawEntry*>> byKey;
  for (const RawEntry& entry : entries) byKey[{entry.section, entry.key}].push_back(&entry);
  const auto count = [&](Section section, const std::string& key) {
    const auto it = byKey.find({section, key});
    return it == byKey.end() ? std::size_t{0} : it->second.size();
  };
  for (const auto& [sectionAndKey, list] : byKey) {
    const auto& [section, key] = sectionAndKey;
    const Section other = section == Section::Ints ? Section::Floats : Section::Ints;
    const StoredKeyRule* rule = FindRule(rules, key);
    const StoredKind kind = section == Section::Ints ? StoredKind::Int : StoredKind::Float;
    std::optional<std::string> problem;
    if (list.size() > 1) {
      problem = Quote(key) + " appears " + std::to_string(list.size()) + " times";
    } else if (count(other, key) > 0) {
      // A key in both sections is met twice here; it is reported from the Ints side and loaded
      // from neither.
      if (section == Section::Ints) result.problems.push_back(Quote(key) + " is stored both as a whole number and as a float");
      continue;
    } else if (rule && rule->kind != kind) {
      problem = WrongKind(key, rule->kind);
    } else {
      problem = section == Section::Ints ? JudgeInt(*list.front(), rule, beforeChecksum, result)
                                         : JudgeFloat(*list.front(), rule, result);
    }
    if (problem) result.problems.push_back(std::move(*problem));
  }
}

// The checks form one chain, so at most one problem is added. The checksum is compared for the
// current version alone, as another format might be hashed differently. A file with no checksum
// and no unknown member passes.
void JudgeVersion(const Walker& walker, PreferenceText& result) {
  const std::optional<std::int64_t> whole = walker.version ? walker.version->AsWhole() : std::nullopt;
  if (!whole) {
    result.problems.emplace_back("has no valid version");
    return;
  }
  const std::int64_t number = *whole;
  if (number > kPreferenceFormatVersion) {
    result.newerVersion = number;
    result.problems.push_back("was written by a newer version of the game (format " + std::to_string(number) + ")");
  } else if (number < kPreferenceFormatVersion) {
    result.problems.push_back("has no valid version (" + std::to_string(number) + ")");
  } else if (walker.checksumNotText) {
    result.problems.emplace_back("has a checksum that is not text (edited or damaged)");
    result.checksumFailed = true;
  } else if (!walker.unknownMembers.empty()) {
    // Perhaps the checksum under another name: the file cannot vouch for itself.
    result.problems.push_back("has " + Quote(walker.unknownMembers.front()) +
                              ", which this game never writes (edited or damaged)");
    result.checksumFailed = true;
  } else if (walker.checksum) {
    std::vector<const RawEntry*> sorted;
    for (const RawEntry& entry : walker.entries) sorted.push_back(&entry);
    // Puts the entries in the writer's order, so members merely reordered in the file still match.
    // Being stable, it leaves repeated keys in file order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const RawEntry* a, const RawEntry* b) {
      return std::tie(a->section, a->key) < std::tie(b->section, b->key);
    });
    Checksum sum;
    for (const RawEntry* entry : sorted) sum.Add(entry->section, entry->key, entry->value.text);
    if (*walker.checksum != sum.Text()) {
      result.problems.emplace_back("does not match its checksum (edited or damaged)");
      result.checksumFailed = true;
    }
  }
}

}  // namespace

std::string WritePreferenceText(const StoredValues& values) {
  nlohmann::json ints = nlohmann::json::object();
  for (const auto& [key, value] : values.ints) ints[key] = value;
  nlohmann::json floats = nlohmann::json::object();
  // Widened to double as in NumberText, so the digits written are those the checksum covered.
  for (const auto& [key, value] : values.floats) floats[key] = static_cast<double>(value);
  const nlohmann::json root = {
      {"version", kPreferenceFormatVersion}, {"ints", ints}, {"floats", floats}, {"checksum", ChecksumOf(values)}};
  return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Uses the same rule lookup and messages as Judge, so a value refused before saving is described
// as it would be on loading.
std::string UnsoundValue(const StoredKeyRules& rules, std::string_view key, StoredKind kind, double value) {
  const StoredKeyRule* rule = FindRule(rules, key);
  if (rule && rule->kind != kind) return WrongKind(key, rule->kind);
  return OutOfRange(key, rule, value);
}

PreferenceText ReadPreferenceText(std::string_view text, const StoredKeyRules& rules) {
  PreferenceText result;
  // A file cut short by a crash of the file system may be padded with NUL bytes.
  const std::size_t end = text.find_last_not_of('\0');
  const std::string_view body = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
  if (body.find('\0') != std::string_view::npos) {
    result.problems.emplace_back("contains NUL bytes");
    return result;
  }
  Walker walker;
  bool parsed = false;
  try {
    // The final true makes the parser refuse anything but whitespace after the root object.
    parsed = nlohmann::json::sax_parse(body, &walker, nlohmann::json::input_format_t::json, true);
  } catch (const nlohmann::json::exception&) {
    parsed = false;
  }
  if (!parsed || walker.fatal || !walker.sawInts || !walker.sawFloats) {
    result.problems.push_back(walker.fatal.value_or(parsed ? kNotOurLayout : "is not valid JSON (truncated or edited?)"));
    return result;
  }
  result.readable = true;
  if (body.size() < text.size()) result.problems.emplace_back("has NUL bytes after its end");
  JudgeVersion(walker, result);
  // An unknown member also rules this out: it may be a renamed checksum, and a negative amount in
  // such a file must not be taken for a wrapped one.
  const bool beforeChecksum = !walker.checksum && !walker.checksumNotText && walker.unknownMembers.empty();
  Judge(walker.entries, rules, beforeChecksum, result);
  return result;
}

}  // namespace engine
