// What one READ, WRITE or DISPLAY action asks of the current pass, worked
// out from its records and the run values before anything is read, staged
// or written: whether it is due, where its values come from or go (a Header
// Array file, a text file or the terminal, and on which unit), whether they
// go straight into or out of the coefficient's own array or are staged in
// the coefficient memories, and what is done with them before and after.
// The plan touches no file and no memory; zgscrs carries it out.
#pragma once

#include <cstdint>
#include <string_view>

#include "statements/run_values.h"
#include "statements/rwd_action.h"

namespace vx {

// What the model's tables say about one action, looked up once so that the
// plan depends on plain values only.
struct action_tables {
  char doig = 'y';          // DOIG of the statement: "y", "n" or another letter
  bool cs_known = false;    // CSNO is a coefficient (1..NUMCS, with its CSPOSTSIM)
  char postsim = 'n';       // CSPOSTSIM of that coefficient
  bool vc_known = false;    // CSNO is a variable (1..NUMVC)
  int32_t mmnfl = 0;        // logical files
  bool file_named = false;  // the record's FLNO (in range) has an actual file name
};

// The values of the coefficient that a generated program copies into the
// staging memories before a partial READ, a WRITE or a DISPLAY.
enum class staged_copy { none, coefficient, variable };

struct action_plan {
  // Not empty: the records cannot be carried out (a damaged statement file
  // or a fault of the program's own), and this is the message.
  std::string_view refusal;
  bool due = false;

  // Source or destination (a READ or a WRITE; a DISPLAY goes to the Display
  // file).
  bool header_file = false;  // a Header Array file
  bool text_file = false;    // a text file, or the terminal (unit 0)
  int32_t unit = 0;
  int32_t flno = 0;         // the file after the redirections
  bool new_header = false;  // the header NWHEAD of the updated data file
  int32_t wrver = 0;        // version of the actual name written

  // The object's values in a generated program.
  bool store_values = false;  // the coefficient's own arrays and size are looked up
  bool direct = false;        // straight into or out of the coefficient's own array
  bool stage_reals = false;   // RCMEM holds the values
  bool stage_integers = false;
  staged_copy copy_in = staged_copy::none;
  bool user_memory = false;  // the memory of the user's objects (no coefficient)

  // Work arrays of the size of the object (either program).
  bool work = false;
  bool work_reals = false, work_integers = false;

  // A READ of a later pass whose values come back from the updated values.
  bool restore = false;
  // A READ whose staged values go into the coefficient once read.
  bool copy_back = false;
};

// The tables of A (its statement, coefficient and file) as the model holds
// them now.
action_tables tables_of(const rwd_action& a);

// The plan of action A, whose kind, pass, object and records are set (the
// fields that the record reader fills), in the pass that RV describes.
action_plan plan_action(const rwd_action& a, const run_values& rv, const action_tables& t);

}  // namespace vx
