// tunderal's model layer as the driver sees it: its name, banner and
// creation stamp, its two statement blocks and its coefficient store.
#pragma once

#include "driver/model_layer.h"

namespace tunderal {

const vx::model_layer& layer();

}  // namespace tunderal
