// The end of the logical data files of a run: the current read and write
// files are closed, and the file versions a phase no longer needs are
// removed (zgcdf); temporary converted copies of original files are
// deleted, and after a fatal error the files still open or marked are
// cleaned up, keeping new and updated files that may be incomplete
// (zgcdfe).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// PHASE "c" (subinterval versions 8 and 9), "u" (intermediate versions 3
// and 4) or "e" (with automatic accuracy AUTOACC only: the version chosen by
// KSINT, VSWAP and NSUBINT, or at the last subinterval the final updated
// file cut back before its creation information).  NUMFL is the number of
// the model's logical files, the extra file being NUMFL + 1 (in use when
// EXTIF); UCS is the intermediate flag.  The current read file (logical
// file LFNORD, version RDFSNO, on RDUN) and write file (LFNOWR, WRFSNO, form
// LFFOWR, on WRUN) are closed first whatever the phase; WRUN then serves to
// open the versions removed.  Trace "ZGCDF".
void zgcdf(std::string_view phase, int32_t numfl, int32_t rdun, int32_t& lfnord, int32_t wrun, int32_t& lfnowr,
           char& lffowr, int32_t rdfsno, int32_t wrfsno, int32_t extif, int32_t ucs, int32_t autoacc, int32_t vswap,
           int32_t ksint, int32_t nsubint, vx::fstr errmes);

// Deletes the temporary converted copies of original files.  When ERRMES
// holds a fatal error on entry it also closes the current files and cleans
// up every version still marked, through the units EXTP (versions 5, 6, 7
// and the others) during the extrapolation pass (ISEXTP); ERRMES is the
// caller's again on return.  Trace "ZGCDFE".
void zgcdfe(int32_t numfl, int32_t rdun, int32_t& lfnord, int32_t wrun, int32_t lfnowr, int32_t rdfsno,
            int32_t wrfsno, int32_t extif, int32_t isextp, const std::array<int32_t, 4>& extp, vx::fstr errmes);
