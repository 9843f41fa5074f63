// The element phase of a SET statement: once the size of the set is known
// and its block in kxinc3::st.stel has room, its names are produced by the
// record's ELST: read from a Header Array file and checked ("r"), generated
// from an intertemporal stem ("i"), copied ("="), a product ("p"), picked by
// a condition ("F"), a set expression ("E") or ranked ("R"); fixed names
// ("f") are in place already and unknown ones ("u") stay unknown.
//
// Names read from a file are checked in the strict style (SERTAB on: a
// letter first, then letters, digits, "_" and "@") or the flexible one;
// blank names and names equal ignoring case are refused in both.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "statements/run_values.h"
#include "statements/statement_records.h"

namespace vx {

// Produces the names of set SETNO (its size SSZ(SETNO) and ELAD(SETNO) are
// set) from record R and sets STIST(SETNO): START for an intertemporal set
// with generated names, else 0.  NFOUND is the number of names at the
// record's header on the current read file RV.rdun (ELST "r").  CALLER as
// for zgst.  Errors start their trace with "ZGST".
void make_element_names(std::string_view caller, int32_t setno, const set_record& r, int32_t start, int32_t nfound,
                        const run_values& rv, fstr errmes);

// Checks of the numbers a SET record uses as indices, each an internal
// error "E-Unexpected " and FIELD (trace "ZGST"): a set number whose size is
// known; a subset number whose map of the SSZ(SET) condition flags lies
// within SSMP (B receives its start).
bool set_operand_ok(int32_t set, std::string_view field, fstr errmes);
bool condition_map_ok(int32_t subset, int32_t set, int32_t& b, fstr errmes);

// Whether the names of set S are the Auxiliary Table file's alone: a set
// of the model with fixed names (ELST "f"), or a set expression of the
// model whose sets all have such names.
bool names_from_table(int32_t s);
// After a report that the names of set S disagree with others: when they
// are the Table file's alone, the line that says so, naming the file.
void say_names_from_table(int32_t s);

}  // namespace vx
