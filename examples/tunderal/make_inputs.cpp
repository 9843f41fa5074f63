// Writes the input files and the Command file of a tunderal run:
//   tunderal_inputs DIR
#include "examples/common/make_inputs_main.h"
#include "inputs.h"

int main(int argc, char** argv) {
  return example_inputs::make_inputs_main(
      argc, argv, "tunderal", [](const std::string& dir) { return tunderal_inputs::write(dir); },
      tunderal_inputs::command_file());
}
