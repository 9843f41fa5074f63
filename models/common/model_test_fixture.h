// For the tests of a program's model layer: the model tables loaded from
// the auxiliary files that the generator writes from its description of
// the program (a second source of the coefficients' sets and the statement
// order), with set sizes of the test's choice, and the blocks run with
// recording executors on the program's store.
//
// P gives the program's entry points:
//   static axgen::description description();  the generator's description
//   static vx::table_store& store();          the coefficient store
//   static void ssal1c(int32_t, int32_t, const vx::Arr1<int32_t>&, vx::fstr);
//   static int32_t rank(int32_t c);           coefficient C's rank
//   static void all_sizes_different();        the set sizes of the tests
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "description.h"
#include "model_tables/aux_prelude.h"
#include "model_tables/aux_tables.h"
#include "model_tables/aux_test_files.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgincf.h"
#include "models/common/block_runner.h"
#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "statement_records/aritherror.h"
#include "statements/coefficient_store.h"
#include "statements/grow_arrays.h"
#include "statements/subsets.h"
#include "vxtest.h"

namespace model_test {

// The associated views of an output of ssctp, as "r4" or "i1".
inline std::vector<std::string> associated(const vx::store_outputs& out) {
  std::vector<std::string> v;
  for (int32_t k = 1; k <= 7; ++k) {
    if (out.real(k).associated()) v.push_back("r" + std::to_string(k));
    if (out.integer(k).associated()) v.push_back("i" + std::to_string(k));
  }
  return v;
}

template <class P>
class tables : public vxtest::in_temp_dir {
 protected:
  axgen::description d = P::description();

  void SetUp() override {
    in_temp_dir::SetUp();
    const axgen::model m = d.build();
    const int32_t axs = auxtest::open_bytes("d.axs", m.axs().bytes, false, e);
    const int32_t axt = auxtest::open_bytes("d.axt", m.axt().bytes, true, e);
    axsprelude p;
    int32_t cp = 0;
    zgraxs(axs, 62, p, cp, e);
    ASSERT_EQ(err(), "");
    vxfiles::disconnect(axs);
    auxtest::allocate_families(p, e);
    ASSERT_EQ(err(), "");
    vx::ftext stamp(40);
    int32_t nucs = 0;
    zgrxt1(axt, "zg", p, stamp, nucs, e);
    ASSERT_EQ(err(), "");
    zgrxt2(axt, "zg", p, p.pf(5), e);
    ASSERT_EQ(err(), "");
    vxfiles::disconnect(axt);
    // The counts of the prelude, as the driver keeps them.
    kxinc1::st.numcs = p.numcs;
    kxinc5::st.numst = p.numst;
    kxinc5::st.numss = p.numss;
    kxinc5::st.numig = p.numig;
    kxinc6::allssm("p", 1, e);
    ASSERT_EQ(err(), "");
    // The driver's start-up values of the fill setting.
    zgincf::st.flag = 1;
    zgincf::st.value = 0.0f;
    all_sizes_different();
  }

  // The sizes of the program's own tests: see P::all_sizes_different.
  void all_sizes_different() { P::all_sizes_different(); }

  // The element names of set S, from entry AT of the element names on.
  static void names(int32_t s, int32_t at, std::initializer_list<const char*> el) {
    if (kxinc3::st.stel.size() < 64) {
      kxinc3::st.mmel = 64;
      kxinc3::st.stel.allocate(64, 12);
    }
    kxinc5::st.elad(s) = at;
    kxinc5::st.stelst(s).set("k");
    int32_t k = at;
    for (const char* n : el) kxinc3::st.stel(k++).set(n);
    kxinc5::st.ssz(s) = static_cast<int32_t>(el.size());
  }

  // The argument sets of coefficient C in the generator's description.
  std::vector<int32_t> sets_of(int32_t c) const { return d.coefs.at(static_cast<std::size_t>(c - 1)).sets; }

  void ssal1c(int32_t c) { P::ssal1c(c, kxinc5::st.mmnst, kxinc5::st.ssz, e); }

  // The routines named in the trace lines printed, in order.
  std::vector<std::string> trace() const {
    std::vector<std::string> t;
    const std::string lead = "(ERROR RETURN FROM ROUTINE: ";
    for (std::size_t at = out().find(lead); at != std::string::npos; at = out().find(lead, at + 1))
      t.push_back(out().substr(at + lead.size(), out().find(')', at) - at - lead.size()));
    return t;
  }
};

// The recorded lines and the store's values as the tests read them, over
// the store of P (P::store() and P::rank(c), as above).
template <class P>
struct store_readers {
  // The number of the lines of V that start with LEAD.
  static int64_t count(const std::vector<std::string>& v, std::string_view lead) {
    return std::count_if(v.begin(), v.end(), [&](const std::string& c) { return c.starts_with(lead); });
  }

  // Elements of coefficient C by the layout of the store (first index
  // fastest, the extents of its allocation).
  static float& at(int32_t c, std::initializer_list<int32_t> idx) {
    int64_t off = 0, stride = 1, dim = 1;
    for (int32_t i : idx) {
      off += (i - 1) * stride;
      stride *= P::store().extent(c, static_cast<int32_t>(dim++));
    }
    return P::store().real_data(c)[off];
  }
  // An input element, where the current sizes have it.
  static void put(int32_t c, std::initializer_list<int32_t> idx, float v) {
    int32_t dim = 1;
    for (int32_t i : idx)
      if (i > P::store().extent(c, dim++)) return;
    at(c, idx) = v;
  }
  // Every element of coefficient C, in storage order.
  static std::vector<float> all(int32_t c) {
    int64_t n = 1;
    for (int32_t dim = 1; dim <= P::rank(c); ++dim) n *= P::store().extent(c, dim);
    const float* p = P::store().real_data(c);
    return {p, p + n};
  }
};

// The blocks with recording executors: CALLS gets "st" for a SET, "slot
// J/S" and "ss J" for a SUBSET (its map space is reserved as the library
// does), "rwd" for a READ, WRITE or DISPLAY, "tr" for a TRANSFER, "grow"
// for a set formula's room, "al C" for an allocation (made in the store)
// and "fm K" for a skipped record group, K the statement
// number of the formula routine that skipped it, 0 for a skip by the block
// (do-flag "n").  The call recorded as FAIL_AT fails.  The formula routines
// run on the store.
template <class P>
class recorded : public tables<P>, public store_readers<P> {
 protected:
  vx::run_values rv;
  std::vector<std::string> calls;
  std::string fail_at;
  int32_t transfers = 0, fail_transfer = 0;  // the TRANSFER that fails (from 1)
  vx::model_context cx{rv, P::store(), {}};

  void SetUp() override {
    tables<P>::SetUp();
    auto record = [this](const std::string& c, std::string_view name, vx::fstr errmes) {
      calls.push_back(c);
      if (c == fail_at) vx::fail(errmes, "E-Failed here", name);
    };
    cx.ex.zgst = [=, this](std::string_view caller, int32_t&, vx::run_values& r, vx::fstr errmes) {
      EXPECT_EQ(caller, "zg");
      EXPECT_EQ(&r, &rv);
      record("st", "ZGST", errmes);
    };
    cx.ex.subset_slot = [this](int32_t ssno, int32_t small, vx::fstr errmes) {
      calls.push_back("slot " + std::to_string(ssno) + "/" + std::to_string(small));
      vx::give_subset_slot(ssno, small, errmes);
    };
    // Every entry of the map places its element at element 1 of the big
    // set, which every set of the run has.
    cx.ex.zgniss = [=, this](std::string_view caller, int32_t ssno, vx::run_values&, vx::fstr errmes) {
      EXPECT_EQ(caller, "zg");
      const int32_t small = this->d.subsets[static_cast<std::size_t>(ssno - 1)].small;
      // (A set formula's subset has room for the flags over its big set
      // only, which may be fewer than the recorded small set's size.)
      for (int32_t x = 0; x < std::max(kxinc5::st.ssz(small), 1); ++x)
        if (kxinc5::st.ssmpst(ssno) + x <= kxinc6::st.ssmp.size()) kxinc6::st.ssmp(kxinc5::st.ssmpst(ssno) + x) = 1;
      record("ss " + std::to_string(ssno), "ZGNISS", errmes);
    };
    cx.ex.zgscrs = [=, this](std::string_view caller, int32_t count, vx::run_values&, vx::fstr errmes) {
      EXPECT_EQ(caller, "zg");
      EXPECT_EQ(count, 1);
      record("rwd", "ZGSCRS", errmes);
    };
    cx.ex.zgtrhd = [=, this](std::string_view caller, vx::run_values& r, vx::fstr errmes) {
      EXPECT_EQ(caller, "zg");
      EXPECT_EQ(&r, &rv);
      calls.push_back("tr");
      if (++transfers == fail_transfer) vx::fail(errmes, "E-Expected TR", "ZGTRHD");
    };
    // A set formula's room for its flags.
    cx.ex.zgincp = [this](int32_t needed, int32_t curval, std::string_view dname, vx::fstr errmes) {
      calls.push_back("grow");
      zgincp(needed, curval, dname, errmes);
    };
    cx.ex.ssal1c = [this](int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) {
      calls.push_back("al " + std::to_string(csno));
      P::ssal1c(csno, mmnst, ssz, errmes);
    };
    // The routine's frame has set the statement number it reports; a skip
    // by the block (do-flag "n") finds 0 there.
    cx.ex.skarb = [this](int32_t unit, int32_t narr, std::string_view lead, vx::fstr, vx::fstr) {
      EXPECT_EQ(unit, rv.axsun);
      EXPECT_EQ(narr, 1);
      EXPECT_EQ(lead, "    ");
      calls.push_back("fm " + std::to_string(aritherror::st.currentigno));
      aritherror::st.currentigno = 0;
    };
    for (int32_t k = 1; k <= kxinc5::st.numig; ++k) kxinc5::st.doig(k).set("y");
  }

  // A new pass, the preliminary one when PRELIM is not 0: the record
  // starts again.
  void pass(int32_t prelim) {
    calls.clear();
    zgprei::st.prelim() = prelim;
    zgpostsim1::st.postsim() = 0;
    zgpostsim1::st.postsimpass2() = 0;
  }

  // The names of the formula echoes printed, in order.
  std::vector<std::string> echoes() const {
    std::vector<std::string> v;
    const std::string lead = " Formula for '";
    for (std::size_t at = this->out().find(lead); at != std::string::npos; at = this->out().find(lead, at + 1))
      v.push_back(this->out().substr(at + lead.size(), this->out().find('\'', at + lead.size()) - at - lead.size()));
    return v;
  }
};

}  // namespace model_test
