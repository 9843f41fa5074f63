// The file clause of a statement, one token per call:
//   TO FILE logical-file [HEADER "hhhh" [LONGNAME "long name"]] | TO TERMINAL
// for a write (mode "w"; mode "S", the write of all sets, ends after the
// logical file), and FROM FILE logical-file HEADER "hhhh" for a read (mode
// "r").  The caller keeps the sub-state, sets it to 1 before the clause's
// first token and calls again with each following token until the clause
// is complete or stopped.
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"
#include "statement_parser/reader.h"

// The sub-states of the clause: what the next token must be.
enum class clause_state : int32_t {
  keyword = 1,  // FROM or TO
  where = 2,    // FILE or TERMINAL
  file = 3,     // the logical file
  header = 4,   // HEADER, or the end of the clause
  header_text = 5,
  longname = 6,  // LONGNAME, or the end of the clause (write)
  longname_text = 7,
};

// One token TOK of the clause.  Results: FILENO (0 unknown, -1 the
// terminal), HEADER (4 characters), LONGNAME (70 characters); COMPLETE when
// the clause has ended; STOP when it had a syntax error and the statement's
// parse must end; CONSUMED 0 when the clause ended without using the token,
// which the caller must then examine itself.  HAREQ: a Header Array file is
// required.
void zpsloc(char mode, int32_t& substate, const vx::token& tok, int32_t hareq, int32_t& fileno, vx::fstr header,
            vx::fstr longname, int32_t& complete, int32_t& stop, int32_t& consumed, int32_t mmnfl, int32_t numfl,
            const vx::TextArr& fllnam, const vx::TextArr& fltyp, const vx::TextArr& flfm,
            const vx::statement_context& ctx, vx::fstr errmes);
