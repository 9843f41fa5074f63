// The Slave Set file reader on files written with the library's own
// Header Array writers.
#include "statements/slave_sets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fault_loop.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_writers.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/layout_fixture.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/unit_pool.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

// What a master writes for its servant.
struct slave_file {
  // Sizes and first positions go together: set 1 owns names 1 to 2, set 2 names 3 to 5, and the
  // empty set 3 has position 0, which is accepted because it has no names.
  std::vector<int32_t> ssz{2, 3, 0}, elad{1, 3, 0};
  std::vector<std::string> stel{"a1", "a2", "b1", "b2", "b3"};
  // A map starts at SSMS(s) and ends before SSMS(s + 1). Subset 1 thus has places 1 and 2 of SSMP
  // (elements 1 and 3 of set 2), and subset 2, from 3 to 3, has none.
  std::vector<int32_t> ssmp{1, 3}, ssio{0, 0}, ssms{1, 3, 3};
  std::vector<std::string> rdtx{"r", "c"};
  std::string skip;  // a header left out
};

class slave_sets : public vxtest::in_temp_dir {
 protected:
  void SetUp() override {
    vxtest::in_temp_dir::SetUp();
    // Three sets (the third empty), subset 1 of set 1 in set 2, subset 2 of
    // the empty set 3; two READ statements; room for 2 names.
    layout::sets({9, 9, 9}, 2);
    // The small set's size is the length of a subset's map, so these set numbers must fit the
    // starts in the file: two entries for set 1, none for set 3.
    kxinc5::st.ssltsn(1) = 1;
    kxinc5::st.ssltsn(2) = 3;
    kxinc1::allrd(2, e);
    kxinc1::st.numrd = 2;
    kxinc3::allel("p", 2, e);
    kxinc6::allssm("p", 1, e);
    ASSERT_EQ(err(), "");
    mslave::st.thisslavesetinfofile = "servant.sst";
  }
  void write(const slave_file& f) {
    int32_t u = 0, ok = 0;
    vx::ftext e2(70);
    vxunit("new", u, e2);
    opflpn(u, "servant.sst", "new", "header", ok, e2);
    auto ints = [&](const char* h, const std::vector<int32_t>& v) {
      // The text must match the whole four-character header, so "SSZ " needs its blank; the empty
      // default leaves nothing out. An empty list still passes a first size of 1, while the count
      // stays 0.
      if (f.skip != h)
        putiv(u, h, v, static_cast<int32_t>(std::max<std::size_t>(v.size(), 1)), 1, static_cast<int32_t>(v.size()), 1,
              "x", e2);
    };
    auto strs = [&](const char* h, const std::vector<std::string>& v, int32_t len) {
      vx::TextArr a(static_cast<int64_t>(std::max<std::size_t>(v.size(), 1)), len);
      for (std::size_t k = 0; k < v.size(); ++k) a(static_cast<int64_t>(k) + 1).set(v[k]);
      if (f.skip != h) putcv(u, h, a, static_cast<int32_t>(a.size()), 1, static_cast<int32_t>(v.size()), len, "x", e2);
    };
    ints("SSZ ", f.ssz);
    ints("ELAD", f.elad);
    strs("STEL", f.stel, 12);
    ints("SSMP", f.ssmp);
    ints("SSIO", f.ssio);
    ints("SSMS", f.ssms);
    strs("RDTX", f.rdtx, 1);
    clseq(u, "keep", e2);
    vxunit("end", u, e2);
    ASSERT_EQ(trimmed(e2), "");
  }
};

// SetUp makes room for 2 names and the default file holds 5, so the read succeeds only if STEL is
// enlarged before the names are stored.
TEST_F(slave_sets, TablesLandAndNamesGrowFirst) {
  write({});
  zgrssl(e);
  ASSERT_EQ(err(), "") << out();
  for (int32_t s = 1; s <= 3; ++s) {
    EXPECT_EQ(kxinc5::st.ssz(s), (std::vector<int32_t>{2, 3, 0})[s - 1]);
    EXPECT_EQ(kxinc5::st.elad(s), (std::vector<int32_t>{1, 3, 0})[s - 1]);
  }
  EXPECT_GE(kxinc3::st.mmel, 5) << "more names than MMEL: STEL grown before the read";
  EXPECT_EQ(trimmed(kxinc3::st.stel(1)), "a1");
  EXPECT_EQ(trimmed(kxinc3::st.stel(5)), "b3");
  EXPECT_EQ(zgtpei::st.tpstel(), 5);
  EXPECT_EQ(zgtpsi::st.nssmp(), 2);
  EXPECT_EQ(kxinc6::st.dssmp, 2);
  EXPECT_EQ(kxinc6::st.ssmp(2), 3);
  EXPECT_EQ(kxinc5::st.ssmpst(1), 1);
  // The entry after the last subset marks where its map ends, hence a third value for two subsets.
  EXPECT_EQ(kxinc5::st.ssmpst(3), 3);
  EXPECT_EQ(kxinc5::st.ssios(2), 0);
  EXPECT_EQ(trimmed(kxinc1::st.rdtxor(2)), "c");
  EXPECT_EQ(vxtest::units_in_use(), 0);
  EXPECT_EQ(vxtest::files_connected(), 0);
}

// An SSMP header of no values: NSSMP 0, SSMP made anew with one place.
TEST_F(slave_sets, EmptyMaps) {
  // Subset 1 now has the empty set 3 as its small set. With set 1 it would need two map entries,
  // and the file has none.
  kxinc5::st.ssltsn(1) = 3;
  slave_file f;
  f.ssmp = {};
  f.ssms = {1, 1, 1};
  write(f);
  // SetUp already asked for one place, so without this call a DSSMP of 1 below would say little
  // about the reader making SSMP anew.
  kxinc6::allssm("d", 7, e);
  zgrssl(e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(zgtpsi::st.nssmp(), 0);
  EXPECT_EQ(kxinc6::st.dssmp, 1);
  EXPECT_EQ(kxinc6::st.ssmp(1), 0);
}

// Failures: a missing file, a missing header (the reader's message with
// this routine's trace), and entries pointing outside the names or maps
// read (refused before anything of theirs is stored).  The file is closed
// and its unit handed back in every case.
TEST_F(slave_sets, Failures) {
  // Each row changes a copy of the default file. An empty wanted text means that only the error
  // and its trace are checked, not the wording.
  struct row {
    const char* what;
    std::function<void(slave_file&)> change;
    bool write;
    const char* want;
  };
  const std::vector<row> rows{
      {"no file", [](slave_file&) {}, false, "E-Unable to open Slave Set file"},
      {"no RDTX", [](slave_file& f) { f.skip = "RDTX"; }, true, ""},
      {"ELAD past the names",
       [](slave_file& f) {
         // Set 2 has 3 elements, so from 4 it would need names 4 to 6, and the file holds 5.
         f.elad = {1, 4, 0};
       },
       true, "E-Bad index in Slave Set file header ELAD"},
      {"ELAD of 0 for a set with elements",
       [](slave_file& f) {
         f.elad = {0, 3, 0};
       },
       true, "E-Bad index in Slave Set file header ELAD"},
      {"negative size",
       [](slave_file& f) {
         f.ssz = {2, -1, 0};
       },
       true, "E-Bad index in Slave Set file header SSZ"},
      {"map past SSMP",
       [](slave_file& f) {
         // Subset 1 maps the two elements of set 1, so from 2 it would need places 2 and 3 of an
         // SSMP with 2 values.
         f.ssms = {2, 3, 3};
       },
       true, "E-Bad index in Slave Set file header SSMS"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    // The last row's file has to go before write, which opens it as new.
    std::filesystem::remove("servant.sst");
    slave_file f;
    r.change(f);
    if (r.write) write(f);
    // Neither 9 nor -5 occurs in the files, so finding them after the call shows that the reader
    // did not store over them.
    kxinc5::st.ssz(2) = 9;
    kxinc5::st.ssmpst(1) = -5;
    zgrssl(e);
    ASSERT_TRUE(vx::isE(e));
    if (*r.want) {
      EXPECT_EQ(err(), r.want);
    }
    EXPECT_TRUE(printed("ZGRSSL")) << out();
    EXPECT_EQ(vxtest::units_in_use(), 0);
    EXPECT_EQ(vxtest::files_connected(), 0);
    // The choice goes by the row's name, so renaming a row can change which checks it gets. With
    // RDTX missing, the map starts before it are good and may already be stored.
    if (std::string(r.what) != "no RDTX") {
      EXPECT_EQ(kxinc5::st.ssmpst(1), -5) << "nothing of a refused header stored";
    }
    // Only a refusal at the sizes or first positions must leave SSZ alone; the row with the bad
    // map start fails later, after good sizes have been read.
    if (std::string(r.what).starts_with("ELAD") || std::string(r.what).starts_with("negative")) {
      EXPECT_EQ(kxinc5::st.ssz(2), 9);
    }
  }
}

}  // namespace
