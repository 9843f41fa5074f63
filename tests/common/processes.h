// Starting a built program as a process, as a user would, from the test's
// current directory.
#pragma once

#include <string>
#include <vector>

namespace vxtest {

struct process_result {
  int status = -1;  // the exit status; -1 when the process did not exit
  std::string out;  // what it wrote to standard output and standard error
};

// Runs PROGRAM with ARGS in the current directory, its standard input read
// from the file IN and its standard output and error written to the file
// OUT, and waits for it.  Returns the exit status; -1 when the program could
// not be started or did not exit.
int spawn_and_wait(const std::string& program, const std::vector<std::string>& args, const std::string& in,
                   const std::string& out);

// Runs PROGRAM with ARGS in the current directory with INPUT as its
// standard input; its output goes through the file "stdout.txt" there.
// Fails the test when the program cannot be started.
process_result run_process(const std::string& program, const std::vector<std::string>& args,
                           const std::string& input = "");

// What a process ended by a signal showed, and how it ended.
struct interrupted_result {
  bool by_signal = false;           // ended by a signal (its number in status)
  int status = -1;                  // the signal, or the exit status
  std::string out;                  // what it wrote to standard output and error
  std::vector<std::string> before;  // the names in the directory just before the signal
};

// Runs PROGRAM with ARGS in the current directory, INPUT on its standard
// input (a pipe that stays open, so that the program waits for more), until
// what it has written (through the file "stdout.txt") contains READY; then
// sends it the signal SIG (SIGINT, SIGTERM, ... at their default in the
// process) and waits for it.  Fails the test when READY is not seen within
// a minute.
interrupted_result interrupt_process(const std::string& program, const std::vector<std::string>& args,
                                     const std::string& input, const std::string& ready, int sig);

// What a process whose standard output was a pipe closed early showed.
struct piped_result {
  bool by_signal = false;  // ended by a signal (its number in status)
  int status = -1;         // the signal, or the exit status
  std::string read;        // what was read from its standard output before the pipe was closed
  std::string err;         // what it wrote to standard error
};

// Runs PROGRAM with ARGS in the current directory, INPUT on its standard
// input, its standard output a pipe of which the first line is read before
// the pipe is closed (as `PROGRAM ARGS | head -1` does); its standard error
// goes through the file "stderr.txt".  With IGNORE_SIGPIPE the program is
// started with SIGPIPE ignored (as some service managers start programs),
// else at its default.  Waits for the program to end.
piped_result closed_pipe_process(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& input, bool ignore_sigpipe);

// Places the built program FROM at TO (a hard link where the file system
// allows one, else a copy), for tests that run a program beside files of
// their own: the program finds its auxiliary files by its own path.  A
// sanitized program is over 100 MB, so a copy for each test is most of
// such a test's cost.
void place_program(const std::string& from, const std::string& to);

}  // namespace vxtest
