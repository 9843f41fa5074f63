// Actions carried out: groups written by the writers of the extra-statement
// file are read by the executors, as the driver hands them on after their
// tag, and they do what the statement asks for.
#include <string>
#include <vector>

#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "run_frame/unit_files.h"
#include "statement_parser/zpsdec.h"
#include "statement_records/action_records.h"
#include "statement_records/rwd_actions.h"
#include "statement_records/token_records.h"
#include "statements/data_actions.h"
#include "statements/read_fixture.h"
#include "statements/statement_records.h"
#include "statements/transfers.h"

namespace {

// Sets of the fixture's model: 1 COM (agri manu), 2 REG (north south east),
// 3 SUB (south east), subset 1 of REG.  Coefficient 1 VVAL (COM, REG) holds
// 1..6.  File 2 is a text file.
class executors : public readfix::fixture {
 protected:
  void SetUp() override {
    readfix::fixture::SetUp();
    text("in.txt", "");
    values.fill(0.0f);
    for (int32_t k = 1; k <= 6; ++k) values.reals[1][static_cast<std::size_t>(k - 1)] = static_cast<float>(k);
    kxinc5::state& k = kxinc5::st;
    for (int32_t s = 1; s <= k.numst; ++s) k.sttp(s).set("n");
    k.sspostsim(1).set("n");
    k.fltoo(2).set("row");
    k.igtp(5).set("wr");
    nssbfi::st.nssbfi = k.numss;
    ASSERT_EQ(err(), "");
    term.clear();
  }
  // Writes the statement's action, then carries it out as the driver does:
  // its tag read first, then the group handed to the executor.
  void carry_out(const vx::TextArr& mmrec, int32_t last) {
    const int32_t u = unit_on();
    zpcd3t(5, u, "wr", 1, last, 'n', "extra write", " ", mmrec, 1, model_rwd_tables(5), e);
    ASSERT_EQ(err(), "");
    ASSERT_EQ(tag_on(u), "3t");
    rv.axsun = u;
    zgscrs("zg", 1, rv, e);
  }
  // The next tag on the unit, read from its start.
  std::string tag_on(int32_t u) {
    EXPECT_EQ(vxfiles::rewind(u), 0);
    vx::ftext actp(2);
    EXPECT_TRUE(vx::read_tag(vx::record_source{u, vx::runs::read_report::own, "TEST"}, actp, e));
    return actp.str();
  }
  std::string text_written() {
    vx::ftext e2(70);
    if (rv.lfnowr) clseq(rv.wrun, "keep", e2);
    rv.lfnowr = 0;
    return vxtest::read_file(dir + "in.txt");
  }
};

TEST_F(executors, AWriteOverASubsetWritesThatPartOfTheCoefficient) {
  // WRITE ALL c COM ALL r SUB: VVAL(c, r) TO FILE TXT
  vx::TextArr mmrec(50, 4);
  int32_t pos = 1, n = 0;
  const auto tok = [&](std::string_view tktp, int32_t v, std::string_view s = " ") {
    zpttk1(0, 50, "MMREC", mmrec, pos, tktp, v, s, n, e);
    pos += n;
  };
  const auto index = [&](int32_t i) {
    zptio(0, 50, "MMREC", mmrec, pos, 0, i, 0, n, e);
    pos += n;
  };
  tok("op", 0, "BWRIT");
  tok("op", 0, "rv");
  tok("op", 0, "in");
  tok("op", 0, "ALL");
  index(1);
  tok("st", 1);
  tok("op", 0, "ALL");
  index(2);
  tok("st", 3);
  tok("rv", 1);
  index(1);
  index(2);
  tok("op", 0, "EALL");
  tok("op", 0, "EALL");
  tok("ln", 2);
  tok("op", 0, "EWRIT");
  ASSERT_EQ(err(), "");
  carry_out(mmrec, pos - 1);
  ASSERT_EQ(err(), "") << out();
  const std::string t = text_written();
  for (const char* want :
       {" ! The matrix VVAL(%1,%2) with %1 in COM and %2 in SUB.", "   3.0000000       5.0000000     !%1=agri\n",
        "   4.0000000       6.0000000     !%1=manu\n"})
    EXPECT_NE(t.find(want), std::string::npos) << want << "\n" << t;
}

TEST_F(executors, AComplementSubsetGetsTheMapOfTheElementsLeft) {
  // Set 5 (status "u") is REG without SUB: subset 2 of REG, its map at
  // SSMP(5).
  kxinc5::state& k = kxinc5::st;
  kxinc5::allss("d", 2, e);
  kxinc6::allssm("d", 6, e);
  ASSERT_EQ(err(), "");
  k.numss = nssbfi::st.nssbfi = 2;
  k.ssltsn(1) = 3;
  k.ssbgsn(1) = 2;
  k.ssmpst(1) = 3;
  k.ssltsn(2) = 5;
  k.ssbgsn(2) = 2;
  k.ssmpst(2) = 5;
  k.sspostsim.fill('n');
  k.ssz(5) = 1;
  kxinc6::st.ssmp(3) = 2;
  kxinc6::st.ssmp(4) = 3;
  const int32_t u = unit_on();
  zpcdss(u, 2, 'n', k.ssltsn, k.ssbgsn, 'C', 0, " ", -100, -100, 2, 3, k.stnm, k.sttp, k.stelst, 1, e);
  ASSERT_EQ(err(), "");
  ASSERT_EQ(tag_on(u), "ss");
  rv.axsun = u;
  set_pass(readfix::pass::prelim);
  vx::ftext last(2);
  int32_t outno = 0;
  zgdeac("zg", "ss", 0, rv, last, outno, e);
  ASSERT_EQ(err(), "") << out();
  EXPECT_EQ(outno, 2);
  EXPECT_EQ(kxinc6::st.ssmp(5), 1);  // north
}

}  // namespace
