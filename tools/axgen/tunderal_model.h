// tunderal's tables as a generator description: its 21 coefficients with
// their argument sets, its 21 sets and 12 subsets, and its 110 statements
// in the order of the two statement blocks.  COEFFICIENT statements take no
// statement number in this model; the statements for which the program
// does nothing are placeholders, and the two zero-divide defaults (from
// DEFSHR) are statements 46 and 81.  The statement numbers of the
// formulas, their ZEP lines, the coefficients they use, the set of every
// coefficient dimension and the small and big sets of the subsets are the
// program's; the names of the sets and of the two read-only coefficients,
// the elements, the logical files, what each read, write and display does,
// the four sets of block 2 and where the placeholders and the first
// zero-divide default stand are this description's own choice.  The
// elements are chosen so that every subset relation holds; set 15 has an
// element (p1) that neither subset 3 nor subset 5 reaches.
#pragma once

#include <string>
#include <vector>

#include "description.h"
#include "models/tunderal/identity.h"

namespace axgen {

// One formula of tunderal: its statement number, ZEP line, left-hand side,
// the coefficients of its right-hand side (the left-hand side too where a
// weight is divided in place) and its text in the generator's form of
// the model language (conditions have no form there: TRADEWGT's is left
// out).
struct tunderal_formula {
  int32_t statement;
  int32_t line;
  int32_t lhs;
  std::vector<int32_t> rhs;
  std::string text;
};

const std::vector<tunderal_formula>& tunderal_formulas();

// The sizes of the sets that the benchmark scales: N (set 10), C (set 14),
// W (set 12), U (set 11) and R (set 3); the defaults are the program's.
struct tunderal_scale {
  int32_t nn = 3;
  int32_t nc = 2;
  int32_t nw = 2;
  int32_t nu = 2;
  int32_t nr = 3;
};

description tunderal_description(const tunderal_scale& sc = {});

inline model tunderal_model(const tunderal_scale& sc = {}) { return tunderal_description(sc).build(); }

}  // namespace axgen
