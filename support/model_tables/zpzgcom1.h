// Module zpzgcom1: the set mappings of the model.  Per mapping its domain
// and codomain set numbers and the letter of the kind of program that needs
// its values ("t" a generated program, "g" the interpreter), with a few
// per-mapping flags, and one growing integer array for the mapping values.
//
// The memory layout sizes the values array before the preliminary pass and
// again before the first post-simulation pass.  The driver loads the
// mappings from the Auxiliary Table file at start-up (zgrxtmf,
// aux_tables.h); the statement layer adds mappings (table::zpaddmf) and
// looks them up (findmfnumber).
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace zpzgcom1 {

struct state {
  // Mappings 1..nummf are in use; the per-mapping arrays have mmnmf entries.
  int32_t nummf = 0, mmnmf = 0;
  vx::Arr1<int32_t> mfdomain, mfcodomain;
  vx::TextArr mfneededforzgorkx, mfneededhere, mfpostsim, mfvalueschecked;
  // -1 after allocation and at the start of the preliminary pass.
  vx::Arr1<int32_t> mfskippos;
  // Values of the needed mappings; -1 marks a value not stored.  Entries
  // 1..topmfvaluesarray are in use.
  int32_t dimmfvaluesarray = 0, topmfvaluesarray = 0;
  vx::Arr1<int32_t> mfvaluesarray;
  // Flags (0/1): no mappings to do in the first pass; header CITS said "y".
  int32_t mfalldonefstpas = 0, haveconvertediinstosums = 0;
  // Set when the argument-list parser is to write each index-in-set test
  // as a sum over an intersection set; nothing in these programs sets it.
  int32_t convertiinstosums = 0;
};
inline vx::module_state<state> st{"zpzgcom1"};
inline void reset() { st.reset(); }

// The six per-mapping arrays with N entries: "p" allocates; "d" keeps the
// old entries, "dnc" does not; with any letter but "p" and N not above
// MMNMF nothing is done.  New entries are zero or blank.  The new arrays are
// made before the old ones are let go: a failure ("E-Insufficient memory")
// leaves MMNMF and the mappings as they were.  NMIN is not used.
void zpalmf(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);
// The per-mapping arrays (zpalmf with max(N, 1)) and MFSKIPPOS, made anew
// with every entry -1.
void zgallmf(std::string_view action, int32_t n, vx::fstr errmes);
// MFVALUESARRAY with max(N, 1) entries, every new entry -1: "p" allocates
// (topmfvaluesarray 0); "d" keeps entries 1..topmfvaluesarray (N below it
// is an internal error) and, when the memory cannot be had, leaves the
// values as they were.
void zgallmfval(std::string_view action, int32_t n, vx::fstr errmes);

// The first mapping 1..NUMMF with the domain and codomain sets and the
// needed-for letter (trailing blanks ignored): FOUND 1 and its NUMBER, or
// FOUND 0 and NUMBER 0.  ERRMES is not changed.
void findmfnumber(int32_t domain, int32_t codomain, std::string_view neededfor, int32_t& found, int32_t& number,
                  vx::fstr errmes);

}  // namespace zpzgcom1
