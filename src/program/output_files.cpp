#include "program/output_files.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "engine/preference_store.h"
#include "files/whole_file.h"
#include "program/program_options.h"
#include "program/session/session_files.h"
#include "sdk/analytics/analytics_log.h"
#include "sdk/social/social_client.h"

namespace program {
namespace {

namespace fs = std::filesystem;

struct OwnFile {
  const char* name;
  const char* what;
};

// The files the game keeps in its data folder, with what they are. Each also has companions that
// begin with its name: a rotated log (".1"), a damaged save kept aside (".damaged-1"), a temporary.
// The window's sessions are kept in a folder of their own (session/session_files.h).
constexpr OwnFile kOwnFiles[] = {
    {engine::PreferenceStore::kBackupName, "the save's last good copy"},
    {engine::PreferenceStore::kFileName, "the save"},
    {kLogFileName, "the log"},
    {sdk::analytics::AnalyticsLog::kFileName, "the analytics events"},
    {sdk::social::SocialClient::kFileName, "the social network's events"},
};

// What of the game's own the path would write over; empty when nothing (or no data folder: a
// replay plays on a scratch folder of its own).
std::string OwnFileAt(const fs::path& path, const fs::path& dataDir) {
  if (dataDir.empty()) return {};
  const fs::path target = files::WriteTarget(path);
  for (const OwnFile& own : kOwnFiles)
    if (files::SameFile(target, dataDir / own.name)) return own.what;  // a hard link too
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  if (files::SameFile(folder, dataDir / kSessionsFolder)) return "a kept session";
  const std::string name = target.filename().string();
  if (!files::SameFile(folder, dataDir)) return {};
  for (const OwnFile& own : kOwnFiles)
    if (name.starts_with(own.name)) return own.what;
  return {};
}

}  // namespace

std::string CheckOutputFlags(const Options& options, const fs::path& dataDir) {
  const std::vector<OutputFlag> outputs = OutputFlags(options);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const OutputFlag& output = outputs[i];
    const std::string named = output.flag + " '" + output.path.string() + "'";
    if (const std::string own = OwnFileAt(output.path, dataDir); !own.empty()) return named + " would write over " + own;
    for (std::size_t j = 0; j < i; ++j)
      if (files::SameFile(outputs[j].path, output.path)) return named + " is the file of " + outputs[j].flag + " too";
    if (const std::string problem = files::CheckWholeFile(output.path); !problem.empty()) return named + " " + problem;
  }
  return {};
}

void ReportUnwrittenOutput(const std::string& flag, const fs::path& path, const std::string& problem) {
  std::fprintf(stderr, "ropefall: %s '%s' %s\n", flag.c_str(), path.c_str(), problem.c_str());
}

bool KeepTheSave(engine::PreferenceStore& prefs) {
  if (prefs.Flush()) return true;
  const fs::path save = prefs.Folder() / engine::PreferenceStore::kFileName;
  std::fprintf(stderr, "ropefall: the save %s %s; this run's progress is not kept\n", save.c_str(),
               prefs.LastWriteProblem().c_str());
  return false;
}

}  // namespace program
