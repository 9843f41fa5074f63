/*
 * Checks the name test zgcfn and the switch of the current file zgcofl on small Header Array files
 * whose contents tell them apart. The tables of names and letters belong to the fixture and are
 * passed in, while kxinc5 supplies just the index calculation. One unit serves for reading and
 * writing, so each switch has to close the former file before the next can be opened on it. The
 * tests follow the current number, the letters and the headers then read from the unit.
 */
#include "data_files/current_files.h"

#include <string>
#include <vector>

#include "header_arrays/file_opening.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_writers.h"
#include "model_tables/kxinc5.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

// A table of five logical files; file k's version 1 is "fk.har" in the
// test's directory, each holding the header "VALS" with the value k.
class current_files : public vxtest::in_temp_dir {
 protected:
  static constexpr int32_t mmnfl = 5;
  void SetUp() override {
    vxtest::in_temp_dir::SetUp();
    kxinc5::st.mmnfl = mmnfl;  // the table's shape, for kxinc5::afv
    // Nine versions of five files give 45 cells, with file L, version J at L + (J - 1) * 5: file
    // 3, version 2 is cell 8.
    afn.allocate(mmnfl * 9, 512);
    afs.allocate(mmnfl * 9, 1);
    afn.fill(' ');
    afs.fill('n');
    for (int32_t k = 1; k <= mmnfl; ++k) {
      const std::string name = "f" + std::to_string(k) + ".har";
      // Cell k is version 1 of file k, so the other versions stay blank until a test names them.
      afn(k).set(name);
      int32_t u = 0, ok = 0;
      vxunit("new", u, e);
      opflpn(u, name, "new", "header", ok, e);
      const std::vector<int32_t> v{k};
      putiv(u, "VALS", v, 1, 1, 1, 1, "values", e);
      clseq(u, "keep", e);
      vxunit("end", u, e);
      ASSERT_EQ(err(), "");
    }
    vxunit("new", unit, e);
    ASSERT_EQ(err(), "");
  }
  char letter(int32_t l, int32_t j) const { return afs(kxinc5::afv(l, j))[0]; }
  // The "VALS" header of the file open on the unit, searched from its top.
  std::vector<int32_t> vals(const char* header = "VALS") {
    // Has room for four values in one column and is cut to the size found, so a header of two
    // values gives a vector of two.
    std::vector<int32_t> v(4, 0);
    int32_t rows = 0, cols = 0;
    vx::ftext ln(70);
    getivn(unit, header, v, 4, 1, rows, cols, ln, e);
    v.resize(static_cast<std::size_t>(rows * cols));
    return v;
  }
  vx::TextArr afn, afs;
  int32_t unit = 0;
};

TEST_F(current_files, NameCheck) {
  struct {
    int32_t l, j;
    std::string message;
  } cases[] = {{0, 1, "E-ARG1 problem"},  {6, 1, "E-ARG1 problem"}, {1, 0, "E-ARG2 problem"},
               {1, 10, "E-ARG2 problem"}, {3, 2, "E-AFN problem"},  {3, 1, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    e.fill();
    term.clear();
    // Cleared for each case, so that the flag checked below comes from this call and not from an
    // earlier one.
    vxbas1::st.vxinternalerroroccurred = 0;
    zgcfn(mmnfl, afn, c.l, c.j, e);
    EXPECT_EQ(err(), c.message);
    if (c.message.empty()) continue;
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGCFN)"), std::string::npos);
  }
  EXPECT_EQ(afn(kxinc5::afv(3, 2)).view().substr(0, 1), " ");
  // The call is repeated with the output cleared, to check the line that says which cell is blank,
  // here file 3, version 2.
  e.fill();
  term.clear();
  zgcfn(mmnfl, afn, 3, 2, e);
  EXPECT_NE(out().find(" [AFN(3,2) is blank.]"), std::string::npos) << out();
}

TEST_F(current_files, SwitchingTheReadFile) {
  int32_t current = 0;
  // The current number is 0, so nothing is closed first.
  zgcofl(afn(kxinc5::afv(5, 1)), unit, current, " ", "r", "h", 5, 1, mmnfl, afs, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(current, 5);
  EXPECT_EQ(letter(5, 1), 'r');
  EXPECT_EQ(vals(), std::vector<int32_t>{5});
  zgcofl(afn(kxinc5::afv(2, 1)), unit, current, " ", "r", "h", 2, 1, mmnfl, afs, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(current, 2);
  EXPECT_EQ(letter(5, 1), 'k');
  EXPECT_EQ(letter(2, 1), 'r');
  EXPECT_EQ(vals(), std::vector<int32_t>{2});
  // The file that stops being current is marked in the column of the
  // version opened.
  afn(kxinc5::afv(4, 2)).set("f4.har");
  // File 2 was opened as version 1 but version 2 is opened now, so the 'k' goes to cell 2 + 5 = 7,
  // while cell 2 keeps its 'r'.
  zgcofl(afn(kxinc5::afv(4, 2)), unit, current, " ", "r", "h", 4, 2, mmnfl, afs, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(letter(2, 2), 'k');
  EXPECT_EQ(letter(2, 1), 'r');
  EXPECT_EQ(letter(4, 2), 'r');
}

TEST_F(current_files, WritingAppendsAfterWhatTheFileHolds) {
  int32_t current = 0;
  zgcofl(afn(kxinc5::afv(1, 1)), unit, current, " ", "w", "h", 1, 1, mmnfl, afs, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(letter(1, 1), 'w');
  const std::vector<int32_t> v{7, 8};
  // The unit stands at the end of the file after the opening, so MORE goes behind VALS instead of
  // replacing it.
  putiv(unit, "MORE", v, 2, 1, 2, 1, "more", e);
  // Switching to another write file closes this one through the closing
  // routine of new Header Array files.
  zgcofl(afn(kxinc5::afv(3, 1)), unit, current, "h", "w", "h", 3, 1, mmnfl, afs, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(letter(1, 1), 'k');
  EXPECT_EQ(current, 3);
  // In mode "r" the former file is closed the plain way even though its form is given as "h".
  // Reading file 1 again shows that both its old and its added header survived.
  zgcofl(afn(kxinc5::afv(1, 1)), unit, current, "h", "r", "h", 1, 1, mmnfl, afs, 0, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(vals(), std::vector<int32_t>{1});
  EXPECT_EQ(vals("MORE"), (std::vector<int32_t>{7, 8}));
}

TEST_F(current_files, Refusals) {
  struct {
    std::string name, mode, form;
    int32_t recl;
    std::string message;
    bool internal;
  } cases[] = {
      {"f1.har", "x", "h", 0, "E-Unexpected type", true},
      {"f1.har", "r", "g", 0, "E-Unexpected form", true},
      {"f1.har", "r", "t", 3, "E-Expect RECL=0", true},
      {"missing.har", "r", "h", 0, "E-New file not opened", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    e.fill();
    term.clear();
    vxbas1::st.vxinternalerroroccurred = 0;
    int32_t current = 0;
    // A file is made current first, so that the cases can tell a refusal that leaves it open from
    // a failure after it was closed.
    zgcofl(afn(kxinc5::afv(5, 1)), unit, current, " ", "r", "h", 5, 1, mmnfl, afs, 0, e);
    ASSERT_EQ(err(), "");
    // The bad mode, form or record length is found before the close; the missing file is noticed
    // only when it is opened, after file 5 has been let go.
    zgcofl(c.name, unit, current, " ", c.mode, c.form, 2, 1, mmnfl, afs, c.recl, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, c.internal ? 1 : 0);
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGCOFL)"), std::string::npos);
    if (c.internal) {
      // Refused before anything changed.
      EXPECT_EQ(current, 5);
      e.fill();
      // After a refusal file 5 is still open on the unit and must be closed here, before the next
      // case opens it again.
      clseq(unit, "keep", e);
    } else {
      // The previous file is already closed and kept.
      EXPECT_EQ(current, 0);
      EXPECT_EQ(letter(5, 1), 'k');
      EXPECT_EQ(letter(2, 1), 'n');
    }
    // Removes the 'r' or 'k' left for file 5, so the next case starts from the same letters.
    afs.fill('n');
  }
}

}  // namespace
