// The display, terminal and text-file options: a second options screen,
// reached through DTO on the main one, with nine codes that lay out the
// Display file and the arrays written to the terminal and to row-order and
// column-order text files.  The state belongs to zgcop, which passes it in.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// The dialogue: shows the list, reads codes until an empty answer and
// changes the state in place.  batch and stiletter only decide whether an
// invalid code is fatal.
void zgcxo1(int32_t batch, char stiletter, int32_t& dws, int32_t& twc, int32_t& dplf, int32_t& plen, int32_t defplen,
            int32_t& dpwf, int32_t& pwid, int32_t defpwid, int32_t& ddcf, int32_t& decs, int32_t defdecs, int32_t& dpn,
            int32_t& d1c, int32_t& doi, int32_t& nel, vx::fstr errmes);

// Prints the list with "-->" before every option in effect.
void zgdxo1(int32_t dws, int32_t twc, int32_t dpwf, int32_t dplf, int32_t ddcf, int32_t dpn, int32_t d1c, int32_t doi,
            int32_t nel, vx::fstr errmes);

// Help on one display option, or on all of them for "?".
void zghxo1(std::string_view answer, int32_t n, vx::fstr code, vx::fstr errmes);
