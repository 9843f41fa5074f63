// What a program's model layer gives the driver, which is otherwise the
// same in every program: the program's name, its start-up banner, the
// creation stamp that its Auxiliary files must carry, its statement blocks
// in the order in which every pass calls them, and its coefficient store.
// A model layer written as tables gives its blocks as lists of rows, which
// the models' engine turns into blocks (vx::statement_blocks in
// models/common/block_runner.h: block k carries out the k-th list under the
// trace name "M0000k"), for example
//
//   const vx::model_layer pilvastu_layer{
//       .program = "pilvastu",
//       .banner = "<pilvastu 01-MAR-2026 (a ZEPLA-generated program)>",
//       .stamp = "at 09:30:00 on 01-MAR-2026",
//       .blocks = vx::statement_blocks(pilvastu_c1::st.store, {block1, block2, block3, block4}),
//       .store = &pilvastu_c1::st.store};
//
// and the driver reads nothing else of the model: it calls each block with
// the run values of the pass, never a row.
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
