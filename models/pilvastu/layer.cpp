#include "models/pilvastu/layer.h"

#include "models/pilvastu/blocks.h"
#include "models/pilvastu/coefficients.h"
#include "models/pilvastu/identity.h"

namespace pilvastu {

const vx::model_layer& layer() {
  // The blocks are named by pointer: m00001 and its kin have overloads for
  // the tests' own contexts.
  using block_fn = void (*)(vx::run_values&, vx::fstr);
  static const vx::model_layer l{pilvastu_identity::program,
                                 pilvastu_identity::name_and_version,
                                 pilvastu_identity::stamp,
                                 {static_cast<block_fn>(m00001), static_cast<block_fn>(m00002),
                                  static_cast<block_fn>(m00003), static_cast<block_fn>(m00004)},
                                 &pilvastu_c1::st.store};
  return l;
}

}  // namespace pilvastu
