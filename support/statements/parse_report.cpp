/*
 * Shows the statement at the site from the vxcm store; a failure of cmsep itself is traced under
 * ZPSME2.
 */
#include "statements/parse_report.h"

#include "command_file/statement_queries.h"
#include "command_file/vxcm.h"
#include "run_frame/errors.h"

namespace vx {

void least_semantic_report(const statement_site& site, fstr errmes) {
  const vxcm::state& s = vxcm::st;
  cmsep("sm", site.statement, site.position, s.mmcmch, s.cmch, s.mmcm, s.cmst, s.cmen, s.ncm, errmes);
  passup(errmes, "ZPSME2");
}

}  // namespace vx
