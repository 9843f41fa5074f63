// The two parsers of what a user writes after a variable's name when
// choosing components: a set-argument list such as (REG,"usa") (clas) and
// a list of component numbers such as 1 3-5, 9 ; (clcmp2).  Both may be fed
// a text in pieces: their state lasts from a start call to the next.  An
// error is shown as the text, a marker line with "?" under the offending
// word, and one line of explanation; ERRMES stays blank and the caller
// decides what to do.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace clas_parse {
// What clas expects next: 1 "(", 2 an argument, 3 "," or ")", 4 ":" after
// an element name.
struct state {
  int32_t expect = 1;
};
inline vx::module_state<state> st{"clas_parse"};
inline void reset() { st.reset(); }
}  // namespace clas_parse

namespace clcmp_parse {
// What clcmp2 expects next: 1 a number, 2 after a number, 3 after "M -";
// INT1 the pending number or range start, INT2 the range end; COMOK a
// comma may come next because a range has just ended.
struct state {
  int32_t expect = 1;
  int32_t int1 = 0, int2 = 0;
  int32_t comok = 0;
};
inline vx::module_state<state> st{"clcmp_parse"};
inline void reset() { st.reset(); }
}  // namespace clcmp_parse

// Reads a set-argument list: "(", then arguments separated by "," and a
// closing ")".  An argument is a set name (among SETNAMES(1..NUMST), letter
// case ignored) or, with ELEMOK, an element name between double quotes (at
// most 12 characters), with COLONOK followed by ":" and its set.  ACTION "s"
// starts a list that may go on in later calls, "c" goes on, "w" reads a
// whole list that must end in TEXT.  Results: NARG arguments, ARGSET(i) the
// set number (0 an element, minus the set number for element:set), ARGTXT(i)
// the element name (blank for a set; all MAXARG blanked at the start), OK1 0
// after a syntax error (parsing stops), OK2 0 after an error of meaning
// (parsing goes on), FINISHED 1 with ENDPOS the position of the ")".
// Another ACTION is "E-Unexpected ACTION" (internal error).  Trace "CLAS".
void clas(std::string_view action, std::string_view text, int32_t setdim, int32_t numst, const vx::TextArr& setnames,
          int32_t elemok, int32_t maxarg, int32_t& narg, std::span<int32_t> argset, vx::TextArr& argtxt, int32_t& ok1,
          int32_t& ok2, int32_t& finished, int32_t& endpos, int32_t colonok, vx::fstr errmes);

// Reads component numbers and ranges M - N, separated by blanks or commas,
// appending them to LIST(OFFSET + 1 ..) (capacity LIMIT, named LIMNAME):
// COUNT stored so far, OK 0 after an error, SORTED 0 once a number is not
// above the one before, FINISHED and ENDPOS where the list ended.  ACTION
// "s" starts, "c" goes on, "e" goes on and ends, "w" reads a whole list.
// The list ends after NTOT numbers (NTOT > 0), at the first word that is not
// a number (ENDNI) or at ";" (ENDSCO): exactly one of them, else "E-NTOT,
// ENDNI,ENDSCO problem".  With CHECKN not 0, more numbers than variable
// VNAME's NCOMP components fails with "E-Too many components specified".
// Duplicates are errors unless DUPOK.  Trace "CLCMP2".
void clcmp2(std::string_view action, std::string_view text, int32_t checkn, std::string_view vname, int32_t ncomp,
            int32_t limit, std::string_view limname, std::span<int32_t> list, int32_t offset, int32_t ntot,
            int32_t& count, int32_t& ok, int32_t& sorted, int32_t& finished, int32_t& endpos, int32_t endni,
            int32_t endsco, int32_t dupok, vx::fstr errmes);
// clcmp2 without the check against a variable's components.  Trace "CLCMP".
void clcmp(std::string_view action, std::string_view text, int32_t limit, std::string_view limname,
           std::span<int32_t> list, int32_t offset, int32_t ntot, int32_t& count, int32_t& ok, int32_t& sorted,
           int32_t& finished, int32_t& endpos, int32_t endni, int32_t endsco, int32_t dupok, vx::fstr errmes);

// Stores V as number COUNT + 1 at LIST(OFFSET + COUNT + 1).  STATUS 0
// stored; 1 V was already in the list (VALUE V; it is stored all the same);
// 3 no room (VALUE the length that would be needed; nothing stored, COUNT
// unchanged).  SORTED is cleared when V is not above the number before.
void pone(int32_t limit, std::span<int32_t> list, int32_t offset, int32_t v, int32_t& count, int32_t& sorted,
          int32_t& status, int32_t& value);
// Stores M to N after the COUNT numbers.  STATUS 0 stored; 1 an earlier
// number lies in M..N (VALUE it; stored all the same); 2 M > N; 3 no room
// (VALUE the length that would be needed; nothing stored).
void prange(int32_t limit, std::span<int32_t> list, int32_t offset, int32_t m, int32_t n, int32_t& count,
            int32_t& sorted, int32_t& status, int32_t& value);
