/*
 * Drives the run-control setters, getters and neighbouring services, checking what each returns,
 * what lands in the VXRCON columns and which message comes back. The first test expects the start
 * values to be in place already. Later ones plant a wrong letter, or pass a wrong argument, and
 * look at both the error text and the state left behind. Where a test starts a new errmes, it is
 * to keep an earlier message out of the next check.
 */
#include "run_frame/vxrun.h"

#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

using RunControl = vxtest::fresh;

TEST_F(RunControl, GettersReturnTheStartValues) {
  vx::ftext e(70);
  EXPECT_EQ(vxrec(e), 1);
  EXPECT_EQ(vxfprt(e), 1);
  EXPECT_EQ(vxcmdf(e), 0);
  char state = '?';
  int32_t unit = 0;
  vxsti(state, unit, e);
  EXPECT_EQ(state, 'n');
  EXPECT_EQ(vxsif(unit, e), 0);
  vx::ftext eha(5);
  vxeha(eha, e);
  EXPECT_EQ(eha.str(), "on   ");
  EXPECT_EQ(vxefo(e), 1);
  EXPECT_EQ(vxeci(e), 1);
  char mode = '?';
  vxlog(mode, unit, e);
  EXPECT_EQ(mode, 'n');
  EXPECT_EQ(vxrpt(unit, e), 0);
  EXPECT_EQ(vxistp(), 0);
  EXPECT_EQ(vxtlf(e), 1);
  int32_t check = 0, report = 0;
  vxclf(check, report, e);
  EXPECT_EQ(check, 1);
  EXPECT_EQ(report, 1);
  vx::ftext code(6);
  vxccmp(code, e);
  EXPECT_EQ(code.str(), "GF32  ");
  vx::ftext policy(1), occurred(1);
  vxdphs("?", policy, occurred, 0, e);
  EXPECT_EQ(policy.str() + occurred.str(), "dn");
  // del and name start with other values, so the checks show that vxdfro writes them even with
  // nothing recorded.
  int32_t del = 5;
  vx::ftext name(20, "junk");
  vxdfro("?o", del, unit, name, e);
  EXPECT_EQ(del, 0);
  EXPECT_EQ(trimmed(name), "");
  EXPECT_EQ(unit, -1000);
  EXPECT_EQ(vxpvi(), 1);
  vx::ftext prn(10);
  vxprn(prn);
  EXPECT_EQ(prn.str(), "ZGPROG    ");
  int32_t warnings = -5;
  vxwrn("hm", warnings);
  EXPECT_EQ(warnings, 0);
  // One errmes goes through the calls above that take one, so this single check covers them
  // together.
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
}

// vxssti stores 'z' even while reporting it. The next vxsti answers 'n' and reports the column
// once; the third call is silent because the column has been put back.
TEST_F(RunControl, ABadLetterIsResetAndReportedOnce) {
  vx::ftext e(70);
  vxssti('z', 3, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected ISSTI");
  EXPECT_EQ(vxrun::col(9), 'z');
  vx::ftext e2(70);
  char state = '?';
  int32_t unit = 0;
  vxsti(state, unit, e2);
  EXPECT_EQ(state, 'n');
  EXPECT_EQ(trimmed(e2), "E-Unexpected STI info in VXRCON(9:9)");
  vx::ftext e3(70);
  vxsti(state, unit, e3);
  EXPECT_EQ(e3.str(), vxtest::blank_errmes);
}

// With an error already in errmes the getter still repairs column 19, but keeps the earlier text
// and prints nothing.
TEST_F(RunControl, AGetterInAFailingRunResetsQuietly) {
  vxrun::col(19) = 'q';
  vx::ftext e(70, "E-Already failing");
  term.clear();
  vxbas1::st.vxinternalerroroccurred = 0;
  char mode = '?';
  int32_t unit = 0;
  vxlog(mode, unit, e);
  EXPECT_EQ(mode, 'n');
  EXPECT_EQ(vxrun::col(19), 'n');
  EXPECT_EQ(trimmed(e), "E-Already failing");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_EQ(out(), "");

  // The fallback need not be the start value: vxrec starts at 1 but gives 0 after a bad letter.
  vxrun::col(1) = 'q';
  vx::ftext e2(70);
  EXPECT_EQ(vxrec(e2), 0);
  EXPECT_EQ(trimmed(e2), "E-UNEXPECTED VALUE OF VXRCON(1:1)");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);  // without the box
}

TEST_F(RunControl, CheckingSetters) {
  vx::ftext e(70);
  // Letter case counts here, trailing blanks do not.
  vxseha("ON", e);
  EXPECT_EQ(trimmed(e), "E-Unexpected EHA");
  vx::ftext e2(70);
  vxseha("on   ", e2);
  EXPECT_EQ(e2.str(), vxtest::blank_errmes);
  vxseha("local", e2);
  vx::ftext eha(5);
  vxeha(eha, e2);
  EXPECT_EQ(eha.str(), "local");
  // Four characters cannot hold the five-character setting.
  vx::ftext small(4);
  vxeha(small, e2);
  EXPECT_EQ(trimmed(e2), "E-LLEHA problem");

  // The unit is stored although the mode is refused, so integer 3 holds 77.
  vx::ftext e3(70);
  vxslog(1, 77, "x", e3);
  EXPECT_EQ(trimmed(e3), "E-Unexpected OUTCH");
  EXPECT_EQ(vxrun::st.vxruni(3), 77);

  vx::ftext e4(70);
  vxsprn("pilvastu_long", e4);
  vx::ftext prn(8);
  vxprn(prn);
  EXPECT_EQ(prn.str(), "PILVASTU");

  vx::ftext code(5), e5(70);
  vxccmp(code, e5);
  EXPECT_EQ(trimmed(e5), "E-CMPILE not long enough");
}

TEST_F(RunControl, DuplicateHeaderPolicy) {
  vx::ftext e(70), policy(1, "w"), occurred(1, " ");
  vxrun::col(18) = 'y';
  vxdphs("s", policy, occurred, 0, e);
  EXPECT_EQ(vxrun::col(16), 'w');
  EXPECT_EQ(vxrun::col(18), 'y');  // blank occurred keeps the column

  occurred = "y";
  // Under policy 'w' a duplicate is no error at "o"; the "m" call then prints the warning.
  vxdphs("o", policy, occurred, 60, e);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);

  term.clear();
  vxdphs("m", policy, occurred, 0, e);
  EXPECT_EQ(out(),
            "  \n"
            " %%WARNING. There have been duplicate headers on at least one file.\n"
            " See the LOG file (if is one) for details.\n"
            "  \n");
  EXPECT_EQ(trimmed(e), "W-Have been duplicate headers");

  vx::ftext e2(70), k(1, "k"), n(1, "n");
  // Under 'k' the same "o" call fails, and it also overwrites policy, which held "w".
  vxdphs("s", k, n, 0, e2);
  vxdphs("o", policy, occurred, 60, e2);
  EXPECT_EQ(trimmed(e2), "E-Duplicate headers");
  EXPECT_EQ(policy.str(), "k");

  vx::ftext e3(70), bad(1, "q");
  // An unknown policy is reported and replaced by 'd', the start value.
  vxdphs("s", bad, n, 0, e3);
  EXPECT_EQ(vxrun::col(16), 'd');
  EXPECT_EQ(trimmed(e3), "E-Unexpected DUPFAT value to set");
}

TEST_F(RunControl, FilesToDeleteAndLineBookkeeping) {
  vx::ftext e(70), name(30, "out.har");
  int32_t del = 1, unit = 61;
  vxdfro("se", del, unit, name, e);
  vx::ftext got(30);
  int32_t d2 = 0, u2 = 0;
  vxdfro("?e", d2, u2, got, e);
  EXPECT_EQ(d2, 1);
  EXPECT_EQ(u2, 61);
  EXPECT_EQ(trimmed(got), "out.har");
  vxdfro("xx", d2, u2, got, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected ACTION xx");

  vx::ftext e2(70);
  char ch = ' ';
  int32_t line = 0, pos = 0, count = 0;
  // Sources 'u' and 'a' add to the same count, which "L" takes back to 0.
  vxstil("i", 'u', ch, line, pos, count, e2);
  vxstil("i", 'a', ch, line, pos, count, e2);
  EXPECT_EQ(count, 2);
  vxstil("L", 'n', ch, line, pos, count, e2);
  EXPECT_EQ(count, 0);
  vxstil("z", 'n', ch, line, pos, count, e2);
  EXPECT_EQ(trimmed(e2), "E-Unexpected ACTION=z");
}

}  // namespace
