// The value writer: the values of one coefficient or variable written to one
// destination, whole or over a block chosen dimension by dimension (the
// argument set, one of its subsets, or one element).  It formats nothing
// itself: it checks the request, describes the block (set names, element
// status, positions of the element names, subset chains), takes the values
// from the model's coefficient store ("zg") or the interpreter's memories
// ("kx") and hands them to the writer of the destination.
//
// Destinations (WRITETO, trailing blanks ignored):
//   "har"         a Header Array file on UNIT, header HEADER (4 characters
//                 used), with set and element information;
//   "ter", "txt"  the terminal (unit 0) or the text file on UNIT, layout
//                 "row", with the comment lines of zghwct first when
//                 WRITETEXTHEAD is set (real values only);
//   "dsp"         the Display file (or the terminal) on UNIT;
//   "arr-gaps"    OUTARRAY, each value at its place in the object's own
//                 layout from OUTARRAYSTARTPOS;
//   "arr-nogaps"  OUTARRAY, the block's values packed from
//                 OUTARRAYSTARTPOS, dimension 1 fastest (needs USEARGINFO).
// Nothing is written before every check has passed; the work arrays are
// freed on every path.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "header_arrays/ha_format.h"
#include "run_frame/fixed_text.h"

// Writes coefficient CSVCNO (CSVCTP "cs") or variable CSVCNO ("vc") to
// WRITETO.  WRITEUPDATEDVALUES writes a real coefficient's updated values.
// LONGNAME (70 characters used): blank gives the object's own name (a
// variable's with its label between "#"), "%none%" a blank long name.
// INTEGERSASREALS writes an integer coefficient as reals, with set
// information; without it integer coefficients of up to 2 arguments are
// written (any number to "dsp"), to "har" as a 2I header.  With USEARGINFO,
// ARGSETNO(i) is the set over which dimension i is written (the argument
// set or a subset of it, found among SUBSETCOUNT subset declarations,
// passing over post-simulation ones with SKIPPOSTSIMSUBSETS) and ELTNO(i)
// not 0 the one element written (its position in the argument set).
// Trace "ZGWCVVA".
void zgwcvva(std::string_view caller, std::string_view csvctp, int32_t csvcno, int32_t writeupdatedvalues,
             std::string_view writeto, int32_t unit, std::string_view header, std::string_view longname,
             int32_t writetexthead, int32_t integersasreals, int32_t dimoutarray, std::span<float> outarray,
             int32_t outarraystartpos, int32_t usearginfo, const ha::dims7& argsetno, const ha::dims7& eltno,
             int32_t skippostsimsubsets, int32_t subsetcount, vx::fstr errmes);

// zgwcvva of the whole current values to "har", "ter", "txt" or "dsp".
// Trace "ZGWCVV".
void zgwcvv(std::string_view caller, std::string_view csvctp, int32_t csvcno, std::string_view writeto, int32_t unit,
            std::string_view header, std::string_view longname, int32_t writetexthead, int32_t integersasreals,
            vx::fstr errmes);

// Copies the updated values of real coefficient CSNO into its current values
// over the block chosen as for zgwcvva; the values outside the block keep
// their current values.  Trace "ZGUTCA".
void zgutca(std::string_view caller, int32_t csno, int32_t usearginfo, const ha::dims7& argsetno,
            const ha::dims7& eltno, int32_t skippostsimsubsets, int32_t subsetcount, vx::fstr errmes);
