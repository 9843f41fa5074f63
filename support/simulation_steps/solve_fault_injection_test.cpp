// The solve of a right-hand side with refinement and the residual check
// reading the left-hand side from the LHS work file, with a fault at every
// fault point in turn: each call fails with an error in ERRMES or gives the
// solution of the run without faults.
#include <string>
#include <vector>

#include "fault_loop.h"
#include "lhs_files.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "run_frame/errors.h"
#include "simulation_steps/solve_driver.h"
#include "simulation_steps/solve_fixture.h"

namespace {

struct SolveFaults : vxtest::in_temp_dir {};

TEST_F(SolveFaults, SolutionOrAnError) {
  auto& k1 = kxinc1::st;
  k1.numcvc = 1;
  k1.cvcnam.allocate(1, 15);
  k1.cvctp.allocate(1, 1);
  k1.cvcncp.allocate(1, 3);
  k1.endcmp.allocate(1, 3);
  k1.cvcnin.allocate(1, 0);
  k1.cvcstn.allocate(1, 0);
  kxinc5::st.itrefaccwarnvalues.allocate(3);

  solvetest::matrix m = solvetest::three();
  vx::sparse_factors f;
  solvetest::factorise(m, f);
  std::vector<vxtest::lhs_entry> entries;
  for (std::size_t k = 0; k < m.a.size(); ++k) entries.push_back({m.a[k], m.irn[k], m.icn[k]});
  vxtest::write_lhs_file("work.lhs", entries, "LIW ");
  std::vector<float> a(9);
  std::vector<int32_t> irn(9), icn(9);
  vx::lhs_matrix l;
  l.a = a;
  l.irn = irn;
  l.icn = icn;
  l.fromfile = 1;
  l.posathead = 1;
  l.unit = vxtest::open_lhs_file("work.lhs");
  solvetest::work_arrays w(3);
  std::vector<float> bcopy(3), rhs;
  vx::sparse_info info;
  vx::solve_factors fac{&f, 1000, 1000, 0, &info};
  vx::solve_switches sw;
  sw.refine = sw.resid = 1;
  auto solve = [&] {
    e.fill();
    rhs = {1.0f, 2.0f, 3.0f};
    zgs1c(3, rhs, 3, 0, l, fac, w.solve(), bcopy, sw, {}, e);
  };
  solve();
  ASSERT_EQ(err(), "");
  const std::vector<float> want = rhs;
  const int64_t points = vxtest::each_fault_point(false, solve, [&](int64_t, bool fired) {
    if (!vx::isE(e)) {
      EXPECT_EQ(rhs, want);
      return;
    }
    EXPECT_TRUE(fired);
  });
  EXPECT_GT(points, 0);  // the reads of the LHS work file
  solve();
  EXPECT_EQ(err(), "");
  EXPECT_EQ(rhs, want);
}

}  // namespace
