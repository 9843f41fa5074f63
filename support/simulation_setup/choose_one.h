// The step that every way of choosing components ends in: all or listed
// components of one named variable are added to the components chosen for a
// role, on the two status strings of a group of variables (components.h):
// the class string (the components that may be chosen, letter CLLET) and
// the chosen string.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// Chooses components of variable VTEXT (found among VNAMES ignoring case,
// and among LEVNAMES with USELEVELS not 0; VNO receives its number).
//
// The group: NV variables with NCOMP components each; OFFS(v) the sum of the
// components of the variables before v.  The letter of component c of v is
// CLSTR(CLOFF + OFFS(v) + c) in the class string and CHSTR(CHOFF + OFFS(v) +
// c) in the chosen string.  CLASS names the class and ROLE the role (at most
// 80 characters) in the messages.
//
// WHICH 'a' chooses all components of the variable (with CLASSON not 0 only
// those whose class letter is CLLET), 's' the NNUM numbers NUMS(NOFF + 1 ..).
// Chosen letters become FINAL, passing through MARK while the report is
// made.  Shock mode (ROLE beginning "shocked", MARK '?', FINAL 'a' or 't')
// works on the letters n, y, a, t: a chosen n becomes N and counts as new, a
// chosen y, a or t becomes A or T (by FINAL) and does not count.
//
// CHCOUNT(v) grows by the components newly chosen (NNEW); NOTNEW counts
// those chosen already.  The list of chosen numbers is printed in lines of
// LINE characters (at most 80).  With SETINFO not 0 a component outside the
// class is named by its text (vxcta2 over VNARG, VARGSETS, STELST, SSZ, ELAD
// and STEL), else by its number.  With POINT not 0 and a Command file in
// use, a refusal first shows statement STMT of the Command-file store with a
// marker at position WORDPOS.
//
// OK 1 when the choice was made.  A refusal (an unknown name, numbers out of
// range or outside the class) changes nothing and gives OK 0 with ERRMES
// blank when the user can be asked again (vxrec), else "E-Unexpected input
// in non-recovery mode".  Trace "CAI1V2".
void cai1v2(int32_t nv, std::span<const int32_t> ncomp, const vx::TextArr& vnames, std::span<const int32_t> offs,
            std::string_view clss, std::string_view role, int32_t cloff, std::string_view clstr, int32_t choff,
            vx::fstr chstr, std::string_view vtext, char which, char final, char mark, int32_t& vno, int32_t noff,
            int32_t nnum, std::span<const int32_t> nums, int32_t classon, char cllet, std::span<const int32_t> clcount,
            std::span<int32_t> chcount, int32_t line, int32_t& nnew, int32_t& notnew, int32_t uselevels,
            const vx::TextArr& levnames, std::span<const int32_t> vnarg, std::span<const int32_t> vargsets,
            int32_t setinfo, const vx::TextArr& stelst, const vx::Arr1<int32_t>& ssz, const vx::Arr1<int32_t>& elad,
            const vx::TextArr& stel, int32_t point, int32_t stmt, int32_t wordpos, int32_t& ok, vx::fstr errmes);

// cai1v2 as the terminal dialogues use it: no levels names, components
// named by number, no statement to point at.  Trace "CHAI1V".
void chai1v(int32_t nv, std::span<const int32_t> ncomp, const vx::TextArr& vnames, std::span<const int32_t> offs,
            std::string_view clss, std::string_view role, int32_t cloff, std::string_view clstr, int32_t choff,
            vx::fstr chstr, std::string_view vtext, char which, char final, char mark, int32_t& vno, int32_t noff,
            int32_t nnum, std::span<const int32_t> nums, int32_t classon, char cllet, std::span<const int32_t> clcount,
            std::span<int32_t> chcount, int32_t line, int32_t& nnew, int32_t& notnew, int32_t& ok, vx::fstr errmes);
