// The driver's judgement and summaries of a simulation's accuracy: whether
// automatic accuracy goes with the run's other choices (zgcaa), the accuracy
// "face" numbers of a subinterval and whether the run must stop because of
// them (zgface), and the end-of-run summaries of convergence problems
// (zgwmve) and of equations not satisfied accurately (bqrens).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/fixed_text.h"

// Automatic accuracy cannot go with Newton's method (NEWTON), the low-memory
// options LMC, ECS, SCS and UCS, a run without final updates (FINALUPD 0) or
// the options SUP and SSL (a letter other than "n"): the first conflict in
// that order is reported and is the error.  Trace "ZGCAA".
void zgcaa(int32_t newton, int32_t lmc, int32_t ecs, int32_t scs, int32_t ucs, int32_t finalupd, char sup, char ssl,
           vx::fstr errmes);

// Grades the accuracy counts of a simulation with three multi-step
// calculations (nothing with another NMSTSL) and prints the "face" numbers.
// WHENCALLED "endint" (end of subinterval KSINT of NSUBINT), "end" (end of
// the simulation) or "veryend" (the run had low accuracy: always the error
// "E-Accuracy too low"); CASE "b" grades VARCNT and DATCNT, "v" VARCNT
// only; AUTOACC the automatic-accuracy flag.  The counts are indexed by the
// number of accurate figures, 0 to MMFIG.  Stops on too low accuracy or a
// number below a command-line minimum; at the last subinterval it sets the
// low-accuracy flag (zglowacc) instead.  Trace "ZGFACE".
void zgface(std::string_view whencalled, std::string_view kase, int32_t nmstsl, int32_t autoacc, int32_t ksint,
            int32_t nsubint, int32_t mmfig, std::span<const int32_t> datcnt, std::span<const int32_t> varcnt,
            vx::fstr errmes);

namespace zgwmvn {
// The text name of component K of backsolved variable J (such as
// "v(a,b)"), as the choice of variables and components builds it, and its
// length.
using name_fn = void (*)(int32_t j, int32_t k, vx::fstr name, int32_t& namelen, vx::fstr errmes);
// The component's text from the model tables (zgcvac, kind "vb", by
// number, separator ",", no quotes).
void from_tables(int32_t j, int32_t k, vx::fstr name, int32_t& namelen, vx::fstr errmes);
}  // namespace zgwmvn

// Lists every component of the backsolved variables (NUMBVC of them, with
// BVCNCP components each, TOTAL in all) for which MVSINT holds the
// subinterval of a convergence problem.  ERRMES "W-Convergence problems"
// when it listed any.  NAME names each component listed (from the model
// tables unless a test names them).  Trace "ZGWMVE".
void zgwmve(int32_t numbvc, std::span<const int32_t> bvcncp, int32_t total, std::span<const int32_t> mvsint,
            vx::fstr errmes, zgwmvn::name_fn name = zgwmvn::from_tables);

// Sums up the NWENS warnings that equations were not satisfied very
// accurately, NWENSOK of them in subintervals that were not redone (always 0
// without automatic accuracy, AUTOACC 0).  More than 100 that count is the
// error "E-Too many equations not well satisfied", after every output file
// was written.  A failure to print is ignored.  Trace "BQRENS".
void bqrens(int32_t nwens, int32_t autoacc, int32_t nwensok, vx::fstr errmes);
