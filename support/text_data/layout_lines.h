// Heading lines with layout groups and place-holders, and filling a text
// with one character.
//
// A heading line is plain text that may hold layout groups and numbered
// place-holders:
//   %L(text%L)  the text follows what stands before it;
//   %C(text%C)  the text is centred on the output line;
//   %R(text%R)  the text is set against the right end of the line;
//   %k          (k a number followed by a blank, or ending its group's text)
//               is replaced by replacement text k.
// Groups nest up to three deep inside the line; whatever cannot be read as
// a group or a place-holder stays as plain text.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/fixed_text.h"

// Writes lines FIRST to LAST of LINES to UNIT (0: the terminal), one output
// line each, laid out on a line of W columns (at most 200) of which at most
// W - 1 are written.  Place-holder k (1 to NREPL) inserts the first
// REPLLEN(k) characters of REPL(k).  Nothing is written when FIRST > LAST;
// lines outside LINES are passed over.
void wrparl(int32_t unit, const vx::TextArr& lines, int32_t first, int32_t last, const vx::TextArr& repl, int32_t nrepl,
            std::span<const int32_t> repllen, int32_t w, vx::fstr errmes);

// Sets every character of CH to C, which must be one character long.
void initch(vx::fstr ch, std::string_view c, vx::fstr errmes);
