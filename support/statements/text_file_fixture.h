// The setting of the tests of the display, text and set writers: a text
// output file of width 200 on a unit of the pool, in a temporary directory,
// Header Array files written there and read back, and the set tables of a
// small model:
//   1 COM  (agri, manu)             names known
//   2 REG  (north, south, east)     names known
//   3 IND  (2 elements)             names unknown
//   4 NONE (no elements)            names known
//   5 LONGSETNAME1 (one element)    names known
#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "header_arrays/file_opening.h"
#include "header_arrays/header_listing.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "run_frame/close_files.h"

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
    drop_file();
    in_temp_dir::TearDown();
  }

 public:
  // A new empty output file on a unit of width 200, in place of the last.
  void new_file() {
    drop_file();
    unit = file_unit_ = temp_unit(path);
    int32_t w = unit;
    vxunit("w200", w, e);
  }
  // Closes and removes the output file.
  void drop_file() {
    if (file_unit_ == 0) return;
    vx::ftext e2(70);
    vxfiles::disconnect(file_unit_);
    vxunit("end", file_unit_, e2);
    std::remove(path.c_str());
    file_unit_ = 0;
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
  // Opens a new Header Array file on a unit of its own.
  int32_t create(const std::string& file) {
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opflpn(u, file, "new", "header", ok, e);
    EXPECT_EQ(ok, 1);
    return u;
  }
  void close(int32_t u) {
    vx::ftext e2(70);
    clseq(u, "keep", e2);
    vxunit("end", u, e2);
  }
  // The headers of the file and, for each, its strings and long name.
  struct header {
    std::string name, longname;
    std::vector<std::string> strings;
    bool operator==(const header&) const = default;
  };
  std::vector<header> contents(const std::string& file) {
    vx::ftext e2(70);
    int32_t u = 0, ok = 0, n = 0;
    vxunit("new", u, e2);
    opflpn(u, file, "old", "header", ok, e2);
    vx::TextArr heads(50, 40);
    lsthd2(u, 0, 50, "MMHEAD", heads, n, e2);
    std::vector<header> r;
    for (int32_t k = 1; k <= n; ++k) {
      const std::string head(heads(k).view().substr(0, 4));
      header h{vxtest::trimmed(head), "", {}};
      int32_t count = 0;
      hahmd1(u, head, count, e2);
      vx::TextArr s(std::max(count, 1), 12);
      vx::ftext longname(70);
      getcvc(u, head, s, std::max(count, 1), 1, count, 12, longname, e2);
      h.longname = vxtest::trimmed(longname);
      for (int32_t j = 1; j <= count; ++j) h.strings.push_back(vxtest::trimmed(s(j)));
      r.push_back(h);
    }
    EXPECT_EQ(vxtest::trimmed(e2), "");
    close(u);
    return r;
  }

  // Was the internal-error box printed?
  static bool boxed() { return vxbas1::st.vxinternalerroroccurred != 0; }

  std::string path;
  int32_t unit = 0;  // the output file's unit, unless a test writes elsewhere
  vx::TextArr stnm{5, 12}, stelst{5, 1}, stel{8, 12};
  vx::Arr1<int32_t> elad{5}, ssz{5};
  vx::set_labels labels{stnm, stelst, elad, ssz, stel};

 private:
  int32_t file_unit_ = 0;
};

}  // namespace vxtest
