// The setting of the table-print tests: an output file of width 200 on a
// unit of the pool, the three heading blocks, the page, layout and number
// records as the display writer passes them, and a small set of labels:
// sets REG (3 elements), IND (6 elements, "I1" to "I6") and COM (3 elements,
// "food", "manufactures", "services"), with the element names of IND and COM
// known.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "text_data/matrix_print.h"
#include "vxtest.h"

namespace vxtest {

class table_print : public fresh {
 protected:
  void SetUp() override {
    fresh::SetUp();
    new_file();
    const char* sets[] = {"REG", "IND", "COM"};
    const char* status[] = {"n", "k", "k"};
    const int32_t sizes[] = {3, 6, 3};
    int32_t next = 1;
    for (int32_t s = 1; s <= 3; ++s) {
      stnm(s).set(sets[s - 1]);
      stelst(s).set(status[s - 1]);
      ssz(s) = sizes[s - 1];
      elad(s) = next;
      next += sizes[s - 1];
    }
    const char* names[] = {"r1", "r2", "r3", "I1", "I2", "I3", "I4", "I5", "I6", "food", "manufactures", "services"};
    for (int32_t k = 1; k <= 12; ++k) stel(k).set(names[k - 1]);
    for (vx::heading_block* h : {&head1, &head2, &head3}) h->lines.allocate(8, 200);
    page(1) = 60;
    page(2) = 80;
    page(6) = 2;
    layout.fill(1);
    fmt(1) = 9;
    fmt(2) = 2;
    fmt(3) = 1;
    fmt(5) = 1;
  }
  void TearDown() override {
    vxfiles::disconnect(unit);
    std::remove(path.c_str());
    fresh::TearDown();
  }

 public:
  // Sets the lines of a heading block.
  static void heads(vx::heading_block& h, std::initializer_list<const char*> lines) {
    h.n = 0;
    for (const char* l : lines) h.lines(++h.n).set(l);
  }
  // What has been written to the output file.
  std::string written() const { return read_file(path); }
  // What has been written, continuing on a new output file.
  std::string take() {
    const std::string text = written();
    vxfiles::disconnect(unit);
    std::remove(path.c_str());
    new_file();
    return text;
  }
  void new_file() {
    unit = temp_unit(path);
    int32_t w = unit;
    vxunit("w200", w, e);
  }
  // The content of a golden file of tests/data/text_data.
  static std::string golden(const std::string& name) {
    std::ifstream f(std::string(VX_TEST_DATA_DIR) + "/text_data/" + name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }

  std::string path;
  int32_t unit = 0;
  vx::TextArr stnm{3, 12}, stelst{3, 1}, stel{12, 12};
  vx::Arr1<int32_t> elad{3}, ssz{3};
  vx::set_labels labels{stnm, stelst, elad, ssz, stel};
  vx::heading_block head1, head2, head3;
  vx::page_state page;
  vx::table_layout layout;
  vx::number_format fmt;
  vx::ftext msg2{70};
  int32_t pause = 0, first = 1;
  char reply = ' ';
};

}  // namespace vxtest
