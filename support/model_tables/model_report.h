// The size of the model as the run is about to carry it out: components
// of the variables and equation blocks, the condensed system and its start
// positions, the lists of condensed and backsolved variables, the limits on
// sizes and capacities, and the MODEL REPORT.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// Fills VCDIM, measures the condensed system (NROWS, NCOLS and their 64-bit
// real forms ROWS, COLS; MAXCOMP and MAXCOMPR, the largest condensed or
// backsolved variable), checks the totals against the largest integer and,
// when REPORT is set, prints the MODEL REPORT.  With REPORT 0 the outputs
// are 0 and nothing else is done.  Trace "ZGAPR2".
void zgapr2(int32_t mmnvc, int32_t numvc, const vx::Arr1<int32_t>& vcnind, const vx::Arr1<int32_t>& vcstnp,
            vx::Arr2<int32_t>& vcdim, const vx::TextArr& vcstat, int32_t dvcstn, const vx::Arr1<int32_t>& vcstn,
            int32_t mmnst, const vx::Arr1<int32_t>& ssz, int32_t mmneq, int32_t numeq, const vx::Arr1<int32_t>& eqnind,
            const vx::Arr1<int32_t>& eqstnp, const vx::TextArr& eqstat, int32_t deqstn, const vx::Arr1<int32_t>& eqstn,
            int32_t report, int32_t pgdsim, int32_t& nrows, int32_t& ncols, int32_t& maxcomp, double& rows,
            double& cols, double& maxcompr, vx::fstr errmes);

// Components of every variable (NCP) and equation block (NEQ), their start
// positions in the condensed system (COLBF, ROWBF) and totals, checked
// against the capacities MMNCOL and MMNROW.  Trace "ZGPREQ".
void zgpreq(int32_t numvc, const vx::Arr1<int32_t>& vcnind, const vx::TextArr& vcpgch, vx::Arr1<int32_t>& ncp,
            const vx::TextArr& vcstat, int32_t dvcstn, const vx::Arr1<int32_t>& vcstn, int32_t numeq,
            const vx::Arr1<int32_t>& eqnind, const vx::TextArr& eqpgch, vx::Arr1<int32_t>& neq,
            const vx::TextArr& eqstat, int32_t deqstn, const vx::Arr1<int32_t>& eqstn, int32_t mmnst,
            const vx::Arr1<int32_t>& ssz, int32_t mmncol, int32_t mmnrow, vx::Arr1<int32_t>& colbf, int32_t& totcol,
            vx::Arr1<int32_t>& rowbf, int32_t& totrow, vx::fstr errmes);

// The sizes of N objects whose argument sets lie one after another in STN:
// FLAG "y" the product of the set sizes, "n" 0.  Trace "ZGOBSZ".
void zgobsz(int32_t mmn, int32_t n, const vx::Arr1<int32_t>& nind, int32_t dstn, const vx::Arr1<int32_t>& stn,
            const vx::TextArr& flag, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::Arr1<int32_t>& size,
            vx::fstr errmes);

// Names and component counts of the condensed variables (ACTION "c") or of
// the condensed and backsolved ones ("b"), in variable order; there must be
// NEXPECT of them.  Trace "ZGCVC".
void zgcvc(std::string_view action, int32_t numvc, const vx::TextArr& vcnam, const vx::Arr1<int32_t>& ncp,
           const vx::TextArr& vcstat, int32_t nexpect, vx::TextArr& names, vx::Arr1<int32_t>& counts, vx::fstr errmes);

// Per condensed or backsolved variable whether it has levels values
// (VCLVC1 "y"/"n"), and TLVAL, the components of those that have.
// Trace "ZGLEVC".
void zglevc(int32_t mmnvc, int32_t numvc, const vx::TextArr& vcstat, const vx::Arr1<int32_t>& ncp,
            const vx::Arr1<int32_t>& vclev, int32_t mmnbvc, int32_t numbvc, vx::TextArr& vclvc1, int32_t& tlval,
            vx::fstr errmes);

namespace vx {

// A size limit passed: "It seems that there are more than MAXINT" followed
// by WHAT, the line SECOND, the line that VORANEX does not allow this and
// the manual reference; ERRMES = MESSAGE with the trace NAME.
void too_many(std::string_view what, std::string_view second, int32_t maxint, std::string_view message,
              std::string_view name, vx::fstr errmes);

}  // namespace vx
