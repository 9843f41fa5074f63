// The whole run of a program made from a model layer: the run frame's
// start-up, the driver's command-line words, the options (options screen or
// Command file), the model's tables from the Auxiliary Statement and Table
// files, the extra statements, the decisions what the run does, its output
// and data files, then the step loop and the end of the run.  Every program
// is its model layer handed to run_program.
#pragma once

#include "driver/model_layer.h"

namespace vx {

// Runs the program of LAYER.  Ends through the stop routine of zgend (which
// ends the process unless a test has replaced it).
void run_program(const model_layer& layer);

}  // namespace vx
