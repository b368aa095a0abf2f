/*
 * Keeps a one-line progress bar on standard error, redrawn in place, and drawn only when that is a
 * terminal. Finished runs are counted through Done, whose redraws are limited to one per 100
 * milliseconds; Say and Finish force one. Messages from Say are printed with or without a
 * terminal.
 */
#include "lab/progress.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace lab {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBarWidth = 30;

}  // namespace

std::string Duration(double seconds) {
  // Rounds first, so 59.6 gives 1:00 and 3725 gives 1:02:05; a negative time counts as 0.
  const long long whole = std::llround(std::max(0.0, seconds));
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

Progress::Progress(std::size_t total)
    : total_(total), terminal_(::isatty(STDERR_FILENO) == 1), started_(Clock::now()), drawn_(started_) {}

double Progress::ElapsedSeconds() const { return std::chrono::duration<double>(Clock::now() - started_).count(); }

void Progress::Done(bool failed) {
  ++done_;
  if (failed) ++failed_;
  Draw();
}

void Progress::Draw(bool force) {
  if (!terminal_) return;
  const Clock::time_point now = Clock::now();
  if (!force && now - drawn_ < std::chrono::milliseconds(100)) return;
  drawn_ = now;
  const double share = total_ ? static_cast<double>(done_) / static_cast<double>(total_) : 1.0;
  // Rounded down, so the bar is full only when all runs are done.
  const int filled = static_cast<int>(share * kBarWidth);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar += std::string(static_cast<std::size_t>(kBarWidth - filled), '.');
  std::string left = "?";
  // Assumes the remaining runs finish at the average pace so far: 10 of 40 done in 60 seconds
  // leaves 3:00.
  if (done_ > 0) left = Duration(ElapsedSeconds() / static_cast<double>(done_) * static_cast<double>(total_ - done_));
  std::fprintf(stderr, "\r\033[K[%s] %zu/%zu runs%s, %s left", bar.c_str(), done_, total_,
               failed_ ? (", " + std::to_string(failed_) + " failed").c_str() : "", left.c_str());
  std::fflush(stderr);
}

void Progress::Say(const std::string& line) {
  if (terminal_) std::fprintf(stderr, "\r\033[K");
  std::fprintf(stderr, "%s\n", line.c_str());
  Draw(true);
}

void Progress::Finish() {
  if (!terminal_) return;
  Draw(true);
  std::fprintf(stderr, "\n");
}

}  // namespace lab
