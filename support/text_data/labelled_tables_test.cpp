/*
 * Exercises the printing of arrays of up to seven dimensions as a run of two-dimensional tables,
 * and the building of argument texts. A test first calls shape, which sets dimensions, start and
 * storage, then narrows or alters the inherited and local fields, and then prints. Results are
 * read from the printed output, the terminal text and the error text. Storage values equal storage
 * positions, so a wrong stride or base shows up as a wrong number. The print call changes page,
 * layout and the pause state by reference, so loops over cases put them back.
 */
#include "text_data/labelled_tables.h"

#include <functional>
#include <string>
#include <vector>

#include "run_frame/vxbas1.h"
#include "table_print_fixture.h"

namespace {

// How often pattern occurs in text.
int occurrences(const std::string& text, std::string_view pattern) {
  int n = 0;
  // The search resumes one character after each hit, so overlapping matches count: "aa" occurs
  // twice in "aaa".
  for (std::size_t p = text.find(pattern); p != std::string::npos; p = text.find(pattern, p + 1)) ++n;
  return n;
}

class LabelledTables : public vxtest::table_print {
 public:
  // A real array of these declared dimensions, shown whole; the value of
  // each element is its position in storage.
  void shape(std::initializer_list<int32_t> dims) {
    // Dimensions not named in dims stay 1, so an empty list gives a scalar with one element. Only
    // the real dimensions are set: idim, nargs, usewk, labelled and asrow keep what an earlier
    // step left.
    rdim.fill(1);
    start.fill(1);
    int32_t k = 0;
    for (int32_t d : dims) rdim(++k) = d;
    // Showing the whole array is the default; a test that wants a part must change size or start
    // after this call, since a later call overwrites both.
    size = rdim;
    int32_t total = 1;
    for (int32_t j = 1; j <= 7; ++j) total *= rdim(j);
    rarr.resize(static_cast<std::size_t>(total));
    for (int32_t j = 0; j < total; ++j) rarr[static_cast<std::size_t>(j)] = static_cast<float>(j + 1);
  }
  void print(char dtype = 'r') {
    // The capacity 100 equals the length of both work vectors, so a submatrix of more than 100
    // cells is refused when copying is asked for.
    wr7dmt(dtype, rarr, iarr, rdim, idim, size, start, nargs, usewk, 100, "MMRWK", rwk, 100, "MMIWK", iwk, page, layout,
           fmt, head1, head2, head3, unit, msg2, pause, reply, first, 0, labelled, "COEF", sets, elems, labels, asrow,
           e);
  }

  ha::dims7 rdim{1}, idim{1}, size{1}, start{1}, sets, elems;
  int32_t nargs = 0, usewk = 1, asrow = 0, labelled = 0;
  std::vector<float> rarr{0};
  // The integer calls in these tests are refused at the input check, so a single value is enough.
  std::vector<int32_t> iarr{0};
  std::vector<float> rwk = std::vector<float>(100);
  std::vector<int32_t> iwk = std::vector<int32_t>(100);
};

TEST_F(LabelledTables, GoldenArrays) {
  struct array_case {
    const char* golden;
    std::function<void(LabelledTables&)> print;
  };
  const array_case cases[] = {
      // Sizes 3, 1, 4, 2: two submatrices of 3 rows and 4 columns, printed
      // in place.
      {"four_dimensions.txt",
       [](LabelledTables& t) {
         t.shape({3, 1, 4, 2});
         // In place works because the varying dimensions 1, 3 and 4 are shown whole and dimension
         // 2 has one position: each 3 by 4 table is 12 consecutive elements, the second starting
         // at element 13.
         t.usewk = 0;
         t.layout(1) = 2;
         t.print();
       }},
      // COEF(REG,IND,COM) with the first four elements of IND, on a page of
      // 100 columns.
      {"labelled_coef.txt",
       [](LabelledTables& t) {
         t.page(2) = 100;
         t.shape({3, 4, 3});
         // Two of the three declared positions are shown, giving two submatrices. Since the array
         // is not shown whole, this needs the copying mode.
         t.size(3) = 2;
         t.labelled = 1;
         t.nargs = 3;
         t.sets(1) = 1;
         t.sets(2) = 2;
         t.sets(3) = 3;
         heads(t.head3, {"%C(Display of COEF%C)"});
         t.print();
       }},
      // A table beginning and ending a page over three submatrices.
      {"three_submatrices.txt",
       [](LabelledTables& t) {
         t.shape({2, 2, 3});
         t.page(1) = 30;
         // The value 3 asks for both a page beginning and a page end. They are split over the
         // calls: the three submatrices get 1, 0 and 2.
         t.page(4) = 3;
         t.layout(1) = 2;
         heads(t.head1, {"page %1"});
         heads(t.head2, {"end of page %1"});
         t.print();
         EXPECT_EQ(t.page(3), 1);
       }},
      // A scalar has no submatrix line.
      {"scalar.txt",
       [](LabelledTables& t) {
         // With no argument count and no dimension beyond position 1, the heading gets no extra
         // line.
         t.shape({});
         t.rarr[0] = 4.5f;
         heads(t.head3, {"Scalar"});
         t.print();
       }},
  };
  for (const array_case& c : cases) {
    SCOPED_TRACE(c.golden);
    // Cases alter these settings, and printing itself writes to page and layout, so each case
    // starts from the same state. Size and start are not reset here, which is why every case calls
    // shape.
    page(1) = 60;
    page(2) = 80;
    page(3) = page(4) = page(5) = 0;
    layout.fill(1);
    for (vx::heading_block* h : {&head1, &head2, &head3}) h->n = 0;
    usewk = 1;
    labelled = nargs = 0;
    c.print(*this);
    EXPECT_EQ(e.str(), vxtest::blank_errmes);
    EXPECT_EQ(take(), golden(c.golden));
  }
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

TEST_F(LabelledTables, VectorsAndArgumentCount) {
  // A vector from its second position as one row, numbered from there.
  shape({5});
  // Positions 2 to 4 are shown, as 2 + 3 - 1 = 4. The numbering of the columns starts at 2 because
  // the row form swaps the first row and column numbers.
  start(1) = 2;
  size(1) = 3;
  asrow = 1;
  layout(1) = 2;
  print();
  std::string text = take();
  EXPECT_NE(text.find("Next submatrix contains numbers from (2-4)\n"), std::string::npos);
  EXPECT_NE(text.find("  COLUMN               2         3         4\n"), std::string::npos);
  EXPECT_NE(text.find("         1            2.00      3.00      4.00\n"), std::string::npos);
  // The same vector as one column.
  asrow = 0;
  print();
  text = take();
  EXPECT_NE(text.find("         4            4.00\n"), std::string::npos);
  // Without an argument count the third dimension counts, as it starts at 5.
  shape({2, 1, 5});
  // A dimension of one position does not vary, so it appears as the single number 5, while its
  // start above 1 still makes it count as the highest dimension.
  size(3) = 1;
  start(3) = 5;
  print();
  EXPECT_NE(take().find("Next submatrix contains numbers from (1-2, 1, 5)\n"), std::string::npos);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
}

TEST_F(LabelledTables, ZeroSizeAndRestoredCounts) {
  shape({3, 2});
  // A zero size passes the input check and ends the call after the notice, so the heading set
  // below is not printed.
  size(2) = 0;
  heads(head3, {"Heading"});
  print();
  EXPECT_EQ(take(), " \n \n This array has a zero dimension and hence contains no data.\n \n");

  // The line counts come back, also after an answer "n" cleared the
  // footers at the terminal.
  shape({3, 2, 2});
  heads(head1, {"header"});
  heads(head2, {"footer"});
  page(4) = 1;
  pause = 1;
  // The answer ends the pausing but not the printing: both submatrices must still appear.
  in.answers = {"n"};
  labelled = 1;
  nargs = 3;
  sets(1) = 1;
  sets(2) = 2;
  sets(3) = 3;
  wr7dmt('r', rarr, iarr, rdim, idim, size, start, nargs, 1, 100, "MMRWK", rwk, 100, "MMIWK", iwk, page, layout, fmt,
         head1, head2, head3, 0, msg2, pause, reply, first, 0, labelled, "COEF", sets, elems, labels, 0, e);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  EXPECT_EQ(pause, 0);
  EXPECT_EQ(head1.n, 1);
  EXPECT_EQ(head2.n, 1);
  EXPECT_EQ(head3.n, 1);
  // Only the first of the two labelled lines holds this text, so two submatrices give two matches.
  EXPECT_EQ(occurrences(out(), "Next submatrix"), 2);
}

TEST_F(LabelledTables, FinishAtAPause) {
  shape({4, 2, 3});
  page(1) = 15;
  page(4) = 1;
  pause = 1;
  // The second answer stops the loop over the three submatrices before the second heading appears.
  // This is a normal end: the error text stays blank and the heading count is restored.
  in.answers = {"c", "f"};
  wr7dmt('r', rarr, iarr, rdim, idim, size, start, nargs, 1, 100, "MMRWK", rwk, 100, "MMIWK", iwk, page, layout, fmt,
         head1, head2, head3, 0, msg2, pause, reply, first, 0, labelled, "COEF", sets, elems, labels, 0, e);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  EXPECT_EQ(reply, 'f');
  EXPECT_NE(out().find("(1-4, 1-2, 1)"), std::string::npos);
  EXPECT_EQ(out().find("(1-4, 1-2, 2)"), std::string::npos);
  EXPECT_EQ(head3.n, 0);
}

TEST_F(LabelledTables, Errors) {
  // The internal field is the expected internal error flag, and msg2 tells whether the message
  // must also be in the second message text, as for the two heading errors.
  struct error_case {
    std::function<void(LabelledTables&)> call;
    const char* message;
    int32_t internal;
    bool msg2;
    const char* shown = "";  // also on the terminal
  };
  const error_case cases[] = {
      {[](LabelledTables& t) { t.print('x'); }, "E-Unexpected DTYPE", 1, false},
      {[](LabelledTables& t) {
         t.rdim(2) = 0;
         t.print('i');
       },
       "E-Check failure on inputs", 0, false},
      {[](LabelledTables& t) {
         t.size(1) = -1;
         t.print();
       },
       "E-Check failure on inputs", 0, false},
      {[](LabelledTables& t) {
         t.start(1) = 0;
         t.print();
       },
       "E-Check failure on inputs", 0, false},
      {[](LabelledTables& t) {
         // Three positions from the second would end at 2 + 3 - 1 = 4, beyond the declared 3.
         t.start(1) = 2;
         t.print();
       },
       "E-Check failure on inputs", 0, false},
      {[](LabelledTables& t) {
         // For integers the part shown is held against idim: three rows do not fit in two.
         t.idim(1) = 2;
         t.print('i');
       },
       "E-Check failure on inputs", 0, false},
      {[](LabelledTables& t) {
         t.nargs = 8;
         t.print();
       },
       "E-Check failure on inputs", 0, false},
      // One line short of room for the two labelled lines.
      {[](LabelledTables& t) {
         // 7 + 2 = 9 lines exceed the 8 allocated. The sets must be valid because the argument
         // text is built before the room is checked.
         t.head3.n = 7;
         t.labelled = 1;
         t.nargs = 2;
         t.sets(1) = 1;
         t.sets(2) = 2;
         t.print();
       },
       "E-Too many matrix headers already defined", 0, true},
      {[](LabelledTables& t) {
         // One character below the shortest accepted heading line of 70.
         t.head3.lines.allocate(8, 69);
         t.print();
       },
       "E-Matrix headers too short", 0, true},
      {[](LabelledTables& t) {
         // Part of a dimension cannot be printed in place. The heading count has already been
         // raised here, so this also checks that it is put back.
         t.size(1) = 2;
         t.usewk = 0;
         t.print();
       },
       "E-USEWK problem", 1, false},
      {[](LabelledTables& t) {
         // 11 * 10 = 110 cells exceed the capacity of 100, reported under the work array's name.
         t.shape({11, 10});
         t.print();
       },
       "E-Parameter value problem", 1, false, "(Parameter problem with 'MMRWK'.)"},
  };
  for (const error_case& c : cases) {
    SCOPED_TRACE(c.message);
    shape({3, 2});
    idim.fill(1);
    nargs = labelled = 0;
    usewk = 1;
    sets.fill(0);
    // Allocated afresh for each case, as one case replaces the lines with shorter ones.
    head3.lines.allocate(8, 200);
    heads(head3, {"Heading"});
    e.fill();
    msg2.fill();
    term.clear();
    vxbas1::st.vxinternalerroroccurred = 0;
    c.call(*this);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, c.internal);
    EXPECT_EQ(vxtest::trimmed(msg2), c.msg2 ? c.message : "");
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: WR7DMT)"), std::string::npos);
    EXPECT_NE(out().find(c.shown), std::string::npos);
    // The count is back at its value on entry: 7 where the case set it, otherwise the one heading
    // line.
    EXPECT_EQ(head3.n, c.message == std::string("E-Too many matrix headers already defined") ? 7 : 1);
    EXPECT_EQ(take(), "");
  }
  // The same heading count unlabelled leaves room for the one line.
  shape({3, 2});
  // 7 + 1 = 8 just fits.
  heads(head3, {"1", "2", "3", "4", "5", "6", "7"});
  e.fill();
  print();
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  EXPECT_NE(take().find("Next submatrix contains numbers from (1-3, 1-2)\n"), std::string::npos);
  EXPECT_EQ(head3.n, 7);
}

TEST_F(LabelledTables, ArgumentTexts) {
  ha::dims7 s, el;
  s(1) = 1;
  s(2) = 3;
  s(3) = 2;
  // Only the second argument is a fixed element, the third of set 3; the zeros left in el stand
  // for whole sets.
  el(2) = 3;
  vx::ftext text(128);
  int32_t len = 0;
  vxsesz(3, s, el, labels, text, len, e);
  EXPECT_EQ(vxtest::trimmed(text), "(REG,\"services\",IND)");
  EXPECT_EQ(len, 20);
  vxsesz(0, s, el, labels, text, len, e);
  EXPECT_EQ(vxtest::trimmed(text), "(");
  EXPECT_EQ(len, 1);
  EXPECT_EQ(e.str(), vxtest::blank_errmes);
  // The full text needs 20 characters, so 10 must give an error.
  vx::ftext short_text(10);
  vxsesz(3, s, el, labels, short_text, len, e);
  EXPECT_EQ(err(), "E-SECH too small");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: VXSESZ)"), std::string::npos);
}

}  // namespace
