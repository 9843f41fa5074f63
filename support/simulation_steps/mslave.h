// The procedures of module mslave (model_tables/mslave.h): the names of the
// servant directories and of the files in them, the servant's Running and
// Finished files, what a master knows of a servant from its files, and the
// removal of a servant directory.
//
// A servant directory is named from the Solution file: its name without
// the directory part and without the length of the Solution file suffix,
// blanks turned into "@", then "-ms" and the servant's digit.  Signal files
// are one-line formatted files, created new (an old one of the name is
// replaced), except a servant's stop file, which is left as it is when it
// is there already.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

namespace mslave {

// The short names of the files in a servant directory.
inline constexpr std::string_view setinfoname = "servant-set.ms0", slcinfoname = "servant-slc.ms0",
                                  topsolname = "servant-topsol.ms0", outputname = "servant-output",
                                  jobinfoname = "servant-job.ms0", logname = "servant-log.ms0",
                                  cmfname = "servant-cmf.cmf", xsname = "servant-xs", xtname = "servant-xt",
                                  slavestopname = "servant-stop", masterstopname = "master-stop",
                                  finishedname = "servant-finished.ms0", runningname = "servant-running.ms0",
                                  stderrorname = "servant-stderror.ms0";

// Names servant k's directory and every file in it, k = 1, 2, 3, from the
// Solution file's name, and gives the work files' short names.  Clears
// masterusesvxisjobdone on unix or with debug option 204.  CALLER is the
// caller's name, for the trace.
void masterslavefilenames(std::string_view caller, std::string_view solutionfile, vx::fstr errmes);
// The short names of the servant's work files: "servant-output" with the
// suffixes of "swk", "pwk", "sbt", "bcv" and "iwk", ".en0" and ".pn0".
void slaveshortnames(vx::fstr errmes);
// Copies servant k's directory and file names into the servant's own
// (THISSLAVE...) names.  Nothing for k outside 1 to 3.
void slavefilenames(int32_t k);
// Whether servant k's Running file exists.
void isslavejobrunning(int32_t k, int32_t& running, vx::fstr errmes);
// Whether servant k has finished: its Finished file exists, or with debug
// option 143 the job-done query answers 1.
void vxisslavejobfinished(int32_t k, int32_t& finished, vx::fstr errmes);
// Creates the servant's Running file, holding "Running".
void writeslaverunningfile(vx::fstr errmes);
// Creates the servant's Finished file, holding "Finished".  Works also on an
// error exit: an ERRMES that already holds an error is left as it is.
void writeslavefinishedfile(vx::fstr errmes);
// Deletes every file of servant k's directory and then the directory; no
// name reaches a shell and failures are passed over.
void masterdeleteslaveworkfiles(int32_t k);

// Creates the one-line formatted file FNAME on a unit of description DESC,
// replacing an old file of the name unless KEEPEXISTING is set: OPENED is
// 0, and nothing is written, when the file cannot be made (or, with
// KEEPEXISTING, exists).  A failure to write or close it is reported in
// ERRMES.
void create_signal_file(std::string_view fname, std::string_view desc, std::string_view line, int32_t keepexisting,
                        int32_t& opened, vx::fstr errmes);

}  // namespace mslave
