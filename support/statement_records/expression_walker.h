// The expression walker: reads the token records of one statement (a
// formula, an update, an equation, a backsolve or a statement of kind sm)
// from left to right, parses them by operator precedence and rebuilds every
// operand on the value stack VESK (module zpstack) as a run of records, the
// reductions done by the steps of expression_steps.h.  With the search on it
// stops at the n-th division, power or call of a named function and tells
// where its operands lie on VESK, for the arithmetic error report.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// The symbol tables the walker hands to the token reader: the numbers of
// arguments of the coefficients and variables, the coefficients' types and
// the sets.  Not owned.
struct walker_tables {
  int32_t mmncs = 0;
  const vx::Arr1<int32_t>* csnind = nullptr;
  const vx::TextArr* cstp = nullptr;
  int32_t mmnvc = 0;
  const vx::Arr1<int32_t>* vcnind = nullptr;
  int32_t mmnst = 0, numst = 0;
  const vx::TextArr* stelst = nullptr;
  const vx::Arr1<int32_t>* ssz = nullptr;
  const vx::TextArr* stnm = nullptr;
};
// The model's own tables (modules kxinc1 and kxinc5).
walker_tables model_walker_tables();

// The search for a failing operation.  FIND not 0 switches it on; TYPE is
// "divz", "power", "log10", "loge", "logn", "clogn" or "sqrt" (compared
// without trailing blanks) and the ordinals say which occurrence of each
// kind is sought, counted in reduction order from 1.  Out: FOUND 1 when it
// was met; then the first operand lies at VESK positions TOP - LEN1 - LEN2 +
// 1 .. TOP - LEN2 and the second (a function's argument) at TOP - LEN2 + 1 ..
// TOP; LEN1 is 0 for a function.
struct arith_search {
  int32_t find = 0;
  std::string_view type = " ";
  int32_t divno = 0, powerno = 0, log10no = 0, logeno = 0, sqrtno = 0, lognormalno = 0, cumlognormalno = 0;
  int32_t found = 0, top = 0, len1 = 0, len2 = 0;
};

// Walks the records RDSTART..RDEND (UNIT 0: in VESK, read from a copy taken
// at the start so that rebuilt values may grow over them; else on that
// direct-access unit).  CALLER "zepla" (the translator) or "zgkx"; IGTP the
// statement kind; CHECKFIXACTION "check" or "fix"; KEEP one character per
// variable, "k" keep or "o" omit; values are built above VESKSTART; index
// stack entries up to INSKIP are left alone.  ZEROHIT is set when a division
// by the zero constant ends the walk; BODYSTART..BODYEND is the rebuilt
// body; NQUANT the number of ALL quantifiers.  The translator's set checks
// (CHECKFORNEWMFACTIONS) are not made.  Trace "ZPRWOV2".
void zprwov2(std::string_view caller, int32_t igno, std::string_view igtp, int32_t unit, int32_t checkfornewmfactions,
             std::string_view checkfixaction, int32_t rdstart, int32_t rdend, const vx::TextArr& keep, int32_t zeroerr,
             int32_t& zerohit, int32_t veskstart, int32_t& bodystart, int32_t& bodyend, int32_t inskip, int32_t& nquant,
             const walker_tables& tables, int32_t intmode, arith_search& search, vx::fstr errmes);

// The translator's entry: statement IGNO of the translator's tables (module
// table) walked in "check" mode without the search.  Trace "ZPRWOVC".
void zprwovc(int32_t igno, int32_t unit, int32_t rdstart, int32_t rdend, int32_t veskstart, int32_t inskip,
             vx::fstr errmes);
