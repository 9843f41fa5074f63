// Module vxcm: the Command-file store.
//
// The Command file is read once at start-up.  Its lines, with the
// command-line parameters already put in, are kept until the reader has
// turned them into checked statements: their characters one after another
// in cmfchars, without their trailing blanks, and where each begins in
// cmfstart, so that the store takes about the file's size (a blank line
// costs the 4 bytes of its start).  The statements are then
// kept for the whole run as characters in cmch, one statement after
// another, with the position of the first character of each statement in
// cmst and of its last character (the ";") in cmen.  A query that reads a
// statement marks it consumed by making its cmst entry negative, so that
// the start of statement i is always |cmst(i)|.
//
// Every routine that reads statements receives the store as six arguments
// in the order MMCMCH, CMCH, MMCM, CMST, CMEN, NCM.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace vxcm {

constexpr std::size_t linelen = 512;  // length of one Command-file line

struct state {
  // The Command file's lines after parameter substitution: line i is
  // cmfchars(cmfstart(i) .. cmfstart(i + 1) - 1).
  vx::Arr1<char> cmfchars;
  vx::Arr1<int32_t> cmfstart;
  int32_t dimcmflines = 0;  // room for lines
  int32_t numcmflines = 0;  // number of lines in use

  // The statements.
  vx::Arr1<char> cmch;
  int32_t mmcmch = 0;  // capacity of cmch
  vx::Arr1<int32_t> cmst;
  vx::Arr1<int32_t> cmen;
  int32_t mmcm = 0;  // capacity of cmst and cmen
  int32_t ncm = 0;   // number of stored statements

  // Where the statements came from, for the reports of their errors: the
  // name of the Command file (empty when unknown), and for each line read
  // in the storing pass (from line 1) the position in cmch where the
  // stored text of that line begins.
  std::string source;
  std::vector<int32_t> linepos;
};
inline vx::module_state<state> st{"vxcm"};

// Puts the store back to its state at load (nothing allocated).
inline void reset() { st.reset(); }

// Allocates cmst and cmen with room for nstatements statements and cmch with
// room for nchars characters.  ACTION "p" is a first allocation; "d" frees
// the three arrays (which must be allocated) and allocates them again.
// Contents are not kept.
void vxalcm(std::string_view action, int32_t nstatements, int32_t nchars, vx::fstr errmes);

// Frees the store of the Command file's lines when allocated and allocates
// it with room for nlines lines and, to begin with, nchars characters
// (more are taken when the lines need them).
void vxalcmfl(int32_t nlines, int64_t nchars, vx::fstr errmes);

// Adds TEXT (its trailing blanks left out) as the next line.
void add_line(std::string_view text, vx::fstr errmes);

// Line I (1 to numcmflines) without its trailing blanks.
std::string_view cmfline(int32_t i);

// Are the lines stored?
bool lines_allocated();

// Frees the store of the lines.
void free_lines();

// The line of the Command file that holds position POS of cmch (0 when the
// lines are not known).
int32_t line_of(int64_t pos);

// After the report of an error in line LINENO of the Command file: the
// line's number and the file's name, when the file is known.
void name_line(int32_t lineno);

}  // namespace vxcm
