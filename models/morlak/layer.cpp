/*
 * Gathers morlak's identity, its three statement blocks and its coefficient store into the single
 * record that stands for the model.
 */
#include "models/morlak/layer.h"

#include "models/morlak/blocks.h"
#include "models/morlak/coefficients.h"
#include "models/morlak/identity.h"

namespace morlak {

const vx::model_layer& layer() {
  // Built on the first call and shared by later ones.
  static const vx::model_layer l{morlak_identity::program, morlak_identity::name_and_version, morlak_identity::stamp,
                                 vx::statement_blocks(morlak_c1::st.store, {block1, block2, block3}),
                                 &morlak_c1::st.store};
  return l;
}

}  // namespace morlak
