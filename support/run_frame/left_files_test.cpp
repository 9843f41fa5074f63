#include "run_frame/left_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_frame/held_files.h"
#include "run_frame/interrupts.h"
#include "vxtest.h"

namespace {

namespace fs = std::filesystem;

class LeftFiles : public vxtest::in_temp_dir {
 protected:
  static void make(const std::string& name, const std::string& bytes) { std::ofstream(name) << bytes; }
  // The run ends as a killed one does: its list stays, not removed, and no
  // lock holds it any more.
  static void killed() {
    ::close(vxleft::st.fd);
    vxleft::st.fd = -1;
    vxintr::reset();
  }
};

// What a killed run listed goes as its interrupt handler would have taken
// it: its temporary files and the files still empty, each only while its
// name reaches the file listed; a file made since under a listed name (a
// user's), a file of its own that holds something, one never listed and
// the work file that the next run takes over stay.
TEST_F(LeftFiles, TheNextRunRemovesWhatAKilledRunMade) {
  vx::keep_file_list("run.exs");
  ASSERT_TRUE(fs::exists("run.exl"));
  make("run.exs", "the work file");
  make("temp.tmp", "staged");
  make("kept.log", "a log");
  make("empty.har", "");
  make("replaced.tmp", "");
  make("mine.txt", "the user's");
  for (const char* n : {"run.exs", "temp.tmp", "replaced.tmp"}) vxintr::note(n, true);
  for (const char* n : {"kept.log", "empty.har"}) vxintr::note(n, false);
  // Made by the run, renamed to an output: no longer its own.
  make("gone.tmp", "");
  vxintr::note("gone.tmp", true);
  fs::rename("gone.tmp", "output.har");
  vxintr::forget("gone.tmp");
  make("gone.tmp", "the user's");
  killed();
  fs::remove("replaced.tmp");
  make("replaced.tmp", "the user's");

  vx::keep_file_list("run.exs");
  EXPECT_FALSE(fs::exists("temp.tmp"));
  EXPECT_FALSE(fs::exists("empty.har"));
  for (const char* n : {"run.exs", "kept.log", "replaced.tmp", "mine.txt", "output.har", "gone.tmp"})
    EXPECT_TRUE(fs::exists(n)) << n;
  EXPECT_EQ(vxtest::read_file("replaced.tmp"), "the user's");
  // The list is this run's now, and goes at its end.
  vxleft::release();
  EXPECT_FALSE(fs::exists("run.exl"));
}

// A list that a living run holds locked is not touched, nor what it
// names; a file of the list's name without the mark is the user's: left
// as it is, and no list is kept.
TEST_F(LeftFiles, ALiveRunsListAndAUsersFileStay) {
  vx::keep_file_list("run.exs");
  make("temp.tmp", "staged");
  vxintr::note("temp.tmp", true);
  const std::string list = vxtest::read_file("run.exl");
  // Another descriptor of the list holds its lock on, as a living run's.
  const int other = ::open("run.exl", O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  int error = 0;
  killed();
  ASSERT_TRUE(vx::lock_held_way(other, error));
  vx::keep_file_list("run.exs");
  EXPECT_EQ(vxleft::st.fd, -1);
  EXPECT_TRUE(fs::exists("temp.tmp"));
  EXPECT_EQ(vxtest::read_file("run.exl"), list);
  ::close(other);

  make("run.exl", "the user's");
  vx::keep_file_list("run.exs");
  EXPECT_EQ(vxleft::st.fd, -1);
  EXPECT_TRUE(fs::exists("temp.tmp"));
  EXPECT_EQ(vxtest::read_file("run.exl"), "the user's");
}

}  // namespace
