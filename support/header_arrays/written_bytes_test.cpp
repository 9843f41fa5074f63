// The bytes of a file holding headers of every type and storage, small ones
// and ones of several records, blocks of larger arrays and blocks read
// through subset maps, against the fixture every_storage.har of
// tests/data/header_arrays.  The fixture was written by these writers when
// each "FULL" and "SPSE" record was still built in one record buffer and
// written on its own; the records gathered since must give the same bytes.  DISABLED_WriteTheFixture writes it again
// (--gtest_also_run_disabled_tests --gtest_filter=*WriteTheFixture).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fault_loop.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/writer_tests.h"
#include "recdump.h"
#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"
#include "vxtest.h"

namespace {

using ha::seven;
using hatest::names;
using vxtest::trimmed;

const std::string fixture = std::string(VX_TEST_DATA_DIR) + "/header_arrays/every_storage.har";

// n values, none of them zero, that differ from one position to the next.
std::vector<float> series(int64_t n) {
  std::vector<float> v(static_cast<std::size_t>(n));
  for (int64_t k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = -249.25f + 0.5f * static_cast<float>(k * 7 % 1000);
  return v;
}

// n values of which every third (from the second on) is nonzero.
std::vector<float> thinned(int64_t n) {
  std::vector<float> v = series(n);
  for (int64_t k = 0; k < n; ++k)
    if (k % 3 != 1) v[static_cast<std::size_t>(k)] = 0.0f;
  return v;
}

vx::TextArr numbered_names(int32_t n, std::size_t len) {
  vx::TextArr a(n, len);
  for (int32_t k = 1; k <= n; ++k) a(k).set("E" + std::to_string(k));
  return a;
}

// The headers of the file and the arrays they are written from.
struct every_storage {
  const vx::TextArr ab = names(2, {"AB", "CD"});
  const vx::TextArr many = numbered_names(2600, 12);
  const std::vector<int32_t> ints{1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<int32_t> long_ints = std::vector<int32_t>(8100);
  const std::vector<float> small = series(9);
  const std::vector<float> big = series(40 * 250);
  const std::vector<float> sparse = thinned(12000);
  const std::vector<float> spr{0.0f, 7.5f, 0.0f, 0.0f, 0.0f, -1.0f};
  const std::vector<float> rek{1.0f, 2.0f, 3.0f, 4.0f};
  const std::vector<float> rek_sparse{0.0f, 0.0f, 2.5f, 0.0f};
  const std::vector<float> zeros = std::vector<float>(6, 0.0f);
  const hatest::rek_sets rek_sets;
  const vx::TextArr unknown_sets = names(40, {"REGIONS", "COMMODITIES_ALL"}), unknown = names(1, {"u", "u"});
  const std::vector<int32_t> argint{7, 9}, elad{0, 0};
  // Subset maps: subset 1 is (2, 4, 5) of a set of 6, subset 2 an offset
  // of 1; subset 3 is (2, 3, 5) of a set of 6.
  const std::vector<int32_t> ssmp{2, 4, 5, 2, 3, 5}, ssmpst{1, 4, 4}, ssios{0, 1, 0};
  const std::vector<int32_t> dims12{1, 2}, dim3{3};

  every_storage() {
    for (std::size_t k = 0; k < long_ints.size(); ++k) long_ints[k] = static_cast<int32_t>(k * 37 % 10007) - 5000;
  }

  ha::setinfo unknown_info() const {
    ha::setinfo s;
    s.acdim = 2;
    s.coefname = "COEF";
    s.eltflag = 1;
    s.stname = &unknown_sets;
    s.stelst = &unknown;
    s.argint = argint;
    s.elad = elad;
    return s;
  }
  // Dimension 1 through subset 1, dimension 2 through the offset of subset 2.
  ha::submaps both_mapped() const {
    ha::submaps sm;
    sm.stx(1) = 1;
    sm.stx(2) = -1;
    sm.ssmpsk = dims12;
    sm.ssmp = ssmp;
    sm.ssmpst = ssmpst;
    sm.ssios = ssios;
    return sm;
  }
  // Dimension 2 only, through subset 3: whole columns, not all adjacent.
  ha::submaps columns_mapped() const {
    ha::submaps sm;
    sm.stx(2) = 1;
    sm.ssmpsk = dim3;
    sm.ssmp = ssmp;
    sm.ssmpst = ssmpst;
    sm.ssios = ssios;
    return sm;
  }

  // Writes every header on the unit, stopping at the first error.  Real
  // arrays are "SPSE" when at most 40 % of their values are nonzero.
  void write(int32_t u, vx::fstr e) const {
    const ha::dims7 none = seven({});
    const ha::copy_mode nocopy{};
    const ha::setinfo noinfo{};
    const auto full = [&](std::string_view h, std::span<const float> a, const ha::dims7& ld, const ha::dims7& f,
                          const ha::dims7& d, const ha::submaps& sm, int cut) {
      // cut 1..5: the records cut at that dimension at the latest.
      if (cut > 0) zgdebg::st.debg(213 + cut) = 1;
      put7ress(u, h, nocopy, a, ld, f, d, sm, 0, noinfo, "Real array", 0, e);
      if (cut > 0) zgdebg::st.debg(213 + cut) = 0;
    };
    const std::vector<std::function<void()>> steps{
        // "1C", "2I" and "2R": small, of two records, and sub-matrices.
        [&] { putcv(u, "NAME", ab, 2, 1, 2, 2, "Names", e); },
        [&] { putcv(u, "LNAM", many, 2600, 1, 2600, 12, "Many names", e); },
        [&] { putim(u, "INTS", ints, 3, 3, 3, 3, "Small integers", e); },
        [&] { putim(u, "LINT", long_ints, 8100, 1, 8100, 1, "A long column", e); },
        [&] { putis(u, "ISUB", ints, 3, 3, 2, 2, 2, 2, "Integer sub-matrix", e); },
        [&] { putrm(u, "REAL", small, 3, 3, 3, 3, "Real matrix", e); },
        [&] { putrs(u, "LRSB", big, 8102, 1, 2, 1, 8100, 1, "A long real column", e); },
        // "RL" in "FULL": whole arrays, blocks of larger arrays whose
        // records are runs of the array or not, maps, cuts forced at a low
        // dimension, an empty block and seven dimensions.
        [&] {
          full("RLF", small, seven({2, 3}), none, seven({2, 3}), {}, 0);
        },
        [&] {
          full("RLC", big, seven({40, 250}), seven({1, 21}), seven({40, 201}), {}, 0);
        },
        [&] {
          full("RLS", big, seven({90, 100}), seven({3, 2}), seven({85, 95}), {}, 0);
        },
        [&] {
          full("RLM", big, seven({6, 5}), none, seven({3, 4}), both_mapped(), 0);
        },
        [&] {
          full("RLMC", big, seven({4, 6}), none, seven({4, 3}), columns_mapped(), 0);
        },
        [&] {
          full("RLMK", big, seven({4, 6}), none, seven({4, 3}), columns_mapped(), 1);
        },
        [&] {
          full("RLK1", big, seven({5, 4, 3}), none, seven({5, 4, 3}), {}, 1);
        },
        [&] {
          full("RLK3", big, seven({5, 4, 3}), none, seven({5, 4, 3}), {}, 3);
        },
        [&] {
          full("RLK2", big, seven({7, 4, 3}), seven({2, 1, 1}), seven({5, 4, 3}), {}, 2);
        },
        [&] {
          full("RLZ", {}, seven({4, 0, 3}), none, seven({4, 0, 3}), {}, 0);
        },
        [&] {
          full("RL7", big, seven({2, 1, 3, 1, 2, 1, 2}), none, seven({2, 1, 3, 1, 2, 1, 2}), {}, 0);
        },
        // "RE" in "FULL": known sets, and unknown sets over two records.
        [&] {
          put7re(u, "REK", rek, seven({2, 2}), none, seven({2, 2}), 1, rek_sets.info(), "Known sets", 0, e);
        },
        [&] {
          put7re(u, "REU", big, seven({100, 100}), none, seven({100, 81}), 1, unknown_info(), "Unknown sets", 0, e);
        },
        // "SPSE": small, of several records, a block, maps, all zero, "RE".
        [&] {
          full("SPR", spr, seven({3, 2}), none, seven({3, 2}), {}, 0);
        },
        [&] {
          full("SPL", sparse, seven({120, 100}), none, seven({120, 100}), {}, 0);
        },
        [&] {
          full("SPB", sparse, seven({120, 100}), seven({4, 3}), seven({50, 7}), {}, 0);
        },
        [&] {
          full("SPM", sparse, seven({7, 5}), none, seven({3, 4}), both_mapped(), 0);
        },
        [&] {
          full("SP0", zeros, seven({3, 2}), none, seven({3, 2}), {}, 0);
        },
        [&] {
          put7re(u, "RES", rek_sparse, seven({2, 2}), none, seven({2, 2}), 1, rek_sets.info(), "Sparse known", 0, e);
        },
    };
    for (const auto& step : steps) {
      step();
      if (vx::isE(e)) return;
    }
  }
};

class WrittenBytes : public vxtest::in_temp_dir {
 protected:
  every_storage c;

  void SetUp() override {
    vxtest::in_temp_dir::SetUp();
    zgdebg::reset();
    vxbas1::st.writehav2char = 'y';
    vxbas1::st.writesparseha = 1;
  }

  // Writes the headers to a new file through the file layer as a program
  // opens it; ERRMES at the first error (or the failed open or close), the
  // file's bytes in *bytes.  The unit goes back to the pool in any case.
  std::string write_file(const std::string& name, std::string* bytes) {
    std::filesystem::remove(name);
    vx::ftext err(70);
    int32_t u = 0;
    vxunit("new", u, err);
    if (vx::isE(err)) return trimmed(err);
    std::string result;
    vxfiles::open_options opts;
    opts.status = 'n';
    opts.form = 'u';
    if (const int32_t ios = vxfiles::open(u, name, opts); ios != 0) {
      result = "E open failed: " + std::to_string(ios);
    } else {
      vxbas1::setvxishafile(u, 1, err);
      if (!vx::isE(err)) c.write(u, err);
      result = trimmed(err);
      if (const int32_t ios2 = vxfiles::close(u, false); ios2 != 0) {
        vxfiles::disconnect(u);
        if (result.empty()) result = "E close failed: " + std::to_string(ios2);
      }
    }
    vx::ftext end(70);
    vxunit("end", u, end);
    *bytes = vxtest::read_file(name);
    return result;
  }
};

// Both ways the gathered records reach the file: through the stream's
// buffer, and past it (every batch, however small).
constexpr int64_t past_the_stream_from[] = {int64_t{1} << 40, 0};

TEST_F(WrittenBytes, EveryTypeAndStorageAsTheFixture) {
  const std::string want = vxtest::read_file(fixture);
  ASSERT_FALSE(want.empty()) << fixture;
  for (const int64_t from : past_the_stream_from) {
    SCOPED_TRACE("past the stream from " + std::to_string(from));
    vxfiles::st.direct_write_from = from;
    std::string got;
    ASSERT_EQ(write_file("every.har", &got), "");
    ASSERT_EQ(got.size(), want.size());
    const auto d = std::mismatch(got.begin(), got.end(), want.begin());
    EXPECT_TRUE(d.first == got.end()) << "first difference at byte " << (d.first - got.begin());
  }
}

// A failure made at each fault point in turn: an error, and a file that
// holds the fixture's records up to the one that failed, whole.  From one
// fault point to the next the file loses no record and holds at most one
// more, so every record passes a fault point of its own; and the file is
// the same whichever way the records reach it.
TEST_F(WrittenBytes, AFaultAtEachRecordLeavesTheRecordsBeforeIt) {
  const std::string want = vxtest::read_file(fixture);
  ASSERT_FALSE(want.empty()) << fixture;
  std::vector<std::size_t> ends{0};  // where each record of the fixture ends
  for (std::size_t at = 0; at + 4 <= want.size();) {
    at += 8 + static_cast<std::size_t>(recdump::i32(want, at));
    ends.push_back(at);
  }
  ASSERT_EQ(ends.back(), want.size());
  std::vector<std::vector<std::size_t>> held;  // records in the file, at each fault point
  for (const int64_t from : past_the_stream_from) {
    SCOPED_TRACE("past the stream from " + std::to_string(from));
    vxfiles::st.direct_write_from = from;
    held.emplace_back();
    std::string result, got;
    vxtest::each_fault_point(
        false, [&] { result = write_file("f.har", &got); },
        [&](int64_t, bool fired) {
          if (fired && !result.empty()) {
            EXPECT_EQ(result[0], 'E') << result;
          } else {
            EXPECT_EQ(result, "");
          }
          const auto k = std::find(ends.begin(), ends.end(), got.size());
          ASSERT_TRUE(k != ends.end()) << "the file ends inside a record, at byte " << got.size();
          EXPECT_TRUE(want.compare(0, got.size(), got) == 0) << "the file differs from the fixture's records";
          const auto records = static_cast<std::size_t>(k - ends.begin());
          if (!held.back().empty()) {
            EXPECT_GE(records, held.back().back()) << "records written before the fault point lost";
            EXPECT_LE(records, held.back().back() + 1) << "records written past the fault point";
          }
          held.back().push_back(records);
        });
    EXPECT_EQ(held.back().back(), ends.size() - 1);
  }
  EXPECT_EQ(held.front(), held.back());
}
TEST_F(WrittenBytes, DISABLED_WriteTheFixture) {
  std::string got;
  ASSERT_EQ(write_file("every.har", &got), "");
  std::ofstream out(fixture, std::ios::binary | std::ios::trunc);
  out.write(got.data(), static_cast<std::streamsize>(got.size()));
  ASSERT_TRUE(out.good());
}

}  // namespace
