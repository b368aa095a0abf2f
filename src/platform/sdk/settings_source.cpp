/*
 * Looks a setting up in two places: the argument list copied at construction, then a replaceable
 * environment function. Value drives the lookup through OptionValue and treats an empty result as
 * missing, so a blank option falls through to the environment. Flag scans the same arguments on
 * its own.
 */
#include "sdk/settings_source.h"

#include <cstdlib>
#include <utility>

#include "engine/log.h"

namespace sdk {
namespace {

void ReportMissingValue(std::string_view option) {
  engine::Log::Warning(std::string("Setting ") + std::string(option) + " has no value; it is ignored");
}

}  // namespace

std::optional<std::string> SettingsSource::ProcessEnvironment(std::string_view name) {
  // getenv needs a terminated string, which a string_view does not promise, hence the temporary
  // copy.
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

SettingsSource::SettingsSource(std::vector<std::string> args, Environment environment)
    : args_(std::move(args)), environment_(std::move(environment)) {}

SettingsSource SettingsSource::FromMain(int argc, const char* const* argv, Environment environment) {
  std::vector<std::string> args;
  // argv[0] is the program, not an option.
  for (int i = 1; i < argc; ++i)
    if (argv[i] != nullptr) args.emplace_back(argv[i]);
  return SettingsSource(std::move(args), std::move(environment));
}

std::optional<std::string> SettingsSource::OptionValue(std::string_view option) const {
  std::optional<std::string> found;
  for (std::size_t i = 0; i < args_.size(); ++i) {
    const std::string_view arg = args_[i];
    if (arg == option) {
      // The next argument is the value unless it is another option.
      const bool hasNext = i + 1 < args_.size() && !args_[i + 1].starts_with("--");
      // An option without a value still overwrites an earlier one: "--name a --name" gives an
      // empty string, and Value then turns to the environment.
      found = hasNext ? args_[++i] : std::string();
    } else if (arg.size() > option.size() && arg.starts_with(option) && arg[option.size()] == '=') {
      // The '=' test keeps "--names=x" from matching "--name"; the size test before it keeps the
      // index in range.
      found = std::string(arg.substr(option.size() + 1));
    }
  }
  return found;  // the last occurrence wins, as with most command lines
}

std::optional<std::string> SettingsSource::Value(std::string_view option, std::string_view environmentName) const {
  if (std::optional<std::string> value = OptionValue(option)) {
    if (!value->empty()) return value;
    ReportMissingValue(option);
  }
  if (environment_) {
    if (std::optional<std::string> value = environment_(environmentName)) {
      if (!value->empty()) return value;
      ReportMissingValue(environmentName);
    }
  }
  return std::nullopt;
}

// Matches the whole argument, so "--flag=1" does not count as "--flag".
bool SettingsSource::Flag(std::string_view option) const {
  for (const std::string& arg : args_)
    if (arg == option) return true;
  return false;
}

}  // namespace sdk
