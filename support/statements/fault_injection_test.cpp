// Statement groups read with a fault at every fault point in turn: each
// read either fails with an error in ERRMES, handing nothing over, or reads
// the group whole.
#include <cerrno>
#include <string>

#include "fault_loop.h"
#include "header_arrays/file_opening.h"
#include "recdump.h"
#include "run_frame/errors.h"
#include "run_frame/fault_points.h"
#include "run_frame/unit_files.h"
#include "set_evaluation_fixture.h"
#include "statements/display_file.h"
#include "statements/set_names.h"
#include "statements/set_writes.h"
#include "statements/statement_records.h"
#include "text_file_fixture.h"

namespace {

using recdump::rec;
using vxtest::trimmed;

// Drives the statement readers, the set evaluator, the ranking routine and the two writers through
// each_fault_point. Each test passes a body, which resets its outputs and makes the calls, and a
// check, which is told whether the fault fired and compares the outcome with the complete result
// or with what an error must leave. Units, files and stacks outlive a run, so the body or the
// check puts them back before the next.
struct StatementFaults : recdump::files {};

TEST_F(StatementFaults, EveryFaultPointGivesAnErrorOrTheWholeGroup) {
  std::string main = rec().t("MAIN").t("S").i(4).i(1).i(2).str();
  main += rec().i(1).i(0).t("h").t("HEAD").t("NEWH").i(3).t("r").i(0).t("COEFFICIENT    ").i(0).t("y").t("row");
  main += rec().t(",").i(1).t("n").t(std::string(80, 'c')).t(" ").i(0).t("n").str();
  // The first five records form one group, hence the 5 expected in g.records; the sixth is for the
  // complement reader. The 17 in ARGS comes back as mpsk(1) and the 15 in CPL as chain(2).
  const int32_t u = unit_on(recdump::frame({
      rec().t("TAG ").t("wm").i(6),
      rec().t("MAPR").t("c").i(4).t("MAPPING     ").i(1).i(2).i(3),
      main,
      rec().t("LONG").t("abc"),
      rec().t("ARGS").i(0).i(2).i(1).i(1).i(17).i(0),
      rec().t("CPL ").i(5).i(3).i(2).i(14).i(15).t("COMPL       ").t("AAA         "),
  }));
  const vx::record_source src{u, vx::runs::read_report::own, "ZGSCRS"};
  vx::rwd_group g;
  vx::complement_subset_record c;
  bool ok = false;
  vxtest::each_fault_point(
      false,
      [&] {
        e = "";
        g.tag.k = -1;
        c.a = -1;
        ok = vx::read_rwd_group(src, g, e) && vx::read_complement_subset_record(src, c, e);
      },
      [&](int64_t, bool fired) {
        if (ok) {
          EXPECT_EQ(err(), "");
          EXPECT_EQ(g.records, 5);
          EXPECT_EQ(g.args.mpsk(1), 17);
          EXPECT_EQ(c.chain(2), 15);
        } else {
          EXPECT_TRUE(fired);
          EXPECT_EQ(e.first(), 'E') << err();
          // The tag is still -1 when the group itself failed, and 6 when the group was read whole
          // and the complement record then failed. c is filled last, so after either error it
          // keeps its -1.
          EXPECT_TRUE(g.tag.k == -1 || g.tag.k == 6);
          EXPECT_EQ(c.a, -1);
        }
        ASSERT_EQ(vxfiles::rewind(u), 0);
      });
  EXPECT_TRUE(ok);
}

// A set expression evaluated for the statement parser, its stacks growing
// from 2 entries and its names read from and written to the element file:
// an error, or the whole result.
struct SetExpressionFaults : vxtest::ParserEvaluation {};

TEST_F(SetExpressionFaults, EveryFaultPointGivesAnErrorOrTheResult) {
  // Both sides of the i hold the same seven names, so the result is all seven, in the order of
  // want.
  build("( ( A u B ) + ( \"x\" u \"y\" ) ) i ( A + B + \"x\" + \"y\" )");
  on_file();
  const std::string want = "a1 a2 a3 b1 b2 x y";
  vxtest::each_fault_point(
      false,
      [&] {
        e.fill();
        doneok = 0;
        // Stacks enlarged by an earlier run would no longer need to grow. Making them small can
        // itself fail, hence the test before eval.
        small_stacks_again();
        if (!vx::isE(e)) eval("zp", 1, 0, msgunit);
      },
      [&](int64_t, bool fired) {
        if (!vx::isE(e)) {
          EXPECT_EQ(doneok, 1);
          std::string got;
          for (int32_t j = 0; j < size; ++j) got += (j ? " " : "") + record(elad(s) + j);
          EXPECT_EQ(got, want);
        } else {
          EXPECT_TRUE(fired);
          EXPECT_EQ(doneok, 0);
        }
      });
  EXPECT_EQ(doneok, 1);
}

TEST_F(SetExpressionFaults, RankedNamesGiveAnErrorOrTheWholeSet) {
  vx::TextArr stel(6, 12);
  vx::Arr1<float> values(3);
  const char* ranked[] = {"lo", "hi", "mid"};
  for (int32_t j = 1; j <= 3; ++j) {
    stel(j).set(ranked[j - 1]);
    // This gives lo 1, hi 9 and mid 3, so ranking from the highest down yields hi, mid, lo.
    values(j) = static_cast<float>(j == 2 ? 9 : j);
  }
  vxtest::each_fault_point(
      false,
      [&] {
        e.fill();
        // Blanked targets keep an earlier run's names from passing as this one's; after an error
        // all three must still be blank.
        for (int32_t j = 4; j <= 6; ++j) stel(j).fill();
        zgstrnk(3, 1, 1, 4, 6, stel, values, e);
      },
      [&](int64_t, bool fired) {
        const std::string got = trimmed(stel(4)) + trimmed(stel(5)) + trimmed(stel(6));
        EXPECT_EQ(got, vx::isE(e) ? "" : "himidlo");
        // Stricter than the tests above: a fault that fires must end in an error, not be absorbed.
        EXPECT_EQ(vx::isE(e), fired);
      });
}

// The sets with known names written to a new Header Array file, and a
// display on a text file: an error, or every set and the whole display.
struct WriterFaults : vxtest::text_file {};

TEST_F(WriterFaults, SetsOnAHeaderArrayFileGiveAnErrorOrEverySet) {
  vx::TextArr stlb(5, 80), stelhd(5, 4), stpostsim(5, 1);
  stpostsim.fill('n');
  const int32_t units = vxtest::units_in_use(), files = vxtest::files_connected();
  int32_t u = 0, ok = 0;
  vxtest::each_fault_point(
      false,
      [&] {
        e.fill();
        // Zero means not obtained: the check closes the file only if ok was set and frees the unit
        // only if u was.
        u = ok = 0;
        vxunit("new", u, e);
        if (!vx::isE(e)) opflpn(u, "sets.har", "new", "header", ok, e);
        if (ok != 0) zgwase("h", u, 1, 0, 5, labels, stlb, stelhd, stpostsim, e);
      },
      [&](int64_t, bool fired) {
        // The outcome is taken before the cleanup, which reports into e2 so that the message of
        // the run itself stays in e.
        const bool done = ok != 0 && !vx::isE(e);
        vx::ftext e2(70);
        if (ok != 0) clseq(u, "keep", e2);
        if (u != 0) vxunit("end", u, e2);
        if (done) {
          std::vector<std::string> heads;
          for (const auto& h : contents("sets.har")) heads.push_back(h.name);
          // Set 3 gets no header, so 0003 is absent from the expected list.
          EXPECT_EQ(heads, (std::vector<std::string>{"0001", "0002", "0004", "0005"}));
        } else {
          EXPECT_TRUE(fired);
        }
        // The body opens the file as new, so none may remain from this run.
        std::remove("sets.har");
        EXPECT_EQ(vxtest::units_in_use(), units);
        EXPECT_EQ(vxtest::files_connected(), files);
      });
}

TEST_F(WriterFaults, DisplayGivesAnErrorOrTheWholeDisplay) {
  const ha::dims7 ones(1), none;
  ha::dims7 size(1), sets;
  size(1) = 2;
  sets(1) = 1;
  const std::vector<float> values{1.5f, 2.5f};
  const std::vector<int32_t> ints{0};
  std::vector<float> rwk(10);
  std::vector<int32_t> iwk(10);
  vx::TextArr label(1, 80);
  int32_t pageno = 1, lineno = 0, decimals = 2;
  const auto show = [&] {
    pageno = 1;
    lineno = 0;
    zgdsp("zg", unit, 'r', values, ints, "V", 1, size, ones, ones, size, size, sets, sets, none, labels, 1, label, 0, 0,
          0, pageno, lineno, 80, 40, decimals, 1, 10, "R", rwk, 10, "I", iwk, e);
  };
  // A run outside the loop supplies the reference text; the file is then replaced so that the
  // first looped run does not add to it.
  show();
  ASSERT_EQ(err(), "");
  const std::string whole = written();
  new_file();
  vxtest::each_fault_point(
      false,
      [&] {
        e.fill();
        show();
      },
      [&](int64_t, bool fired) {
        if (!vx::isE(e)) {
          EXPECT_EQ(written(), whole);
        }
        EXPECT_EQ(vx::isE(e), fired);
        new_file();
      });
}

// A full disk met at any write point of a display is reported there, with
// the Display file's name and the reason.
TEST_F(WriterFaults, AFullDiskInADisplayIsReportedWhereItIsMet) {
  const ha::dims7 ones(1), none;
  ha::dims7 size(1), sets;
  size(1) = 2;
  sets(1) = 1;
  const std::vector<float> values{1.5f, 2.5f};
  const std::vector<int32_t> ints{0};
  std::vector<float> rwk(10);
  std::vector<int32_t> iwk(10);
  vx::TextArr label(1, 80);
  int32_t pageno = 1, lineno = 0, decimals = 2, full = 0;
  vxtest::each_fault_point(
      false,
      [&] {
        e.fill();
        // Messages printed in an earlier run must not satisfy the checks of this one.
        term.clear();
        pageno = 1;
        lineno = 0;
        // The injected failure carries this status, whose system text is the "No space left on
        // device" looked for below.
        vxfault::st.io_status = ENOSPC;
        zgdsp("zg", unit, 'r', values, ints, "V", 1, size, ones, ones, size, size, sets, sets, none, labels, 1, label,
              0, 0, 0, pageno, lineno, 80, 40, decimals, 1, 10, "R", rwk, 10, "I", iwk, e);
      },
      [&](int64_t, bool fired) {
        EXPECT_EQ(vx::isE(e), fired);
        if (vx::isE(e)) {
          ++full;
          EXPECT_TRUE(printed("No space left on device")) << out();
          EXPECT_TRUE(printed("File is: " + path)) << out();
        }
        new_file();
      });
  // Without this count the test would pass even if no run had met the full disk.
  EXPECT_GT(full, 0);
}

}  // namespace
