// The driver's checks at fixed points of a run: the open-file flags cleared
// at start-up (zgipfl), the list of what the run can do (zpcdpd), the
// Display file's name against every data file version (zgntds), the warning
// counts and limits before the passes (zgirwa) and the coefficient memories
// and subset maps emptied for the preliminary pass (zgbpre).
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// Clears every open-file flag of zglg1.
void zgipfl();

// Lists on UNIT (0: the terminal and the log) what the run can do: the
// Equations file (EQCOUNT > 0 with EQFLAG; "for the condensed system" when
// EQCOND differs from NUMEQ), the DSCOUNT displays, WRCOUNT writes, ASCOUNT
// assertions and NUMTR transfers, and multi-step simulations (PGDSIM).  With
// nothing listed and no simulation, says so and, when STOPFLAG is set, ends
// with the error "E-No actions to carry out".  EQCOUNT > 0 without EQFLAG
// is an internal error.  Trace "ZPCDPD".
void zpcdpd(int32_t unit, int32_t eqcount, int32_t eqcond, int32_t numeq, int32_t dscount, int32_t wrcount,
            int32_t ascount, int32_t numtr, int32_t eqflag, int32_t pgdsim, int32_t stopflag, vx::fstr errmes);

// When a Display file is open (DSPFLAG not 0), refuses a Display file named
// DSPNAME(1:LDSPF) that is also a version of a logical data file: AFN holds
// the 9 versions of the MMNFL rows (row L version J at L + (J-1)*MMNFL); the
// rows after the model's NUMFL are the extra rows.  Names are compared as
// the basic constant "case-sensitive file names" says, and existing files
// also by identity.  Error "E-Display file is same as for another file".
// Trace "ZGNTDS".
void zgntds(int32_t mmnfl, int32_t numfl, const vx::TextArr& afn, const vx::TextArr& fllnam, const vx::TextArr& fltyp,
            int32_t dspflag, std::string_view dspname, int32_t ldspf, vx::fstr errmes);

// Clears the range-check warning counts of zgrcw1 and sets their limits to
// 5; clears the assertion warnings and sets their limits (zgbas1).
void zgirwa();

// Empties the coefficient memories and subset maps before the preliminary
// pass lays them out afresh: both used lengths (TPRCM, TPICM) and the used
// length of the subset maps (NSSMP) become 0; each of the NUMCS
// coefficients gets the work start 0 when its CSSMCH is "y", else -1, and
// the extents -1 for its CSNIND arguments and 1 for the places after them;
// each of the NUMSS subsets loses its map start (SSMPST 0).  Cannot fail.
void zgbpre(int32_t& tprcm, int32_t& tpicm, int32_t numcs, const vx::TextArr& cssmch, vx::Arr1<int32_t>& cswkst,
            const vx::Arr1<int32_t>& csnind, vx::Arr2<int32_t>& csdim, int32_t& nssmp, int32_t numss,
            vx::Arr1<int32_t>& ssmpst, vx::fstr errmes);

namespace vx {
// zgntds with the case rule given: names compared exactly when CASEFLAG is
// not 0, else ignoring case.
void check_display_name(int32_t caseflag, int32_t mmnfl, int32_t numfl, const vx::TextArr& afn,
                        const vx::TextArr& fllnam, const vx::TextArr& fltyp, int32_t dspflag, std::string_view dspname,
                        int32_t ldspf, vx::fstr errmes);
}  // namespace vx
