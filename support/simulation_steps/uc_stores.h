// The stores of updated coefficient values of the multi-step calculations
// and their extrapolation.
//
// When a simulation is solved two or three times with different numbers of
// steps, the updated values of the coefficients flagged "y" in
// kxinc1::st.csiufm are kept after each calculation, in kxinc7's stores
// ucmemud5, ucmemud6 and ucmemud7 (calculations 1, 2 and 3), and at the
// end extrapolated value by value into kxinc7::st.ucmemextrap.  A kept
// coefficient's values lie in every store from kxinc1::st.ucwkst(c) on, in
// coefficient order without gaps; every store has kxinc7::st.ducmemudx
// elements (set by the driver from the total).
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"

// The start positions kxinc1::st.ucwkst(1..NUMCS) of the kept coefficients
// (0 for the others) and the total number of their values in element
// NUMCS + 1.  Only for a simulation (zgtpri word 3 set); otherwise nothing.
// A total that a store's length cannot hold is "E-Insufficient memory".
// Trace "ZGUCWKST".
void zgucwkst(vx::fstr errmes);

// After multi-step calculation NSOL (1, 2 or 3): the updated values of the
// kept coefficients into ucmemud5, ucmemud6 or ucmemud7, allocated with
// DUCMEMUDX elements by the first copy and overwritten in place by later
// ones.  Another NSOL does nothing.  Trace "ZGUCM567".
void zgucm567(int32_t nsol, vx::fstr errmes);

// The extrapolation (zgrex1) of the NSOL stores (found with N1, N2, N3
// steps) into ucmemextrap, which is allocated once and kept; one solution
// is copied as it is.  The per-calculation stores are then freed.  A "W-"
// warning of the extrapolation is returned after the whole store is done;
// an error stops at once.  UNUSED1 and UNUSED2 are not read.  Trace
// "ZGUCMExt".
void zgucmext(int32_t unused1, int32_t nsol, int32_t n1, int32_t n2, int32_t n3, int32_t unused2, vx::fstr errmes);
