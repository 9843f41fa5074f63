// The two Header Array files that carry a servant's work: the Slave Job
// file, in which its master says which subinterval to do and hands over
// what the servant cannot work out itself, and the Slave Output file, in
// which the servant returns the results of its multi-step calculation.
//
// Slave Job file headers: "PSP1" (0/1), "MCMF" (one 512-character string),
// "KSNT" (2 integers), "SIDN" (a marker whose header record is followed by
// one plain record: a 4-character lead field and three 8-byte reals),
// "CPDA" (0/1), "LNZ1" (1 integer), "NZBG" (3 integers), "US48" (0/1),
// "MSTS" (the cumulative columns, rows x (subtotals + 1)), "P2L2" (0/1).
// Slave Output file headers: "MSTS" (the calculation's column block of
// MSTSOL), "MXRR" (the three largest residual ratios) and, with
// complementarities, "UCMX" (the calculation's updated-coefficient store).
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

// Shared block zgpiv2lh2: the pivot-reuse flag PIV2LH2 (0 or 1).
namespace zgpiv2lh2 {
struct state {
  int32_t piv2lh2 = 0;
};
inline vx::module_state<state> st{"zgpiv2lh2"};
inline void reset() { st.reset(); }
}  // namespace zgpiv2lh2

// A servant reads its Slave Job file.  ACTION "psp1" sets DOPSP1;
// "cmffile" sets mslave's mastercmffile; "ksint" sets KS1, KS2 and D1 to
// D3; "rest" sets all but DOPSP1 and the Command file name, and also
// CPDOAC, LNZ1, NZ1 to NZ3, USE48, NROW rows of CUMCOL and PIV2LH2.  The
// echo settings are as before afterwards.
void zgrjsl(std::string_view action, int32_t nrow, int32_t& ks1, int32_t& ks2, double& d1, double& d2, double& d3,
            int32_t& lnz1, int32_t& use48, int32_t& nz1, int32_t& nz2, int32_t& nz3, int32_t& cpdoac, int32_t& dopsp1,
            vx::fstr errmes);
// A servant writes its Slave Output file after its calculation.
void zgwslo(int32_t numcp, vx::fstr errmes);
// A master reads servant k's Slave Output file into its column block of
// MSTSOL, raises its own largest residual ratios to the servant's and, with
// complementarities, fills the store of calculation k (allocated here when
// it is not yet).
void zgrslo(int32_t k, int32_t numcp, vx::fstr errmes);
