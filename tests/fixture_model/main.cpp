// The test program of the fixture model layer.
#include "driver/run_sequence.h"
#include "fixture_layer.h"
#include "run_frame/command_line.h"

int main(int argc, char** argv) {
  vxcmdarg::set(argc, argv);
  vx::run_program(fixture_model::layer());
  return 0;
}
