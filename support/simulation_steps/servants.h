// The master and its servants at work: the servant's look for its stop
// file, the Master Stop file a servant leaves when it stops, the stop files
// a master gives its servants, the master's look for stopped servants and
// its wait for their calculations, and the copy of a servant's log into the
// master's.  Master and servants share nothing but the files of the servant
// directories (simulation_steps/mslave.h); the master looks once a second.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// A servant: STOPPED 1 when its master has told it to stop (its stop file
// exists; the file is then deleted).
void zgslst(int32_t& stopped, vx::fstr errmes);
// A master: appends servant k's log to its own log (nothing without a log).
void zgaslf(int32_t k, vx::fstr errmes);
// A master: tells servant k to stop (its stop file; an existing one is
// left as it is).
void zgcssf(int32_t k, vx::fstr errmes);
// A servant: the Master Stop file with the reason it stops: "fatal" (the
// line is the caller's ERRMES) or "outrange".  A file that cannot be made
// is passed over.
void zgcmsf(std::string_view stopreason, vx::fstr errmes);
// A master: looks for the Master Stop files of the servants still working.
// On a stop, STOPPED is 1, the stopped servant's log is appended and the
// other servants are told to stop; a fatal stop is an error, an out-of-range
// one with automatic accuracy (AUTAC0) sends the driver back to its retry
// point (JUMPTO "8260", I1 = I2 = 0).
void zgmsse(int32_t autac0, int32_t& stopped, vx::fstr stopreason, vx::fstr jumpto, int32_t& i1, int32_t& i2,
            vx::fstr errmes);
// A master: waits for each servant doing one of the calculations 1 to
// NCALC to finish, looking for stopped servants meanwhile (zgmsse's outputs
// are passed on), and appends each servant's log.  A servant whose Running
// file is still absent at the eleventh look never ran: an error.
void zgmwsf(int32_t ncalc, int32_t autac0, int32_t reporttime, int32_t& stopped, vx::fstr stopreason, vx::fstr jumpto,
            int32_t& i1, int32_t& i2, vx::fstr errmes);
