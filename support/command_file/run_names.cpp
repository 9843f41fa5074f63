/*
 * Copies the settled Command file name, then has zgcmrt2 derive the root, its length and suffix
 * flag.
 */
#include "command_file/run_names.h"

#include "command_file/parameters.h"
#include "run_frame/errors.h"
#include "run_frame/vxbas1.h"

void vx::settle_run_names(run_names& names, vx::fstr errmes) {
  names.cmf = vxbas1::st.cmdfil.view();
  zgcmrt2(names.cmf.view(), names.endscmf, names.root, names.rootlen, errmes);
  vx::passup(errmes, "ZGCMRT");
}
