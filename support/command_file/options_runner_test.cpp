// The options screen in a whole program: with -cmf, with -sti and with the
// answers piped to standard input.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vxtest.h"

// POSIX leaves the declaration of this variable to the program. posix_spawn below hands it on, so
// the runner gets the environment of the test.
extern char** environ;

namespace {

class OptionsRun : public vxtest::in_temp_dir {
 protected:
  struct result {
    int status = -1;
    std::string out;
  };
  // Runs the options runner with the arguments and the text as standard
  // input, in the test's directory.
  result run(const std::vector<std::string>& args, const std::string& input) {
    result r;
    // The unnamed stream is destroyed at the end of the statement, which closes the file, so the
    // text is complete on disk before the runner opens it.
    std::ofstream("runner-stdin.txt") << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "runner-stdin.txt", O_RDONLY, 0);
    // O_TRUNC clears the output of an earlier run in the same test. Standard error is not
    // redirected and so is not part of out.
    posix_spawn_file_actions_addopen(&actions, 1, "runner-stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = VX_OPTIONS_RUNNER;
    // argv holds pointers into these strings, so the copy must neither change nor go away before
    // the spawn. The list has to end with a null pointer.
    std::vector<std::string> all = args;
    std::vector<char*> argv = {program.data()};
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0) << program;
    // Without a child there is no pid to wait for; the status stays at -1.
    if (rc != 0) return r;
    int wstatus = 0;
    EXPECT_EQ(waitpid(pid, &wstatus, 0), pid);
    EXPECT_TRUE(WIFEXITED(wstatus));
    // The exit code has a meaning only after a normal exit. A runner ended by a signal gives -1.
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    r.out = vxtest::read_file("runner-stdout.txt");
    return r;
  }
  static int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
  }
};

TEST_F(OptionsRun, CommandFileOnTheCommandLine) {
  std::ofstream("model.cmf") << "method = euler ;\n";
  const result r = run({"-cmf", "model.cmf"}, "");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(count(r.out, "ZEPLA-GENERATED PROGRAM OPTIONS"), 1);
  // The menu is shown once, but with a Command file no selection is asked for.
  EXPECT_EQ(count(r.out, "Your selection >"), 0);
  EXPECT_NE(r.out.find("Finish option selection : Carriage return\n"), std::string::npos);
  EXPECT_NE(r.out.find("\n  (Taking inputs from a command file.)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  Command file in use: 1\n  Command file: model.cmf\n"), std::string::npos) << r.out;

  const result missing = run({"-cmf", "absent.cmf"}, "");
  EXPECT_EQ(missing.status, 1) << missing.out;
  EXPECT_EQ(count(missing.out, "ZEPLA-GENERATED PROGRAM OPTIONS"), 1);
  EXPECT_NE(missing.out.find("   (ERROR RETURN FROM ROUTINE: ZGCOP)\n   (E-Unable to open Command file)\n"),
            std::string::npos)
      << missing.out;
  EXPECT_EQ(missing.out.find("Command file in use"), std::string::npos);
}

TEST_F(OptionsRun, StoredInputFile) {
  std::ofstream("answers.sti") << "cpu\n";
  const result ok = run({"-sti", "answers.sti"}, "");
  // The Stored-input file ends before the empty answer.
  EXPECT_EQ(ok.status, 1) << ok.out;
  EXPECT_NE(ok.out.find("E--END OF FILE DURING READ"), std::string::npos) << ok.out;

  // The same answers with an empty line added. That line is the carriage return that finishes the
  // selection, so the run now ends with status 0.
  std::ofstream("answers.sti") << "cpu\n\n";
  const result done = run({"-sti", "answers.sti"}, "");
  EXPECT_EQ(done.status, 0) << done.out;
  EXPECT_NE(done.out.find(" Reporting CPU times\n"), std::string::npos);
  EXPECT_NE(done.out.find("  Reporting CPU times: 1\n"), std::string::npos) << done.out;

  // From a Stored-input file an invalid code ends the run with an error, although good answers
  // follow. The piped answers below may go on after one.
  std::ofstream("answers.sti") << "cpu\nxyz\n\n";
  const result bad = run({"-sti", "answers.sti"}, "");
  EXPECT_EQ(bad.status, 1) << bad.out;
  EXPECT_EQ(count(bad.out, "  Invalid option code\n"), 1);
  EXPECT_NE(bad.out.find("   (E-Unexpected input in non-recovery mode)\n"), std::string::npos) << bad.out;
}

TEST_F(OptionsRun, AnswersPipedToStandardInput) {
  // "cp" is refused and "cpu" taken. "dto" opens the display options, where "dpw" sets the width:
  // 69 is not kept and 150 is. The two empty lines leave that screen and then the main one, whose
  // heading therefore appears twice.
  const result r = run({}, "cp\ncpu\ndto\ndpw\n69\n150\n\n\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(count(r.out, "  Invalid option code\n"), 1);
  EXPECT_NE(r.out.find("  Reporting CPU times: 1\n  Display page width: 150\n"), std::string::npos) << r.out;
  EXPECT_EQ(count(r.out, "ZEPLA-GENERATED PROGRAM OPTIONS"), 2);

  // Standard input ends without the empty answer: the run ends with an
  // error, it never asks for ever.
  const result eof = run({}, "cp\n");
  EXPECT_EQ(eof.status, 1) << eof.out;
  EXPECT_EQ(count(eof.out, "  Invalid option code\n"), 1);
  // One prompt reads "cp" and the second meets the end of the input.
  EXPECT_EQ(count(eof.out, "Your selection >"), 2);
  EXPECT_NE(eof.out.find("E--END OF FILE DURING READ"), std::string::npos);
  const result eofdisplay = run({}, "dto\nxx\n");
  EXPECT_EQ(eofdisplay.status, 1) << eofdisplay.out;
  // Here the input ends inside the display options, so the error names the routine ZGCXO1.
  EXPECT_NE(eofdisplay.out.find("   (ERROR RETURN FROM ROUTINE: ZGCXO1)\n"), std::string::npos);
}

}  // namespace
