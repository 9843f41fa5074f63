// The tunderal program: its model layer handed to the driver.  It finds
// its Auxiliary Statement and Table files beside itself.
#include "driver/run_sequence.h"
#include "models/tunderal/layer.h"
#include "run_frame/command_line.h"

int main(int argc, char** argv) {
  vxcmdarg::set(argc, argv);
  vx::run_program(tunderal::layer());
  return 0;
}
