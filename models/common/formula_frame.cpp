#include <string>

#include "models/common/formula_kit.h"
#include "run_frame/arithmetic_checks.h"
#include "run_frame/number_text.h"
#include "run_frame/vxbas1.h"
#include "statement_records/aritherror.h"

namespace vx {

void run_formula(model_context& cx, const formula_info& f, char doflag, formula_body body, vx::fstr errmes) {
  const std::string quoted = "\"" + std::string(f.lhs) + "\"";
  const std::string where = "at line " + vx::itoa(f.line) + " in the ZEP file";
  aritherror::st.currentaction = "formula for coefficient " + quoted;
  aritherror::st.currentaction2 = where;
  aritherror::st.currentigno = f.statement;
  aritherror::st.currentigtp = "fm";

  // A problem left over from earlier work is reported as such.
  vxaprw(" before calculating formula for coefficient " + quoted, where, errmes);
  if (vx::passup(errmes, f.trace)) return;

  if (doflag != 'n') {
    kit::scope k(cx.store, f, errmes);
    body(k);
    if (vx::isE(errmes)) return;  // the body's check has begun the trace with the routine's name
    // With problems fatal this prints the report of the statement, which
    // reads the record group still standing next on the unit.
    vxaprw2(1, cx.rv.axsun, 0, 0, " while calculating formula for coefficient " + quoted, where, errmes);
    if (vx::passup(errmes, f.trace)) return;
  }

  cx.ex.skarb(cx.rv.axsun, 1, "    ", vxbas1::st.tfilpb, errmes);
  vx::passup(errmes, f.trace);
}

}  // namespace vx
