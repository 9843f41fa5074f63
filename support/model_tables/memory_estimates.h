// Memory estimates: the bytes that the arrays sized by the coefficients and
// the simulation (zgmem1) and by the model description's tables (zgmem2)
// will take, and the total with the sparse-factorisation arrays and the
// memory-sharing options (zgtmem).  The figures are kept in zgmemwf.  Two
// text routines belong here: a count as a short text of digits and a word,
// and a real written with an edit descriptor and left-justified.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// X as the digits of X, of X/1000 with " thousand" (from 10000) or of
// X/1000000 with " million" (from 10000000), left-justified in OUT.
// Trace "VXRPSIZE".
void vxrpsize(float x, vx::fstr out, vx::fstr errmes);

// X written with the edit descriptor TYPE WIDTH "." NDEC (and "E" NEXP for
// a type other than F with NEXP above 0), TYPE one of F, E, D, G, EN, ES;
// then moved to start in column 1.  OUTLEN is its length without trailing
// blanks.  Trace "ZGR2DNC".
void zgr2dnc(float x, std::string_view type, int32_t width, int32_t ndec, int32_t nexp, vx::fstr out, int32_t& outlen,
             vx::fstr errmes);

// The arrays sized by the coefficients (RTOT, ITOT from zgapr1), the
// condensed matrix (NCOLS, NROWS, MAXCOMP, ROWS, COLS, MAXCOMPR from zgapr2)
// and the simulation steps (NUPDVAL, NSIMRES, NCOLCB, MAXUPD from zgapr3).
// SUBINTWK is the subinterval-work switch.  Sets the figures of zgmemwf and
// TMEM1; the detail lines need debug flag 96.  CALLER "zg" or "kx".
// Trace "ZGMEM1".
void zgmem1(std::string_view caller, int32_t pgdsim, int32_t extrasim, std::string_view method, int32_t solve,
            int32_t report, int32_t rows2, int32_t tlval, double rtot, double itot, int32_t ncols, int32_t nrows,
            int32_t maxcomp, int32_t newterr_dim, double rows, double cols, double maxcompr, int32_t nupdval,
            int32_t nsimres, int32_t ncolcb, int32_t maxupd, int32_t mmsbt, int32_t nsubint, int32_t subintwk,
            int32_t nmstsl, const vx::FixArr1<int32_t, 400>& debg, vx::fstr errmes);

// The counts that size the tables of the model description: the current
// number of each kind of object (extra statements included).
struct zgmem2_counts {
  int32_t s1 = 0;                  // statements
  int32_t s2 = 0, s3 = 0, s4 = 0;  // further statement counts of the driver
  int32_t sets = 0, subsets = 0, coefficients = 0, coefficient_args = 0, writes = 0, reads = 0;
  int32_t variables = 0, variable_args = 0, equations = 0, equation_args = 0, condensed = 0;
  int32_t backsolved = 0, s5 = 0, s6 = 0;  // s5, s6: counts of the closure
  // The interpreter's stacks.
  int32_t v = 0, mxgslg = 0, mxgsis = 0, mxgsin = 0, mxgsic = 0, mxgsop = 0, mxgsrs = 0;
};

// TMEM2, the bytes of the tables of the model description.  Trace "ZGMEM2".
void zgmem2(std::string_view caller, int32_t solve, int32_t pgdsim, const zgmem2_counts& c,
            const vx::FixArr1<int32_t, 400>& debg, vx::fstr errmes);

// Prints the total memory estimate from the figures of zgmem1 and zgmem2
// and the sizes of the factorisation arrays (MMNZ, MMNZ1, MMNZ2 without and
// with sharing).  An error that ERRMES holds on entry is kept: it is put
// back after the lines.  Trace "ZGTMEM".
void zgtmem(int32_t subintwk, int32_t nsubint, int32_t pgdsim, int32_t withlu, int32_t mmnz, int32_t mmnz1,
            int32_t mmnz2, int32_t mmnzsh, int32_t mmnz1sh, int32_t mmnz2sh, int32_t ma48flag, int32_t lhsnzbig,
            const vx::FixArr1<int32_t, 400>& debg, vx::fstr errmes);
