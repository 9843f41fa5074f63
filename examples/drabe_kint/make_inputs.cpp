// Writes the input files and the Command file of a drabe_kint run:
//   drabe_kint_inputs DIR
#include "examples/common/make_inputs_main.h"
#include "inputs.h"

int main(int argc, char** argv) {
  return example_inputs::make_inputs_main(
      argc, argv, "drabe_kint", [](const std::string& dir) { return drabe_kint_inputs::write(dir); },
      drabe_kint_inputs::command_file());
}
