// The run's actions, settled once after the options: what the run will do
// (equations, a simulation, displays, writes, assertions, updates, the
// final updates, the echo of all activity), and where the updates of a run
// end (the last WRITE to a new file).
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// Combines the model's own flags and counts (from the Auxiliary Statement
// file's prelude) with the options, in place.  Each of the three counts
// (displays, writes, assertions) grows by the number of statements of its
// kind now less the number when the prelude was read, and is 0 when its
// kind is switched off; a TRANSFER statement (NUMTR > 0) also makes the run
// do writes.  NEQ, NDS, NWR, NUD, NAS and NOSIM are the options (1 chosen),
// EAA the answer to "EAA" ('y', 'n' or blank).  EQNOSIM is only ever set.
// A simulation of a model with complementarities (HASCP) must do the final
// updates: the flags are settled first, then the run fails with
// "E-Must do final updates when are complementarities".  Trace "ZGPOP".
void zgpop(int32_t& doeq, int32_t& dods, int32_t& dowr, int32_t& pgdsim, int32_t& doupd, int32_t& doassert,
           int32_t hascp, int32_t neq, int32_t nds, int32_t nwr, int32_t nosim, int32_t nud, char eaa,
           int32_t& dofinalupd, int32_t& echoall, int32_t& eqnosim, int32_t nas, int32_t ndsnow, int32_t ndsread,
           int32_t& dscount, int32_t numwr, int32_t nwrread, int32_t& wrcount, int32_t nasnow, int32_t nasread,
           int32_t& ascount, int32_t numtr, vx::fstr errmes);

// The end of the updates: the last statement (kind IGTP "wr", IGPOSTSIM
// "n") that writes to a logical file of FLTYP "new".  The k-th WRITE
// statement of the list writes to logical file WRFLN(k) (-1 none).  Over
// the whole list: CODE "wr" and POS its number, or CODE "1" and POS 0.
// Among the Command file's extra statements (those after NIG0): when one
// qualifies, NOTAFTER 0 and CODE "wr", POS its number; else NOTAFTER 1,
// and with EUFLAG set CODE "eu" and POS NUMIG + 1.
void zglssw(int32_t numig, const vx::TextArr& igtp, const vx::TextArr& igpostsim, int32_t nig0,
            const vx::Arr1<int32_t>& wrfln, const vx::TextArr& fltyp, int32_t euflag, vx::fstr code, int32_t& pos,
            int32_t& notafter);
