// The do-flags of one pass: before every pass the driver calls zgrftd, which
// decides for each statement k whether it is carried out in this pass
// (kxinc5::st.doig(k) "y") or skipped ("n").  A read or a formula runs only when
// something later in the pass needs the coefficient it produces; which
// coefficients are needed is worked out backwards from the displays,
// writes, assertions and other needs into kxinc1::st.cscalc, and corrected
// forwards for writes and assertions until nothing changes.
//
// The tables come from the loaded families (kxinc5: statement list, CSRIG,
// formulas, writes; kxinc1: coefficient and variable tables) and the pass
// from the driver's shared blocks (zgprei, zgpostsim1, cplog1, cplog1a,
// dolevl, zgbas1::st.doasch).  Debug option 176 prints the do-flags at the end.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// DOALL            debug option 14: every read and formula runs (refused in
//                  the preliminary pass)
// AXTUNIT          the Auxiliary Table file, for its header CSRC
// CSRC             when not "n", the first pass starts from header CSRC
// PASS, KMSTSL, KSINT  pass number, multi-step and subinterval counters;
//                  all 1 in the first pass
// DOWRITES, DODISPLAYS, DOASSERT  the prelude's write, display and assertion
//                  flags as switched for this pass
// WRALLSTEPS, DSALLSTEPS  writes and displays at all steps
// PGDSIM           the program does a simulation (coefficients marked in
//                  CSNUD are needed in the main passes)
// PFLAG2           the prelude flag of the variable and equation tables
// NMODELIG         the model's own statements; those above are extra
//                  statements of the Command file
// DODISPLAYS0, DOWRITES0  the display and write flags as read from the
//                  prelude
// ALLCSNOPS, ALLCS every coefficient outside the post-simulation part
//                  (ALLCSNOPS) or every coefficient (ALLCS) is needed, of
//                  the first NUCS, or of all of them with ALLCSNUM
void zgrftd(int32_t doall, int32_t axtunit, std::string_view csrc, int32_t pass, int32_t kmstsl, int32_t ksint,
            int32_t dowrites, int32_t dodisplays, int32_t doassert, int32_t wrallsteps, int32_t dsallsteps,
            int32_t pgdsim, int32_t pflag2, int32_t nmodelig, int32_t dodisplays0, int32_t dowrites0, int32_t allcsnops,
            int32_t allcs, int32_t nucs, int32_t allcsnum, vx::fstr errmes);
