/*
 * Builds, on the first call, the one object through which the driver reaches tunderal's identity
 * texts, blocks and store.
 */
#include "models/tunderal/layer.h"

#include "models/tunderal/blocks.h"
#include "models/tunderal/coefficients.h"
#include "models/tunderal/identity.h"

namespace tunderal {

const vx::model_layer& layer() {
  // The store goes in by address, so it stays shared.
  static const vx::model_layer l{tunderal_identity::program, tunderal_identity::name_and_version,
                                 tunderal_identity::stamp,
                                 vx::statement_blocks(tunderal_c1::st.store, {block1, block2}), &tunderal_c1::st.store};
  return l;
}

}  // namespace tunderal
