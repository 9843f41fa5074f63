/*
 * Writes real arrays to Header Array files and reads them back through the five readers, comparing
 * values, extents, error texts, printed lines and the place in the file where a read ends. A test
 * takes a unit from ha_unit, puts headers on it with the writers, asserts that err() is empty and
 * then reads. The error text e, the captured terminal output and the settings in vxbas1::st last
 * from one call to the next, so they are cleared or set between reads where an old value would
 * upset a check.
 */
#include "header_arrays/real_arrays.h"

#include <array>
#include <cstring>
#include <vector>

#include "header_arrays/header_writers.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxrun.h"

namespace {

using hatest::names;
using recdump::rec;

// The bits of the values, so that a round trip is compared exactly (-0.0
// and NaN included).
std::vector<uint32_t> bits(std::span<const float> v) {
  // Compared as floats, a NaN would differ from itself and -0.0 would equal 0.0; the copied 32-bit
  // patterns have neither problem.
  std::vector<uint32_t> b(v.size());
  std::memcpy(b.data(), v.data(), v.size() * 4);
  return b;
}

// The buffers in sets belong to the fixture and the readsetinfo made by sets.args refers to them,
// so a test can look up set results there after the readsetinfo used for the read is gone.
struct ReadRealArrays : hatest::files {
  ha::setbuffers sets{20, 12};
  vx::ftext longname{70};

  // fgr7ce of the whole array of extents x into a target of the same
  // extents, through a work array of the same size.
  std::vector<float> whole(int32_t u, std::string_view header, const ha::dims7& x, int32_t readsets = 0) {
    // The fills -9 (target) and -7 (work) differ from each other, so a wrong result shows whether
    // an element was never written or was copied from unused work. Errors are left in e: the
    // vector comes back after a failed read too, and the caller must check err().
    const int64_t n = ha::extent_product(x);
    std::vector<float> t(static_cast<std::size_t>(n), -9.0f), w(static_cast<std::size_t>(n) + 1, -7.0f);
    ha::readsetinfo si = sets.args(readsets);
    fgr7ce(u, header, t, x, ha::seven({}), x, 0, longname, si, static_cast<int32_t>(w.size()), w, 1, e);
    return t;
  }
};

// Values with a sign, a fraction, a zero of each sign, a subnormal and a NaN.
std::vector<float> awkward(std::size_t n, bool sparse) {
  // The sparse form keeps the indexes 3, 10, 17 and so on: 1543 of 10800 values, the first being
  // the special 3.0e38 and the next 10 * 0.37 - 11 = -7.3. The other special values occur only in
  // the dense form.
  std::vector<float> v(n, 0.0f);
  const float special[] = {-0.0f, 1.0e-40f, std::numeric_limits<float>::quiet_NaN(), 3.0e38f, -1.5f};
  for (std::size_t k = 0; k < n; ++k) {
    if (sparse && k % 7 != 3) continue;
    v[k] = k < 5 ? special[k] : static_cast<float>(k) * 0.37f - 11.0f;
  }
  return v;
}

TEST_F(ReadRealArrays, EveryRealHeaderTypeRoundTripsBitForBit) {
  // 2R, RL full, RL sparse, RE full and RE sparse, in both versions of the
  // description; large enough to need several data records.
  const ha::dims7 x = ha::seven({40, 30, 9});
  const std::vector<float> dense = awkward(40 * 30 * 9, false), sparse = awkward(40 * 30 * 9, true);
  const std::vector<float> matrix = awkward(3000 * 5, false);
  const hatest::ind_reg_time_sets sets3;
  const ha::setinfo si = sets3.info();

  for (const char policy : {'n', 'a'}) {
    SCOPED_TRACE(std::string("version policy ") + policy);
    // A global setting, not an argument of the writers, so it has to be in place before this pass
    // writes its headers.
    vxbas1::st.writehav2char = policy;
    const int32_t u = ha_unit();
    putrm(u, "MAT", matrix, 3000, 5, 3000, 5, "A tall matrix", e);
    for (const auto& [header, v, re] : {std::tuple{"RLFU", &dense, 0}, std::tuple{"RLSP", &sparse, 0},
                                        std::tuple{"REFU", &dense, 1}, std::tuple{"RESP", &sparse, 1}})
      put7re(u, header, *v, x, ha::seven({}), x, re, si, "Values", 0, e);
    // Stops here on a failed write, since the reads below would then report errors that are not
    // their own.
    ASSERT_EQ(err(), "");

    // The header is padded to 4 characters because fgr7ce refuses other lengths; the writer was
    // given "MAT".
    EXPECT_EQ(bits(whole(u, "MAT ", ha::seven({3000, 5}))), bits(matrix));
    ASSERT_EQ(err(), "");
    for (const auto& [header, v] : {std::pair{"RLFU", &dense}, std::pair{"RLSP", &sparse}, std::pair{"REFU", &dense},
                                    std::pair{"RESP", &sparse}}) {
      SCOPED_TRACE(header);
      // Straight into the target (exact) and through the work array.
      EXPECT_EQ(bits(whole(u, header, x)), bits(*v));
      ASSERT_EQ(err(), "");
      std::vector<float> t(v->size()), w(v->size() + 3);
      ha::readsetinfo r = sets.args(1);
      // The extra 1 makes the amounts 40x30x1x9 differ from the file's 40x30x9 extent by extent,
      // which is what forces the way through work. From position 3 the work array has 10803 - 3 +
      // 1 = 10801 elements for 10800 values.
      fgr7ce(u, header, t, ha::seven({40, 30, 1, 9}), ha::seven({}), ha::seven({40, 30, 1, 9}), 0, longname, r,
             static_cast<int32_t>(w.size()), w, 3, e);
      ASSERT_EQ(err(), "");
      EXPECT_EQ(bits(t), bits(*v));
      // Through the subset-map reader.
      std::vector<float> s(v->size(), 5.0f);
      // With empty maps the result must be the plain whole array. The target starts as 5.0, not 0,
      // so the zeros of a sparse header count only if the reader wrote them.
      fgr7cess(u, header, s, x, ha::seven({}), x, ha::dims7{}, {}, {}, {}, {}, 0, longname, r, e);
      ASSERT_EQ(err(), "");
      EXPECT_EQ(bits(s), bits(*v));
      // Whole, into a work array at a position.
      std::vector<float> g(v->size() + 2, 8.0f);
      ha::dims7 ext;
      int32_t nblocks = 0, nfix = 0, blockcount = 0, nelnames = 0;
      vx::TextArr fixnames(7, 12);
      std::array<int32_t, 7> blocksizes{};
      // An exact fit: 10802 elements declared and a start of 3 leave 10802 - 3 + 1 = 10800, the
      // size of the array.
      grvade(u, header, g, static_cast<int32_t>(g.size()), 0, 3, ext, 7, longname, r, nblocks, nfix, fixnames,
             blockcount, blocksizes, nelnames, 0, e);
      ASSERT_EQ(err(), "");
      // Position 3 counted from 1 is index 2 of the vector.
      EXPECT_EQ(bits(std::span<const float>(g).subspan(2)), bits(*v));
      EXPECT_EQ(ext(3), 9);
      // The same values through the wrapper that drops the set information.
      std::vector<float> h(v->size() + 2, 8.0f);
      ha::dims7 ext2;
      gtrvad(u, header, h, static_cast<int32_t>(h.size()), 0, 3, ext2, 7, longname, 0, e);
      ASSERT_EQ(err(), "");
      EXPECT_EQ(bits(std::span<const float>(h).subspan(2)), bits(*v));
      EXPECT_EQ(ext2(3), 9);
    }
  }
}

TEST_F(ReadRealArrays, SetInformationOfAnReHeaderComesBackOrIsCleared) {
  const int32_t u = ha_unit();
  const vx::TextArr stname = names(12, {"COM", "REG"}), stelst = names(1, {"k", "e"});
  const std::vector<int32_t> argint{5, 6}, elad{1, 3};
  const vx::TextArr stel = names(12, {"food", "cars", "north"});
  ha::setinfo si;
  // Two sets share one list of element names: the starts 1 and 3 in elad, with 3 names in all,
  // give food and cars to COM and north to REG.
  si.acdim = 2;
  si.coefname = "SALES";
  si.eltflag = 1;
  si.stname = &stname;
  si.stelst = &stelst;
  si.argint = argint;
  si.elad = elad;
  si.mmel = 3;
  si.stel = &stel;
  const std::vector<float> v{1.0f, 2.0f};
  put7re(u, "SALE", v, ha::seven({2}), ha::seven({}), ha::seven({2}), 1, si, "Sales", 0, e);
  put7r(u, "PLAN", v, ha::seven({2}), ha::seven({}), ha::seven({2}), "Plain", 0, e);
  ASSERT_EQ(err(), "");

  EXPECT_EQ(whole(u, "SALE", ha::seven({2}), 1), v);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(vx::rtrim(sets.coefname.view()), "SALES");
  // Making a new readsetinfo leaves the buffers as they are, so the checks below still see what
  // the read inside whole stored.
  ha::readsetinfo r = sets.args(1);
  EXPECT_EQ(vx::rtrim(sets.setnames(1)), "COM");
  EXPECT_EQ(sets.status(2).view(), "e");
  EXPECT_EQ(vx::rtrim(sets.ellist(1)), "food");
  EXPECT_EQ(vx::rtrim(sets.ellist(3)), "north");
  // The index counts from 0 but the stored position from 1: the second set's names begin at the
  // third name.
  EXPECT_EQ(sets.elstart[1], 3);

  // An RL header leaves the four results empty, even after an RE read.
  std::vector<float> t(2), w(3);
  // Planted values other than 0, so that the zeros expected below can come only from the read. The
  // coefficient name needs no planting, as it still holds SALES.
  r.logical = 7;
  r.nsets = 2;
  r.eltinfo = 1;
  fgr7ce(u, "PLAN", t, ha::seven({2}), ha::seven({}), ha::seven({2}), 0, longname, r, 3, w, 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(r.logical, 0);
  EXPECT_EQ(r.nsets, 0);
  EXPECT_EQ(r.eltinfo, 0);
  EXPECT_EQ(vx::rtrim(sets.coefname.view()), "");
}

TEST_F(ReadRealArrays, AmountsThatDifferOnlyInExtentsOfOneGoThroughTheWorkArray) {
  // A 3 x 4 RL header read into amounts (3, 1, 4): the 12 values in file
  // order into the sub-block at (2, 1, 2) of a 4 x 2 x 5 target.
  const int32_t u = ha_unit();
  std::vector<float> v(12);
  // Each value is its own position in the file, so a misplaced one tells where it came from, and
  // none can be mistaken for the 0 of the background.
  for (int k = 0; k < 12; ++k) v[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
  vxbas1::st.writesparseha = 0;
  put7r(u, "ABCD", v, ha::seven({3, 4}), ha::seven({}), ha::seven({3, 4}), "x", 0, e);
  put7r(u, "ONE", v, ha::seven({3, 1, 4}), ha::seven({}), ha::seven({3, 1, 4}), "x", 0, e);
  // Written last so that its header record marks where the data of ONE end.
  put7r(u, "NEXT", v, ha::seven({2}), ha::seven({}), ha::seven({2}), "x", 0, e);
  ASSERT_EQ(err(), "");
  const ha::dims7 d = ha::seven({4, 2, 5});
  std::vector<float> t(40, 0.0f), w(12, -1.0f);
  ha::readsetinfo r = sets.args(0);
  // The sub-block reaches the far corner of the target in dimensions 1 and 3: 2 + 3 - 1 = 4 and 2
  // + 4 - 1 = 5.
  fgr7ce(u, "ABCD", t, d, ha::seven({2, 1, 2}), ha::seven({3, 1, 4}), 0, longname, r, 12, w, 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(w, v);  // the work array held the file's array
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 2; ++j)
      for (int k = 1; k <= 5; ++k) {
        // Column-major index with strides 1, 4 and 8. For (3, 1, 4) it is 2 + 0 + 24 = 26, and the
        // value expected there is v[1 + 2 * 3] = v[7], which is 8.
        const float got = t[static_cast<std::size_t>((i - 1) + (j - 1) * 4 + (k - 1) * 8)];
        const bool inside = i >= 2 && j == 1 && k >= 2;
        EXPECT_EQ(got, inside ? v[static_cast<std::size_t>((i - 2) + (k - 2) * 3)] : 0.0f) << i << j << k;
      }
  // One element of work too few.
  fgr7ce(u, "ABCD", t, d, ha::seven({2, 1, 2}), ha::seven({3, 1, 4}), 0, longname, r, 11, w, 1, e);
  // The declared WORKSIZE of 11 decides, although w itself still has 12 elements.
  EXPECT_EQ(err(), "E-DWORK too small");
  EXPECT_TRUE(printed("Must increase dimension of WORK array.")) << out();

  // An amount of 0 where the file's extent is 1: accepted, the records are
  // read and nothing is placed.
  e.fill();
  // The first read placed values here; they must go, or the check for an untouched target would
  // fail.
  std::fill(t.begin(), t.end(), 0.0f);
  fgr7ce(u, "ONE ", t, d, ha::seven({1, 1, 1}), ha::seven({3, 0, 4}), 0, longname, r, 12, w, 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(t, std::vector<float>(40, 0.0f));
  std::string next;
  // The next record is the following header only if the data records of ONE were consumed. A
  // reader that skipped them because nothing is placed would leave the file in the middle of that
  // array.
  ASSERT_EQ(vxfiles::read_record(u, next), 0);
  EXPECT_EQ(next, "NEXT");
}

TEST_F(ReadRealArrays, AnExtentOfZeroOnOneSideIsReadByEveryReaderInOneDirectionOnly) {
  // Sound headers with an extent 0 or 1, full and sparse.  A file without
  // values where the reader asks for some is refused, naming the header and
  // the file; an amount of 0 where the file's extent is 1 is read (the
  // records are read, nothing is placed); an amount of 0 where the file's
  // extent is above 1 is refused.  The target is left as it was.
  struct side {
    const char* header;
    ha::dims7 file, amounts;
    bool read;
  };
  // The order matters: the headers are written in it, and after an accepted read the next record
  // must be the header of the next entry, so after Z331 comes Z131.
  const side sides[] = {
      {"Z330", ha::seven({3, 3, 0}), ha::seven({3, 3, 1}), false},
      {"Z30", ha::seven({3, 0}), ha::seven({3, 1}), false},
      {"Z331", ha::seven({3, 3, 1}), ha::seven({3, 3, 0}), true},
      {"Z131", ha::seven({1, 3, 1}), ha::seven({0, 3, 0}), true},
      {"Z313", ha::seven({3, 1, 3}), ha::seven({0, 3, 3}), false},
  };
  for (const bool sparse : {false, true}) {
    SCOPED_TRACE(sparse ? "sparse" : "full");
    e.fill();
    const int32_t u = ha_unit();
    const std::vector<float> v(9, 2.0f);
    // The positions have to lie within the smallest array that has values, Z131 with 1 * 3 * 1 = 3
    // of them, so 3 is the highest that suits them all.
    const std::vector<ha::sparse_pair> pairs{{1, 2.0f}, {3, 4.0f}};
    // Arrays without values go through the full writer in the sparse pass too; only those with
    // values are given pairs.
    for (const side& c : sides)
      if (sparse && ha::product(c.file) > 0)
        put7rpairs(u, c.header, pairs, c.file, 0, ha::setinfo{}, "x", 0, e);
      else
        put7rfull(u, c.header, v, c.file, ha::seven({}), c.file, 0, ha::setinfo{}, "x", 0, e);
    put7r(u, "END", v, ha::seven({2}), ha::seven({}), ha::seven({2}), "x", 0, e);
    ASSERT_EQ(err(), "");
    std::string file;
    ASSERT_TRUE(vxfiles::name_of(u, file));
    for (std::size_t k = 0; k < std::size(sides); ++k)
      for (const int reader : {0, 1, 2}) {
        const side& c = sides[k];
        SCOPED_TRACE(std::string(c.header) + " reader " + std::to_string(reader));
        // Without clearing both, an error or a printed line left by the reader before could
        // satisfy or spoil the checks on this one.
        e.fill();
        term.clear();
        const ha::dims7 d = ha::seven({3, 3, 3});
        // The fill is neither a written value (2 or 4) nor 0, so a reader that merely cleared its
        // target would be caught as well.
        std::vector<float> t(27, -55.0f), w(9, -55.0f);
        ha::readsetinfo r = sets.args(0);
        const std::string h = vx::padded(c.header, 4);
        if (reader == 0)
          fgr7ce(u, h, t, d, ha::seven({}), c.amounts, 0, longname, r, 9, w, 1, e);
        else if (reader == 1)
          fgtr7c(u, h, t, d, ha::seven({}), c.amounts, 0, longname, 9, w, 1, e);
        else
          fgr7cess(u, h, t, d, ha::seven({}), c.amounts, ha::dims7{}, {}, {}, {}, {}, 0, longname, r, e);
        EXPECT_EQ(t, std::vector<float>(27, -55.0f));
        if (c.read) {
          ASSERT_EQ(err(), "");
          std::string next;
          ASSERT_EQ(vxfiles::read_record(u, next), 0);
          EXPECT_EQ(next, vx::padded(k + 1 < std::size(sides) ? sides[k + 1].header : "END", 4));
          continue;
        }
        EXPECT_EQ(err(), "E-Unexpected amount of data");
        EXPECT_TRUE(printed("Amount of data at header '" + h + "' is not as expected.")) << out();
        EXPECT_NE(out().find(file), std::string::npos) << out();
      }
  }
}

TEST_F(ReadRealArrays, MatrixWithAStartBeyondTheSecondDimensionIsNeverReadStraight) {
  const int32_t u = ha_unit();
  const std::vector<float> m{1, 2, 3, 4, 5, 6};
  putrm(u, "MAT", m, 2, 3, 2, 3, "m", e);
  ASSERT_EQ(err(), "");
  const ha::dims7 d = ha::seven({2, 3, 2});
  std::vector<float> t(12, 0.0f), w(6);
  ha::readsetinfo r = sets.args(0);
  // Exact extents but S3 = 2: through the work array (too small here).
  fgr7ce(u, "MAT ", t, d, ha::seven({1, 1, 2}), ha::seven({2, 3}), 0, longname, r, 5, w, 1, e);
  // The error itself proves the path: a straight read has no use for work and would not have
  // minded the 5 elements.
  EXPECT_EQ(err(), "E-DWORK too small");
  e.fill();
  fgr7ce(u, "MAT ", t, d, ha::seven({1, 1, 2}), ha::seven({2, 3}), 0, longname, r, 6, w, 1, e);
  ASSERT_EQ(err(), "");
  // A start of 2 in dimension 3 skips one 2x3 layer, so the six values lie at indexes 6 to 11 and
  // the first layer keeps its zeros.
  EXPECT_EQ(std::vector<float>(t.begin() + 6, t.end()), m);
  EXPECT_EQ(std::vector<float>(t.begin(), t.begin() + 6), std::vector<float>(6, 0.0f));
}

TEST_F(ReadRealArrays, RefusalsComeInOrderWithTheirClassOfError) {
  const int32_t u = ha_unit();
  const std::vector<float> v(12, 1.0f);
  put7r(u, "ABCD", v, ha::seven({3, 4}), ha::seven({}), ha::seven({3, 4}), "x", 0, e);
  putcv(u, "CHAR", names(4, {"ab"}), 1, 1, 1, 2, "c", e);
  putiv(u, "INTS", std::vector<int32_t>{1, 2}, 2, 1, 1, 2, "i", e);
  ASSERT_EQ(err(), "");
  // Far larger than any case needs, so that the refusals rest on the declared extents and not on
  // the real size of the vectors.
  std::vector<float> t(100), w(100);
  // One bad call and what it must give: the error text, whether it counts as an internal error
  // (the caller's arguments) or not (the file or the room), and lines that must be printed.
  struct refusal {
    std::string_view header;
    ha::dims7 d, s, n;
    std::string message;
    bool internal;
    std::vector<std::string> lines;
  };
  // In the two numbered errors the middle digit group tells the argument and its dimension: 110 is
  // the start of dimension 1, 220 the amount of dimension 2. The 4x3 case has the same 12 values
  // as the file's 3x4, so extents are compared, not totals. In the last case 2 + 4 - 1 = 5 passes
  // the declared 4.
  const refusal refusals[] = {
      {"ABC", ha::seven({3, 4}), ha::seven({}), ha::seven({3, 4}), "E-UNEXPECTED HEADER LENGTH", true, {}},
      {"ABCD", ha::seven({3, 4}), ha::seven({0}), ha::seven({3, 4}), recdump::expanded("E 1 110"), true, {}},
      {"ABCD", ha::seven({3, 4}), ha::seven({}), ha::seven({3, -4}), recdump::expanded("E 1 220"), true, {}},
      {"NONE",
       ha::seven({3, 4}),
       ha::seven({}),
       ha::seven({3, 4}),
       "E-HEADER NOT FOUND",
       false,
       {"There is no header 'NONE' on the file."}},
      {"CHAR",
       ha::seven({3, 4}),
       ha::seven({}),
       ha::seven({3, 4}),
       "E-Unexpected data type",
       false,
       {"Expected real data, found character data"}},
      {"INTS",
       ha::seven({3, 4}),
       ha::seven({}),
       ha::seven({3, 4}),
       "E-Unexpected data type",
       false,
       {"Expected real data, found integer data"}},
      {"ABCD",
       ha::seven({4, 3}),
       ha::seven({}),
       ha::seven({4, 3}),
       "E-Unexpected amount of data",
       false,
       {"Amount of data at header 'ABCD' is not as expected.", "Expecting data of size 4x3 but found",
        "data of size 3x4x1x1x1x1x1 on the file."}},
      {"ABCD",
       ha::seven({3, 4}),
       ha::seven({1, 2}),
       ha::seven({3, 4}),
       "E-INSUFFICIENT MEMORY TO READ DATA",
       false,
       {"Unable to read array with header 'ABCD'."}},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.message);
    for (const bool maps : {false, true}) {
      e.fill();
      term.clear();
      // The flag is global, so one internal error would otherwise be counted against the cases
      // after it.
      vxbas1::st.vxinternalerroroccurred = 0;
      ha::readsetinfo r = sets.args(0);
      if (maps)
        fgr7cess(u, c.header, t, c.d, c.s, c.n, ha::dims7{}, {}, {}, {}, {}, 0, longname, r, e);
      else
        fgr7ce(u, c.header, t, c.d, c.s, c.n, 0, longname, r, 100, w, 1, e);
      EXPECT_EQ(err(), c.message);
      EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, c.internal ? 1 : 0);
      for (const auto& line : c.lines) EXPECT_TRUE(printed(line)) << out();
    }
  }

  // grvade: a 1C header is not what it reads; the file is damaged for it
  // (the user's error).
  e.fill();
  vxbas1::st.vxinternalerroroccurred = 0;
  ha::dims7 ext;
  int32_t a = 0, b = 0, c = 0, n = 0;
  vx::TextArr fixnames(7, 12);
  ha::readsetinfo r = sets.args(0);
  grvade(u, "CHAR", w, 100, 0, 1, ext, 7, longname, r, a, b, fixnames, c, {}, n, 0, e);
  // Not the text that fgr7ce gives for the same header, so code that matches on it must know which
  // reader ran.
  EXPECT_EQ(err(), "E--UNEXPECTED DATA TYPE");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  EXPECT_TRUE(printed("is damaged")) << out();
  e.fill();
  // From position 2 the 12 declared elements leave 12 - 2 + 1 = 11, one short of the 12 values.
  grvade(u, "ABCD", w, 12, 0, 2, ext, 7, longname, r, a, b, fixnames, c, {}, n, 0, e);
  EXPECT_EQ(err(), "E-Insufficient room allocated in memory");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  e.fill();
  gtrvad(u, "NONE", w, 100, 0, 1, ext, 7, longname, 0, e);
  EXPECT_EQ(err(), "E-HEADER NOT FOUND");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: GTRVAD)")) << out();
  // The output was not cleared after the grvade call on ABCD, so its lines are still there behind
  // those of gtrvad.
  EXPECT_TRUE(printed("Found array of size 3x4 [ie, 12 values] at header \"ABCD\".")) << out();
  EXPECT_TRUE(printed("of size 12 starting from position 2.")) << out();
}

TEST_F(ReadRealArrays, EchoLinesAndSparseNotice) {
  const int32_t u = ha_unit();
  std::vector<float> v(12, 0.0f);
  // The one value that is not 0, element (2, 2) of the 3x4 array; the reading notice below shows
  // that the header was stored sparse.
  v[4] = 2.0f;
  put7r(u, "ABCD", v, ha::seven({3, 4}), ha::seven({}), ha::seven({3, 4}), "x", 0, e);
  put7r(u, "xxab", v, ha::seven({3, 4}), ha::seven({}), ha::seven({3, 4}), "x", 0, e);
  ASSERT_EQ(err(), "");
  vx::ftext st(70);
  vxseha("on", st);
  // Set after the headers are written and before the read whose notice is checked.
  vxbas1::st.echosparseheaderreadswrites = 1;
  std::vector<float> t(12), w(13);
  ha::readsetinfo r = sets.args(0);
  fgr7ce(u, "ABCD", t, ha::seven({3, 4}), ha::seven({}), ha::seven({3, 4}), 1, longname, r, 13, w, 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(t, v);
  EXPECT_TRUE(printed(" [Reading sparse header \"ABCD\".]")) << out();
  EXPECT_TRUE(printed("(Read real array, size 3x4, header \"ABCD\".)")) << out();

  // grvade echoes nothing for a header beginning "xx".
  term.clear();
  // The output was cleared just before, since the echo of ABCD also contains the text that must
  // now be absent. ECHO is 1 in the call below, so the silence comes from the header's name.
  ha::dims7 ext;
  int32_t a = 0, b = 0, c = 0, n = 0;
  vx::TextArr fixnames(7, 12);
  grvade(u, "xxab", w, 13, 0, 1, ext, 7, longname, r, a, b, fixnames, c, {}, n, 1, e);
  ASSERT_EQ(err(), "");
  EXPECT_FALSE(printed("(Read real array")) << out();
}

}  // namespace
