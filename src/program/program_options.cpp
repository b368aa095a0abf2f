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

struct Flag {
  std::string name;
  std::string valueName;  // empty: the flag takes no value
  std::string help;
  std::string defaultText;  // shown as "(default ...)"
  std::string environment;  // read when the flag is not on the command line
  Apply apply;
};

Apply Switch(bool Options::*field) {
  return [field](Options& o, const std::string&) {
    o.*field = true;
    return std::string();
  };
}

Apply Path(std::filesystem::path Options::*field, std::string expected) {
  return [field, expected](Options& o, const std::string& v) {
    if (v.empty()) return expected;
    o.*field = v;
    return std::string();
  };
}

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
  const std::string maxSeconds = std::to_string(static_cast<long long>(kMaxSeconds));
  using vesk::framework::utility::FloatText;
  const std::string stepRange = FloatText(kMinFixedStep) + " to " + FloatText(kMaxFixedStep);
  return std::vector<Flag>{
      {"--headless", "", "no window, no sound; one step per frame, as fast as the machine goes", "", "",
       Switch(&Options::headless)},
      {"--seconds", "S", "stop after S simulated seconds, at most " + maxSeconds, "", "",
       [maxSeconds](Options& o, const std::string& v) {
         const auto seconds = ParseNumber<double>(v);
         if (!seconds || !(*seconds > 0.0 && *seconds <= kMaxSeconds))
           return "a number of seconds above 0 and at most " + maxSeconds;
         o.seconds = *seconds;
         return std::string();
       }},
      {"--fixed-step", "DT", "the game's step in seconds, " + stepRange + ", whatever the screen's rate", "1/60", "",
       [stepRange](Options& o, const std::string& v) {
         const auto step = ParseNumber<float>(v);
         if (!step || !(*step >= kMinFixedStep && *step <= kMaxFixedStep)) return "a step in seconds from " + stepRange;
         o.fixedStep = *step;
         return std::string();
       }},
      {"--seed", "N", "seed of the random generator", "1", "",
       [](Options& o, const std::string& v) {
         const auto seed = ParseNumber<std::uint32_t>(v);
         if (!seed) return std::string("a whole number from 0 to 4294967295");
         o.seed = *seed;
         return std::string();
       }},
      {"--data-dir", "DIR", "where preferences and logs live", "$XDG_DATA_HOME/ropefall or ~/.local/share/ropefall", "",
       Path(&Options::dataDir, "a folder path")},
      {"--report", "FILE", "write a JSON report of the run at exit", "", "", Path(&Options::report, "a file path")},
      {"--events", "FILE",
       "write the play's events (tears, sales, purchases, records, ...) as JSON lines in play time when the run ends",
       "", "", Path(&Options::events, "a file path")},
      {"--bot", "NAME",
       "headless player profile: idle (never taps), tapper (taps every 0.2 s), player (taps, sells at the cap, buys "
       "all it can), casual (bursts of taps, late sales, sessions of a few minutes, each a restart from the save), "
       "engaged (steady taps, sells by a rule, skips upgrades that pay nothing)",
       "", "",
       [](Options& o, const std::string& v) {
         if (!FindDefaultProfile(v)) return "one of " + Joined(ProfileNames());
         o.bot = v;
         return std::string();
       }},
      {"--tuning", "FILE", "JSON object of scene values and profile settings that override the defaults for this run",
       "", "", Path(&Options::tuning, "a file path")},
      {"--print-tuning", "", "print every scene value and profile setting (with --tuning: the values in force) and exit",
       "", "", Switch(&Options::printTuning)},
      {"--ad-fail", "", "every ad load fails", "", "",
       [](Options& o, const std::string&) {
         o.sdk.ads.loadsFail = true;
         return std::string();
       }},
      {"--social-fail", "", "the social network's initialisation fails", "", "",
       [](Options& o, const std::string&) {
         o.sdk.socialFails = true;
         return std::string();
       }},
      {"--banner-unit", "ID", "banner ad unit", AdSettings::kDefaultBannerUnit, "ROPEFALL_BANNER_UNIT",
       AdUnit(&AdSettings::bannerUnit)},
      {"--interstitial-unit", "ID", "interstitial ad unit", AdSettings::kDefaultInterstitialUnit,
       "ROPEFALL_INTERSTITIAL_UNIT", AdUnit(&AdSettings::interstitialUnit)},
      {"--rewarded-unit", "ID", "rewarded ad unit", AdSettings::kDefaultRewardedUnit, "ROPEFALL_REWARDED_UNIT",
       AdUnit(&AdSettings::rewardedUnit)},
      {"--screenshot", "FILE", "draw offscreen (no display needed) and write the frame as a PNG", "", "",
       Path(&Options::screenshot, "a PNG file path")},
      {"--frames", "N", "frames (one step each) to run before the screenshot", std::to_string(kDefaultScreenshotFrames), "",
       [](Options& o, const std::string& v) {
         const auto frames = ParseNumber<std::uint64_t>(v);
         if (!frames || *frames == 0) return std::string("a positive whole number of frames");
         o.frames = *frames;
         return std::string();
       }},
      {"--screenshot-state", "NAME", "the moment to draw: " + Joined(ScreenshotScript::StateNames()),
       Options().screenshotState, "",
       [](Options& o, const std::string& v) {
         if (!ScreenshotScript::Make(v, 1)) return "one of " + Joined(ScreenshotScript::StateNames());
         o.screenshotState = v;
         return std::string();
       }},
      {"--display-rate", "HZ",
       "with --headless: frames a second of a screen to stand in for; the game still advances by --fixed-step",
       "", "",
       [](Options& o, const std::string& v) {
         const auto rate = ParseNumber<double>(v);
         if (!rate || !(*rate >= kMinDisplayRate && *rate <= kMaxDisplayRate)) return std::string("frames a second from 1 to 1000");
         o.displayRate = *rate;
         return std::string();
       }},
      {"--display-jitter", "SECONDS", "with --display-rate: each frame up to this much longer or shorter, at random",
       "", "",
       [](Options& o, const std::string& v) {
         const auto jitter = ParseNumber<double>(v);
         if (!jitter || !(*jitter >= 0.0 && *jitter <= kMaxDisplayJitter)) return std::string("seconds from 0 to 1");
         o.displayJitter = *jitter;
         return std::string();
       }},
      {"--record", "FILE", "write the session's replay (its start and every input) at exit", "", "",
       Path(&Options::record, "a file path")},
      {"--replay", "FILE",
       "play a recorded session again (in the window, or with --headless), ending in its state; status 1 if the game "
       "differs (the step is said), 2 for a damaged file or another build's; with --bot, NAME plays on after it",
       "", "", Path(&Options::replay, "a replay file")},
      {"--until", "SECONDS", "with --replay: stop at this game time (with --screenshot: draw that moment)", "", "",
       [](Options& o, const std::string& v) {
         const auto seconds = ParseNumber<double>(v);
         if (!seconds || !(*seconds >= 0.0 && *seconds <= kMaxSeconds)) return std::string("a game time in seconds");
         o.until = *seconds;
         return std::string();
       }},
      {"--version", "", "print the version and exit", "", "", Switch(&Options::showVersion)},
      {"--help", "", "print this text and exit", "", "", Switch(&Options::showHelp)},
  };
}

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
  if (!flag.environment.empty() || !flag.defaultText.empty()) {
    text += " (";
    if (!flag.environment.empty()) text += "or " + flag.environment + (flag.defaultText.empty() ? "" : "; ");
    if (!flag.defaultText.empty()) text += "default " + flag.defaultText;
    text += ")";
  }
  std::string line = "  " + flag.name + (flag.valueName.empty() ? "" : " " + flag.valueName);
  line += std::string(line.size() + 2 <= kTextColumn ? kTextColumn - line.size() : 2, ' ');
  std::string entry;
  bool lineHasWords = false;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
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

// A flag that the mode of the run would ignore is an error, not a silent no-op.
std::string ModeProblem(const Options& options, const std::set<std::string, std::less<>>& given) {
  const auto has = [&](std::string_view flag) { return given.contains(flag); };
  if (has("--display-rate") && !options.headless)
    return "--display-rate stands in for a screen in a headless run: add --headless (a window runs at its screen's rate)";
  if (has("--display-jitter") && !has("--display-rate")) return "--display-jitter needs --display-rate";
  if (has("--until") && !has("--replay")) return "--until stops a replay: add --replay FILE";
  if (options.printTuning)
    for (const std::string& name : given)
      if (name != "--print-tuning" && name != "--tuning")
        return "--print-tuning prints the tables and exits; only --tuning goes with it, not " + name;
  if (has("--events") && has("--screenshot")) return "--events records a game played; a --screenshot run plays none";
  if (has("--tuning") && (has("--record") || has("--replay")))
    return "--tuning: a recording keeps no tuning, so a tuned game is neither recorded nor replayed";
  if (!has("--replay")) return {};
  for (const char* flag : {"--seed", "--fixed-step", "--ad-fail", "--social-fail", "--banner-unit", "--interstitial-unit",
                           "--rewarded-unit"})
    if (has(flag)) return std::string(flag) + ": a replay plays with what it was recorded with";
  for (const char* flag : {"--screenshot-state", "--frames"})
    if (has(flag)) return std::string(flag) + ": a replay's screenshot draws where it stops (--until SECONDS)";
  if (has("--bot") && !options.headless) return "--bot plays on after a replay in a headless run: add --headless";
  if (has("--seconds") && !has("--bot"))
    return "--seconds: a replay ends where its session did (--until stops it earlier; --bot NAME plays on after it)";
  return {};
}

}  // namespace

std::optional<std::string> ProcessEnvironment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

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
  if (std::string problem = ModeProblem(result.options, given); !problem.empty()) return fail(std::move(problem));
  for (const Flag& flag : Flags()) {
    if (flag.environment.empty() || given.contains(flag.name) || !environment) continue;
    const std::optional<std::string> value = environment(flag.environment);
    if (!value || value->empty()) continue;  // an empty variable counts as not set
    if (std::string expected = flag.apply(result.options, *value); !expected.empty())
      return fail(flag.environment + " '" + *value + "': expected " + expected);
  }
  return result;
}

std::string HelpText() {
  std::string text = "Usage: ropefall [options]\n";
  for (const Flag& flag : Flags()) text += HelpEntry(flag);
  return text;
}

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "ropefall";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "ropefall";
  return "ropefall-data";
}

}  // namespace program
