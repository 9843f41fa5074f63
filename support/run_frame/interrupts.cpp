#include "run_frame/interrupts.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "run_frame/left_files.h"

namespace vxintr {
namespace {

std::string absolute_name(std::string_view name) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(std::string(name), ec);
  return ec ? std::string(name) : p.lexically_normal().string();
}

// Only calls that are safe in a signal handler.  A name is removed only
// while it is still the file that was noted: another file that has taken
// it since is left alone.  The names are kept as the run gave them, so a
// name relative to the current directory still reaches its file after the
// directory was renamed (the run never changes its current directory).
void remove_files() {
  for (auto& s : st.files) {
    if (!s.used) continue;
    const char* name = s.name;
    struct stat sb;
    const bool same =
        ::lstat(name, &sb) == 0 && S_ISREG(sb.st_mode) &&
        (!s.known || (static_cast<uint64_t>(sb.st_dev) == s.dev && static_cast<uint64_t>(sb.st_ino) == s.ino));
    if (same && (s.temporary || sb.st_size == 0)) ::unlink(name);
    s.used = 0;
  }
}

// The line that says why the run ended: on standard output, or for a
// closed pipe on the standard error stream, since what reads the output
// has gone.
void say_interrupted(int sig) {
  static const char line[] = "\n (The program was interrupted.)\n";
  static const char closed[] = "\n (The program was interrupted: its standard output was closed.)\n";
  [[maybe_unused]] const ssize_t n = sig == SIGPIPE ? ::write(STDERR_FILENO, closed, sizeof closed - 1)
                                                    : ::write(STDOUT_FILENO, line, sizeof line - 1);
}

void on_signal(int sig) {
  // Past the naming of the outputs the write that raised it just fails.
  if (sig == SIGPIPE && st.named) return;
  remove_files();
  say_interrupted(sig);
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

}  // namespace

void install() {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigfillset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

namespace {
// Frees the slots of NAME but KEEP (null: all).
void drop(std::string_view name, const state::slot* keep = nullptr) {
  const std::string n = absolute_name(name);
  for (auto& s : st.files)
    if (&s != keep && s.used && (name == s.name || n == absolute_name(s.name))) s.used = 0;
}
}  // namespace

void note(std::string_view name, bool temporary) {
  const std::string n(name);
  if (n.empty() || n.size() >= static_cast<std::size_t>(name_room) || n.find('\0') != std::string::npos) return;
  struct stat sb;
  const bool known = ::lstat(n.c_str(), &sb) == 0;
  // The new slot is filled before the old one of the name is freed, so
  // that a signal that comes in between (a file noted again outside held
  // signals, as a working file) finds the file in one of them.
  state::slot* filled = nullptr;
  // With every slot in use, the old one of the name is given up first.
  if (std::none_of(std::begin(st.files), std::end(st.files), [](const state::slot& s) { return !s.used; })) drop(n);
  for (auto& s : st.files) {
    if (s.used) continue;
    std::memcpy(s.name, n.c_str(), n.size() + 1);
    s.temporary = temporary ? 1 : 0;
    s.known = known ? 1 : 0;
    s.dev = known ? static_cast<uint64_t>(sb.st_dev) : 0;
    s.ino = known ? static_cast<uint64_t>(sb.st_ino) : 0;
    s.used = 1;
    filled = &s;
    break;
  }
  if (filled) drop(n, filled);
  // Also on the list of the run's files that a later run reads if this
  // one is killed outright.
  vxleft::noted(n, temporary);
}

void forget(std::string_view name) {
  drop(name);
  vxleft::forgotten(name);
}

signals_held::signals_held() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&set, sig);
  pthread_sigmask(SIG_BLOCK, &set, &old_);
}

signals_held::~signals_held() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

void remove_noted() { remove_files(); }

void outputs_named() { st.named = 1; }
bool past_outputs() { return st.named != 0; }

void output_closed() {
  remove_files();
  say_interrupted(SIGPIPE);
  ::_exit(128 + SIGPIPE);
}

}  // namespace vxintr
