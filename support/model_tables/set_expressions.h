// Module zgbas1, set expressions: the routines that allocate and grow the
// set-expression arrays and evaluation stacks of module zgbas1
// (command_file/zgbas1.h), the conversion between operator characters and
// codes, and the four Auxiliary Table file headers that carry the
// expressions (NTSE, SXPA, NSSG, SSGA).
//
// Items of an encoded expression:
//   1 or more   a set number
//   -1 "("  -2 ")"  -3 "u" (UNION)  -4 "i" (INTERSECT)  -5 "+"  -6 "-"  -7 "\"
//   -(20+j)     the j-th quoted element of this set's expression
// The expression of set s occupies SETEXPARRAY positions T(s-1)+1 to T(s),
// T(s) the sum of NTERMSSETEXP over sets 1 to s; its quoted elements occupy
// SETSINGLETONARRAY positions U(s-1)+1 to U(s) likewise.
//
// Every capacity variable (dim...) equals the allocated length of its
// array(s).  The stack tops are the evaluator's; nothing here touches them.
#pragma once

#include <cstdint>

#include "command_file/zgbas1.h"
#include "run_frame/fixed_text.h"

namespace zgbas1 {

// Allocation: set the capacity to N, then allocate N elements (none when N
// is 0 or less).  An array that is already allocated is a failed
// allocation ("E-Insufficient memory").  The per-set counts start at 0.
void zgantermssetexp(int32_t n, vx::fstr errmes);
void zganumsetsingleton(int32_t n, vx::fstr errmes);
void zgantermnsing(int32_t n, vx::fstr errmes);
void zgasetexparray(int32_t n, vx::fstr errmes);
void zgasetsingletonarray(int32_t n, vx::fstr errmes);
// The seven evaluation stacks: capacities 100 (operands), 20000 (elements)
// and 100 (operators), or all 2 when SMALL is nonzero.
void zgasetexpstack(int32_t small, vx::fstr errmes);

// Growth to the capacity NEWDIM chosen by the caller, keeping positions 1 to
// the old capacity; new positions of the per-set counts are 0.  All but
// zgranumsetsingleton and zgrasetsingletonarray refuse a NEWDIM that is not
// above the capacity; those two leave a smaller NEWDIM alone and keep the
// array as it is.
void zgrasetexpstack(int32_t newdim, vx::fstr errmes);
void zgrasetexpeltstack(int32_t newdim, vx::fstr errmes);
void zgrasetexpopstack(int32_t newdim, vx::fstr errmes);
void zgrasetexparray(int32_t newdim, vx::fstr errmes);
void zgrantermssetexp(int32_t newdim, vx::fstr errmes);
void zgranumsetsingleton(int32_t newdim, vx::fstr errmes);
void zgrasetsingletonarray(int32_t newdim, vx::fstr errmes);
void zgrantermnsing(int32_t newdim, vx::fstr errmes);

// Operator codes.  zgsetopasint: the code of the one-character operator C
// (only lower-case "u" and "i" are operators); 0 after an internal error.
int32_t zgsetopasint(char c, vx::fstr errmes);
// The operator character of CODE (-1 to -7); C is left alone for any other
// code (an internal error).
void zgsetopaschar(int32_t code, char& c, vx::fstr errmes);
// Whether ITEM is an operator code: false with C blank for ITEM 0 or more
// or -20 or less; otherwise true with C its character (-8 to -19 are an
// internal error).
bool zgintissetop(int32_t item, char& c, vx::fstr errmes);

// Loads the four headers from the Auxiliary Table file open on AXTUNIT for
// sets 1 to NUMST.  NTERMSSETEXP and NUMSETSINGLETON must be allocated with
// capacity NUMST or more.  A file without NTSE has no set expressions.
void zgrdsetexpinfo(int32_t axtunit, int32_t numst, vx::fstr errmes);
// Writes the four headers, in the form zgrdsetexpinfo reads, to the Header
// Array file open on UNIT.
void zgwrsetexpinfo(int32_t unit, int32_t numst, vx::fstr errmes);

}  // namespace zgbas1
