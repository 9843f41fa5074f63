// The variables of a model on a model file and choices among their
// components (pointer lists), and the readers of counts and lists of
// Equations and Solution files written earlier.
//
// A pointer list of NV variables with NCOMP(v) components: COUNTS(v) chosen
// components per variable (0 none, NCOMP(v) all), and for every variable
// whose count lies strictly between, in variable order, its chosen
// component numbers in strictly increasing order (the list; TOTAL entries).
// In "ha" a list H is the 2I header H of the counts and the 2I header H'
// (H with its fourth character "L") of the list; in "4b" the label H
// followed by a run of the counts and a run of the list.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/fixed_text.h"

// The variable list: N names (15 characters) and their numbers of
// components from arrays of DIM.  WHICH ("c", "b" or "?") chooses the long
// name of VARS in "ha".
void wrvars(int32_t unit, std::string_view wtype, std::string_view which, int32_t dim, int32_t n,
            const vx::TextArr& names, std::span<const int32_t> ncomp, vx::fstr errmes);
// Writes the pointer list HEADER: NV counts (DIMC declared) and TOTAL list
// entries (MMLIST declared).
void wrptr(int32_t unit, std::string_view header, std::string_view wtype, std::string_view longname, int32_t nv,
           int32_t dimc, std::span<const int32_t> counts, int32_t total, int32_t mmlist, std::span<const int32_t> list,
           vx::fstr errmes);
// Reads the pointer list HEADER wherever it stands and checks it against
// NCOMP.  Entries of one variable that are not strictly increasing give a
// counted warning and ERRMES "W-Components not in increasing order".
void rptrd(int32_t unit, std::string_view header, int32_t known, std::string_view wtype, int32_t nv,
           std::span<const int32_t> ncomp, std::span<int32_t> counts, int32_t& total, int32_t mmlist,
           std::string_view capname, std::span<int32_t> list, vx::fstr errmes);
// The sizes of an Equations file: those of rdneqsl, then the number of rows
// (NROW), the sizes of NONZ, CPTR, EQNM and EQAR and whether EQLB is there.
void rdneq(int32_t unit, int32_t known, std::string_view wtype, int32_t& nvar, int32_t& nvcar, int32_t& maxcomp,
           int32_t& neqnm, int32_t& neqar, int32_t& nrow, int32_t& nnonz, int32_t& ncptr, int32_t& stnmflag,
           int32_t& numst, int32_t& numel, int32_t& elstflag, int32_t& vclbflag, int32_t& eqlbflag, int32_t& ssflag,
           int32_t& numss, int32_t& nssmp, vx::fstr errmes);
// From an old Equations file: the model identification, the variables and
// the pointer lists OREX and ORND.  With PRINT the model is reported.
void rden4(int32_t unit, vx::fstr mname, int32_t& version, vx::fstr ident, int32_t dim, std::string_view capname,
           int32_t& nv, vx::TextArr& names, std::span<int32_t> ncomp, int32_t& maxcomp, std::span<int32_t> orexc,
           std::span<int32_t> orndc, int32_t mmlist, std::string_view listcapname, int32_t& orext,
           std::span<int32_t> orexl, int32_t& ornt, std::span<int32_t> orndl, int32_t print, vx::fstr errmes);
// From an old Solution file of write type "ha": NC, the number of variables
// of the condensed system, and with COUNTONLY 0 their names, numbers of
// components, exogenous pointer list (OREX) and, as its complement, the
// endogenous one.  WORK holds at least MMCOMP integers.  The out arrays
// hold at least NC entries (the lists MMLIST).
void rdensl(int32_t unit, int32_t countonly, int32_t& nc, int32_t unused, int32_t mmcomp, std::span<int32_t> work,
            vx::fstr mname, int32_t& version, vx::fstr ident, vx::TextArr& names, std::span<int32_t> ncomp,
            std::span<int32_t> exc, std::span<int32_t> enc, int32_t mmlist, std::string_view listcapname, int32_t& ext,
            std::span<int32_t> exl, int32_t& ent, std::span<int32_t> enl, int32_t print, vx::fstr errmes);
