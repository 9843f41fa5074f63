// The setting of the text-writer tests: text files on units of the pool
// (number_files_fixture.h) and small set tables: COL (6 elements, names
// known, the last of 12 characters), ROW (2 elements, names known, the
// second of 12 characters), NUM (4 elements, names unknown), and SRC
// (3 elements, names known).
#pragma once

#include <string>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/number_files_fixture.h"

namespace vxtest {

class text_writers : public text_files {
 protected:
  void SetUp() override {
    text_files::SetUp();
    const char* sets[] = {"COL", "ROW", "NUM", "SRC"};
    const char* status[] = {"k", "k", "u", "k"};
    const int32_t sizes[] = {6, 2, 4, 3};
    int32_t next = 1;
    for (int32_t s = 1; s <= 4; ++s) {
      stnm(s).set(sets[s - 1]);
      stelst(s).set(status[s - 1]);
      ssz(s) = sizes[s - 1];
      if (status[s - 1][0] == 'k') {
        elad(s) = next;
        next += sizes[s - 1];
      }
    }
    const char* names[] = {"c1", "c2", "c3", "c4", "c5", "abcdefghijkl", "r1", "longrowname1", "s1", "s2", "s3"};
    for (int32_t k = 1; k <= 11; ++k) stel(k).set(names[k - 1]);
  }

  vx::TextArr stnm{4, 12}, stelst{4, 1}, stel{11, 12};
  vx::Arr1<int32_t> elad{4}, ssz{4};
  static constexpr int32_t nsets = 4, nelements = 11;
  static constexpr int32_t COL = 1, ROW = 2, NUM = 3, SRC = 4;
};

}  // namespace vxtest
