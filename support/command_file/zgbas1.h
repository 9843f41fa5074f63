// Module zgbas1: the driver's basic state that the library reads and sets.
//
//   - The Command-file parameters: the values of the command-line words
//     -p0= to -p9= and -newcmf=, set by the driver while it reads its
//     command line and used when the Command file is copied into memory
//     (zgrwcmf).
//   - The ZEP file and the stored-input file the translator was run from
//     (header TSFN of the Auxiliary Table file), kept for the run by zgipnv.
//   - The assertion-check switch and the kind of program.
//   - The assertion warnings: their count and limit, the limit of failure
//     positions and the Header Array file of the values that failed.
//   - The least accuracy numbers asked for on the command line.
//   - The set expressions: the sets of the model that are defined by a set
//     expression keep it here as a run of integer codes per set, with the
//     single quoted elements it names, so that the sets can be recomputed
//     at run time; and the evaluation stacks used while an expression is
//     computed.  The routines that allocate, grow, read and write them are
//     in model_tables/set_expressions.h, which describes the encoding.
#pragma once

#include <cstdint>
#include <string>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace zgbas1 {

constexpr int32_t numcmfparams = 10;  // -p0= to -p9=

// Length of a quoted element name of a set expression.
constexpr int32_t setsingletonlen = 12;
// Code of the first quoted element: item -(singletonbase + j) is element j.
constexpr int32_t singletonbase = 20;

struct state {
  // Command-file parameter d (0 to 9): its value, whether the word was
  // given, and the length of the value.
  vx::ftext cmfparam[numcmfparams] = {vx::ftext(512), vx::ftext(512), vx::ftext(512), vx::ftext(512), vx::ftext(512),
                                      vx::ftext(512), vx::ftext(512), vx::ftext(512), vx::ftext(512), vx::ftext(512)};
  int32_t cmfparamset[numcmfparams] = {};
  int32_t lencmfparam[numcmfparams] = {};

  // -newcmf= was given, and its value.
  int32_t newcmfsetcommandline = 0;
  vx::ftext newcmfnamecommandline{512};
  // Set by zgrwcmf when it has written the new Command file: its name then
  // replaces the Command file's name for the rest of the run.
  int32_t newcmffilewritten = 0;

  // The face limits given on the command line (-minvf=, -mindf=,
  // -minoallvf=, -minoalldf=; -1 for a value that is not an integer), each
  // with its set flag.
  int32_t minvfaceintcommandline = 0, mindfaceintcommandline = 0, minoallvfaceintcommandline = 0,
          minoalldfaceintcommandline = 0;
  int32_t minvfacesetcommandline = 0, mindfacesetcommandline = 0, minoallvfacesetcommandline = 0,
          minoalldfacesetcommandline = 0;

  // The ZEP file and the stored-input file of the translator.
  vx::ftext zepfilename{512};
  vx::ftext zeplastifilename{512};

  // "n" switches assertion checks off.
  vx::ftext doasch{1, "y"};
  // The kind of program (0/1): a generated program, the interpreter.
  int32_t iszgprog = 1, iskortix = 0;

  // Assertion-failure warnings so far (naswn) and their limit (mxaswn); the
  // limit of positions of failed assertions; the Header Array file that
  // holds the values involved in failed assertions.  Cleared and set before
  // the passes (zgirwa), reported at the end (zgerwa).
  int32_t naswn = 0, mxaswn = 0, mxassfailpos = 0;
  vx::ftext assertfailfilename{512};
  // The Header Array file of failed assertions: open, its unit, and the
  // headers written to it (kept at the end only when there is one).
  int32_t assertfailopen = 0, assertfailunit = 0, numheadassertfailwritten = 0;

  // The largest residual ratios of the whole simulation (three kinds) and
  // their maximum, reported at the end.
  float maxresidrat1wholesim = 0, maxresidrat2wholesim = 0, maxresidrat3wholesim = 0, maxresidratwholesim = 0;

  // Encoded set expressions and their quoted elements.  Every capacity
  // variable (dim...) equals the allocated length of its array(s).
  int32_t dimntermssetexp = 0, dimsetexparray = 0, dimnumsetsingleton = 0, dimsetsingletonarray = 0;
  vx::Arr1<int32_t> ntermssetexp, setexparray, numsetsingleton;
  vx::TextArr setsingletonarray;
  // Sets 1 to this are the model's: their names, sizes and expressions are
  // those of the Auxiliary Table file (the later ones come from the Command
  // file's extra statements).
  int32_t tablesetexps = 0;
  // The element sources of the model's sets as the Table file gives them
  // (header ELST, set 1 first), which the run later marks as known.
  std::string tableelst;

  // Evaluation stacks.  The four integer operand stacks share
  // dimsetexpstack; setexpopstack and setexpopposstack share
  // dimsetexpopstack.  The stack tops are the evaluator's.
  int32_t dimsetexpstack = 0, dimsetexpeltstack = 0, dimsetexpopstack = 0;
  int32_t topsetexpstack = 0, topsetexpeltstack = 0, topsetexpopstack = 0;
  vx::Arr1<int32_t> setexpstartstack, setexpsizestack, setexpstposstack, setexpendposstack;
  vx::TextArr setexpeltstack;  // 12 characters each
  vx::TextArr setexpopstack;   // 1 character each
  vx::Arr1<int32_t> setexpopposstack;
};
inline vx::module_state<state> st{"zgbas1"};

// Puts the whole module back to its state at load.
inline void reset() { st.reset(); }

}  // namespace zgbas1
