// The driver's scans of the Command file: extra statements, closure and
// shocks, subtotals and the LU array sizes.
#include "command_file/driver_scans.h"

#include <string>
#include <vector>

#include "cmf_test_fixture.h"
#include "command_file/solve_switches.h"
#include "command_file/vxcm.h"
#include "run_frame/strings.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "vxtest.h"

// Expands to the six store arguments that the scans take, in the order of their parameter lists.
// The words are looked up where the macro is used, so a call sees the statements of the latest
// load().
#define STORE vxcm::st.mmcmch, vxcm::st.cmch, vxcm::st.mmcm, vxcm::st.cmst, vxcm::st.cmen, vxcm::st.ncm

namespace {

using vxtest::trimmed;

using cmftest::cmf_case;

// Each helper below runs one scan on the loaded statements and gathers its results in a struct.
// The result fields start at values that no scan is expected to return, so a result left unset
// shows up as a failed check.
class Scans : public cmf_case {
 protected:
  // Reads the text as a Command file and then clears the terminal, so that later checks of out()
  // see only what the scan prints. A failed ASSERT leaves load() alone; the test that called it
  // goes on.
  void load(const std::string& content) {
    ASSERT_EQ(read(content), "") << out();
    term.clear();
  }
  // A copy of the statement marks 1 to ncm. Consuming a statement turns its mark negative, so
  // equal copies from before and after a scan prove that it consumed nothing.
  static std::vector<int32_t> marks() {
    std::vector<int32_t> m;
    for (int32_t i = 1; i <= vxcm::st.ncm; ++i) m.push_back(vxcm::st.cmst(i));
    return m;
  }

  struct counts {
    int32_t fl = -1, st = -1, ss = -1, wr = -1, ds = -1, ig = -1, tr = -1;
    std::string e;
  };
  // With cmfused at 1 the scan works as it does with a Command file in use. The shared debug words
  // are passed along, so a test turns on the printed counts by setting debg(81).
  static counts zgcexs_(int32_t cmfused = 1) {
    counts c;
    vx::ftext e(70);
    zgcexs(cmfused, STORE, c.fl, c.st, c.ss, c.wr, c.ds, c.ig, c.tr, zgdebg::st.debg, e);
    c.e = trimmed(e);
    return c;
  }

  struct closure_flags {
    int32_t closure = -1, shocks = -1, needdata = -1;
  };
  // The error text is checked here, so the closure tests compare the flags alone.
  static closure_flags zgclos_() {
    closure_flags f;
    vx::ftext e(70);
    zgclos(f.closure, f.shocks, f.needdata, STORE, e);
    EXPECT_EQ(trimmed(e), "");
    return f;
  }

  // These start at -9 because -1 is a real result: it stands for a size that no statement gave.
  struct sizes {
    int32_t mmnz = -9, mmnz1 = -9, mmnz2 = -9;
    std::string e;
  };
  // Hands the error text back unchecked, since one test needs it empty and another compares it
  // with the message expected.
  static sizes zgsnz_(std::string_view caller, int32_t ma48) {
    sizes s;
    vx::ftext e(70);
    zgsnz(caller, ma48, s.mmnz, s.mmnz1, s.mmnz2, STORE, e);
    s.e = trimmed(e);
    return s;
  }
};

TEST_F(Scans, ExtraStatementsByKind) {
  // The 4 subsets are the two xsubset statements plus two that the union implies, one for each of
  // its operands. The 7 for ig equals the sum of the other counts, 1 + 1 + 4 + 1.
  load(
      "xfile (new) out ;\nxset s1 = a union b ;\nxsubset a is subset of s1 ;\nxsubset b is subset of s1 ;\n"
      "xwrite x to file out ;\nxpostsim (begin) ;\nfile x = y ;\n");
  const std::vector<int32_t> before = marks();
  counts c = zgcexs_();
  EXPECT_EQ(c.e, "");
  EXPECT_EQ(c.fl, 1);
  EXPECT_EQ(c.st, 1);
  EXPECT_EQ(c.ss, 4);
  EXPECT_EQ(c.wr, 1);
  EXPECT_EQ(c.ds, 0);
  EXPECT_EQ(c.tr, 0);
  EXPECT_EQ(c.ig, 7);
  EXPECT_EQ(marks(), before);  // nothing consumed
  EXPECT_EQ(out(), "");

  // The debug flag shows the counts.
  zgdebg::st.debg(81) = 1;
  zgcexs_();
  EXPECT_EQ(out(), "  NEXFL=1, NEXIG=7\n  NEXST=1, NEXSS=4\n  NEXWR=1, NEXDS=0\n  NEXTR=0\n");

  // The statements are still in the store, so these zeros come from the first argument alone.
  c = zgcexs_(0);
  EXPECT_EQ(c.ig, 0);
  EXPECT_EQ(c.ss, 0);
}

TEST_F(Scans, SubsetsImpliedBySetStatements) {
  // A union or an intersection implies two subsets, in upper or lower case and also after a text
  // between # signs. A range such as c1 - c9 implies one, with or without blanks; a list of
  // elements or a read from a file implies none.
  const std::pair<std::string, int32_t> cases[] = {
      {"xset s1 = a union b ;", 2},
      {"xset big (c1 - c9) ;", 1},
      {"xset big (c1-c9) ;", 1},
      {"xset small (a, b) ;", 0},
      {"xset s2 # text # Union s3 ;", 2},
      {"xset s3 INTERSECTION s4 ;", 2},
      {"xset s5 read elements from file f header \"abcd\" ;", 0},
  };
  for (const auto& [statement, subsets] : cases) {
    SCOPED_TRACE(statement);
    restart();
    load(statement + "\n");
    const counts c = zgcexs_();
    EXPECT_EQ(c.st, 1);
    EXPECT_EQ(c.ss, subsets);
  }
}

TEST_F(Scans, ClosureAndShocks) {
  struct closure_case {
    std::string file;
    int32_t closure, shocks, needdata;
  };
  // A shock without a closure leaves both flags at 0, as the first case shows. "exogenous", "rest
  // endogenous" and "use lu file" each count as a closure. Data are needed for a shock from a
  // coefficient, for final_level and for rate%, but not for "select from file".
  const closure_case cases[] = {
      {"shock x = 1 ;", 0, 0, 0},
      {"exogenous a b ;\nshock v = 1 ;", 1, 1, 0},
      {"exogenous a b ;", 1, 0, 0},
      {"exogenous a b ;\nshock v = coefficient c1 ;", 1, 1, 1},
      {"exogenous a b ;\nshock v = SELECT coefficient c1 ;", 1, 1, 1},
      {"exogenous a b ;\nshock v = select from file f ;", 1, 1, 0},
      {"exogenous a b ;\nshock v = 1 ;\nfinal_level v = 2 ;", 1, 1, 1},
      {"exogenous a b ;\nshock v = 1 ;\nshock w = 2 rate% ;", 1, 1, 1},
      {"rest endogenous ;\ntshock w = uniform 3 ;\nashock z = coefficient q ;", 1, 1, 1},
      {"use lu file x ;\nashock z = 1 ;", 1, 1, 0},
  };
  for (const closure_case& c : cases) {
    SCOPED_TRACE(c.file);
    restart();
    load(c.file + "\n");
    const std::vector<int32_t> before = marks();
    const closure_flags f = zgclos_();
    EXPECT_EQ(f.closure, c.closure);
    EXPECT_EQ(f.shocks, c.shocks);
    EXPECT_EQ(f.needdata, c.needdata);
    // Every closure and shock statement is left unconsumed.
    EXPECT_EQ(marks(), before);
  }
}

TEST_F(Scans, SubtotalStatements) {
  load("subtotal a b = one ;\nsubtotal c = two ;\ncpu = yes ;\n");
  vx::ftext e(70);
  int32_t n = -1;
  zgcsbt(1, 1, STORE, n, zgdebg::st.debg, e);
  EXPECT_EQ(n, 2);
  // n still holds 2 from the call before, so the 0 shows that the scan writes its result even when
  // one of its first two arguments is 0.
  zgcsbt(1, 0, STORE, n, zgdebg::st.debg, e);
  EXPECT_EQ(n, 0);
  zgcsbt(0, 1, STORE, n, zgdebg::st.debg, e);
  EXPECT_EQ(n, 0);
  zgdebg::st.debg(81) = 1;
  zgcsbt(1, 1, STORE, n, zgdebg::st.debg, e);
  EXPECT_EQ(out(), "  NSUBTO=2\n");
}

TEST_F(Scans, LuArraySizes) {
  struct size_case {
    std::string file, caller;
    int32_t ma48, original, sharing;
    int32_t mmnz, mmnz1, mmnz2;
    std::string report;
  };
  // The first case gives MMNZ = 1000 and MMNZ1 = 2000 and expects MMNZ at 2000, the larger of the
  // two, with MMNZ2 at 1000. Without MA48 a lone MMNZ1 = 500 leaves MMNZ at -1. The one case with
  // sharing at 1 expects "Will start with" in place of "Starting with".
  const size_case cases[] = {
      {"start with MMNZ = 1000 ;\nstart with MMNZ1 = 2000 ;", "zg", 1, 0, 0, 2000, 2000, 1000,
       "(Starting with MMNZ=2000, MMNZ1=2000, MMNZ2=1000.)"},
      {"start with MMNZ1 = 500 ;", "zg", 0, 0, 0, -1, 500, 500, "(Starting with MMNZ=-1, MMNZ1=500, MMNZ2=500.)"},
      // MA48 with only MMNZ1: MMNZ2 follows MMNZ1.
      {"start with MMNZ1 = 500 ;", "zg", 1, 0, 1, 500, 500, 500, "(Will start with MMNZ=500, MMNZ1=500, MMNZ2=500.)"},
      {"start with MMNZ = 300 ;\nstart with MMNZ2 = 50 ;", "zg", 1, 1, 0, 300, 300, 300,
       "(Ignoring \"start with mmnz2\" statement since are using original MA48 routines.)"},
      // Only the ignored MMNZ2: nothing is left to start with.
      {"start with MMNZ2 = 50 ;", "zg", 1, 1, 0, -1, -1, -1,
       "(Ignoring \"start with mmnz2\" statement since are using original MA48 routines.)"},
      {"start with MMNZ = 7 ;", "bq", 1, 0, 0, 7, 7, 7, "(Starting with MMNZ=7, MMNZ1=7.)"},
      {"cpu = yes ;", "zg", 1, 0, 0, -1, -1, -1, ""},
  };
  for (const size_case& c : cases) {
    SCOPED_TRACE(c.file);
    restart();
    load(c.file + "\n");
    // Both switches are set after restart() and load(), right before the scan, so the values of
    // this case are the ones in force.
    zg48or::st.zg48or = c.original;
    zgmemwf::st.nzshm = c.sharing;
    const sizes s = zgsnz_(c.caller, c.ma48);
    EXPECT_EQ(s.e, "");
    EXPECT_EQ(s.mmnz, c.mmnz);
    EXPECT_EQ(s.mmnz1, c.mmnz1);
    EXPECT_EQ(s.mmnz2, c.mmnz2);
    if (c.report.empty()) {
      EXPECT_EQ(out(), "");
    } else {
      EXPECT_NE(out().find(c.report), std::string::npos) << out();
    }
    // The "start with" statements are consumed for good.
    for (int32_t i = 1; i <= vxcm::st.ncm; ++i) {
      // Looking at the whole file text is enough, because a case holds either "start with"
      // statements only or none at all. In the first kind every mark must be negative.
      if (c.file.find("start") != std::string::npos) {
        EXPECT_LT(vxcm::st.cmst(i), 0) << i;
      }
    }
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  }
}

TEST_F(Scans, LuArraySizeErrors) {
  struct error_case {
    std::string file, caller, error;
  };
  // MMNZ2 is accepted from "zg" in the test above but is unexpected from "bq". An unknown caller
  // fails even when the file has no "start with" statement.
  const error_case cases[] = {
      {"start with MMNZ = -5 ;", "zg", "E-Expected integer in Command file statement"},
      {"start with MMNZ = 5 ;\nstart with MMNZ = 6 ;", "zg", "E-Repeated command not allowed here"},
      {"start with MMNZ3 = 10 ;", "zg", "E-Unexpected \"start with\" statement"},
      {"start with MMNZ2 = 10 ;", "bq", "E-Unexpected \"start with\" statement"},
      {"cpu = yes ;", "xy", "E-Unexpected CALLER: xy"},
  };
  for (const error_case& c : cases) {
    SCOPED_TRACE(c.file);
    restart();
    load(c.file + "\n");
    EXPECT_EQ(zgsnz_(c.caller, 1).e, c.error);
    // Only the unexpected statements are echoed. For MMNZ3 the output must hold the statement up
    // to its semicolon, indented by two blanks, then a line with "?" and the message.
    if (c.error.find("start with") != std::string::npos) {
      EXPECT_NE(out().find("  " + c.file.substr(0, c.file.find(';') + 1) + "\n   ?\n"), std::string::npos) << out();
      EXPECT_NE(out().find("\n  Unexpected statement.\n"), std::string::npos) << out();
    }
  }

  // Without a Command file nothing is read.
  restart();
  load("start with MMNZ3 = 10 ;\n");
  // The same statement is an error in the table above. With the Command file switched off it must
  // give no error, and the sizes must be set to -1 rather than stay at -9.
  vxscmf(0);
  const sizes s = zgsnz_("zg", 1);
  EXPECT_EQ(s.e, "");
  EXPECT_EQ(s.mmnz, -1);
  EXPECT_EQ(s.mmnz2, -1);
}

}  // namespace
