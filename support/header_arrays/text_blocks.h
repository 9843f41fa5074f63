// Whole text files kept inside binary files (text blocks): the Command file,
// the Stored-input file and the model-description input file are stored in
// model files this way, each under a 4-character header name.
//
// A text block of N lines of length L (the greatest significant length of
// the lines, at least 1, at most 512):
//   "4b"  the label record (the header name); a count record of four
//         blanks, N and L; N records of four blanks and L characters;
//   "ha"  a 1C header of N strings of length L.
// Lines are handled in a 512-character buffer: longer text lines are cut.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// Moves a text block.  ACTION is "dto4b", "tto4b", "dtoha", "ttoha",
// "4bto4b", "4btod", "4btot", "hatod" or "hatot": the letters before "to"
// name the source and those after it the target ("d" the direct-access file
// of records of RECL characters, "t" the text file, "4b" and "ha" a block of
// that form).  UNIT1 is the direct-access or text file (for "4bto4b" the
// source binary file), UNIT2 the binary file (for "4bto4b" the target).
// NLINES is given for the actions that read a direct-access file and
// returned by all others; FOUND is set by the actions that read a binary
// file (0: the block is not there, and nothing is written).
void vxdt4b(std::string_view action, int32_t unit1, int32_t unit2, int32_t recl, std::string_view header,
            int32_t& found, int32_t& nlines, vx::fstr errmes);
