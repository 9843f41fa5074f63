#include "models/tunderal/layer.h"

#include "models/tunderal/blocks.h"
#include "models/tunderal/coefficients.h"
#include "models/tunderal/identity.h"

namespace tunderal {

const vx::model_layer& layer() {
  // The blocks are named by pointer: m00001 and m00002 have overloads for
  // the tests' own contexts.
  using block_fn = void (*)(vx::run_values&, vx::fstr);
  static const vx::model_layer l{tunderal_identity::program,
                                 tunderal_identity::name_and_version,
                                 tunderal_identity::stamp,
                                 {static_cast<block_fn>(m00001), static_cast<block_fn>(m00002)},
                                 &tunderal_c1::st.store};
  return l;
}

}  // namespace tunderal
