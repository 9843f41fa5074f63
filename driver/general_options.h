// The general option statements of the Command file.
//
// zgopcf runs once at set-up, only when a Command file is used.  It first
// handles the two log statements ("log file =" with output to the log file
// and the terminal, "log only =" with output to the log file only): it names
// the log file, opens it and makes it the run's log, copying the temporary
// log into it or writing the log heading.  Then it queries every general
// option statement once, in a fixed order, consuming each and echoing what
// it accepts; a setting whose statement is absent keeps the value it had
// (the options stage's).  The settings are the driver's run state (zgdrv)
// and the shared blocks that the library reads.
#pragma once

#include <cstdint>
#include <string_view>

#include "command_file/run_names.h"
#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// caller "zg" (a generated program) or "kx" (the interpreter); banner is the
// program's banner of 70 characters, written in the heading of a log file
// opened when the temporary log has already ended.  The Command-file store
// follows as its six arguments, then the run's Command file and its root.
void zgopcf(std::string_view caller, std::string_view banner, int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm,
            vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen, int32_t ncm, const vx::run_names& files,
            vx::fstr errmes);

namespace vx {
// The files that the run writes before it knows every file it reads (the
// Stored-input file that "sif" is storing, the log file chosen with "log"
// or -log, -lon, -los), given their names once it does (the data files
// open): each is refused, as a new file named after one of the run's files
// is, when its name reaches a file that the run reads or another file that
// it writes.  False after a refusal (ERRMES set).
bool settle_early_files(vx::fstr errmes);
}  // namespace vx
