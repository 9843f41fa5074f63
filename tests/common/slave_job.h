// A writer of a servant's Slave Job file for tests, on the library's own
// Header Array writers, with the raw record after the "SIDN" header record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vxtest {

struct slave_job {
  int32_t psp1 = 0;
  std::string mcmf = "master.cmf";
  int32_t ks1 = 2, ks2 = 5;
  std::vector<double> sidn{1.5, -2.25, 1.0e10};  // the 8-byte reals after "SIDN"
  int32_t cpda = 1, lnz1 = 77;
  std::vector<int32_t> nzbg{4, 5, 6};
  int32_t us48 = 1;
  int32_t rows = 2, cols = 2;  // "MSTS": rows x cols, column by column
  std::vector<float> msts{1, 2, 3, 4};
  int32_t p2l2 = 1;
  // Only "KSNT" and "SIDN", as a servant reading with "ksint" needs.
  bool ksint_only = false;
};

// Writes the Slave Job file at PATH; fails the test on an error.
void write_slave_job(const std::string& path, const slave_job& job);

}  // namespace vxtest
