// One READ, WRITE or DISPLAY action as the executor zgscrs works it out: the
// records read, and what it has decided and prepared before the values are
// read or handed to the writers.  zgscrs carries out READs itself and hands
// WRITEs and DISPLAYs on with this record once the argument ranges are set.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "header_arrays/ha_format.h"
#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "statements/coefficient_store.h"
#include "statements/run_values.h"
#include "statements/statement_records.h"

namespace vx {

struct rwd_action {
  std::string caller;  // "zg" or "kx"
  rwd_group g;         // the records; main.csno, flno and header as read

  // Kind and pass.
  int32_t k = 0;  // statement number
  int32_t isrd = 0, iswr = 0, isds = 0, iswm = 0;
  int32_t isvar = 0;  // a DISPLAY of a variable (negative CSNO in the record)
  int32_t csno = 0;   // the object number, made positive for a variable
  int32_t prelim = 0, ps1 = 0, ps2 = 0, ps3 = 0, notps = 1;
  int32_t nssvis = 0;  // subsets visible to the statement
  ftext chel{4};       // check-on-read code of this call

  // Source or destination.
  int32_t isha = 0, istx = 0;
  int32_t unit = 0;    // 0: the terminal
  int32_t flno = 0;    // the file after redirections (updated file, RDALT)
  int32_t nwflno = 0;  // 0 in the record becomes NUMFL + 1
  int32_t wrver = 0;   // version of the actual name written
  ftext header{4};     // the header after the RDALT redirection
  char labsep = ',';   // label separator of spreadsheet layouts
  ftext long_name{70};
  int32_t noln = 0;  // no long name given: the writer builds one

  // Values.
  int32_t n = 0;       // number of values of the object
  int64_t ntot = 0;    // product of the argument sets' sizes
  int32_t direct = 0;  // straight into or from the object's own array
  int32_t pos = 1;     // position of the values in RCMEM or ICMEM
  store_outputs views;

  // Arguments: 1..NIND as in the records, 1 and 0 beyond.
  FixArr1<int32_t, 7> argset, argss, ieint;
  ha::dims7 nssmap{0};
  int32_t nmpsk = 0;
  FixArr1<int32_t, mxmpsk> mpsk;   // subset numbers as read
  FixArr1<int32_t, mxmpsk> chain;  // the same, as offsets SSMPST - 1 into SSMP
  ha::dims7 decl{1}, orig{1}, ext{1}, elpos{0};
};

// Makes the action's file the current read or write data file of RV, as the
// action needs (a Header Array file, or a text file with a unit).  Trace
// "ZGSCRS".
bool switch_data_file(rwd_action& a, run_values& rv, fstr errmes);

// Where the object's values are staged: RCMEM or ICMEM from position 1 for
// a generated program, the object's place in the coefficient memories for
// the interpreter (a place outside them is an internal error).  Trace
// "ZGSCRS".
bool staged(const rwd_action& a, std::span<float>& run, fstr errmes);
bool staged(const rwd_action& a, std::span<int32_t>& run, fstr errmes);

}  // namespace vx
