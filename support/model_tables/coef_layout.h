// Coefficient memory layout: the start of every coefficient's values in
// the coefficient memories, the stores of a simulation (updated values,
// their work-file records, simulation results) and the start positions of
// the condensed system.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// Lays out the coefficients of the current phase: in the preliminary pass
// (zgprei word 2) the pre-simulation ones into RCMEM/ICMEM (used lengths in
// zgtpri, totals RTOT, ITOT), otherwise the post-simulation ones into
// RCMEMPS/ICMEMPS (TPRCMPS, TPICMPS, RTOTPS, ITOTPS).  Fills CSDIM and
// CSWKST, sets zgprei word 3, the next start of the subset maps and the
// room of the set-mapping values.  In the interpreter the totals must stay
// within the largest integer.  Trace "ZGAPR1".
void zgapr1(int32_t& tprcmps, int32_t& tpicmps, double& rtot, double& itot, double& rtotps, double& itotps,
            vx::fstr errmes);

// The stores of a simulation (DOSIM 1): NUPDVAL updated values, NSIMRES
// results, and with the updated values kept (KEEPUC) the starts UCWKST
// (interpreter), VCWKST and DWKPOS, the column counts NCOLCB and NCOLB
// (BASECOLS condensed rows first) and the largest updated coefficient
// MAXUPD.  CALLER "zg" or "kx".  Trace "ZGAPR3".
void zgapr3(std::string_view caller, int32_t didpre, int32_t keepuc, int32_t mmncs, int32_t numcs,
            const vx::Arr1<int32_t>& csnind, const vx::Arr1<int32_t>& csstnp, const vx::TextArr& cstp,
            const vx::TextArr& csiufm, vx::Arr1<int32_t>& ucwkst, vx::Arr1<int32_t>& dwkpos,
            const vx::Arr1<int32_t>& cswkst, const vx::TextArr& cspostsim, int32_t dcsstn,
            const vx::Arr1<int32_t>& csstn, int32_t mmnvc, int32_t numvc, vx::Arr1<int32_t>& vcwkst,
            const vx::Arr1<int32_t>& vcnind, const vx::Arr1<int32_t>& vcstnp, const vx::TextArr& vcstat, int32_t dvcstn,
            const vx::Arr1<int32_t>& vcstn, int32_t mmnst, const vx::Arr1<int32_t>& ssz, int32_t dosim, int32_t ucshm,
            int32_t basecols, int32_t& nupdval, int32_t& nsimres, int32_t& ncolcb, int32_t& ncolb, int32_t& maxupd,
            vx::fstr errmes);

// Start offsets in the condensed system: VCBEG(i) is the sum of VCCOMP of
// the variables before i whose status is "c"; NVCOMP the sum over all of
// them.  Likewise for the equations.  With none of them the total is 0.
// Trace "ZGRCBF".
void zgrcbf(int32_t numvc, const vx::Arr1<int32_t>& vccomp, const vx::TextArr& vcstat, int32_t numeq,
            const vx::Arr1<int32_t>& eqcomp, const vx::TextArr& eqstat, vx::Arr1<int32_t>& vcbeg,
            vx::Arr1<int32_t>& eqbeg, int32_t& nvcomp, int32_t& neqcomp, vx::fstr errmes);
