// Base coefficient values: the set structure and the pre-simulation values
// of the coefficients read from an SLC file of an earlier run (the BCV
// file), and the Update Work and Interval Work files, which hold
// coefficient values in the same layout, one header per coefficient.
//
// The set, subset and element tables are those of the loaded model
// (kxinc5, kxinc6 with the used length of the subset maps in zgtpsi word 1,
// kxinc3); the coefficient tables are kxinc1's, the work arrays kxinc4's.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/fixed_text.h"

// The numbers of sets NSTF and subsets NSSF on the BCV file on UNIT and the
// used length USEDSSMP of its subset maps; a file with fewer sets than
// NUMST or fewer subsets than NUMSS is "E-Incompatible BCV file" after
// lines that say so.  Trace "ZGNTB1".
void zgntb1(int32_t unit, int32_t numst, int32_t numss, int32_t& nstf, int32_t& nssf, int32_t& usedssmp,
            vx::fstr errmes);

// Checks the version of the BCV file on UNIT ("E-Not current BCV file")
// and reads its set structure into the model's tables, which hold NSTF
// sets and NUMSS subsets by now; the file's upper bounds go to FILEUB
// (NSTF entries).  KNOWN receives the number of element names of the sets
// whose names are known.  The Header Array echo is left "on" when ECHO is
// set, else "off".  Trace "ZGRTB1".
void zgrtb1(int32_t unit, int32_t nstf, std::span<int32_t> fileub, int32_t echo, int32_t& known, vx::fstr errmes);

// Turns the set sizes SIZES of the NUMSTF sets read into their upper
// bounds BOUNDS: all of them with ACTION "e", only those of the sets
// beyond NUMST with "o"; LIMITS are the file's own upper bounds, which no
// size may pass.  NUMST becomes NUMSTF.  Trace "ZGSZUB".
void zgszub(std::string_view action, int32_t mmnst, int32_t& numst, int32_t numstf, std::span<const int32_t> sizes,
            std::span<int32_t> bounds, std::span<const int32_t> limits, vx::fstr errmes);

// Reads the element names of the sets whose names are known from the BCV
// file on UNIT into the model's element table, with their positions.  The
// Header Array echo is left "on" when ECHO is set, else "off".  Trace
// "ZGRTB2".
void zgrtb2(int32_t unit, int32_t echo, vx::fstr errmes);

// Writes (ACT "w") or reads (ACT "r") the values of the coefficients, one
// four-digit header each: CFHTP "u" the Update Work file FNAME, created by
// the write on UNIT and deleted after the read (kept with debug option
// 124), UWOPEN set and cleared with it; CFHTP "b" the base values, in
// subinterval KSINT 1 read from the SLC file on UNIT (of an earlier run, or
// the one this run is writing, which is then reopened at its end), in
// later subintervals written to and read from the Interval Work file on
// IWUNIT.  CALLER "zg" moves the values through the coefficient store,
// "kx" through the coefficient memories.  With SELECT 0 every coefficient
// that is kept in memory and is not post-simulation is handled.  The
// Header Array echo setting is as before on a normal return.  Trace
// "ZGRWCV".
void zgrwcv(std::string_view caller, std::string_view act, std::string_view cfhtp, int32_t unit, std::string_view fname,
            int32_t ksint, int32_t iwunit, int32_t echo, int32_t& uwopen, int32_t select, vx::fstr errmes);
