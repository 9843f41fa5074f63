// The run values that the statement blocks of a program hand to the
// statement executors: the units of the run's files, the current read and
// write files, the values of the pass, and the display and option values of
// their argument lists.  The driver fills one object for the run and keeps
// it up to date; the model layer passes it on to every executor, which
// reads it and changes only the current files (and the WRITE report).
// Its links name what the READ, WRITE and DISPLAY executor hands work on
// to: a run leaves them empty, and the library's own routines do the work;
// a test puts recorders there to see what the executor asks of them.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "header_arrays/ha_format.h"
#include "run_frame/fixed_text.h"

namespace vx {

struct rwd_action;
struct run_values;

// Where the READ, WRITE and DISPLAY executor hands work on.  An empty link
// is the library's own routine (named after it); nothing changes them
// while a program runs.
struct action_links {
  // The restore of a coefficient's values from its updated values in a
  // later pass (CSIUFM "y"): zgutca.
  std::function<void(std::string_view caller, int32_t csno, int32_t usearginfo, const ha::dims7& argsetno,
                     const ha::dims7& eltno, int32_t skippostsimsubsets, int32_t subsetcount, fstr errmes)>
      zgutca;
  // The WRITE and DISPLAY paths: zgscrs_write_display.
  std::function<void(rwd_action& a, run_values& rv, fstr errmes)> write_display;
  // The value writer that the paths call: zgwcvva and its short form zgwcvv.
  std::function<void(std::string_view caller, std::string_view csvctp, int32_t csvcno, int32_t writeupdatedvalues,
                     std::string_view writeto, int32_t unit, std::string_view header, std::string_view longname,
                     int32_t writetexthead, int32_t integersasreals, int32_t dimoutarray, std::span<float> outarray,
                     int32_t outarraystartpos, int32_t usearginfo, const ha::dims7& argsetno, const ha::dims7& eltno,
                     int32_t skippostsimsubsets, int32_t subsetcount, fstr errmes)>
      zgwcvva;
  std::function<void(std::string_view caller, std::string_view csvctp, int32_t csvcno, std::string_view writeto,
                     int32_t unit, std::string_view header, std::string_view longname, int32_t writetexthead,
                     int32_t integersasreals, fstr errmes)>
      zgwcvv;
};

struct run_values {
  // Units.
  int32_t axsun = 0;   // the statement file: Auxiliary Statement file, or the EXS file
  int32_t rdun = 0;    // the current read data file
  int32_t wrun = 0;    // the current write data file
  int32_t dsunit = 0;  // the Display file
  int32_t rdtun = 0;   // the RDT file, where terminal data of the preliminary pass are recorded

  // Current files, changed by the executors.
  int32_t lfnord = 0;  // logical file open for reading on RDUN (0: none)
  int32_t lfnowr = 0;  // logical file open for writing on WRUN (0: none)
  char lffowr = ' ';   // form letter of the current write file ("h" or "t")
  int32_t numfl = 0;   // logical files; the updated data file is NUMFL + 1
  int32_t rdfsno = 0;  // version of the actual file names read in this pass
  int32_t wrfsno = 0;  // version written in this pass

  // Pass values.
  int32_t fstpas = 0;   // the first main pass
  int32_t frstrd = 0;   // first pass of the first multi-step calculation of a subinterval
  int32_t latpas = 0;   // a later pass (KSINT > 1 or pass index above 1)
  int32_t dowr = 0;     // writes are done in this pass
  int32_t doud = 0;     // updated files are written in this pass
  int32_t rdalt = 0;    // Header Array READs go to the updated data file
  int32_t passno = 0;   // pass index of the calculation (0 preliminary, 1 first main)
  int32_t npass = 0;    // passes of the calculation
  int32_t ksint = 0;    // current subinterval
  int32_t subcnt = 0;   // subintervals begun in this run
  int32_t nsubint = 0;  // subintervals
  int32_t wtalls = 0;   // a later step writes all such arrays at once
  int32_t updall = 0;   // lifts the last-pass rule of update-mode writes
  int32_t ucshm = 0;    // updated-coefficient memory shared (must be 0)
  int32_t allinr = 1;   // every coefficient in its required range (a block clears it)

  // Display values (page width, page length, decimals, page number, lines
  // used on the page; new page per coefficient, omit identical rows,
  // one-dimensional arrays as rows).
  int32_t dspwid = 0, dsplen = 0, dspdec = 0, dsppag = 0, dsplin = 0;
  int32_t dspnpg = 0, dspoir = 0, dsprow = 0;

  // Options.
  ftext termtx{3};              // text layout of writes to the terminal
  int32_t sertab = 1;           // element names read from files checked strictly
  int32_t nolabels = 0;         // NEL: no element labels on row- and column-order text files
  int32_t put7r_value = 0;      // passed unchanged to the writer of recorded terminal data
  int32_t text_file_value = 0;  // passed unchanged to the text-file routines

  // Report of the last READ, WRITE or DISPLAY action.
  int32_t iswr = 0;    // it was a WRITE
  int32_t wrstno = 0;  // its statement number

  action_links links;
};

}  // namespace vx
