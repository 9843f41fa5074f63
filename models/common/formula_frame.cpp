#include <algorithm>
#include <string>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "models/common/formula_kit.h"
#include "run_frame/arithmetic_checks.h"
#include "run_frame/number_text.h"
#include "run_frame/vxbas1.h"
#include "statement_records/aritherror.h"
#include "statements/zpedz.h"

namespace vx {

namespace kit {

bool scope::flags(set_flags& fl) {
  fl = set_flags{};
  const int32_t n = size(f_.flag_big);
  if (n == 0) return true;
  const vx::Arr1<int32_t>& ssmpst = kxinc5::st.ssmpst;
  vx::Arr1<int32_t>& ssmp = kxinc6::st.ssmp;
  const int32_t ssno = f_.flag_subset;
  if (ssno < 1 || ssno > ssmpst.size()) return internal("E-Subset map out of range");
  const int64_t start = ssmpst(ssno);
  const int64_t room = std::min<int64_t>(kxinc6::st.dssmp, ssmp.size());
  if (start < 1 || start + n - 1 > room) return internal("E-Subset map out of range");
  fl.base = ssmp.data() + (start - 1);
  return true;
}

float scope::zero_denominator(float n, float d, bool constant, int32_t divno, std::initializer_list<index_at> at) {
  const bool default_on = f_.div == zero_divide::zero_by_zero;
  if (default_on && n == 0.0f) {
    ++nzd_;
    return kxinc1::st.zdzval;
  }
  if (ier_ == 0) {
    ier_ = default_on && !constant ? 4 : 2;
    aritherror::state& a = aritherror::st;
    a.errordivno = divno;
    // The module holds up to 10 indices; no formula has more.
    a.numactiveind = static_cast<int32_t>(std::min<std::size_t>(at.size(), 10));
    int32_t k = 0;
    for (const index_at& x : at) {
      if (++k > a.numactiveind) break;
      a.errorindname(k).set(x.name);
      a.errorindsetno(k) = x.set;
      a.errorindval(k) = x.element;
    }
    a.errorrval1 = n;
    a.errorrval2 = d;
  }
  return 1.0f;
}

}  // namespace kit

namespace {

// What the formula computes: "coefficient" or "set".
void frame(model_context& cx, const formula_info& f, std::string_view what, std::string_view igtp, char doflag,
           formula_body body, vx::fstr errmes) {
  const std::string quoted = "\"" + std::string(f.lhs) + "\"";
  const std::string where = "at line " + vx::itoa(f.line) + " in the ZEP file";
  const std::string action = "formula for " + std::string(what) + " " + quoted;
  aritherror::st.currentaction = action;
  aritherror::st.currentaction2 = where;
  aritherror::st.currentigno = f.statement;
  aritherror::st.currentigtp = igtp;

  // A problem left over from earlier work is reported as such.
  vxaprw(" before calculating " + action, where, errmes);
  if (vx::passup(errmes, f.trace)) return;

  if (doflag != 'n') {
    // A set formula reserves its flags' place in the pass that builds sets.
    if (f.flag_subset != 0 && (zgprei::st.prelim() != 0 || zgpostsim1::st.postsimpass2() != 0) &&
        zgtpsi::st.prelimsets() != 0) {
      if (f.flag_subset < 1 || f.flag_subset > kxinc5::st.ssmpst.size())
        return vx::interr(errmes, "E-Subset map out of range", f.trace);
      const int32_t tpsi = zgtpsi::st.nssmp();
      kxinc5::st.ssmpst(f.flag_subset) = tpsi + 1;
      cx.ex.zgincp(tpsi + kit::size(f.flag_big), kxinc6::st.dssmp, "DSSMP", errmes);
      if (vx::passup(errmes, f.trace)) return;
    }
    kit::scope k(cx, f, errmes);
    body(k);
    if (vx::isE(errmes)) return;  // the body's check has begun the trace with the routine's name
    if (f.div != zero_divide::none && kxinc1::st.echo1 != 0 && k.ier() == 0) {
      zpedz(k.nzd(), kxinc1::st.zdzval, k.nnzd(), kxinc1::st.ndzval, "fm", errmes);
      if (vx::passup(errmes, f.trace)) return;
    }
    // A failed division: the report reads the record group, which stays
    // where it is.
    if (k.ier() != 0) {
      zgier(k.ier(), cx.rv.axsun, errmes);
      peret(f.trace);
      return;
    }
    // With problems fatal this prints the report of the statement, which
    // reads the record group still standing next on the unit.
    vxaprw2(zgier, cx.rv.axsun, 0, 0, " while calculating " + action, where, errmes);
    if (vx::passup(errmes, f.trace)) return;
  }

  cx.ex.skarb(cx.rv.axsun, 1, "    ", vxbas1::st.tfilpb, errmes);
  vx::passup(errmes, f.trace);
}

}  // namespace

void run_formula(model_context& cx, const formula_info& f, char doflag, formula_body body, vx::fstr errmes) {
  frame(cx, f, "coefficient", "fm", doflag, body, errmes);
}

void run_set_formula(model_context& cx, const set_formula_info& f, char doflag, formula_body body, vx::fstr errmes) {
  const formula_info info{f.trace, f.statement, f.line, f.set, zero_divide::none, f.subset, f.big};
  frame(cx, info, "set", "st", doflag, body, errmes);
}

}  // namespace vx
