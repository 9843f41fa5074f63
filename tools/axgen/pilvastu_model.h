// pilvastu's tables as a generator description: its 41 coefficients with
// their argument sets, its 29 sets and 31 subsets, and its 209 statements
// in the order of the four statement blocks.  The statement numbers of the
// formulas, their ZEP lines, the coefficients they use, the set of every
// coefficient dimension and the small set of every subset are the
// program's; the names of the unnamed coefficients and of the sets, the
// elements, the set definitions, the big sets of the subsets that no
// formula uses, the logical files and what each read, write and display
// statement does are this description's own choice.
#pragma once

#include <string>
#include <vector>

#include "description.h"
#include "models/pilvastu/identity.h"

namespace axgen {

// One formula of pilvastu: its left-hand side, the other coefficients it
// uses, its ZEP line and the statement number it has in the list.
struct pilvastu_formula {
  int32_t lhs;
  std::vector<int32_t> rhs;
  int32_t line;
  int32_t statement;
  std::string text;  // in the generator's form of the model language
};

const std::vector<pilvastu_formula>& pilvastu_formulas();

// REGIONS is the most regions that the set REG may hold.
description pilvastu_description(int32_t regions = 10);

inline model pilvastu_model(int32_t regions = 10) { return pilvastu_description(regions).build(); }

}  // namespace axgen
