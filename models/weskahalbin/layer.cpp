#include "models/weskahalbin/layer.h"

#include "models/weskahalbin/blocks.h"
#include "models/weskahalbin/coefficients.h"
#include "models/weskahalbin/identity.h"

namespace weskahalbin {

const vx::model_layer& layer() {
  // The blocks are named by pointer: m00001 and its kin have overloads for
  // the tests' own contexts.
  using block_fn = void (*)(vx::run_values&, vx::fstr);
  static const vx::model_layer l{
      weskahalbin_identity::program,
      weskahalbin_identity::name_and_version,
      weskahalbin_identity::stamp,
      {static_cast<block_fn>(m00001), static_cast<block_fn>(m00002), static_cast<block_fn>(m00003)},
      &weskahalbin_c1::st.store};
  return l;
}

}  // namespace weskahalbin
