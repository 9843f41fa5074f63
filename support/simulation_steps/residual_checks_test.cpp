/*
 * Runs bqrsid and bqrsos on systems small enough to work out by hand and compares the residuals,
 * ratios, printed lines, error texts and counters with expected values. The fixture's check method
 * builds the work arrays, calls bqrsid with the summary on and keeps the results for the case to
 * read. Cases about the source of the matrix, bad input or scaling call the routines directly,
 * because they need arguments that check fixes. The counters, maxima and debug flags live in
 * module states that outlast a call, so a case that makes several calls has to clear whatever it
 * reads afterwards.
 */
#include "simulation_steps/residual_checks.h"

#include <cmath>
#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "lhs_files.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"
#include "simulation_steps/solve_fixture.h"
#include "vxtest.h"

namespace {

using solvetest::matrix;
using solvetest::work_arrays;

// Shared ground for the cases: check leaves its results in r, sumrat and maxrat, while warnings
// and lines read back what the call reported. Each check overwrites the results of the one before,
// so they must be examined before the next call.
class residual_checks : public vxtest::in_temp_dir {
 protected:
  // The state before the next case: no output, counts and maxima 0, no
  // debug flags, no namer.
  void restart() {
    clean();
    bqwens::reset();
    zgdebg::reset();
    namer = nullptr;
    // A whole-simulation maximum is only ever raised, so a leftover would hide a smaller ratio:
    // after a ratio of 0.025 in band 1, a following case with 0.015 would still read 0.025.
    zgbas1::st.maxresidrat1wholesim = zgbas1::st.maxresidrat2wholesim = zgbas1::st.maxresidrat3wholesim = 0.0f;
    int32_t zero = 0;
    vxwrn("st", zero);
  }
  // The run's warning count comes back through the second argument of vxwrn, which is why a
  // variable is passed here and also where restart sets the count to 0.
  int32_t warnings() {
    int32_t n = 0;
    vxwrn("hm", n);
    return n;
  }
  // Copies the captured lines without their trailing blanks. Leading blanks stay, so expected
  // texts must carry their indentation.
  std::vector<std::string> lines() const {
    std::vector<std::string> l;
    for (const std::string& s : term.lines) l.push_back(vxtest::trimmed(s));
    return l;
  }
  // bqrsid with reports and the summary on M, B and X; R is kept.
  void check(matrix& m, const std::vector<float>& b, const std::vector<float>& x, int32_t reports = 1) {
    work_arrays w(m.n);
    // The matrix description holds spans, not copies, so the matrix must stay alive and unresized
    // until bqrsid returns.
    vx::lhs_matrix l = m.memory();
    r.assign(std::size_t(m.n), 0.0f);
    vx::residual_work sums = w.sums();
    // With an empty namer the checks turn to vxeqn1, which sets no name, and the warnings then
    // show a blank where the name would stand.
    sums.name = namer;
    bqrsid(m.n, l, reports, "Cumulative solution", b, x, r, sums, 1, sumrat, maxrat, e);
  }
  // The namer of equations that check hands to the residual checks.
  std::function<void(int32_t row, vx::fstr name, int32_t& length)> namer;
  // Residuals B - A X of the latest check, element 0 belonging to equation 1. The vector is
  // resized to N and zeroed before each call.
  std::vector<float> r;
  double sumrat = 0, maxrat = 0;
};

// One equation a x = b.
matrix one(float a) { return solvetest::diagonal({a}); }

// Each row is a single equation a x = b, so S and R follow directly from its three numbers. The
// judged bands each get one residual just above the limit and one just below it.
TEST_F(residual_checks, WhichEquationsTakePartAndWhichAreJudged) {
  // S = |B| + |a x|; bands S >= 1 (R judged against S / 50), 0.01 <= S < 1
  // (S / 10), 0.00001 <= S < 0.01 (S / 5); below that no judgement.
  struct row {
    const char* what;
    float a, b, x;
    int32_t ratios;  // 1 when the equation takes part
    bool reported;
    int32_t band;  // whose whole-simulation maximum is raised
  };
  // The limits work out as 2 / 50 = 0.04, 0.5 / 10 = 0.05 and 0.005 / 5 = 0.001, and the paired
  // residuals lie on either side of them. In the second row S is 0.4 * 0.00002 = 0.000008: the
  // solution value is large enough for the equation to be counted, but S is too small to judge, so
  // its ratio is 0 although |R| equals S.
  const std::vector<row> rows{
      {"B 0, solution values at most 0.00001", 1.0f, 0.0f, 0.00001f, 0, false, 0},
      {"S just below 0.00001: ratio 0", 0.4f, 0.0f, 0.00002f, 1, false, 0},
      {"band 1, S = 2, |R| = 0.05", 1.0f, 1.025f, 0.975f, 1, true, 1},
      {"band 1, S = 2, |R| = 0.03", 1.0f, 1.015f, 0.985f, 1, false, 1},
      {"band 2, S = 0.5, |R| = 0.06", 1.0f, 0.28f, 0.22f, 1, true, 2},
      {"band 2, S = 0.5, |R| = 0.04", 1.0f, 0.27f, 0.23f, 1, false, 2},
      {"band 3, S = 0.005, |R| = 0.0012", 1.0f, 0.0031f, 0.0019f, 1, true, 3},
      {"band 3, S = 0.005, |R| = 0.0008", 1.0f, 0.0029f, 0.0021f, 1, false, 3},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    restart();
    matrix m = one(c.a);
    check(m, {c.b}, {c.x});
    EXPECT_FLOAT_EQ(r[0], c.b - c.a * c.x);
    EXPECT_TRUE(printed("Number of residual ratios is " + std::to_string(c.ratios) + "."));
    const float s = std::fabs(c.b) + std::fabs(c.a * c.x);
    // The expected ratio is built from the computed residual, which was compared with b - a x just
    // above. Band 0 stands for no judgement, where |R| / S must not appear as a ratio.
    const double ratio = c.band == 0 ? 0.0 : std::fabs(r[0]) / s;
    EXPECT_NEAR(maxrat, ratio, 1e-6);
    EXPECT_EQ(printed("WARNING. Equation"), c.reported);
    EXPECT_EQ(bqwens::st.nbadeq(), c.reported ? 1 : 0);
    EXPECT_EQ(err(), c.reported ? "W-One equation is not satisfied very accurately" : "");
    EXPECT_EQ(warnings(), c.reported ? 1 : 0);
    // The unused element 0 lets the band number serve directly as the index. The loop also
    // requires the other two maxima to stay 0, so an equation may raise only the maximum of its
    // own band.
    const float whole[4] = {0.0f, zgbas1::st.maxresidrat1wholesim, zgbas1::st.maxresidrat2wholesim,
                            zgbas1::st.maxresidrat3wholesim};
    for (int32_t band = 1; band <= 3; ++band) EXPECT_FLOAT_EQ(whole[band], band == c.band ? float(ratio) : 0.0f);
  }
}

// Separates the limit on printing from the counting. Each equation has ratio 0.5 / 2 = 0.25, far
// above 1 / 50, so all eleven are inaccurate, but only ten warnings are printed.
TEST_F(residual_checks, ElevenInaccurateEquationsReportTenAndCountAll) {
  matrix m = solvetest::diagonal(std::vector<float>(11, 1.0f));
  // Every equation: S = 2, R = 0.5.
  const std::vector<float> b(11, 1.25f), x(11, 0.75f);
  // Starting from 3 shows that the count accumulates over calls: 3 + 11 = 14 at the end. The
  // maximum likewise starts at 0.1, below 0.25, and has to be raised.
  bqwens::st.nbadeq() = 3;
  zgbas1::st.maxresidrat1wholesim = 0.1f;
  check(m, b, x);
  const std::vector<std::string> l = lines();
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[0], "");
  // No namer is set, hence the two blanks between "Equation" and "is". The sum of absolute values
  // is |1.25| + |0.75| = 2, so it includes the right-hand side.
  const std::vector<std::string> first{"",
                                       "  Cumulative solution",
                                       "  %%WARNING. Equation  is not satisfied very accurately.",
                                       "",
                                       "  (Sum of its terms is 0.50000000 while",
                                       "  sum of their absolute values is 2.0000000.)",
                                       "  This is serious since it means that the LHS matrix may",
                                       "   not be really invertible."};
  ASSERT_GE(l.size(), first.size());
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + long(first.size())), first);
  int32_t reported = 0, references = 0;
  for (const std::string& s : l) {
    reported += s.find("%%WARNING. Equation") != std::string::npos;
    references += s.find("30.6.1") != std::string::npos;
  }
  EXPECT_EQ(reported, 10);
  EXPECT_EQ(references, 10);
  EXPECT_TRUE(printed("\n  (%% Another 1 such warnings for this RHS have been suppressed.)\n"));
  EXPECT_LT(out().find("30.6.1"), out().find("Another 1 such"));
  EXPECT_EQ(err(), "W-One equation is not satisfied very accurately");
  // The run's warning count follows the warnings actually printed, whereas nbadeq also takes in
  // the suppressed eleventh equation.
  EXPECT_EQ(warnings(), 10);
  EXPECT_EQ(bqwens::st.nbadeq(), 14);
  EXPECT_FLOAT_EQ(zgbas1::st.maxresidrat1wholesim, 0.25f);
}

// The three equations all have S near 2 and so fall in band 1, which is why no line for
// MaxResidRat2 is expected. Their ratios of 0.25, 0.00001 and about 0.0000001 show that the debug
// lines leave out negligible residuals: CONS is listed, TRADE is not.
TEST_F(residual_checks, EquationNamesAndDebugLines) {
  // Equation 1 "number 1" (S = 2, R = 0.5, reported); equation 2 "CONS"
  // with a residual of 0.00002 (ratio 0.00001); equation 3 "TRADE" with a
  // residual of about 0.0000002 (ratio 0.0000001).
  namer = [](int32_t row, vx::fstr name, int32_t& length) {
    // Equation numbers start at 1 and the array at 0, hence the shift. The length must be set
    // along with the name, and it excludes the blanks that pad the fixed-length text.
    const char* names[] = {"number 1", "CONS", "TRADE"};
    name.set(names[row - 1]);
    length = static_cast<int32_t>(vx::rtrim(name).size());
  };
  matrix m = solvetest::diagonal({1.0f, 1.0f, 1.0f});
  const std::vector<float> b{1.25f, 1.00002f, 1.0000002f}, x{0.75f, 1.0f, 1.0f};
  zgdebg::st.debg(99) = zgdebg::st.debg(225) = zgdebg::st.debg(226) = 1;
  check(m, b, x);
  EXPECT_TRUE(printed(" %%WARNING. Equation number 1 is not satisfied very accurately."));
  EXPECT_TRUE(printed("   not be really invertible.\n   [See Section 30.6.1 of the VORANEX Manual"));
  EXPECT_TRUE(printed("\n  (Look at Map produced by program DOLAV to see which\n   equation this is.)\n"));
  // The sum on this line covers the left-hand side only, |1 * 0.75| = 0.75, unlike the 2.0 in the
  // warning, which adds |B|.
  EXPECT_TRUE(
      printed(" For equation number 1, residual (RHS-LHS)=0.50000000,\n"
              "   sum of ABS values on LHS=0.75000000. I=1\n"));
  EXPECT_TRUE(printed(" For equation CONS, residual"));
  EXPECT_FALSE(printed("For equation TRADE"));
  EXPECT_TRUE(printed(" ThisResidRat=0.25000000, Eqno=1. number 1\n"));
  EXPECT_TRUE(printed("Eqno=2. CONS\n"));
  EXPECT_FALSE(printed("Eqno=3."));
  EXPECT_TRUE(printed(" MaxResidRat1=0.25000000, Eqno=1. number 1\n"));
  EXPECT_FALSE(printed("MaxResidRat2="));
  EXPECT_TRUE(
      printed("  MaxResidRat1WholeSim=0.25000000, MaxResidRat2WholeSim=0.0000000\n"
              "  MaxResidRat3WholeSim=0.0000000\n"));

  // Without the debug flags none of those lines; a name that is only
  // "number" or begins otherwise gets no line about the map.
  restart();
  // The namer is set after restart because restart empties it. The length of 7 counts the trailing
  // blank, yet the warning is expected with a single blank before "is".
  namer = [](int32_t, vx::fstr name, int32_t& length) {
    name.set("NUMBER ");
    length = 7;
  };
  check(m, b, x);
  EXPECT_TRUE(printed("Equation NUMBER is not satisfied"));
  EXPECT_FALSE(printed("DOLAV"));
  EXPECT_FALSE(printed("For equation"));
  EXPECT_FALSE(printed("ResidRat"));
}

TEST_F(residual_checks, SummaryLinesWithAndWithoutRatios) {
  matrix m = solvetest::diagonal({1.0f, 1.0f});
  // The residuals are 0.5 and 0 and the sums S are 1.5 and 6, giving ratios 1/3 and 0. Both
  // averages divide by 2, since an equation with ratio 0 still counts.
  check(m, {1.0f, 3.0f}, {0.5f, 3.0f});
  const std::vector<std::string> want{"",
                                      "  Max (absolute) residual is 0.50000000.",
                                      "  Sum of (absolute) residuals is 0.50000000.",
                                      "  Average (absolute) residual is 0.25000000.",
                                      "",
                                      "  Number of residual ratios is 2.",
                                      "  Max residual ratio is 0.33333334.",
                                      "  Sum of residual ratios is 0.33333334.",
                                      "  Average residual ratio is 0.16666667."};
  std::vector<std::string> l = lines();
  ASSERT_GE(l.size(), want.size());
  // Equation 1 is inaccurate and its warning is printed first, so only the tail of the output is
  // compared. The size assertion before it keeps the iterator from moving in front of the
  // beginning.
  EXPECT_EQ(std::vector<std::string>(l.end() - long(want.size()), l.end()), want);

  // No equation takes part: no ratios, no average of them.
  clean();
  matrix z = one(1.0f);
  check(z, {0.0f}, {0.0f});
  l = lines();
  const std::vector<std::string> none{"",
                                      "  Max (absolute) residual is 0.0000000.",
                                      "  Sum of (absolute) residuals is 0.0000000.",
                                      "  Average (absolute) residual is 0.0000000.",
                                      "",
                                      "  Number of residual ratios is 0.",
                                      "  Max residual ratio is 0.0000000.",
                                      "  Sum of residual ratios is 0.0000000."};
  EXPECT_EQ(l, none);

  // Without reports nothing is printed, the ratios are still formed.
  clean();
  // The summary is still requested by check, so the empty output shows that reports set to 0
  // suppresses it as well.
  check(m, {1.0f, 3.0f}, {0.5f, 3.0f}, 0);
  EXPECT_EQ(out(), "");
  EXPECT_NEAR(sumrat, 1.0 / 3.0, 1e-6);
}

// The in-memory residuals are first compared with a separately computed product, within a
// tolerance. They then serve as the exact reference for the entries kept beside the factors and
// those read from a file.
TEST_F(residual_checks, TheThreeSourcesGiveTheSameResiduals) {
  matrix m = solvetest::three();
  const std::vector<float> x{1.5f, -2.0f, 0.25f}, b{1.0f, 2.0f, 3.0f};
  work_arrays w(3);
  auto residuals = [&](vx::lhs_matrix& l) {
    std::vector<float> r(3);
    double s = 0, mx = 0;
    bqrsid(3, l, 0, "x", b, x, r, w.sums(), 0, s, mx, e);
    EXPECT_EQ(err(), "");
    return r;
  };
  vx::lhs_matrix mem = m.memory();
  const std::vector<float> want = residuals(mem);
  const std::vector<double> ax = m.times(x);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(want[i], b[i] - ax[i], 1e-6);

  // The entries kept beside the factors, of the matrix and its transpose.
  vx::sparse_factors f;
  solvetest::factorise(m, f, true);
  vx::lhs_matrix kept;
  kept.ma48 = 1;
  kept.factors = &f;
  EXPECT_EQ(residuals(kept), want);
  matrix t = m;
  // Exchanging row and column numbers gives the transpose in memory, to compare with the same
  // factors read with trans set.
  t.irn.swap(t.icn);
  vx::lhs_matrix tmem = t.memory();
  kept.trans = 1;
  EXPECT_EQ(residuals(kept), residuals(tmem));

  // The LHS work file without a header and after the header "LIW ".
  std::vector<vxtest::lhs_entry> entries;
  for (int32_t k = 0; k < m.ne(); ++k)
    entries.push_back({m.a[std::size_t(k)], m.irn[std::size_t(k)], m.icn[std::size_t(k)]});
  std::vector<float> a(9);
  std::vector<int32_t> irn(9), icn(9);
  vx::lhs_matrix file;
  file.a = a;
  file.irn = irn;
  file.icn = icn;
  file.fromfile = 1;
  vxtest::write_lhs_file("plain.lhs", entries);
  file.unit = vxtest::open_lhs_file("plain.lhs");
  // A file without a header does not state its number of entries, so the caller must. With
  // posathead the number comes from the file, and count can be 0 below.
  file.count = 9;
  EXPECT_EQ(residuals(file), want);
  EXPECT_EQ(residuals(file), want);  // read again from the top
  vxtest::write_lhs_file("headed.lhs", entries, "LIW ");
  file.unit = vxtest::open_lhs_file("headed.lhs");
  file.count = 0;
  file.posathead = 1;
  file.header = "LIW ";
  EXPECT_EQ(residuals(file), want);
  EXPECT_EQ(a, m.a);
}

// The arrays have room for 6 entries and N is 3. A count of 5 fits the arrays but exceeds the
// three entries present, so only that row reaches the end of the file; the others must be refused
// by the checks on the count or on the indices.
TEST_F(residual_checks, BadLhsFileDataIsAnErrorBeforeItIndexesAnything) {
  matrix m = solvetest::three();
  std::vector<vxtest::lhs_entry> entries{{1.0f, 1, 1}, {2.0f, 2, 2}, {3.0f, 3, 3}};
  struct row {
    const char* what;
    std::vector<vxtest::lhs_entry> entries;
    int32_t count;  // written in the file (-1: the number of entries)
    std::string errmes;
    bool internal;
  };
  const std::vector<row> rows{
      {"file ends inside the entries", entries, 5, "E--END OF FILE DURING READ", false},
      {"negative count", entries, -7, "E-LHS file count problem: -7 entries, room for 6", true},
      {"count beyond the arrays", entries, 7, "E-LHS file count problem: 7 entries, room for 6", true},
      {"row 0", {{1.0f, 0, 1}}, -1, "E-LHS file entry problem: row 0, column 1, N=3", true},
      {"column past N", {{1.0f, 1, 4}}, -1, "E-LHS file entry problem: row 1, column 4, N=3", true},
  };
  std::vector<float> a(6);
  std::vector<int32_t> irn(6), icn(6);
  work_arrays w(3);
  int32_t k = 0;
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    clean();
    const std::string name = "bad" + std::to_string(++k) + ".lhs";
    vxtest::write_lhs_file(name, c.entries, "LIW ", c.count == -1 ? vxtest::entry_count : c.count);
    vx::lhs_matrix l;
    l.a = a;
    l.irn = irn;
    l.icn = icn;
    l.fromfile = 1;
    l.posathead = 1;
    l.header = "LIW ";
    l.unit = vxtest::open_lhs_file(name);
    std::vector<float> r(3), b(3, 1.0f), x(3, 1.0f);
    double s = 0, mx = 0;
    bqrsid(3, l, 1, "x", b, x, r, w.sums(), 1, s, mx, e);
    EXPECT_EQ(err(), c.errmes);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, c.internal ? 1 : 0);
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: BQRSID)"));
    // The internal error flag is module state, so it is put back to 0 or the next row would see it
    // already set.
    vxbas1::st.vxinternalerroroccurred = 0;
  }
  // Without a header the count given must fit the arrays too.
  clean();
  vxtest::write_lhs_file("plain.lhs", entries);
  vx::lhs_matrix l;
  l.a = a;
  l.irn = irn;
  l.icn = icn;
  l.fromfile = 1;
  // The file holds only three entries, so getting the count message instead of an end-of-file
  // error shows that the count is checked before the entries are read.
  l.count = 7;
  l.unit = vxtest::open_lhs_file("plain.lhs");
  std::vector<float> r(3), b(3, 1.0f), x(3, 1.0f);
  double s = 0, mx = 0;
  bqrsid(3, l, 0, "x", b, x, r, w.sums(), 0, s, mx, e);
  EXPECT_EQ(err(), "E-LHS file count problem: 7 entries, room for 6");
}

TEST_F(residual_checks, ShortArraysAndBadEntriesAreInternalErrors) {
  matrix m = solvetest::three();
  work_arrays w(3);
  std::vector<float> r(3), b(3, 1.0f), x(2, 1.0f);
  double s = 0, mx = 0;
  vx::lhs_matrix l = m.memory();
  bqrsid(3, l, 1, "x", b, x, r, w.sums(), 1, s, mx, e);
  EXPECT_EQ(err(), "E-Array length problem: N=3, shortest array 2");
  clean();
  x.resize(3);
  m.icn[4] = 9;
  l = m.memory();
  bqrsid(3, l, 1, "x", b, x, r, w.sums(), 1, s, mx, e);
  EXPECT_EQ(err(), "E-LHS entry problem: row 2, column 9, N=3");
  clean();
  // Nine entries from position 3 would reach position 11 in arrays of 9. The bad column is still
  // in the matrix, so this message also shows that the range is checked before the entries.
  l.start = 3;
  bqrsid(3, l, 1, "x", b, x, r, w.sums(), 1, s, mx, e);
  EXPECT_EQ(err(), "E-LHS entries problem: start 3, count 9, room 9");
}

TEST_F(residual_checks, UnscaledCheckLeavesEntriesAsTheyWere) {
  // The system was solved scaled: A_s = R A C, b_s = R b.  The check of
  // the original problem must give the residuals of A x = b.
  matrix m = solvetest::three();
  // Powers of two make scaling and unscaling exact in floating point, which allows the residuals
  // to be compared for equality. An entry in row 1, column 2 is multiplied by 2 * 8 = 16 and
  // divided by 16 again. X is passed as the solution of the original problem, not of the scaled
  // one.
  const std::vector<float> rs{2.0f, 0.5f, 4.0f}, cs{0.25f, 8.0f, 1.0f};
  matrix scaled = m;
  for (std::size_t k = 0; k < scaled.a.size(); ++k)
    scaled.a[k] = m.a[k] * rs[std::size_t(m.irn[k] - 1)] * cs[std::size_t(m.icn[k] - 1)];
  const std::vector<float> x{1.5f, -2.0f, 0.25f}, b{1.0f, 2.0f, 3.0f};
  std::vector<float> bs(3);
  for (std::size_t i = 0; i < 3; ++i) bs[i] = b[i] * rs[i];
  const std::vector<float> entries = scaled.a, bs_before = bs;

  work_arrays w(3);
  std::vector<float> r(3), r0(3);
  double s = 0, mx = 0, s0 = 0, mx0 = 0;
  vx::lhs_matrix orig = m.memory();
  bqrsid(3, orig, 1, "Cumulative solution", b, x, r0, w.sums(), 1, s0, mx0, e);
  // The output of the plain check is saved before it is cleared, because bqrsos must print the
  // same text after its own heading.
  const std::string plain = out();
  clean();
  vx::lhs_matrix l = scaled.memory();
  bqrsos(3, l, "Cumulative solution", bs, x, r, w.sums(), 1, rs, cs, s, mx, e);
  EXPECT_EQ(r, r0);
  EXPECT_EQ(s, s0);
  EXPECT_EQ(out(), "  \n  [Above relates to scaled problem, below to original.]\n" + plain);
  EXPECT_EQ(scaled.a, entries);  // bit for bit
  EXPECT_EQ(bs, bs_before);
}

}  // namespace
