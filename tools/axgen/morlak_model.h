// morlak's tables as a generator description: its 22 coefficients with
// their argument sets, its 20 sets and 16 subsets, and the 130 statements of
// its three statement blocks.  COEFFICIENT statements take no statement
// number in this model; the statements for which the program does nothing
// are placeholders.  The statement numbers of the formulas, their ZEP
// lines, the coefficients they use, the set of every coefficient dimension,
// the small set of every subset, the big sets of subsets 10, 12 and 13 (set
// 18, UMAP's domain) and of subset 14 (set 11), whose positions the
// formulas read, and UMAP's mapping from set 18 to set 20 are the
// program's; the names of the sets, the elements, the other big sets, the
// logical files, what each write and display does and where the
// placeholders stand are this description's own choice.  The elements make
// every subset relation hold, sets 1, 2 and 20 have the sizes built into
// the program (2, 2 and 4), the names of set 3 are those of set 20 in
// other letter case, and UMAP maps set 18 onto set 20 (set 17's element,
// r1, which is also set 13's, to ROW, the first element of set 20).
#pragma once

#include <string>
#include <vector>

#include "description.h"
#include "models/morlak/identity.h"

namespace axgen {

// One formula of morlak: its statement number, ZEP line, left-hand side,
// the other coefficients it uses and its text in the generator's form of
// the model language.  The position of an element's name in another set
// has no form in that language, so the text of UMAP's second formula
// stores 2, and the text of ROWWGT, which reads ROWA through UMAP, reads
// it at a fixed element (at the index s when set 20 is read).
struct morlak_formula {
  int32_t statement;
  int32_t line;
  int32_t lhs;
  std::vector<int32_t> rhs;
  std::string text;
};

const std::vector<morlak_formula>& morlak_formulas();

// The variants of the description.  The defaults give the program's own:
// every set fixed, COM and REG11 of 3 elements.
struct morlak_options {
  // Sets 3, 11, 17, 18 and 20 read from the Header Array file of logical
  // name "sets" (headers "REG", "R11", "S17", "DOM" and "WRLD", at most 20
  // names each) instead of fixed.  S13 and S15 are then subsets of ALL
  // rather than of REG11, and REG12 is a subset of ALL as well as of REG11.
  bool read_sets = false;
  // The elements c1, c2, ... of COM and r1, r2, ... of REG11 (REG12 holds
  // all but the last region): at least 2 commodities and 3 regions.
  int32_t ncom = 3, nreg = 3;
};

description morlak_description(const morlak_options& o = {});

inline model morlak_model(const morlak_options& o = {}) { return morlak_description(o).build(); }

}  // namespace axgen
