// The allocators of the model-table modules: sizes, capacities, initial
// values, the ACTION letters and the reports of their failures.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model_tables/kxcomp.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/kxinc8.h"
#include "model_tables/psimmod1.h"
#include "model_tables/smvlst0.h"
#include "model_tables/zgsmvl.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

// The model-table modules back to their state at load; the rest of the
// run state stays as the fixture set it.
void clear_tables() {
  // The table-driven loops call this before each case because an allocator refuses arrays that are
  // still allocated, so leftovers of one case would fail the next. The message buffer e is not
  // touched here; the loops refill it themselves.
  kxinc1::reset();
  kxinc3::reset();
  kxinc5::reset();
  kxinc6::reset();
  kxinc8::reset();
  kxcomp::reset();
  psimmod1::reset();
  smvlst0::reset();
  zgsmvl::reset();
}

using tables = vxtest::fresh;

// An allocator that takes the size only, with its capacity variable and
// the number of entries of one of its arrays.
struct sized {
  const char* name;
  std::function<void(int32_t, vx::fstr)> alloc;
  // Points into the module's state, so it shows the current value after each call without the row
  // being rebuilt.
  const int32_t* capacity;
  std::function<int64_t()> entries;
  // Expected entries are capacity * per + extra: for a size of 3, ALLFL gives 3 * 9 = 27 and ALLCS
  // gives 3 + 1 = 4.
  int64_t per;    // entries per object
  int64_t extra;  // entries beyond those of the objects
  // When set, requests of 0 and -2 both give capacity 1. When not, the capacity stores the request
  // as given, even a negative one.
  bool raised;    // sizes below 1 become 1
};

// Rows that repeat an allocator look at another array of its group, which may have a different
// shape: with ALLCS, ucwkst has one entry beyond the capacity while csdim has seven per object.
// For two-dimensional arrays the extents are multiplied, so a swap of rows and columns would go
// unnoticed here.
const sized no_letter[] = {
    {"ALLCS", kxinc1::allcs, &kxinc1::st.mmncs, [] { return kxinc1::st.ucwkst.size(); }, 1, 1, false},
    {"ALLCS dims", kxinc1::allcs, &kxinc1::st.mmncs, [] { return kxinc1::st.csdim.size1() * kxinc1::st.csdim.size2(); },
     7, 0, false},
    {"ALLCSS", kxinc1::allcss, &kxinc1::st.dcsstn, [] { return kxinc1::st.csstn.size(); }, 1, 0, false},
    {"ALCSVR", kxinc1::alcsvr, &kxinc1::st.dcsvrs, [] { return kxinc1::st.csvrst.size(); }, 1, 0, false},
    {"ALLCMV", kxinc1::allcmv, &kxinc1::st.dcsmvc, [] { return kxinc1::st.csmvc.size(); }, 1, 0, false},
    {"ALLVC", kxinc1::allvc, &kxinc1::st.mmnvc, [] { return kxinc1::st.vcwkst.size(); }, 1, 1, false},
    {"ALLVC names", kxinc1::allvc, &kxinc1::st.mmnvc, [] { return kxinc1::st.vclevc.size(); }, 1, 0, false},
    {"ALLVCS", kxinc1::allvcs, &kxinc1::st.dvcstn, [] { return kxinc1::st.vcstn.size(); }, 1, 0, false},
    {"ALLEQ", kxinc1::alleq, &kxinc1::st.mmneq, [] { return kxinc1::st.eqnsubmat.size(); }, 1, 0, false},
    {"ALLEQS", kxinc1::alleqs, &kxinc1::st.deqstn, [] { return kxinc1::st.eqstn.size(); }, 1, 0, false},
    {"ALLCVC", kxinc1::allcvc, &kxinc1::st.mmncvc, [] { return kxinc1::st.cvclvn.size(); }, 1, 0, false},
    {"ALLBVC", kxinc1::allbvc, &kxinc1::st.mmnbvc, [] { return kxinc1::st.bvclvn.size(); }, 1, 0, false},
    {"ALLCVS", kxinc1::allcvs, &kxinc1::st.dcvcsn, [] { return kxinc1::st.cvcstn.size(); }, 1, 0, false},
    {"ALLBVS", kxinc1::allbvs, &kxinc1::st.dbvcsn, [] { return kxinc1::st.bvcstn.size(); }, 1, 0, false},
    {"ALLUD", kxinc1::allud, &kxinc1::st.mmnud, [] { return kxinc1::st.udcvip.size(); }, 1, 0, false},
    {"ALLUDCVI", kxinc1::alludcvi, &kxinc1::st.dimudcvi, [] { return kxinc1::st.udcvi.size(); }, 1, 0, false},
    {"ALLRD", kxinc1::allrd, &kxinc1::st.mmnrd, [] { return kxinc1::st.rdhd.size(); }, 1, 0, false},
    {"ALLRD args", kxinc1::allrd, &kxinc1::st.mmnrd, [] { return kxinc1::st.rdarg.size1() * kxinc1::st.rdarg.size2(); },
     7, 0, false},
    {"ALLIN", kxinc5::allin, &kxinc5::st.mmnin, [] { return kxinc5::st.innam.size(); }, 1, 0, true},
    {"ALLIG", kxinc5::allig, &kxinc5::st.mmnig, [] { return kxinc5::st.igtbn.size(); }, 1, 0, true},
    {"ALLRIG", kxinc5::allrig, &kxinc5::st.dcsrig, [] { return kxinc5::st.csrig.size(); }, 1, 0, true},
    {"ALLFM", kxinc5::allfm, &kxinc5::st.mmnfm, [] { return kxinc5::st.fmhasras.size(); }, 1, 0, true},
    {"ALLTR", kxinc5::alltr, &kxinc5::st.mmntr, [] { return kxinc5::st.trifheaderexists.size(); }, 1, 0, true},
    {"ALLWR", kxinc5::allwr, &kxinc5::st.mmnwr, [] { return kxinc5::st.wrvltp.size(); }, 1, 0, true},
    {"ALLFL", kxinc5::allfl, &kxinc5::st.mmnfl, [] { return kxinc5::st.afn.size(); }, 9, 0, true},
    {"ALLFL temp", kxinc5::allfl, &kxinc5::st.mmnfl, [] { return kxinc5::st.fltempcopy.size(); }, 1, 0, true},
};

// Runs each row with an ordinary, a zero and a negative size, checking the recorded capacity apart
// from the real array size, since the two differ for negative requests.
TEST_F(tables, SizesAndCapacities) {
  for (const sized& s : no_letter) {
    for (int32_t n : {3, 0, -2}) {
      SCOPED_TRACE(std::string(s.name) + " n=" + std::to_string(n));
      clear_tables();
      e.fill();
      s.alloc(n, e);
      ASSERT_EQ(err(), "");
      const int32_t cap = s.raised && n < 1 ? 1 : n;
      EXPECT_EQ(*s.capacity, cap);
      // A negative capacity counts as no objects: ALLCS with -2 reports capacity -2 and still has
      // its 1 extra entry.
      EXPECT_EQ(s.entries(), (cap < 0 ? 0 : cap) * s.per + s.extra);
    }
  }
}

TEST_F(tables, AllocatingTwiceIsRefused) {
  for (const sized& s : no_letter) {
    SCOPED_TRACE(s.name);
    clear_tables();
    e.fill();
    s.alloc(2, e);
    ASSERT_EQ(err(), "");
    // There is no clear_tables between the calls, so this one meets the arrays of size 2. The
    // capacity is expected to change to 5 although the request is refused, so after a failure it
    // does not tell how large the arrays are.
    s.alloc(5, e);
    EXPECT_EQ(err(), "E-Insufficient memory");
    EXPECT_EQ(*s.capacity, 5) << "the capacity holds the size it was given";
  }
}

// Calls each allocator once and relies on the fixture to start with nothing allocated. The sizes
// differ between families, so each expectation below belongs to one particular call.
TEST_F(tables, InitialValuesAndShapes) {
  kxinc5::allfl(2, e);
  kxinc3::allel("p", 0, e);
  kxinc6::allssm("p", 4, e);
  smvlst0::all_smvlst(3, e);
  kxcomp::zgalcp("p", 2, e);
  // Both sizes are below 1 and each is raised to 1 separately.
  kxinc1::alloccinfo(0, -5, e);
  ASSERT_EQ(err(), "");

  EXPECT_EQ(kxinc5::st.flrls(1), 0);
  EXPECT_EQ(kxinc5::st.flrls(2), 0);
  EXPECT_EQ(kxinc5::st.afn.elem_len(), 512u);
  // The first index of afv runs fastest over the objects: with 2 objects, (2, 9) is 8 * 2 + 2 =
  // 18, the last entry, and (1, 2) is 1 * 2 + 1 = 3.
  EXPECT_EQ(kxinc5::afv(2, 9), kxinc5::st.afn.size());
  EXPECT_EQ(kxinc5::afv(1, 2), 3);
  EXPECT_EQ(kxinc3::st.mmel, 1);
  EXPECT_EQ(std::string(kxinc3::st.stel(1)), std::string(12, ' '));
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(kxinc6::st.ssmp(k), 0);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(smvlst0::st.smvlst(k), -1);
  // Objects are the columns here, so the requested 2 is the second extent, with 11 integers for
  // each. cpreal is flat, with 2 entries per object.
  EXPECT_EQ(kxcomp::st.cpint.size1(), 11);
  EXPECT_EQ(kxcomp::st.cpint.size2(), 2);
  EXPECT_EQ(kxcomp::st.cpreal.size(), 4);
  EXPECT_EQ(kxcomp::st.cpchar.elem_len(), 63u);
  EXPECT_EQ(kxinc1::st.dimeqoccinfo, 1);
  EXPECT_EQ(kxinc1::st.dimvcoccinfo, 1);
  EXPECT_EQ(kxinc1::st.vcoccsinfo.size(), 1);
}

// An allocator that takes "p" and "d", with the size of its group after a
// call and the number of arrays in the group.
struct lettered {
  const char* name;
  std::function<void(std::string_view, int32_t, vx::fstr)> alloc;
  std::function<int64_t()> entries;
  // Writes to entry 1, so the group must already be allocated with at least one object.
  std::function<void()> spoil;  // changes an entry that allocation sets
  std::function<bool()> fresh;  // that entry holds its initial value
  // Only selects the message expected when "d" finds nothing to free; it is not compared with the
  // real number of arrays.
  int arrays;
};

// ALLCOW and ZGALCP have an empty spoil and a fresh that is true in any case, so for them only the
// sizes are checked.
const lettered with_letters[] = {
    {"ALLST", kxinc5::allst, [] { return kxinc5::st.ssz.size(); }, [] { kxinc5::st.ssz(1) = 7; },
     [] { return kxinc5::st.ssz(1) == -1; }, 16},
    {"ALLSS", kxinc5::allss, [] { return kxinc5::st.ssios.size(); }, [] { kxinc5::st.ssmpst(1) = 7; },
     [] { return kxinc5::st.ssmpst(1) == -9653; }, 7},
    {"ALLEL", kxinc3::allel, [] { return kxinc3::st.stel.size(); }, [] { kxinc3::st.stel(1).set("AGR"); },
     [] { return trimmed(kxinc3::st.stel(1)).empty(); }, 1},
    {"ALLSSM", kxinc6::allssm, [] { return kxinc6::st.ssmp.size(); }, [] { kxinc6::st.ssmp(1) = 7; },
     [] { return kxinc6::st.ssmp(1) == 0; }, 1},
    {"ALLCOW", kxinc8::allcow, [] { return kxinc8::st.rcow.size(); }, [] {}, [] { return true; }, 1},
    {"ZGALCP", kxcomp::zgalcp, [] { return kxcomp::st.cpeactol.size(); }, [] {}, [] { return true; }, 5},
};

// Entry 1 lies inside both the old and the new size, so the spoiled value would survive if the
// replacement copied anything.
TEST_F(tables, ReplacingAGroup) {
  for (const lettered& l : with_letters) {
    SCOPED_TRACE(l.name);
    clear_tables();
    e.fill();
    l.alloc("p", 2, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(l.entries(), 2);
    l.spoil();
    // The trailing blank is part of the check: "d " must act exactly as "d".
    l.alloc("d ", 5, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(l.entries(), 5);
    EXPECT_TRUE(l.fresh()) << "contents are not kept";
  }
}

TEST_F(tables, UnknownLettersAndFreeingWhatIsNotThere) {
  for (const lettered& l : with_letters) {
    SCOPED_TRACE(l.name);
    // Letters are case-sensitive, and "dnc", which the keeping allocators can accept, is unknown
    // to these. The empty string is refused as well.
    for (std::string_view a : {"x", "D", "dnc", "?", ""}) {
      clear_tables();
      e.fill();
      l.alloc(a, 2, e);
      EXPECT_EQ(err(), "E-Unexpected ACTION") << a;
      EXPECT_EQ(l.entries(), 0) << "nothing allocated";
    }
    clear_tables();
    e.fill();
    // Replacing needs an existing group. The message depends on how many arrays are absent: ALLEL
    // with its single array gets the specific text, ALLST with 16 the general one.
    l.alloc("d", 2, e);
    EXPECT_EQ(err(), l.arrays == 1 ? "E-Trying to deallocate something not allocated" : "E-Deallocation error");
  }
}

TEST_F(tables, IntegerStackGrowsKeepingItsValues) {
  kxinc3::zgaiinsvsk("p", 1, 1, e);
  ASSERT_EQ(err(), "");
  kxinc3::st.iins_values_stack(1) = 42;
  // Growing with "d" keeps the old values, unlike the groups above. The result must have the
  // larger size 6, not 3.
  kxinc3::zgaiinsvsk("d", 6, 3, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(kxinc3::st.dim_iins_values_stack, 6);
  EXPECT_EQ(kxinc3::st.iins_values_stack.size(), 6);
  EXPECT_EQ(kxinc3::st.iins_values_stack(1), 42);

  // "p" demands that nothing is allocated, even when the request is smaller than the present size.
  kxinc3::zgaiinsvsk("p", 2, 2, e);
  EXPECT_EQ(err(), "E-Insufficient memory") << "already allocated";
  clear_tables();
  e.fill();
  kxinc3::zgaiinsvsk("d", 2, 2, e);
  EXPECT_EQ(err(), "E-Trying to deallocate something not allocated");
  // No clear_tables is needed, because the refused "d" allocated nothing.
  e.fill();
  kxinc3::zgaiinsvsk("x", 2, 2, e);
  EXPECT_EQ(err(), "E-Unexpected ACTION");
  EXPECT_FALSE(kxinc3::st.iins_values_stack.allocated());
}

// Two numbers matter here: dsmval, the size of the array, decides whether it grows, and tpsmvl,
// the entries in use, decides how many values survive.
TEST_F(tables, SetMappingValuesGrowOnlyWhenTooSmall) {
  zgsmvl::allsmv("p", 4, e);
  ASSERT_EQ(err(), "");
  for (int k = 1; k <= 4; ++k) zgsmvl::st.stmval(k) = 10 * k;
  zgsmvl::st.tpsmvl = 3;

  // A request equal to the capacity is already satisfied, so even entry 4, which lies beyond
  // tpsmvl, keeps its 40.
  zgsmvl::allsmv("d", 4, e);
  EXPECT_EQ(zgsmvl::st.dsmval, 4);
  EXPECT_EQ(zgsmvl::st.stmval(4), 40) << "not too small: untouched";

  // 9 exceeds 4, so the array is replaced and 10, 20 and 30 are carried over; the 40 is not, as
  // tpsmvl is 3.
  zgsmvl::allsmv("d", 9, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(zgsmvl::st.dsmval, 9);
  ASSERT_EQ(zgsmvl::st.stmval.size(), 9);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(zgsmvl::st.stmval(k), 10 * k);
  EXPECT_NE(zgsmvl::st.stmval(4), 40) << "only the entries in use are kept";

  // This allocator ignores unknown letters without a message, even though 20 is more than the
  // capacity. The other lettered allocators report them.
  for (std::string_view a : {"x", "D", "?"}) {
    zgsmvl::allsmv(a, 20, e);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(zgsmvl::st.dsmval, 9);
  }
}

TEST_F(tables, SetMappingValuesInUseBeyondTheArray) {
  zgsmvl::allsmv("p", 2, e);
  zgsmvl::st.stmval(1) = 5;
  zgsmvl::st.stmval(2) = 6;
  zgsmvl::st.tpsmvl = 50;  // more than the array holds
  // The copy must stop at the 2 entries the old array has, not at the 50 that tpsmvl claims, or it
  // would read past the end.
  zgsmvl::allsmv("d", 8, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(zgsmvl::st.stmval(2), 6);
}

// Dirties arrays, a capacity, a counter and a plain flag across three modules, since a reset has
// to restore scalars as well as release arrays.
TEST_F(tables, ResetClearsEveryFamily) {
  kxinc1::allcs(2, e);
  kxinc1::st.numcs = 2;
  psimmod1::st.dopostsim = 1;
  kxcomp::zgalcp("p", 1, e);
  vxtest::reset_all();
  EXPECT_FALSE(kxinc1::st.csnind.allocated());
  EXPECT_EQ(kxinc1::st.numcs, 0);
  EXPECT_EQ(kxinc1::st.mmncs, 0);
  EXPECT_EQ(psimmod1::st.dopostsim, 0);
  EXPECT_FALSE(kxcomp::st.cpint.allocated());
}

}  // namespace
