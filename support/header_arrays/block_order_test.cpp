// The blocks of real arrays on a file, in unusual or damaged order, read by
// every reader of real arrays: each gives the same values, or refuses.
#include "header_arrays/block_order.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/real_arrays.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/unit_files.h"

namespace {

using recdump::rec;

struct outcome {
  std::string errmes;  // without trailing blanks
  std::vector<float> values;
};

struct BlockOrder : hatest::files {
  ha::setbuffers sets{20, 12};
  vx::ftext longname{70};

  // A unit on a Header Array file holding header h (written by the
  // library), whose data records are then replaced by the ones given.
  int32_t file_with(const std::function<void(int32_t)>& write, bool (*data_start)(const std::string&),
                    const std::vector<std::string>& data) {
    const int32_t u = ha_unit();
    write(u);
    EXPECT_EQ(err(), "");
    std::vector<std::string> recs = written(u);
    std::size_t k = 0;
    while (k < recs.size() && !data_start(recs[k])) ++k;
    EXPECT_LT(k, recs.size()) << "no data records found";
    recs.resize(k);
    recs.insert(recs.end(), data.begin(), data.end());
    refill(u, recdump::frame(recs));
    return u;
  }

  // Every reader of the header's values, by name, on an array of n values
  // whose extents on the file are x.
  std::vector<std::pair<std::string, outcome>> read_all(int32_t u, const ha::dims7& x, bool matrix) {
    const int64_t n = ha::extent_product(x);
    const auto size = static_cast<std::size_t>(n);
    std::vector<std::pair<std::string, outcome>> all;
    auto done = [&](const char* who, std::vector<float> v) {
      all.push_back({who, {err(), std::move(v)}});
      e.fill();
      EXPECT_TRUE(vxfiles::connected(u));
    };
    // The target's extents when the amount is the same but not the layout:
    // through the work array.
    const ha::dims7 other = ha::seven({1, x(1), x(2)});
    ha::readsetinfo si = sets.args(0);
    {
      std::vector<float> t(size, -9.0f), w(size + 1, -7.0f);
      fgr7ce(u, "BLKS", t, x, ha::seven({}), x, 0, longname, si, static_cast<int32_t>(w.size()), w, 1, e);
      done("fgr7ce straight", t);
    }
    {
      std::vector<float> t(size, -9.0f), w(size + 1, -7.0f);
      fgr7ce(u, "BLKS", t, other, ha::seven({}), other, 0, longname, si, static_cast<int32_t>(w.size()), w, 1, e);
      done("fgr7ce through the work array", t);
    }
    {
      std::vector<float> t(size, -9.0f), w(size + 1, -7.0f);
      fgtr7c(u, "BLKS", t, other, ha::seven({}), other, 0, longname, static_cast<int32_t>(w.size()), w, 1, e);
      done("fgtr7c", t);
    }
    {
      std::vector<float> t(size, -9.0f);
      fgr7cess(u, "BLKS", t, x, ha::seven({}), x, ha::dims7{}, {}, {}, {}, {}, 0, longname, si, e);
      done("fgr7cess", t);
    }
    {
      std::vector<float> g(size + 2, -8.0f);
      ha::dims7 ext;
      int32_t nblocks = 0, nfix = 0, blockcount = 0, nelnames = 0;
      vx::TextArr fixnames(7, 12);
      std::array<int32_t, 7> blocksizes{};
      grvade(u, "BLKS", g, static_cast<int32_t>(g.size()), 0, 3, ext, 7, longname, si, nblocks, nfix, fixnames,
             blockcount, blocksizes, nelnames, 0, e);
      done("grvade", std::vector<float>(g.begin() + 2, g.end()));
    }
    {
      std::vector<float> g(size + 2, -8.0f);
      ha::dims7 ext;
      gtrvad(u, "BLKS", g, static_cast<int32_t>(g.size()), 0, 3, ext, 7, longname, 0, e);
      done("gtrvad", std::vector<float>(g.begin() + 2, g.end()));
    }
    if (matrix) {
      std::vector<float> a(size, -9.0f);
      getrmc(u, "BLKS", a, x(1), x(2), x(1), x(2), longname, e);
      done("getrmc", a);
    }
    return all;
  }
};

// 2R data: records left, rows and columns of the matrix, the block's rows
// and columns, its values column by column.
std::string matrix_block(int32_t left, int32_t r1, int32_t r2, int32_t c1, int32_t c2, std::vector<float> v) {
  rec r;
  r.t("    ").i(left).i(2).i(2).i(r1).i(r2).i(c1).i(c2);
  for (const float x : v) r.r(x);
  return r;
}

// FULL data of a vector of 6: the dimension record, then per block the
// extents record and the values record.
std::vector<std::string> full_blocks(const std::vector<std::pair<std::array<int32_t, 2>, std::vector<float>>>& blocks) {
  int32_t left = 1 + 2 * static_cast<int32_t>(blocks.size());
  std::vector<std::string> recs{rec().t("    ").i(left).i(7).i(6).i(1).i(1).i(1).i(1).i(1).i(1)};
  for (const auto& [range, values] : blocks) {
    rec ext;
    ext.t("    ").i(--left).i(range[0]).i(range[1]);
    for (int k = 2; k <= 7; ++k) ext.i(1).i(1);
    recs.push_back(ext);
    rec val;
    val.t("    ").i(--left);
    for (const float x : values) val.r(x);
    recs.push_back(val);
  }
  return recs;
}

bool is_matrix_data(const std::string& p) {
  return p.size() >= 32 && recdump::i32(p, 8) == 2 && p.substr(0, 4) == "    ";
}
bool is_full_data(const std::string& p) {
  return p.size() == 40 && p.substr(0, 4) == "    " && recdump::i32(p, 8) == 7 && recdump::i32(p, 12) == 6;
}

TEST_F(BlockOrder, MatrixBlocksInAnyOrderGiveTheSameValuesToEveryReader) {
  const ha::dims7 x = ha::seven({2, 2});
  auto write = [&](int32_t u) {
    const std::vector<float> m{0, 0, 0, 0};
    putrm(u, "BLKS", m, 2, 2, 2, 2, "A matrix", e);
  };
  struct row {
    const char* what;
    std::vector<std::string> data;
  };
  const row rows[] = {
      {"in order", {matrix_block(2, 1, 2, 1, 1, {1, 2}), matrix_block(1, 1, 2, 2, 2, {3, 4})}},
      {"column 2 first", {matrix_block(2, 1, 2, 2, 2, {3, 4}), matrix_block(1, 1, 2, 1, 1, {1, 2})}},
      {"row 2 first", {matrix_block(2, 2, 2, 1, 2, {2, 4}), matrix_block(1, 1, 1, 1, 2, {1, 3})}},
      {"one value at a time, backwards",
       {matrix_block(4, 2, 2, 2, 2, {4}), matrix_block(3, 1, 1, 2, 2, {3}), matrix_block(2, 2, 2, 1, 1, {2}),
        matrix_block(1, 1, 1, 1, 1, {1})}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const int32_t u = file_with(write, is_matrix_data, r.data);
    for (const auto& [who, got] : read_all(u, x, true)) {
      EXPECT_EQ(got.errmes, "") << who;
      EXPECT_EQ(got.values, (std::vector<float>{1, 2, 3, 4})) << who;
    }
  }
}

TEST_F(BlockOrder, OverlapsAndGapsAreRefusedByEveryReaderAndNameTheHeader) {
  const std::function<void(int32_t)> write_matrix = [&](int32_t u) {
    const std::vector<float> m{0, 0, 0, 0};
    putrm(u, "BLKS", m, 2, 2, 2, 2, "A matrix", e);
  };
  const std::function<void(int32_t)> write_vector = [&](int32_t u) {
    // Values without zeros, so that the writer keeps them "FULL".
    const std::vector<float> v{7, 7, 7, 7, 7, 7};
    put7re(u, "BLKS", v, ha::seven({6}), ha::seven({}), ha::seven({6}), 0, ha::setinfo{}, "A vector", 0, e);
  };
  struct row {
    const char* what;
    bool matrix;
    std::vector<std::string> data;
  };
  const row rows[] = {
      // Four values in all, but (1,2) twice and (2,1) never.
      {"matrix blocks that overlap",
       {true},
       {matrix_block(2, 1, 1, 1, 2, {1, 3}), matrix_block(1, 1, 2, 2, 2, {3, 4})}},
      {"a gap at position 4", false, full_blocks({{{1, 3}, {1, 2, 3}}, {{5, 6}, {5, 6}}})},
      {"blocks that go backwards", false, full_blocks({{{4, 6}, {4, 5, 6}}, {{1, 3}, {1, 2, 3}}})},
      {"blocks that overlap", false, full_blocks({{{1, 4}, {1, 2, 3, 4}}, {{3, 6}, {3, 4, 5, 6}}})},
      {"a run that stops early", false, full_blocks({{{1, 3}, {1, 2, 3}}, {{4, 5}, {4, 5}}})},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const int32_t u =
        file_with(r.matrix ? write_matrix : write_vector, r.matrix ? is_matrix_data : is_full_data, r.data);
    term.clear();
    for (const auto& [who, got] : read_all(u, r.matrix ? ha::seven({2, 2}) : ha::seven({6}), r.matrix)) {
      ASSERT_FALSE(got.errmes.empty()) << who << " read the array";
      EXPECT_EQ(got.errmes[0], 'E') << who;
      // The sub-block reader keeps its own words for "FULL" blocks.
      if (who != "fgr7cess" || r.matrix)
        EXPECT_EQ(got.errmes, ha::blocks_out_of_order) << who;
      else
        EXPECT_THAT(got.errmes, testing::AnyOf("E-Start pos problem", "E-Start/end pos problem")) << who;
    }
    EXPECT_NE(out().find("(The values of header 'BLKS'.)"), std::string::npos) << out();
  }
}

// A record whose trailing length word was changed is reported as a damaged
// record, not as a short file.
TEST_F(BlockOrder, ADamagedRecordFrameIsReportedAsSuch) {
  const int32_t u = ha_unit();
  const std::vector<float> v{1, 2, 3, 4, 5, 6};
  put7re(u, "BLKS", v, ha::seven({6}), ha::seven({}), ha::seven({6}), 0, ha::setinfo{}, "A vector", 0, e);
  ASSERT_EQ(err(), "");
  std::string bytes = this->bytes(u);
  bytes[bytes.size() - 1] ^= 0x01;  // the last byte of the last record's trailing length word
  refill(u, bytes);
  term.clear();
  std::vector<float> t(6, -9.0f), w(7, -7.0f);
  ha::readsetinfo si = sets.args(0);
  fgr7ce(u, "BLKS", t, ha::seven({6}), ha::seven({}), ha::seven({6}), 0, longname, si, 7, w, 1, e);
  EXPECT_EQ(err().substr(0, 2), "E-") << err();
  EXPECT_NE(out().find("Record length markers do not match (damaged record)"), std::string::npos) << out();
  EXPECT_EQ(out().find("Tried to read past end-of-file record"), std::string::npos) << out();
}

}  // namespace
