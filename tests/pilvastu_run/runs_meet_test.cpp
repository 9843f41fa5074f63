// Runs that meet: a run holds the work file of its Command file (ROOT.exs)
// for as long as it lives, so that a second run of the Command file in
// the same directory is refused before it changes any file, also when both
// start at once; a run ended by a signal or a closed pipe removes it; one
// that a killed run left stops no later run; a user's file of that name
// is never written over.  A first run is kept alive, holding its work
// file, by its standard output: a pipe of one page that the test does not
// read until it is done with the run.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pilvastu_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Starts ./pilvastu ARGS with the signals that the test runner may ignore
// at their defaults, its standard input from nothing and its standard
// output and error to OUT (-1: to nothing); posix_spawn's answer.
int spawn(const std::vector<std::string>& args, int out, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (out >= 0) {
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, out, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t def;
  sigemptyset(&def);
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&def, s);
  posix_spawnattr_setsigdefault(&attr, &def);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  std::vector<std::string> all = {"./pilvastu"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return rc;
}

// A run of ./pilvastu whose standard output and error go to a pipe of one
// page that is not read: the run stops at the write that finds it full,
// well after it has taken its work file, and goes on only when drained.
class held_run {
 public:
  explicit held_run(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    fcntl(fds[0], F_SETPIPE_SZ, 4096);
    capacity_ = fcntl(fds[0], F_GETPIPE_SZ);
    const int rc = spawn(args, fds[1], pid_);
    close(fds[1]);
    out_fd_ = fds[0];
    if (rc != 0) {
      pid_ = -1;
      ADD_FAILURE() << "pilvastu could not be started";
    }
  }
  held_run(const held_run&) = delete;
  held_run& operator=(const held_run&) = delete;
  ~held_run() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      finish();
    }
    if (out_fd_ >= 0) close(out_fd_);
  }
  int fd() const { return out_fd_; }
  // Waits (at most a minute) until the run waits to write to its full
  // pipe, where it stays until the pipe is read: what it has made by then
  // stays as it is.  (Where the system does not say what a process waits
  // for, a pipe full for a second will do.)
  bool wait_blocked() const {
    for (int k = 0, full = 0; k < 6000; ++k) {
      int queued = 0;
      const bool is_full = ioctl(out_fd_, FIONREAD, &queued) == 0 && queued >= capacity_;
      const std::string wchan = vxtest::read_file("/proc/" + std::to_string(pid_) + "/wchan");
      if (is_full && wchan.find("pipe_write") != std::string::npos) return true;
      if (is_full && (wchan.empty() || wchan == "0") && ++full >= 100) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Waits (at most a minute) until the run has ended, not yet reaped, or
  // waits to write to its full pipe.
  bool wait_blocked_or_ended() const {
    for (int k = 0; k < 6000; ++k) {
      const std::string stat = vxtest::read_file("/proc/" + std::to_string(pid_) + "/stat");
      const std::size_t paren = stat.rfind(')');
      if (paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z') return true;
      int queued = 0;
      const std::string wchan = vxtest::read_file("/proc/" + std::to_string(pid_) + "/wchan");
      if (ioctl(out_fd_, FIONREAD, &queued) == 0 && queued >= capacity_ &&
          wchan.find("pipe_write") != std::string::npos)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Sends the signal SIG.
  void signal(int sig) const { kill(pid_, sig); }
  // Reads what the run writes until it ends, and waits for it.
  void finish() {
    for (char buf[4096]; out_fd_ >= 0;) {
      const ssize_t n = read(out_fd_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    reap();
  }
  void reap() {
    if (pid_ <= 0) return;
    int wstatus = 0;
    EXPECT_EQ(waitpid(pid_, &wstatus, 0), pid_);
    pid_ = -1;
    by_signal = WIFSIGNALED(wstatus);
    status = by_signal ? WTERMSIG(wstatus) : WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }
  std::string out;
  bool by_signal = false;
  int status = -1;

 private:
  pid_t pid_ = -1;
  int out_fd_ = -1;
  int capacity_ = 4096;
};

// Waits (at most a minute) until the file NAME exists.
bool appears(const std::string& name) {
  for (int k = 0; k < 6000; ++k) {
    if (fs::exists(fs::symlink_status(name))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Starts ./pilvastu ARGS, its output to nothing, and sends it SIG as soon
// as the file NAME of the current directory has the EVENT (IN_CREATE: it
// appears; IN_MODIFY: it is first written), as a user or the system might
// at that moment.  SEEN tells whether it came before the run ended.
struct signalled_run {
  bool seen = false, by_signal = false;
  int status = -1;
};
signalled_run signal_at(const std::vector<std::string>& args, const std::string& name, uint32_t event, int sig) {
  signalled_run r;
  const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (watch < 0 || inotify_add_watch(watch, ".", event) < 0) {
    ADD_FAILURE() << "no inotify";
    return r;
  }
  pid_t pid = -1;
  const int rc = spawn(args, -1, pid);
  if (rc != 0) {
    close(watch);
    ADD_FAILURE() << "pilvastu could not be started";
    return r;
  }
  int wstatus = 0;
  bool reaped = false;
  // Watched until the event comes or the run ends (at most two minutes).
  for (int k = 0; k < 1200 && !r.seen && !reaped; ++k) {
    pollfd p{watch, POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      alignas(inotify_event) char buf[8192];
      const ssize_t n = read(watch, buf, sizeof buf);
      for (ssize_t at = 0; n > 0 && at < n && !r.seen;) {
        const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
        if (ev->len > 0 && name == ev->name) {
          kill(pid, sig);
          r.seen = true;
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
      }
    }
    if (!r.seen) reaped = waitpid(pid, &wstatus, WNOHANG) == pid;
  }
  close(watch);
  if (!reaped) {
    if (!r.seen) kill(pid, SIGKILL);
    EXPECT_EQ(waitpid(pid, &wstatus, 0), pid);
  }
  r.by_signal = WIFSIGNALED(wstatus);
  r.status = r.by_signal ? WTERMSIG(wstatus) : WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return r;
}

// Drains the runs' pipes together until both have ended.
void finish_both(held_run& a, held_run& b) {
  held_run* runs[2] = {&a, &b};
  bool open[2] = {true, true};
  while (open[0] || open[1]) {
    pollfd p[2];
    for (int k = 0; k < 2; ++k) p[k] = {open[k] ? runs[k]->fd() : -1, POLLIN, 0};
    if (poll(p, 2, 60000) <= 0) break;
    for (int k = 0; k < 2; ++k) {
      if (!open[k] || !(p[k].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      const ssize_t n = read(runs[k]->fd(), buf, sizeof buf);
      if (n <= 0)
        open[k] = false;
      else
        runs[k]->out.append(buf, static_cast<std::size_t>(n));
    }
  }
  a.reap();
  b.reap();
}

// The extra statements of a run that writes its EXS file.
const std::string extra_statements = "xfile (new) xx \"x.har\" ;\nxwrite NATIONAL to file xx header \"NAT1\" ;\n";

class runs_meet : public pilvastu_test::run {
 protected:
  void SetUp() override {
    run::SetUp();
    place_program_here();
    write_inputs(3);
  }
  // Every file in the directory with what it holds (the program's files
  // and the terminal's left out).
  static std::map<std::string, std::string> files() {
    std::map<std::string, std::string> m;
    for (const auto& f : fs::directory_iterator(".")) {
      const std::string n = f.path().filename().string();
      if (n.rfind("pilvastu", 0) == 0 && (n == "pilvastu" || n == "pilvastu.axs" || n == "pilvastu.axt")) continue;
      if (n == "stdin.txt" || n == "stdout.txt" || n == "stderr.txt") continue;
      m[n] = f.is_regular_file() ? vxtest::read_file(n) : std::string("(not a file)");
    }
    return m;
  }
  // The names of the files that differ between A and B.
  static std::vector<std::string> changed(const std::map<std::string, std::string>& a,
                                          const std::map<std::string, std::string>& b) {
    std::vector<std::string> d;
    for (const auto& [k, v] : a)
      if (!b.count(k) || b.at(k) != v) d.push_back(k);
    for (const auto& [k, v] : b)
      if (!a.count(k)) d.push_back(k);
    return d;
  }
  static std::vector<std::string> names() {
    std::vector<std::string> n;
    for (const auto& [k, v] : files()) n.push_back(k);
    return n;
  }
};

// A second run of a running Command file is refused before it writes a
// thing: the first run's new Command file, its log, its outputs and its
// temporary files are as the first run made them, the refused run leaves
// no log of its own (not even PROGRAM-stopped.log) and says why on the
// terminal, also with -los; the first run then ends as it would have.
TEST_F(runs_meet, ASecondRunOfARunningCommandFileChangesNothing) {
  write_cmf("", "plain.cmf");
  std::string named = pilvastu_inputs::command_file();
  named.replace(named.find("output.har"), 10, "out-<p1>.har");
  std::ofstream("a.cmf") << named;
  struct row {
    const char* what;
    std::vector<std::string> first, second;
    std::string exs, log, output;
  };
  const row rows[] = {
      {"a new Command file named by -newcmf=",
       {"-cmf", "a.cmf", "-p1=x", "-newcmf=new"},
       {"-cmf", "a.cmf", "-p1=y", "-newcmf=new"},
       "new.exs",
       "new.log",
       "out-x.har"},
      {"the log only, with -los",
       {"-cmf", "plain.cmf"},
       {"-cmf", "plain.cmf", "-los", "%cmf"},
       "plain.exs",
       "plain.log",
       "output.har"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    held_run first(c.first);
    ASSERT_TRUE(appears(c.exs));
    ASSERT_TRUE(first.wait_blocked());
    const std::map<std::string, std::string> before = files();
    const vxtest::process_result second = vxtest::run_process("./pilvastu", c.second);
    EXPECT_EQ(second.status, 1) << second.out;
    const std::size_t at = second.out.find("%% File '" + c.exs + "' already exists.");
    ASSERT_NE(at, std::string::npos) << second.out;
    EXPECT_NE(second.out.find("Another run of this Command file is using it", at), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("(E-Unable to open EXS file)", at), std::string::npos) << second.out;
    EXPECT_EQ(second.out.find("Output has also been written to log file"), std::string::npos) << second.out;
    EXPECT_EQ(changed(files(), before), std::vector<std::string>{});

    first.finish();
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("(Output has also been written to log file '" + c.log + "'.)"), std::string::npos)
        << first.out;
    const std::string log = vxtest::read_file(c.log);
    EXPECT_NE(log.find("(The program has completed without error.)"), std::string::npos) << log;
    EXPECT_EQ(log.find("already exists"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(c.output));
    EXPECT_FALSE(fs::exists(c.exs));
    EXPECT_FALSE(fs::exists("pilvastu-stopped.log"));
  }
  const std::string newcmf = vxtest::read_file("new.cmf");
  EXPECT_NE(newcmf.find("out-x.har"), std::string::npos) << newcmf;
  EXPECT_FALSE(fs::exists("out-y.har"));
}

// A run through another name of a running Command file (a symbolic or a
// hard link, which has a work file of another name) is refused like a
// second run of the name itself, in both orders, and changes no file: the
// work file of its own name that it found, left by a killed run, stays
// as it was.  A run that goes on from a new Command file (-newcmf=) holds
// that file; two such runs from one Command file go on together.
TEST_F(runs_meet, ARunThroughALinkOfARunningCommandFileIsRefused) {
  write_cmf("", "run.cmf");
  fs::create_symlink("run.cmf", "soft.cmf");
  fs::create_hard_link("run.cmf", "hard.cmf");
  fs::create_symlink("new.cmf", "to-new.cmf");
  struct row {
    const char* what;
    std::vector<std::string> first, second;
    std::string exs;   // the first run's work file
    std::string says;  // the refusal's first line; "" when the second run goes on
  };
  const std::string link = "' (a link to 'run.cmf') is in use.";
  const row rows[] = {
      {"a symbolic link, the file running",
       {"-cmf", "run.cmf"},
       {"-cmf", "soft.cmf"},
       "run.exs",
       "%% Command file 'soft.cmf" + link},
      {"a symbolic link running",
       {"-cmf", "soft.cmf"},
       {"-cmf", "run.cmf"},
       "soft.exs",
       "%% Command file 'run.cmf' is in use."},
      {"a hard link, the file running",
       {"-cmf", "run.cmf"},
       {"-cmf", "hard.cmf"},
       "run.exs",
       "%% Command file 'hard.cmf' is in use."},
      {"a hard link running",
       {"-cmf", "hard.cmf"},
       {"-cmf", "run.cmf"},
       "hard.exs",
       "%% Command file 'run.cmf' is in use."},
      {"a link of the new Command file",
       {"-cmf", "run.cmf", "-newcmf=new"},
       {"-cmf", "to-new.cmf"},
       "new.exs",
       "%% Command file 'to-new.cmf' (a link to 'new.cmf') is in use."},
      {"two new Command files of one",
       {"-cmf", "run.cmf", "-newcmf=new"},
       {"-cmf", "run.cmf", "-newcmf=other"},
       "new.exs",
       ""},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    held_run first(c.first);
    ASSERT_TRUE(appears(c.exs));
    ASSERT_TRUE(first.wait_blocked());
    // The second run's own work file as a killed run left it: marked, and
    // held by no one.
    const std::string own = c.second[1].substr(0, c.second[1].size() - 4) + ".exs";
    if (!c.says.empty()) fs::copy_file(c.exs, own);
    const std::map<std::string, std::string> before = files();
    const vxtest::process_result second = vxtest::run_process("./pilvastu", c.second);
    if (c.says.empty()) {
      EXPECT_EQ(second.status, 0) << second.out;
    } else {
      EXPECT_EQ(second.status, 1) << second.out;
      const std::size_t at = second.out.find(c.says);
      ASSERT_NE(at, std::string::npos) << second.out;
      EXPECT_NE(second.out.find("Another run is using this file as its Command file by another name", at),
                std::string::npos)
          << second.out;
      EXPECT_NE(second.out.find("(E-Unable to open EXS file)", at), std::string::npos) << second.out;
      EXPECT_EQ(second.out.find("Output has also been written to log file"), std::string::npos) << second.out;
      EXPECT_EQ(changed(files(), before), std::vector<std::string>{});
      fs::remove(own);
    }
    first.finish();
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_FALSE(fs::exists(c.exs));
  }
  EXPECT_TRUE(fs::is_symlink("soft.cmf"));
  EXPECT_EQ(vxtest::read_file("hard.cmf"), vxtest::read_file("run.cmf"));
}

// Two runs of one Command file started together, by one name or by a
// name and a link of it: one runs, the other is refused, each time, and
// no work file is left.
TEST_F(runs_meet, OfTwoRunsStartedAtOnceOneIsRefused) {
  write_cmf("");
  fs::create_symlink("pilvastu.cmf", "soft.cmf");
  struct row {
    const char* what;
    std::string a, b, says;
  };
  for (const row& c : {row{"one name", "pilvastu.cmf", "pilvastu.cmf", "Another run of this Command file is using it"},
                       row{"a name and a link", "pilvastu.cmf", "soft.cmf", "is in use."}}) {
    SCOPED_TRACE(c.what);
    for (int round = 1; round <= 5; ++round) {
      SCOPED_TRACE(round);
      held_run a({"-cmf", c.a}), b({"-cmf", c.b});
      // Neither pipe is read until each run has ended or waits at its full
      // pipe: the run that took the work file holds it there, however
      // slowly the other started.
      EXPECT_TRUE(a.wait_blocked_or_ended());
      EXPECT_TRUE(b.wait_blocked_or_ended());
      finish_both(a, b);
      const held_run& ran = a.status == 0 ? a : b;
      const held_run& refused = a.status == 0 ? b : a;
      EXPECT_EQ(ran.status, 0) << ran.out;
      EXPECT_EQ(refused.status, 1) << refused.out;
      EXPECT_NE(refused.out.find(c.says), std::string::npos) << refused.out;
      EXPECT_FALSE(fs::exists("pilvastu.exs"));
      EXPECT_FALSE(fs::exists("soft.exs"));
    }
  }
}

// A run with extra statements ended by Ctrl-C, a termination request or a
// hang-up while its EXS file is written removes it with its other files,
// and so does one whose standard output is closed early (`| head -1`).
TEST_F(runs_meet, AnInterruptedRunLeavesNoWorkFile) {
  write_cmf(extra_statements);
  const std::vector<std::string> inputs = names();
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    held_run r({"-cmf", "pilvastu.cmf"});
    ASSERT_TRUE(appears("pilvastu.exs"));
    ASSERT_TRUE(r.wait_blocked());
    r.signal(sig);
    r.finish();
    EXPECT_TRUE(r.by_signal) << r.status << "\n" << r.out;
    EXPECT_EQ(r.status, sig);
    EXPECT_NE(r.out.find("(The program was interrupted.)"), std::string::npos) << r.out;
    EXPECT_EQ(names(), inputs);
  }
  for (const bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "a closed pipe, SIGPIPE ignored" : "a closed pipe");
    const vxtest::piped_result r = vxtest::closed_pipe_process("./pilvastu", {"-cmf", "pilvastu.cmf"}, "", ignored);
    EXPECT_EQ(r.status, ignored ? 128 + SIGPIPE : SIGPIPE) << r.err;
    EXPECT_EQ(names(), inputs);
  }
}

// The work file of a run killed outright (SIGKILL, as a machine that loses
// power ends it) is left, but held by no one: the next run takes it over,
// runs as if it were not there and removes it at its end.
TEST_F(runs_meet, ARunAfterAKilledOneRunsNormally) {
  write_cmf(extra_statements);
  {
    held_run killed({"-cmf", "pilvastu.cmf"});
    ASSERT_TRUE(appears("pilvastu.exs"));
    killed.signal(SIGKILL);
    killed.finish();
    EXPECT_TRUE(killed.by_signal);
  }
  ASSERT_TRUE(fs::exists("pilvastu.exs"));
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    const vxtest::process_result r = vxtest::run_process("./pilvastu", {"-cmf", "pilvastu.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("(The program has completed without error.)"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("already exists"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists("x.har"));
    EXPECT_FALSE(fs::exists("pilvastu.exs"));
  }
}

// A user's file with the work file's name, which no run made (a text, a
// symbolic link, a directory, an input that the Command file names), stops
// the run before it writes a file (its log and its new Command file
// included) and stays as it was, as does what a link points to.
TEST_F(runs_meet, AUsersFileNamedLikeTheWorkFileIsKept) {
  write_cmf(extra_statements);
  std::string named = vxtest::read_file("pilvastu.cmf");
  named.replace(named.find("= weights.txt"), 13, "= named.exs");
  std::ofstream("named.cmf") << named;
  std::ofstream("mine.txt") << "the user's\n";
  struct row {
    const char* what;
    char kind;  // 'f' a file, 'l' a symbolic link to mine.txt, 'd' a directory, 'n' the Command file's input
    std::string says;
  };
  const std::string not_ours = "It is not a work file of a run of these programs, so the run leaves it";
  for (const row& c :
       {row{"a file", 'f', not_ours}, row{"a symbolic link", 'l', not_ours},
        row{"a directory", 'd', "The name is that of a directory, a device, a pipe or a socket,"},
        row{"an input of the Command file", 'n', "This is the data file with logical name 'weights' of this run,"}}) {
    SCOPED_TRACE(c.what);
    const std::string exs = c.kind == 'n' ? "named.exs" : "pilvastu.exs";
    if (c.kind == 'f') std::ofstream("pilvastu.exs") << "the user's\n";
    if (c.kind == 'l') fs::create_symlink("mine.txt", "pilvastu.exs");
    if (c.kind == 'd') fs::create_directory("pilvastu.exs");
    if (c.kind == 'n') fs::copy_file("weights.txt", "named.exs");
    const std::map<std::string, std::string> before = files();
    const std::string cmf = c.kind == 'n' ? "named.cmf" : "pilvastu.cmf";
    for (const bool newcmf : {false, true}) {
      SCOPED_TRACE(newcmf ? "with -newcmf=" : "");
      std::vector<std::string> args = {"-cmf", cmf};
      if (newcmf) args.push_back(c.kind == 'n' ? "-newcmf=named" : "-newcmf=pilvastu");
      const vxtest::process_result r = vxtest::run_process("./pilvastu", args);
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_NE(r.out.find(c.kind == 'd' ? "%% UNABLE TO CREATE NEW FILE '" + exs + "'."
                                         : "%% File '" + exs + "' already exists."),
                std::string::npos)
          << r.out;
      EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("Another run of this Command file is using it"), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("(E-Unable to open EXS file)"), std::string::npos) << r.out;
      // Nothing changed but the log that a stopped run keeps.
      std::map<std::string, std::string> after = files();
      after.erase("pilvastu-stopped.log");
      std::map<std::string, std::string> was = before;
      was.erase("pilvastu-stopped.log");
      EXPECT_EQ(changed(after, was), std::vector<std::string>{});
    }
    EXPECT_EQ(c.kind == 'l', fs::is_symlink("pilvastu.exs"));
    EXPECT_EQ(vxtest::read_file("mine.txt"), "the user's\n");
    fs::remove_all(exs);
  }
}

// A run whose directory is renamed while it goes on ends as it would have,
// its outputs under their names there, and leaves none of its work files
// or temporary files behind.
TEST_F(runs_meet, ARunWhoseDirectoryIsRenamedLeavesNoWorkFile) {
  write_cmf(extra_statements);
  const std::string moved = dir + "-moved";
  held_run r({"-cmf", "pilvastu.cmf"});
  ASSERT_TRUE(appears("pilvastu.exs"));
  // Renamed once the run has found its program's files (by their full
  // names), which it does before it waits at its full pipe.
  ASSERT_TRUE(r.wait_blocked());
  fs::rename(dir, moved);
  r.finish();
  EXPECT_EQ(r.status, 0) << r.out;
  std::vector<std::string> left;
  for (const auto& f : fs::directory_iterator(moved)) left.push_back(f.path().filename().string());
  std::sort(left.begin(), left.end());
  fs::rename(moved, dir);
  const std::vector<std::string> expected = {"basedata.har", "output.har",   "pilvastu",     "pilvastu.axs",
                                             "pilvastu.axt", "pilvastu.cmf", "pilvastu.dis", "pilvastu.log",
                                             "summary.txt",  "weights.txt",  "x.har"};
  EXPECT_EQ(left, expected);
}

// A closed pipe at the options screen (`sleep 3 | pilvastu | head -c 100`):
// the run stops when its standard input ends, meets the closed pipe with
// its closing lines and ends with status 141, leaving no file: not the
// log that a stopped run keeps otherwise.
TEST_F(runs_meet, AClosedPipeAtTheOptionsScreenLeavesNoLog) {
  const std::vector<std::string> inputs = names();
  int in[2], out[2];
  ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t def;
  sigemptyset(&def);
  sigaddset(&def, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &def);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  char name[] = "./pilvastu";
  char* argv[] = {name, nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, name, &actions, &attr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(in[0]);
  close(out[1]);
  // The first 100 bytes of the options screen, which the run shows before
  // it waits for an answer; then the pipe is closed, and the input ended.
  std::string read_part;
  for (char buf[100]; read_part.size() < 100;) {
    const ssize_t n = read(out[0], buf, 100 - read_part.size());
    if (n <= 0) break;
    read_part.append(buf, static_cast<std::size_t>(n));
  }
  EXPECT_EQ(read_part.size(), 100u);
  close(out[0]);
  close(in[1]);
  int wstatus = 0;
  ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGPIPE) << wstatus;
  EXPECT_NE(vxtest::read_file("stderr.txt").find("(The program was interrupted: its standard output was closed.)"),
            std::string::npos)
      << vxtest::read_file("stderr.txt");
  fs::remove("stderr.txt");
  EXPECT_EQ(names(), inputs);
}

// A run killed outright (SIGKILL: the out-of-memory killer, a machine
// that loses power) the moment its INF file appears leaves none that
// stops the next run: the file appears under its name only with its mark
// in it, which tells the next run that a run of these programs left it.
// A user's file of that name is still left as it is, and refused.
TEST_F(runs_meet, ARunKilledAsItsInfFileAppearsStopsNoLaterRun) {
  write_cmf("");
  for (int round = 1; round <= 5; ++round) {
    SCOPED_TRACE(round);
    const signalled_run killed = signal_at({"-cmf", "pilvastu.cmf"}, "pilvastu.inx", IN_CREATE, SIGKILL);
    ASSERT_TRUE(killed.seen);
    EXPECT_TRUE(killed.by_signal);
    const vxtest::process_result r = vxtest::run_process("./pilvastu", {"-cmf", "pilvastu.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("already exists"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists("pilvastu.inx"));
  }
  std::ofstream("pilvastu.inx") << "the user's\n";
  const vxtest::process_result r = vxtest::run_process("./pilvastu", {"-cmf", "pilvastu.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("%% File 'pilvastu.inx' already exists."), std::string::npos) << r.out;
  EXPECT_EQ(vxtest::read_file("pilvastu.inx"), "the user's\n");
}

// What runs killed outright leave does not pile up: each run killed while
// it goes on (its work files, temporary names, staged outputs and list of
// files made) is followed by a run that ends normally, and after them all
// the directory holds what one sound run leaves, beside the user's own
// files of the names that the runs use (vxxx1.log), which are never
// touched.  A user's file of the list's name is left as it is too: the
// runs then keep no list, and still end normally.
TEST_F(runs_meet, WhatKilledRunsLeaveDoesNotPileUp) {
  write_cmf(extra_statements);
  std::ofstream("vxxx1.log") << "the user's\n";
  const vxtest::process_result first = vxtest::run_process("./pilvastu", {"-cmf", "pilvastu.cmf"});
  ASSERT_EQ(first.status, 0) << first.out;
  const std::vector<std::string> sound = names();
  for (int round = 1; round <= 8; ++round) {
    SCOPED_TRACE(round);
    {
      held_run killed({"-cmf", "pilvastu.cmf"});
      ASSERT_TRUE(appears("pilvastu.exs"));
      ASSERT_TRUE(killed.wait_blocked());
      killed.signal(SIGKILL);
      killed.finish();
      EXPECT_TRUE(killed.by_signal);
    }
    EXPECT_NE(names(), sound);
    const vxtest::process_result r = vxtest::run_process("./pilvastu", {"-cmf", "pilvastu.cmf"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(names(), sound);
  }
  EXPECT_EQ(vxtest::read_file("vxxx1.log"), "the user's\n");
  std::ofstream("pilvastu.exl") << "the user's list\n";
  const vxtest::process_result r = vxtest::run_process("./pilvastu", {"-cmf", "pilvastu.cmf"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(vxtest::read_file("pilvastu.exl"), "the user's list\n");
}

// Runs of eight Command files started at one moment, each with its own
// outputs, are independent: each takes its temporary log under a name of
// its own by making the file, so that none deletes another's ("(Existing
// file 'vxxx1.log' has been deleted.)") or fails for it, and a user's
// file of such a name stays as it was.
TEST_F(runs_meet, RunsStartedTogetherKeepEachOthersTemporaryLogs) {
  std::string cmf = pilvastu_inputs::command_file();
  cmf.replace(cmf.find("output.har"), 10, "<cmf>.har");
  cmf.replace(cmf.find("summary.txt"), 11, "<cmf>.txt");
  for (int k = 0; k < 8; ++k) std::ofstream("c" + std::to_string(k) + ".cmf") << cmf;
  std::ofstream("vxxx1.log") << "the user's\n";
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::unique_ptr<held_run>> runs;
    for (int k = 0; k < 8; ++k)
      runs.push_back(std::make_unique<held_run>(std::vector<std::string>{"-cmf", "c" + std::to_string(k) + ".cmf"}));
    // Each waits at its full pipe or has ended before any is read.
    for (auto& r : runs) EXPECT_TRUE(r->wait_blocked_or_ended());
    for (auto& r : runs) {
      r->finish();
      EXPECT_EQ(r->status, 0) << r->out;
      EXPECT_EQ(r->out.find("(Existing file 'vxxx"), std::string::npos) << r->out;
    }
    for (int k = 0; k < 8; ++k) EXPECT_TRUE(fs::exists("c" + std::to_string(k) + ".har")) << k;
  }
  EXPECT_EQ(vxtest::read_file("vxxx1.log"), "the user's\n");
}

// A run interrupted (a termination request, a hang-up) as it first writes
// a work file that it made in its first milliseconds removes it with its
// other files: the file was known to the interrupt handler from the
// moment it existed.
TEST_F(runs_meet, ARunInterruptedInItsFirstWritesLeavesNoWorkFile) {
  write_cmf("");
  const std::vector<std::string> inputs = names();
  for (const char* file : {"pilvastu.el2", "pilvastu.rdt"})
    for (const int sig : {SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(file) + " " + std::to_string(sig));
      const signalled_run r = signal_at({"-cmf", "pilvastu.cmf"}, file, IN_MODIFY, sig);
      ASSERT_TRUE(r.seen);
      EXPECT_TRUE(r.by_signal);
      EXPECT_EQ(r.status, sig);
      EXPECT_EQ(names(), inputs);
    }
}

// An output directory renamed, and another made in its place, while the
// run writes into it: the run cannot give its outputs their names there,
// and leaves none of its temporary files in the directory it wrote into.
TEST_F(runs_meet, AnOutputDirectoryReplacedWhileTheRunWritesKeepsNoTemporaryFile) {
  std::string cmf = pilvastu_inputs::command_file();
  cmf.replace(cmf.find("output.har"), 10, "out/output.har");
  cmf.replace(cmf.find("summary.txt"), 11, "out/summary.txt");
  std::ofstream("pilvastu.cmf") << cmf << "display file = out/pilvastu.dis ;\n";
  fs::create_directory("out");
  held_run r({"-cmf", "pilvastu.cmf"});
  ASSERT_TRUE(r.wait_blocked());
  std::vector<std::string> staged;
  for (const auto& f : fs::directory_iterator("out")) staged.push_back(f.path().filename().string());
  EXPECT_EQ(staged.size(), 3u);
  fs::rename("out", "old");
  fs::create_directory("out");
  r.finish();
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(fs::is_empty("old"));
  EXPECT_TRUE(fs::is_empty("out"));
}

}  // namespace
