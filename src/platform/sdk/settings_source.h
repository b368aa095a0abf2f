#pragma once
// Where the SDK stand-ins read their settings: the command line first, then environment
// variables. Options are written "--name value" or "--name=value"; arguments this source does
// not ask about are left alone (the host parses them).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class SettingsSource {
 public:
  using Environment = std::function<std::optional<std::string>(std::string_view name)>;

  // Reads the process environment.
  static std::optional<std::string> ProcessEnvironment(std::string_view name);

  explicit SettingsSource(std::vector<std::string> args, Environment environment = ProcessEnvironment);
  static SettingsSource FromMain(int argc, const char* const* argv, Environment environment = ProcessEnvironment);

  // The option's value, else the environment variable's, else empty. An option with no value
  // or an empty one is reported in the log and ignored.
  std::optional<std::string> Value(std::string_view option, std::string_view environmentName) const;

  // True when the bare option is on the command line.
  bool Flag(std::string_view option) const;

 private:
  std::optional<std::string> OptionValue(std::string_view option) const;

  std::vector<std::string> args_;
  Environment environment_;
};

}  // namespace sdk
