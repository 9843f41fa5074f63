// The input writer's Header Array file read back with its set and element
// information: each coefficient's header names the coefficient and its sets.
#include <string>
#include <vector>

#include "header_arrays/file_opening.h"
#include "header_arrays/ha_read.h"
#include "header_arrays/real_arrays.h"
#include "pilvastu_run.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/unit_pool.h"

namespace {

using pilvastu_test::run;

// Writes the inputs with argument 2, then reads headers 1 to 23 from basedata.har through one unit
// and compares the names that come back with what pilvastu_inputs gives; the numeric values read
// are not compared.
TEST_F(run, InputHeadersNameTheirCoefficientAndSets) {
  write_inputs(2);
  int32_t u = 0, ok = 0;
  vx::ftext e(70), longname(70);
  vxunit("new", u, e);
  opflpn(u, "basedata.har", "old", "header", ok, e);
  ASSERT_EQ(ok, 1);
  for (int32_t c = 1; c <= 23; ++c) {
    // Pads the number so that the header stays four characters long: 7 gives I007 and 12 gives
    // I012.
    const std::string head = (c < 10 ? "I00" : "I0") + std::to_string(c);
    const std::vector<int32_t> sets = pilvastu_inputs::coefficient_sets(c);
    const std::vector<int32_t> ext = pilvastu_inputs::coefficient_extents(c, 2);
    ha::dims7 d = ha::seven({});
    // Starting at 1 leaves room for one value when a coefficient has no extents; extents 2 and 3
    // would give 6.
    std::size_t n = 1;
    for (std::size_t k = 0; k < ext.size(); ++k) {
      d(static_cast<int32_t>(k + 1)) = ext[k];
      n *= static_cast<std::size_t>(ext[k]);
    }
    std::vector<float> v(n), w(n + 1);
    ha::setbuffers b(40, 12);
    ha::readsetinfo si = b.args(1);
    fgr7ce(u, head, v, d, ha::seven({}), d, 0, longname, si, static_cast<int32_t>(w.size()), w, 1, e);
    ASSERT_FALSE(vx::isE(e)) << head << ": " << vx::rtrim(e);
    EXPECT_EQ(vx::rtrim(b.coefname.view()), head);
    // A wrong count ends the test here, so the loop below looks up only names that the read
    // reported.
    ASSERT_EQ(si.nsets, static_cast<int32_t>(sets.size())) << head;
    for (std::size_t k = 0; k < sets.size(); ++k)
      EXPECT_EQ(vx::rtrim(b.setnames(static_cast<int32_t>(k + 1)).view()), pilvastu_inputs::set_name(sets[k]))
          << head << " dimension " << k + 1;
  }
  clseq(u, "keep", e);
  vxunit("end", u, e);
}

}  // namespace
