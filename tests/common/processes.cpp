#include "processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include "vxtest.h"

extern char** environ;

namespace vxtest {

int spawn_and_wait(const std::string& program, const std::vector<std::string>& args, const std::string& in,
                   const std::string& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> all = args;
  std::string path = program;
  std::vector<char*> argv = {path.data()};
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int wstatus = 0;
  if (waitpid(pid, &wstatus, 0) != pid) return -1;
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

process_result run_process(const std::string& program, const std::vector<std::string>& args, const std::string& input) {
  std::ofstream("stdin.txt") << input;
  process_result r;
  r.status = spawn_and_wait(program, args, "stdin.txt", "stdout.txt");
  EXPECT_NE(r.status, -1) << program << " could not be started or did not exit";
  r.out = read_file("stdout.txt");
  return r;
}

void place_program(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::create_hard_link(from, to, ec);
  if (ec) std::filesystem::copy_file(from, to);
}

}  // namespace vxtest
