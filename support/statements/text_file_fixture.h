// The setting of the tests of the display, text and set writers: a text
// output file of width 200 on a unit of the pool, in a temporary directory,
// and the set tables of a small model:
//   1 COM  (agri, manu)             names known
//   2 REG  (north, south, east)     names known
//   3 IND  (2 elements)             names unknown
//   4 NONE (no elements)            names known
//   5 LONGSETNAME1 (one element)    names known
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "text_data/matrix_print.h"
#include "vxtest.h"

namespace vxtest {

class text_file : public in_temp_dir {
 protected:
  void SetUp() override {
    in_temp_dir::SetUp();
    const char* sets[] = {"COM", "REG", "IND", "NONE", "LONGSETNAME1"};
    const char* status[] = {"k", "k", "u", "k", "k"};
    const int32_t sizes[] = {2, 3, 2, 0, 1};
    int32_t next = 1;
    for (int32_t s = 1; s <= 5; ++s) {
      stnm(s).set(sets[s - 1]);
      stelst(s).set(status[s - 1]);
      ssz(s) = sizes[s - 1];
      elad(s) = next;
      next += sizes[s - 1];
    }
    const char* names[] = {"agri", "manu", "north", "south", "east", "", "", "elementname1"};
    for (int32_t k = 1; k <= 8; ++k) stel(k).set(names[k - 1]);
    new_file();
  }
  void TearDown() override {
    vxfiles::disconnect(unit);
    in_temp_dir::TearDown();
  }

 public:
  // A new empty output file on a unit of width 200.
  void new_file() {
    unit = temp_unit(path);
    int32_t w = unit;
    vxunit("w200", w, e);
  }
  // What has been written to the output file.
  std::string written() const { return read_file(path); }
  // The content of a file of tests/data/statements.
  static std::string golden(const std::string& name) {
    std::ifstream f(std::string(VX_TEST_DATA_DIR) + "/statements/" + name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Was the internal-error box printed?
  static bool boxed() { return vxbas1::st.vxinternalerroroccurred != 0; }

  std::string path;
  int32_t unit = 0;
  vx::TextArr stnm{5, 12}, stelst{5, 1}, stel{8, 12};
  vx::Arr1<int32_t> elad{5}, ssz{5};
  vx::set_labels labels{stnm, stelst, elad, ssz, stel};
};

}  // namespace vxtest
