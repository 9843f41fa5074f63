/*
 * Tests zgcpbt against a model of two complementarities and a small hand-built statement store.
 * The fixture fills kxcomp and vxcm, run passes the store to zgcpbt, and the tests then read the
 * tolerances from kxcomp or the error text and printed lines. The table-driven tests rebuild
 * everything for each row, in the order clean, setup, store, run, because setup resets vxcm and
 * would discard statements stored before it.
 */
#include "simulation_steps/complementarity_tolerances.h"

#include <bit>
#include <string>
#include <vector>

#include "command_file/vxcm.h"
#include "model_tables/kxcomp.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

// Two complementarities, "CompA" and "Comp_B", and a Command-file store.
class tolerances : public vxtest::fresh {
 protected:
  void SetUp() override {
    vxtest::fresh::SetUp();
    setup();
  }
  // Kept apart from SetUp so that the table-driven tests can call it again for each row.
  void setup() {
    kxcomp::reset();
    vxcm::reset();
    kxcomp::zgalcp("p", 2, e);
    ASSERT_EQ(err(), "");
    // Set by hand because zgcpbt takes its loop bounds and the column of the overall setting from
    // numcp.
    kxcomp::st.numcp = 2;
    // The name has to start at the fourth character and be padded with blanks to 20, since zgcpbt
    // cuts out exactly that field and trims it; it does not use the three characters before or the
    // one after.
    kxcomp::st.cpchar(1).set(
        "Lss"
        "CompA               "
        "0");
    kxcomp::st.cpchar(2).set(
        "Bss"
        "Comp_B              "
        "0");
  }
  // The statements as stored: words separated by single blanks.
  void store(const std::vector<std::string>& statements) {
    // One more character and one more statement than needed are requested, so an empty list still
    // asks for sizes of 1 instead of 0.
    int32_t chars = 1;
    for (const auto& s : statements) chars += static_cast<int32_t>(s.size());
    vxcm::vxalcm("p", static_cast<int32_t>(statements.size()) + 1, chars, e);
    ASSERT_EQ(err(), "");
    // Positions count from 1 and cmen is the last character itself, not one past it. A first
    // statement of 35 characters gets cmst 1 and cmen 35, and the next one starts at 36.
    int32_t at = 1, n = 0;
    for (const auto& s : statements) {
      vxcm::st.cmst(++n) = at;
      for (char c : s) vxcm::st.cmch(at++) = c;
      vxcm::st.cmen(n) = at - 1;
    }
    vxcm::st.ncm = n;
  }
  void run(int32_t iscmdf = 1) {
    auto& c = vxcm::st;
    // The arrays of vxcm are passed themselves, not copies, so whatever a run changes in cmst
    // remains there until the store is rebuilt.
    zgcpbt(iscmdf, c.mmcmch, c.cmch, c.mmcm, c.cmst, c.cmen, c.ncm, e);
  }
};

constexpr float dflt = 0.00002f;

TEST_F(tolerances, DefaultIsTwentyMillionthsInSinglePrecision) {
  // Pins the bit pattern first, because the comparisons with dflt are exact and would prove little
  // if the constant itself were off.
  EXPECT_EQ(std::bit_cast<uint32_t>(dflt), 0x37A7C5ACu);
  // No statements are stored here: with 0 zgcpbt returns before it looks at the store.
  run(0);
  EXPECT_EQ(err(), "");
  for (int32_t i = 1; i <= 2; ++i) {
    EXPECT_EQ(kxcomp::st.cpeactol(i), dflt);
    EXPECT_EQ(kxcomp::st.cpbactol(i), dflt);
  }
}

TEST_F(tolerances, StatementsSetTheTolerances) {
  struct row {
    std::vector<std::string> statements;
    // Expected expression and variable tolerance of CompA, then of Comp_B; the rows below rely on
    // this order.
    float e1, v1, e2, v2;
  };
  const std::vector<row> rows = {
      {{}, dflt, dflt, dflt, dflt},
      {{"complementarity tolerance = 0.001 ;"}, 0.001f, 0.001f, 0.001f, 0.001f},
      {{"complementarity expression_tolerance = 0.001 ;", "complementarity variable_tolerance = 0.01 ;"},
       0.001f,
       0.01f,
       0.001f,
       0.01f},
      // One complementarity's own value over the overall one.
      {{"complementarity tolerance = 0.001 ;", "complementarity variable_tolerance = 0.5 CompA ;"},
       0.001f,
       0.5f,
       0.001f,
       0.001f},
      // Its own expression tolerance, the overall "tolerance" as variable
      // tolerance.
      {{"complementarity expression_tolerance = 0.3 comp_b ;", "complementarity tolerance = 0.002 ;"},
       0.002f,
       0.002f,
       0.3f,
       0.002f},
      // A name in other letter case; a value with an exponent.
      {{"complementarity tolerance = 1.0E-4 COMPA ;"}, 1.0E-4f, 1.0E-4f, dflt, dflt},
      // Other statements of the group are left to the driver.
      {{"complementarity redo_steps = no ;"}, dflt, dflt, dflt, dflt},
  };
  for (const row& r : rows) {
    // The row without statements needs its own label, as it has no element 0 to show.
    SCOPED_TRACE(r.statements.empty() ? "none" : r.statements[0]);
    clean();
    setup();
    store(r.statements);
    run();
    EXPECT_EQ(err(), "");
    // Exact equality is intended: the number read from the statement must be the same float as the
    // literal in the row.
    EXPECT_EQ(kxcomp::st.cpeactol(1), r.e1);
    EXPECT_EQ(kxcomp::st.cpbactol(1), r.v1);
    EXPECT_EQ(kxcomp::st.cpeactol(2), r.e2);
    EXPECT_EQ(kxcomp::st.cpbactol(2), r.v2);
  }
}

TEST_F(tolerances, WrongStatementsAreMarkedAndStopTheRun) {
  struct row {
    std::vector<std::string> statements;
    // The text expected in ERRMES, and the explanation expected in the output with its %t already
    // replaced.
    std::string message, line;
  };
  const std::string conflict = "E-conflict in setting complementarity tolerance";
  const std::vector<row> rows = {
      {{"complementarity tolerance = 0.001 ;", "complementarity variable_tolerance = 0.01 ;"},
       conflict,
       " Complementarity variable_tolerance has already been set."},
      // Whichever comes first in the file: "tolerance" is handled first.
      {{"complementarity variable_tolerance = 0.01 ;", "complementarity tolerance = 0.001 ;"},
       conflict,
       " Complementarity variable_tolerance has already been set."},
      {{"complementarity tolerance = 0.001 Comp_B ;", "complementarity tolerance = 0.002 COMP_B ;"},
       conflict,
       " Complementarity tolerance for complementarity Comp_B has already been set."},
      {{"complementarity expression_tolerance = 0.1 ;", "complementarity expression_tolerance = 0.2 ;"},
       conflict,
       " Complementarity expression_tolerance has already been set."},
      {{"complementarity tolerance = abc ;"},
       "E-real value complementarity tolerance not valid;",
       " Expected real value for complementarity tolerance"},
      {{"complementarity tolerance = 0.1 x ;"},
       "E-Complementarity name not found",
       " Complementarity name \"x\" not in model"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.statements.back());
    clean();
    setup();
    store(r.statements);
    run();
    EXPECT_EQ(err(), r.message);
    EXPECT_TRUE(printed(r.line)) << out();
    // Looks for the marker that is printed along with the explanation.
    EXPECT_TRUE(printed("?")) << out();
    // A mistake in the Command file is the user's, so it must not be recorded as an internal
    // error.
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  }
}

}  // namespace
