#include "host/terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include "host/terminal/raw_mode.h"

namespace gormelax {
namespace {

// Ends that come from outside, and faults of the program itself.
constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kNoted[] = {SIGTSTP, SIGCONT, SIGWINCH};

// What the handlers share with the host; signal handlers reach nothing else.
struct Record {
  bool installed = false;
  int pipe[2] = {-1, -1};
  std::atomic<bool> resized{false};
  std::atomic<bool> continued{false};
  std::atomic<pid_t> along{0};
  struct sigaction old[NSIG] = {};
};
Record record;
static_assert(std::atomic<bool>::is_always_lock_free, "handlers may only touch lock-free atomics");
static_assert(std::atomic<pid_t>::is_always_lock_free, "handlers may only touch lock-free atomics");

void Wake() noexcept {
  const int saved = errno;
  const char byte = 1;
  (void)!write(record.pipe[1], &byte, 1);
  errno = saved;
}

void OnEnd(int sig) {
  raw_mode::GiveBack(true);
  sigaction(sig, &record.old[sig], nullptr);
  raise(sig);  // delivered with the old disposition once this handler returns
}

// A real fault strikes again when its instruction re-runs, now under the old handler; one
// sent by kill(2) has to be sent again.
void OnFault(int sig, siginfo_t* info, void*) {
  raw_mode::GiveBack(true);
  sigaction(sig, &record.old[sig], nullptr);
  if (info->si_code <= 0) raise(sig);
}

void Install(int sig, void (*handler)(int), struct sigaction* old = nullptr) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, old);
}

void InstallForFault(int sig) {
  struct sigaction action = {};
  action.sa_sigaction = OnFault;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  sigaction(sig, &action, &record.old[sig]);
}

void OnSuspend(int) {
  const int saved = errno;
  // The command's group has no shell to stop it, and a SIGTSTP to it would be discarded.
  const pid_t along = record.along.load();
  if (along > 0) kill(-along, SIGSTOP);
  raw_mode::GiveBack(true);
  // Stop for real, with the default action, then come back here when continued.
  struct sigaction ours;
  struct sigaction stop = {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  sigprocmask(SIG_BLOCK, &set, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  // The command goes on only once the host finds the game in the foreground again.
  record.continued = true;
  Wake();
  errno = saved;
}

void OnContinue(int) {
  record.continued = true;
  Wake();
}

void OnResize(int) {
  record.resized = true;
  Wake();
}

}  // namespace

SignalWatch::SignalWatch() {
  if (record.installed) throw std::logic_error("one signal watch at a time");
  if (pipe2(record.pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error("cannot make the signal pipe");
  }
  record.installed = true;
  record.resized = false;
  record.continued = false;
  for (int sig : kEnding) Install(sig, OnEnd, &record.old[sig]);
  for (int sig : kFaults) InstallForFault(sig);
  Install(SIGTSTP, OnSuspend, &record.old[SIGTSTP]);
  Install(SIGCONT, OnContinue, &record.old[SIGCONT]);
  Install(SIGWINCH, OnResize, &record.old[SIGWINCH]);
}

SignalWatch::~SignalWatch() {
  for (int sig : kEnding) sigaction(sig, &record.old[sig], nullptr);
  for (int sig : kFaults) sigaction(sig, &record.old[sig], nullptr);
  for (int sig : kNoted) sigaction(sig, &record.old[sig], nullptr);
  close(record.pipe[0]);
  close(record.pipe[1]);
  record.installed = false;
}

void SignalWatch::SuspendAlong(pid_t group) {
  record.along = group;
}

int SignalWatch::wake_fd() const {
  return record.pipe[0];
}

bool SignalWatch::Pending() const {
  return record.resized || record.continued;
}

SignalWatch::Events SignalWatch::Take() {
  char drain[64];
  while (read(record.pipe[0], drain, sizeof drain) > 0) {
  }
  Events events;
  events.resized = record.resized.exchange(false);
  events.continued = record.continued.exchange(false);
  return events;
}

}  // namespace gormelax
