/*
 * Starts child processes and watches them from one thread by polling. Each round of RunChildren
 * fills the free places from the queue, looks for a stop request, collects the children that
 * ended, kills those past their time limit and then sleeps briefly. The signal handler only raises
 * a flag that the loop reads, so all killing and reporting happens in the loop. RunChild is the
 * same loop with a single job.
 */
#include "lab/process_pool.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <thread>

extern char** environ;

namespace lab {
namespace {

using Clock = std::chrono::steady_clock;

// Shared by the signal handler and the polling loop. StopSignals clears it at the start of each
// RunChildren call, so a stop in an earlier call does not end the next one.
std::atomic<bool> stopAsked{false};

void OnStopSignal(int) { stopAsked = true; }

struct Running {
  std::size_t job;
  pid_t pid;
  Clock::time_point started;
  bool killedForTime = false;
};

// Starts a child; its pid, or -1 with the reason.
pid_t Start(const ChildJob& job, std::string& outProblem) {
  std::error_code ec;
  // The output file is opened with O_CREAT, which does not make missing folders. An error here is
  // not reported on its own; it shows when the file cannot be opened.
  std::filesystem::create_directories(job.outputFile.parent_path(), ec);
  std::vector<char*> argv;
  // These pointers borrow the job's own strings, so the job must stay alive until the spawn below
  // returns.
  for (const std::string& argument : job.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, job.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order added, so standard output is already the file here. Sharing one
  // open file also shares its write position, so the two streams do not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Group 0 gives the child a new process group whose id is its own pid. The kills below rely on
  // that: a negative pid reaches the child and whatever it started in that group.
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  // The program is not searched for in PATH. The error comes back as the return value, not in
  // errno.
  const int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    outProblem = std::string("cannot start ") + job.arguments.front() + ": " + std::strerror(error);
    return -1;
  }
  return pid;
}

ChildOutcome OutcomeOf(int status, const Running& running) {
  ChildOutcome outcome;
  outcome.wallSeconds = std::chrono::duration<double>(Clock::now() - running.started).count();
  // Tested first, because a child killed for its time would otherwise be reported as ended by
  // signal 9.
  if (running.killedForTime) {
    outcome.kind = ChildOutcome::Kind::TimeLimit;
  } else if (WIFEXITED(status)) {
    outcome.kind = ChildOutcome::Kind::Exited;
    outcome.code = WEXITSTATUS(status);
  } else {
    outcome.kind = ChildOutcome::Kind::Signalled;
    outcome.code = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  return outcome;
}

// Catches SIGINT and SIGTERM for as long as it lives and puts the previous handlers back on every
// way out of RunChildren.
class StopSignals {
 public:
  StopSignals() {
    stopAsked = false;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
  }
  ~StopSignals() {
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
  }

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
};

}  // namespace

std::string ChildOutcome::Text() const {
  switch (kind) {
    case Kind::Exited:
      return code == 0 ? "ok" : "exit " + std::to_string(code);
    case Kind::Signalled:
      return "signal " + std::to_string(code) + " (" + strsignal(code) + ")";
    case Kind::TimeLimit:
      return "time limit";
    case Kind::NotStarted:
      return "not started: " + problem;
  }
  return "?";
}

bool RunChildren(const std::vector<ChildJob>& jobs, int parallel,
                 const std::function<void(std::size_t job, const ChildOutcome& outcome)>& onDone,
                 const std::function<void()>& onWait) {
  const StopSignals signals;
  std::deque<std::size_t> waiting;
  for (std::size_t i = 0; i < jobs.size(); ++i) waiting.push_back(i);
  std::vector<Running> running;
  while (!waiting.empty() || !running.empty()) {
    // At least one place is kept even for a parallel of 0 or less; without it the queue would
    // never empty and the loop would not end.
    while (!stopAsked && !waiting.empty() && static_cast<int>(running.size()) < std::max(1, parallel)) {
      const std::size_t job = waiting.front();
      waiting.pop_front();
      std::string problem;
      const pid_t pid = Start(jobs[job], problem);
      if (pid < 0) {
        ChildOutcome outcome;
        // The kind stays NotStarted, its default. The job takes no place, so the next one is tried
        // at once.
        outcome.problem = problem;
        onDone(job, outcome);
        continue;
      }
      running.push_back({job, pid, Clock::now()});
    }
    if (stopAsked) {
      // All groups are killed before the first wait, so no child runs on while another is waited
      // for. The waits leave no zombies, and onDone is not called for these jobs.
      for (const Running& r : running) ::kill(-r.pid, SIGKILL);
      for (const Running& r : running) ::waitpid(r.pid, nullptr, 0);
      return false;
    }
    bool any = false;
    for (auto it = running.begin(); it != running.end();) {
      int status = 0;
      const pid_t done = ::waitpid(it->pid, &status, WNOHANG);
      if (done == it->pid) {
        // Copied because erase destroys the entry, which onDone still needs. Erase also returns
        // the next entry, so the step at the loop's end is skipped.
        const Running finished = *it;
        it = running.erase(it);
        onDone(finished.job, OutcomeOf(status, finished));
        any = true;
        continue;
      }
      const double elapsed = std::chrono::duration<double>(Clock::now() - it->started).count();
      if (!it->killedForTime && elapsed > jobs[it->job].timeLimitSeconds) {
        ::kill(-it->pid, SIGKILL);
        // The child stays in the list until a later check collects it; the mark prevents a second
        // kill and sets its verdict.
        it->killedForTime = true;
      }
      ++it;
    }
    if (onWait) onWait();
    // Sleeps only when nothing ended in this round, so a freed place is filled without delay.
    if (!any) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

ChildOutcome RunChild(const ChildJob& job) {
  ChildOutcome outcome;
  bool finished = false;
  RunChildren({job}, 1, [&](std::size_t, const ChildOutcome& o) {
    outcome = o;
    finished = true;
  }, nullptr);
  // A stop signal ends the loop without calling onDone, so the outcome reads "not started:
  // stopped" even if the child was already running.
  if (!finished) outcome.problem = "stopped";
  return outcome;
}

}  // namespace lab
