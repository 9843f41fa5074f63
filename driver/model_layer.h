// What a program's model layer gives the driver, which is otherwise the
// same in every program: the program's name, its start-up banner, the
// creation stamp that its Auxiliary files must carry, its statement blocks
// in the order in which every pass calls them, and its coefficient store.
// A model layer supplies one descriptor, for example
//
//   const vx::model_layer pilvastu_layer{
//       .program = "pilvastu",
//       .banner = "<pilvastu 01-MAR-2026 (a ZEPLA-generated program)>",
//       .stamp = "at 09:30:00 on 01-MAR-2026",
//       .blocks = {m00001, m00002, m00003, m00004},
//       .store = &pilvastu_store};
//
// and the driver reads nothing else of the model.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "run_frame/fixed_text.h"
#include "statements/coefficient_store.h"
#include "statements/run_values.h"

namespace vx {

// A statement block: carries out its statements in source order for the
// current pass with the run values of the pass (which it hands on to the
// executors, and whose in-range flag it clears when a value is outside its
// required range).  On an error ERRMES begins "E" and the block's trace
// line has been printed.
using statement_block = std::function<void(run_values& rv, fstr errmes)>;

struct model_layer {
  std::string_view program;  // the program's name ("pilvastu")
  std::string_view banner;   // 70 characters at most
  std::string_view stamp;    // the creation stamp, 40 characters at most
  std::vector<statement_block> blocks;
  coefficient_store* store = nullptr;  // not owned; ssal1c, ssalac and ssdaac are called on it
};

}  // namespace vx
