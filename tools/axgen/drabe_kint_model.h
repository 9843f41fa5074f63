// drabe_kint's tables as a generator description: its 30 coefficients with
// their argument sets, its 31 sets and 30 subsets, and its 169 statements
// in the order of the three statement blocks.  COEFFICIENT statements take
// no statement number in this model; the statements for which the program
// does nothing are placeholders.  The statement numbers of the formulas,
// their ZEP lines, the coefficients they use, the set of every coefficient
// dimension, the small set of every subset and the big sets of the subsets
// that the formulas use are the program's; the names of the unnamed
// coefficients and of the sets, the elements, the set definitions, the big
// sets of the other subsets, the logical files, what each read, write,
// display and transfer does and where the placeholders stand are this
// description's own choice.  The sets are chosen so that every subset
// relation holds: COM and COM8 (sets 3 and 8) are split at the element of
// SPLIT, the new sets are built from the two sides and the new elements.
#pragma once

#include <string>
#include <vector>

#include "description.h"
#include "models/drabe_kint/identity.h"

namespace axgen {

// One formula of drabe_kint: its statement number, ZEP line, left-hand
// side, the other coefficients it uses and its text in the generator's
// form of the model language.  The position of an element in its big set
// has no form in that language, so the texts of SplitPos and SplitPos1
// sum 1 over SPLIT.
struct drabe_kint_formula {
  int32_t statement;
  int32_t line;
  int32_t lhs;
  std::vector<int32_t> rhs;
  std::string text;
};

const std::vector<drabe_kint_formula>& drabe_kint_formulas();

// NCOM commodities (at least 5; the split element is c3) and NREG regions
// (at least 3) scale the model for the benchmark; the program's own files
// are written with the defaults.
description drabe_kint_description(int32_t ncom = 5, int32_t nreg = 3);

inline model drabe_kint_model(int32_t ncom = 5, int32_t nreg = 3) { return drabe_kint_description(ncom, nreg).build(); }

}  // namespace axgen
