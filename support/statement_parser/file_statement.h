// The extra FILE statement (behind the keyword xfile):
//   FILE [ ( qualifier, ... ) ] logical-name ["actual name"] [#information#] ;
// with the qualifiers OLD, NEW, FOR_UPDATES (origin), HEADER, TEXT, GAMS
// (form), COL_ORDER, ROW_ORDER, SPREADSHEET, SSE (order of a new text file)
// and SEPARATOR = "c" or "tab" (separator of spreadsheet output).  The
// actual name and the information may come in either order.
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"
#include "statement_parser/reader.h"

// Parses one FILE statement and enters the new logical file as number
// NUMFL + 1 of the logical-file tables; when the statement has no error
// NUMFL grows by 1 and NEWFL is the new file's number (else 0, and the
// entries written count for nothing).  INFO receives the information text.
// EOS is set when the statement ended before its ";".
void zpsfl(int32_t& eos, int32_t mmnfl, int32_t& numfl, vx::TextArr& fltyp, vx::TextArr& flfm, vx::TextArr& fltoo,
           vx::TextArr& flspsp, vx::TextArr& fllnam, vx::TextArr& flanam, vx::TextArr& flstat, int32_t& newfl,
           vx::fstr info, const vx::statement_context& ctx, vx::fstr errmes);
