// Shared helpers of the tests: a clean process state, captured terminal
// output and scripted terminal input, and the ERRMES of the calls under test.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "run_frame/fixed_text.h"
#include "run_frame/terminal.h"

namespace vxtest {

// A text without its trailing blanks: an ERRMES or another fixed-width text
// as a test compares it.
inline std::string trimmed(std::string_view s) { return std::string(vx::rtrim(s)); }
// Is the text all blanks (an ERRMES after a call that went well)?
inline bool blank(std::string_view s) { return vx::rtrim(s).empty(); }
// The driver's ERRMES after a call that went well: 70 blanks.
inline const std::string blank_errmes(70, ' ');

// Collects the lines written to it.
class capture final : public vxterm::sink {
 public:
  int32_t write_line(std::string_view line) override {
    lines.emplace_back(line);
    return 0;
  }
  // All lines, each followed by "\n".
  std::string text() const;
  void clear() { lines.clear(); }
  std::vector<std::string> lines;
};

// Answers read_line from a list of lines, then end of input.
class script final : public vxterm::source {
 public:
  int32_t read_line(std::string& line) override;
  std::deque<std::string> answers;
};

// A fixture that starts every test from the state at load, with the
// run-control state at its start-up values, the terminal captured and the
// clock fixed at 5 June 2013 14:03:09.  It holds an ERRMES of the driver's
// 70 characters for the calls under test.
class fresh : public ::testing::Test {
 public:
  vx::ftext e{70};
  // ERRMES without its trailing blanks.
  std::string err() const { return trimmed(e); }

 protected:
  void SetUp() override;
  void TearDown() override;
  std::string out() const { return term.text(); }
  // Does the terminal output hold the text?
  bool printed(std::string_view text) const { return out().find(text) != std::string::npos; }
  // ERRMES blank, the terminal output and the internal-error mark cleared:
  // the state before the next row of a table of cases.
  void clean();
  capture term, errout;  // terminal output and error output
  script in;
};

// fresh, run inside a new empty temporary directory that is the current
// directory during the test and is removed with everything in it afterwards.
class in_temp_dir : public fresh {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string dir;  // absolute name of the directory

 private:
  std::string old_cwd_;
};

// A temporary working directory with its own directory "tmp" for the
// converted copies of files in the other record format (TEMP), and the day of
// the year that the names of those copies need.
class with_temp_copies : public in_temp_dir {
 protected:
  void SetUp() override;
};

// Takes a unit from the pool and connects a new empty temporary text file to
// it, bypassing the open routines.  Returns the unit; the path is set.
int32_t temp_unit(std::string& path);
// Opens a new formatted file NAME through the open routines, on a unit
// taken from the pool, and returns the unit; fails the test when it cannot.
int32_t open_new_text(const std::string& name);
// The whole content of a file.
std::string read_file(const std::string& path);

// Puts every module of the test program back to its state at load (no
// start-up): vx::reset_modules.
void reset_all();

}  // namespace vxtest
