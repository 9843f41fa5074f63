/*
 * Checks the prelude reader, the stamp and release checks and the allocation of the statement, set
 * and subset families. The file tests build the tiny model in memory, alter one thing in it or in
 * its bytes, open the result on a unit, call the routine and compare the error text with the one
 * expected. That text is one string, e, shared through the fixture, so it is blanked between a
 * case that ends in an error and the next. Each case also disconnects its unit, which lets the
 * next one open a file of the same name. The family tests need no file and look at the tables in
 * kxinc5 directly.
 */
#include "model_tables/aux_prelude.h"

#include <gtest/gtest.h>

#include <string>

#include "axgen.h"
#include "model_tables/aux_test_files.h"
#include "model_tables/kxinc5.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "tiny_model.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

// Opens model bytes under the fixture's error text. The last argument of open_bytes differs
// between the two kinds of file: false for the Auxiliary Statement file, true for the Auxiliary
// Table file.
class auxfiles : public vxtest::in_temp_dir {
 protected:
  int32_t open_bytes(const std::string& name, const std::string& bytes, bool ha) {
    return auxtest::open_bytes(name, bytes, ha, e);
  }
  int32_t axs(const axgen::model& m) { return open_bytes("m.axs", m.axs().bytes, false); }
  int32_t axt(const axgen::model& m) { return open_bytes("m.axt", m.axt().bytes, true); }
};

TEST_F(auxfiles, PreludeOfTheTinyModelIsReadWhole) {
  // Both places of the XSVN record must give the same prelude, so every expectation below runs
  // twice.
  for (bool first : {true, false}) {
    SCOPED_TRACE(first ? "XSVN first" : "XSVN after another record");
    axgen::model m = axgen::tiny_model();
    m.pre.xsvn_first = first;
    const int32_t u = axs(m);
    axsprelude p;
    // Starts at 1, so the 0 expected below can only come from zgraxs clearing the flag.
    int32_t cp = 1;
    zgraxs(u, 62, p, cp, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(p.numig, 10);  // files, sets, subset, coefficients, read, formula, write
    EXPECT_EQ(p.dcsrigm, 4);
    EXPECT_EQ(p.numin, 1);
    EXPECT_EQ(p.numfm, 1);
    EXPECT_EQ(p.numcs, 2);
    EXPECT_EQ(p.numfl, 2);
    EXPECT_EQ(p.numst, 2);
    EXPECT_EQ(p.numss, 1);
    EXPECT_EQ(p.numrd, 1);
    EXPECT_EQ(p.numwr, 1);
    EXPECT_EQ(p.ncsstn, 2);
    EXPECT_EQ(p.nwrites, 1);
    EXPECT_EQ(p.pf(1), 1);
    EXPECT_EQ(p.pf(2), 0);
    EXPECT_EQ(p.pf(8), 1);
    EXPECT_EQ(trimmed(p.infofile), "tiny.inf");
    EXPECT_EQ(trimmed(p.axsstamp), axgen::tiny_stamp);
    EXPECT_EQ(cp, 0) << "no complementarities: the flag is cleared";
    vx::ftext lead(4);
    int32_t found = 0;
    // The unit must still be usable after the prelude: the BCBC record has to be found on it.
    psfils(u, "BCBC", lead, found, e);
    EXPECT_EQ(found, 1);
    vxfiles::disconnect(u);
  }
}

TEST_F(auxfiles, OtherLayoutVersionsAreIncompatible) {
  // One below and one above the required 62, since the layout must be equal and a newer one is
  // refused too.
  for (int32_t version : {61, 63}) {
    axgen::model m = axgen::tiny_model();
    m.pre.version = version;
    const int32_t u = axs(m);
    axsprelude p;
    int32_t cp = 0;
    e.fill();
    zgraxs(u, 62, p, cp, e);
    EXPECT_EQ(err(), "E-Incompatible Auxiliary files");
    EXPECT_NE(out().find("[RQVNO=62 but version number on AXS/KXS file is " + std::to_string(version) + ".]"),
              std::string::npos);
    EXPECT_NE(out().find("You need to rerun the current version of ZEPLA first."), std::string::npos);
    vxfiles::disconnect(u);
  }
}

TEST_F(auxfiles, DamagedPreludes) {
  // A file cut inside record 13 ends in the end-of-file error.
  {
    const std::string whole = axgen::tiny_model().axs().bytes;
    // Cut after the PFLAG record (record 12).
    std::size_t p = 0;
    // Each step passes one record: its data plus 8 bytes of framing, with the length taken from
    // the first two bytes, low byte first. A record of 40 bytes moves p by 48. Two bytes are
    // enough only while a record is shorter than 65536 bytes.
    for (int r = 0; r < 12; ++r) {
      const uint32_t len = static_cast<unsigned char>(whole[p]) | static_cast<unsigned char>(whole[p + 1]) << 8;
      p += 8 + len;
    }
    const int32_t u = open_bytes("cut.axs", whole.substr(0, p), false);
    axsprelude pr;
    int32_t cp = 0;
    zgraxs(u, 62, pr, cp, e);
    EXPECT_EQ(err(), "E--END OF FILE DURING READ");
    vxfiles::disconnect(u);
  }
  // No XSVN at all, and a negative count.
  {
    // An empty file has no marker to find, which counts as incompatible files and not as the
    // end-of-file error of the cut file above.
    const int32_t u = open_bytes("none.axs", std::string(), false);
    axsprelude pr;
    int32_t cp = 0;
    e.fill();
    zgraxs(u, 62, pr, cp, e);
    EXPECT_EQ(err(), "E-Incompatible Auxiliary files");
    vxfiles::disconnect(u);
  }
  {
    axgen::model m = axgen::tiny_model();
    // Index 4 is the fifth count of the record, in the order numcs, numvc, numeq, numfl, numst.
    m.pre.counts13[4] = -2;  // NUMST
    const int32_t u = open_bytes("neg.axs", m.axs().bytes, false);
    axsprelude pr;
    int32_t cp = 0;
    e.fill();
    zgraxs(u, 62, pr, cp, e);
    EXPECT_EQ(err(), "E-Incompatible Auxiliary files");
    vxfiles::disconnect(u);
  }
}

TEST_F(auxfiles, StampsMustAgree) {
  struct row {
    std::string axs, axt, program, want;
  } const rows[] = {
      {"at 09:30:00 on 01-MAR-2026", "at 09:30:00 on 01-MAR-2026", "at 09:30:00 on 01-MAR-2026", ""},
      {"at 09:30:00 on 01-MAR-2026", "at 09:30:01 on 01-MAR-2026", "at 09:30:00 on 01-MAR-2026", "E-AX date problem"},
      {"at 09:30:00 on 01-MAR-2026", "at 09:30:00 on 01-MAR-2026", "at 09:30:00 on 02-MAR-2026", "E-PG date problem"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.want);
    const int32_t u = axt(axgen::tiny_model(r.axt));
    vx::ftext got(40);
    e.fill();
    // The 0 says that no Auxiliary Statement file is open, so its stamp comes only from the
    // argument.
    zgcaxd("zg", 0, r.axs, got, u, r.program, e);
    EXPECT_EQ(err(), r.want);
    // The stamp of the table file is handed back even when the comparison fails.
    EXPECT_EQ(trimmed(got), r.axt);
    vxfiles::disconnect(u);
  }
}

TEST_F(auxfiles, CodeKindReleaseAndCompiler) {
  // Sets the library's release, against which the files below are compared; only the row with
  // 112002 differs from it.
  vxrun::st.vxruni(14) = 112003;
  {
    axgen::model m = axgen::tiny_model();
    // The tiny model's own headers are dropped first, so the check headers added next are the only
    // ones in the file.
    m.table.clear();
    axgen::add_checks(m, axgen::tiny_stamp, "tiny.zep", "", 112003, "GF32", "x");
    const int32_t u = axt(m);
    vx::ftext got(40);
    zgcaxd("zg", 0, axgen::tiny_stamp, got, u, axgen::tiny_stamp, e);
    EXPECT_EQ(err(), "E-Unexpected CH90CD");
    vxfiles::disconnect(u);
  }
  struct row {
    int32_t release;
    std::string compiler, want;
  } const rows[] = {
      {112003, "GF32", ""},
      {112002, "GF32", "E-ZEPLA and libraries from different VORANEX releases"},
      {112003, "IF32", "E-ZEPLA and EXE built with different compilers"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.want);
    axgen::model m = axgen::tiny_model();
    m.table.clear();
    axgen::add_checks(m, axgen::tiny_stamp, "tiny.zep", "", r.release, r.compiler);
    const int32_t u = axt(m);
    e.fill();
    zgcgrn(u, e);
    EXPECT_EQ(err(), r.want);
    vxfiles::disconnect(u);
  }
}

using families = vxtest::fresh;

TEST_F(families, SetAndSubsetTables) {
  // A size of 0 still gives tables of one element, as the bounds below show.
  kxinc5::allst("p", 0, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(kxinc5::st.mmnst, 1);
  EXPECT_EQ(kxinc5::st.ssz(1), -1);
  EXPECT_EQ(kxinc5::st.stnm.elem_len(), 12u);
  // On tables already taken, this frees them and takes new ones of 4; the trailing blank in the
  // action does no harm.
  kxinc5::allst("d ", 4, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(kxinc5::st.mmnst, 4);
  EXPECT_EQ(kxinc5::st.ssz(4), -1);

  kxinc5::allss("p", 3, e);
  ASSERT_EQ(trimmed(e), "");
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(kxinc5::st.ssios(k), -9653);
    EXPECT_EQ(kxinc5::st.ssmpst(k), -9653);
  }
  // One element more than the 3 subsets asked for.
  EXPECT_EQ(kxinc5::st.ssmpst.size(), 4);

  kxinc5::allig(-3, e);
  kxinc5::allrig(0, e);
  EXPECT_EQ(kxinc5::st.mmnig, 1);
  EXPECT_EQ(kxinc5::st.dcsrig, 1);
  EXPECT_EQ(kxinc5::st.igtp.elem_len(), 2u);
}

TEST_F(families, BadLettersAndFreeingWhatIsNotThere) {
  // The action is matched by case and as a whole word: a capital D or a longer word starting with
  // d is refused.
  for (std::string_view a : {"x", "D", "dnc"}) {
    e.fill();
    kxinc5::allss(a, 2, e);
    EXPECT_EQ(trimmed(e), "E-Unexpected ACTION");
  }
  // Must come before the allss call with "p" below, which does take this array.
  EXPECT_FALSE(kxinc5::st.ssios.allocated());
  e.fill();
  kxinc5::allst("d", 2, e);
  EXPECT_EQ(trimmed(e), "E-Deallocation error") << "sixteen arrays missing";
  e.fill();
  kxinc5::allss("p", 2, e);
  // Frees one array behind the family's back, to show that a single missing array is enough to
  // make the freeing fail.
  kxinc5::st.ssenhd.deallocate();
  kxinc5::allss("d", 2, e);
  EXPECT_EQ(trimmed(e), "E-Trying to deallocate something not allocated");
}

}  // namespace
