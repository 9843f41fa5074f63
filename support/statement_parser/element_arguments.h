// The checks of one argument of an extra WRITE or DISPLAY statement against
// the set that the object expects in that place: an element name given in
// quotes (zpscen) and the intertemporal kind of an index's set (zpsitch).
// Both read and extend the model's tables (kxinc5) and report through the
// semantic error report of the reader.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "statement_parser/reader.h"

// The element ELEMENT (as written between the quotes) of the expected set
// XSET: its position POSITION in the set SETNO where it was found, both 0
// when it is refused.  For a set whose elements are known only at run time
// the element is the one element of a set "S@..." declared a subset of XSET,
// made (with its statement-list entries "st" and "ss") when none fits.
void zpscen(std::string_view element, int32_t xset, int32_t& position, int32_t& setno, int32_t pos,
            const vx::statement_context& ctx, vx::fstr errmes);

// Does the index NAME ranging over set ASET fit the intertemporal kind of
// the expected set BSET?  KIND is "i" (an index).  Only reports.
void zpsitch(int32_t aset, int32_t bset, char kind, std::string_view name, int32_t pos,
             const vx::statement_context& ctx, vx::fstr errmes);

namespace vx {

// Whether set SMALL lies within set BIG through the subset declarations,
// passing over the post-simulation ones in a statement that is not
// post-simulation.  CHAIN names the search's room in its capacity message.
bool declared_within(int32_t small, int32_t big, std::string_view chain, fstr errmes);

}  // namespace vx
