// Writes the input files and the Command file of a weskahalbin run:
//   weskahalbin_inputs DIR
#include "examples/common/make_inputs_main.h"
#include "inputs.h"

int main(int argc, char** argv) {
  return example_inputs::make_inputs_main(
      argc, argv, "weskahalbin", [](const std::string& dir) { return weskahalbin_inputs::write(dir); },
      weskahalbin_inputs::command_file());
}
