// The choice of variables and components for a role from the Command file:
// statements that begin with the role's keyword and list % words, set
// patterns, variables with arguments, and variables with or without
// component numbers, ended by ";" (a subtotal's list by "=" and its
// description).  They are applied to the components offered for the role
// and give the chosen components as a component list and a status string.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "simulation_setup/choose_interactive.h"

// The Command-file store as its six arguments.
namespace vx {
struct cm_store {
  int32_t mmcmch = 0;
  const Arr1<char>* cmch = nullptr;
  int32_t mmcm = 0;
  Arr1<int32_t>* cmst = nullptr;
  const Arr1<int32_t>* cmen = nullptr;
  int32_t ncm = 0;
};
// The store of module vxcm.
cm_store vxcm_store();
}  // namespace vx

// Consumes the statements that begin with KEYWORD (one per call when
// KEYWORD is "subtotal") and applies them to the choice CH: CH.WORD is the
// class word, the offered and chosen lists and strings are CH's; CH.DESCR
// is set to the role text (KEYWORD, or "summed over" for a subtotal).
// Without a statement DEFLT decides: 'a' the offered components, 'n' none,
// 'd' the default list DFCOUNT, DFTOT, DFLIST, '?' an error.  Component
// numbers typed after a name are read into NUMS (capacity MMCOMP, named
// "MMCOMP").  With USELEVELS a variable may also be named by its levels name
// in LEVNAMES.  A subtotal's description goes to DESCR.  CH.TOTAL receives
// the number chosen.  Trace "CMCHSS".
void cmchss(vx::choice& ch, std::string_view keyword, char deflt, std::span<const int32_t> dfcount, int32_t dftot,
            std::span<const int32_t> dflist, int32_t uselevels, const vx::TextArr& levnames, int32_t mmcomp,
            std::span<int32_t> nums, const vx::cm_store& cm, vx::fstr descr, vx::fstr errmes);

// Reads the set-argument list that begins in the word of statement STMT at
// statement position POS (from its "(" on) and goes on over as many words
// as it needs; ENDPOS receives the position after the last word used.  The
// arguments are those of clas (element names only with ELEMOK, at most
// MAXARG).  Trace "CMGAS".
void cmgas(int32_t stmt, int32_t pos, int32_t& endpos, int32_t setdim, int32_t numst, const vx::TextArr& setnames,
           int32_t elemok, int32_t maxarg, int32_t& narg, std::span<int32_t> argset, vx::TextArr& argtxt,
           const vx::cm_store& cm, vx::fstr errmes);

// Reads the variable name at statement position POS of statement STMT into
// NAME and, when numbers follow, the component numbers into NUMS(1..NNUM)
// (capacity LIMIT, named LIMNAME; SORTED as clcmp2): WHICH 'a' without
// numbers, 's' with them.  ENDPOS receives the position of the first word
// not used.  Trace "CMGVCL".
void cmgvcl(int32_t stmt, int32_t pos, int32_t& endpos, vx::fstr name, char& which, int32_t nv,
            const vx::TextArr& vnames, std::span<const int32_t> ncomp, int32_t uselevels, const vx::TextArr& levnames,
            int32_t limit, std::string_view limname, std::span<int32_t> nums, int32_t& nnum, int32_t& sorted,
            const vx::cm_store& cm, vx::fstr errmes);
