/*
 * Gathers the model's identity texts, its coefficient store and its three statement blocks into
 * one vx::model_layer, built on the first call of layer() and shared by later calls.
 */
#include "models/drabe_kint/layer.h"

#include "models/drabe_kint/blocks.h"
#include "models/drabe_kint/coefficients.h"
#include "models/drabe_kint/identity.h"

namespace drabe_kint {

const vx::model_layer& layer() {
  static const vx::model_layer l{
      drabe_kint_identity::program, drabe_kint_identity::name_and_version, drabe_kint_identity::stamp,
      vx::statement_blocks(drabe_kint_c1::st.store, {block1, block2, block3}), &drabe_kint_c1::st.store};
  return l;
}

}  // namespace drabe_kint
