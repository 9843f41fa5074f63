#include "statements/display_file.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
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
    vx::display_layout_of({caller, name, ndim, start, size, full, csets, psets, pelems, labels, nlabel, label_lines,
                           newpage, omit, pageno, lineno, width, length},
                          decimals, d, e);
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

// The values of the large pinned display: every kind of value that the table
// writer lays out differently.  Zeros of both signs, NaN, infinities, the
// largest and smallest reals, values that end exactly half-way between two
// results at each number of decimals (odd multiples of 2^-n), values that
// round up into another digit or to a negative zero, the edges of the fixed
// form for each field width and number of decimals, and values of every
// magnitude and bit pattern.
std::vector<float> pinned_specials() {
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> v = {0.0f,
                          -0.0f,
                          nan,
                          -nan,
                          inf,
                          -inf,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::min(),
                          -std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          -std::numeric_limits<float>::denorm_min(),
                          9.995f,
                          99.995f,
                          -9.9999f,
                          0.9999995f,
                          999999.94f,
                          9999.9999f,
                          -0.001f,
                          -0.0049f,
                          -0.005f,
                          0.005f,
                          0.0049999f,
                          16777216.0f,
                          16777217.0f,
                          123456789.0f,
                          -99999.9f,
                          1e-30f,
                          -1e-10f};
  for (int32_t n = 1; n <= 12; ++n)
    for (int32_t odd : {1, 3, 5, 7, 11, 13, 1023})
      for (float sign : {1.0f, -1.0f}) v.push_back(sign * std::ldexp(static_cast<float>(odd), -n));
  for (int32_t fw = 6; fw <= 16; ++fw)
    for (int32_t ndec = 0; ndec <= 10 && ndec + 1 < fw; ++ndec) {
      const float big = static_cast<float>(std::pow(10.0, fw - ndec - 1)) - 1.0f;
      const float small = -0.1f * big;
      for (float b : {big, small}) {
        v.push_back(b);
        v.push_back(std::nextafter(b, 0.0f));
        v.push_back(std::nextafter(b, b > 0 ? inf : -inf));
      }
    }
  return v;
}

// A value of the pinned display from the generator state S: mostly the
// special values above, values of ten magnitudes and binary fractions, and
// any bit pattern.
float pinned_value(uint64_t& s, const std::vector<float>& specials) {
  s += 0x9e3779b97f4a7c15u;
  uint64_t z = s;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  z ^= z >> 31;
  const uint32_t low = static_cast<uint32_t>(z);
  switch ((z >> 32) % 8) {
    case 0:
    case 1:
      return specials[(z >> 40) % specials.size()];
    case 2:
      return 0.0f;
    case 3: {
      float f = 0;
      std::memcpy(&f, &low, sizeof f);
      return f;
    }
    case 4:
      return static_cast<float>(static_cast<int32_t>(low % 200001) - 100000) / 1024.0f;
    default: {
      const float m = static_cast<float>(low % 1000000) / 1000.0f;
      const int32_t k = static_cast<int32_t>((z >> 40) % 17) - 8;
      return ((z >> 60) & 1 ? -m : m) * std::pow(10.0f, static_cast<float>(k));
    }
  }
}

// The Display file of a long run of displays, byte for byte as it was
// written when its layout was settled: real tables of 45 rows, 17 columns
// and two submatrices, with runs of identical rows and totals beyond the
// range of a real, at every number of decimals on pages of three widths,
// continuously and a page per coefficient; an integer table; wide fields
// and single value lines.  Faster layout code must not change a
// character.  A differing file is kept in the test's temporary directory
// for comparison.
TEST_F(display, LargeDisplayIsPinned) {
  constexpr int32_t nr = 45, nc = 17, nsub = 2;
  const std::vector<float> specials = pinned_specials();
  uint64_t seed = 20240611;
  rarr.assign(static_cast<std::size_t>(nr * nc * nsub), 0.0f);
  for (int32_t sub = 0; sub < nsub; ++sub)
    for (int32_t j = 0; j < nc; ++j)
      for (int32_t i = 0; i < nr; ++i) {
        const int32_t from = i >= 10 && i <= 14 ? 9 : i == 30 || i == 31 ? 29 : i >= 36 ? 35 : i;
        const auto at = static_cast<std::size_t>(i + nr * (j + nc * sub));
        rarr[at] = from == i ? pinned_value(seed, specials) : rarr[at - static_cast<std::size_t>(i - from)];
        if (i == 35) rarr[at] = 0.0f;
      }
  iarr.assign(static_cast<std::size_t>(nr * nc), 0);
  for (std::size_t k = 0; k < iarr.size(); ++k) {
    const float f = pinned_value(seed, specials);
    iarr[k] = k % 11 == 0                               ? std::numeric_limits<int32_t>::min()
              : k % 13 == 0                             ? std::numeric_limits<int32_t>::max()
              : std::isfinite(f) && std::fabs(f) < 2e9f ? static_cast<int32_t>(f)
                                                        : static_cast<int32_t>(k);
  }
  rwk.assign(rarr.size(), 0.0f);
  iwk.assign(iarr.size(), 0);

  const auto real_display = [&](int32_t w, int32_t ndec, int32_t page_per_coefficient) {
    defaults();
    dtype = 'r';
    rdim(1) = nr;
    rdim(2) = nc;
    rdim(3) = nsub;
    size = full = rdim;
    ndim = 3;
    csets = psets = pelems = ha::dims7();
    csets(1) = psets(1) = csets(2) = psets(2) = csets(3) = psets(3) = 3;
    width = w;
    length = 60;
    decimals = ndec;
    newpage = page_per_coefficient;
    zgdsp(caller, unit, dtype, rarr, iarr, name, ndim, rdim, idim, start, size, full, csets, psets, pelems, labels,
          nlabel, label_lines, newpage, omit, 0, pageno, lineno, width, length, decimals, 1,
          static_cast<int32_t>(rwk.size()), "DRWALOC", rwk, static_cast<int32_t>(iwk.size()), "DIWALOC", iwk, e);
    ASSERT_EQ(err(), "");
  };
  pageno = 1;
  lineno = 0;
  for (int32_t ndec : {0, 1, 2, 3, 4, 6, 10}) real_display(132, ndec, 0);
  real_display(80, 2, 1);
  real_display(200, 7, 0);
  omit = 1;
  real_display(132, 3, 0);
  omit = 0;

  // The integer table with its totals.
  defaults();
  dtype = 'i';
  idim(1) = nr;
  idim(2) = nc;
  size = full = idim;
  csets = psets = pelems = ha::dims7();
  csets(1) = psets(1) = csets(2) = psets(2) = 3;
  width = 132;
  length = 60;
  zgdsp(caller, unit, dtype, rarr, iarr, name, ndim, rdim, idim, start, size, full, csets, psets, pelems, labels,
        nlabel, label_lines, newpage, omit, 0, pageno, lineno, width, length, decimals, 1,
        static_cast<int32_t>(rwk.size()), "DRWALOC", rwk, static_cast<int32_t>(iwk.size()), "DIWALOC", iwk, e);
  ASSERT_EQ(err(), "");

  // Wide fields through the table writer itself: one value a column group
  // up to the widest field.
  vx::heading_block head1, head2, head3;
  for (vx::heading_block* h : {&head1, &head2, &head3}) h->lines.allocate(4, 200);
  head3.lines(1).set("Wide fields");
  head3.n = 1;
  for (const auto& [fw, ndec] : {std::pair{20, 3}, {25, 0}, {30, 12}, {39, 20}, {39, 33}}) {
    vx::page_state page;
    vx::table_layout tl;
    vx::number_format fmt;
    page(1) = 60;
    page(2) = 200;
    page(6) = 2;
    tl.fill(1);
    fmt(1) = fw;
    fmt(2) = ndec;
    fmt(4) = 1;
    vx::ftext msg(70);
    int32_t pause = 0, first = 1;
    char reply = ' ';
    wr2dmt('r', rarr, iarr, nr, nc * nsub, 1, 1, 25, 9, 3, 2, page, tl, fmt, head1, head2, head3, unit, msg, pause,
           reply, first, 0, 0, 0, 0, 0, 0, labels, e);
    ASSERT_EQ(err(), "");
  }

  // Single value lines of every special value at the field widths and
  // decimals of the displays.
  for (int32_t ndec = 0; ndec <= 10; ++ndec) {
    const int32_t fw = std::max(9, ndec + 6);
    for (std::size_t k = 0; k < specials.size(); k += 8) {
      const auto n = static_cast<int32_t>(std::min<std::size_t>(8, specials.size() - k));
      wr2d1r('r', unit, ndec, fw, "values", std::span<const float>(specials).subspan(k, static_cast<std::size_t>(n)),
             {}, n, e);
      ASSERT_EQ(err(), "");
    }
  }

  // Fields too narrow for their values: star fields, and the leading zero
  // given up first.
  for (int32_t fw = 2; fw <= 8; ++fw)
    for (int32_t ndec = 0; ndec <= 4; ++ndec)
      for (std::size_t k = 0; k < 48; k += 8) {
        wr2d1r('r', unit, ndec, fw, "narrow", std::span<const float>(specials).subspan(k, 8), {}, 8, e);
        ASSERT_EQ(err(), "");
      }
  const std::vector<int64_t> wide_ints = {0,           -1,          7,         -2147483648LL, 2147483647LL,
                                          99999999999, -9999999999, 1LL << 40, -(1LL << 62)};
  for (int32_t fw : {1, 3, 11, 13, 19}) {
    wr2d1r('i', unit, 0, fw, "integers", {}, wide_ints, static_cast<int32_t>(wide_ints.size()), e);
    ASSERT_EQ(err(), "");
  }

  const std::string got = written();
  const std::string want = golden("large_display.dis");
  if (got != want) {
    const std::filesystem::path kept = std::filesystem::path(::testing::TempDir()) / "large_display.dis";
    std::ofstream(kept, std::ios::binary) << got;
    FAIL() << "the Display file differs from tests/data/statements/large_display.dis; it is kept in " << kept;
  }
}

}  // namespace
