// Memory estimates: the size and number texts, the figures of the two
// estimates and the lines of the total.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "model_tables/layout_fixture.h"
#include "model_tables/memory_estimates.h"
#include "model_tables/zgmemwf.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

// The bytes of one megabyte, 2 to the power 20. Multiplying or dividing a float by it changes just
// the exponent, so figures such as 3 * mib and mib / 2 are exact and add no rounding to the sums
// tested below.
constexpr float mib = 1048576.0f;

using size_texts = vxtest::fresh;

// The cases sit on both sides of the two switches at 10000 and 10000000. Digits are cut off, not
// rounded: 9999.9 gives "9999", and 9999999 / 1000 gives "9999 thousand" although the next
// thousand is nearer. OUT starts as "junk", so the comparison over all 20 columns also shows that
// the rest is filled with blanks.
TEST_F(size_texts, CountsAsDigitsAndAWord) {
  struct {
    float x;
    const char* text;
  } cases[] = {
      {0.0f, "0"},
      {9999.9f, "9999"},
      {10000.0f, "10 thousand"},
      {12345.0f, "12 thousand"},
      {9999999.0f, "9999 thousand"},
      {10000000.0f, "10 million"},
      {25000000.0f, "25 million"},
      {3.0e15f, "3000000000 million"},  // beyond the 32-bit range
  };
  for (const auto& c : cases) {
    vx::ftext out(20, "junk");
    vxrpsize(c.x, out, e);
    ASSERT_EQ(trimmed(e), "") << c.x;
    EXPECT_EQ(out.str(), vx::padded(c.text, 20)) << c.x;
  }
}

// The two forms need different room. "12 thousand" has 11 characters and is accepted in a width of
// exactly 11, while the bare digits "123" are refused in 3 columns and need a fourth.
TEST_F(size_texts, TheTextMustFitWithRoomToSpare) {
  struct {
    float x;
    std::size_t width;
    bool fits;
  } cases[] = {
      {12345.0f, 5, false}, {12345.0f, 10, false}, {12345.0f, 11, true}, {123.0f, 3, false}, {123.0f, 4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " in " << c.width);
    vx::ftext out(c.width);
    // ERRMES is blanked for each case, because a refused case leaves its text there and a fitting
    // one is recognised by blanks.
    e.fill();
    vxrpsize(c.x, out, e);
    EXPECT_EQ(trimmed(e), c.fits ? "" : "E-OutputString too short");
  }
  e.fill();
  vx::ftext out(20);
  vxrpsize(-1.0f, out, e);
  EXPECT_EQ(trimmed(e), "E-Expect InputReal to be positive");
  // A negative count is handled as an internal error, so besides the message it raises the flag in
  // the shared state of vxbas1.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

// The cases follow Fortran output rules, then the shift to column 1. F with 6 columns and 2
// decimals cannot hold the 9 characters of 123456.00 and gives asterisks. EN keeps its exponent a
// multiple of three even when rounding carries: 999.9999 becomes 1.00E+03, not 1000.00E+00. G with
// 4 digits writes 123.456 in fixed form, but 1.0e7 with an exponent. Negative zero loses its sign,
// and infinity shrinks to "Inf" when 6 columns cannot take the long word.
TEST_F(size_texts, NumbersWithAnEditDescriptor) {
  struct {
    float x;
    const char* type;
    int32_t width, ndec, nexp;
    const char* text;
  } cases[] = {
      {1234.567f, "F", 10, 2, 0, "1234.57"},
      {0.5f, "F", 10, 2, 0, "0.50"},
      {-3.14159f, "F", 8, 3, 0, "-3.142"},
      {0.4f, "F", 3, 0, 0, "0."},
      {2.0f, "F", 3, 0, 0, "2."},
      {123456.0f, "F", 6, 2, 0, "******"},
      {12345.6f, "E", 12, 4, 0, "0.1235E+05"},
      {12345.6f, "E", 12, 4, 3, "0.1235E+005"},
      {0.00123f, "E", 12, 3, 0, "0.123E-02"},
      {12345.6f, "D", 12, 4, 0, "0.1235D+05"},
      {12345.6f, "ES", 12, 3, 0, "1.235E+04"},
      {12345.6f, "EN", 12, 3, 0, "12.346E+03"},
      {999.9999f, "EN", 12, 2, 0, "1.00E+03"},
      {123.456f, "G", 12, 4, 0, "123.5"},
      {1.0e7f, "G", 12, 4, 0, "0.1000E+08"},
      {0.0f, "F", 10, 2, 0, "0.00"},
      {-0.0f, "F", 10, 2, 0, "0.00"},
      {std::numeric_limits<float>::quiet_NaN(), "G", 12, 4, 0, "NaN"},
      {-std::numeric_limits<float>::infinity(), "E", 12, 4, 0, "-Infinity"},
      {std::numeric_limits<float>::infinity(), "F", 6, 2, 0, "Inf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.type << c.width << "." << c.ndec << "E" << c.nexp);
    vx::ftext out(20, "junk");
    // Starting at -1, a length no text can have, shows that OUTLEN is really set.
    int32_t len = -1;
    zgr2dnc(c.x, c.type, c.width, c.ndec, c.nexp, out, len, e);
    ASSERT_EQ(trimmed(e), "");
    EXPECT_EQ(out.str(), vx::padded(c.text, 20));
    EXPECT_EQ(len, static_cast<int32_t>(std::string_view(c.text).size()));
  }
}

// The limits depend on the descriptor, not on the value. OUT must hold the full field width even
// though 1.00 would fit in 9 columns, and F with width 5 and 3 decimals is refused although
// "1.000" has just 5 characters.
TEST_F(size_texts, EditDescriptorFaults) {
  struct {
    const char* type;
    int32_t width, ndec, nexp;
    std::size_t outlen;
    const char* message;
  } cases[] = {
      {"F", 10, 2, 0, 9, "E-char string too small for field width"},
      {"F", 5, 3, 0, 20, "E-ndecimal+nexponents too big"},
      {"E", 8, 2, 4, 20, "E-ndecimal+nexponents too big"},
      {"X", 10, 2, 0, 20, "E-illegal formattype"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    e.fill();
    vx::ftext buf(c.outlen);
    int32_t len = 0;
    zgr2dnc(1.0f, c.type, c.width, c.ndec, c.nexp, buf, len, e);
    EXPECT_EQ(trimmed(e), c.message);
    // The trace goes to the terminal, not into ERRMES, so both places are checked.
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGR2DNC)"), std::string::npos);
  }
}

// The inputs of zgmem1 that the cases change.
struct estimate_inputs {
  int32_t pgdsim = 0, report = 0, rows2 = 0, tlval = 0;
  const char* method = "euler ";
  double rtot = 0, itot = 0, rows = 0, cols = 0, maxcompr = 0;
  int32_t ncols = 0, nrows = 0, maxcomp = 0, nupdval = 0, nsimres = 0, ncolcb = 0, maxupd = 0;
  // One subinterval and one solution are the neutral values. In the cases below the mstsol figure
  // grows with both counts, from 40 with 1 and 1 to 240 with 2 and 3.
  int32_t mmsbt = 0, nsubint = 1, nmstsl = 1;
};

class estimates : public vxtest::fresh {
 protected:
  // Fixes the arguments that no case varies: no extra simulation, SOLVE 1, and 0 for both
  // NEWTERR_DIM and SUBINTWK. The results are read from zgmemwf afterwards, since zgmem1 returns
  // nothing but ERRMES.
  void mem1(const estimate_inputs& s, const char* caller = "zg") {
    zgmem1(caller, s.pgdsim, 0, s.method, 1, s.report, s.rows2, s.tlval, s.rtot, s.itot, s.ncols, s.nrows, s.maxcomp, 0,
           s.rows, s.cols, s.maxcompr, s.nupdval, s.nsimres, s.ncolcb, s.maxupd, s.mmsbt, s.nsubint, 0, s.nmstsl, debg,
           e);
  }
  vx::FixArr1<int32_t, 400> debg;
};

// The expected figures can be followed by hand at 4 bytes a value. Coefficients alone give (1000 +
// 500) * 4 = 6000, and with 124 more TMEM1 is 6124. For euler, 100 reals give 400 and 20 updated
// values 80, so the formulas take 480. The extrapolation figure is the sum of mstsol, vnfga and
// dimmv: 40 + 6 + 21 = 67 for euler and 240 + 60 + 210 = 510 for gragg.
TEST_F(estimates, FiguresOfTheCoefficientsAndTheSimulation) {
  // The condensed system of the simulation cases: 10 columns, 8 rows,
  // largest variable 3, 10 condensed and backsolved columns.
  estimate_inputs base;
  base.rtot = 100;
  base.report = 1;
  base.pgdsim = 1;
  base.cols = base.ncols = 10;
  base.rows = base.nrows = 8;
  base.maxcompr = base.maxcomp = 3;
  base.nupdval = 20;
  base.nsimres = 12;
  base.ncolcb = 10;
  base.maxupd = 7;
  base.tlval = 2;
  estimate_inputs gragg = base;
  gragg.method = "gragg ";
  gragg.mmsbt = 1;
  gragg.nsubint = 2;
  gragg.rows2 = 1;
  gragg.nmstsl = 3;
  estimate_inputs coefficients_only;
  coefficients_only.rtot = 1000;
  coefficients_only.itot = 500;

  struct {
    const char* label;
    estimate_inputs s;
    // tmem1, coeff, updated, variables, formulas, lusolve, backsolve,
    // update, extrap, unshareable, submatrices, mstsol, vnfga, dimmv, sol1
    std::vector<float> figures;
  } cases[] = {
      {"coefficients only", coefficients_only, {6124, 6000, 0, 0, 6000, 124, 6000, 6000, 0, 0, 0, 0, 0, 0, 0}},
      {"euler", base, {2375, 400, 80, 48, 480, 1028, 589, 528, 67, 302, 48, 40, 6, 21, 80}},
      {"gragg", gragg, {3032, 400, 80, 48, 480, 1292, 1058, 528, 510, 372, 48, 240, 60, 210, 160}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    mem1(c.s);
    ASSERT_EQ(trimmed(e), "");
    using namespace zgmemwf;
    const std::vector<float> got{st.tmem1,       st.coeffmem,          st.updatedcoeffmem, st.variablesmem,
                                 st.formulasmem, st.lusolvememexcmmnz, st.backsolvemem,    st.updatemem,
                                 st.extrapmem,   st.unshareablezgmem1, st.submatricesmem,  st.mstsolmem,
                                 st.vnfgamem,    st.dimmvmem,          st.sol1mem};
    // Exact comparison of floats works here because the figures are small whole numbers, which a
    // float holds without rounding.
    EXPECT_EQ(got, c.figures);
  }
  EXPECT_EQ(out(), "");  // detail lines only on request
}

TEST_F(estimates, DetailLinesOnRequest) {
  estimate_inputs s;
  // At 4 bytes each, 786432 reals make 3145728 bytes, which is the 3.00 MB looked for below.
  s.rtot = 3 * mib / 4;  // 3 MB of reals
  s.report = 1;
  s.pgdsim = 1;
  s.cols = s.ncols = 10;
  s.rows = s.nrows = 8;
  s.ncolcb = 10;
  debg(96) = 1;
  mem1(s);
  ASSERT_EQ(trimmed(e), "");
  const std::string text = out();
  for (const char* line : {"   approximately 3.00 MB (megabytes).", "[XMNROWMEM=", "(MMNROW=8).]",
                           "[MMLISTMEM=", "(MMLIST=11).]", "[SOL1MEM is", "[MMLVALMEM is 0.0000000 MB (TLVAL=0).]",
                           "[This does NOT include memory related to MMNZ,MMNZ1.]", "[SubmatricesMem is"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// Each count has a different value, so exchanging two of them is likely to show in the sum. The
// cases also separate the switches: SOLVE adds 4038 bytes, PGDSIM a further 747, and the caller
// "kx" 210 whether or not the others are set.
TEST_F(estimates, TablesOfTheModelDescription) {
  zgmem2_counts c;
  c.s1 = 10, c.s2 = 1, c.s3 = 2, c.s4 = 3, c.sets = 4, c.subsets = 5, c.coefficients = 6, c.coefficient_args = 7;
  c.writes = 8, c.reads = 9, c.variables = 10, c.variable_args = 11, c.equations = 12, c.equation_args = 13;
  c.condensed = 14, c.backsolved = 15, c.s5 = 16, c.s6 = 17;
  c.v = 2, c.mxgslg = 3, c.mxgsis = 4, c.mxgsin = 5, c.mxgsic = 6, c.mxgsop = 7, c.mxgsrs = 8;
  struct {
    const char* caller;
    int32_t solve, pgdsim;
    float t;
  } cases[] = {
      {"zg", 0, 0, 6483}, {"zg", 1, 0, 10521}, {"zg", 1, 1, 11268}, {"kx", 1, 1, 11478}, {"kx", 0, 0, 6693},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.caller << k.solve << k.pgdsim);
    zgmem2(k.caller, k.solve, k.pgdsim, c, debg, e);
    ASSERT_EQ(trimmed(e), "");
    EXPECT_EQ(zgmemwf::st.tmem2, k.t);
  }
  debg(96) = 1;
  zgmem2("zg", 0, 0, c, debg, e);
  EXPECT_NE(out().find("   determined by the ZEPLA file and condensation"), std::string::npos) << out();
  // 6483 / 1024 is 6.33. Kilobytes are used up to 999999 bytes and megabytes from there on.
  EXPECT_NE(out().find("approximately 6.33 KB (kilobytes)."), std::string::npos) << out();
  term.clear();
  // Going from 3 to 1000 adds 997 * 1231 bytes, which brings the total to 1233790, or 1.18 MB.
  c.s4 = 1000;  // 1231 bytes each: past 999999 bytes
  zgmem2("zg", 0, 0, c, debg, e);
  EXPECT_NE(out().find("approximately 1.18 MB (megabytes)."), std::string::npos) << out();
}

TEST_F(estimates, CallerMustBeKnown) {
  zgmem2_counts c;
  zgmem2("bq", 0, 0, c, debg, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected CALLER");
  e.fill();
  mem1(estimate_inputs{}, "zepla");
  EXPECT_EQ(trimmed(e), "E-Unexpected CALLER");
}

class total_estimate : public estimates {
 protected:
  // The base class sets up first, so that nothing it does to the shared state can undo these
  // figures. Together they make 3 + 1 + 0.5 = 4.50 MB, the total that the cases without
  // factorisation arrays print.
  void SetUp() override {
    estimates::SetUp();
    zgmemwf::st.coeffmem = 3 * mib;
    zgmemwf::st.tmem2 = 1 * mib;
    zgmemwf::st.unshareablezgmem1 = mib / 2;
  }
  // Z must hold six sizes: MMNZ, MMNZ1 and MMNZ2 without sharing, then the same three with
  // sharing. The index is not checked.
  void tmem(int32_t pgdsim, int32_t withlu, std::vector<int32_t> z) {
    zgtmem(0, 1, pgdsim, withlu, z[0], z[1], z[2], z[3], z[4], z[5], 0, 0, debg, e);
  }
};

TEST_F(total_estimate, WithoutTheFactorisation) {
  tmem(0, 0, {1, 1, 1, 1, 1, 1});
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(out(),
            "  \n"
            "  Total memory currently used for all arrays is approximately 4.50 megabytes.\n"
            "  [Add about 5-10 megabytes for the memory used by the code.]\n");
}

TEST_F(total_estimate, FactorisationArraysNotAllocated) {
  // Sizes of 1 stand for arrays that are not allocated. The three sizes of 7 belong to sharing,
  // which is off, and so must not bring back the line with the current values.
  tmem(0, 1, {1, 1, 1, 7, 7, 7});
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(out(),
            "  \n"
            "  Total memory currently used for all arrays is approximately 4.50 megabytes.\n"
            "  [This does NOT include memory related to MMNZ, MMNZ1 and MMNZ2. The\n"
            "   associated arrays are not allocated.]\n"
            "  [Add about 5-10 megabytes for the memory used by the code.]\n");
}

TEST_F(total_estimate, SharedMemory) {
  // 131072 and 65536 values of 4 bytes: 0.75 MB of factorisation arrays.
  zgmemwf::st.nzshm = 1;
  // Sharing needs this switch as well as the two work-file switches below; the second half of the
  // test clears one of those.
  zgmemwf::st.csshm = 1;
  zgmemwf::st.usesol1wk = zgmemwf::st.usemstsolwk = 1;
  zgmemwf::st.formulasmem = 2 * mib;
  tmem(1, 0, {1, 1, 1, 131072, 65536, 0});
  ASSERT_EQ(trimmed(e), "");
  // Shared: TMEM2 + unshareable + the larger of the LU arrays (0.75 MB) and
  // the formulas (2 MB).  All: LU + the rest, 0.75 + 1 + 0.5 + 3.
  EXPECT_EQ(out(),
            "  \n"
            "  Total memory estimate for all arrays is approximately 3.50 megabytes.\n"
            "  [This includes memory relating to current values:\n"
            "    MMNZ=131072, MMNZ1=65536 and MMNZ2=0.]\n"
            "  [Add about 5-10 megabytes for the memory used by the code.]\n"
            "  [If memory sharing was not being used, this would be approx 5.25 megabytes.]\n");

  // Sharing needs the work files of the simulation arrays.
  term.clear();
  zgmemwf::st.usemstsolwk = 0;
  // The total still contains the 0.75 MB from the sizes for sharing. What is lost is the overlap
  // with the formulas, so the former alternative figure becomes the main one.
  tmem(1, 0, {1, 1, 1, 131072, 65536, 0});
  EXPECT_NE(out().find("approximately 5.25 megabytes."), std::string::npos) << out();
  EXPECT_EQ(out().find("If memory sharing"), std::string::npos) << out();
}

// The decimals drop from two to one at 10000, which keeps the number at seven characters. TMEM2
// alone carries the amount, and the few bytes for factorisation sizes of 1 vanish in the rounding.
TEST_F(total_estimate, TenThousandMegabytesWithOneDecimal) {
  struct {
    float mb;
    const char* text;
  } cases[] = {{9999.0f, "9999.00"}, {10000.0f, "10000.0"}, {12345.0f, "12345.0"}};
  for (const auto& c : cases) {
    term.clear();
    zgmemwf::st.coeffmem = zgmemwf::st.unshareablezgmem1 = 0;
    zgmemwf::st.tmem2 = c.mb * mib;
    tmem(0, 0, {1, 1, 1, 1, 1, 1});
    EXPECT_NE(out().find(std::string("approximately ") + c.text + " megabytes."), std::string::npos) << out();
  }
}

TEST_F(total_estimate, AnErrorBeingReportedIsKept) {
  e = "E-Something went wrong earlier";
  tmem(0, 1, {5, 6, 7, 1, 1, 1});
  EXPECT_EQ(trimmed(e), "E-Something went wrong earlier");
  const std::string text = out();
  EXPECT_NE(text.find("Total memory currently used for all arrays"), std::string::npos) << text;
  EXPECT_NE(text.find("MMNZ=5, MMNZ1=6 and MMNZ2=7.]"), std::string::npos) << text;
  // The detail lines come with it.
  EXPECT_NE(text.find(" [FormulasMem="), std::string::npos) << text;
  // This is TMEM2 plus the unshareable part, 1.5 MB, and (5 + 6 + 7) * 4 = 72 bytes of
  // factorisation arrays, which add 0.0000687 MB.
  EXPECT_NE(text.find(" In megabytes, TmemUseIfShare_RMB = 1.5000687"), std::string::npos) << text;
}

}  // namespace
