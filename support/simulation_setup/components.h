// Choices of components over a group of variables, and the numbering and
// texts of components.
//
// A group has NV variables; variable v has NCOMP(v) components (0 allowed:
// it takes no room).  A component of a variable over sets of sizes S1..Sn
// at element positions P1..Pn is numbered 1 + (P1 - 1) + S1 (P2 - 1) + ...:
// the first argument varies fastest; a variable without arguments has the
// one component 1.
//
// A choice has two forms:
//   status string   one letter per component, variable 1 first, from
//                   position START: the letter of component c of v stands
//                   at START + NCOMP(1) + ... + NCOMP(v - 1) + c - 1;
//   component list  COUNT(v) chosen components per variable (0 none,
//                   NCOMP(v) all) and LIST(1..TOTAL) holding, for each
//                   variable chosen only in part, its component numbers in
//                   variable order.  TOTAL counts entries, not components.
// Every routine that appends to a list checks the new length with incpar,
// under the capacity's name, before it stores.  The complement of a list,
// opptr, stands with the model-file records (header_arrays).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// Writes a component list into STRING: with KEEP 0 the group's NCTOT
// letters from START are first set to FILL; then every chosen component
// gets LETTER.  START + NCTOT - 1 beyond LENGTH is location "E 1 110"; so is
// a variable or a list entry that would write outside the group's letters.
// Trace "SSLTC2".
void ssltc2(int32_t keep, char letter, char fill, std::span<const int32_t> count, std::span<const int32_t> list,
            std::span<const int32_t> ncomp, int32_t nctot, int32_t nv, int32_t length, int32_t start, vx::fstr string,
            vx::fstr errmes);
// ssltc2 with KEEP 0.  Trace "SSLTC".
void ssltc(char letter, char fill, std::span<const int32_t> count, std::span<const int32_t> list,
           std::span<const int32_t> ncomp, int32_t nctot, int32_t nv, int32_t length, int32_t start, vx::fstr string,
           vx::fstr errmes);

// Reads the components carrying LETTER out of STRING (from START) into
// LIST(LOFF + 1 ..) and TOTAL: a variable whose letters are all equal has no
// entries (its count is all or none); the others get their components in
// increasing order, each stored after incpar(LOFF + TOTAL, LIMIT, LIMNAME).
// The count of each variable must equal EXPECT(COFF + v), else "E-Count
// mismatch" (internal error).  Trace "SSCTL".
void ssctl(char letter, int32_t start, std::string_view string, int32_t nv, std::span<const int32_t> ncomp,
           int32_t coff, std::span<const int32_t> expect, int32_t limit, std::string_view limname, int32_t loff,
           std::span<int32_t> list, int32_t& total, vx::fstr errmes);

// Copies COUNT(1..NV), TOTAL and LIST(1..TOTAL) into the second list.
void eqptr(int32_t nv, std::span<const int32_t> count, int32_t total, std::span<const int32_t> list,
           std::span<int32_t> count2, int32_t& total2, std::span<int32_t> list2);
// Nothing chosen: COUNT(1..NV) and TOTAL 0.
void zroptr(int32_t nv, std::span<int32_t> count, int32_t& total);
// Chooses every one-component variable that the class offers (CLASSCOUNT
// 1): COUNT(v) 1 for those, else 0; TOTAL 0; NMACRO the number chosen.
void mcptr(int32_t nv, std::span<const int32_t> ncomp, std::span<const int32_t> classcount, std::span<int32_t> count,
           int32_t& total, int32_t& nmacro);

// The element positions ARGPOS(1..NARG) of component CMPNO over sets of
// sizes SETSZ(1..NARG).  NARG above 7 is "E-NARG too big"; NARG 0 or less
// gives nothing.  Every failure is an internal error.  Trace "VXCNTA".
void vxcnta(int32_t cmpno, int32_t narg, std::span<const int32_t> setsz, std::span<int32_t> argpos, vx::fstr errmes);

// The linear position of the indices INDICES(1..NARG) in an array of
// extents SIZES: FASTIN 'f' first index fastest (up to 10 indices), 'l'
// last index fastest (up to 7).  NARG 0 gives 1.  NARG above MMARG (the
// caller's dimension) and other failures are internal errors, and give 0.
// Trace "VXPARG".
int32_t vxparg(char fastin, int32_t mmarg, int32_t narg, std::span<const int32_t> sizes,
               std::span<const int32_t> indices, vx::fstr errmes);

// The set names of NARG arguments in parentheses, such as (REG,COM): name i
// is NAMES(SETNO(IST + i - 1)) up to its last non-blank, separated by the
// first character of SEP.  OUTLEN 0 for NARG 0 or less.  No room in OUT is
// location "E 3 110"; a set number outside NAMES is an internal error.
// Trace "VXAGST".
void vxagst(int32_t narg, std::span<const int32_t> setno, int32_t ist, const vx::TextArr& names, std::string_view sep,
            vx::fstr out, int32_t& outlen, vx::fstr errmes);

// The text name(args) of component CMPNO of variable VCNO of a group of NV:
// names VNAMES (read on 20 characters), argument counts VNARG, argument sets
// VARGSETS packed in variable order; set tables STELST, SSZ, ELAD and
// element names STEL.  A variable without arguments is its bare name, one
// argument gives name(a), more name(a,b).  VCNO outside 1..NV is "E-VCNO
// out of range"; an argument set outside the set tables is an internal
// error; a text longer than OUT is "E-CHAR too short".  Trace "VXCTA2".
void vxcta2(int32_t vcno, int32_t cmpno, int32_t nv, const vx::TextArr& vnames, std::span<const int32_t> vnarg,
            std::span<const int32_t> vargsets, const vx::TextArr& stelst, const vx::Arr1<int32_t>& ssz,
            const vx::Arr1<int32_t>& elad, const vx::TextArr& stel, std::string_view sep, int32_t quote, vx::fstr out,
            int32_t& outlen, vx::fstr errmes);

// The text name(args) of a component of object NO from the model tables:
// KIND "cs" coefficient, "va" variable, "vb" backsolved or "vc" condensed
// variable (two characters compared).  With BYNUMBER not 0 the component is
// CMPNO (0: the set form such as v(REG,COM)); with BYNUMBER 0 the element
// positions are P(1..7), those beyond the object's arguments ignored.  The
// name is read on 15 characters.  An argument set outside 1..NUMST is an
// internal error, as are an object number outside its table, an unknown
// KIND ("E-Unexpected CSVCTP:" and the KIND), a negative CMPNO ("E-Unexpected
// Cmpno") and one beyond the object's size ("E-CMPNO out of range", after
// two lines naming it); a text longer than OUT is "E-CHAR too short".
// Trace "ZGCVAC".
void zgcvac(std::string_view kind, int32_t no, int32_t bynumber, int32_t cmpno, const vx::FixArr1<int32_t, 7>& p,
            std::string_view sep, int32_t quote, vx::fstr out, int32_t& outlen, vx::fstr errmes);

// The position in the set that argument K must range over of position POS
// of the set written for it, through the argument's chain of subset
// relations: CHAIN(CHAINSTART(K) + 1 .. CHAINSTART(K + 1)), the last
// argument's ending at CHAINEND.  K beyond NARG gives 1; ARGSET(K) < 0 gives
// ARGVAL(K).  An intertemporal set written (STTP "i") adds the relations'
// offsets SSIOS; any other maps through SSMP from SSMPST of each relation
// (SSMPUSED entries used).  Failures ("E-Bad LEVEL", "E-Bad SSIOS POS",
// "E-Bad POS1", "E-Bad SSMP POS") are internal errors.  Trace "CLCMA1".
void clcma1(int32_t pos, int32_t k, const vx::Arr1<int32_t>& ssmpst, const vx::TextArr& sttp, int32_t numss,
            const vx::Arr1<int32_t>& ssios, int32_t narg, std::span<const int32_t> argset,
            std::span<const int32_t> argval, int32_t ssmpused, const vx::Arr1<int32_t>& ssmp,
            std::span<const int32_t> chainstart, int32_t chainend, std::span<const int32_t> chain, int32_t& out,
            vx::fstr errmes);
