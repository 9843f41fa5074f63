// The 3t action of an extra WRITE or DISPLAY statement on the
// extra-statement file.  The statement's parser has left it as token
// records; the writer reads them back, follows the statement (opening
// operator, quantifiers, write type and value form, object with its
// arguments, file, header and long name, closing operator), checks that an
// executor can carry it out, and writes the group that the read/write/
// display executor reads:
//   tag "3t"; action kind ("wr", "wm" for a set mapping, "ds") with the
//   statement number; the mapping record ("wm"); the object record; the
//   long-name record (WRITE); the argument record (arguments given) or the
//   subset-map record (quantifiers over subsets of the argument sets).
// The argument values of index arguments are written as 0.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// The model's tables the writer reads.
struct rwd_tables {
  // Coefficients: argument counts, first argument set in CSSTN, type, not in
  // memory, name, set-mapping domain and codomain.
  const vx::Arr1<int32_t>&csnind, &csstnp;
  const vx::TextArr& cstp;
  const vx::Arr1<int32_t>& csow;
  const vx::TextArr& csnam;
  const vx::Arr1<int32_t>&csmpdm, &csmpcd, &csstn;
  // Variables: argument counts, first argument set in VCSTN, name, status.
  const vx::Arr1<int32_t>&vcnind, &vcstnp;
  const vx::TextArr& vcnam;
  const vx::Arr1<int32_t>& vcstn;
  const vx::TextArr& vcstat;
  // Logical files (NUMFL of them): form, text order, separator.
  int32_t numfl;
  const vx::TextArr &flfm, &fltoo, &flspsp;
  // Subsets: small and big set.
  const vx::Arr1<int32_t>&ssltsn, &ssbgsn;
  // Sets (NUMST of them): size bound, name, type, element status.
  int32_t numst;
  const vx::Arr1<int32_t>& szub;
  const vx::TextArr &stnm, &sttp, &stelst;
};

// The tables of the loaded model (kxinc1, kxinc5) with NUMFL files.
rwd_tables model_rwd_tables(int32_t numfl);

// Writes the 3t action of statement K (statement-list number) on UNIT.
// KIND is "wr" or "ds"; the statement's tokens stand in MMREC from record
// FIRST to record LAST.  POSTSIM is the statement's postsim flag (subsets
// with flag "y" are not used for the chains when it is "n"), WRLAB and
// DSLAB the WRITE and DISPLAY labelling; with TAG the tag record is
// written first.  The chains use the first nssbfi::st.nssbfi subsets.
void zpcd3t(int32_t k, int32_t unit, std::string_view kind, int32_t first, int32_t last, char postsim,
            std::string_view wrlab, std::string_view dslab, const vx::TextArr& mmrec, int32_t tag, const rwd_tables& t,
            vx::fstr errmes);
