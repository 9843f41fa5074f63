#include "text_data/matrix_print.h"

#include <cfenv>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "run_frame/vxbas1.h"
#include "table_print_fixture.h"

namespace {

// A matrix of NR rows and NC columns, column by column, with the value
// i + j / 100 at row i and column j (2.05 at row 2, column 5).
std::vector<float> grid(int32_t nr, int32_t nc) {
  std::vector<float> m;
  for (int32_t j = 1; j <= nc; ++j)
    for (int32_t i = 1; i <= nr; ++i) m.push_back(static_cast<float>(i) + static_cast<float>(j) / 100.0f);
  return m;
}

// A matrix of two columns whose rows repeat the letters of rows: row i holds
// (k, 10k) where k is the position in the alphabet of rows[i].
std::vector<float> rows_of(std::string_view rows) {
  std::vector<float> m(rows.size() * 2);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    m[i] = static_cast<float>(rows[i] - 'A' + 1);
    m[i + rows.size()] = 10.0f * m[i];
  }
  return m;
}

class MatrixPrint : public vxtest::table_print {
 public:
  // Prints the whole real matrix M of NR rows and NC columns.
  void real(const std::vector<float>& m, int32_t nr, int32_t nc, int32_t labelled = 0, int32_t rowset = 0,
            int32_t colset = 0) {
    wr2dmt('r', m, none, nr, nc, 1, 1, nr, nc, 1, 1, page, layout, fmt, head1, head2, head3, unit, msg2, pause, reply,
           first, 0, labelled, rowset, colset, 0, 0, labels, e);
  }
  void integer(const std::vector<int32_t>& m, int32_t nr, int32_t nc) {
    wr2dmt('i', {}, m, 1, 1, nr, nc, nr, nc, 1, 1, page, layout, fmt, head1, head2, head3, unit, msg2, pause, reply,
           first, 0, 0, 0, 0, 0, 0, labels, e);
  }
  const std::vector<int32_t> none{0};
};

// Each table of W = 80 compared with its golden output.
TEST_F(MatrixPrint, GoldenTables) {
  struct table {
    const char* golden;
    std::function<void(MatrixPrint&)> print;
  };
  const table tables[] = {
      // Six columns fill one group; the row totals take a group of their own.
      {"six_columns.txt", [](MatrixPrint& t) { t.real(grid(3, 6), 3, 6); }},
      // Five columns and the row totals in one group.
      {"five_columns.txt", [](MatrixPrint& t) { t.real(grid(3, 5), 3, 5); }},
      // Thirteen columns without totals: groups of 6, 6 and 1.
      {"thirteen_columns.txt",
       [](MatrixPrint& t) {
         t.layout(1) = 2;
         t.real(grid(2, 13), 2, 13);
       }},
      // One row gets row totals only, one column column totals only.
      {"one_row_one_column.txt",
       [](MatrixPrint& t) {
         t.real(grid(1, 3), 1, 3);
         t.real(grid(3, 1), 3, 1);
       }},
      // Identical rows with thresholds 0, 1 and 2; runs reach the last row.
      {"identical_rows.txt",
       [](MatrixPrint& t) {
         t.layout(1) = 2;
         for (int32_t threshold : {0, 1, 2}) {
           t.fmt(4) = threshold;
           t.real(rows_of("AAABCCDDD"), 9, 2);
         }
         t.real(rows_of("ABB"), 3, 2);
       }},
      // A page break inside a run of identical rows, on pages of 15 lines.
      {"run_across_pages.txt",
       [](MatrixPrint& t) {
         t.page(1) = 15;
         t.page(4) = 1;
         t.layout(1) = 2;
         t.fmt(4) = 2;
         heads(t.head1, {"%C(Page %1%C)"});
         heads(t.head2, {"end of page %1"});
         heads(t.head3, {"Rows from %2"});
         t.real(rows_of("BCDDDDDDDDDD"), 12, 2);
         EXPECT_EQ(t.page(3), 2);
         EXPECT_EQ(t.page(5), 9);
       }},
      // A table on a page of its own: form feed and header, then blank lines
      // to the bottom of the page and the footer.
      {"page_of_its_own.txt",
       [](MatrixPrint& t) {
         t.page(1) = 15;
         t.page(4) = 3;
         t.layout(1) = 2;
         heads(t.head1, {"header %1"});
         heads(t.head2, {"footer one", "footer two of page %1"});
         heads(t.head3, {"%L(Heading%L)%R(columns %4 to %5 %R)"});
         t.real(grid(2, 2), 2, 2);
         EXPECT_EQ(t.page(3), 1);
         EXPECT_EQ(t.page(5), 10);
       }},
      // Labelled rows, and columns that start at the fourth element of IND.
      {"labelled_columns.txt",
       [](MatrixPrint& t) {
         t.layout(3) = 4;
         t.real(grid(2, 3), 2, 3, 1, 3, 2);
         t.real(grid(2, 3), 2, 3, 1, 1, 2);
       }},
  };
  for (const table& c : tables) {
    SCOPED_TRACE(c.golden);
    page(1) = 60;
    page(3) = page(4) = page(5) = 0;
    layout.fill(1);
    fmt(4) = 0;
    for (vx::heading_block* h : {&head1, &head2, &head3}) h->n = 0;
    c.print(*this);
    EXPECT_EQ(e.str(), vxtest::blank_errmes);
    EXPECT_EQ(take(), golden(c.golden));
  }
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

// The value cells of one table line.
TEST_F(MatrixPrint, ValueCells) {
  struct line_case {
    char dtype;
    int32_t ndec, fw;
    std::vector<float> reals;
    std::vector<int64_t> ints;
    const char* line;  // after the 17-character label "L"
  };
  const line_case table[] = {
      // Exact zeros are marked: the last digit, or after the point.
      {'r', 2, 9, {0.0f, -0.0f, 0.004f}, {}, "     0.0*      0.0*      0.00"},
      {'r', 3, 9, {0.0f, 0.0004f}, {}, "    0.00*     0.000"},
      {'r', 0, 9, {0.0f, 12.5f, 13.5f}, {}, "       0.*      12.       14."},
      // Fixed point below BIG = 10^(FW - NDEC - 1) - 1 and above -BIG / 10,
      // the general form beyond.
      {'r', 2, 9, {-5.25f, 999998.5f, 123456789.0f, -99999.9f}, {}, "    -5.25 999998.50  0.12E+09 -0.10E+06"},
      // The general form with no decimals shows one significant digit.
      {'r', 0, 9, {1.0e9f}, {}, "  0.1E+10"},
      {'r', 10, 16, {123456.7f}, {}, " 123456.7031    "},
      // Integers in 11 characters; a total too wide shows as asterisks.
      {'i',
       0,
       11,
       {},
       {7, -2147483648LL, 4000000000LL, -10737418240LL},
       "          7 -2147483648  4000000000 ***********"},
  };
  for (const line_case& c : table) {
    SCOPED_TRACE(c.line);
    const auto n = static_cast<int32_t>(c.dtype == 'r' ? c.reals.size() : c.ints.size());
    wr2d1r(c.dtype, unit, c.ndec, c.fw, "L", c.reals, c.ints, n, e);
    EXPECT_EQ(e.str(), vxtest::blank_errmes);
    EXPECT_EQ(take(), "L" + std::string(16, ' ') + vxtest::trimmed(c.line) + "\n");
  }
}

TEST_F(MatrixPrint, RowLabels) {
  // A set of 1234 elements, all named "element-name".
  vx::TextArr bign(1, 12), bigs(1, 1), bigel(1234, 12);
  vx::Arr1<int32_t> bigad(1, 1), bigsz(1, 1234);
  bign(1).set("BIG");
  bigs(1).set("k");
  for (int32_t k = 1; k <= 1234; ++k) bigel(k).set("element-name");
  const vx::set_labels big{bign, bigs, bigad, bigsz, bigel};
  struct label_case {
    int32_t rowno, setno, elem, labelled;
    const vx::set_labels& labels;
    const char* label;
  };
  const label_case table[] = {
      {3, 0, 0, 0, labels, "         3       "},     {3, 2, 0, 1, labels, "   3 I3          "},
      {3, 2, 0, 0, labels, "         3       "},  // not labelled
      {3, 2, 5, 1, labels, "         3       "},  // a fixed element
      {2, 1, 0, 1, labels, "         2       "},  // names not known
      {123456, 0, 0, 0, labels, "     *****      "}, {999, 1, 0, 1, big, " 999 element-name"},
      {1234, 1, 0, 1, big, " 1234 element-n.."},
  };
  for (const label_case& c : table) {
    SCOPED_TRACE(c.label);
    vx::ftext label(17, "x");
    wr2drs(label, c.rowno, c.setno, c.elem, c.labelled, c.labels, e);
    EXPECT_EQ(e.str(), vxtest::blank_errmes);
    EXPECT_EQ(vxtest::trimmed(label.str()), vxtest::trimmed(c.label));
  }
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

// Errors of the row labels and the value lines: internal errors.
TEST_F(MatrixPrint, RowAndLineErrors) {
  const struct {
    std::function<void(MatrixPrint&)> call;
    const char* message;
    const char* routine;
  } table[] = {
      {[](MatrixPrint& t) {
         vx::ftext l(17);
         wr2drs(l, 0, 0, 0, 0, t.labels, t.e);
       },
       "E-ROWINT problem", "WR2DRS"},
      // Element 7 of a set of 6.
      {[](MatrixPrint& t) {
         vx::ftext l(17);
         wr2drs(l, 7, 2, 0, 1, t.labels, t.e);
       },
       "E-Unexpected element position", "WR2DRS"},
      {[](MatrixPrint& t) { wr2d1r('r', t.unit, 2, 40, "L", std::vector<float>{1}, {}, 1, t.e); }, "E-VALWID problem",
       "WR2D1R"},
      {[](MatrixPrint& t) { wr2d1r('r', t.unit, 2, 9, "L", std::vector<float>(19), {}, 19, t.e); },
       "E-TMPLIN too short", "WR2D1R"},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.message);
    e.fill();
    vxbas1::st.vxinternalerroroccurred = 0;
    term.clear();
    c.call(*this);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_NE(out().find(std::string("(ERROR RETURN FROM ROUTINE: ") + c.routine + ")"), std::string::npos);
  }
  EXPECT_EQ(written(), "");
}

// Arguments that cannot be printed: the error, whether it is internal, and
// MSG2 for a page too small.  Nothing is written and the page state stays.
TEST_F(MatrixPrint, ArgumentErrors) {
  struct error_case {
    std::function<void(MatrixPrint&)> call;
    const char* message;
    int32_t internal;
    bool msg2;
    const char* shown = "";  // also on the terminal
  };
  const std::vector<float> m = grid(2, 2);
  const std::vector<int32_t> im(4, 1);
  auto print = [&](MatrixPrint& t, char dtype, int32_t rd1, int32_t nr, int32_t sr) {
    wr2dmt(dtype, m, im, rd1, 2, 2, 2, nr, 2, sr, 1, t.page, t.layout, t.fmt, t.head1, t.head2, t.head3, t.unit, t.msg2,
           t.pause, t.reply, t.first, 0, 0, 0, 0, 0, 0, t.labels, t.e);
  };
  const error_case table[] = {
      {[&](MatrixPrint& t) { print(t, 'x', 2, 2, 1); }, "E-Unexpected DTYPE", 1, false},
      {[&](MatrixPrint& t) { print(t, 'r', 0, 2, 1); }, "E - Array dimensions non positive", 0, false},
      {[&](MatrixPrint& t) { print(t, 'r', 2, -1, 1); }, "E - Sub array dimensions non positive", 0, false},
      {[&](MatrixPrint& t) { print(t, 'r', 2, 2, 0); }, "E - Start positions non positive", 0, false},
      {[&](MatrixPrint& t) { print(t, 'r', 2, 2, 2); }, "E - End positions outside real array bounds", 1, false},
      {[&](MatrixPrint& t) { print(t, 'i', 2, 2, 2); }, "E - End positions outside integer array bounds", 1, false},
      // Declared larger than the array handed over.
      {[&](MatrixPrint& t) { print(t, 'r', 3, 2, 1); }, "E - End positions outside real array bounds", 1, false},
      // 15 lines less 2 leave 13, fewer than 12 heading lines and 2 in reserve.
      {[&](MatrixPrint& t) {
         t.page(1) = 15;
         t.head3.n = 12;
         print(t, 'r', 2, 2, 1);
       },
       "E-Page length too small", 0, true},
      // A value column of 31 on a page of 40 leaves no room after the labels.
      {[&](MatrixPrint& t) {
         t.page(2) = 40;
         t.fmt(1) = 30;
         print(t, 'r', 2, 2, 1);
       },
       "E-Page width too small", 0, true},
      // 140 values across a page of 1000.
      {[&](MatrixPrint& t) {
         t.page(2) = 1000;
         t.fmt(1) = 6;
         const std::vector<float> row(150, 1.0f);
         wr2dmt('r', row, {}, 1, 150, 1, 1, 1, 150, 1, 1, t.page, t.layout, t.fmt, t.head1, t.head2, t.head3, t.unit,
                t.msg2, t.pause, t.reply, t.first, 0, 0, 0, 0, 0, 0, t.labels, t.e);
       },
       "E-Parameter value problem", 1, false, "(Parameter problem with 'MMNC'.)"},
      // Columns 5 to 7 of a set of 6 elements.
      {[&](MatrixPrint& t) {
         t.layout(3) = 5;
         const std::vector<float> g = grid(2, 3);
         wr2dmt('r', g, {}, 2, 3, 1, 1, 2, 3, 1, 1, t.page, t.layout, t.fmt, t.head1, t.head2, t.head3, t.unit, t.msg2,
                t.pause, t.reply, t.first, 0, 1, 0, 2, 0, 0, t.labels, t.e);
       },
       "E-Unexpected element position", 1, false},
  };
  for (const error_case& c : table) {
    SCOPED_TRACE(c.message);
    e.fill();
    msg2.fill();
    term.clear();
    vxbas1::st.vxinternalerroroccurred = 0;
    page(1) = 60;
    page(2) = 80;
    page(3) = 4;
    page(5) = 7;
    fmt(1) = 9;
    layout(3) = 1;
    head3.n = 0;
    c.call(*this);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, c.internal);
    EXPECT_EQ(vxtest::trimmed(msg2), c.msg2 ? c.message : "");
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: WR2DMT)"), std::string::npos);
    EXPECT_NE(out().find(c.shown), std::string::npos);
    EXPECT_EQ(page(3), 4);
    EXPECT_EQ(page(5), 7);
    EXPECT_EQ(take(), "");
  }
}

TEST_F(MatrixPrint, ZeroDimensionCorrectionsAndRestoredChoice) {
  page(1) = 3;
  layout(1) = 9;
  fmt(4) = -1;
  const std::vector<float> m = grid(2, 2);
  wr2dmt('r', m, {}, 2, 2, 1, 1, 0, 2, 1, 1, page, layout, fmt, head1, head2, head3, unit, msg2, pause, reply, first, 0,
         0, 0, 0, 0, 0, labels, e);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  EXPECT_EQ(take(), " \n \n This array has a zero dimension and hence contains no data.\n \n");
  EXPECT_EQ(page(1), 3);  // nothing corrected
  // A printed table keeps the corrections and gets back its totals choice.
  real(m, 2, 2);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  EXPECT_EQ(page(1), 15);
  EXPECT_EQ(layout(1), 9);
  EXPECT_EQ(layout(4), 1);
  EXPECT_EQ(fmt(4), 2);
}

// Integer totals are added in 64 bits; a total too wide for its field shows
// as asterisks, never as a wrapped number.
TEST_F(MatrixPrint, IntegerTotals) {
  integer({2000000000, 2000000000}, 1, 2);
  integer(std::vector<int32_t>(5, INT32_MIN), 1, 5);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  const std::string text = written();
  EXPECT_NE(text.find("         1        2000000000  2000000000  4000000000\n"), std::string::npos);
  EXPECT_NE(text.find("         1       ***********\n"), std::string::npos);
  EXPECT_EQ(text.find("-10737418240"), std::string::npos);
}

// At the terminal with pauses: "n" stops the pauses and the page footers,
// "f" ends the table.
TEST_F(MatrixPrint, PausesAtTheTerminal) {
  page(1) = 15;
  page(4) = 1;
  layout(1) = 2;
  pause = 1;
  heads(head1, {"header %1"});
  heads(head2, {"footer %1"});
  const std::vector<float> m = grid(20, 1);
  auto print = [&] {
    wr2dmt('r', m, {}, 20, 1, 1, 1, 20, 1, 1, 1, page, layout, fmt, head1, head2, head3, 0, msg2, pause, reply, first,
           0, 0, 0, 0, 0, 0, labels, e);
  };
  in.answers = {"n"};
  print();
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  EXPECT_EQ(pause, 0);
  EXPECT_EQ(head2.n, 0);
  EXPECT_EQ(out().find("footer"), std::string::npos);
  EXPECT_NE(out().find(" header 3\n"), std::string::npos);
  EXPECT_NE(out().find("         20           20.01\n"), std::string::npos);

  // Seven rows fit on the first page; at the second the answer "f" ends the
  // table after the first page's footer.
  term.clear();
  pause = 1;
  page(3) = 0;
  page(4) = 1;
  heads(head2, {"footer %1"});
  in.answers = {"c", "f"};
  print();
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  EXPECT_EQ(reply, 'f');
  EXPECT_EQ(pause, 1);
  EXPECT_EQ(page(3), 2);
  const std::string shown = out();
  EXPECT_NE(shown.find("          7            7.01\n  \n footer 1\n"), std::string::npos);
  EXPECT_EQ(shown.find("         8 "), std::string::npos);
  EXPECT_EQ(shown.find("header 2"), std::string::npos);
}

// The first SKIP lines of the matrix heading come only in the first heading;
// place-holders 4 and 5 show the columns of each group.
TEST_F(MatrixPrint, LeadingHeadingLinesOnlyOnce) {
  layout(1) = 2;
  heads(head3, {"Title of the table", "columns %4 to %5"});
  const std::vector<float> m = grid(2, 13);
  wr2dmt('r', m, {}, 2, 13, 1, 1, 2, 13, 1, 1, page, layout, fmt, head1, head2, head3, unit, msg2, pause, reply, first,
         1, 0, 0, 0, 0, 0, labels, e);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  EXPECT_EQ(first, 0);
  const std::string text = written();
  EXPECT_EQ(text.find("Title of the table"), text.rfind("Title of the table"));
  EXPECT_NE(text.find(" \nTitle of the table\ncolumns 1 to 6\n"), std::string::npos);
  EXPECT_NE(text.find(" \ncolumns 7 to 12\n"), std::string::npos);
  EXPECT_NE(text.find(" \ncolumns 13 to 13\n"), std::string::npos);
}

// Row totals only, without the values: the rows are compared by their totals
// alone, and the table ends with the matrix total.
TEST_F(MatrixPrint, RowTotalsOnly) {
  layout(1) = 3;
  fmt(4) = 1;
  real({1, 2, 5, 2, 1, 5}, 3, 2);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  EXPECT_EQ(written(),
            " \n"
            "                    ROW\n"
            "  ROW               TOTALS\n"
            "         1            3.00\n"
            "                      NEXT 1 ROWS ARE IDENTICAL WITH ROW 1.\n"
            "         3           10.00\n"
            " \n"
            "   MATRIX\n"
            "   TOTAL             16.00\n");
}

// Totals of reals beyond the single range: summed in double precision,
// shown in the general form of their value, and no floating-point flag
// raised (those set before the table stay set).  A sum whose running value
// passes the range on the way but ends within it is right too.
TEST_F(MatrixPrint, TotalsBeyondTheSingleRange) {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_DIVBYZERO);
  real({3.0e38f, 3.0e38f, -3.0e38f, 1.0f, 2.0f, 3.0f}, 3, 2);
  const int raised = std::fetestexcept(FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  EXPECT_EQ(raised, FE_DIVBYZERO);
  const std::string text = written();
  EXPECT_NE(text.find("         1        0.30E+39      1.00  0.30E+39\n"), std::string::npos) << text;
  EXPECT_NE(text.find("   TOTALS         0.30E+39      6.00  0.30E+39\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Inf"), std::string::npos) << text;
  // A column whose total is twice the largest real.
  new_file();
  real({3.0e38f, 3.0e38f, 1.0f, 2.0f}, 2, 2);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT) & (FE_OVERFLOW | FE_INVALID), 0);
  EXPECT_NE(written().find("   TOTALS         0.60E+39      3.00  0.60E+39\n"), std::string::npos) << written();
}

}  // namespace
