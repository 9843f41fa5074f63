#include "header_arrays/read_exercise.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "header_arrays/writer_tests.h"
#include "run_frame/unit_files.h"

namespace {

std::string file_contents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The golden files of the writers and the inputs that once made a reader
// fail, by name.
std::vector<std::pair<std::string, std::string>> inputs() {
  std::vector<std::pair<std::string, std::string>> v;
  const std::filesystem::path data(VX_TEST_DATA_DIR "/header_arrays");
  for (const auto& dir : {data, data / "read"}) {
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(dir, ec))
      if (f.is_regular_file() && f.path().extension() != ".py")
        v.emplace_back(f.path().filename(), file_contents(f.path()));
  }
  return v;
}

struct ReadEverything : hatest::files {
  int32_t in = 0, out = 0;
  void run(std::string_view bytes) {
    if (!in) {
      in = ha_unit();
      out = ha_unit();
    }
    refill(in, bytes);
    refill(out, "");
    ha::read_everything(in, out);
  }
};

TEST_F(ReadEverything, KnownFilesAndEarlierFindings) {
  const auto files = inputs();
  ASSERT_FALSE(files.empty());
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    run(bytes);
  }
}

TEST_F(ReadEverything, EveryByteOfTheGoldenFilesSpoiled) {
  // Every other byte in turn set to 0xFF or 0x7F (alternately): every
  // reader must answer with an error or a result, and never touch memory
  // outside its arrays.
  for (const auto& [name, bytes] : inputs()) {
    if (bytes.size() > 600) continue;
    SCOPED_TRACE(name);
    for (std::size_t k = 0; k < bytes.size(); k += 2) {
      std::string spoiled = bytes;
      spoiled[k] = k % 4 == 0 ? '\xff' : '\x7f';
      run(spoiled);
    }
  }
}

}  // namespace
