// The sizes of the model's tables: the model's own counts from the
// Auxiliary Statement file's prelude, plus room for the extra statements of
// the Command file, plus spare room for the statements, sets and subsets
// that the extra statements and the displays and writes of the Command file
// add while they are compiled.
#pragma once

#include <cstdint>

#include "model_tables/aux_prelude.h"
#include "run_frame/fixed_text.h"

namespace vx {

// The counts of the Command file's extra statements (zgcexs): xfile, xset,
// xsubset, xwrite, xdisplay, xtransfer and all of them.
struct extra_counts {
  int32_t nexfl = 0, nexst = 0, nexss = 0, nexwr = 0, nexds = 0, nextr = 0, nexig = 0;
};

// The capacity of each table family, every one at least 1.
struct table_sizes {
  int32_t cmv = 1, ig = 1, fm = 1, in = 1, rig = 1, st = 1, ss = 1, cs = 1, css = 1, wr = 1, tr = 1, rd = 1, fl = 1;
  int32_t vc = 1, vcs = 1, eq = 1, eqs = 1, eqocc = 1, vcocc = 1, cvc = 1, bvc = 1, cvs = 1, bvs = 1, cp = 1;
  int32_t smv = 100;
};

// The sizes for the prelude P and the extra counts X.  NOSPARE (the debug
// flag 165) leaves no spare room.
table_sizes size_tables(const axsprelude& p, const extra_counts& x, bool nospare);

// Allocates the families in their order with the sizes S; the coefficient
// positions (cspos) get one entry for each coefficient.
void allocate_tables(const table_sizes& s, vx::fstr errmes);

}  // namespace vx
