// Loading a model's auxiliary files, with a failure made at every fault
// point of the file layer and of the array allocations in turn
// (run_frame/fault_points.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_file/vxcm.h"
#include "description.h"
#include "fault_loop.h"
#include "model_tables/aux_open.h"
#include "model_tables/aux_prelude.h"
#include "model_tables/aux_tables.h"
#include "model_tables/aux_test_files.h"
#include "model_tables/kxcomp.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/set_expressions.h"
#include "model_tables/zpzgcom1.h"
#include "run_frame/close_files.h"
#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

constexpr std::string_view model_stamp = "at 10:00:00 on 02-MAR-2026";
constexpr std::string_view prognv = "<small.for 02-MAR-2026 (a ZEPLA-generated program)>";

class LoadFaults : public vxtest::in_temp_dir {
 protected:
  int32_t axsunit = 0, axtunit = 0;

  // What the load leaves: the identification text and the names of the
  // model's objects as the families hold them.
  static std::vector<std::string> loaded(const vx::ftext& ident) {
    std::vector<std::string> v{trimmed(ident)};
    auto names = [&](const vx::TextArr& a) {
      for (int64_t k = 1; k <= a.size(); ++k) v.push_back(trimmed(a(k)));
    };
    for (const vx::TextArr* a :
         {&kxinc5::st.igtp, &kxinc1::st.csnam, &kxinc1::st.cslb, &kxinc5::st.stnm, &kxinc5::st.stlb, &kxinc5::st.fllnam,
          &kxinc1::st.rdhd, &kxinc5::st.wrhd, &kxinc1::st.vcnam, &kxinc1::st.eqnam})
      names(*a);
    return v;
  }

  // The load as the driver does it: open both files, read the prelude,
  // check that the files and the program belong together, allocate the
  // families, read the tables and the program's identification, then close
  // both files and give their units back.
  // ERRMES at the first error, the units as the error left them.
  std::string load(std::vector<std::string>* result) {
    kxinc1::reset();
    kxinc5::reset();
    kxcomp::reset();
    zgbas1::reset();
    zpzgcom1::reset();
    axsunit = axtunit = 0;
    vx::ftext e(70), axsstem(512), axtstem(512), stamp(40), ident(70);
    int32_t axsopened = 0, axtopened = 0, cp = 0, nucs = 0;
    axsprelude p;
    zgoaxf("zg", axsstem, axtstem, axsunit, axtunit, axsopened, axtopened, 0, vxcm::st.mmcmch, vxcm::st.cmch,
           vxcm::st.mmcm, vxcm::st.cmst, vxcm::st.cmen, vxcm::st.ncm, e);
    if (!vx::isE(e)) zgraxs(axsunit, 62, p, cp, e);
    if (!vx::isE(e)) zgcaxd("zg", axsunit, p.axsstamp, stamp, axtunit, p.axsstamp, e);
    if (!vx::isE(e)) zgcgrn(axtunit, e);
    if (!vx::isE(e)) auxtest::allocate_families(p, e);
    if (!vx::isE(e)) zgrxt1(axtunit, "zg", p, stamp, nucs, e);
    if (!vx::isE(e)) zgrxtmf(axtunit, p, e);
    if (!vx::isE(e)) zgrxt2(axtunit, "zg", p, p.pf(5), e);
    if (!vx::isE(e)) zgipnv("zg", prognv, axtunit, ident, e);
    if (vx::isE(e)) return trimmed(e);
    for (int32_t* u : {&axsunit, &axtunit}) {
      clfile(*u, "keep", e);
      if (!vx::isE(e)) vxunit("end", *u, e);
      if (vx::isE(e)) return trimmed(e);
    }
    *result = loaded(ident);
    result->push_back("mappings " + std::to_string(zpzgcom1::st.nummf) + " of " + std::to_string(zpzgcom1::st.mmnmf));
    return "";
  }

  void every_fault_point(bool repeat);

  // After an error: close what is open and give the units back.
  void clean_up() {
    for (int32_t u : {axsunit, axtunit}) {
      if (u == 0) continue;
      vx::ftext e(70);
      if (vxfiles::connected(u)) clfile(u, "keep", e);
      int32_t lu = u;
      if (!vx::isE(e) && vxbas1::st.unitalloc(u - vxbas1::first_unit + 1) != 0) vxunit("end", lu, e);
      EXPECT_EQ(trimmed(e), "") << "closing and giving back unit " << u << " after the error";
    }
  }
};

// The checks of every fault point of the load: an error that begins "E" or
// the load as without the fault, the files unchanged, every file closed and
// every unit given back after the clean-up, the echo setting as it was.
// The attempt at the next point is the same load again after the clean-up
// (the load is too long to be run a second time at every point); the last
// one, past every fault point, must give the whole load.
//
// The model has no objects of its own: every header of a table group goes
// through the same readers, and each group would add some 200 fault points
// to a loop whose time grows with the square of their number.  Its load
// still passes every step: both files, the prelude, the checks, the
// allocation of every family, the headers read whatever the model, and the
// identification.
void LoadFaults::every_fault_point(bool repeat) {
  axgen::description d;
  d.id.stamp = std::string(model_stamp);
  const axgen::model m = d.build();
  ASSERT_TRUE(m.axs().save("small.axs"));
  ASSERT_TRUE(m.axt().save("small.axt"));
  vxbas1::st.programfullpathname = dir + "/small";
  vxbas1::st.programfullpathnameknown = 1;
  vx::ftext e2(70), release(70);
  relinf(release, e2);  // the library's release, as start-up sets it
  vxseha("local", e2);
  std::vector<std::string> good;
  ASSERT_EQ(load(&good), "");
  ASSERT_EQ(vxtest::units_in_use(), 0);
  EXPECT_EQ(good[0].substr(0, 24), "<small.for 02-MAR-2026> ");
  const auto files = vxtest::files_in(dir);

  std::string e;
  std::vector<std::string> got;
  const int64_t points = vxtest::each_fault_point(
      repeat,
      [&] {
        got.clear();
        e = load(&got);
      },
      [&](int64_t, bool fired) {
        if (!e.empty()) {
          EXPECT_EQ(e[0], 'E') << e;
          EXPECT_GT(e.size(), 2u) << e;
        } else {
          EXPECT_EQ(got, good) << "a load reported as done is whole";
        }
        if (!fired) {
          EXPECT_EQ(e, "");
        }
        clean_up();
        EXPECT_EQ(vxtest::units_in_use(), 0);
        EXPECT_EQ(vxtest::files_connected(), 0);
        EXPECT_EQ(vxtest::files_in(dir), files) << "the auxiliary files are unchanged";
        vx::ftext echo(5);
        vxeha(echo, e2);
        EXPECT_EQ(trimmed(echo), "local");
        EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0) << "an I/O failure is no internal error";
        vxbas1::st.vxinternalerroroccurred = 0;
      });
  EXPECT_GT(points, 20);
  RecordProperty("fault_points", static_cast<int>(points));
}

TEST_F(LoadFaults, AFailureAtEachFaultPoint) { every_fault_point(false); }

TEST_F(LoadFaults, FailuresFromEachFaultPointOn) { every_fault_point(true); }

}  // namespace
