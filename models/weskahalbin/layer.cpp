/*
 * Ties the model's identity texts, three statement blocks and coefficient store into one record.
 */
#include "models/weskahalbin/layer.h"

#include "models/weskahalbin/blocks.h"
#include "models/weskahalbin/coefficients.h"
#include "models/weskahalbin/identity.h"

namespace weskahalbin {

// Built on the first call; later calls return a reference to the same object.
const vx::model_layer& layer() {
  static const vx::model_layer l{
      weskahalbin_identity::program, weskahalbin_identity::name_and_version, weskahalbin_identity::stamp,
      vx::statement_blocks(weskahalbin_c1::st.store, {block1, block2, block3}), &weskahalbin_c1::st.store};
  return l;
}

}  // namespace weskahalbin
