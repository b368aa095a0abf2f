#include "program/program_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "program/bots/bot.h"
#include "program/screenshot_script.h"

namespace program {
namespace {

template <class Number>
std::optional<Number> ParseNumber(const std::string& text) {
  Number value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

struct OptionSpec {
  bool takesValue;
  // Applies the value; answers an error text, empty when fine.
  std::function<std::string(Options&, const std::string&)> apply;
};

const std::map<std::string, OptionSpec>& Specs() {
  // The SDK stand-ins read their settings from the command line themselves (sdk::SettingsSource);
  // here they are only accepted and checked.
  const auto sdkFlag = [](Options&, const std::string&) { return std::string(); };
  const auto adUnit = [](Options&, const std::string& v) { return v.empty() ? std::string("an ad unit id") : std::string(); };
  static const std::map<std::string, OptionSpec> specs = {
      {"--headless", {false, [](Options& o, const std::string&) { o.headless = true; return std::string(); }}},
      {"--seconds",
       {true,
        [](Options& o, const std::string& v) {
          const auto seconds = ParseNumber<double>(v);
          if (!seconds || !std::isfinite(*seconds) || *seconds <= 0.0) return std::string("a positive number of seconds");
          o.seconds = *seconds;
          return std::string();
        }}},
      {"--fixed-step",
       {true,
        [](Options& o, const std::string& v) {
          const auto step = ParseNumber<float>(v);
          if (!step || !std::isfinite(*step) || *step <= 0.0f || *step > 1.0f)
            return std::string("a step in seconds above 0 and at most 1");
          o.fixedStep = *step;
          return std::string();
        }}},
      {"--seed",
       {true,
        [](Options& o, const std::string& v) {
          const auto seed = ParseNumber<std::uint32_t>(v);
          if (!seed) return std::string("a whole number from 0 to 4294967295");
          o.seed = *seed;
          return std::string();
        }}},
      {"--data-dir",
       {true,
        [](Options& o, const std::string& v) {
          if (v.empty()) return std::string("a folder path");
          o.dataDir = v;
          return std::string();
        }}},
      {"--report",
       {true,
        [](Options& o, const std::string& v) {
          if (v.empty()) return std::string("a file path");
          o.report = v;
          return std::string();
        }}},
      {"--bot",
       {true,
        [](Options& o, const std::string& v) {
          if (!MakeBot(v)) {
            std::string names;
            for (const std::string& name : BotNames()) names += (names.empty() ? "" : ", ") + name;
            return "one of " + names;
          }
          o.bot = v;
          return std::string();
        }}},
      {"--ad-fail", {false, sdkFlag}},
      {"--social-fail", {false, sdkFlag}},
      {"--banner-unit", {true, adUnit}},
      {"--interstitial-unit", {true, adUnit}},
      {"--rewarded-unit", {true, adUnit}},
      {"--screenshot",
       {true,
        [](Options& o, const std::string& v) {
          if (v.empty()) return std::string("a PNG file path");
          o.screenshot = v;
          return std::string();
        }}},
      {"--frames",
       {true,
        [](Options& o, const std::string& v) {
          const auto frames = ParseNumber<std::uint64_t>(v);
          if (!frames || *frames == 0) return std::string("a positive whole number of frames");
          o.frames = *frames;
          return std::string();
        }}},
      {"--screenshot-state",
       {true,
        [](Options& o, const std::string& v) {
          if (!ScreenshotScript::Make(v, 1)) {
            std::string names;
            for (const std::string& name : ScreenshotScript::StateNames()) names += (names.empty() ? "" : ", ") + name;
            return "one of " + names;
          }
          o.screenshotState = v;
          return std::string();
        }}},
      {"--help", {false, [](Options& o, const std::string&) { o.showHelp = true; return std::string(); }}},
      {"--version", {false, [](Options& o, const std::string&) { o.showVersion = true; return std::string(); }}},
  };
  return specs;
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& arguments) {
  ParseResult result;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string flag = arguments[i];
    std::optional<std::string> inlineValue;
    if (const auto eq = flag.find('='); eq != std::string::npos && flag.starts_with("--")) {
      inlineValue = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
    }
    const auto spec = Specs().find(flag);
    if (spec == Specs().end()) {
      result.error = "unknown option '" + arguments[i] + "' (see --help)";
      return result;
    }
    std::string value;
    if (spec->second.takesValue) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        result.error = flag + " needs a value";
        return result;
      }
    } else if (inlineValue) {
      result.error = flag + " takes no value";
      return result;
    }
    if (std::string problem = spec->second.apply(result.options, value); !problem.empty()) {
      result.error = flag + " '" + value + "': expected " + problem;
      return result;
    }
  }
  return result;
}

std::string HelpText() {
  return "Usage: ropefall [options]\n"
         "  --headless          no window, no sound, a fixed step per frame\n"
         "  --seconds S         stop after S simulated seconds\n"
         "  --fixed-step DT     simulation step in seconds (default 1/60)\n"
         "  --seed N            seed of the random generator (default 1)\n"
         "  --data-dir DIR      where preferences and logs live\n"
         "                      (default $XDG_DATA_HOME/ropefall or ~/.local/share/ropefall)\n"
         "  --report FILE       write a JSON report of the run at exit\n"
         "  --bot NAME          headless scripted player: idle (never taps), tapper (taps every 0.2 s),\n"
         "                      player (taps, sells, buys ball kinds and income upgrades)\n"
         "  --ad-fail           every ad load fails\n"
         "  --social-fail       the social network's initialisation fails\n"
         "  --banner-unit ID    banner ad unit (or ROPEFALL_BANNER_UNIT; default house-banner)\n"
         "  --interstitial-unit ID  interstitial ad unit (or ROPEFALL_INTERSTITIAL_UNIT)\n"
         "  --rewarded-unit ID  rewarded ad unit (or ROPEFALL_REWARDED_UNIT)\n"
         "  --screenshot FILE   draw offscreen (no display needed) and write the frame as a PNG\n"
         "  --frames N          frames to run before the screenshot (default 60)\n"
         "  --screenshot-state NAME  the moment to draw: start (default), warning, tear, settings,\n"
         "                      interstitial\n"
         "  --version           print the version and exit\n"
         "  --help              print this text and exit\n";
}

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "ropefall";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "ropefall";
  return "ropefall-data";
}

}  // namespace program
