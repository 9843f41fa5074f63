#include <string>
#include <tuple>
#include <vector>

#include "command_file/zgbas1.h"
#include "header_arrays/counted_records.h"
#include "recdump.h"
#include "run_frame/arithmetic_checks.h"
#include "run_frame/errors.h"
#include "run_frame/pending_services.h"
#include "run_frame/unit_files.h"
#include "run_frame/zgdebg.h"
#include "statement_records/aritherror.h"
#include "statement_records/token_records.h"
#include "statements/value_writer_fixture.h"

namespace {

using vxtest::COM, vxtest::REG, vxtest::U, vxtest::S, vxtest::IC, vxtest::V;
using tok = std::tuple<std::string, int32_t, std::string>;

tok op(const std::string& o) { return {"op", 0, o}; }
tok rv(int32_t k) { return {"rv", k, ""}; }
tok in(int32_t k) { return {"in", k, ""}; }

// ALL c COM: U(c) := U(c) * S / IC(c) + S
const std::vector<tok> formula{op("BFM"), op("ALL"), in(1),  {"st", COM, ""}, rv(U),     in(1), op(":="),
                               rv(U),     in(1),     op("*"), rv(S),          op("/"),   rv(IC), in(1),
                               op("R+"),  rv(S),     op("EALL"), op("EFM")};

class report : public vxtest::value_writer {
 protected:
  void SetUp() override {
    value_writer::SetUp();
    auto& k5 = kxinc5::st;
    k5.mmnin = k5.numin = 2;
    k5.innam = vx::TextArr(2, 12);
    k5.innam(1).set("c");
    k5.innam(2).set("r");
    auto& a = aritherror::st;
    a.currentaction = "formula for coefficient \"U\"";
    a.currentaction2 = "at line 12 in the ZEP file";
    a.currentigtp = "fm";
    a.errordivno = 1;
    auto& z = zgbas1::st;
    z.assertfailfilename = "m-assert-arith-fail.har";
    z.assertfailunit = create("m-assert-arith-fail.har");
  }
  void TearDown() override {
    if (zgbas1::st.assertfailunit != 0) close(zgbas1::st.assertfailunit);
    value_writer::TearDown();
  }
  // A unit on a file holding the statement's record group: its token records
  // as one counted array.
  int32_t group(const std::vector<tok>& tokens) {
    vx::TextArr rec(200, 4);
    int32_t pos = 1;
    for (const auto& [kind, value, text] : tokens) {
      int32_t n = 0;
      zpttk1(0, 200, "MMREC", rec, pos, kind, value, text, n, e);
      pos += n;
    }
    std::string path;
    const int32_t u = recdump::unit_on({}, path);
    paths.push_back(path);
    wr1c1b(u, 200, rec, 1, pos - 1, 1024, "    ", e);
    EXPECT_EQ(vxfiles::rewind(u), 0);
    EXPECT_EQ(err(), "");
    return u;
  }
  // The report's terminal text for code IER.
  std::string run(int32_t ier, const std::vector<tok>& tokens = formula) {
    const int32_t u = group(tokens);
    term.clear();
    zgier(ier, u, e);
    return out();
  }
  std::vector<std::string> paths;
};

TEST_F(report, DivisionByZero) {
  auto& a = aritherror::st;
  a.numactiveind = 2;
  a.errorindname(1).set("c");
  a.errorindsetno(1) = COM;
  a.errorindval(1) = 2;
  a.errorindname(2).set("r");
  a.errorindsetno(2) = REG;
  a.errorindval(2) = 1;
  kxinc5::st.stelst(REG).set("f");
  a.errorrval1 = 3.5f;
  EXPECT_EQ(run(2), "");
  EXPECT_EQ(err(), "E-Division by zero");
  EXPECT_TRUE(printed("ROUTINE: ZGIER)")) << out();
}

}  // namespace
