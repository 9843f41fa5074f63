// A servant does not work out the sets, elements and subset maps itself:
// it reads them from the Slave Set file that its master left in its
// directory (a Header Array file named by mslave::st.thisslavesetinfofile).
#pragma once

#include "run_frame/fixed_text.h"

// Reads the set sizes (header "SSZ "), the first element positions
// ("ELAD"), the element names ("STEL", TPSTEL of them, MMEL grown to hold
// them), the subset maps ("SSMP", NSSMP values, SSMP made anew with
// max(NSSMP, 1) places), the intertemporal offsets ("SSIO"), the map starts
// ("SSMS", NUMSS + 1 of them) and the READ text-order letters ("RDTX") into
// the model's tables.  The counts NUMST, NUMSS and NUMRD are the model's; the
// file must agree with them.  Every set's block of names and every subset's
// map must lie within what the file holds (internal error naming the
// header).  Trace "ZGRSSL".
void zgrssl(vx::fstr errmes);
