// A Header Array file opened for reading only is read through a mapping of
// the file; every reader gives from it what it gives through the stream.
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "header_arrays/header_writers.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/real_arrays.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"

namespace {

using hatest::names;

// Both passes share these buffers and this longname, so the mapped and the stream pass differ in
// nothing but how the file is opened.
struct MappedRead : hatest::files {
  ha::setbuffers sets{20, 12};
  vx::ftext longname{70};
  // The process number in the name keeps two runs going at once from writing the same file.
  const std::string path = (std::filesystem::temp_directory_path() / ("vxmapped" + std::to_string(getpid()) + ".har"));
  void TearDown() override {
    // Removing a path that does not exist is no error, so this also holds when a test stops before
    // it has created the file.
    std::filesystem::remove(path);
    hatest::files::TearDown();
  }
};

// What every reader gives from the file, as text (the bits of the reals).
std::vector<std::string> read_everything(int32_t u, vx::fstr e, ha::setbuffers& sets, vx::fstr longname) {
  std::vector<std::string> got;
  // Makes one entry "what|error|bytes" and then clears e, so that an error from one reader is not
  // carried into the next entry. The length is given because the bytes of numbers contain zeros.
  auto note = [&](const std::string& what, const void* p, std::size_t bytes) {
    got.push_back(what + "|" + std::string(vx::rtrim(e.view())) + "|" +
                  std::string(static_cast<const char*>(p), bytes));
    e.fill();
  };
  const ha::dims7 x = ha::seven({30, 20, 9});
  const std::size_t n = 30 * 20 * 9;
  for (const char* h : {"RLFU", "RLSP", "REFU"}) {
    // Known fillings make the elements a reader leaves alone compare equal in both passes.
    std::vector<float> t(n, -1.0f), w(n + 1, -2.0f);
    ha::readsetinfo si = sets.args(1);
    fgr7ce(u, h, t, x, ha::seven({}), x, 0, longname, si, static_cast<int32_t>(w.size()), w, 1, e);
    note(std::string("fgr7ce ") + h, t.data(), 4 * n);
    // Still 5400 elements in the same order, but with an extent of 1 put in, so the shape asked
    // for differs from the 30x20x9 on the file.
    const ha::dims7 other = ha::seven({30, 20, 1, 9});
    fgr7ce(u, h, t, other, ha::seven({}), other, 0, longname, si, static_cast<int32_t>(w.size()), w, 1, e);
    note(std::string("fgr7ce through work ") + h, t.data(), 4 * n);
    // Overwrites what fgr7ce left, so that old values cannot pass for the result of fgr7cess.
    std::fill(t.begin(), t.end(), -3.0f);
    fgr7cess(u, h, t, x, ha::seven({}), x, ha::dims7{}, {}, {}, {}, {}, 0, longname, si, e);
    note(std::string("fgr7cess ") + h, t.data(), 4 * n);
    ha::dims7 ext;
    int32_t nblocks = 0, nfix = 0, blockcount = 0, nelnames = 0;
    vx::TextArr fixnames(7, 12);
    std::array<int32_t, 7> blocksizes{};
    grvade(u, h, w, static_cast<int32_t>(w.size()), 0, 2, ext, 7, longname, si, nblocks, nfix, fixnames, blockcount,
           blocksizes, nelnames, 0, e);
    note(std::string("grvade ") + h, w.data(), 4 * w.size());
  }
  std::vector<float> m(3000 * 5, -1.0f);
  getrmc(u, "MAT ", m, 3000, 5, 3000, 5, longname, e);
  note("getrmc", m.data(), 4 * m.size());
  std::vector<int32_t> im(40 * 7, -1);
  getimc(u, "INTS", im, 40, 7, 40, 7, longname, e);
  note("getimc", im.data(), 4 * im.size());
  vx::TextArr s(3, 8);
  getcvc(u, "TEXT", s, 3, 1, 3, 8, longname, e);
  note("getcvc", std::string(s(1).view()).data(), 8);
  // A header that is not there: the search runs to the end of the file.
  std::vector<float> none(4);
  // This must stay the last entry: the test expects an error from the last one and from no other.
  getrmc(u, "NONE", none, 2, 2, 2, 2, longname, e);
  note("missing header", none.data(), 0);
  return got;
}

TEST_F(MappedRead, EveryReaderGivesTheSameThroughTheMappingAsThroughTheStream) {
  // Headers of every type, large enough for several records.
  std::vector<float> dense(30 * 20 * 9), sparse(30 * 20 * 9, 0.0f), matrix(3000 * 5);
  // Steps of 0.25 from -7 to 1342.75 are exact in a float.
  for (std::size_t k = 0; k < dense.size(); ++k) dense[k] = static_cast<float>(k) * 0.25f - 7.0f;
  for (std::size_t k = 3; k < sparse.size(); k += 7) sparse[k] = static_cast<float>(k);
  // 3000 is no multiple of 97, so the columns differ: the first starts at -1.5, the second at
  // 88.5.
  for (std::size_t k = 0; k < matrix.size(); ++k) matrix[k] = static_cast<float>(k % 97) - 1.5f;
  std::vector<int32_t> ints(40 * 7);
  for (std::size_t k = 0; k < ints.size(); ++k) ints[k] = static_cast<int32_t>(k * k);
  const hatest::ind_reg_time_sets sets3;
  const ha::setinfo si = sets3.info();
  const ha::dims7 x = ha::seven({30, 20, 9});
  {
    vx::ftext st(70);
    int32_t u = 0;
    vxunit("new", u, st);
    ASSERT_EQ(vxfiles::open(u, path,
                            [] {
                              vxfiles::open_options o;
                              o.status = 'n';
                              o.form = 'u';
                              return o;
                            }()),
              0);
    vxbas1::setvxishafile(u, 1, st);
    putrm(u, "MAT", matrix, 3000, 5, 3000, 5, "A tall matrix", e);
    putim(u, "INTS", ints, 40, 7, 40, 7, "Integers", e);
    putcv(u, "TEXT", names(8, {"one", "two", "three"}), 3, 1, 3, 8, "Strings", e);
    put7re(u, "RLFU", dense, x, ha::seven({}), x, 0, si, "Dense", 0, e);
    put7re(u, "RLSP", sparse, x, ha::seven({}), x, 0, si, "Sparse", 0, e);
    put7re(u, "REFU", dense, x, ha::seven({}), x, 1, si, "With sets", 0, e);
    ASSERT_EQ(err(), "");
    ASSERT_EQ(vxfiles::close(u, false), 0);
    vxunit("end", u, st);
  }
  // Indexed by the bool of the loop: [1] is the mapped pass, [0] the stream pass.
  std::vector<std::string> through[2];
  for (const bool map : {true, false}) {
    vxfiles::st.map_inputs = map;
    vx::ftext st(70);
    int32_t u = 0;
    vxunit("new", u, st);
    vxfiles::open_options o;
    o.form = 'u';
    o.read_only = true;
    ASSERT_EQ(vxfiles::open(u, path, o), 0);
    // Without this check the test could compare one way of reading with itself and still pass.
    ASSERT_EQ(vxfiles::mapped(u), map);
    vxbas1::setvxishafile(u, 1, st);
    through[map] = read_everything(u, e, sets, longname);
    ASSERT_EQ(vxfiles::close(u, false), 0);
    vxunit("end", u, st);
  }
  ASSERT_EQ(through[0].size(), through[1].size());
  // Compared with == inside EXPECT_TRUE because an entry can hold 60000 raw bytes; a failure then
  // prints just the first 60 characters of each.
  for (std::size_t k = 0; k < through[0].size(); ++k)
    EXPECT_TRUE(through[0][k] == through[1][k]) << through[0][k].substr(0, 60) << " | " << through[1][k].substr(0, 60);
  // The reads succeeded (but for the missing header).
  for (std::size_t k = 0; k < through[1].size(); ++k) {
    const std::string& r = through[1][k];
    // Takes the text between the first two bars: in "getrmc|E-X|..." they stand at 6 and 10,
    // giving 3 characters from 7. A bar among the data bytes comes later and does no harm.
    const std::string errmes = r.substr(r.find('|') + 1, r.find('|', r.find('|') + 1) - r.find('|') - 1);
    // Two passes that failed alike would have compared equal above, so the errors are checked on
    // their own.
    EXPECT_EQ(errmes, k + 1 < through[1].size() ? "" : "E-HEADER NOT FOUND") << r.substr(0, r.find('|'));
  }
}

}  // namespace
