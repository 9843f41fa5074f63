// The simulation arrays of kxinc5: allocation sizes and start values, the
// deallocators, and the page-out and page-in of each group through a real
// work file, with the record order on the file read back independently.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "header_arrays/chained_records.h"
#include "model_tables/kxinc5.h"
#include "model_tables/zgmemwf.h"
#include "recdump.h"
#include "run_frame/vxbas1.h"

namespace {

using recdump::rec;
namespace k5 = kxinc5;

// Shared base of the array tests. The arrays and the page flags are global, so restart puts both
// modules back together: arrays reset without their flags could still count as paged out.
class sim_arrays : public recdump::files {
 protected:
  // The family and the work-file state as at load, and a clean terminal.
  void restart() {
    k5::reset();
    zgmemwf::reset();
    e.fill();
    term.clear();
    vxbas1::st.vxinternalerroroccurred = 0;
  }
};

// Payload of a one-record chained array of reals.
std::string reals(const std::vector<float>& v) {
  // The record starts with the integers 1, count, count and then carries the values, so reals({1,
  // 2}) is 1, 2, 2, 1.0, 2.0. Comparing whole records checks the counts as well as the data.
  rec r;
  r.i(1).i(static_cast<int32_t>(v.size())).i(static_cast<int32_t>(v.size()));
  for (float x : v) r.r(x);
  return r;
}
std::string ints_record(const std::vector<int32_t>& v) {
  rec r;
  r.i(1).i(static_cast<int32_t>(v.size())).i(static_cast<int32_t>(v.size()));
  for (int32_t x : v) r.i(x);
  return r;
}
// Texts of LEN characters each, given one after the other.
std::string letters(std::string_view s, std::size_t len = 1) {
  // The count is in elements, not characters: the 12 characters "abcdefxyz   " with LEN 6 give 2.
  // The length of S must be a multiple of LEN, or the count would be rounded down while the whole
  // text is still written.
  const auto n = static_cast<int32_t>(s.size() / len);
  rec r;
  r.i(1).i(n).i(n).t(s);
  return r;
}

// ---------------------------------------------------------------------------
// Allocation

struct alloc_case {
  // The routine name as it appears in the trace. Anything after a blank, as in "ALLLVA zeroed",
  // describes the case and is cut off before the trace is searched.
  const char* name;
  std::function<void(vx::fstr)> alloc;  // with N = 4, MMSBT = 2, DMSTSL = 3
  std::function<int32_t()> capacity;
  int32_t want_capacity;
  std::function<int64_t()> entries;  // entries of the group's largest array
  int64_t want_entries;
  // Also checks the sizes of the smaller arrays in the group. It returns true outright where the
  // case makes no demand on the contents.
  std::function<bool()> start_values;  // the values after allocation
};

// Uses ==, so it is true for an empty array and treats 0.0 and -0.0 as equal; floats_are below is
// the stricter test.
template <class A, class T>
bool all_are(const A& a, T v) {
  for (const auto& x : a)
    if (!(x == v)) return false;
  return true;
}
bool all_blank(const vx::TextArr& t) {
  for (int64_t i = 1; i <= t.size(); ++i)
    if (!vx::rtrim(t(i)).empty()) return false;
  return true;
}
// Compares bit patterns, so that -0.0 does not pass for 0.0 and the start value of LSTSOL, given
// as a bit pattern, has to match exactly.
bool floats_are(const vx::Arr2<float>& a, float v) {
  for (int64_t k = 0; k < a.size1() * a.size2(); ++k)
    if (std::bit_cast<uint32_t>(a.data()[k]) != std::bit_cast<uint32_t>(v)) return false;
  return true;
}

// With N = 4, MMSBT = 2 and DMSTSL = 3 the sizes follow as 10N+7 = 47 for IKEEP1, 9N = 36 for IWW,
// N+1 = 5 for COLPTR, and N x (MMSBT+1) = 12 for SHENV, LSTSOL and CUMCOL. MSTSOL has (MMSBT+1) x
// DMSTSL = 9 columns of 4. The last SHENV position, shenv_at(4, 3), is (3-1) x 4 + 4 = 12.
const alloc_case alloc_cases[] = {
    {"ALL_NewtErr", [](vx::fstr e) { k5::all_newterr(4, e); }, [] { return k5::st.newterr_dim; }, 4,
     [] { return k5::st.newterr.size(); }, 4, [] { return true; }},
    {"ALL_SIM1", [](vx::fstr e) { k5::all_sim1(4, e); }, [] { return k5::st.dkeep1; }, 47,
     [] { return k5::st.ikeep1.size(); }, 47,
     [] {
       return k5::st.rhs.size() == 4 && k5::st.itrefaccwarnvalues.size() == 4 && k5::st.itrfdr.size() == 4 &&
              k5::st.iww.size() == 36;
     }},
    {"ALL_SCAL", [](vx::fstr e) { k5::all_scal(4, e); }, [] { return k5::st.dscal; }, 4,
     [] { return k5::st.cscal.size(); }, 4, [] { return k5::st.rscal.size() == 4; }},
    {"ALL_MSTSOL", [](vx::fstr e) { k5::all_mstsol(4, e); }, [] { return k5::st.dim1_mstsol; }, 4,
     [] { return k5::st.mstsol.size1() * k5::st.mstsol.size2(); }, 4 * 3 * 3,
     [] { return k5::st.mstsol.size2() == 9 && floats_are(k5::st.mstsol, 0.0f); }},
    {"ALL_LSTSOL", [](vx::fstr e) { k5::all_lstsol(4, e); }, [] { return k5::st.dim1_lstsol; }, 4,
     [] { return k5::st.lstsol.size1() * k5::st.lstsol.size2(); }, 4 * 3,
     [] { return floats_are(k5::st.lstsol, std::bit_cast<float>(0xC3271F7Du)); }},
    {"ALL_SOL1", [](vx::fstr e) { k5::all_sol1(4, e); }, [] { return 4; }, 4, [] { return k5::st.cpmsol.size(); }, 4,
     [] { return all_are(k5::st.fulsol, 0.0f) && all_are(k5::st.cpmsol, 0.0f) && k5::st.fulsol.size() == 4; }},
    {"ALL_LEVRES", [](vx::fstr e) { k5::all_levres(4, e); }, [] { return k5::st.dlevres; }, 4,
     [] { return k5::st.levres.size(); }, 4, [] { return true; }},
    {"ALLMV", [](vx::fstr e) { k5::allmv(4, e); }, [] { return k5::st.dimmv; }, 4, [] { return k5::st.mvxtpc.size(); },
     4,
     [] {
       return all_are(k5::st.mvmaxp, 0.0f) && all_are(k5::st.mvmeac, 0.0f) && all_are(k5::st.mvsint, 0) &&
              all_blank(k5::st.mvxtpc) && k5::st.mvxtpc.elem_len() == 1;
     }},
    {"ALLFGA", [](vx::fstr e) { k5::allfga(4, e); }, [] { return k5::st.dvnfga; }, 4,
     [] { return k5::st.vnfga.size(); }, 4, [] { return k5::st.vnfga.elem_len() == 6; }},
    {"ALLLVA zeroed", [](vx::fstr e) { k5::alllva(4, 1, e); }, [] { return k5::st.mmlval; }, 4,
     [] { return k5::st.pstlvi.size(); }, 4,
     [] { return all_are(k5::st.prelev, 0.0f) && all_are(k5::st.pstlvi, 0.0f) && k5::st.prelvi.size() == 4; }},
    {"ALLSRW", [](vx::fstr e) { k5::allsrw(4, e); }, [] { return k5::st.dsimrw; }, 4,
     [] { return k5::st.simrw.size(); }, 4, [] { return true; }},
    {"ALLMNC", [](vx::fstr e) { k5::allmnc(4, e); }, [] { return k5::st.mmncol; }, 4,
     [] { return k5::st.shenv.size(); }, 4 * 3,
     [] {
       return k5::st.colptr.size() == 5 && k5::st.lhsmap.size() == 4 && k5::st.xshoc3.size() == 4 &&
              k5::st.cpshap.size() == 4 && k5::st.cpshap.elem_len() == 1 && k5::shenv_at(4, 3) == 12;
     }},
    {"ALLMNR", [](vx::fstr e) { k5::allmnr(4, e); }, [] { return k5::st.mmnrow; }, 4,
     [] { return k5::st.cumcol.size1() * k5::st.cumcol.size2(); }, 4 * 3, [] { return k5::st.cumcol.size2() == 3; }},
    {"ALLBNC", [](vx::fstr e) { k5::allbnc(4, e); }, [] { return k5::st.mbncol; }, 4,
     [] { return k5::st.pndsol.size(); }, 4,
     [] { return all_are(k5::st.endsol, 0.0f) && all_are(k5::st.pndsol, 0.0f); }},
    {"ALLMLI", [](vx::fstr e) { k5::allmli(4, e); }, [] { return k5::st.mmlist; }, 4,
     [] { return k5::st.sblist.size(); }, 4,
     [] { return k5::st.exlst.size() == 4 && k5::st.endlst.size() == 4 && k5::st.shlst.size() == 4; }},
    {"ALLSH", [](vx::fstr e) { k5::allsh(4, e); }, [] { return k5::st.mmshk; }, 4, [] { return k5::st.shock.size(); },
     4, [] { return true; }},
};

TEST_F(sim_arrays, AllocatorsSizeTheirGroupsAndSetTheStartValues) {
  for (const alloc_case& c : alloc_cases) {
    SCOPED_TRACE(c.name);
    k5::reset();
    // The extents must be in place before the allocator runs, since several groups take their
    // second dimension from them and not from an argument.
    k5::st.mmsbt = 2;
    k5::st.dmstsl = 3;
    c.alloc(e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(c.capacity(), c.want_capacity);
    EXPECT_EQ(c.entries(), c.want_entries);
    EXPECT_TRUE(c.start_values());

    // Those that expect their arrays not allocated report a second call
    // like a failed allocation; the others free and allocate anew.
    const std::string n = c.name;
    // These four free what they find and start again, so calling them twice is valid. For the
    // others a second call without a deallocation is an error.
    const bool refills = n == "ALL_SIM1" || n == "ALL_SCAL" || n == "ALLLVA zeroed" || n == "ALLSRW";
    term.clear();
    c.alloc(e);
    if (refills) {
      EXPECT_EQ(err(), "");
      EXPECT_EQ(c.entries(), c.want_entries);
    } else {
      EXPECT_EQ(err(), "E-Insufficient memory");
      EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: " + n.substr(0, n.find(' ')) + ")"), std::string::npos)
          << out();
    }
    // The message is blanked so that the refusal just provoked does not count against the next
    // case.
    e.fill();
  }
}

// Zero and negative sizes are accepted. The fixed part of a size remains, so IKEEP1 still gets 10
// x 0 + 7 = 7 elements.
TEST_F(sim_arrays, SizesAtOrBelowZeroGiveEmptyArrays) {
  k5::st.mmsbt = 0;
  k5::st.dmstsl = 1;
  k5::all_sim1(0, e);
  k5::allmnc(-3, e);
  k5::all_mstsol(0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(k5::st.dkeep1, 7);
  EXPECT_EQ(k5::st.ikeep1.size(), 7);
  EXPECT_EQ(k5::st.rhs.size(), 0);
  // The capacity keeps the -3 as it was given while the arrays have no elements. Code that needs
  // the number of elements has to ask the array or treat a negative capacity as 0.
  EXPECT_EQ(k5::st.mmncol, -3);
  EXPECT_EQ(k5::st.colptr.size(), 0);
  EXPECT_TRUE(k5::st.colptr.allocated());
  EXPECT_EQ(k5::st.mstsol.size1(), 0);
}

TEST_F(sim_arrays, LevelsAreZeroedOnlyWhenAskedAndRefilledWhenAllocatedAgain) {
  k5::alllva(3, 1, e);
  k5::st.prelev(2) = 5.0f;
  // Frees the three-element group and allocates five. The second argument 0 asks for no zeroing,
  // so the contents are undetermined and the test looks at the sizes alone.
  k5::alllva(5, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(k5::st.mmlval, 5);
  EXPECT_EQ(k5::st.prelev.size(), 5);

  // A group found partly allocated is reported and not allocated again.
  k5::st.pstlev.deallocate();
  k5::alllva(2, 1, e);
  EXPECT_EQ(err(), "E-Trying to deallocate something not allocated");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  EXPECT_EQ(k5::st.prelev.size(), 5);
}

// The sizes must be checked in arithmetic wide enough to see the overflow, before the first array
// of a group is allocated, so that a refusal leaves neither half a group nor a changed capacity.
TEST_F(sim_arrays, SizesThatCannotBeHeldAreRefusedBeforeAnythingIsAllocated) {
  struct refused {
    const char* name;
    std::function<void(vx::fstr)> alloc;
    std::function<bool()> untouched;
  };
  // For N = 300000000, 10N + 7 is 3000000007, above the 32-bit limit 2147483647, and 9N is
  // 2700000000.
  const refused cases[] = {
      // 10N + 7 and 9N do not fit their 32-bit capacities.
      {"ALL_SIM1", [](vx::fstr e) { k5::all_sim1(300000000, e); },
       [] {
         return !k5::st.rhs.allocated() && !k5::st.iww.allocated() && !k5::st.ikeep1.allocated() && k5::st.dkeep1 == 0;
       }},
      // N x (MMSBT+1) x DMSTSL overflows 64 bits.
      {"ALL_MSTSOL",
       [](vx::fstr e) {
         // INT32_MAX - 1 is used because MMSBT + 1 then still fits 32 bits, so it is the product
         // of the three extents that overflows and not the sum.
         k5::st.mmsbt = INT32_MAX - 1;
         k5::st.dmstsl = INT32_MAX;
         k5::all_mstsol(INT32_MAX, e);
       },
       [] { return !k5::st.mstsol.allocated() && k5::st.dim1_mstsol == 0; }},
      // N x (MMSBT+1) reals are more bytes than can be addressed.
      {"ALLMNR",
       [](vx::fstr e) {
         // The number of entries, about 4.6e18, still fits a signed 64-bit integer. At four bytes
         // each it comes to about 1.8e19, which does not, so checking the count of entries would
         // not be enough.
         k5::st.mmsbt = INT32_MAX - 1;
         k5::allmnr(INT32_MAX, e);
       },
       [] { return !k5::st.cumcol.allocated() && k5::st.mmnrow == 0; }},
  };
  for (const refused& c : cases) {
    SCOPED_TRACE(c.name);
    k5::reset();
    term.clear();
    c.alloc(e);
    EXPECT_EQ(err(), "E-Insufficient memory");
    EXPECT_NE(out().find("Unable to allocate sufficient memory."), std::string::npos) << out();
    EXPECT_NE(out().find(std::string("(ERROR RETURN FROM ROUTINE: ") + c.name + ")"), std::string::npos) << out();
    EXPECT_TRUE(c.untouched());
    e.fill();
  }
}

// Deallocating a group that is wholly absent is quiet; a group with a part missing is reported,
// because its arrays are allocated and freed together.
TEST_F(sim_arrays, DeallocatorsReportOnlyAMissingPartner) {
  // Nothing allocated: nothing to do.
  for (auto* d : {k5::dall_newterr, k5::dall_mstsol, k5::dall_lstsol, k5::dall_levres, k5::dalfga, k5::dall_sol1,
                  k5::dallmv, k5::dallbnc})
    d(e);
  EXPECT_EQ(err(), "");

  k5::st.mmsbt = 0;
  k5::st.dmstsl = 1;
  k5::all_mstsol(3, e);
  k5::all_lstsol(3, e);
  k5::dall_mstsol(e);
  k5::dall_lstsol(e);
  // The two capacities behave differently: DIM1_MSTSOL goes back to 0, but DIM1_LSTSOL keeps 3
  // after the array is gone. It therefore does not tell whether LSTSOL is allocated.
  EXPECT_EQ(k5::st.dim1_mstsol, 0);
  EXPECT_EQ(k5::st.dim1_lstsol, 3);

  struct partner {
    const char* name;
    std::function<void(vx::fstr)> setup, dealloc;
    const char* message;
  };
  // One missing array gives the "not allocated" message, while the DALLMV case with two missing
  // gives the general deallocation error.
  const partner cases[] = {
      {"DALL_SOL1",
       [](vx::fstr e) {
         k5::all_sol1(2, e);
         k5::st.cpmsol.deallocate();
       },
       k5::dall_sol1, "E-Trying to deallocate something not allocated"},
      {"DALLBNC",
       [](vx::fstr e) {
         k5::allbnc(2, e);
         k5::st.pndsol.deallocate();
       },
       k5::dallbnc, "E-Trying to deallocate something not allocated"},
      {"DALLMV",
       [](vx::fstr e) {
         k5::allmv(2, e);
         k5::st.mvsint.deallocate();
         k5::st.mvxtpc.deallocate();
       },
       k5::dallmv, "E-Deallocation error"},
  };
  for (const partner& c : cases) {
    SCOPED_TRACE(c.name);
    e.fill();
    c.setup(e);
    ASSERT_EQ(err(), "");
    c.dealloc(e);
    EXPECT_EQ(err(), c.message);
    EXPECT_NE(out().find(std::string("(ERROR RETURN FROM ROUTINE: ") + c.name + ")"), std::string::npos);
  }
  // The arrays that were present are freed in spite of the error, so a report does not mean that
  // the group was left as it stood.
  EXPECT_FALSE(k5::st.fulsol.allocated());
  EXPECT_FALSE(k5::st.mvmaxp.allocated());
}

// ---------------------------------------------------------------------------
// Multi-step solutions

class mstsol_files : public sim_arrays {
 protected:
  // Tests that go through several cases call prepare again for each, which gives every case a
  // fresh array and a new work file.
  void SetUp() override {
    sim_arrays::SetUp();
    prepare();
  }
  // MSTSOL of 4 columns, 2 subtotals and 2 calculations, on a new work file.
  void prepare() {
    restart();
    k5::st.mmsbt = 1;  // subtotals 1..2
    // Subtotal numbers run from 1 to NSUBTO + 1, so 2 is the highest valid one here, in agreement
    // with the two that MMSBT = 1 makes room for.
    k5::st.nsubto = 1;
    k5::st.dmstsl = 2;
    k5::st.mbncol = 4;
    // TBCOL is smaller than MBNCOL on purpose: three values are in use in arrays of four, so a
    // routine that mixes up the two counts is found out.
    k5::st.tbcol = 3;
    k5::all_mstsol(4, e);
    for (int32_t s = 1; s <= 2; ++s)
      for (int32_t m = 1; m <= 2; ++m)
        for (int32_t i = 1; i <= 4; ++i) k5::st.mstsol(i, k5::mstsol_col(s, m)) = value(i, s, m);
    zgmemwf::st.usemstsolwk = 1;
    unit = zgmemwf::st.mstsolwkun = unit_on();
  }
  // The digits spell out the indices: value(3, 1, 2) is 123, row 3 of subtotal 1 and calculation
  // 2. A record in the wrong place can be read off directly, and such small whole numbers are
  // exact in a float.
  static float value(int32_t i, int32_t s, int32_t m) { return static_cast<float>(100 * s + 10 * m + i); }
  int32_t unit = 0;
};

// Follows one array through page-out, a single-column read from the file, page-in and a
// single-column read from memory.
TEST_F(mstsol_files, PageOutWritesEachColumnBySubtotalThenCalculationAndShrinks) {
  k5::zgwdmstsol(3, 0, e);
  ASSERT_EQ(err(), "");
  // The array is not freed but cut down to one row. Its 4 columns stay, so the subtotal and
  // calculation extents can still be taken from it.
  EXPECT_EQ(k5::st.dim1_mstsol, 1);
  EXPECT_EQ(k5::st.mstsol.size1(), 1);
  EXPECT_EQ(k5::st.mstsol.size2(), 4);
  EXPECT_TRUE(floats_are(k5::st.mstsol, 0.0f));
  EXPECT_EQ(zgmemwf::st.mstsolpaged, 1);

  std::vector<std::string> want;
  // The calculation varies fastest, so the records begin with 111, 121, 211 and 221, and row 4 is
  // missing because three rows were asked for.
  for (int32_t s = 1; s <= 2; ++s)
    for (int32_t m = 1; m <= 2; ++m) want.push_back(reals({value(1, s, m), value(2, s, m), value(3, s, m)}));
  EXPECT_EQ(written(unit), want);

  // One column comes straight from the file while paged out.
  std::vector<float> w(5, -1.0f);
  // Subtotal 2, calculation 1 is the third record on the file. It holds 3 values for a room of 5,
  // and the two places behind them must keep their -1.
  k5::readpartmstsol(2, 1, 5, w, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(w, (std::vector<float>{211, 212, 213, -1, -1}));
  // Reading one column must not disturb the count of values in use that the other arrays depend
  // on.
  EXPECT_EQ(k5::st.tbcol, 3);

  // Page in with reading: the first NCOL values of every column come back,
  // the rest are 0.
  int32_t ncol = 0;
  // NCOL is a result here: it starts at 0 and comes back as the 3 values per column found on the
  // file. The row dimension returns to MBNCOL, 4.
  k5::zgarmstsol(1, ncol, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(ncol, 3);
  EXPECT_EQ(k5::st.dim1_mstsol, 4);
  EXPECT_EQ(zgmemwf::st.mstsolpaged, 0);
  for (int32_t s = 1; s <= 2; ++s)
    for (int32_t m = 1; m <= 2; ++m) {
      for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(k5::st.mstsol(i, k5::mstsol_col(s, m)), value(i, s, m));
      EXPECT_EQ(k5::st.mstsol(4, k5::mstsol_col(s, m)), 0.0f);
    }

  // In memory, one column is copied from there.
  k5::st.mstsol(1, k5::mstsol_col(1, 2)) = 7.5f;
  k5::readpartmstsol(1, 2, 3, w, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(w[0], 7.5f);
  EXPECT_EQ(w[2], value(3, 1, 2));
}

// Turning paging off must disable the writing and shrinking but not the print requested by the
// second argument.
TEST_F(mstsol_files, WithoutPagingNothingIsWrittenButTheDebugPrintStillComes) {
  zgmemwf::st.usemstsolwk = 0;
  // The print is 2 x 1 x 2 = 4 values in storage order. The array has 4 rows, so they are the
  // whole first column, 111 to 114, and not one value from each column.
  k5::st.tbcol = 1;  // the print shows DMSTSL x TBCOL x (MMSBT+1) values
  k5::zgwdmstsol(3, 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(k5::st.mstsol.size1(), 4);
  EXPECT_EQ(k5::st.mstsol(2, k5::mstsol_col(2, 2)), value(2, 2, 2));
  EXPECT_TRUE(written(unit).empty());
  EXPECT_EQ(out(), "   111.00000       112.00000       113.00000       114.00000\n");

  // A page-in without paging only prints.
  int32_t ncol = 9;
  term.clear();
  k5::zgarmstsol(1, ncol, 0, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(ncol, 9);
  EXPECT_EQ(k5::st.mstsol(2, k5::mstsol_col(2, 2)), value(2, 2, 2));
}

TEST_F(mstsol_files, ThePageStateIsChecked) {
  struct state_case {
    const char* name;
    std::function<void(vx::fstr)> steps;
    const char* message;
    const char* trace;
  };
  // In the case with more subtotals the file holds 2 x 2 = 4 records and MMSBT = 2 asks for 3 x 2
  // = 6, so the fifth read meets the end. In the last case MMSBT = 3 would need 8 columns where
  // the array has 4, and the page-out stops before it could index past them.
  const state_case cases[] = {
      {"paged out twice",
       [](vx::fstr e) {
         k5::zgwdmstsol(3, 0, e);
         k5::zgwdmstsol(1, 0, e);
       },
       "E-Unexpected page-out of arrays already paged out", "ZGWDMSTSOL"},
      {"paged in twice",
       [](vx::fstr e) {
         int32_t n = 0;
         k5::zgwdmstsol(3, 0, e);
         k5::zgarmstsol(1, n, 0, e);
         k5::zgarmstsol(1, n, 0, e);
       },
       "E-Unexpected page-in of arrays not paged out", "ZGARMSTSOL"},
      {"read before any page-out",
       [](vx::fstr e) {
         int32_t n = 0;
         k5::zgarmstsol(1, n, 0, e);
       },
       "E-Unexpected page-in of arrays not paged out", "ZGARMSTSOL"},
      {"paged out when not allocated",
       [](vx::fstr e) {
         k5::dall_mstsol(e);
         k5::zgwdmstsol(3, 0, e);
       },
       "E-Trying to deallocate something not allocated", "ZGWDMSTSOL"},
      {"more subtotals on reading than on the file",
       [](vx::fstr e) {
         int32_t n = 0;
         k5::zgwdmstsol(3, 0, e);
         k5::dall_mstsol(e);
         k5::st.mmsbt = 2;
         k5::all_mstsol(1, e);
         k5::zgarmstsol(1, n, 0, e);
       },
       "E--END OF FILE DURING READ", "ZGARMSTSOL"},
      {"subtotal extent changed while allocated",
       [](vx::fstr e) {
         k5::st.mmsbt = 3;
         k5::zgwdmstsol(3, 0, e);
       },
       "E-Unexpected subtotal or calculation extent", "ZGWDMSTSOL"},
  };
  for (const state_case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case leaves the array paged out, missing or of another shape, so a complete new
    // start is needed and not just a blank message.
    prepare();
    c.steps(e);
    EXPECT_EQ(err(), c.message);
    EXPECT_NE(out().find(std::string("(ERROR RETURN FROM ROUTINE: ") + c.trace + ")"), std::string::npos) << out();
  }
}

// Bad arguments are program errors, so each refusal has to raise the flag, which is cleared before
// every call.
TEST_F(mstsol_files, OneColumnIsCheckedForRoomAndRange) {
  struct part_case {
    int32_t subto, mstsl, room;
    const char* message;
  };
  // The room is compared with TBCOL = 3, so 2 is too small and 4 is enough. Subtotals 1 to 2 and
  // calculations 1 to 2 are valid, and the remaining cases step just outside at both ends.
  const part_case cases[] = {
      {1, 1, 2, "E-DimWorkArray is too small"},
      {3, 1, 4, "E-ThisSubto or ThisMSTSL out of expected range"},  // NSUBTO + 2
      {1, 3, 4, "E-ThisSubto or ThisMSTSL out of expected range"},
      {0, 1, 4, "E-ThisSubto or ThisMSTSL out of expected range"},
      {1, 0, 4, "E-ThisSubto or ThisMSTSL out of expected range"},
  };
  std::vector<float> w(4);
  for (const part_case& c : cases) {
    SCOPED_TRACE(c.message);
    e.fill();
    vxbas1::st.vxinternalerroroccurred = 0;
    k5::readpartmstsol(c.subto, c.mstsl, c.room, w, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  }
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ReadPartMSTSOL)"), std::string::npos);

  // A subtotal the counts allow but the array does not hold.
  k5::st.nsubto = 5;
  e.fill();
  k5::readpartmstsol(3, 1, 4, w, e);
  EXPECT_EQ(err(), "E-ThisSubto or ThisMSTSL out of expected range");
}

// ---------------------------------------------------------------------------
// Solution vectors

TEST_F(sim_arrays, SolutionVectorsRoundTripWithLstsolForTheMethodsThatKeepIt) {
  struct method_case {
    const char* method;
    bool lstsol;
  };
  // The method name decides whether LSTSOL travels with the two solution vectors: it does for
  // gragg and midpt and stays in memory for euler and johansen. Page-out and page-in must be given
  // the same method, or the records would not match.
  for (const method_case c : {method_case{"euler", false}, method_case{"gragg", true}, method_case{"midpt", true},
                              method_case{"johansen", false}}) {
    SCOPED_TRACE(c.method);
    k5::reset();
    zgmemwf::reset();
    k5::st.mmsbt = 1;
    k5::st.mbncol = 4;
    k5::all_sol1(4, e);
    k5::all_lstsol(4, e);
    for (int32_t i = 1; i <= 4; ++i) {
      k5::st.fulsol(i) = static_cast<float>(i);
      k5::st.cpmsol(i) = static_cast<float>(-i);
      k5::st.lstsol(i, 1) = static_cast<float>(10 + i);
      k5::st.lstsol(i, 2) = static_cast<float>(20 + i);
    }
    zgmemwf::st.usesol1wk = 1;
    const int32_t u = zgmemwf::st.sol1wkun = unit_on();

    k5::zgwdsol1(2, c.method, e);
    ASSERT_EQ(err(), "");
    EXPECT_FALSE(k5::st.fulsol.allocated());
    EXPECT_FALSE(k5::st.cpmsol.allocated());
    // Where LSTSOL is paged it shrinks to one row like MSTSOL; otherwise its 4 rows are untouched.
    // FULSOL and CPMSOL are freed outright.
    EXPECT_EQ(k5::st.lstsol.size1(), c.lstsol ? 1 : 4);
    std::vector<std::string> want = {reals({1, 2}), reals({-1, -2})};
    // LSTSOL adds one record per subtotal after the two vectors, cut to the 2 values asked for
    // like the others.
    if (c.lstsol) want.insert(want.end(), {reals({11, 12}), reals({21, 22})});
    EXPECT_EQ(written(u), want);

    int32_t ncol = 0;
    k5::zgarsol1(1, ncol, c.method, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(ncol, 2);
    EXPECT_EQ(k5::st.fulsol.size(), 4);
    EXPECT_EQ(k5::st.fulsol(2), 2.0f);
    EXPECT_EQ(k5::st.fulsol(3), 0.0f);
    EXPECT_EQ(k5::st.cpmsol(2), -2.0f);
    if (c.lstsol) {
      EXPECT_EQ(k5::st.lstsol.size1(), 4);
      EXPECT_EQ(k5::st.lstsol(2, 2), 22.0f);
      // Row 3 was not written, since two values were asked for. The array is allocated anew at 4
      // rows, so the row shows the start value and not the old 23.
      EXPECT_EQ(k5::st.lstsol(3, 2), std::bit_cast<float>(0xC3271F7Du));
    } else {
      EXPECT_EQ(k5::st.lstsol(3, 2), 23.0f);  // left alone
    }

    // Paged in already: reading again is refused; a page-out of vectors
    // that are not there is reported before the file is touched.
    k5::zgarsol1(1, ncol, c.method, e);
    EXPECT_EQ(err(), "E-Unexpected page-in of arrays not paged out");
    e.fill();
    // With the vectors gone the page-out fails. Its file must still be what the last good page-out
    // wrote, so the arrays have to be checked before the first record is written.
    k5::dall_sol1(e);
    k5::zgwdsol1(2, c.method, e);
    EXPECT_EQ(err(), "E-Deallocation error");  // FULSOL and CPMSOL
    EXPECT_EQ(written(u), want);
    e.fill();
  }
}

// ---------------------------------------------------------------------------
// Max/mean changes and FGA names

TEST_F(sim_arrays, MaxMeanChangesRoundTripInTheirOrder) {
  // Room for 4 and 3 in use: the records must have 3 entries, and the page-in allocates just those
  // 3.
  k5::allmv(4, e);
  k5::st.tnummv = 3;
  for (int32_t i = 1; i <= 3; ++i) {
    k5::st.mvmaxp(i) = static_cast<float>(i);
    k5::st.mvmaxc(i) = static_cast<float>(10 * i);
    k5::st.mvmeap(i) = static_cast<float>(100 * i);
    k5::st.mvmeac(i) = static_cast<float>(1000 * i);
    k5::st.mvsint(i) = -i;
  }
  k5::st.mvxtpc(1).set("a");
  // Entry 2 stays blank, so the text record is "a c". Dropping the blank would move "c" to the
  // second entry.
  k5::st.mvxtpc(3).set("c");
  zgmemwf::st.usemvwk = 1;
  const int32_t u = zgmemwf::st.mvwkun = unit_on();

  k5::zgwdmv(e);
  ASSERT_EQ(err(), "");
  EXPECT_FALSE(k5::st.mvmaxp.allocated());
  EXPECT_FALSE(k5::st.mvxtpc.allocated());
  EXPECT_EQ(written(u),
            (std::vector<std::string>{reals({1, 2, 3}), reals({10, 20, 30}), reals({100, 200, 300}),
                                      reals({1000, 2000, 3000}), ints_record({-1, -2, -3}), letters("a c")}));

  // DIMMV comes back as 3, the number in use, and not as the 4 it was allocated with.
  k5::zgarmv(1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(k5::st.dimmv, 3);
  EXPECT_EQ(k5::st.tnummv, 3);
  EXPECT_EQ(k5::st.mvmaxc(1), 10.0f);
  EXPECT_EQ(k5::st.mvmeac(3), 3000.0f);
  EXPECT_EQ(k5::st.mvsint(2), -2);
  EXPECT_EQ(std::string(k5::st.mvxtpc(3)), "c");

  // The file is read as it stands: a short one gives TNUMMV its count.
  refill(u, recdump::frame(
                {reals({5, 6}), reals({7, 8}), reals({9, 10}), reals({11, 12}), ints_record({1, 2}), letters("pq")}));
  // This reader works on the arrays as they stand, without asking for a page-out first. It takes
  // the count from the file, so TNUMMV drops from 3 to 2.
  k5::zgrmvk(e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(k5::st.tnummv, 2);
  EXPECT_EQ(k5::st.mvmeac(2), 12.0f);
  EXPECT_EQ(std::string(k5::st.mvxtpc(2)), "q");

  // Page-out twice, and page-in with reading when not paged out.
  k5::zgwdmv(e);
  k5::zgwdmv(e);
  EXPECT_EQ(err(), "E-Unexpected page-out of arrays already paged out");
  e.fill();
  // A page-in without reading also ends the paged-out state. The read requested after it is
  // refused although the file still holds the values.
  k5::zgarmv(0, e);  // without reading: the values are given up
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(all_are(k5::st.mvmaxp, 0.0f));
  k5::zgarmv(1, e);
  EXPECT_EQ(err(), "E-Unexpected page-in of arrays not paged out");
}

// With TNUMMV at 0 the size is raised to 1. No page-out came first, and that is no error here
// because no reading was asked for.
TEST_F(sim_arrays, MaxMeanPageInWithNoneInUseAllocatesOneEntry) {
  k5::zgarmv(0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(k5::st.dimmv, 1);
  EXPECT_EQ(k5::st.mvxtpc.size(), 1);
  EXPECT_EQ(k5::st.mvmaxp(1), 0.0f);
}

TEST_F(sim_arrays, FgaNamesStayInMemoryWhenWrittenAndAreReadBack) {
  k5::allfga(3, e);
  k5::st.tvnfga = 2;
  k5::st.vnfga(1).set("abcdef");
  k5::st.vnfga(2).set("xyz");
  zgmemwf::st.usefgawk = 1;
  const int32_t u = zgmemwf::st.fgawkun = unit_on();
  k5::zgwfga(e);
  ASSERT_EQ(err(), "");
  // Two of the three names are in use. Each is padded to 6 characters, so the record is 12
  // characters long with a count of 2.
  EXPECT_EQ(written(u), std::vector<std::string>{letters("abcdefxyz   ", 6)});
  EXPECT_EQ(std::string(k5::st.vnfga(2)), "xyz   ");

  // The names stay in memory after writing, so one is spoiled first; otherwise a page-in that read
  // nothing would look correct.
  k5::st.vnfga(1).set("gone");
  k5::zgarfga(1, e);
  ASSERT_EQ(err(), "");
  // The capacity falls from 3 to the 2 names in use, so a name can be added afterwards only if the
  // array is allocated again.
  EXPECT_EQ(k5::st.dvnfga, 2);
  EXPECT_EQ(std::string(k5::st.vnfga(1)), "abcdef");

  // The first page-in used up the paged-out state, although nothing had been freed when the names
  // were written.
  k5::zgarfga(1, e);
  EXPECT_EQ(err(), "E-Unexpected page-in of arrays not paged out");
}

// ---------------------------------------------------------------------------
// Simulation work arrays

class simwk_files : public sim_arrays {
 protected:
  // The page-state and bad-file tests call prepare again when they need a unit and arrays that no
  // earlier step has touched.
  void SetUp() override {
    sim_arrays::SetUp();
    prepare();
  }
  // The arrays of the group, allocated and filled, on a new work file.
  void prepare() {
    restart();
    k5::st.mmsbt = 0;
    // Three different counts govern the group: TLVAL = 2 for the levels, TBCOL = 3 for ENDSOL and
    // PNDSOL, and the NCOL passed to the page-out, 2, for the column arrays. Keeping the
    // capacities 4 and 3 above the last two counts shows which number a routine really uses.
    k5::st.tlval = 2;
    k5::st.tbcol = 3;
    k5::alllva(2, 1, e);
    k5::allbnc(4, e);
    k5::allmnc(3, e);
    for (int32_t i = 1; i <= 2; ++i) {
      // The tens digit marks the array and the units digit the position, so 32 is position 2 of
      // PSTLVI. Values of this kind show at once when two records are exchanged.
      k5::st.prelev(i) = static_cast<float>(i);
      k5::st.pstlev(i) = static_cast<float>(10 + i);
      k5::st.prelvi(i) = static_cast<float>(20 + i);
      k5::st.pstlvi(i) = static_cast<float>(30 + i);
    }
    for (int32_t i = 1; i <= 3; ++i) {
      k5::st.endsol(i) = static_cast<float>(40 + i);
      k5::st.pndsol(i) = static_cast<float>(50 + i);
      k5::st.lhsmap(i) = 60 + i;
      k5::st.cpfsol(i) = static_cast<float>(70 + i);
    }
    // The letters sit at different positions, giving the records "x " and " s". Both the leading
    // and the trailing blank have to survive.
    k5::st.cpxnap(1).set("x");
    k5::st.cpshap(2).set("s");
    // COLPTR has one element more than the 3 columns, so position 4 is its last. It and SHENV are
    // filled to show that a page-out leaves them alone.
    k5::st.colptr(4) = 99;
    k5::st.shenv(1).set("e");
    ASSERT_EQ(err(), "");
    zgmemwf::st.usesimwk = 1;
    unit = zgmemwf::st.simwkun = unit_on();
  }
  // The file as a full page-out with NCOL 2 writes it.
  static std::vector<std::string> full_file() {
    // The four level arrays come first, then ENDSOL and PNDSOL, then LHSMAP, CPFSOL, CPXNAP and
    // CPSHAP cut to 2 of their 3 entries. The spoiled files further down address these records by
    // index, so the order here matters to them.
    return {reals({1, 2}),       reals({11, 12}),       reals({21, 22}), reals({31, 32}), reals({41, 42, 43}),
            reals({51, 52, 53}), ints_record({61, 62}), reals({71, 72}), letters("x "),   letters(" s")};
  }
  int32_t unit = 0;
};

TEST_F(simwk_files, FullPageOutWritesTheLayoutAndPageInRestoresIt) {
  k5::zgwdsimwk(2, 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(written(unit), full_file());
  // The level arrays are cut to one element where the rest of the group is freed, so code can
  // still refer to them while the group is paged out.
  EXPECT_EQ(k5::st.prelev.size(), 1);
  EXPECT_EQ(k5::st.mmlval, 1);
  for (bool gone :
       {!k5::st.endsol.allocated(), !k5::st.pndsol.allocated(), !k5::st.env.allocated(), !k5::st.xshoc3.allocated(),
        !k5::st.lhsmap.allocated(), !k5::st.cpshap.allocated(), !k5::st.cpfsol.allocated()})
    EXPECT_TRUE(gone);
  EXPECT_EQ(k5::st.colptr(4), 99);  // stays
  EXPECT_EQ(std::string(k5::st.shenv(1)), "e");

  k5::zgarsimwk(2, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(k5::st.mmlval, 2);
  EXPECT_EQ(k5::st.pstlvi(2), 32.0f);
  // The sizes come back from the capacities, 4 for ENDSOL and 3 for the column arrays, and not
  // from the shorter records. What lies beyond a record, such as ENDSOL(4), is 0.
  EXPECT_EQ(k5::st.endsol.size(), 4);
  EXPECT_EQ(k5::st.pndsol(3), 53.0f);
  EXPECT_EQ(k5::st.endsol(4), 0.0f);
  EXPECT_EQ(k5::st.lhsmap(2), 62);
  EXPECT_EQ(k5::st.cpfsol(1), 71.0f);
  EXPECT_EQ(std::string(k5::st.cpxnap(1)), "x");
  EXPECT_EQ(std::string(k5::st.cpshap(2)), "s");
  EXPECT_EQ(k5::st.env.size(), 3);
  EXPECT_EQ(k5::st.xshock.size(), 3);
  EXPECT_EQ(zgmemwf::st.simpaged, 0);

  // A page-out without FULL frees the same arrays but writes nothing: the
  // next page-in reads what the last full one wrote.
  k5::st.cpfsol(1) = -1.0f;
  k5::zgwdsimwk(2, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(written(unit), full_file());
  EXPECT_FALSE(k5::st.cpfsol.allocated());
  k5::zgarsimwk(2, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(k5::st.cpfsol(1), 71.0f);
}

TEST_F(simwk_files, WithoutLevelsValuesOneElementLevelsComeBack) {
  k5::st.tlval = 0;
  k5::zgwdsimwk(2, 1, e);
  ASSERT_EQ(err(), "");
  auto want = full_file();
  // With no level values the four level records are left out, not written empty, so TLVAL must be
  // the same at page-in as at page-out or the records are taken for the wrong arrays.
  want.erase(want.begin(), want.begin() + 4);
  EXPECT_EQ(written(unit), want);
  k5::zgarsimwk(2, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(k5::st.prelev.size(), 1);
  EXPECT_EQ(k5::st.mmlval, 1);
  EXPECT_EQ(k5::st.pndsol(1), 51.0f);
}

// Replaces the file between a good page-out and the page-in, so the page state is right and the
// contents alone are wrong.
TEST_F(simwk_files, AFileOutOfStepWithTheCountsIsAnInternalError) {
  struct file_case {
    const char* name;
    std::function<void(std::vector<std::string>&)> spoil;
    const char* message;
  };
  // The indices follow full_file: 1 is PSTLEV, 4 ENDSOL, 6 LHSMAP and 9 CPSHAP. The message names
  // the count that disagrees, for instance 4 values of ENDSOL against TBCOL = 3, or one LHSMAP
  // entry against the 2 columns asked for.
  const file_case cases[] = {
      {"LHSMAP short", [](auto& f) { f[6] = ints_record({61}); }, "E-NHERE,TOTCOL problem"},
      {"CPSHAP short", [](auto& f) { f[9] = letters("s"); }, "E-NHERE,TOTCOL problem"},
      {"ENDSOL long",
       [](auto& f) {
         f[4] = reals({41, 42, 43, 44});
       },
       "E-NHERE,TBCOL problem"},
      {"PSTLEV short", [](auto& f) { f[1] = reals({11}); }, "E-NHERE,TLVAL problem"},
      {"file ends early", [](auto& f) { f.pop_back(); }, "E--END OF FILE DURING READ"},
  };
  // Levels missing: ENDSOL's three values do not fit the two of PRELEV.
  const std::string no_room = recdump::expanded("E 3 240");
  for (const file_case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare();
    k5::zgwdsimwk(2, 1, e);
    ASSERT_EQ(err(), "");
    auto f = full_file();
    c.spoil(f);
    refill(unit, recdump::frame(f));
    vxbas1::st.vxinternalerroroccurred = 0;
    k5::zgarsimwk(2, e);
    EXPECT_EQ(err(), c.message);
    // A count that disagrees is flagged as an internal error, while a file that merely ends early
    // is not. The comparison gives true or false, which matches the flag's 1 or 0.
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, std::string_view(c.message).find("NHERE") != std::string::npos);
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGARSIMWK)"), std::string::npos);
  }
  prepare();
  k5::zgwdsimwk(2, 1, e);
  auto f = full_file();
  // With the level records removed, ENDSOL's record stands where PRELEV's is expected. Three
  // values do not fit into two elements, so the reader itself refuses before the counts can be
  // compared.
  f.erase(f.begin(), f.begin() + 4);
  refill(unit, recdump::frame(f));
  k5::zgarsimwk(2, e);
  EXPECT_EQ(err(), no_room);
}

TEST_F(simwk_files, ThePageStateIsChecked) {
  // One array is missing when the page-out starts. The empty file and the still allocated ENDSOL
  // show that the whole group is checked before anything is written or freed.
  k5::st.lhsmap.deallocate();
  k5::zgwdsimwk(2, 1, e);
  EXPECT_EQ(err(), "E-Trying to deallocate something not allocated");
  EXPECT_TRUE(written(unit).empty());
  EXPECT_TRUE(k5::st.endsol.allocated());

  e.fill();
  // The failed page-out must not have marked the group as paged out, or this call would go on to
  // read an empty file.
  k5::zgarsimwk(2, e);
  EXPECT_EQ(err(), "E-Unexpected page-in of arrays not paged out");

  prepare();
  k5::zgwdsimwk(2, 1, e);
  // The second page-out would find the arrays freed. It is refused on the page state, and the
  // records of the first stay as they were.
  k5::zgwdsimwk(2, 1, e);
  EXPECT_EQ(err(), "E-Unexpected page-out of arrays already paged out");
  EXPECT_EQ(written(unit), full_file());
}

// With paging off the page calls are expected to do nothing and report nothing, so callers can
// make them without testing the flags. No work file is opened here, and a routine that ignored its
// flag would free arrays or change NCOL.
TEST_F(sim_arrays, WithTheUseFlagsOffNothingIsPaged) {
  k5::st.mmsbt = 0;
  k5::st.dmstsl = 1;
  k5::all_sol1(2, e);
  k5::allbnc(2, e);
  k5::allmnc(2, e);
  k5::alllva(2, 1, e);
  int32_t ncol = 5;
  k5::zgwdsol1(2, "gragg", e);
  k5::zgarsol1(1, ncol, "gragg", e);
  k5::zgwdsimwk(2, 1, e);
  k5::zgarsimwk(2, e);
  k5::zgwfga(e);
  k5::zgrfga(e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(ncol, 5);
  EXPECT_TRUE(k5::st.fulsol.allocated());
  EXPECT_TRUE(k5::st.endsol.allocated());
  EXPECT_EQ(k5::st.prelev.size(), 2);
}

}  // namespace
