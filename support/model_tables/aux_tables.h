// The Auxiliary Table file's model tables: the statement list, coefficients,
// sets, subsets, logical files, reads, transfers and writes (zgrxt1), and
// the variables, equations and complementarities (zgrxt2), read into the
// module data families, which the driver has allocated from the prelude's
// counts just before.
//
// Every count and index taken from the file is checked before it is used:
// a negative count is refused as "E-Incompatible Auxiliary files"; an entry
// that would index outside its table is an internal error naming the header
// ("E-Bad index in AXT header XXXX").
#pragma once

#include <cstdint>
#include <string_view>

#include "model_tables/aux_prelude.h"
#include "run_frame/fixed_text.h"

// Reads the headers of the statement list, coefficient, set, set-expression,
// subset, logical-file, read, transfer and write tables from the Auxiliary
// Table file on AXTUNIT into kxinc1 and kxinc5, then allocates the
// set-expression stacks (small with debug option 211).  The counts are the
// prelude's (P); the capacities are the families'.  AXTSTAMP receives DTXT,
// NUCS the coefficient count of header NUCS (0 without coefficients).
// CALLER is "zg" or "kx".
void zgrxt1(int32_t axtunit, std::string_view caller, const axsprelude& p, vx::fstr axtstamp, int32_t& nucs,
            vx::fstr errmes);

// Reads the variable tables (PFLAG(2) set and NUMVC > 0; CVTP and BVTP only
// with PGDSIM), the equation tables (PFLAG(2) set and NUMEQ > 0) and the
// complementarity headers CPIN and CPCH (always).
void zgrxt2(int32_t axtunit, std::string_view caller, const axsprelude& p, int32_t pgdsim, vx::fstr errmes);

// Loads the set mappings of module zpzgcom1, after the statement list: NOMF
// mappings (zgallmf "p" with max(NOMF, 1)); for NOMF > 0 their domain sets
// MFDM, codomain sets MFCD (each 1..NUMST) and needed-for letters MFGT,
// NOMF items each, and the postsim flag of each statement of kind "mf" for
// the mapping its IGTN names (1..NOMF); then the values array (zgallmfval
// "p" with 1) and HAVECONVERTEDIINSTOSUMS from CITS ("y" sets it).
void zgrxtmf(int32_t axtunit, const axsprelude& p, vx::fstr errmes);
