/*
 * Runs the walker on small hand-written statements and compares what it finds, rebuilds or
 * refuses. The helpers assemble token lists, and the fixture's run writes them to VESK from
 * position 1, walks them as caller "zgkx" with the search on, and turns the operand positions into
 * readable text. The table-driven tests cover the search and the refused arguments; the others
 * check the rebuilt stack, records left after the end, and the translator's entry. All of them
 * share the global stacks, so the order of writing, walking and reading matters.
 */
#include "statement_records/expression_walker.h"

#include <string>
#include <vector>

#include "statement_records/expression_fixture.h"
#include "statement_records/table.h"
#include "statement_records/zpkxim.h"

namespace {

using list = std::vector<std::string>;

list join(std::initializer_list<list> parts) {
  list r;
  for (const list& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}
// Wraps a right-hand side as the formula X := RHS, which adds three records in front and one
// behind.
list fm(const list& rhs) { return join({{"op BFM", "rv X", "op :="}, rhs, {"op EFM"}}); }
list sqrt_of(const list& arg) { return join({{"fn SQRT", "op (", "op BFARG"}, arg, {"op EFARG", "op )"}}); }

class walker : public exprtest::fixture {
 protected:
  // The two operands are read back as text, so a row can state them directly; both stay empty when
  // nothing was found.
  struct result {
    int32_t found = 0, len1 = 0, len2 = 0;
    std::string first, second, error;
  };
  // Walks the tokens (loaded into VESK from position 1, as the report does)
  // searching for occurrence N of TYPE; EXTRA records follow the end.
  result run(const list& tokens, std::string_view igtp, std::string_view type, int32_t n, int32_t extra = 0) {
    auto& s = zpstack::st;
    // write gives the next free position, so the last record is one before it.
    int32_t end = write(s.vesk, s.mmvesk, "MMVESK", 1, tokens) - 1;
    for (int32_t i = 0; i < extra; ++i) end = write(s.vesk, s.mmvesk, "MMVESK", end + 1, {"rv A"}) - 1;
    vx::TextArr keep(2, 1);
    keep(1).set("k");
    keep(2).set("k");
    arith_search q;
    q.find = 1;
    q.type = type;
    // One N serves all the ordinals, since only the one belonging to TYPE is counted.
    q.divno = q.powerno = q.sqrtno = q.logeno = q.log10no = q.lognormalno = q.cumlognormalno = n;
    int32_t zerohit = 0, bs = 0, be = 0, nquant = 0;
    term.clear();
    // VESKSTART is 1, so values are built from position 2 on, over the very records being walked;
    // INSKIP is 1 as well.
    zprwov2("zgkx", 0, igtp, 0, 0, "check", 1, end, keep, 0, zerohit, 1, bs, be, 1, nquant, model_walker_tables(), 0, q,
            e);
    result r{q.found, q.len1, q.len2, "", "", err()};
    if (q.found == 1) {
      // With TOP 6 and both lengths 1, the first operand is at 6 - 1 - 1 + 1 = 5 and the second at
      // 6.
      r.first = readable(s.vesk, q.top - q.len1 - q.len2 + 1, q.top - q.len2);
      r.second = readable(s.vesk, q.top - q.len2 + 1, q.top);
    }
    return r;
  }
};

TEST_F(walker, FindsTheFailingOperation) {
  struct row {
    const char* what;
    list tokens;
    std::string_view igtp, type;
    int32_t n;
    int32_t found;
    std::string first, second, error;
  };
  // Two divisions, one in the condition and one in the body: the condition is reduced first, so A
  // / B is number 1 and Y / Z number 2.
  const list sum_with_cond{"op RSUM", "in i", "st COM",   "op BCOND", "rv A", "op /", "rv B",
                           "op GT",   "rc 0", "op ECOND", "rv Y",     "op /", "rv Z", "op ESUM"};
  // The set must be followed by ECOND at once; a row below puts AND there and expects the error.
  const list in_test{"op BCE", "op BCOND", "in i", "op IN", "st COM", "op ECOND", "rv Y", "op /", "rv Z", "op ECE"};
  // ((A ^ B) ^ Y) ^ Z: a power brackets both its operands, so that each
  // rebuilt value is longer than the records it comes from.
  const list powers{"rv A", "op ^", "rv B", "op ^", "rv Y", "op ^", "rv Z"};
  // Some types carry a trailing blank to show that it does not matter. Rows with found 0 and no
  // error are walks that run to their end, or stop at RAS_MATRIX, without meeting the occurrence.
  const row rows[] = {
      {"left to right", fm({"rv A", "op /", "rv B", "op /", "rv Z"}), "fm", "divz", 2, 1, "A / B", "Z", ""},
      {"first of two", fm({"rv A", "op /", "rv B", "op /", "rv Z"}), "fm", "divz ", 1, 1, "A", "B", ""},
      {"brackets dropped", fm({"rv A", "op /", "op (", "rv B", "op /", "rv Z", "op )"}), "fm", "divz", 2, 1, "A",
       "B / Z", ""},
      {"inner call", fm(sqrt_of(sqrt_of({"rv Y"}))), "fm", "sqrt ", 1, 1, "", "BFARG Y EFARG", ""},
      {"outer call", fm(sqrt_of(sqrt_of({"rv Y"}))), "fm", "sqrt", 2, 1, "", "BFARG SQRT ( BFARG Y EFARG ) EFARG", ""},
      {"condition first", fm(sum_with_cond), "fm", "divz", 1, 1, "A", "B", ""},
      {"then the body", fm(sum_with_cond), "fm", "divz", 2, 1, "Y", "Z", ""},
      {"beyond the last", fm({"rv A", "op /", "rv B"}), "fm", "divz", 2, 0, "", "", ""},
      {"minus to the left", fm({"rv A", "op R-", "rv B", "op R-", "rv Z", "op /", "rv Y"}), "fm", "divz", 1, 1, "Z",
       "Y", ""},
      {"power before negation", fm({"op RN", "rv A", "op ^", "rc 2"}), "fm", "power", 1, 1, "A", "2", ""},
      {"constant as left-hand side", {"op BFM", "rc 1.0", "op :=", "rv A", "op EFM"}, "fm", "divz", 1, 0, "", "", ""},
      {"ALL condition in an update",
       {"op BUD", "op ALL", "in i", "st COM", "op BCOND", "rv A", "op GT", "rv B", "op ECOND", "rv X", "op :=", "rv Y",
        "op /", "rv Z", "op EALL", "op EUD"},
       "ud",
       "divz",
       1,
       1,
       "Y",
       "Z",
       ""},
      {"ALL condition in a backsolve",
       {"op BEQ", "op ALL", "in i", "st COM", "op BCOND", "rv A", "op GT", "rv B", "op ECOND", "vv V", "op :=", "rv Y",
        "op EALL", "op EEQ"},
       "bs",
       "divz",
       1,
       0,
       "",
       "",
       "E-ALL condition not allowed in eq/bs"},
      {"IN test", fm(in_test), "fm", "divz", 1, 1, "Y", "Z", ""},
      {"operator after IN set",
       fm({"op BCE", "op BCOND", "in i", "op IN", "st COM", "op AND", "rv A", "op ECOND", "rv Y", "op ECE"}), "fm",
       "divz", 1, 0, "", "", "E-Expect ECOND"},
      {"index expression elsewhere", fm({"rv A", "op R+", "in i"}), "fm", "divz", 1, 0, "", "",
       "E-IE not allowed here"},
      {"RAS_MATRIX", fm({"fn RAS_MATRIX", "op (", "op BFARG", "rv A", "op /", "rv B", "op EFARG", "op )"}), "fm",
       "divz", 1, 0, "", "", ""},
      {"nested powers", fm(powers), "fm", "power", 3, 1, "( ( A ) ^ ( B ) ) ^ ( Y )", "Z", ""},
      {"nested powers, power 2", fm(powers), "fm", "power", 2, 1, "( A ) ^ ( B )", "Y", ""},
      {"nested powers, not found", fm(join({powers, {"op /", "rv B"}})), "fm", "divz", 2, 0, "", "", ""},
  };
  for (const row& c : rows) {
    clean();
    const result r = run(c.tokens, c.igtp, c.type, c.n);
    EXPECT_EQ(r.error, c.error) << c.what;
    EXPECT_EQ(r.found, c.found) << c.what;
    EXPECT_EQ(r.first, c.first) << c.what;
    EXPECT_EQ(r.second, c.second) << c.what;
    // Only a function leaves the first operand empty, and then LEN1 itself must be 0, not merely
    // read as nothing.
    if (c.found == 1 && c.first.empty()) {
      EXPECT_EQ(r.len1, 0) << c.what;
    }
  }
}

// A walk that ends normally leaves the rebuilt statement as its one value;
// RAS_MATRIX leaves the records as they were.
TEST_F(walker, RebuildsTheStatement) {
  const list ras = fm({"fn RAS_MATRIX", "op (", "op BFARG", "rv A", "op EFARG", "op )"});
  run(ras, "fm", "divz", 1);
  EXPECT_EQ(err(), "");
  auto& s = zpstack::st;
  // Read from 2 because run passes VESKSTART 1; the statement has moved up by one position and is
  // otherwise unchanged.
  EXPECT_EQ(readable(s.vesk, 2, s.tpvesk), "BFM X := RAS_MATRIX ( BFARG A EFARG ) EFM");
  clean();
  // The statement has two divisions, so asking for the fifth lets the walk run through to EFM and
  // leave the full result.
  run(fm({"rv A", "op /", "op (", "rv B", "op /", "rv Z", "op )"}), "fm", "divz", 5);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(s.tpvtsk, 1);
  EXPECT_EQ(top(), "BFM X := A / ( B / Z ) EFM");
}

TEST_F(walker, RecordsAfterTheEnd) {
  // The formula takes five records and the extra one makes RDEND 6. After EFM the next position is
  // 6 where 7 is required, so the end check fails.
  const result r = run(fm({"rv A"}), "fm", "divz", 1, 1);
  expect_internal("E-problem at EEQ", "ZPRWOV2");
  EXPECT_TRUE(printed("NXTPOS=6, RDEND=6")) << out();
  EXPECT_EQ(r.found, 0);
}

TEST_F(walker, RefusedArguments) {
  vx::TextArr keep(2, 1);
  arith_search q;
  int32_t zh = 0, bs = 0, be = 0, nq = 0;
  auto& s = zpstack::st;
  const int32_t end = write(s.vesk, s.mmvesk, "MMVESK", 1, fm({"rv A"})) - 1;
  struct row {
    std::string_view caller, action, type, igtp, error;
  };
  // The rows follow the order of the walker's checks: caller, action, search type, statement kind,
  // begin operator. Each row passes the checks before its own. Kind sm is refused only for the
  // translator, while eq under "zgkx" gets past the kinds and fails on the first token.
  const row rows[] = {
      {"other", "check", "divz", "fm", "E-unexpected caller: other"},
      {"zgkx", "mend", "divz", "fm", "E-Unexpected CheckFixACTION:mend"},
      {"zgkx", "check", "div", "fm", "E-Unexpected ArithErrorType: div"},
      {"zepla", "check", "divz", "sm", "E-Unexpected type:sm"},
      {"zgkx", "check", "divz", "eq", "E-Begin operator expected. TKOP=BFM"},
  };
  for (const row& c : rows) {
    clean();
    q.find = 1;
    q.type = c.type;
    zprwov2(c.caller, 0, c.igtp, 0, 0, c.action, 1, end, keep, 0, zh, 1, bs, be, 1, nq, model_walker_tables(), 0, q, e);
    expect_internal(c.error, "ZPRWOV2");
  }
}

// The translator's entry walks a statement of its own tables.
TEST_F(walker, TranslatorEntry) {
  auto& t = table::st;
  // Two statements that differ only in kind: the records are the same for both, and IGNO picks fm
  // or sm.
  t.igtp = vx::TextArr(2, 2);
  t.igtp(1).set("fm");
  t.igtp(2).set("sm");
  t.mmncs = t.numcs = 6;
  t.csnind = vx::Arr1<int32_t>(6);
  t.cstp = vx::TextArr(6, 1);
  auto& s = zpstack::st;
  const int32_t end = write(s.vesk, s.mmvesk, "MMVESK", 1, fm({"rv A", "op /", "rv B"})) - 1;
  // VESKSTART 0 makes the result start at position 1, exactly where the records lie, so this walk
  // depends on their copy.
  zprwovc(1, 0, 1, end, 0, 1, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(top(), "BFM X := A / B EFM");
  // Kind sm is refused before any record is read, so the records left by the first walk do not
  // matter here. The trace names ZPRWOVC because the entry passes the error on under its own name.
  zprwovc(2, 0, 1, end, 0, 1, e);
  expect_internal("E-Unexpected type:sm", "ZPRWOVC");
}

}  // namespace
