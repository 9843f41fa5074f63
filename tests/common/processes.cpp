/*
 * Starts programs with posix_spawn and waits for them, with standard streams arranged for three
 * kinds of run: files throughout, an input pipe held open until a signal has ended the program,
 * and an output pipe closed after its first line. Apart from spawn_and_wait, whose caller names
 * the files, the runs use fixed file names in the working directory, so two runs there must not
 * overlap.
 */
#include "processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include "vxtest.h"

extern char** environ;

namespace vxtest {

namespace {

// The program's name and arguments as posix_spawn takes them (the texts
// owned here, argv ended by a null pointer).
struct spawn_args {
  std::string path;
  std::vector<std::string> all;
  std::vector<char*> argv;
  // argv points into path and all, so it is filled once both are complete. A copy of this struct
  // would still point at the texts of the first one.
  spawn_args(const std::string& program, const std::vector<std::string>& args) : path(program), all(args) {
    argv.push_back(path.data());
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
  }
};

}  // namespace

// Returns the exit status, 0 to 255, or -1 when the program did not start, could not be waited for
// or was ended by a signal.
int spawn_and_wait(const std::string& program, const std::vector<std::string>& args, const std::string& in,
                   const std::string& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in the order added, so 1 is already the output file here. Sharing one file
  // offset, the two streams do not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  spawn_args a(program, args);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, a.path.c_str(), &actions, nullptr, a.argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int wstatus = 0;
  if (waitpid(pid, &wstatus, 0) != pid) return -1;
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

process_result run_process(const std::string& program, const std::vector<std::string>& args, const std::string& input) {
  // The temporary stream closes at the end of this statement, so the input is on disk before the
  // program starts.
  std::ofstream("stdin.txt") << input;
  process_result r;
  r.status = spawn_and_wait(program, args, "stdin.txt", "stdout.txt");
  EXPECT_NE(r.status, -1) << program << " could not be started or did not exit";
  r.out = read_file("stdout.txt");
  return r;
}

interrupted_result interrupt_process(const std::string& program, const std::vector<std::string>& args,
                                     const std::string& input, const std::string& ready, int sig) {
  interrupted_result r;
  int fds[2];
  // Close-on-exec keeps these two descriptors out of the program; the copy made at descriptor 0
  // does not carry the flag. Otherwise the program would hold the write end of its own input and
  // never see it end.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe";
    return r;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The signals at their default in the program, whatever this process does
  // with them.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t def;
  sigemptyset(&def);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&def, s);
  posix_spawnattr_setsigdefault(&attr, &def);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  spawn_args a(program, args);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, a.path.c_str(), &actions, &attr, a.argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(fds[0]);
  if (rc != 0) {
    close(fds[1]);
    ADD_FAILURE() << program << " could not be started";
    return r;
  }
  if (!input.empty()) {
    EXPECT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  }
  bool seen = false;
  // Up to 6000 looks 10 ms apart give the program about a minute. If the text never shows, the
  // test fails but the signal is still sent.
  for (int k = 0; k < 6000 && !seen; ++k) {
    seen = read_file("stdout.txt").find(ready) != std::string::npos;
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(seen) << "never showed: " << ready << "\n" << read_file("stdout.txt");
  // Listed before the signal, while the program has not yet had to clean up.
  for (const auto& f : std::filesystem::directory_iterator(".")) r.before.push_back(f.path().filename().string());
  kill(pid, sig);
  int wstatus = 0;
  EXPECT_EQ(waitpid(pid, &wstatus, 0), pid);
  // Held open until now: closed earlier, it would give the program an end of input, and it might
  // exit by itself before the signal.
  close(fds[1]);
  r.by_signal = WIFSIGNALED(wstatus);
  // status holds either a signal number or an exit status. SIGINT and exit(2) both give 2, and
  // by_signal tells them apart.
  r.status = r.by_signal ? WTERMSIG(wstatus) : WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  r.out = read_file("stdout.txt");
  return r;
}

piped_result closed_pipe_process(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& input, bool ignore_sigpipe) {
  piped_result r;
  std::ofstream("stdin.txt") << input;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe";
    return r;
  }
  // The smallest pipe (one page): a program that shows more than that
  // waits at its next write until the first line is read and the pipe
  // closed, so the write meets the closed pipe however slowly this process
  // runs (with a larger pipe the whole output may be written before).
  fcntl(fds[0], F_SETPIPE_SZ, 4096);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "stdin.txt", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  // Errors go to a file of their own, so they can still be read once the output pipe is closed.
  posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t def;
  sigemptyset(&def);
  // Left out of the set when it is to be ignored, since the spawn would otherwise put it back to
  // its default.
  if (!ignore_sigpipe) sigaddset(&def, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &def);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  // An ignored signal stays ignored in the program started.
  struct sigaction ign {
  }, old{};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  if (ignore_sigpipe) sigaction(SIGPIPE, &ign, &old);
  spawn_args a(program, args);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, a.path.c_str(), &actions, &attr, a.argv.data(), environ);
  // Put back right after the spawn, whether or not it succeeded, so this process ignores the
  // signal only briefly.
  if (ignore_sigpipe) sigaction(SIGPIPE, &old, nullptr);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // While this copy of the write end stayed open, a program that ended without showing a newline
  // would leave the read below waiting forever.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    ADD_FAILURE() << program << " could not be started";
    return r;
  }
  char c = 0;
  // One byte at a time takes no more than the first line out of the pipe, so the rest keeps it
  // full.
  while (read(fds[0], &c, 1) == 1) {
    r.read.push_back(c);
    if (c == '\n') break;
  }
  // With the last read end gone, the program's next write raises SIGPIPE or, where that is
  // ignored, fails with EPIPE.
  close(fds[0]);
  int wstatus = 0;
  EXPECT_EQ(waitpid(pid, &wstatus, 0), pid);
  r.by_signal = WIFSIGNALED(wstatus);
  r.status = r.by_signal ? WTERMSIG(wstatus) : WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  r.err = read_file("stderr.txt");
  return r;
}

void place_program(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::create_hard_link(from, to, ec);
  // A hard link cannot cross file systems, hence the copy. This form throws on failure, also when
  // the target already exists.
  if (ec) std::filesystem::copy_file(from, to);
}

}  // namespace vxtest
