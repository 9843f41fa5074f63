// Writing a Header Array file of headers of every type and reading it back
// whole, with a failure made at every fault point of the file layer and of
// the array allocations in turn (run_frame/fault_points.h).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "fault_loop.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/ha_format.h"
#include "header_arrays/ha_read.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/real_arrays.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/fault_points.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using hatest::names;

using vxtest::trimmed;

// The headers of the file: two of every data type, "RL" both "FULL" and
// "SPSE", "RE" with a version-1 and a version-2 description.
struct fault_contents {
  const vx::TextArr ab = names(2, {"AB", "CD"});
  const std::string note = "A note of more than one string of twenty characters";
  const std::vector<int32_t> ints{1, 2, 3, 4, 5, 6};
  const std::vector<float> reals{1.5f, -2.0f, 3.25f, 4.0f, 0.5f, 6.0f, 7.0f, 8.0f, 9.0f};
  const std::vector<float> rlf{1.5f, -2.0f, 3.25f, 4.0f, 0.5f, 6.0f};
  const std::vector<float> spr{0.0f, 7.5f, 0.0f, 0.0f, 0.0f, -1.0f};
  const std::vector<float> rek{1.0f, 2.0f, 3.0f, 4.0f};
  const std::vector<float> regional{10.0f, 20.0f};
  const hatest::rek_sets rek_sets;
  // REGN: one dimension over REGIONS, a version-2 header for its element
  // names of more than 12 characters.
  const vx::TextArr reg = names(40, {"REGIONS"}), regst = names(1, {"k"}),
                    ns = names(40, {"northern_region", "southern_region"});
  const std::vector<int32_t> zero{0}, one{1};

  ha::setinfo regional_sets() const {
    ha::setinfo s;
    s.acdim = 1;
    s.coefname = "REGVAL";
    s.eltflag = 1;
    s.stname = &reg;
    s.stelst = &regst;
    s.argint = zero;
    s.elad = one;
    s.mmel = 2;
    s.stel = &ns;
    return s;
  }

  // Writes every header on the unit, stopping at the first error.
  void write(int32_t u, vx::fstr e) const {
    const ha::dims7 none = ha::seven({});
    putcv(u, "NAME", ab, 2, 1, 2, 2, "Names", e);
    if (!vx::isE(e)) putcsha(note, u, "NOTE", "A note", 20, e);
    if (!vx::isE(e)) putim(u, "INTS", ints, 2, 3, 2, 3, "Small integers", e);
    if (!vx::isE(e)) putiv(u, "IVEC", ints, 6, 2, 1, 5, "Integers from the second", e);
    if (!vx::isE(e)) putrm(u, "REAL", reals, 3, 3, 3, 3, "Real matrix", e);
    if (!vx::isE(e)) putrs(u, "RSUB", reals, 3, 3, 2, 2, 2, 2, "Real sub-matrix", e);
    if (!vx::isE(e)) put7r(u, "RLF", rlf, ha::seven({2, 3}), none, ha::seven({2, 3}), "Real full", 0, e);
    if (!vx::isE(e)) put7r(u, "SPR", spr, ha::seven({3, 2}), none, ha::seven({3, 2}), "Sparse reals", 0, e);
    if (!vx::isE(e))
      put7re(u, "REK", rek, ha::seven({2, 2}), none, ha::seven({2, 2}), 1, rek_sets.info(), "Known sets", 0, e);
    if (!vx::isE(e))
      put7re(u, "REGN", regional, ha::seven({2}), none, ha::seven({2}), 1, regional_sets(), "Regional values", 0, e);
  }

  // Reads every header back from the unit and compares it with what was
  // written, stopping at the first error; a difference is a test failure.
  void read_and_compare(int32_t u, vx::fstr e) const {
    vx::ftext ln(256);
    {
      vx::TextArr s(2, 2);
      getcvc(u, "NAME", s, 2, 1, 2, 2, ln, e);
      if (vx::isE(e)) return;
      EXPECT_EQ(trimmed(s(1)) + trimmed(s(2)), "ABCD");
      vx::TextArr t(10, 20);
      getcvc(u, "NOTE", t, 10, 1, 3, 20, ln, e);
      if (vx::isE(e)) return;
      EXPECT_EQ(std::string(t(1)) + std::string(t(2)) + trimmed(t(3)), note);
    }
    {
      std::vector<int32_t> a(6);
      getimc(u, "INTS", a, 2, 3, 2, 3, ln, e);
      if (vx::isE(e)) return;
      EXPECT_EQ(a, ints);
      std::vector<int32_t> v(8);
      int32_t rows = 0, cols = 0;
      getivn(u, "IVEC", v, 8, 1, rows, cols, ln, e);
      if (vx::isE(e)) return;
      EXPECT_EQ(rows * cols, 5);
      EXPECT_EQ(std::vector<int32_t>(v.begin(), v.begin() + 5), std::vector<int32_t>(ints.begin() + 1, ints.end()));
    }
    {
      std::vector<float> a(9);
      getrmc(u, "REAL", a, 3, 3, 3, 3, ln, e);
      if (vx::isE(e)) return;
      EXPECT_EQ(a, reals);
      std::vector<float> b(4);
      getrmc(u, "RSUB", b, 2, 2, 2, 2, ln, e);
      if (vx::isE(e)) return;
      EXPECT_EQ(b, (std::vector<float>{reals[4], reals[5], reals[7], reals[8]}));
    }
    struct real_header {
      const char* name;
      const std::vector<float>* values;
      int32_t nsets;
    };
    const real_header reals7[] = {{"RLF", &rlf, 0}, {"SPR", &spr, 0}, {"REK", &rek, 3}, {"REGN", &regional, 1}};
    for (const real_header& h : reals7) {
      SCOPED_TRACE(h.name);
      std::vector<float> w(16);
      ha::dims7 ext;
      ha::setbuffers b(20, 40);
      ha::readsetinfo si = b.args(1);
      int32_t nblocks = 0, nfix = 0, blockcount = 0, nelnames = 0;
      vx::TextArr fixnames(7, 40);
      std::vector<int32_t> blocksizes(7);
      grvade(u, h.name, w, 16, 0, 1, ext, 7, ln, si, nblocks, nfix, fixnames, blockcount, blocksizes, nelnames, 0, e);
      if (vx::isE(e)) return;
      EXPECT_EQ(std::vector<float>(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(h.values->size())), *h.values);
      EXPECT_EQ(si.nsets, h.nsets);
    }
  }
};

class FaultInjection : public vxtest::in_temp_dir {
 protected:
  fault_contents c;

  // Opens the file for the operation as an essential file on a new unit.
  static int32_t open(const std::string& name, std::string_view status, vx::fstr e) {
    int32_t u = 0;
    vxunit("new", u, e);
    if (vx::isE(e)) return 0;
    vx::ftext used(512);
    int32_t reclused = 0, lusnam = 0, ok = 0;
    opsfl(u, 1, name, status, "header", 0, " ", 0, " ", 0, reclused, used, lusnam, 1, ok, e);
    if (!vx::isE(e)) {
      EXPECT_EQ(ok, 1) << "a failed open of an essential file is an error";
    }
    return u;
  }
  // Closes (keep) and gives the unit back: the end of an operation.
  static void finish(int32_t u, vx::fstr e) {
    clfile(u, "keep", e);
    if (!vx::isE(e)) vxunit("end", u, e);
  }

  // One whole operation on the named file: open, then the body, then close
  // and give the unit back.  ERRMES at the first error, with the unit
  // still as the error left it (in *unit).
  std::string run(const std::string& name, std::string_view status, bool writing, int32_t* unit) {
    vx::ftext e(70);
    const int32_t u = open(name, status, e);
    *unit = u;
    if (vx::isE(e)) return trimmed(e);
    if (writing)
      c.write(u, e);
    else
      c.read_and_compare(u, e);
    if (vx::isE(e)) return trimmed(e);
    finish(u, e);
    return trimmed(e);
  }

  // What the program does after the error: closes what is still open and
  // gives the unit back.  Nothing of that may fail now.
  static void clean_up(int32_t u) {
    if (u == 0) return;
    vx::ftext e(70);
    if (vxfiles::connected(u)) clfile(u, "keep", e);
    EXPECT_EQ(trimmed(e), "") << "closing after the error";
    int32_t lu = u;
    if (vxbas1::st.unitalloc(u - vxbas1::first_unit + 1) != 0) vxunit("end", lu, e);
    EXPECT_EQ(trimmed(e), "") << "giving the unit back after the error";
  }

  // The checks of every fault point for an operation on a file: an error
  // that begins "E" or a result as without the fault, the input as it was,
  // every file closed and every unit given back after clean_up, and the
  // operation succeeding right after.
  int64_t loop(const std::string& name, std::string_view status, bool writing, bool repeat) {
    const auto before = vxtest::files_in(dir);
    const std::string good = writing ? vxtest::files_in(dir).at(name) : std::string();
    std::string e;
    int32_t u = 0;
    return vxtest::each_fault_point(
        repeat, [&] { e = run(name, status, writing, &u); },
        [&](int64_t, bool fired) {
          if (!fired) {
            EXPECT_EQ(e, "");
          } else if (!e.empty()) {
            EXPECT_EQ(e[0], 'E') << e;
            EXPECT_GT(e.size(), 2u) << e;
          }
          clean_up(u);
          EXPECT_EQ(vxtest::units_in_use(), 0);
          EXPECT_EQ(vxtest::files_connected(), 0);
          if (!writing) {
            EXPECT_EQ(vxtest::files_in(dir), before) << "the file read is unchanged";
          } else if (e.empty()) {
            EXPECT_EQ(vxtest::files_in(dir).at(name), good) << "a write reported as done is whole";
          }
          // The same operation again, without faults.
          EXPECT_EQ(run(name, status, writing, &u), "");
          EXPECT_EQ(vxtest::units_in_use(), 0);
          if (writing) {
            EXPECT_EQ(vxtest::files_in(dir).at(name), good);
          }
          EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0) << "an I/O failure is no internal error";
          vxbas1::st.vxinternalerroroccurred = 0;
        });
  }

  void SetUp() override {
    vxtest::in_temp_dir::SetUp();
    vxbas1::st.writehav2char = 'y';  // version 2 where needed (REGN)
    int32_t u = 0;
    ASSERT_EQ(run("all.har", "new", true, &u), "");
    ASSERT_EQ(vxtest::units_in_use(), 0);
  }
};

TEST_F(FaultInjection, WritingAFileOfEveryType) {
  for (bool repeat : {false, true}) {
    const int64_t points = loop("all.har", "new", true, repeat);
    EXPECT_GT(points, 20);
    RecordProperty(repeat ? "fault_points_failing_on" : "fault_points", static_cast<int>(points));
  }
}

TEST_F(FaultInjection, ReadingTheFileBackWhole) {
  for (bool repeat : {false, true}) {
    const int64_t points = loop("all.har", "old", false, repeat);
    EXPECT_GT(points, 20);
    RecordProperty(repeat ? "fault_points_failing_on" : "fault_points", static_cast<int>(points));
  }
}

// A full disk met at any point of writing an array is reported there: the
// error names the file and the reason, and the array is not said to have
// been written.  At every fault point of the file layer in turn, answering
// "no space left on device", and then on a real full device.
TEST_F(FaultInjection, AFullDiskIsReportedWhereItIsMet) {
  const ha::dims7 d = ha::seven({2, 3}), none = ha::seven({});
  const std::string written = "(Written real array, size 2x3, header \"RLF\".)";
  const auto write = [&](const std::string& name, std::string_view status, int32_t& u) {
    vx::ftext e2(70);
    u = open(name, status, e2);
    if (!vx::isE(e2)) put7r(u, "RLF", c.rlf, d, none, d, "Real full", 1, e2);
    return trimmed(e2);
  };
  int32_t u = 0, full = 0;
  std::string got;
  vxtest::each_fault_point(
      false,
      [&] {
        term.clear();
        vxfault::st.io_status = ENOSPC;
        got = write("full.har", "new", u);
      },
      [&](int64_t, bool fired) {
        if (got == "E-WRITE ERROR") {
          ++full;
          EXPECT_TRUE(printed("No space left on device")) << out();
          EXPECT_TRUE(printed("File is: full.har")) << out();
          EXPECT_FALSE(printed(written)) << out();
        } else if (!got.empty()) {
          // A failure of the open (tried again, or refused).
          EXPECT_TRUE(fired);
          EXPECT_EQ(got.substr(0, 1), "E") << got;
        } else {
          EXPECT_TRUE(printed(written)) << out();
        }
        clean_up(u);
        std::remove("full.har");
      });
  EXPECT_GT(full, 0) << "no write point was met";

  // The device that is always full: the write reaches it when the array
  // is done, and fails there.
  term.clear();
  got = write("/dev/full", "wro", u);
  EXPECT_EQ(got, "E-WRITE ERROR");
  EXPECT_TRUE(printed("No space left on device")) << out();
  EXPECT_TRUE(printed("File is: /dev/full")) << out();
  EXPECT_FALSE(printed(written)) << out();
  vxfiles::disconnect(u);
  vx::ftext e2(70);
  vxunit("end", u, e2);
}

}  // namespace
