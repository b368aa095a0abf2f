#pragma once
// Where the run's own outputs may go: never onto the game's files in the data folder (the save,
// its backup, the log and the SDKs' files), never onto each other, never onto a folder or a
// device.
#include <filesystem>
#include <string>

namespace program {

// Empty when the events file can go at path; else why not.
std::string CheckEventsPath(const std::filesystem::path& events, const std::filesystem::path& report,
                            const std::filesystem::path& dataDir);

}  // namespace program
