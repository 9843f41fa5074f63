#include "statements/display_file.h"

#include <functional>
#include <string>
#include <vector>

#include "text_file_fixture.h"

namespace {

const std::string dashes76(76, '-');  // the dash line of a page 80 wide
const std::string pluses(200, '+');

// V(COM,REG) with the values 1 to 6, and the options of a display.
class display : public vxtest::text_file {
 public:
  void SetUp() override {
    text_file::SetUp();
    defaults();
  }
  // V shown whole, continuously paged from line 15 of page 1, with one
  // label line.
  void defaults() {
    caller = "zg";
    name = "V";
    dtype = 'r';
    ndim = 2;
    nlabel = 1;
    newpage = omit = 0;
    pageno = 1;
    lineno = 15;
    width = 80;
    length = 40;
    decimals = 2;
    rdim = idim = start = ha::dims7(1);
    rdim(1) = 2;
    rdim(2) = 3;
    size = full = rdim;
    csets = psets = pelems = ha::dims7();
    csets(1) = psets(1) = 1;
    csets(2) = psets(2) = 2;
    label_lines.fill();
    label_lines(1).set("Values of V");
  }
  // The layout of the display set up.
  vx::display_layout layout() {
    vx::display_layout d;
    vx::display_layout_of(caller, name, ndim, start, size, full, csets, psets, pelems, labels, nlabel, label_lines,
                          newpage, omit, pageno, lineno, width, length, decimals, d, e);
    return d;
  }
  void show() {
    zgdsp(caller, unit, dtype, rarr, iarr, name, ndim, rdim, idim, start, size, full, csets, psets, pelems, labels,
          nlabel, label_lines, newpage, omit, 0, pageno, lineno, width, length, decimals, 1, 100, "DRWALOC", rwk, 100,
          "DIWALOC", iwk, e);
  }
  // The lines in use of a heading block.
  static std::vector<std::string> lines(const vx::heading_block& h) {
    std::vector<std::string> r;
    for (int32_t k = 1; k <= h.n; ++k) r.push_back(vxtest::trimmed(h.lines(k)));
    return r;
  }

  std::string caller = "zg", name = "V";
  char dtype = 'r';
  int32_t ndim = 2, nlabel = 1, newpage = 0, omit = 0, pageno = 1, lineno = 15, width = 80, length = 40, decimals = 2;
  ha::dims7 rdim{1}, idim{1}, start{1}, size{1}, full{1}, csets, psets, pelems;
  vx::TextArr label_lines{2, 80};
  std::vector<float> rarr{1, 2, 3, 4, 5, 6};
  std::vector<int32_t> iarr{7};
  std::vector<float> rwk = std::vector<float>(100);
  std::vector<int32_t> iwk = std::vector<int32_t>(100);
};

TEST_F(display, HeadingLines) {
  struct heading_case {
    const char* what;
    std::function<void(display&)> setup;
    std::vector<std::string> head1, head2, head3;
  };
  const std::string whole = "Display of (all of) 'V(COM,REG)'.";
  const std::string whole_size = " This coefficient is of size 2x3.";
  const std::vector<std::string> page_head = {"Page %1 of this Display file", dashes76};
  const heading_case cases[] = {
      {"no arguments",
       [](display& t) {
         t.ndim = 0;
         t.size = t.full = t.rdim = ha::dims7(1);
         t.csets = t.psets = ha::dims7();
         t.nlabel = 0;
       },
       page_head,
       {},
       {pluses, "Display of (all of) 'V'.", " This coefficient is of size 1.", ""}},
      {"whole", [](display&) {}, page_head, {}, {pluses, whole, whole_size, "Values of V", ""}},
      {"one element of COM",
       [](display& t) {
         t.pelems(1) = 1;
         t.size(1) = 1;
       },
       page_head,
       {},
       {pluses, "Display of the V(\"agri\",REG) part of", " 'V(COM,REG)'. This part is of size 1x3.", "Values of V",
        ""}},
      {"first position 2 over the same sets",
       [](display& t) {
         t.start(2) = 2;
         t.size(2) = 2;
       },
       page_head,
       {},
       {pluses, "Display of the V(COM,REG) part of", " 'V(COM,REG)'. This part is of size 2x2.", "Values of V", ""}},
      {"another set shown",
       [](display& t) { t.psets(2) = 4; },
       page_head,
       {},
       {pluses, "Display of the V(COM,NONE) part of", " 'V(COM,REG)'. This part is of size 2x3.", "Values of V", ""}},
      {"page per coefficient",
       [](display& t) { t.newpage = 1; },
       {"Page %1 of " + whole, whole_size, "Values of V", dashes76},
       {dashes76, "Page %1 of " + whole},
       {}},
      {"blank label lines add nothing",
       [](display& t) {
         t.nlabel = 2;
         t.label_lines(1).set(" ");
         t.label_lines(2).set("  second");
       },
       page_head,
       {},
       {pluses, whole, whole_size, "  second", ""}},
      {"blank label lines add nothing, page per coefficient",
       [](display& t) {
         t.newpage = 1;
         t.label_lines(1).set(" ");
       },
       {"Page %1 of " + whole, whole_size, dashes76},
       {dashes76, "Page %1 of " + whole},
       {}},
      {"a wider page",
       [](display& t) { t.width = 200; },
       {"Page %1 of this Display file", std::string(196, '-')},
       {},
       {pluses, whole, whole_size, "Values of V", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    defaults();
    c.setup(*this);
    const vx::display_layout d = layout();
    ASSERT_EQ(err(), "");
    EXPECT_EQ(d.continuous, newpage == 0);
    EXPECT_EQ(lines(d.head1), c.head1);
    EXPECT_EQ(lines(d.head2), c.head2);
    EXPECT_EQ(lines(d.head3), c.head3);
  }
}

TEST_F(display, LongLinesAreCutAt200) {
  // Seven arguments over LONGSETNAME1 from position 2 with extents of nine
  // digits: the size line would be 203 characters.
  name = "ABCDEFGHIJKLMNO";
  ndim = 7;
  nlabel = 0;
  for (int32_t k = 1; k <= 7; ++k) {
    csets(k) = psets(k) = 5;
    size(k) = 123456789;
  }
  start(1) = 2;
  const vx::display_layout d = layout();
  ASSERT_EQ(err(), "");
  std::string args = "(LONGSETNAME1", sz = "123456789";
  for (int32_t k = 2; k <= 7; ++k) {
    args += ",LONGSETNAME1";
    sz += "x123456789";
  }
  args += ")";
  const std::string sizeline = " 'ABCDEFGHIJKLMNO" + args + "'. This part is of size " + sz + ".";
  ASSERT_EQ(sizeline.size(), 203u);
  EXPECT_EQ(d.head3.lines(3), sizeline.substr(0, 200));
  EXPECT_EQ(d.head3.lines(2), vx::padded("Display of the ABCDEFGHIJKLMNO" + args + " part of", 200));
}

TEST_F(display, Records) {
  decimals = 3;
  vx::display_layout d = layout();
  ASSERT_EQ(err(), "");
  // Continuous: the current page and line, mode 0.
  EXPECT_EQ(std::vector<int32_t>(d.page.begin(), d.page.end()), (std::vector<int32_t>{40, 80, 1, 0, 15, 9}));
  EXPECT_EQ(std::vector<int32_t>(d.layout.begin(), d.layout.end()), (std::vector<int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(std::vector<int32_t>(d.fmt.begin(), d.fmt.end()), (std::vector<int32_t>{9, 3, 1, 1, 1}));
  EXPECT_EQ(d.head1.lines.size(), 5);
  EXPECT_EQ(d.head2.lines.size(), 4);
  EXPECT_EQ(d.head3.lines.size(), 8);
  EXPECT_EQ(d.head1.lines.elem_len(), 200u);

  // Page per coefficient: page 0 in mode 3 from line 0; identical rows kept
  // when they are to be omitted.
  newpage = 1;
  omit = 1;
  d = layout();
  ASSERT_EQ(err(), "");
  EXPECT_EQ(std::vector<int32_t>(d.page.begin(), d.page.end()), (std::vector<int32_t>{40, 80, 0, 3, 0, 9}));
  EXPECT_EQ(d.fmt(4), 0);

  // Decimals are put into 0..10 and kept so.
  for (const auto& [given, kept] : {std::pair{12, 10}, {-1, 0}, {10, 10}, {0, 0}}) {
    decimals = given;
    d = layout();
    EXPECT_EQ(decimals, kept);
    EXPECT_EQ(d.fmt(2), kept);
  }
}

TEST_F(display, RefusedOptionsWriteNothing) {
  struct refused {
    int32_t width, length, newpage;
    const char* caller;
    const char* message;
  };
  const refused cases[] = {{69, 40, 0, "zg", "E-DSPWID or DSPLPG not as expected"},
                           {201, 40, 1, "zg", "E-DSPWID or DSPLPG not as expected"},
                           {80, 19, 1, "zg", "E-DSPWID or DSPLPG not as expected"},
                           {80, 40, 0, "kx", "E-Unexpected CALLER"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    vxbas1::st.vxinternalerroroccurred = 0;
    e.fill();
    term.clear();
    width = c.width;
    length = c.length;
    newpage = c.newpage;
    caller = c.caller;
    show();
    EXPECT_EQ(err(), c.message);
    EXPECT_TRUE(boxed());
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGDSP)"), std::string::npos);
    EXPECT_EQ(written(), "");
    EXPECT_EQ(pageno, 1);
    EXPECT_EQ(lineno, 15);
  }
  // Three label lines do not fit in the headings.
  e.fill();
  width = 80;
  length = 40;
  caller = "zg";
  nlabel = 3;
  label_lines.allocate(3, 80);
  for (int32_t k = 1; k <= 3; ++k) label_lines(k).set("label");
  show();
  EXPECT_EQ(err(), "E-Parameter value problem");
  EXPECT_EQ(written(), "");
  nlabel = 1;

  // Another caller is fine when each coefficient has its own pages.
  e.fill();
  width = 80;
  length = 40;
  newpage = 1;
  show();
  EXPECT_EQ(err(), "");
}

TEST_F(display, PageCounters) {
  // Continuous: the page and line that the table writer reaches.
  lineno = 30;
  vx::display_layout d = layout();
  vx::ftext msg(70);
  int32_t pause = 0;
  char reply = ' ';
  wr7dmt('r', rarr, iarr, rdim, idim, size, start, ndim, 1, 100, "R", rwk, 100, "I", iwk, d.page, d.layout, d.fmt,
         d.head1, d.head2, d.head3, unit, msg, pause, reply, 1, d.head3.n, 1, name, psets, pelems, labels, 0, e);
  ASSERT_EQ(err(), "");
  ASSERT_EQ(d.page(3), 2);  // the display ran onto a new page
  const std::string by_table_writer = written();
  new_file();
  show();
  EXPECT_EQ(written(), by_table_writer);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(pageno, d.page(3));
  EXPECT_EQ(lineno, d.page(5));

  // Page per coefficient: the counters stay.
  newpage = 1;
  pageno = 7;
  lineno = 11;
  show();
  ASSERT_EQ(err(), "");
  EXPECT_EQ(pageno, 7);
  EXPECT_EQ(lineno, 11);

  // A page too short for the headings: the table writer's message comes
  // back through this routine and the counters stay.
  newpage = 0;
  length = 20;
  nlabel = 2;
  label_lines(2).set("More");
  show();
  EXPECT_EQ(err(), "E-Page length too small");
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGDSP)"), std::string::npos);
  EXPECT_EQ(pageno, 7);
  EXPECT_EQ(lineno, 11);
}

TEST_F(display, NoDataDisplay) {
  // V(COM,NONE): the second extent is 0.
  psets(2) = 4;
  size(2) = 0;

  // Continuous: three empty lines and the display heading before the note.
  show();
  ASSERT_EQ(err(), "");
  // (Empty lines are written as one blank.)
  const std::string heading = " \n \n \n \n" + std::string(79, '+') +
                              "\nDisplay of the V(COM,NONE) part of\n 'V(COM,REG)'. This part is of size 2x0.\n"
                              "Values of V\n \n";
  const std::string note = " \n \n  (There is no data to show since one of the sets is empty.)\n \n \n";
  EXPECT_EQ(written(), heading + note);
  EXPECT_EQ(pageno, 1);
  EXPECT_EQ(lineno, 15 + 3 + 5 + 5);

  // Page per coefficient on a file: a new page, the page heading, the
  // note, blank lines to the page foot.
  new_file();
  newpage = 1;
  pageno = 4;
  lineno = 33;
  show();
  ASSERT_EQ(err(), "");
  EXPECT_EQ(written(), golden("no_data_page.dis"));
  EXPECT_EQ(pageno, 1);
  EXPECT_EQ(lineno, 4 + 5);

  // On the terminal the page is not filled.
  term.clear();
  unit = 0;
  show();
  ASSERT_EQ(err(), "");
  EXPECT_LT(term.lines.size(), 20u);
  EXPECT_NE(out().find("Page 1 of Display of the V(COM,NONE) part of"), std::string::npos);
}

// A run of displays on one Display file: real values, a part with a label,
// an integer scalar and a display without data.
void run_of_displays(display& t) {
  t.show();
  t.pelems(1) = 2;
  t.size(1) = 1;
  t.start(1) = 2;
  t.label_lines(1).set("Manufacturing only");
  t.show();
  t.name = "COUNT";
  t.dtype = 'i';
  t.ndim = 0;
  t.size = t.full = t.rdim = t.start = ha::dims7(1);
  t.csets = t.psets = t.pelems = ha::dims7();
  t.nlabel = 0;
  t.show();
  const int32_t page = t.pageno, line = t.lineno, newpage = t.newpage;
  t.defaults();
  t.pageno = page;
  t.lineno = line;
  t.newpage = newpage;
  t.psets(2) = 4;
  t.size(2) = 0;
  t.show();
}

TEST_F(display, GoldenDisplayFiles) {
  run_of_displays(*this);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(written(), golden("continuous.dis"));

  new_file();
  defaults();
  newpage = 1;
  run_of_displays(*this);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(written(), golden("page_per_coefficient.dis"));
}

}  // namespace
