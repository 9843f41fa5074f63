// The check of the extra statements of a Command file and the drivers of
// its five statement kinds.
//
// zgpeac walks the stored Command-file statements once per run, picks out
// those behind the keywords xfile, xset, xsubset, xwrite, xdisplay,
// xtransfer and xpostsim, enters each in the statement list and hands it to
// the driver of its kind.  A driver calls the statement's parser; when the
// statement is good it completes the table entries the parser leaves to it
// and writes the statement's action (st, ss, 3t, tr) to the extra-statement
// (EXS) file.  Every extra statement is examined; errors in their text are
// reported where they are found, and after the last one the run stops.
//
// The EXS file and the INF file (which receives every parser message
// beside the terminal) are named from the Command file's root, ROOT.exs and
// ROOT.inx, when its name ends in ".cmf", else they get temporary names.
// A run holds ROOT.exs from its start (zgpelk): the file begins with a mark
// record ("mk", passed over by the driver), and ROOT.inx with a mark line,
// so that one that a killed run left is known and taken over.  Both are
// removed if the run is interrupted.  The INF file is deleted at the end
// of the check.  The EXS file ends with
// the dn action and is rewound when at least one action was written; the
// driver reads it only then, and deletes it at the end of the run.
//
// These drivers stand with the action writers rather than with the parsers
// because they call both.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "statement_parser/zpsdec.h"

// Takes the EXS file of the Command file CMF (ROOT.exs for ROOT.cmf) for
// this run and holds it until the run ends (run_frame/held_files.h), before
// the run makes, replaces or deletes any other file.  When another living
// run holds it, says so and stops with "E-Unable to open EXS file",
// having changed no file.  A file of the name that is not a work file of
// these programs (a user's) stops the run here too, with the same error,
// saying which file of the Command file it is when the Command file names
// it: the Command file's lines are read by then (zgrwcmf), and nothing is
// written yet.  A Command file whose name does not end in ".cmf" has none.
// A run that holds the EXS file then holds READS, the Command file that it
// reads ("" with -newcmf=, whose new file is held once it is written), by
// the file whatever its name (run_frame/held_command_file.h): when another
// run holds it by another name (a link), the run leaves the EXS file as it
// found it and is refused the same way.  Where the EXS file cannot be made
// (a read-only directory), the run stops here, naming it and the system's
// reason.
void zgpelk(std::string_view cmf, std::string_view reads, vx::fstr errmes);

namespace vx {
// Holds the Command file CMF that the run goes on from; false, having said
// so, with "E-Unable to open EXS file" when another living run holds it.
bool hold_run_command_file(std::string_view cmf, vx::fstr errmes);
}  // namespace vx

// Opens the EXS file (unformatted) and the INF file (formatted), both new,
// on units taken from the pool (EXSUN) and given (INFUN).  A name that would
// be longer than 512 characters is refused like a file that does not open:
// "E-Unable to open EXS file", "E-Unable to open INF file".
void zgpebg(int32_t& exsun, int32_t& exsopen, int32_t infun, int32_t& infopen, vx::fstr errmes);

// Closes and deletes the INF file; then, when every extra statement was
// good, writes dn and rewinds the EXS file if an action was written (else
// leaves it empty and open), or stops with "E-Errors found in "extra"
// statements on Command file".
void zgpend(int32_t exsun, int32_t hasactions, int32_t infun, int32_t& infopen, vx::fstr errmes);

// The check.  EXSUN and EXSOPEN are set here; HASACTIONS (cleared by the
// caller) is set when an action was written.  ALLOWED is false for a model
// translated without extra statements.  NUMFL grows with every extra FILE
// statement.  DSCOUNT is the number field of the 3t action of an extra
// DISPLAY.  CSRIGUSED is the used length of kxinc5 CSRIG.  EL2UN is the unit
// of the temporary element file.  ERRMES may end with the warning of a SET
// or WRITE over a coefficient with only some values assigned.
void zgpeac(int32_t& exsun, int32_t& exsopen, int32_t& hasactions, int32_t allowed, int32_t& numfl, int32_t dscount,
            int32_t extras, int32_t& csrigused, int32_t el2un, vx::fstr errmes);

// The drivers (the statement's entry is kxinc5 NUMIG, already made).
void zgpefl(int32_t& numfl, const vx::statement_context& ctx, vx::fstr errmes);
void zgpest(int32_t exsun, int32_t& hasactions, int32_t numfl, int32_t& csrigused, const vx::statement_context& ctx,
            vx::fstr errmes);
void zgpess(int32_t exsun, int32_t& hasactions, int32_t numfl, const vx::statement_context& ctx, vx::fstr errmes);
// CALLER "zg" or "kx"; KIND "wr" or "ds".
void zgpe3t(std::string_view caller, std::string_view kind, int32_t exsun, int32_t numfl, int32_t dscount,
            int32_t& hasactions, const vx::statement_context& ctx, int32_t extras, int32_t& csrigused, vx::fstr errmes);
void zgpetr(int32_t exsun, int32_t& hasactions, int32_t numfl, const vx::statement_context& ctx, vx::fstr errmes);
