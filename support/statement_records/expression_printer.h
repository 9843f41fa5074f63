// The expression printer: a stretch of token records turned back into
// readable statement text, written as indented lines of at most 75
// columns (5 blanks, then the text) to the terminal, the INF file, both, or
// a file unit.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// The names the printer shows: coefficients, variables, sets with their
// element status, sizes and first elements, element names and index names,
// each with its capacity.  The tables are not owned.
struct expression_names {
  int32_t mmncs = 0, numcs = 0;
  const vx::TextArr* csnam = nullptr;
  const vx::Arr1<int32_t>* csnind = nullptr;
  int32_t mmnvc = 0, numvc = 0;
  const vx::TextArr* vcnam = nullptr;
  const vx::Arr1<int32_t>* vcnind = nullptr;
  int32_t mmnst = 0, numst = 0;
  const vx::TextArr *stnm = nullptr, *stelst = nullptr;
  const vx::Arr1<int32_t>*ssz = nullptr, *elad = nullptr;
  int32_t mmel = 0;
  const vx::TextArr* stel = nullptr;
  int32_t mmnin = 0, numin = 0;
  const vx::TextArr* innam = nullptr;
};

// The model's own tables (modules kxinc1, kxinc3 and kxinc5).
expression_names model_names();

// Prints the tokens that begin at FIRST up to LAST of the store (UNIT 0:
// the array REC of capacity MMREC).  CALLER is "zepla" (element names from
// the element file) or "zgkx" (from the element table).  MODE is "TER",
// "INF", "BOT" or "FIL" (FILEUNIT; not for "zgkx").  A token the printer
// does not know is skipped with a warning and ERRMES "W-...".
void zpcndm2(std::string_view caller, int32_t unit, int32_t mmrec, const vx::TextArr& rec, int32_t first, int32_t last,
             std::string_view mode, int32_t fileunit, const expression_names& names, vx::fstr errmes);
