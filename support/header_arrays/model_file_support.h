// The forms of the simulation set-up that the model-file records of the
// Header Array files use: the numbering of the sets that are not
// post-simulation sets, the complement of a pointer list, the variable and
// set lists, the number of element names and the sizes on an Equations or
// Solution file, and the report of an old file's model.  They live with
// the records; the simulation set-up builds on them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/fixed_text.h"

// ORDINALS(1..N) from the post-simulation flags FLAGS(1..N): "y" gives 0,
// "n" the next number of a count from 1.  DIM is not used.
void zgords(int32_t dim, int32_t n, const vx::TextArr& flags, std::span<int32_t> ordinals, vx::fstr errmes);

// The complement of a pointer list of NV variables of NCOMP components:
// COUNT2(v) = NCOMP(v) - COUNT(v), and for a variable whose count lies
// strictly between 0 and NCOMP(v) the components not in its entries of
// LIST, in increasing order, appended to LIST2 (at most MMLIST entries).
// WORK holds at least the largest NCOMP integers.  TOTAL and MMCOMP are not
// used.
void opptr(int32_t nv, std::span<const int32_t> ncomp, std::span<const int32_t> count, int32_t total,
           std::span<const int32_t> list, int32_t mmlist, int32_t mmcomp, std::span<int32_t> count2, int32_t& total2,
           std::span<int32_t> list2, std::span<int32_t> work, vx::fstr errmes);

// The variable list (VARS, and VNCP in "ha"): NV names of 15 characters
// and their numbers of components, DIM declared (CAPNAME in the capacity
// message), and the largest number of components.  With KNOWN 0 the write
// type is read from the file.
void rdvars(int32_t unit, int32_t known, std::string_view wtype, int32_t dim, std::string_view capname,
            int32_t& maxcomp, int32_t& nv, vx::TextArr& names, std::span<int32_t> ncomp, vx::fstr errmes);

// The sizes on an Equations or Solution file: the number of variables and
// their largest number of components, the number of sets (STNM) and of
// element names, the size of VCAR, the number of subsets and the size of
// SSMP, with the flags of what is present.  A size of an array that is not
// on the file is -1.
void rdneqsl(int32_t unit, int32_t known, std::string_view wtype, int32_t& nvar, int32_t& nvcar, int32_t& maxcomp,
             int32_t& stnmflag, int32_t& numst, int32_t& numel, int32_t& elstflag, int32_t& vclbflag, int32_t& ssflag,
             int32_t& numss, int32_t& nssmp, vx::fstr errmes);

// The sets (STNM, STSZ or "SSZ ", STLB): NUMST names of 12 characters,
// sizes and labels of 80 characters, DIM declared (CAPNAME in the capacity
// message).  A "4b" file without STNM gives nothing, without STSZ or STLB
// only what comes before; a write type other than "4b" and "ha" reads
// nothing.  With KNOWN 0 the write type is read from the file.
void rdsts(int32_t unit, int32_t known, std::string_view wtype, int32_t dim, std::string_view capname, int32_t& numst,
           vx::TextArr& stnm, std::span<int32_t> ssz, vx::TextArr& stlb, vx::fstr errmes);

// The number of element names on the file: NUMEL becomes the item count of
// STEL when the file has it; otherwise, when it has ELST (ELSTFLAG 1), the
// sizes SSZ(1..NUMST) of the sets whose status letter in STELST is "k" are
// added to NUMEL (which the caller sets to 0), negative sizes left out.  DIM is the capacity
// of STELST.  The letters are read as the write type says ("ha" a header,
// otherwise counted records); with KNOWN 0 it is read from the file.
void vxhmel(int32_t unit, int32_t known, std::string_view wtype, int32_t dim, int32_t numst,
            std::span<const int32_t> ssz, int32_t& elstflag, vx::TextArr& stelst, int32_t& numel, vx::fstr errmes);

// Prints the model name, version number and identifier of an old file to
// the unit (0: the terminal).
void tmodel(int32_t unit, std::string_view mname, int32_t version, std::string_view ident, vx::fstr errmes);
