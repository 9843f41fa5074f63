// Runs the entry point of a fuzz target over files, the way the fuzzer
// replays its corpus, without the fuzzer itself: every file named on the
// command line, and every file below each directory named, in name order.
// Built against the sanitizer build, it keeps the seeds and the inputs that
// once failed as a test of the readers, and keeps the fuzz targets compiling
// on machines without the fuzzing compiler.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> inputs;
  std::error_code ec;
  for (int i = 1; i < argc; ++i) {
    // A target may change its working directory: names are made absolute first.
    const fs::path p = fs::absolute(argv[i], ec);
    if (fs::is_directory(p, ec)) {
      for (const auto& f : fs::recursive_directory_iterator(p, ec))
        if (f.is_regular_file(ec)) inputs.push_back(f.path());
    } else if (fs::is_regular_file(p, ec)) {
      inputs.push_back(p);
    } else {
      std::fprintf(stderr, "fuzz_replay: no such file or directory: %s\n", argv[i]);
      return 2;
    }
  }
  std::sort(inputs.begin(), inputs.end());
  // A target that names its files after the process leaves none of them
  // behind once its inputs are done.  A file of this number that was there
  // before (left by an earlier process of the same number that was killed)
  // does not count.
  const std::string mine = "_" + std::to_string(getpid());
  const auto named_after_me = [&] {
    std::vector<fs::path> found;
    for (const fs::path& d : {fs::path("/dev/shm"), fs::temp_directory_path(ec)}) {
      if (d.empty() || !fs::is_directory(d, ec)) continue;
      for (const auto& f : fs::directory_iterator(d, ec)) {
        const std::string name = f.path().filename().string();
        const std::size_t at = name.find(mine);
        if (at == std::string::npos) continue;
        const std::size_t after = at + mine.size();
        if (after < name.size() && name[after] >= '0' && name[after] <= '9') continue;  // another process
        found.push_back(f.path());
      }
    }
    return found;
  };
  const std::vector<fs::path> before = named_after_me();
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  for (const auto& f : inputs) {
    std::ifstream in(f, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "fuzz_replay: cannot read %s\n", f.c_str());
      return 2;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("fuzz_replay: %zu inputs replayed\n", inputs.size());
  int left = 0;
  for (const fs::path& f : named_after_me()) {
    if (std::find(before.begin(), before.end(), f) != before.end()) continue;
    std::fprintf(stderr, "fuzz_replay: file left behind: %s\n", f.c_str());
    ++left;
  }
  return left == 0 ? 0 : 1;
}
