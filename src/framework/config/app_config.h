#pragma once
// The application's configuration asset: names, package names and version numbers as the
// builds record them. Stored as a JSON file named after kDefaultAssetName (the members' names
// are the JSON keys; missing keys keep their defaults), readable with io::FileSystem::Load.
// Nothing in the game reads it at run time.
#include <string>

#include <nlohmann/json.hpp>

namespace vesk::framework::config {

struct AppConfig {
  static constexpr const char* kDefaultAssetName = "AppConfig";

  std::string AppName;
  std::string AndroidPackageName;
  std::string iOSPackageName;
  int Version = 0;
  int Feature = 0;
  int BuildCount = 0;
  int iOSBuildNumber = 0;
  int AndroidBuildNumber = 0;

  bool operator==(const AppConfig&) const = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AppConfig, AppName, AndroidPackageName, iOSPackageName, Version,
                                                Feature, BuildCount, iOSBuildNumber, AndroidBuildNumber)

}  // namespace vesk::framework::config
