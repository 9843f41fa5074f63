/*
 * Works out how large each model table must be and then allocates them all. The sizes come from
 * the prelude's counts, the extra statements and spare room, and go to the allocators in a fixed
 * order, because some steps read a capacity that an earlier one has set. The first error ends the
 * allocation.
 */
#include "driver/table_sizing.h"

#include <functional>

#include "model_tables/kxcomp.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/set_expressions.h"
#include "model_tables/zgsmvl.h"
#include "run_frame/errors.h"

namespace vx {

namespace {
int32_t at1(int64_t n) { return n < 1 ? 1 : static_cast<int32_t>(n); }
}  // namespace

table_sizes size_tables(const axsprelude& p, const extra_counts& x, bool nospare) {
  const int64_t extra = nospare ? 0 : 50;
  const int64_t dw = int64_t{x.nexds} + x.nexwr;
  // Formed in 64 bits, like the sums below, so that large counts do not wrap before at1 sees them.
  const int64_t r = 7 * dw + extra;
  const bool eqs = p.pf(2) != 0, sim = p.pf(5) != 0;
  table_sizes s;
  s.cmv = at1(p.dcsmvc);
  // The last two terms are twice r: one display and two writes with spare room give 42 + 100 =
  // 142.
  s.ig = at1(int64_t{p.numig} + x.nexig + 14 * dw + 2 * extra);
  s.fm = at1(p.numfm);
  s.in = at1(p.numin);
  s.rig = at1(int64_t{x.nexwr} + p.dcsrigm + x.nexds + 2 * (r + x.nexst));
  s.st = at1(r + x.nexst + p.numst);
  s.ss = at1(r + x.nexss + p.numss);
  s.cs = at1(p.numcs);
  s.css = at1(p.ncsstn);
  s.wr = at1(int64_t{x.nexwr} + p.numwr);
  s.tr = at1(int64_t{x.nextr} + p.numtr);
  s.rd = at1(p.numrd);
  s.fl = at1(int64_t{p.numfl} + x.nexfl + 3);
  // With its flag off, a family keeps the 1 it has in table_sizes.
  if (eqs) {
    s.vc = at1(p.numvc);
    s.vcs = at1(p.nvcstn);
    s.eq = at1(p.numeq);
    s.eqs = at1(p.neqstn);
    s.eqocc = at1(p.topeqoccinfo);
    s.vcocc = at1(p.topvcoccinfo);
    s.cvc = at1(p.numcvc);
    s.bvc = at1(p.numbvc);
  }
  if (sim) {
    s.cvs = at1(p.dcvcsn);
    s.bvs = at1(p.dbvcsn);
  }
  s.cp = at1(p.numcp);
  return s;
}

void allocate_tables(const table_sizes& s, vx::fstr e) {
  // The set-expression steps read mmnst and the cspos step reads mmncs when they run, so allst and
  // allcs have to come before them.
  const std::function<void()> steps[] = {
      [&] { kxinc1::allcmv(s.cmv, e); },
      [&] { kxinc5::allig(s.ig, e); },
      [&] { kxinc5::allfm(s.fm, e); },
      [&] { kxinc5::allin(s.in, e); },
      [&] { kxinc5::allrig(s.rig, e); },
      [&] { kxinc5::allst("p", s.st, e); },
      [&] { zgbas1::zgantermssetexp(kxinc5::st.mmnst, e); },
      [&] { zgbas1::zganumsetsingleton(kxinc5::st.mmnst, e); },
      [&] { kxinc5::allss("p", s.ss, e); },
      [&] { kxinc1::allcs(s.cs, e); },
      [&] {
        // The coefficient positions, straight from the memory allocator.
        if (kxinc1::st.cspos.resize(kxinc1::st.mmncs) != 0) vxaerr(5014, e);
      },
      [&] { kxinc1::allcss(s.css, e); },
      [&] { kxinc5::allwr(s.wr, e); },
      [&] { kxinc5::alltr(s.tr, e); },
      [&] { kxinc1::allrd(s.rd, e); },
      [&] { kxinc5::allfl(s.fl, e); },
      [&] { kxinc1::allvc(s.vc, e); },
      [&] { kxinc1::allvcs(s.vcs, e); },
      [&] { kxinc1::alleq(s.eq, e); },
      [&] { kxinc1::alleqs(s.eqs, e); },
      [&] { kxinc1::alloccinfo(s.eqocc, s.vcocc, e); },
      [&] { kxinc1::allcvc(s.cvc, e); },
      [&] { kxinc1::allbvc(s.bvc, e); },
      [&] { kxinc1::allcvs(s.cvs, e); },
      [&] { kxinc1::allbvs(s.bvs, e); },
      [&] { kxcomp::zgalcp("p", s.cp, e); },
      [&] { zgsmvl::allsmv("p", s.smv, e); },
  };
  // After a failure the later steps are not tried, and the tables already allocated are not
  // released here.
  for (const auto& step : steps) {
    step();
    if (vx::isE(e)) {
      vx::passup(e, "ZGPROG");
      return;
    }
  }
}

}  // namespace vx
