// Whole arrays written to and read from text data files and the terminal.
#include "text_data/array_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "run_frame/unit_pool.h"
#include "text_data/writer_fixture.h"

namespace {

ha::dims7 d7(std::initializer_list<int32_t> v, int32_t rest = 1) {
  ha::dims7 d(rest);
  int k = 0;
  for (int32_t x : v) d(++k) = x;
  return d;
}

// One real array to write.
struct real_case {
  const char* golden;  // file under tests/data/text_data
  int32_t ndim;
  ha::dims7 sizes;
  const char* opt;
  int32_t maxlen = 0, names = 1;
  ha::dims7 setn = d7({0, 0, 0, 0, 0, 0, 0});
  ha::dims7 fixel = d7({0, 0, 0, 0, 0, 0, 0});
  const char* sep = " ";
};

class array_writers : public vxtest::text_writers {
 protected:
  vx::set_labels labels{stnm, stelst, elad, ssz, stel};

  // Writes the array with values 1, 2, ... (times 0.25) and gives the file.
  std::string write(const real_case& c, int32_t& ok) {
    int64_t n = 1;
    for (int k = 1; k <= 7; ++k) n *= c.sizes(k);
    std::vector<float> v(static_cast<std::size_t>(std::max<int64_t>(n, 1)));
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = 0.25f * static_cast<float>(k + 1);
    const int32_t unit = create_text();
    vxunit("w200", const_cast<int32_t&>(unit), e);
    ha::dims7 orsz = c.sizes;
    vx::ftext opt(3, c.opt);
    rwr7tx('w', unit, 'v', 1, 0, c.ndim, orsz, {}, d7({}), static_cast<int32_t>(v.size()), "MMVEC", v, 1, orsz, opt,
           c.sep, 0, c.maxlen, 0, c.names, "V", c.setn, c.fixel, labels, 0, ok, 0, " ", " ", e);
    return written(unit);
  }
};

TEST_F(array_writers, GoldenFiles) {
  const real_case cases[] = {
      {"rows_2x3_named.txt", 2, d7({2, 3}), "row", 0, 1, d7({ROW, COL})},
      {"fixel_2x1x3.txt", 3, d7({2, 1, 3}), "row", 0, 1, d7({ROW, SRC, COL}), d7({0, 2, 0})},
      {"cols_2x3x4.txt", 3, d7({2, 3, 4}), "col", 0, 0},
      {"sso_nolimit.txt", 2, d7({2, 3}), "sso", 0, 0, d7({}), d7({}), ","},
      {"sso_81.txt", 2, d7({2, 10}), "sso", 81, 0, d7({}), d7({}), ","},
      {"sse_named.txt", 2, d7({2, 3}), "sse", 0, 1, d7({ROW, COL}), d7({0, 0}), ","},
      {"all_sizes_0.txt", 2, d7({0, 0}), "row", 0, 0},
      {"heading_third_named.txt", 3, d7({2, 3, 3}), "row", 0, 1, d7({ROW, COL, SRC})},
  };
  const bool update = std::getenv("VX_UPDATE_GOLDEN") != nullptr;
  for (const auto& c : cases) {
    int32_t ok = 0;
    const std::string got = write(c, ok);
    EXPECT_TRUE(vxtest::blank(e)) << c.golden << ": " << e.str();
    EXPECT_EQ(ok, 1) << c.golden;
    const std::string path = std::string(VX_TEST_DATA_DIR) + "/text_data/" + c.golden;
    if (update) std::ofstream(path, std::ios::binary) << got;
    EXPECT_EQ(got, vxtest::read_file(path)) << c.golden;
  }
}

}  // namespace
