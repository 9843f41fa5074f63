// The statement blocks of a model layer, driven by tables of rows.  A block
// carries out its rows strictly in order, once per pass: SET, SUBSET,
// READ/WRITE/DISPLAY and TRANSFER statements through the library's
// executors, FORMULA statements (of a coefficient or of a set) through the
// model's formula routines (or the skip of their record group), the
// allocation of each coefficient at its point in the preliminary pass, the
// zero-divide default taken from a coefficient, and steps of the model
// layer's own (hooks).  After every call it tests ERRMES; on an error it adds
// its own trace line and returns.  The executors are reached through a
// table in the context object, so that tests can put recorders in place.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "models/common/table_store.h"
#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "statements/run_values.h"

namespace vx {

// What carries out each kind of step, with the library's argument lists.
struct block_executors {
  std::function<void(std::string_view caller, int32_t& setno, vx::run_values& rv, vx::fstr errmes)> zgst;
  // Reserves the map space of subset SSNO (small set LITSN) when the pass
  // calls for it.
  std::function<void(int32_t ssno, int32_t litsn, vx::fstr errmes)> subset_slot;
  std::function<void(std::string_view caller, int32_t ssno, vx::run_values& rv, vx::fstr errmes)> zgniss;
  std::function<void(std::string_view caller, int32_t count, vx::run_values& rv, vx::fstr errmes)> zgscrs;
  std::function<void(std::string_view caller, vx::run_values& rv, vx::fstr errmes)> zgtrhd;
  std::function<void(int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes)> ssal1c;
  std::function<void(int32_t unit, int32_t narr, std::string_view lead, vx::fstr filpb, vx::fstr errmes)> skarb;
  // Makes the subset maps hold NEEDED entries (a set formula's flags).
  std::function<void(int32_t needed, int32_t curval, std::string_view dname, vx::fstr errmes)> zgincp;
};

// The one object that a model layer's blocks and formula routines work
// with: the run values that the executors take, the model's store and the
// executors.
struct model_context {
  vx::run_values& rv;
  table_store& store;
  block_executors ex;
};

// The library's executors, allocating into STORE.
block_executors library_executors(table_store& store);

// A formula routine: computes its formula when DOFLAG is not 'n' and reads
// past its record group.
using formula_routine = void (*)(model_context& cx, char doflag, vx::fstr errmes);
// A step of the model layer's own, at its place among the statements; an
// "E" in ERRMES ends the block.
using block_hook = void (*)(model_context& cx, vx::fstr errmes);

enum class row_kind : uint8_t { set, alloc, subset, rwd, transfer, formula, set_formula, zero_divide, hook };

// One step of a block.  OBJECT is the set (documentation only: the
// executor takes it from the record group), the coefficient, the subset or
// the formula's statement number; SMALL the small set of a subset; ROUTINE
// and LHS the routine and left-hand side (coefficient or set name) of a
// formula; HOOK the model's step.
struct block_row {
  row_kind kind = row_kind::set;
  int32_t object = 0;
  int32_t small = 0;
  formula_routine routine = nullptr;
  std::string_view lhs{};
  block_hook hook = nullptr;
};

namespace rows {
constexpr block_row set(int32_t s) { return {row_kind::set, s, 0, nullptr, {}, nullptr}; }
constexpr block_row alloc(int32_t c) { return {row_kind::alloc, c, 0, nullptr, {}, nullptr}; }
constexpr block_row subset(int32_t j, int32_t small) { return {row_kind::subset, j, small, nullptr, {}, nullptr}; }
constexpr block_row rwd() { return {row_kind::rwd, 0, 0, nullptr, {}, nullptr}; }
constexpr block_row transfer() { return {row_kind::transfer, 0, 0, nullptr, {}, nullptr}; }
constexpr block_row formula(int32_t statement, formula_routine f, std::string_view lhs) {
  return {row_kind::formula, statement, 0, f, lhs, nullptr};
}
// A FORMULA statement whose left-hand side is the set SET_NAME.
constexpr block_row set_formula(int32_t statement, formula_routine f, std::string_view set_name) {
  return {row_kind::set_formula, statement, 0, f, set_name, nullptr};
}
// kxinc1's zdzval := element 1 of real coefficient C, except in the second
// and third post-simulation passes.  No record group, no echo.
constexpr block_row zero_divide(int32_t c) { return {row_kind::zero_divide, c, 0, nullptr, {}, nullptr}; }
constexpr block_row hook(block_hook h) { return {row_kind::hook, 0, 0, nullptr, {}, h}; }
}  // namespace rows

// Carries out the rows for the current pass; TRACE is the block's name in
// the error trace ("M00001").
void run_block(model_context& cx, std::span<const block_row> rows, std::string_view trace, vx::fstr errmes);

// A model's statement blocks as the driver calls them, each with the run
// values of the pass and ERRMES: block k (from 1) carries out the k-th list
// of BLOCKS in the library's context over STORE, under the trace name
// "M0000k".  The lists must outlive the blocks.
std::vector<std::function<void(vx::run_values&, vx::fstr)>> statement_blocks(
    table_store& store, std::initializer_list<std::span<const block_row>> blocks);

}  // namespace vx
