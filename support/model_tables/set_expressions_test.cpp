/*
 * Checks the set-expression tables against small generated Auxiliary Table files: loading,
 * writing, growing and refusing them, and the translation between operator characters and codes. A
 * loading test gets its file from axt, which marks the unit as a Header Array file, allocates the
 * two count arrays with counts, runs the loader and compares the tables with the expressions that
 * went in. The tables are global state, so a test that loops over several cases calls
 * zgbas1::reset before it allocates again. Failures are judged by the message in e, the routine
 * trace on the terminal and the internal-error flag.
 */
#include "model_tables/set_expressions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "axgen.h"
#include "header_arrays/matrix_writers.h"
#include "recdump.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"

namespace {

using vxtest::trimmed;

using ints = std::vector<int32_t>;
using names = std::vector<std::string>;

// The four headers of a file, as the generator writes them.
struct expressions {
  // In a well-formed value NTSE adds up to the length of SXPA, and NSSG to the length of SSGA. In
  // three_sets below the sums are 0+3+9 = 12 and 0+1+2 = 3. Quoted elements count from the start
  // of their own set, so -21 is "alpha" in set 2 but "beta" in set 3, where one name belongs to
  // earlier sets and -22 is the third name, "gamma".
  ints ntse, sxpa, nssg;
  names ssga;
};

// Set 1 has no expression; set 2 is "1 UNION 'alpha'"; set 3 is
// "(1 + 2) - 'beta' \ 'gamma'".
const expressions three_sets{
    {0, 3, 9}, {1, -3, -21, -1, 1, -5, 2, -2, -6, -21, -7, -22}, {0, 1, 2}, {"alpha", "beta", "gamma"}};

// Adds to the shared file fixture the builders for Auxiliary Table files and the readers that turn
// the one-based module arrays into vectors, so that whole tables compare with one EXPECT_EQ.
struct SetExp : recdump::files {
  // The unit has to be declared a Header Array file before the loader or the writer uses it; a
  // status text that is not blank means the declaration was refused.
  int32_t ha_unit(const std::string& bytes) {
    const int32_t u = unit_on(bytes);
    vx::ftext st(70);
    vxbas1::setvxishafile(u, 1, st);
    EXPECT_EQ(trimmed(st), "");
    return u;
  }
  // An Auxiliary Table file with a stamp header, the expressions (unless
  // NONE) and a header after them.
  int32_t axt(const expressions& x, bool none = false, bool skip_sxpa = false) {
    // DTXT stands before the expressions and NUCS after them, so the loader has to search for its
    // headers and cannot count on NTSE being the first one.
    axgen::seqfile f;
    axgen::put_header(f, axgen::strings("DTXT", 40, {"at 13:00:05 on 23-APR-2015"}, "Creation stamp"));
    if (!none) {
      axgen::put_header(f, axgen::ints("NTSE", x.ntse, 1, "NTermsSetExp"));
      // Leaving out SXPA while NTSE still announces terms gives a file that promises an expression
      // array and does not carry it.
      if (!skip_sxpa) axgen::put_header(f, axgen::ints("SXPA", x.sxpa, 1, "SetExpArray"));
      axgen::put_header(f, axgen::ints("NSSG", x.nssg, 1, "NumSetSingleton"));
      axgen::put_header(f, axgen::strings("SSGA", 12, x.ssga, "SetSingletonArray"));
    }
    axgen::put_header(f, axgen::ints("NUCS", {2}, 1, "Coefficients"));
    return ha_unit(f.bytes);
  }
  // Counts allocated for N sets, filled with a mark that the read must
  // replace.
  void counts(int32_t n) {
    // One call allocates both count arrays, zeroed. They are then filled with 9 because a zero
    // left by the allocation could not be told from a zero the loader stored.
    zgbas1::zgantermnsing(n, e);
    // A failing ASSERT here leaves this helper but not the test that called it, so the caller runs
    // on with the failure recorded.
    ASSERT_EQ(trimmed(e), "");
    zgbas1::st.ntermssetexp.fill(9);
    zgbas1::st.numsetsingleton.fill(9);
  }
  // Searches whatever the terminal has collected so far. A loop that wants the trace of its
  // current case has to clear term first, or an earlier case could satisfy the search.
  bool traced(std::string_view routine) const {
    return out().find("(ERROR RETURN FROM ROUTINE: " + std::string(routine) + ")") != std::string::npos;
  }
  static ints items(const vx::Arr1<int32_t>& a, int32_t n) {
    ints v;
    for (int32_t k = 1; k <= n; ++k) v.push_back(a(k));
    return v;
  }
  // The padding to the fixed element width is trimmed, so the names compare equal to the short
  // strings of the test data.
  static names singletons(int32_t n) {
    names v;
    const vx::TextArr& a = zgbas1::st.setsingletonarray;
    for (int32_t k = 1; k <= n; ++k) v.emplace_back(vx::rtrim(a(k)));
    return v;
  }
  void expect_loaded(const expressions& x, int32_t numst) {
    using namespace zgbas1;
    EXPECT_EQ(items(st.ntermssetexp, numst), x.ntse);
    EXPECT_EQ(items(st.numsetsingleton, numst), x.nssg);
    EXPECT_EQ(items(st.setexparray, static_cast<int32_t>(x.sxpa.size())), x.sxpa);
    EXPECT_EQ(singletons(static_cast<int32_t>(x.ssga.size())), x.ssga);
    // With no terms the loader still leaves an array of one element, so the expected capacity is
    // the number of items but at least 1: 12 for three_sets, 1 for a file without expressions. The
    // same holds for the quoted elements.
    EXPECT_EQ(st.dimsetexparray, std::max<int32_t>(1, static_cast<int32_t>(x.sxpa.size())));
    EXPECT_EQ(st.dimsetsingletonarray, std::max<int32_t>(1, static_cast<int32_t>(x.ssga.size())));
    // The capacity variable and the real length are compared separately, because code that bounds
    // its index by the capacity would leave the array if the two drifted apart.
    EXPECT_EQ(st.setexparray.size(), st.dimsetexparray);
    EXPECT_EQ(st.setsingletonarray.size(), st.dimsetsingletonarray);
  }
};

// Runs the same load from the top of the file and from a position at NUCS, which lies beyond the
// four headers. The second run passes only if the loader goes back to find them.
TEST_F(SetExp, ReadsTheFourHeadersFromWhereverTheFileStands) {
  for (bool at_end : {false, true}) {
    SCOPED_TRACE(at_end ? "file at its end" : "file at its top");
    // Without this the second round would meet arrays that are already allocated, and counts would
    // be refused.
    zgbas1::reset();
    const int32_t u = axt(three_sets);
    if (at_end) {
      vx::ftext lead(4);
      posfil(u, "NUCS", lead, e);
      ASSERT_EQ(err(), "");
    }
    // Room for more sets than the file has: positions above NUMST are kept.
    counts(5);
    zgbas1::zgrdsetexpinfo(u, 3, e);
    ASSERT_EQ(err(), "");
    expect_loaded(three_sets, 3);
    // Position 4 still holds the mark 9: the loader fills positions 1 to 3 and does not clear the
    // rest of a larger array.
    EXPECT_EQ(zgbas1::st.ntermssetexp(4), 9);
    EXPECT_EQ(zgbas1::st.dimntermssetexp, 5);
  }
}

// A file without NTSE and one whose counts are zero must leave identical tables. In the first case
// the marks of 9 have to become zeros although the file offers nothing to read.
TEST_F(SetExp, FileWithoutExpressionsOrWithEmptyOnes) {
  struct file_case {
    const char* what;
    bool none;
    expressions x;
  };
  const file_case cases[] = {
      {"no NTSE", true, {}},
      {"NTSE of zeros", false, {{0, 0}, {}, {0, 0}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zgbas1::reset();
    const int32_t u = axt(c.x, c.none);
    counts(2);
    zgbas1::zgrdsetexpinfo(u, 2, e);
    ASSERT_EQ(err(), "");
    expect_loaded({{0, 0}, {}, {0, 0}, {}}, 2);
  }
}

TEST_F(SetExp, WrittenExpressionsReadBackWhole) {
  using namespace zgbas1;
  // The tables as a compiler leaves them: capacities above the counts.
  zgantermnsing(6, e);
  // The capacities 6, 20 and 7 exceed the 3 sets, 12 items and 3 names in use. After reading back,
  // expect_loaded wants capacities 12 and 3, which shows that the writer puts out the used part
  // and not the whole arrays.
  zgasetexparray(20, e);
  zgasetsingletonarray(7, e);
  ASSERT_EQ(err(), "");
  for (int32_t s = 1; s <= 3; ++s) {
    st.ntermssetexp(s) = three_sets.ntse[s - 1];
    st.numsetsingleton(s) = three_sets.nssg[s - 1];
  }
  for (std::size_t k = 0; k < three_sets.sxpa.size(); ++k)
    st.setexparray(static_cast<int64_t>(k) + 1) = three_sets.sxpa[k];
  for (std::size_t k = 0; k < three_sets.ssga.size(); ++k)
    st.setsingletonarray(static_cast<int64_t>(k) + 1).set(three_sets.ssga[k]);

  const int32_t u = ha_unit("");
  zgwrsetexpinfo(u, 3, e);
  ASSERT_EQ(err(), "");
  // Writing leaves the unit behind the last header; it is rewound before reading, and the tables
  // are reset so that what is compared can come from the file alone.
  vxrew(u, e);

  zgbas1::reset();
  counts(3);
  zgrdsetexpinfo(u, 3, e);
  ASSERT_EQ(err(), "");
  expect_loaded(three_sets, 3);

  // The headers are in the order NTSE, SXPA, NSSG, SSGA with their long names.
  std::vector<std::string> heads;
  // Header names are picked out as the records of exactly four characters; their order of
  // appearance is the order in which the headers were written.
  for (const std::string& r : written(u))
    if (r.size() == 4) heads.push_back(r);
  EXPECT_EQ(heads, (std::vector<std::string>{"NTSE", "SXPA", "NSSG", "SSGA"}));
  const std::string all = recdump::frame(written(u));
  for (const char* ln : {"NTermsSetExp", "SetExpArray", "NumSetSingleton", "SetSingletonArray"})
    EXPECT_NE(all.find(ln), std::string::npos) << ln;
}

// Feeds the loader files whose counts or items contradict each other. Each case must stop with an
// error, name the routine in the trace and explain itself on the terminal.
TEST_F(SetExp, BadCountsAndItemsOnTheFileAreRefused) {
  const char* inc = "E-Incompatible Auxiliary files";
  struct bad_case {
    const char* what;
    expressions x;
    const char* message;
    const char* explains;
  };
  // The files describe three sets, so set number 4 is the smallest one out of range. Item -20
  // would be quoted element number 0, and elements start at -21. In the item -8 and -19 cases sets
  // 1 and 2 have no terms, so the bad value at position 2 is item 2 of set 3.
  const bad_case cases[] = {
      {"negative term count", {{0, -1, 1}, {}, {0, 0, 0}, {}}, inc, "A negative count in header NTSE"},
      {"negative singleton count", {{0, 1, 0}, {1}, {0, 2, -2}, {}}, inc, "A negative count in header NSSG"},
      {"set number above NUMST", {{0, 1, 0}, {4}, {0, 0, 0}, {}}, inc, "Item 1 of the set expression of set 2"},
      {"item 0", {{1, 0, 0}, {0}, {0, 0, 0}, {}}, inc, "Item 1 of the set expression of set 1"},
      {"item -8", {{0, 0, 3}, {1, -8, 2}, {0, 0, 0}, {}}, inc, "Item 2 of the set expression of set 3"},
      {"item -19", {{0, 0, 3}, {1, -19, 2}, {0, 0, 0}, {}}, inc, "Item 2 of the set expression of set 3"},
      {"item -20", {{0, 0, 1}, {-20}, {0, 0, 1}, {"a"}}, inc, "Item 1 of the set expression of set 3"},
      // Set 2 quotes one element, so -22 (its second) is out of range even
      // though set 3 quotes a second name.
      {"singleton of another set",
       {{0, 1, 1}, {-22, -21}, {0, 1, 1}, {"a", "b"}},
       inc,
       "Item 1 of the set expression of set 2"},
      {"more terms than SXPA holds", {{0, 3, 0}, {1, 2}, {0, 0, 0}, {}}, "", "SXPA"},
      // Counts that add up to more than the file can hold are refused
      // before memory is asked for them (found by the auxiliary-file fuzz
      // target: a damaged count made the loader ask for 25 GB).
      {"terms beyond the file",
       {{0, 1, 2000000000}, {1}, {0, 0, 0}, {}},
       inc,
       "NTSE of the Auxiliary Table file add up"},
      {"singletons beyond the file",
       {{0, 0, 0}, {}, {0, 1, 2000000000}, {"a"}},
       inc,
       "NSSG of the Auxiliary Table file add up"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zgbas1::reset();
    e.fill();
    term.clear();
    const int32_t u = axt(c.x);
    counts(3);
    zgbas1::zgrdsetexpinfo(u, 3, e);
    ASSERT_TRUE(vx::isE(err()));
    // An empty message asks for some error beginning with E without fixing its text. It serves the
    // case where NTSE promises 3 terms and SXPA holds 2; there the terminal must still mention
    // SXPA.
    if (*c.message) {
      EXPECT_EQ(err(), c.message);
    }
    EXPECT_TRUE(traced("ZGRDSetExpInfo"));
    // A damaged file is bad input, not a program error. This separates these refusals from the one
    // for count arrays that the caller made too small.
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0) << "a bad file is no internal error";
    EXPECT_NE(out().find(c.explains), std::string::npos) << out();
  }
}

// NTSE announces 12 terms, so the absence of SXPA cannot be taken for an absence of expressions,
// as a missing NTSE is.
TEST_F(SetExp, MissingHeaderAfterNTSEFailsThroughTheReader) {
  const int32_t u = axt(three_sets, false, true);
  counts(3);
  zgbas1::zgrdsetexpinfo(u, 3, e);
  EXPECT_TRUE(vx::isE(err()));
  EXPECT_TRUE(traced("ZGRDSetExpInfo"));
}

// The file is good, but the caller made room for 2 sets and asks for 3. That is a mistake in the
// program, hence the internal-error flag, and the message names the array that is too small.
TEST_F(SetExp, CountsWithoutRoomForTheSetsAreAnInternalError) {
  const int32_t u = axt(three_sets);
  counts(2);
  zgbas1::zgrdsetexpinfo(u, 3, e);
  EXPECT_EQ(err().substr(0, 2), "E-");
  EXPECT_NE(err().find("NTermsSetExp"), std::string::npos);
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(SetExp, AllocationSetsCapacityAndRefusesASecondAllocation) {
  using namespace zgbas1;
  zgantermnsing(4, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(st.dimntermssetexp, 4);
  EXPECT_EQ(st.dimnumsetsingleton, 4);
  EXPECT_EQ(items(st.ntermssetexp, 4), (ints{0, 0, 0, 0}));
  EXPECT_EQ(items(st.numsetsingleton, 4), (ints{0, 0, 0, 0}));
  // Size 0 is a valid request: the array counts as allocated although it has no elements, which
  // keeps "empty" apart from "not allocated" for the growth routines.
  zgasetexparray(0, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(st.setexparray.allocated());
  EXPECT_EQ(st.dimsetexparray, 0);

  // A refused second allocation must not leave its size behind. If the capacity became 8 while the
  // array still had 4 elements, later index checks against the capacity would let positions 5 to 8
  // through.
  zgantermssetexp(8, e);
  EXPECT_EQ(err(), "E-Insufficient memory");
  EXPECT_TRUE(traced("ZGANTermsSetExp"));
  EXPECT_EQ(st.dimntermssetexp, 4) << "the capacity still matches the array";
}

// Grows by different amounts, 5 to 8 for the counts, 3 to 4 for the items and 2 to 3 for the
// names. The new count positions must be 0, since a set that has not been given an expression has
// no terms.
TEST_F(SetExp, GrowthKeepsContentsAndZeroesNewCounts) {
  using namespace zgbas1;
  zgantermnsing(5, e);
  zgasetexparray(3, e);
  zgasetsingletonarray(2, e);
  ASSERT_EQ(err(), "");
  for (int32_t k = 1; k <= 5; ++k) st.ntermssetexp(k) = st.numsetsingleton(k) = 10 + k;
  for (int32_t k = 1; k <= 3; ++k) st.setexparray(k) = -k;
  st.setsingletonarray(1).set("one");
  st.setsingletonarray(2).set("two");

  zgrantermnsing(8, e);
  zgrasetexparray(4, e);
  zgrasetsingletonarray(3, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(items(st.ntermssetexp, 8), (ints{11, 12, 13, 14, 15, 0, 0, 0}));
  EXPECT_EQ(items(st.numsetsingleton, 8), (ints{11, 12, 13, 14, 15, 0, 0, 0}));
  EXPECT_EQ(items(st.setexparray, 3), (ints{-1, -2, -3}));
  EXPECT_EQ(singletons(2), (names{"one", "two"}));
  EXPECT_EQ(st.dimntermssetexp, 8);
  EXPECT_EQ(st.dimnumsetsingleton, 8);
  EXPECT_EQ(st.dimsetexparray, 4);
  EXPECT_EQ(st.dimsetsingletonarray, 3);
  EXPECT_EQ(st.setexparray.size(), 4);
  EXPECT_EQ(st.setsingletonarray.size(), 3);
}

// Runs the growth routines through the same two misuses: growing what was not allocated, and
// asking for a size that is not larger.
TEST_F(SetExp, GrowthRefusals) {
  using namespace zgbas1;
  struct grow_case {
    const char* what;
    void (*grow)(int32_t, vx::fstr);
    const char* missing;  // ERRMES before the allocation
    const char* same;     // ERRMES for a size that is not larger ("" accepted)
    const char* trace;
  };
  const grow_case cases[] = {
      {"operand stacks", zgrasetexpstack, "E-Expect already allocated", "E-Expect to be increasing size",
       "ZGRASetExpStack"},
      {"element stack", zgrasetexpeltstack, "E-Expect already allocated", "E-Expect to be increasing size",
       "ZGRASetExpEltStack"},
      {"operator stacks", zgrasetexpopstack, "E-Expect already allocated", "E-Expect to be increasing size",
       "ZGRASetExpOpStack"},
      {"SetExpArray", zgrasetexparray, "E-Expect SetExpArray to be allocated", "E-Expect to be increasing size",
       "ZGRASetExpArray"},
      {"NTermsSetExp", zgrantermssetexp, "E-Expect NTermsSetExp to be allocated", "E-Expect to be increasing size",
       "ZGRANTermsSetExp"},
      {"NumSetSingleton", zgranumsetsingleton, "E-Expect NumSetSingleton to be allocated", "", "ZGRANumSetSingleton"},
      {"SetSingletonArray", zgrasetsingletonarray, "E-Expect SetSingletonArray to be allocated", "",
       "ZGRASetSingletonArray"},
      {"both counts", zgrantermnsing, "E-Expect NTermsSetExp to be allocated", "E-Expect to be increasing size",
       "ZGRANTermNSing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zgbas1::reset();
    term.clear();
    vxbas1::st.vxinternalerroroccurred = 0;
    e.fill();
    // Nothing is allocated after the reset, so the call must be refused as an internal error and
    // not treated as a first allocation.
    c.grow(5, e);
    EXPECT_EQ(err(), c.missing);
    EXPECT_TRUE(traced(c.trace));
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);

    e.fill();
    zgasetexpstack(1, e);  // capacity 2 for every stack
    zgantermnsing(2, e);
    zgasetexparray(2, e);
    zgasetsingletonarray(2, e);
    ASSERT_EQ(err(), "");
    // Both the equal size 2 and the smaller size 1 are tried against capacity 2, because the
    // boundary lies between 2 and 3.
    for (int32_t newdim : {2, 1}) {
      c.grow(newdim, e);
      EXPECT_EQ(err(), c.same) << newdim;
      e.fill();
    }
  }
  // Those that accept a smaller size leave the array as it was.
  EXPECT_EQ(st.dimsetsingletonarray, 2);
  EXPECT_EQ(st.setsingletonarray.size(), 2);
}

// Checks the two sets of starting capacities and then grows the small stacks one position at a
// time, as pushes would.
TEST_F(SetExp, StacksStartSmallUnderDebugOptionAndGrowKeepingWhatWasStacked) {
  using namespace zgbas1;
  for (bool small : {false, true}) {
    SCOPED_TRACE(small ? "small" : "normal");
    zgbas1::reset();
    zgdebg::st.debg(211) = small ? 1 : 0;
    zgasetexpstack(zgdebg::st.debg(211), e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(st.dimsetexpstack, small ? 2 : 100);
    EXPECT_EQ(st.dimsetexpeltstack, small ? 2 : 20000);
    EXPECT_EQ(st.dimsetexpopstack, small ? 2 : 100);
    for (auto* a : {&st.setexpstartstack, &st.setexpsizestack, &st.setexpstposstack, &st.setexpendposstack})
      EXPECT_EQ(a->size(), st.dimsetexpstack);
    EXPECT_EQ(st.setexpeltstack.size(), st.dimsetexpeltstack);
    // Elements are 12 characters wide, the same width axt gives the names in SSGA.
    EXPECT_EQ(st.setexpeltstack.elem_len(), 12u);
    EXPECT_EQ(st.setexpopstack.size(), st.dimsetexpopstack);
    EXPECT_EQ(st.setexpopstack.elem_len(), 1u);
    EXPECT_EQ(st.setexpopposstack.size(), st.dimsetexpopstack);
  }
  // The option is global, so it is put back to keep the small stacks from leaking into later
  // tests. The stacks themselves keep the capacity 2 of the last round.
  zgdebg::st.debg(211) = 0;

  // Pushes past the capacity grow each stack to the new top, as the
  // evaluator does.
  for (int32_t top = 1; top <= 5; ++top) {
    // Tops 1 and 2 fit; tops 3, 4 and 5 each cause a growth by one, so the earliest entries
    // survive three copies.
    if (top > st.dimsetexpstack) zgrasetexpstack(top, e);
    if (top > st.dimsetexpeltstack) zgrasetexpeltstack(top, e);
    if (top > st.dimsetexpopstack) zgrasetexpopstack(top, e);
    ASSERT_EQ(err(), "") << top;
    st.setexpstartstack(top) = top;
    // The factors 1, 10, 100 and 1000 make the four operand stacks tell each other apart: position
    // 3 holds 3, 30, 300 and 3000, and a growth that mixed up two stacks would show.
    st.setexpsizestack(top) = 10 * top;
    st.setexpstposstack(top) = 100 * top;
    st.setexpendposstack(top) = 1000 * top;
    st.setexpeltstack(top).set("e" + std::to_string(top));
    st.setexpopstack(top).set(std::string(1, "(u)i+"[top - 1]));
    st.setexpopposstack(top) = -top;
  }
  EXPECT_EQ(st.dimsetexpstack, 5);
  EXPECT_EQ(st.dimsetexpeltstack, 5);
  EXPECT_EQ(st.dimsetexpopstack, 5);
  const vx::TextArr& elts = st.setexpeltstack;
  const vx::TextArr& ops = st.setexpopstack;
  std::string opchars;
  for (int32_t k = 1; k <= 5; ++k) {
    EXPECT_EQ(st.setexpstartstack(k), k);
    EXPECT_EQ(st.setexpsizestack(k), 10 * k);
    EXPECT_EQ(st.setexpstposstack(k), 100 * k);
    EXPECT_EQ(st.setexpendposstack(k), 1000 * k);
    EXPECT_EQ(vx::rtrim(elts(k)), "e" + std::to_string(k));
    opchars += ops(k);
    EXPECT_EQ(st.setexpopposstack(k), -k);
  }
  EXPECT_EQ(opchars, "(u)i+");
}

// Takes the seven operators through both directions of the translation. The '?' put into the
// character beforehand shows whether a call wrote to it.
TEST_F(SetExp, OperatorCharactersAndCodes) {
  using namespace zgbas1;
  const std::pair<char, int32_t> ops[] = {{'(', -1}, {')', -2}, {'u', -3}, {'i', -4}, {'+', -5}, {'-', -6}, {'\\', -7}};
  for (auto [c, code] : ops) {
    EXPECT_EQ(zgsetopasint(c, e), code) << c;
    char back = '?';
    zgsetopaschar(code, back, e);
    EXPECT_EQ(back, c) << code;
    back = '?';
    EXPECT_TRUE(zgintissetop(code, back, e)) << code;
    EXPECT_EQ(back, c) << code;
  }
  EXPECT_EQ(err(), "");

  // Set numbers, 0 and quoted elements are not operators and cause no error. The value -20 belongs
  // here too, although the loader refuses it as an item of a file.
  for (int32_t item : {0, 1, 7, -20, -21, -99}) {
    char c = '?';
    EXPECT_FALSE(zgintissetop(item, c, e)) << item;
    EXPECT_EQ(c, ' ') << item;
  }
  EXPECT_EQ(err(), "");

  for (char bad : {'U', 'I', 'x', '*', '/'}) {
    e.fill();
    EXPECT_EQ(zgsetopasint(bad, e), 0);
    EXPECT_EQ(err(), std::string("E-Unexpected ThisOp:") + bad) << bad;
    EXPECT_TRUE(traced("ZGSetOpAsInt"));
  }
  // Unlike zgintissetop, which quietly answers false for 0, 1 and -21, the direct conversion
  // expects an operator code and treats these values as errors.
  for (int32_t bad : {0, 1, -8, -21}) {
    e.fill();
    char c = '?';
    zgsetopaschar(bad, c, e);
    EXPECT_EQ(err(), "E-Unexpected ThisOpInt") << bad;
    EXPECT_EQ(c, '?') << "left unchanged";
  }
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(SetExp, ItemsFromMinus8ToMinus19AreRefused) {
  for (int32_t item = -8; item >= -19; --item) {
    e.fill();
    term.clear();
    vxbas1::st.vxinternalerroroccurred = 0;
    char c = '?';
    zgbas1::zgintissetop(item, c, e);
    EXPECT_EQ(err(), "E-Unexpected ThisOpInt") << item;
    EXPECT_TRUE(traced("ZGSetOpAsChar")) << item;
    // Both routines appear in the trace because the error arises in the conversion that
    // zgintissetop calls and is passed on through it.
    EXPECT_TRUE(traced("ZGIntIsSetOp")) << item;
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1) << item;
  }
}

}  // namespace
