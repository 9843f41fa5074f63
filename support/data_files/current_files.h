// The run's current data files: at most one logical data file open for
// reading (on RDUN) and one for writing (on WRUN).  Before a statement reads
// or writes a logical file it checks that the version it needs has a name
// (zgcfn) and, when that file is not the current one, switches to it
// (zgcofl).
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// Checks that logical file L (1..MMNFL) has an actual name in version J
// (1..9) of AFN (indexed as kxinc5::afv).  Internal errors "E-ARG1
// problem", "E-ARG2 problem" and, after the line "[AFN(L,J) is blank.]",
// "E-AFN problem".  Trace "ZGCFN".
void zgcfn(int32_t mmnfl, const vx::TextArr& afn, int32_t l, int32_t j, vx::fstr errmes);

// Makes NAME (version J of logical file L) the current read file (MODE "r")
// or write file ("w") on UNIT.  The file that is current now (CURRENT, 0 for
// none) is closed and kept (a written Header Array file, PREVFORM "h",
// through the closing routine that checks its headers) and its status in
// column J of AFS becomes "k".  The new file is opened as a Header Array
// file (FORM "h") or a text file ("t", RECL must be 0): "OLD" for reading,
// for writing an existing file positioned at its end; CURRENT becomes L and
// AFS(L, J) becomes MODE.  Trace "ZGCOFL".
void zgcofl(std::string_view name, int32_t unit, int32_t& current, std::string_view prevform, std::string_view mode,
            std::string_view form, int32_t l, int32_t j, int32_t mmnfl, vx::TextArr& afs, int32_t recl,
            vx::fstr errmes);
