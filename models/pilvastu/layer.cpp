/*
 * Builds the model's descriptor on the first call and returns that same object afterwards, its
 * blocks and its store pointer sharing one coefficient store.
 */
#include "models/pilvastu/layer.h"

#include "models/pilvastu/blocks.h"
#include "models/pilvastu/coefficients.h"
#include "models/pilvastu/identity.h"

namespace pilvastu {

const vx::model_layer& layer() {
  static const vx::model_layer l{
      pilvastu_identity::program, pilvastu_identity::name_and_version, pilvastu_identity::stamp,
      vx::statement_blocks(pilvastu_c1::st.store, {block1, block2, block3, block4}), &pilvastu_c1::st.store};
  return l;
}

}  // namespace pilvastu
