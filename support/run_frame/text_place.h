// Placing a text in a field of fixed width, aligned left, centred or right,
// and shortening a text that is longer than the field.
#pragma once

#include <string_view>

#include "run_frame/fixed_text.h"

// Places TEXT in FIELD, whose declared length W is the field width.  A text
// whose significant length L (1 for a blank text) is at most W is placed by
// POSCH: 'l' at the start, 'r' at the end, 'c' after (W - L) / 2 blanks.  A
// longer text is shortened by CUT whatever POSCH is:
//   'r'  its first W - 2 characters, then "..";
//   'd'  the part from its first "." to its end (T characters) at the end of
//        the field, ".." before it and the first W - T - 2 characters of the
//        text before that.  A text without ".", with fewer than three
//        characters after its first ".", or whose part from the "." does not
//        fit the field together with "..", leaves FIELD as it was.
// W below 3, POSCH other than 'l', 'c', 'r' for a text that fits and CUT
// other than 'r', 'd' for one that does not are internal errors.
void vxptcs2(char posch, std::string_view text, vx::fstr field, char cut, vx::fstr errmes);

// vxptcs2 with CUT 'r'.
void vxptcs(char posch, std::string_view text, vx::fstr field, vx::fstr errmes);
