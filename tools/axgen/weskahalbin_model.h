// weskahalbin's tables as a generator description: its 32 coefficients
// with their argument sets, its 23 sets and 19 subsets, and the statements
// of its three statement blocks (82, 50 and 12 of them).  COEFFICIENT
// statements take no statement number in this model; the statements for
// which the program does nothing are placeholders.  The statement numbers
// of the formulas, their ZEP lines, the coefficients they use, the set of
// every coefficient dimension, the small set of every subset and the big
// sets of the subsets that the formulas use are the program's; the names
// of the sets, the elements, the other big sets, the logical files and
// which READ, WRITE or DISPLAY stands where (c00002 read at block 1's row
// 63 and c00006 at row 75, the only places where they can be) are this
// description's own choice.  The elements make every subset relation
// hold, and sets 10 and 14 have the size 2 built into the program.  Set
// 18 takes its elements from header "S18" of the input file, so that a run
// can make it empty; every other set is fixed.
#pragma once

#include <string>
#include <vector>

#include "description.h"
#include "models/weskahalbin/identity.h"

namespace axgen {

// One formula of weskahalbin: its statement number, ZEP line, left-hand
// side, the other coefficients it uses and its text in the generator's
// form of the model language.
struct weskahalbin_formula {
  int32_t statement;
  int32_t line;
  int32_t lhs;
  std::vector<int32_t> rhs;
  std::string text;
};

const std::vector<weskahalbin_formula>& weskahalbin_formulas();

// The elements of the sets that the size of the model scales: NCOM
// commodities c1, c2, ... (set 2, at least 2) and NREG regions r1, r2, ...
// (set 1, at least 1).  The sets that hold them add elements of their own.
std::vector<std::string> weskahalbin_numbered(const char* lead, int32_t n);

// NCOM and NREG scale the model for the benchmark; the program's own files
// are written with the defaults, under which the sets that the coefficients
// share have sizes all different but for sets 10 and 14 (2).
description weskahalbin_description(int32_t ncom = 6, int32_t nreg = 4);

inline model weskahalbin_model(int32_t ncom = 6, int32_t nreg = 4) {
  return weskahalbin_description(ncom, nreg).build();
}

}  // namespace axgen
