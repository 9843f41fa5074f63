#include "header_arrays/header_index.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "header_arrays/damaged_headers.h"
#include "header_arrays/header_listing.h"
#include "header_arrays/header_search.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/writer_tests.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_files.h"

namespace {

using hatest::names;
using recdump::rec;

// What a step of a search or a list leaves: its result, ERRMES, the unit's
// position, the lead field read last and the header found last.
struct step_outcome {
  std::string result, errmes;
  int64_t position = 0;
  std::string lead, last_found;
  bool operator==(const step_outcome&) const = default;
};
std::ostream& operator<<(std::ostream& o, const step_outcome& c) {
  return o << "{" << c.result << " | " << c.errmes << " | at " << c.position << " | lead '" << c.lead
           << "' | found last '" << c.last_found << "'}";
}

struct HeaderIndex : hatest::files {
  // Headers of both versions and of every type that the writers make
  // (their records after the header record all have blank lead fields).
  void write_headers(int32_t u, std::initializer_list<std::string_view> heads) {
    vxbas1::st.writehav2char = 'y';
    for (std::string_view h : heads) {
      if (h.size() > 4) {
        putiv(u, h, std::vector<int32_t>{1, 2, 3, 4}, 4, 1, 2, 2, "Integers", e);
      } else if (h[0] == 'S') {
        putcv(u, h, names(3, {"one", "two"}), 2, 1, 2, 3, "Strings", e);
      } else {
        const std::vector<float> v(3000, 1.5f);
        put7r(u, h, v, ha::seven({3000}), ha::seven({}), ha::seven({3000}), "Reals", 0, e);
      }
    }
    ASSERT_EQ(err(), "");
  }
  // A header record and a description that a scan refuses ("03" is a
  // version too recent).
  static void write_damaged(int32_t u) {
    ASSERT_EQ(vxfiles::write_record(u, "BADH"), 0);
    ASSERT_EQ(vxfiles::write_record(u, std::string(rec().t("    03FULL" + std::string(70, ' ')).i(1).i(2))), 0);
  }

  // One step on the unit: "search H", "back H" (ps4bfsbs), "read" (one
  // record), "list" (the headers into 40-character elements), "count4"
  // (counted with 4-character elements: long headers refused).  Without
  // the index, it is dropped first.
  step_outcome step(int32_t u, const std::string& what, bool indexed) {
    if (!indexed) vxfiles::keep_notes(u, nullptr);
    e.fill();
    const std::string op = what.substr(0, what.find(' '));
    const std::string arg = what.find(' ') == std::string::npos ? "" : what.substr(what.find(' ') + 1);
    step_outcome c;
    int32_t found = 0, n = 0;
    if (op == "search" || op == "back") {
      if (op == "search")
        ps4bfs(u, arg, found, e);
      else
        ps4bfsbs(u, arg, found, e);
      c.result = std::to_string(found);
    } else if (op == "read") {
      std::string r;
      c.result = std::to_string(vxfiles::read_record(u, r)) + " " + r.substr(0, 10);
    } else if (op == "list") {
      vx::TextArr heads(20, 40);
      lsthd2(u, 0, 20, "MMHEAD", heads, n, e);
      for (int32_t k = 1; k <= n; ++k) c.result += std::string(vx::rtrim(heads(k).view())) + ",";
    } else if (op == "count4") {
      vx::TextArr four(1, 4);
      lsthd2(u, 1, 1, "MMHEAD", four, n, e);
      c.result = std::to_string(n);
    }
    c.errmes = err();
    c.position = vxfiles::position(u);
    c.lead = vxbas1::st.tfilpb.str();
    c.last_found = ha::header_on(u);
    return c;
  }

  // Runs the steps on three units holding the same file: one whose index
  // was made as the file was written, one whose index is made as it is
  // read, one read without an index.  Every step leaves the three alike.
  void same_on_all(int32_t written, const std::vector<std::string>& steps, bool mark = true) {
    ASSERT_EQ(vxfiles::flush(written), 0);
    const std::string file = bytes(written);
    const int32_t read = mark ? ha_unit(file) : unit_on(file);
    const int32_t plain = mark ? ha_unit(file) : unit_on(file);
    if (!mark) {
      vx::ftext st(70);
      vxbas1::setvxishafile(written, 0, st);
    }
    ASSERT_EQ(vxfiles::rewind(written), 0);
    for (const std::string& s : steps) {
      const step_outcome want = step(plain, s, false);
      EXPECT_EQ(step(written, s, true), want) << s;
      EXPECT_EQ(step(read, s, true), want) << s;
    }
  }
};

const std::vector<std::string> index_steps = {"search RL01",
                                              "search sone",
                                              "search LONG_NAME_HEADER",
                                              "read",
                                              "search long_name_header",
                                              "search NONE",
                                              "back RL02",
                                              "read",
                                              "search RL01",
                                              "search RL02",
                                              "list",
                                              "count4",
                                              "search STWO",
                                              "read",
                                              "read",
                                              "search RL01",
                                              "back SONE",
                                              "search LAST",
                                              "list",
                                              "search lAsT",
                                              "search NONE2",
                                              "search SONE"};

TEST_F(HeaderIndex, SearchesAndListsAsAScanWould) {
  const int32_t u = ha_unit();
  write_headers(u, {"RL01", "SONE", "LONG_NAME_HEADER", "RL02", "STWO", "LAST"});
  same_on_all(u, index_steps);
}

TEST_F(HeaderIndex, ADamagedHeaderIsMetWhereAScanMeetsIt) {
  // The index knows the headers before the damaged one; a search that has
  // to read on past it fails there as the scan does.
  const int32_t u = ha_unit();
  write_headers(u, {"RL01", "SONE"});
  write_damaged(u);
  write_headers(u, {"LONG_NAME_HEADER", "RL02", "STWO", "LAST"});
  same_on_all(u, index_steps);
}

TEST_F(HeaderIndex, FilesWithoutTheHeaderArrayMark) {
  // Every record with a lead field is a label; no description is read.
  const int32_t u = ha_unit();
  write_headers(u, {"RL01", "SONE", "LONG_NAME_HEADER", "RL02"});
  same_on_all(u, {"search RL02", "search SONE", "search LONG", "read", "list", "search RL01", "search NONE", "list"},
              false);
}

TEST_F(HeaderIndex, RecordsWrittenOverOrByAnotherUnitAreReadAgain) {
  const int32_t u = ha_unit();
  write_headers(u, {"RL01", "SONE", "RL02", "STWO"});
  int32_t found = 0;
  ps4bfs(u, "STWO", found, e);
  ASSERT_EQ(found, 1);
  // Written over from the second header on: what came after it is gone.
  ps4bfsbs(u, "SONE", found, e);
  ASSERT_EQ(found, 1);
  write_headers(u, {"RL03"});
  for (const auto& [h, want] :
       {std::pair{"STWO", 0}, std::pair{"SONE", 0}, std::pair{"RL03", 1}, std::pair{"RL01", 1}}) {
    ps4bfs(u, h, found, e);
    EXPECT_EQ(found, want) << h;
  }
  vx::TextArr heads(10, 40);
  int32_t n = 0;
  lsthd2(u, 0, 10, "MMHEAD", heads, n, e);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(vx::rtrim(heads(2).view()), "RL03");

  // The file closed, written again from its top by another unit, and opened
  // again on the first: what the first unit knew of it is gone.
  std::string path;
  ASSERT_TRUE(vxfiles::name_of(u, path));
  ASSERT_EQ(vxfiles::close(u, false), 0);
  const int32_t other = ha_unit();
  vxfiles::open_options old;
  old.form = 'u';
  ASSERT_EQ(vxfiles::open(other, path, old), 0);
  write_headers(other, {"NEW1", "SNEW", "RL01"});
  ASSERT_EQ(vxfiles::close(other, false), 0);
  old.read_only = true;
  ASSERT_EQ(vxfiles::open(u, path, old), 0);
  ps4bfs(u, "RL03", found, e);
  EXPECT_EQ(found, 0);
  ps4bfs(u, "RL01", found, e);
  EXPECT_EQ(found, 1);
  std::string r;
  ASSERT_EQ(vxfiles::read_record(u, r), 0);
  EXPECT_EQ(r.substr(4, 6), "RLFULL");
  lsthd2(u, 0, 10, "MMHEAD", heads, n, e);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(vx::rtrim(heads(1).view()), "NEW1");
  EXPECT_EQ(err(), "");

  // Changed from outside while open: the header record is not where the
  // index says, and the search reads the file as it is now.
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4);
    f.write("OLD1", 4);
  }
  ASSERT_EQ(vxfiles::rewind(u), 0);
  for (const auto& [h, want] : {std::pair{"NEW1", 0}, std::pair{"OLD1", 1}, std::pair{"RL01", 1}}) {
    ps4bfs(u, h, found, e);
    EXPECT_EQ(found, want) << h;
  }
  EXPECT_EQ(err(), "");
}

TEST_F(HeaderIndex, KnownAgainWhenOpenedAgainUnchanged) {
  const int32_t u = ha_unit();
  write_headers(u, {"RL01", "SONE", "RL02"});
  std::string path;
  ASSERT_TRUE(vxfiles::name_of(u, path));
  vxfiles::open_options old;
  old.form = 'u';
  const auto reopen = [&] {
    ASSERT_EQ(vxfiles::close(u, false), 0);
    ASSERT_EQ(vxfiles::open(u, path, old), 0);
  };
  // Unchanged: the index and the soundness of the records come back, and
  // going to the end reads nothing.
  reopen();
  EXPECT_NE(vxfiles::notes(u), nullptr);
  EXPECT_TRUE(vxfiles::records_sound(u));
  int32_t found = 0, positioned = 0;
  ps4bfs(u, "sone", found, e);
  EXPECT_EQ(found, 1);
  endseq(u, "header", positioned, e);
  EXPECT_EQ(positioned, 1);
  EXPECT_EQ(vxfiles::position(u), vxfiles::find(u)->size);
  // Appended to by another unit while closed: the index follows the
  // records that unit writes.
  ps4bfsbs(u, "SONE", found, e);
  const int64_t sone = vxfiles::position(u);
  ASSERT_EQ(vxfiles::close(u, false), 0);
  const int32_t other = ha_unit();
  ASSERT_EQ(vxfiles::open(other, path, old), 0);
  endseq(other, "header", positioned, e);
  write_headers(other, {"NEW1"});
  ASSERT_EQ(vxfiles::close(other, false), 0);
  reopen();
  ps4bfs(u, "NEW1", found, e);
  EXPECT_EQ(found, 1);
  // Cut from outside while closed: read afresh.
  ASSERT_EQ(vxfiles::close(u, false), 0);
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>(sone));
  ASSERT_EQ(vxfiles::open(u, path, old), 0);
  EXPECT_EQ(vxfiles::notes(u), nullptr);
  EXPECT_FALSE(vxfiles::records_sound(u));
  for (const auto& [h, want] : {std::pair{"NEW1", 0}, std::pair{"SONE", 0}, std::pair{"RL01", 1}}) {
    ps4bfs(u, h, found, e);
    EXPECT_EQ(found, want) << h;
  }
  EXPECT_EQ(err(), "");
}

}  // namespace
