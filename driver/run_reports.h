// The end-of-run report of the range-check warnings (zgrcw1) and of the
// assertion failures (zgbas1).
#pragma once

#include "run_frame/fixed_text.h"

// Reports, at the terminal and in the log, how many range-check warnings
// there were and for which kinds of values, and how many assertions failed
// with the Header Array file of the values involved; nothing when all the
// counts are 0.  Trace "ZGERWA".
void zgerwa(vx::fstr errmes);
