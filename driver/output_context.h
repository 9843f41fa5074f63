// The state of one call of the output-file set-up (zgondf) that its parts
// share: what the driver told it, what it returns, the Command-file
// queries, the Command file's root and the suffixes of the file kinds.
#pragma once

#include <cstdint>

#include "driver/cmf_queries.h"
#include "driver/output_files.h"
#include "run_frame/fixed_text.h"

namespace vx {

struct ondf_context {
  output_run& run;
  output_names& out;
  cmf_queries q;
  int32_t recover = 0, cmf = 0;
  // The Command file's root (its name less ".cmf"): endscmf 1 when there is
  // one.
  int32_t endscmf = 0, rootlen = 0;
  vx::ftext root{512};
  // Suffixes of the file kinds: Equations, Solution, Extrapolation Accuracy
  // and work files.
  vx::ftext sufeq{4}, sufsln{4}, sufxac{4}, sufewk{4}, sufuwk{4}, sufswk{4}, sufpwk{4}, sufdwk{4}, sufiwk{4};
  // The first unconsumed "steps =" statement read by the method
  // statements (0 when none).
  int32_t stepsstat = 0;
  // A CVL file is requested (its name as given in out.cvlname).
  int32_t cvlreq = 0;

  bool ok() { return q.ok(); }
};

// The "CVL file =" statement: consumed with a Command file and not in a
// servant; dropped with a note in a simulation.
bool cvl_request(ondf_context& c);

// The Solution file's root: its name less the suffix.
std::string_view solution_root(const ondf_context& c);

}  // namespace vx
