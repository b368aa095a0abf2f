/*
 * Decides when the recorded session goes to disk. AfterStep first lets the recorder take the step,
 * then serves a save that was asked for or else the periodic write; WriteNow and Finish write out
 * of turn. They share WriteSessionFile, which does nothing without a data folder.
 */
#include "program/session/session_keeper.h"

#include <algorithm>

#include "engine/log.h"
#include "files/regular_file.h"
#include "files/whole_file.h"

namespace program {

SessionKeeper::SessionKeeper(engine::Engine& engine, ReplayStart start, SessionKeeping keeping)
    : engine_(engine),
      recorder_(engine, std::move(start)),
      keeping_(std::move(keeping)),
      writeEvery_(std::max<std::uint64_t>(1, StepsIn(kSessionWriteSeconds, recorder_.Start().fixedStep))) {
  if (keeping_.dataDir) files_.emplace(*keeping_.dataDir);
  // The callback holds this, so the destructor has to clear it.
  engine_.App().saveSession = [this] { saveAsked_ = true; };
}

SessionKeeper::~SessionKeeper() { engine_.App().saveSession = nullptr; }

void SessionKeeper::AfterStep() {
  recorder_.AfterStep();
  if (saveAsked_) {
    // Asked for by a press during the step: saved after it, so the replay ends in a state it reaches.
    saveAsked_ = false;
    const std::string bytes = recorder_.Bytes();
    WriteSessionFile(bytes);
    if (files_) {
      engine::Log::Info("session saved as " + files_->Current().string() + "; ropefall --replay " +
                        files_->Current().string() + " plays it");
      if (keeping_.saved) keeping_.saved(files_->Current(), bytes);
    }
    return;
  }
  // The period is counted in engine frames, not wall time, and is at least 1, so the remainder is
  // never taken by zero.
  if (files_ && engine_.GetTime().FrameCount() % writeEvery_ == 0) WriteNow();
}

void SessionKeeper::WriteNow() {
  if (files_) WriteSessionFile(recorder_.Bytes());
}

void SessionKeeper::WriteSessionFile(const std::string& bytes) {
  if (!files_) return;
  const std::string problem = files_->Write(bytes);
  if (!problem.empty() && !failureSaid_)
    engine::Log::Warning("session: " + files_->Current().string() + " " + problem +
                         "; the game plays on without keeping it");
  // A write that succeeds clears the flag, so a later failure is logged again.
  failureSaid_ = !problem.empty();
}

// Both files get the same bytes, taken once. Trouble with the recent-sessions file reaches only
// the log, not the result.
std::string SessionKeeper::Finish() {
  const std::string bytes = recorder_.Bytes();
  WriteSessionFile(bytes);
  if (keeping_.recordFile.empty()) return {};
  return files::WriteWholeFile(keeping_.recordFile, bytes, files::WholeFileOptions::Synced());
}

}  // namespace program
