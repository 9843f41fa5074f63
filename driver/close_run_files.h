// The closing of the run's files at the very end of a run (normal or after
// an error): every file still open is closed, kept or deleted by its kind
// and by whether the run failed, the kept result files are named on the
// terminal and in the Report file, a master's servant directories are
// removed, and the last line names the Command file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/fixed_text.h"

// USOEBC: existing Equations and BCV files are used.  PGDSIM, PGDSIM2: the
// run's two simulation flags (the Solution file is handled only when one
// is set).  ISCMDF: a Command file is in use.  METHOD: the solution method
// word.  RDTUNIT, RDTOPEN: the RDT file.  LEVSOL: levels solutions are on
// the Solution file.  NSUBTO subtotals, NSUBINT subintervals, NMSTSL
// multi-step calculations with MSTSL(1..NMSTSL) steps, NUMCP
// complementarities, AUTOACC automatic accuracy: for the Report-file
// summary of the Solution file.  The run failed when ERRMES holds an error
// on entry or a close fails; every file is closed all the same, and every
// failure is left in ERRMES.  Trace "ZGCMF".
void zgcmf(int32_t usoebc, int32_t pgdsim, int32_t pgdsim2, int32_t iscmdf, std::string_view method, int32_t rdtunit,
           int32_t& rdtopen, int32_t levsol, int32_t nsubto, int32_t nsubint, int32_t nmstsl,
           std::span<const int32_t> mstsl, int32_t numcp, int32_t autoacc, vx::fstr errmes);
