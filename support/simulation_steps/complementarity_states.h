// The states of the components of one complementarity: a variable X held
// above a lower bound L, below an upper bound U, or between both,
// complementary to an expression E.  With d = X - E, a component is in
// state 1 (X at L) when d < L, state 3 (X at U) when d > U, and state 2 (E
// is zero) between them.  zgcps1 classifies the components before and
// after a step, run or simulation, judges how accurately the states hold
// and reports; it is called once for each complementarity i = 1 to NUMCP
// with the same action.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

// The number of components whose state differs before and after, over all
// complementarities of one round of calls (cleared when i is 1).
namespace zgcps1_saved {
struct state {
  int32_t nstch = 0;
};
inline vx::module_state<state> st{"zgcps1_saved"};
inline void reset() { st.reset(); }
}  // namespace zgcps1_saved

namespace vx {

// One bound of a complementarity: its number (a bound written as a number),
// whether it is a levels variable and then the condensed index of that
// variable and of its bound-diff variable (X minus the bound; 0 when there
// is none).
struct cp_bound {
  float value = 0.0f;
  int32_t levels = 0, levc = 0, diffc = 0;
};

// The condensed system: the NUMCVC condensed variables with their numbers of
// components, component offsets (components of the variables before), the
// exogenous, endogenous and shocked counts (changed by "acc"), names and
// type letters (TYPES(v), "p" a percentage-change variable); the argument
// tables of their component texts (as vxcta2 takes them); the closure
// string CPXNAP ("x"/"n") and the shock string CPSHAP ("y"/"n") over all
// their components; and the shock values in component order with their
// count and capacity (changed by "acc").
struct cp_system {
  int32_t numcvc = 0;
  std::span<const int32_t> cvcncp, offset;
  std::span<int32_t> excmp, endcmp, shcomp;
  const TextArr* names = nullptr;
  std::string_view types;
  std::span<const int32_t> vnarg, vargsets;
  const TextArr* stelst = nullptr;
  const Arr1<int32_t>* ssz = nullptr;
  const Arr1<int32_t>* elad = nullptr;
  const TextArr* stel = nullptr;
  fstr cpxnap, cpshap;
  std::span<float> shock;
  int32_t* tshock = nullptr;
  int32_t mmshk = 0;
};

// One complementarity as zgcps1 sees it.
struct cp_one {
  std::string_view action;  // "acc", "end-step", "end-subint", "end", "rep-states"
  std::string_view name;    // 20 characters
  int32_t i = 0, numcp = 0;
  char bound = 'L';                 // "L" lower only, "U" upper only, "B" both
  char lbkind = 's', ubkind = 's';  // "s" a number, "a" the bound vectors
  cp_bound lb, ub;
  int32_t nc = 0;  // number of components
  // NC values each; the bound vectors of bounds of kind "a" only, the POST
  // vectors not for "rep-states".
  std::span<const float> varpre, exppre, varpost, exppost, lbpre, ubpre, lbpost, ubpost;
  int32_t varc = 0, expc = 0, dumc = 0;  // condensed indices of X, E, the dummy
  std::string_view coefname;             // the coefficient of X's values (12 characters)
  float target = 0.0f;                   // the value E must reach in the accurate run
  int32_t offset = 0;                    // of this complementarity in kxcomp's CPCST
  int32_t step = 0;
  std::span<const int32_t> list;  // X's component numbers (within X's variable)
  std::span<float> slc;           // "end": 8 (10 with both bounds) x NC values
  int32_t hdrdone = 0, statesfree = 0;
  float eactol = 0.0f, bactol = 0.0f;  // CPEACTOL(i), CPBACTOL(i)
};

}  // namespace vx

// The states of complementarity C before (PRE) and after (POST), and:
//   "end-step"   reports state changes within the step and keeps in cpdbl1
//                the smallest fraction of the step at which one occurs; at
//                step 1 warns of inaccurate pre-simulation states; after the
//                last complementarity decides whether the step is redone
//                (cplog2 word 1, cplog3 word 1);
//   "acc"        keeps the final states of the approximate run in CPCST and
//                swaps the closure so that the accurate run ends in them,
//                inserting a shock per swapped component;
//   "end-subint" compares the states with those of the approximate run and
//                checks the bounds;
//   "end"        compares the states with the pre-simulation states, checks
//                the bounds and fills the SLC values;
//   "rep-states" lists the pre-step states.
// PROBLEM is set when a comparison or bound check fails ("end-subint",
// "end"; cleared when i is 1).  A summary of the changes follows.  A warning
// leaves ERRMES beginning "W-".  Trace "ZGCPS1".
void zgcps1(const vx::cp_one& c, vx::cp_system& s, int32_t& problem, vx::fstr errmes);
