// For the tests of pilvastu's model layer: the shared model tables of the
// model layers' tests (models/common/model_test_fixture.h) over pilvastu's
// store, and blocks with pilvastu's own recording executors.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model_tables/aux_prelude.h"
#include "model_tables/aux_tables.h"
#include "model_tables/aux_test_files.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgincf.h"
#include "models/common/block_runner.h"
#include "models/common/model_test_fixture.h"
#include "models/pilvastu/coefficients.h"
#include "pilvastu_model.h"
#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "statement_records/aritherror.h"
#include "statements/subsets.h"
#include "vxtest.h"

namespace pilvastu_test {

struct program {
  static axgen::description description() { return axgen::pilvastu_description(); }
  static vx::table_store& store() { return pilvastu_c1::st.store; }
  static void ssal1c(int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) {
    pilvastu_c1::st.store.ssal1c(csno, mmnst, ssz, errmes);
  }
  static int32_t rank(int32_t c) { return pilvastu::coefficients[static_cast<std::size_t>(c - 1)].rank; }
  // Every set a size of its own (set s has s + 3 elements), except the
  // sets whose sizes the program fixes.
  static void all_sizes_different() {
    for (int32_t s = 1; s <= kxinc5::st.numst; ++s) kxinc5::st.ssz(s) = s + 3;
    kxinc5::st.ssz(16) = 2;
    kxinc5::st.ssz(28) = 2;
    kxinc5::st.ssz(29) = 3;
  }
};

using tables = model_test::tables<program>;

// The blocks with recording executors: CALLS gets "st" for a SET, "slot
// J/S" and "ss J" for a SUBSET (its map space is reserved as the library
// does), "rwd" for a READ, WRITE or DISPLAY, "al C" for an allocation (made
// in the store) and "fm K" for a skipped record group, K the statement
// number of the formula routine that skipped it, 0 for a skip by the block
// (do-flag "n").  The call recorded as FAIL_AT fails.  The formula routines
// run on the store.
class recorded : public tables, public model_test::store_readers<program> {
 protected:
  vx::run_values rv;
  std::vector<std::string> calls;
  std::string fail_at;
  vx::model_context cx{rv, pilvastu_c1::st.store, {}};

  void SetUp() override {
    tables::SetUp();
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
      const int32_t small = d.subsets[static_cast<std::size_t>(ssno - 1)].small;
      for (int32_t x = 0; x < std::max(kxinc5::st.ssz(small), 1); ++x) kxinc6::st.ssmp(kxinc5::st.ssmpst(ssno) + x) = 1;
      record("ss " + std::to_string(ssno), "ZGNISS", errmes);
    };
    cx.ex.zgscrs = [=, this](std::string_view caller, int32_t count, vx::run_values&, vx::fstr errmes) {
      EXPECT_EQ(caller, "zg");
      EXPECT_EQ(count, 1);
      record("rwd", "ZGSCRS", errmes);
    };
    cx.ex.ssal1c = [this](int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) {
      calls.push_back("al " + std::to_string(csno));
      pilvastu_c1::st.store.ssal1c(csno, mmnst, ssz, errmes);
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
    for (std::size_t at = out().find(lead); at != std::string::npos; at = out().find(lead, at + 1))
      v.push_back(out().substr(at + lead.size(), out().find('\'', at + lead.size()) - at - lead.size()));
    return v;
  }
};

}  // namespace pilvastu_test
