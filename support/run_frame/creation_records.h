// The creation information at the top of a file that a program wrote: the
// program, the software release and the date.  A text file carries it in a
// first line "CREI" and the two lines after it; a binary file that is no
// Header Array file in a record labelled "CREI" and the record of its texts
// after it.  A Header Array file carries it in its headers XXCR, XXCD and
// XXCP, which the Header Array layer reads (rcrepw,
// header_arrays/header_listing.h); the steps here serve both.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "run_frame/fixed_text.h"

namespace vx {

// What a file says about the program that created it.
struct creation {
  bool found = false;
  vx::ftext program{70}, release{70}, date{70};
};

// Rewinds UNIT, of type FILETYPE ("header", "formatted" or "unformatted"),
// and reads the creation records of a text file or of a binary file into C.
// Answers the kind of file: 'f' text, 'u' binary, 'h' a file of type
// "header" or a binary file that turns out to be a Header Array file (its
// headers are not read here).  A file type "print" is an internal error, any
// other an error; a record that cannot be read after "CREI" is an error too
// (ERRMES with the trace begun at "RCREPW").
char read_creation_records(int32_t unit, std::string_view filetype, creation& c, vx::fstr errmes);

// The end of the creation information of a file of KIND: the unit rewound
// when nothing was found or the file is a Header Array file, and with
// WRITEFLAG the information shown as comment lines on OUTUNIT (0: the
// terminal), with the compiler code of the creating program when there is
// one.
void end_creation(int32_t unit, char kind, const creation& c, int32_t writeflag, int32_t outunit,
                  std::optional<std::string_view> code, vx::fstr errmes);

// The creation information step of the openers (run_frame/open_files.h) for
// the files that the run frame opens itself, which are never Header Array
// files: rcrepw (same arguments) for text files and other binary files.  A
// Header Array file whose information is to be shown is an internal error.
void plain_creation(int32_t unit, std::string_view filetype, int32_t writeflag, int32_t outunit, vx::fstr errmes);

}  // namespace vx
