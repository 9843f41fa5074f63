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
  const int32_t* capacity;
  std::function<int64_t()> entries;
  int64_t per;    // entries per object
  int64_t extra;  // entries beyond those of the objects
  bool raised;    // sizes below 1 become 1
};

const sized no_letter[] = {
    {"ALLCS", kxinc1::allcs, &kxinc1::mmncs, [] { return kxinc1::ucwkst.size(); }, 1, 1, false},
    {"ALLCS dims", kxinc1::allcs, &kxinc1::mmncs, [] { return kxinc1::csdim.size1() * kxinc1::csdim.size2(); }, 7, 0,
     false},
    {"ALLCSS", kxinc1::allcss, &kxinc1::dcsstn, [] { return kxinc1::csstn.size(); }, 1, 0, false},
    {"ALCSVR", kxinc1::alcsvr, &kxinc1::dcsvrs, [] { return kxinc1::csvrst.size(); }, 1, 0, false},
    {"ALLCMV", kxinc1::allcmv, &kxinc1::dcsmvc, [] { return kxinc1::csmvc.size(); }, 1, 0, false},
    {"ALLVC", kxinc1::allvc, &kxinc1::mmnvc, [] { return kxinc1::vcwkst.size(); }, 1, 1, false},
    {"ALLVC names", kxinc1::allvc, &kxinc1::mmnvc, [] { return kxinc1::vclevc.size(); }, 1, 0, false},
    {"ALLVCS", kxinc1::allvcs, &kxinc1::dvcstn, [] { return kxinc1::vcstn.size(); }, 1, 0, false},
    {"ALLEQ", kxinc1::alleq, &kxinc1::mmneq, [] { return kxinc1::eqnsubmat.size(); }, 1, 0, false},
    {"ALLEQS", kxinc1::alleqs, &kxinc1::deqstn, [] { return kxinc1::eqstn.size(); }, 1, 0, false},
    {"ALLCVC", kxinc1::allcvc, &kxinc1::mmncvc, [] { return kxinc1::cvclvn.size(); }, 1, 0, false},
    {"ALLBVC", kxinc1::allbvc, &kxinc1::mmnbvc, [] { return kxinc1::bvclvn.size(); }, 1, 0, false},
    {"ALLCVS", kxinc1::allcvs, &kxinc1::dcvcsn, [] { return kxinc1::cvcstn.size(); }, 1, 0, false},
    {"ALLBVS", kxinc1::allbvs, &kxinc1::dbvcsn, [] { return kxinc1::bvcstn.size(); }, 1, 0, false},
    {"ALLUD", kxinc1::allud, &kxinc1::mmnud, [] { return kxinc1::udcvip.size(); }, 1, 0, false},
    {"ALLUDCVI", kxinc1::alludcvi, &kxinc1::dimudcvi, [] { return kxinc1::udcvi.size(); }, 1, 0, false},
    {"ALLRD", kxinc1::allrd, &kxinc1::mmnrd, [] { return kxinc1::rdhd.size(); }, 1, 0, false},
    {"ALLRD args", kxinc1::allrd, &kxinc1::mmnrd, [] { return kxinc1::rdarg.size1() * kxinc1::rdarg.size2(); }, 7, 0,
     false},
    {"ALLIN", kxinc5::allin, &kxinc5::mmnin, [] { return kxinc5::innam.size(); }, 1, 0, true},
    {"ALLIG", kxinc5::allig, &kxinc5::mmnig, [] { return kxinc5::igtbn.size(); }, 1, 0, true},
    {"ALLRIG", kxinc5::allrig, &kxinc5::dcsrig, [] { return kxinc5::csrig.size(); }, 1, 0, true},
    {"ALLFM", kxinc5::allfm, &kxinc5::mmnfm, [] { return kxinc5::fmhasras.size(); }, 1, 0, true},
    {"ALLTR", kxinc5::alltr, &kxinc5::mmntr, [] { return kxinc5::trifheaderexists.size(); }, 1, 0, true},
    {"ALLWR", kxinc5::allwr, &kxinc5::mmnwr, [] { return kxinc5::wrvltp.size(); }, 1, 0, true},
    {"ALLFL", kxinc5::allfl, &kxinc5::mmnfl, [] { return kxinc5::afn.size(); }, 9, 0, true},
    {"ALLFL temp", kxinc5::allfl, &kxinc5::mmnfl, [] { return kxinc5::fltempcopy.size(); }, 1, 0, true},
};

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
    s.alloc(5, e);
    EXPECT_EQ(err(), "E-Insufficient memory");
    EXPECT_EQ(*s.capacity, 5) << "the capacity holds the size it was given";
  }
}

TEST_F(tables, InitialValuesAndShapes) {
  kxinc5::allfl(2, e);
  kxinc3::allel("p", 0, e);
  kxinc6::allssm("p", 4, e);
  smvlst0::all_smvlst(3, e);
  kxcomp::zgalcp("p", 2, e);
  kxinc1::alloccinfo(0, -5, e);
  ASSERT_EQ(err(), "");

  EXPECT_EQ(kxinc5::flrls(1), 0);
  EXPECT_EQ(kxinc5::flrls(2), 0);
  EXPECT_EQ(kxinc5::afn.elem_len(), 512u);
  EXPECT_EQ(kxinc5::afv(2, 9), kxinc5::afn.size());
  EXPECT_EQ(kxinc5::afv(1, 2), 3);
  EXPECT_EQ(kxinc3::mmel, 1);
  EXPECT_EQ(std::string(kxinc3::stel(1)), std::string(12, ' '));
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(kxinc6::ssmp(k), 0);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(smvlst0::smvlst(k), -1);
  EXPECT_EQ(kxcomp::cpint.size1(), 11);
  EXPECT_EQ(kxcomp::cpint.size2(), 2);
  EXPECT_EQ(kxcomp::cpreal.size(), 4);
  EXPECT_EQ(kxcomp::cpchar.elem_len(), 63u);
  EXPECT_EQ(kxinc1::dimeqoccinfo, 1);
  EXPECT_EQ(kxinc1::dimvcoccinfo, 1);
  EXPECT_EQ(kxinc1::vcoccsinfo.size(), 1);
}

// An allocator that takes "p" and "d", with the size of its group after a
// call and the number of arrays in the group.
struct lettered {
  const char* name;
  std::function<void(std::string_view, int32_t, vx::fstr)> alloc;
  std::function<int64_t()> entries;
  std::function<void()> spoil;  // changes an entry that allocation sets
  std::function<bool()> fresh;  // that entry holds its initial value
  int arrays;
};

const lettered with_letters[] = {
    {"ALLST", kxinc5::allst, [] { return kxinc5::ssz.size(); }, [] { kxinc5::ssz(1) = 7; },
     [] { return kxinc5::ssz(1) == -1; }, 16},
    {"ALLSS", kxinc5::allss, [] { return kxinc5::ssios.size(); }, [] { kxinc5::ssmpst(1) = 7; },
     [] { return kxinc5::ssmpst(1) == -9653; }, 7},
    {"ALLEL", kxinc3::allel, [] { return kxinc3::stel.size(); }, [] { kxinc3::stel(1).set("AGR"); },
     [] { return trimmed(kxinc3::stel(1)).empty(); }, 1},
    {"ALLSSM", kxinc6::allssm, [] { return kxinc6::ssmp.size(); }, [] { kxinc6::ssmp(1) = 7; },
     [] { return kxinc6::ssmp(1) == 0; }, 1},
    {"ALLCOW", kxinc8::allcow, [] { return kxinc8::rcow.size(); }, [] {}, [] { return true; }, 1},
    {"ZGALCP", kxcomp::zgalcp, [] { return kxcomp::cpeactol.size(); }, [] {}, [] { return true; }, 5},
};

TEST_F(tables, ReplacingAGroup) {
  for (const lettered& l : with_letters) {
    SCOPED_TRACE(l.name);
    clear_tables();
    e.fill();
    l.alloc("p", 2, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(l.entries(), 2);
    l.spoil();
    l.alloc("d ", 5, e);
    ASSERT_EQ(err(), "");
    EXPECT_EQ(l.entries(), 5);
    EXPECT_TRUE(l.fresh()) << "contents are not kept";
  }
}

TEST_F(tables, UnknownLettersAndFreeingWhatIsNotThere) {
  for (const lettered& l : with_letters) {
    SCOPED_TRACE(l.name);
    for (std::string_view a : {"x", "D", "dnc", "?", ""}) {
      clear_tables();
      e.fill();
      l.alloc(a, 2, e);
      EXPECT_EQ(err(), "E-Unexpected ACTION") << a;
      EXPECT_EQ(l.entries(), 0) << "nothing allocated";
    }
    clear_tables();
    e.fill();
    l.alloc("d", 2, e);
    EXPECT_EQ(err(), l.arrays == 1 ? "E-Trying to deallocate something not allocated" : "E-Deallocation error");
  }
}

TEST_F(tables, IntegerStackGrowsKeepingItsValues) {
  kxinc3::zgaiinsvsk("p", 1, 1, e);
  ASSERT_EQ(err(), "");
  kxinc3::iins_values_stack(1) = 42;
  kxinc3::zgaiinsvsk("d", 6, 3, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(kxinc3::dim_iins_values_stack, 6);
  EXPECT_EQ(kxinc3::iins_values_stack.size(), 6);
  EXPECT_EQ(kxinc3::iins_values_stack(1), 42);

  kxinc3::zgaiinsvsk("p", 2, 2, e);
  EXPECT_EQ(err(), "E-Insufficient memory") << "already allocated";
  clear_tables();
  e.fill();
  kxinc3::zgaiinsvsk("d", 2, 2, e);
  EXPECT_EQ(err(), "E-Trying to deallocate something not allocated");
  e.fill();
  kxinc3::zgaiinsvsk("x", 2, 2, e);
  EXPECT_EQ(err(), "E-Unexpected ACTION");
  EXPECT_FALSE(kxinc3::iins_values_stack.allocated());
}

TEST_F(tables, SetMappingValuesGrowOnlyWhenTooSmall) {
  zgsmvl::allsmv("p", 4, e);
  ASSERT_EQ(err(), "");
  for (int k = 1; k <= 4; ++k) zgsmvl::stmval(k) = 10 * k;
  zgsmvl::tpsmvl = 3;

  zgsmvl::allsmv("d", 4, e);
  EXPECT_EQ(zgsmvl::dsmval, 4);
  EXPECT_EQ(zgsmvl::stmval(4), 40) << "not too small: untouched";

  zgsmvl::allsmv("d", 9, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(zgsmvl::dsmval, 9);
  ASSERT_EQ(zgsmvl::stmval.size(), 9);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(zgsmvl::stmval(k), 10 * k);
  EXPECT_NE(zgsmvl::stmval(4), 40) << "only the entries in use are kept";

  for (std::string_view a : {"x", "D", "?"}) {
    zgsmvl::allsmv(a, 20, e);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(zgsmvl::dsmval, 9);
  }
}

TEST_F(tables, SetMappingValuesInUseBeyondTheArray) {
  zgsmvl::allsmv("p", 2, e);
  zgsmvl::stmval(1) = 5;
  zgsmvl::stmval(2) = 6;
  zgsmvl::tpsmvl = 50;  // more than the array holds
  zgsmvl::allsmv("d", 8, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(zgsmvl::stmval(2), 6);
}

TEST_F(tables, ResetClearsEveryFamily) {
  kxinc1::allcs(2, e);
  kxinc1::numcs = 2;
  psimmod1::dopostsim = 1;
  kxcomp::zgalcp("p", 1, e);
  vxtest::reset_all();
  EXPECT_FALSE(kxinc1::csnind.allocated());
  EXPECT_EQ(kxinc1::numcs, 0);
  EXPECT_EQ(kxinc1::mmncs, 0);
  EXPECT_EQ(psimmod1::dopostsim, 0);
  EXPECT_FALSE(kxcomp::cpint.allocated());
}

}  // namespace
