#include "models/morlak/layer.h"

#include "models/morlak/blocks.h"
#include "models/morlak/coefficients.h"
#include "models/morlak/identity.h"

namespace morlak {

const vx::model_layer& layer() {
  // The blocks are named by pointer: m00001 and its kin have overloads for
  // the tests' own contexts.
  using block_fn = void (*)(vx::run_values&, vx::fstr);
  static const vx::model_layer l{
      morlak_identity::program,
      morlak_identity::name_and_version,
      morlak_identity::stamp,
      {static_cast<block_fn>(m00001), static_cast<block_fn>(m00002), static_cast<block_fn>(m00003)},
      &morlak_c1::st.store};
  return l;
}

}  // namespace morlak
