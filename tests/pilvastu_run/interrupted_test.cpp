// A run ended by Ctrl-C, a termination request or a closed pipe leaves
// none of its temporary or empty working files, whatever it was doing, and
// its status is not 0 (it ends by the signal).
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "pilvastu_run.h"

namespace {

namespace fs = std::filesystem;

class interrupted : public pilvastu_test::run {
 protected:
  void SetUp() override {
    run::SetUp();
    place_program_here();
    write_inputs(3);
  }
  static std::vector<std::string> names() {
    std::vector<std::string> n;
    for (const auto& f : fs::directory_iterator(".")) n.push_back(f.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }
};

TEST_F(interrupted, AnInterruptedRunRemovesItsWorkingFiles) {
  const std::vector<std::string> inputs = names();
  struct row {
    const char* what;
    std::string input, ready;
    int sig;
    std::vector<std::string> made;  // what the run had made when it was stopped
  };
  const row rows[] = {
      {"at the options screen", "", "Your selection >", SIGINT, {"vxxx1.log"}},
      {"at the prompt for an output's name",
       "\ni.dis\nbasedata.har\nweights.txt\no.har\n",
       "NEW DATA FILE WITH LOGICAL NAME 'summary'",
       SIGTERM,
       {"vxxx1.log", "i.dis.", "o.har.", "vxxx1.rdt", "vxxx1-assert-arith-fail.har"}},
      {"the same at Ctrl-C",
       "\ni.dis\nbasedata.har\nweights.txt\no.har\n",
       "NEW DATA FILE WITH LOGICAL NAME 'summary'",
       SIGINT,
       {"i.dis.", "o.har."}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    const vxtest::interrupted_result r = vxtest::interrupt_process("./pilvastu", {}, c.input, c.ready, c.sig);
    EXPECT_TRUE(r.by_signal) << r.status << "\n" << r.out;
    EXPECT_EQ(r.status, c.sig);
    EXPECT_NE(r.out.find("(The program was interrupted.)"), std::string::npos) << r.out;
    for (const std::string& m : c.made) {
      bool found = false;
      for (const std::string& b : r.before) found = found || b.rfind(m, 0) == 0;
      EXPECT_TRUE(found) << m << " was not made before the signal";
    }
    fs::remove("stdout.txt");
    EXPECT_EQ(names(), inputs);
  }
}

// `pilvastu -cmf pilvastu.cmf | head -1`: the run ends when it next writes
// to the pipe that nothing reads any more, as an interrupt ends it, and
// says so on the standard error stream; by SIGPIPE, or with status 141
// when it was started with SIGPIPE ignored (its write then fails).
TEST_F(interrupted, AClosedPipeEndsTheRunAsAnInterrupt) {
  write_cmf("");
  const std::vector<std::string> inputs = names();
  for (const bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE at its default");
    const vxtest::piped_result r = vxtest::closed_pipe_process("./pilvastu", {"-cmf", "pilvastu.cmf"}, "", ignored);
    EXPECT_EQ(r.by_signal, !ignored) << r.status << "\n" << r.err;
    EXPECT_EQ(r.status, ignored ? 128 + SIGPIPE : SIGPIPE) << r.err;
    EXPECT_NE(r.err.find("(The program was interrupted: its standard output was closed.)"), std::string::npos) << r.err;
    fs::remove("stdin.txt");
    fs::remove("stderr.txt");
    EXPECT_EQ(names(), inputs);
  }
}

}  // namespace
