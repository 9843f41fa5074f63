// The fixture shared by the tests of the Header Array writers and readers:
// units on temporary files of unformatted records, the debug flags cleared,
// the golden files of tests/data/header_arrays, and the set information of
// a header REK.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "header_arrays/header_writers.h"
#include "recdump.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"

namespace hatest {

using vxtest::trimmed;

struct files : recdump::files {
  void SetUp() override {
    recdump::files::SetUp();
    zgdebg::reset();
  }
  void TearDown() override {
    zgdebg::reset();
    recdump::files::TearDown();
  }

  // A unit marked as holding a Header Array file.
  int32_t ha_unit(std::string_view bytes = {}) {
    const int32_t u = unit_on(bytes);
    vx::ftext st(70);
    vxbas1::setvxishafile(u, 1, st);
    EXPECT_EQ(trimmed(st), "");
    return u;
  }
  // The framed bytes now on the unit's file.
  std::string bytes(int32_t u) { return recdump::frame(written(u)); }
  // ERRMES of the fixture without trailing blanks.

  static std::string golden(const std::string& name) {
    std::ifstream in(std::string(VX_TEST_DATA_DIR) + "/header_arrays/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// A text array holding the names given.
inline vx::TextArr names(std::size_t len, std::initializer_list<std::string_view> v) {
  vx::TextArr a(static_cast<int64_t>(v.size()), len);
  int64_t k = 1;
  for (auto s : v) a(k++).set(s);
  return a;
}

// The set information of the header REK: V(COM, com, REG) over COM (c1, c2),
// com (the same elements in other case) and the fixed element r2 of REG.
struct rek_sets {
  vx::TextArr stname = names(12, {"COM", "com", "REG"});
  vx::TextArr stelst = names(1, {"k", "k", "e"});
  std::vector<int32_t> argint{11, 12, 13};
  std::vector<int32_t> elad{1, 3, 5};
  vx::TextArr stel = names(12, {"c1", "c2", "C1", "C2", "r2"});
  ha::setinfo info() const {
    ha::setinfo s;
    s.dimflag = 1;
    s.acdim = 3;
    s.coefname = "V";
    s.eltflag = 1;
    s.stname = &stname;
    s.stelst = &stelst;
    s.argint = argint;
    s.elad = elad;
    s.mmel = 5;
    s.stel = &stel;
    return s;
  }
};

// The set information of a coefficient VALUES over the sets IND, REG and
// TIME, whose elements are read at run time.
struct ind_reg_time_sets {
  vx::TextArr stname = names(12, {"IND", "REG", "TIME"});
  vx::TextArr stelst = names(1, {"u", "u", "u"});
  std::vector<int32_t> argint{0, 0, 0};
  std::vector<int32_t> elad{0, 0, 0};
  ha::setinfo info() const {
    ha::setinfo s;
    s.acdim = 3;
    s.coefname = "VALUES";
    s.eltflag = 1;
    s.stname = &stname;
    s.stelst = &stelst;
    s.argint = argint;
    s.elad = elad;
    return s;
  }
};

}  // namespace hatest
