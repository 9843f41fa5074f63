// The complementarity bookkeeping of a simulation: zgcpsc, which walks the
// complementarities for one action, and its pieces: the copies of
// a coefficient's current, updated and levels values into work arrays
// (zgctri, zgutv, zgcplv), the decoding of the action word, the reading of
// one complementarity's bounds from CPCHAR and CPINT, the checks of its
// variables against the condensed system and the closure, the element-order
// report, the headers of the SLC file's complementarity records and the
// verdict after a subinterval or the whole simulation.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "simulation_steps/complementarity_states.h"

// The current values of coefficient N into ARRAY (capacity SIZE) from
// position POS on, through the coefficient store, in a generated program
// (zgbas1 iszgprog); otherwise nothing.  POS is not advanced.  Trace
// "ZGCTRI".
void zgctri(int32_t, int32_t, int32_t n, int32_t size, std::span<float> array, int32_t pos, int32_t, int32_t, int32_t,
            vx::fstr errmes);

// The same for the updated values of coefficient N.  Trace "ZGUTV".
void zgutv(int32_t, int32_t, int32_t n, int32_t size, std::span<float> array, int32_t pos, vx::fstr errmes);

// The levels values of the levels variable held by coefficient N (CSDIF(N),
// which must be positive) into WORK(POS + 1) to WORK(POS + NC), SIZE being
// WORK's capacity.  VCLEV holds, variable after variable, the components of
// the NV variables with status (VCSTAT) "c" or "b" that have a coefficient
// (VCCOEF(v) nonzero), NCOMP(v) each.  With PICK the components LIST(1..NC)
// of the variable are taken, otherwise its first NC.  Trace "ZGCPLV".
void zgcplv(int32_t n, int32_t pick, int32_t nc, int32_t, std::span<const float> vclev, int32_t size,
            std::span<float> work, int32_t pos, int32_t, std::span<const int32_t> csdif, int32_t, int32_t nv,
            std::string_view vcstat, std::span<const int32_t> ncomp, std::span<const int32_t> vccoef, int32_t,
            std::span<const int32_t> list, vx::fstr errmes);

namespace vx {

// The action words of the complementarity processing.
enum class cp_action { none, acc, end_step, end_subint, end, rep_states };

// ACTION by its first 3, 8, 10, 3 and 10 characters, tried in the order
// "acc", "end-step", "end-subint", "end", "rep-states" (so "end-step..." is
// not "end"); another word is none.
cp_action cp_decode(std::string_view action);

// The condensed index of variable V: the number of variables 1 to V whose
// status letter is "c" (0 when V is out of 1..VCSTAT's length).
int32_t cp_condensed(std::string_view vcstat, int32_t v);

// The bounds of one complementarity as its CPCHAR text (63 characters) and
// its CPINT rows 5 and 6 give them: which exist ("L", "U", "B"), their kinds
// ("s" a number, "a" a coefficient), the numbers, the bound coefficients and,
// for a coefficient holding a levels variable, that variable (CSDIF of the
// coefficient) and its condensed index.
struct cp_bounds {
  char bound = 'L', lbkind = 's', ubkind = 's';
  std::string name;  // 20 characters
  bool lower = false, upper = false;
  float lbvalue = 0.0f, ubvalue = 0.0f;
  int32_t lbcoef = 0, ubcoef = 0;  // kind "a"
  int32_t lbvar = 0, ubvar = 0;    // levels variable of the bound coefficient, 0 none
  int32_t lbvarc = 0, ubvarc = 0;  // its condensed index
};

// Reads the bounds.  A number that cannot be read is "E-Error converting LB
// to real" (or UB); a kind other than "s" or "a" is "E-Unexpected CPLBT0 "
// (or CPUBT0) with the letter; a bound coefficient outside 1..NUMCS or a
// levels variable outside 1..NUMVC is an internal error naming it.  Trace
// "ZGCPSC".
cp_bounds cp_read_bounds(std::string_view cpchar, int32_t lbcoef, int32_t ubcoef, std::span<const int32_t> csdif,
                         int32_t numcs, std::string_view vcstat, fstr errmes);

// Variables of one complementarity that must be in the condensed system:
// X, E and the dummy with status "c"; a bound's levels variable "c" or "b"
// and its bound-diff variable "c".  Otherwise the two lines and "E-Var assoc
// with complementarity not in condensed".  Variable numbers outside
// 1..VCSTAT's length are an internal error naming them.  Trace "ZGCPSC".
void cp_check_condensed(int32_t var, int32_t exp, int32_t dum, const cp_bounds& b, int32_t lbdiff, int32_t ubdiff,
                        std::string_view vcstat, fstr errmes);

// The closure check at step 1 of "end-step": components LIST(1..NC) of the
// variable X (condensed component offset VAROFF) and components 1..NC of
// the expression variable (EXPOFF) must be endogenous ("n" in CPXNAP),
// components 1..NC of the dummy (DUMOFF) not shocked ("y" in CPSHAP).  All
// three are reported, then "E-Problem with closure/shocks and
// complementarities".  Trace "ZGCPSC".
void cp_check_closure(std::string_view name, std::string_view varname, std::string_view expname,
                      std::string_view dumname, std::span<const int32_t> list, int32_t nc, int32_t varoff,
                      int32_t expoff, int32_t dumoff, std::string_view cpxnap, std::string_view cpshap, fstr errmes);

// The report of a coefficient of complementarity NAME (the variable's or a
// bound's: WHAT "Variable", "Lower Bound" or "Upper Bound") whose argument
// subsets list their elements in another order than the complementarity's
// sets, NARG of them; ends with "E-Element order problem for a
// Complementarity".  Trace "ZGCPSC".
void cp_element_order(std::string_view name, std::string_view what, std::string_view coefname, int32_t narg,
                      fstr errmes);

// When CPCST is not yet allocated: DCPCST, the sum over the complementarities
// of the components of the condensed expression variable (CPINT(4, i)),
// with CVCNCP the components per condensed variable; CPCST allocated with
// DCPCST letters and kept for the run.  An expression variable outside
// 1..VCSTAT's length or not condensed is an internal error naming it; a
// failed allocation "E-Insufficient memory".  Trace "ZGCPSC".
void cp_alloc_cpcst(std::string_view vcstat, std::span<const int32_t> cvcncp, fstr errmes);

// The closure strings from the closure lists over the NUMCVC condensed
// variables (NCTOT components): CPXNAP "x" for the exogenous list (EXCMP,
// EXLST), "n" elsewhere; CPSHAP "y" for the shocked list (SHCOMP, SHLST),
// "n" elsewhere.  Trace "ZGCPSC".
void cp_closure_strings(int32_t numcvc, std::span<const int32_t> cvcncp, int32_t nctot, std::span<const int32_t> excmp,
                        std::span<const int32_t> exlst, std::span<const int32_t> shcomp, std::span<const int32_t> shlst,
                        fstr cpxnap, fstr cpshap, fstr errmes);

// Where the values of one complementarity's coefficients are: the current
// values (RCMEM), the updated values (UCMEM) and their extrapolation
// (kxinc7 ucmemextrap, same positions as UCMEM), and the levels values with
// the tables zgcplv reads.
struct cp_memories {
  std::span<const float> rcmem, ucmem, ucmemextrap, vclev;
  std::span<const int32_t> csdif;
  int32_t nv = 0;
  std::string_view vcstat;
  std::span<const int32_t> ncomp, vccoef;
};

// The PRE and POST vectors (NC values each) of coefficient N for action A,
// its values starting at RST in RCMEM and UST in UCMEM, at its components
// LIST(1..NC) or, LIST empty, 1..NC:
//   an ordinary coefficient (CSDIF 0): the current values for both;
//   a levels variable: PRE the levels values at the start (zgcplv) for
//   "acc", "end-subint", "end", else the current values; POST the updated
//   values for "acc", "end-step", the extrapolated ones for "end-subint",
//   "end", none for "rep-states";
//   a negative CSDIF: the internal error CSDIFMSG.
// A position outside its memory is an internal error naming it.  Trace
// "ZGCPSC".
void cp_values(cp_action a, const cp_memories& m, int32_t n, int32_t rst, int32_t ust, std::span<const int32_t> list,
               int32_t nc, std::span<float> pre, std::span<float> post, std::string_view csdifmsg, fstr errmes);

// The summary headers printed before the complementarities are walked:
// "end-subint" (only with NSUBINT above 1 or AUTOACC; HDRDONE tells whether
// it was printed), "end" and "rep-states".
void cp_headers(cp_action a, int32_t nsubint, int32_t autoacc, int32_t& hdrdone, fstr errmes);

// The closing lines of "rep-states".
void cp_rep_states_end(fstr errmes);

// The SLC record of complementarity I named NAME (20 characters): its
// header "C001", coefficient name (the first 12 characters) and long name
// ("Complementarity " and the name, padded to 70); the "$CPINFO" elements
// (12 characters each) for the bounds that exist, in the order of debug
// switch 181 when DEBUG181.
std::string cp_header(int32_t i);
std::string cp_coefname(std::string_view name);
std::string cp_longname(std::string_view name);
std::vector<std::string> cp_cpinfo(bool lower, bool upper, bool debug181);

// The sets of a complementarity for its SLC record: NARG sets given by
// number (SETS), with the set tables (names STNM, sizes SSZ, element
// letters STELST, element addresses ELAD into the element names STEL).
struct cp_sets {
  int32_t narg = 0;
  std::span<const int32_t> sets;
  const TextArr* stnm = nullptr;
  std::span<const int32_t> ssz;
  const TextArr* stelst = nullptr;
  std::span<const int32_t> elad;
  const TextArr* stel = nullptr;
};

// Writes the SLC record of complementarity I named NAME to UNIT: the sets,
// then "$CPINFO" with the elements of cp_cpinfo, and VALUES (NC values per
// element, the sets varying fastest).  More than 6 sets is "E-ACDIM=7 so
// cannot write CPINFO to SLC file"; a set number outside the tables or an
// element name beyond the room of the element names (those of all the
// sets plus 10) is an internal error naming it.  Trace "ZGCPSC".
void cp_write_slc(int32_t unit, int32_t i, std::string_view name, const cp_sets& s, bool lower, bool upper,
                  bool debug181, std::span<const float> values, fstr errmes);

// NC, or the padded size (the sizes raised to at least 1), of the
// complementarity's sets, in 64 bits; -1 when it cannot be held in a 32-bit
// count of the work array's values (8 or 10 per component).
int64_t cp_size(std::span<const int32_t> sizes, bool padded);

// The verdict after "end-subint" or "end" when some complementarity had a
// problem (ANYPROBLEM): with AUTOACC the subinterval is shortened (SUBINTOK
// 0); after an approximate run (ACCURATE) the run stops ("E-Problem with
// accurate simulation", noting a kept Solution file when KEEPSLN) when
// state/bound errors are fatal (cplog6), otherwise warns ("W-..."); without
// an approximate run the same with "E-/W-Need to do approx and accurate
// runs".  Trace "ZGCPSC".
void cp_verdict(int32_t anyproblem, int32_t accurate, int32_t autoacc, int32_t& subintok, int32_t keepsln, fstr errmes);

// After the last complementarity at "end": the SLC file (zgslc1 word 1),
// when SLCOPEN, is noted in the Report file and closed keeping it (zgslc1
// word 3 set), or closed and deleted when zgslc2 word 1 says so; zgslc1
// word 2 becomes 0.  Trace "ZGCPSC".
void cp_close_slc(int32_t slcopen, fstr errmes);

// After "acc": the shock work file SWKU rewound, positioned after the
// record labelled "SHCI", and the TSHOCK shock values written as counted
// records (MAXREC bytes at most) with the lead field four blanks.  Trace
// "ZGCPSC".
void cp_write_shci(int32_t swku, std::span<const float> shock, int32_t tshock, int32_t maxrec, fstr errmes);

}  // namespace vx

namespace vx {

// The model's tables as zgcpsc reads them.
struct cp_tables {
  // The coefficient memories: capacity and contents of the current values
  // (RCMEM) and the updated values (UCMEM), and the extrapolated updated
  // values (laid out as UCMEM).
  int32_t drcmem = 0, ducmem = 0;
  std::span<float> rcmem, ucmem;
  std::span<const float> ucmemextrap;
  // Sets: names, types, element letters, sizes, element addresses into the
  // element names; the subset relations and their maps (as clcmpa takes
  // them).
  const TextArr *stnm = nullptr, *sttp = nullptr, *stelst = nullptr, *stel = nullptr;
  const Arr1<int32_t>*ssz = nullptr, *elad = nullptr;
  int32_t numss = 0, ssmpused = 0;
  const Arr1<int32_t>*ssltsn = nullptr, *ssbgsn = nullptr, *ssios = nullptr, *ssmpst = nullptr, *ssmp = nullptr;
  // Coefficients 1..NUMCS: names (12 characters), numbers of arguments,
  // start of each argument list in CSSTN (the lists packed in coefficient
  // order), the levels variable each holds (CSDIF, 0 none) and the start of
  // each in RCMEM and in UCMEM.
  int32_t numcs = 0;
  const TextArr* csnam = nullptr;
  std::span<const int32_t> csnind, csstnp, csstn, csdif, csrcst, csucst;
  // Variables 1..NUMVC: status letters, numbers of components, the
  // coefficient of each (0 none) and the levels values of the condensed and
  // backsolved variables that have one.
  std::string_view vcstat;
  std::span<const int32_t> ncomp, vccoef;
  std::span<const float> vclev;
  // The exogenous, endogenous and shocked component lists (their counts per
  // condensed variable are in the condensed system), capacity MMLIST.
  int32_t mmlist = 0;
  std::span<int32_t> exlst, endlst, shlst;
  int32_t *texlst = nullptr, *tndlst = nullptr, *tshlst = nullptr;
  // Capacity of the component list of one coefficient.
  int32_t mmcomp = 0;
};

// The run as the caller sees it: the step just completed (1 the first), the
// number of subintervals, whether this is the accurate run after an
// approximate one, automatic accuracy, whether states may change over the
// simulation, whether the SLC file is being written, the unit of the shock
// work file, and whether the Solution file is kept after an error.
struct cp_run {
  int32_t step = 0, nsubint = 1, accurate = 0, autoacc = 0, statesfree = 0, slcopen = 0, swku = 0, keepsln = 0;
};

}  // namespace vx

// The complementarity bookkeeping of a simulation for ACTION ("acc",
// "end-step", "end-subint", "end", "rep-states"; another word is "E-Unexpected
// ACTION"): for each complementarity of kxcomp, its bounds read and its
// variables checked against the condensed system, the values of the
// variable, the expression and the bounds before and after gathered, at step
// 1 of "end-step" the closure checked, and zgcps1 called with them over the
// condensed system S; at "end" its SLC record written (for the first 999
// only, whose header names differ: a warning tells of the others).  Then "end" closes
// the SLC file, "acc" rebuilds the component lists from the closure strings
// and writes the accurate run's shocks after "SHCI", "rep-states" prints its
// closing lines, and "end-subint" and "end" give the verdict (SUBINTOK 0
// when the subinterval must be redone).  With cinril word 1 set the values
// are read where the coefficients keep them in RCMEM and UCMEM; otherwise
// they are copied there from position 1 through zgctri and zgutv.  Trace
// "ZGCPSC".
void zgcpsc(std::string_view action, const vx::cp_run& run, int32_t& subintok, vx::cp_tables& t, vx::cp_system& s,
            vx::fstr errmes);
