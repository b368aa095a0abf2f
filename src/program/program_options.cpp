/*
 * Reads the command line into Options, driven by one table of flags that also gives the help text,
 * the modes and the output files. ParseOptions applies each argument through its table row, then
 * checks the modes and the combinations of flags once all are known, and last fills the ad units
 * from environment variables for flags not given. Each row's Apply both checks a value and stores
 * it, answering what was expected when it refuses. The table is built once, on first use, and does
 * not change afterwards, so pointers into it stay good.
 */
#include "program/program_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <type_traits>

#include "compat/float_chars.h"
#include "framework/utility/float_text.h"
#include "program/bots/profile.h"
#include "program/screenshot_script.h"

namespace program {
namespace {

// Takes the whole text or nothing: "12x" stops short of the end, and "1.5" read as a whole number
// stops at the point, so both are refused. So are an empty text and, for a 32-bit seed,
// 4294967296. A minus sign is no part of an unsigned number, which refuses "-1" as a seed too.
template <class Number>
std::optional<Number> ParseNumber(const std::string& text) {
  Number value{};
  const char* end = text.data() + text.size();
  std::from_chars_result parsed;
  if constexpr (std::is_floating_point_v<Number>) {
    parsed = compat::FromChars(text.data(), end, value);
  } else {
    parsed = std::from_chars(text.data(), end, value);
  }
  const auto [ptr, ec] = parsed;
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

// Applies a flag's value to the options; answers what was expected, empty when the value is fine.
using Apply = std::function<std::string(Options&, const std::string& value)>;

// One row of the table. The rows fill the fields by position, so a new field belongs at the end
// with a default value, as `output` has, or every row must change.
struct Flag {
  std::string name;
  ModeSet modes;          // where it works; anywhere else it is an error
  std::string valueName;  // empty: the flag takes no value
  std::string help;
  // For the help only; the default in force is set elsewhere (Options starts the seed at 1), so a
  // change needs both.
  std::string defaultText;  // shown as "(default ...)"
  std::string environment;  // read when the flag is not on the command line
  Apply apply;
  // The file the run writes when the flag is given (output_files.h); none for other flags.
  std::filesystem::path Options::*output = nullptr;
};

constexpr ModeSet kWindow = Modes(RunMode::Window);
constexpr ModeSet kHeadless = Modes(RunMode::Headless);
constexpr ModeSet kScreenshot = Modes(RunMode::Screenshot);
constexpr ModeSet kPrintTuning = Modes(RunMode::PrintTuning);

// How an error names the mode a flag was given in.
std::string ModePhrase(RunMode mode) {
  // Each phrase ends the sentence "--report does not work ..." that ParseOptions builds.
  switch (mode) {
    case RunMode::Window: return "in a window (without --headless or --screenshot)";
    case RunMode::Headless: return "with --headless";
    case RunMode::Screenshot: return "with --screenshot";
    case RunMode::PrintTuning:
      return "with --print-tuning (it prints the tables and exits; --tuning and --replay go with it)";
  }
  return {};
}

// The row holds a pointer to member and not to one object's field, since the table is built once
// and serves whichever Options is being parsed.
Apply Switch(bool Options::*field) {
  return [field](Options& o, const std::string&) {
    o.*field = true;
    return std::string();
  };
}

// `expected` must not be empty: an empty answer means the value was taken, so a refused path would
// pass unnoticed.
Apply Path(std::filesystem::path Options::*field, std::string expected) {
  return [field, expected](Options& o, const std::string& v) {
    if (v.empty()) return expected;
    o.*field = v;
    return std::string();
  };
}

// The same Apply serves the flag and its environment variable. `unit` points into AdSettings, so
// the value is stored through o.sdk.ads.
Apply AdUnit(std::string sdk::ads::AdSettings::*unit) {
  return [unit](Options& o, const std::string& v) {
    if (v.empty()) return std::string("an ad unit id");
    o.sdk.ads.*unit = v;
    return std::string();
  };
}

// Every flag of the program, in the order the help lists them.
std::vector<Flag> MakeFlags() {
  using sdk::ads::AdSettings;
  // std::to_string of the double itself would give "1000000000.000000".
  const std::string maxSeconds = std::to_string(static_cast<long long>(kMaxSeconds));
  using vesk::framework::utility::FloatText;
  const std::string stepRange = FloatText(kMinFixedStep) + " to " + FloatText(kMaxFixedStep);
  // The rows' order is also the order in which mode errors and environment variables are looked
  // at. The lambdas capture the range texts by copy, since the table outlives this function. A row
  // whose file the run writes names its field a second time as `output`; without that OutputFlags
  // would not list the file.
  return std::vector<Flag>{
      {"--headless", kHeadless, "", "no window, no sound; one step per frame, as fast as the machine goes", "", "",
       Switch(&Options::headless)},
      {"--seconds", kWindow | RunMode::Headless, "S", "stop after S simulated seconds, at most " + maxSeconds, "", "",
       [maxSeconds](Options& o, const std::string& v) {
         const auto seconds = ParseNumber<double>(v);
         // Written as the negation of the accepted range so that NaN, for which these comparisons
         // are false, is refused; the other fractions below use the same form.
         if (!seconds || !(*seconds > 0.0 && *seconds <= kMaxSeconds))
           return "a number of seconds above 0 and at most " + maxSeconds;
         o.seconds = *seconds;
         return std::string();
       }},
      {"--fixed-step", kEveryRun, "DT", "the game's step in seconds, " + stepRange + ", whatever the screen's rate", "1/60",
       "",
       [stepRange](Options& o, const std::string& v) {
         // Read as a float, as the bounds are: "0.001" rounds to exactly kMinFixedStep and is
         // accepted, while as a double it would lie just below it.
         const auto step = ParseNumber<float>(v);
         if (!step || !(*step >= kMinFixedStep && *step <= kMaxFixedStep)) return "a step in seconds from " + stepRange;
         o.fixedStep = *step;
         return std::string();
       }},
      {"--seed", kEveryRun, "N", "seed of the random generator; after a replay, of the bot that plays on", "1", "",
       [](Options& o, const std::string& v) {
         const auto seed = ParseNumber<std::uint32_t>(v);
         if (!seed) return std::string("a whole number from 0 to 4294967295");
         o.seed = *seed;
         return std::string();
       }},
      {"--data-dir", kEveryRun, "DIR", "where preferences and logs live", "$XDG_DATA_HOME/ropefall or ~/.local/share/ropefall", "",
       Path(&Options::dataDir, "a folder path")},
      {"--report", kHeadless, "FILE", "write a JSON report of the run at exit", "", "", Path(&Options::report, "a file path"),
       &Options::report},
      {"--events", kWindow | RunMode::Headless, "FILE",
       "write the play's events (tears, sales, purchases, records, ...) as JSON lines in play time when the run ends",
       "", "", Path(&Options::events, "a file path"), &Options::events},
      {"--bot", kHeadless, "NAME",
       "headless player profile: idle (never taps), tapper (taps every 0.2 s), player (taps, sells at the cap, buys "
       "all it can), casual (bursts of taps, late sales, sessions of a few minutes, each a restart from the save), "
       "engaged (steady taps, sells by a rule, skips upgrades that pay nothing), replay:FILE (presses what a "
       "recorded session pressed, at its steps)",
       "", "",
       [](Options& o, const std::string& v) {
         if (!FindDefaultProfile(v) && !ReplayProfile(v)) return "one of " + Joined(ProfileNames()) + " or replay:FILE";
         o.bot = v;
         return std::string();
       }},
      {"--tuning", kEveryMode, "FILE",
       "JSON object of scene values and profile settings that override the defaults for this run (a recording keeps "
       "them; beside --replay, scene values only as recorded)",
       "", "", Path(&Options::tuning, "a file path")},
      {"--print-tuning", kPrintTuning, "",
       "print every scene value and profile setting (with --tuning or --replay: the values in force) and exit", "", "",
       Switch(&Options::printTuning)},
      {"--ad-fail", kEveryRun, "", "every ad load fails", "", "",
       [](Options& o, const std::string&) {
         o.sdk.ads.loadsFail = true;
         return std::string();
       }},
      {"--social-fail", kEveryRun, "", "the social network's initialisation fails", "", "",
       [](Options& o, const std::string&) {
         o.sdk.socialFails = true;
         return std::string();
       }},
      {"--banner-unit", kEveryRun, "ID", "banner ad unit", AdSettings::kDefaultBannerUnit, "ROPEFALL_BANNER_UNIT",
       AdUnit(&AdSettings::bannerUnit)},
      {"--interstitial-unit", kEveryRun, "ID", "interstitial ad unit", AdSettings::kDefaultInterstitialUnit,
       "ROPEFALL_INTERSTITIAL_UNIT", AdUnit(&AdSettings::interstitialUnit)},
      {"--rewarded-unit", kEveryRun, "ID", "rewarded ad unit", AdSettings::kDefaultRewardedUnit, "ROPEFALL_REWARDED_UNIT",
       AdUnit(&AdSettings::rewardedUnit)},
      {"--screenshot", kScreenshot, "FILE", "draw offscreen (no display needed) and write the frame as a PNG", "", "",
       Path(&Options::screenshot, "a PNG file path"), &Options::screenshot},
      {"--frames", kScreenshot, "N", "frames (one step each) to run before the screenshot",
       std::to_string(kDefaultScreenshotFrames), "",
       [](Options& o, const std::string& v) {
         const auto frames = ParseNumber<std::uint64_t>(v);
         if (!frames || *frames == 0) return std::string("a positive whole number of frames");
         o.frames = *frames;
         return std::string();
       }},
      {"--screenshot-state", kScreenshot, "NAME", "the moment to draw: " + Joined(ScreenshotScript::StateNames()),
       Options().screenshotState, "",
       [](Options& o, const std::string& v) {
         // The script made here only tells whether the name is known and is dropped at once.
         if (!ScreenshotScript::Make(v, 1)) return "one of " + Joined(ScreenshotScript::StateNames());
         o.screenshotState = v;
         return std::string();
       }},
      {"--display-rate", kHeadless, "HZ",
       "with --headless: frames a second of a screen to stand in for; the game still advances by --fixed-step",
       "", "",
       [](Options& o, const std::string& v) {
         const auto rate = ParseNumber<double>(v);
         // The message spells the bounds out, so it must follow any change of kMinDisplayRate or
         // kMaxDisplayRate.
         if (!rate || !(*rate >= kMinDisplayRate && *rate <= kMaxDisplayRate)) return std::string("frames a second from 1 to 1000");
         o.displayRate = *rate;
         return std::string();
       }},
      {"--display-jitter", kHeadless, "SECONDS", "with --display-rate: each frame up to this much longer or shorter, at random",
       "", "",
       [](Options& o, const std::string& v) {
         const auto jitter = ParseNumber<double>(v);
         if (!jitter || !(*jitter >= 0.0 && *jitter <= kMaxDisplayJitter)) return std::string("seconds from 0 to 1");
         o.displayJitter = *jitter;
         return std::string();
       }},
      {"--record", kEveryRun, "FILE", "write the session's replay (its start and every input) at exit", "", "",
       Path(&Options::record, "a file path"), &Options::record},
      {"--replay", kEveryMode, "FILE",
       "play a recorded session again (in the window, or with --headless), ending in its state; status 1 if the game "
       "differs (the step is said), 2 for a damaged file or another build's; with --bot, NAME plays on after it",
       "", "", Path(&Options::replay, "a replay file")},
      {"--until", kEveryMode, "SECONDS", "with --replay: stop at this game time (with --screenshot: draw that moment)", "", "",
       [](Options& o, const std::string& v) {
         const auto seconds = ParseNumber<double>(v);
         if (!seconds || !(*seconds >= 0.0 && *seconds <= kMaxSeconds)) return std::string("a game time in seconds");
         o.until = *seconds;
         return std::string();
       }},
      {"--version", kEveryMode, "", "print the version and exit", "", "", Switch(&Options::showVersion)},
      {"--help", kEveryMode, "", "print this text and exit", "", "", Switch(&Options::showHelp)},
  };
}

// Every caller gets the one table, built on the first call; the pointers FindFlag answers depend
// on it not being rebuilt.
const std::vector<Flag>& Flags() {
  static const std::vector<Flag> flags = MakeFlags();
  return flags;
}

const Flag* FindFlag(std::string_view name) {
  const auto it = std::find_if(Flags().begin(), Flags().end(), [&](const Flag& flag) { return flag.name == name; });
  return it != Flags().end() ? &*it : nullptr;
}

// The help text of one flag: "  --name VALUE" in a column, then what it does, wrapped.
std::string HelpEntry(const Flag& flag) {
  constexpr std::size_t kTextColumn = 22;
  constexpr std::size_t kWidth = 100;
  std::string text = flag.help;
  // Gives "(or VARIABLE; default VALUE)", with either half left out when its text is empty.
  if (!flag.environment.empty() || !flag.defaultText.empty()) {
    text += " (";
    if (!flag.environment.empty()) text += "or " + flag.environment + (flag.defaultText.empty() ? "" : "; ");
    if (!flag.defaultText.empty()) text += "default " + flag.defaultText;
    text += ")";
  }
  std::string line = "  " + flag.name + (flag.valueName.empty() ? "" : " " + flag.valueName);
  // "  --seed N" is 10 characters and gets 12 spaces, so its text starts at column 22. "
  // --interstitial-unit ID" is 24, already past the column, so its text follows after 2 spaces.
  line += std::string(line.size() + 2 <= kTextColumn ? kTextColumn - line.size() : 2, ' ');
  std::string entry;
  bool lineHasWords = false;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    // The 1 is the space before the word. The first word of a line is placed whatever its length,
    // so one wider than the line runs over instead of leaving an empty line.
    if (lineHasWords && line.size() + 1 + word.size() > kWidth) {
      entry += line + "\n";
      line = std::string(kTextColumn, ' ');
      lineHasWords = false;
    }
    line += (lineHasWords ? " " : "") + word;
    lineHasWords = true;
  }
  return entry + line + "\n";
}

// Beyond the modes of the table: a flag that means something only beside another, and what a
// replay takes from its recording instead of the command line. An error, not a silent no-op.
std::string CombinationProblem(const std::set<std::string, std::less<>>& given) {
  // Sees only flags from the command line, so a ROPEFALL_BANNER_UNIT variable beside --replay is
  // no error.
  const auto has = [&](std::string_view flag) { return given.contains(flag); };
  if (has("--display-jitter") && !has("--display-rate")) return "--display-jitter needs --display-rate";
  if (has("--until") && !has("--replay")) return "--until stops a replay: add --replay FILE";
  if (!has("--replay")) return {};
  for (const char* flag : {"--fixed-step", "--ad-fail", "--social-fail", "--banner-unit", "--interstitial-unit",
                           "--rewarded-unit"})
    if (has(flag)) return std::string(flag) + ": a replay plays with what it was recorded with";
  if (has("--seed") && !has("--bot"))
    return "--seed: a replay plays with what it was recorded with (beside --bot NAME it seeds the bot that plays on)";
  for (const char* flag : {"--screenshot-state", "--frames"})
    if (has(flag)) return std::string(flag) + ": a replay's screenshot draws where it stops (--until SECONDS)";
  if (has("--seconds") && !has("--bot"))
    return "--seconds: a replay ends where its session did (--until stops it earlier; --bot NAME plays on after it)";
  return {};
}

}  // namespace

std::optional<std::string> ProcessEnvironment(std::string_view name) {
  // getenv needs a terminated string, which a string_view does not promise, hence the copy. A
  // variable set to nothing answers an empty string, not nullopt; ParseOptions treats both as not
  // set.
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// Stops at the first problem; the result then carries the options read so far along with the
// error, so callers must look at `error` first. A flag given twice is applied twice and the last
// value stands: "--seed 1 --seed 2" gives 2.
ParseResult ParseOptions(const std::vector<std::string>& arguments, const Environment& environment) {
  ParseResult result;
  std::set<std::string, std::less<>> given;
  const auto fail = [&](std::string error) {
    result.error = std::move(error);
    return result;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::optional<std::string> inlineValue;
    // Splits at the first '=', so "--report=a=b" names the file "a=b". The value is taken before
    // `name` is cut, as both come from the same string.
    if (const auto eq = name.find('='); eq != std::string::npos && name.starts_with("--")) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const Flag* flag = FindFlag(name);
    if (!flag) return fail("unknown option '" + arguments[i] + "' (see --help)");
    std::string value;
    if (!flag->valueName.empty()) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
        // The increment steps over the value so that the loop does not read it as a flag. A single
        // dash does not mark an option: "--seed -5" takes -5, which the seed's own check then
        // refuses.
        value = arguments[++i];
      } else if (i + 1 < arguments.size()) {
        return fail(name + " needs a value, not the option '" + arguments[i + 1] + "' after it");
      } else {
        return fail(name + " needs a value");
      }
    } else if (inlineValue) {
      return fail(name + " takes no value");
    }
    if (std::string expected = flag->apply(result.options, value); !expected.empty())
      return fail(name + " '" + value + "': expected " + expected);
    given.insert(name);
  }
  const Options& options = result.options;
  // The mode is judged only now because a later argument can change it: "--report r.json
  // --headless" is fine, although the mode was still Window when --report was read. --help and
  // --version skip this check.
  if (!options.showHelp && !options.showVersion) {
    const RunMode mode = options.Mode();
    for (const Flag& flag : Flags())
      if (given.contains(flag.name) && (flag.modes & Modes(mode)) == 0)
        return fail(flag.name + " does not work " + ModePhrase(mode));
  }
  if (std::string problem = CombinationProblem(given); !problem.empty()) return fail(std::move(problem));
  for (const Flag& flag : Flags()) {
    // Calling an empty std::function would throw, so a caller can pass one to read no variables.
    // Variables do not enter `given` and so do not meet the mode check: an ad unit set there does
    // not stop --print-tuning.
    if (flag.environment.empty() || given.contains(flag.name) || !environment) continue;
    const std::optional<std::string> value = environment(flag.environment);
    if (!value || value->empty()) continue;  // an empty variable counts as not set
    if (std::string expected = flag.apply(result.options, *value); !expected.empty())
      return fail(flag.environment + " '" + *value + "': expected " + expected);
  }
  return result;
}

// --screenshot wins over --headless; given together, --headless is then refused by ParseOptions,
// as its row names only the headless mode.
RunMode Options::Mode() const {
  if (printTuning) return RunMode::PrintTuning;
  if (!screenshot.empty()) return RunMode::Screenshot;
  return headless ? RunMode::Headless : RunMode::Window;
}

std::vector<std::string> FlagNames() {
  std::vector<std::string> names;
  for (const Flag& flag : Flags()) names.push_back(flag.name);
  return names;
}

ModeSet FlagModes(std::string_view name) {
  const Flag* flag = FindFlag(name);
  return flag ? flag->modes : 0;
}

// A field that is not empty counts as given, which holds because Path refuses an empty value.
std::vector<OutputFlag> OutputFlags(const Options& options) {
  std::vector<OutputFlag> outputs;
  for (const Flag& flag : Flags())
    if (flag.output && !(options.*flag.output).empty()) outputs.push_back({flag.name, options.*flag.output});
  return outputs;
}

std::string HelpText() {
  std::string text = "Usage: ropefall [options]\n";
  for (const Flag& flag : Flags()) text += HelpEntry(flag);
  return text;
}

// A variable set to an empty text is passed over like a missing one. With neither, the folder is
// relative to the working directory.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "ropefall";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "ropefall";
  return "ropefall-data";
}

}  // namespace program
