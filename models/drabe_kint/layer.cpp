#include "models/drabe_kint/layer.h"

#include "models/drabe_kint/blocks.h"
#include "models/drabe_kint/coefficients.h"
#include "models/drabe_kint/identity.h"

namespace drabe_kint {

const vx::model_layer& layer() {
  // The blocks are named by pointer: m00001 and its kin have overloads for
  // the tests' own contexts.
  using block_fn = void (*)(vx::run_values&, vx::fstr);
  static const vx::model_layer l{
      drabe_kint_identity::program,
      drabe_kint_identity::name_and_version,
      drabe_kint_identity::stamp,
      {static_cast<block_fn>(m00001), static_cast<block_fn>(m00002), static_cast<block_fn>(m00003)},
      &drabe_kint_c1::st.store};
  return l;
}

}  // namespace drabe_kint
