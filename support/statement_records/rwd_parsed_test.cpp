// The 3t actions of WRITE and DISPLAY statements parsed from Command-file
// text: the parser's token records, read back by the action writer, give
// the same groups as the token streams built by hand in the writer's own
// tests.
#include <string>
#include <vector>

#include "exs_fixture.h"
#include "header_arrays/file_opening.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "recdump.h"
#include "run_frame/close_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "statement_parser/parser_fixture.h"
#include "statement_parser/write_statement.h"
#include "statement_records/rwd_actions.h"

namespace {

using exstest::object_fields;
using parsetest::strings;

// Runs a statement's text through the parser and hands its token records to zpcd3t. The order of
// files, sets and coefficients in SetUp fixes their numbers, which must be the ones the exstest
// records hold, or equal statements would give unequal groups.
class ParsedActions : public parsetest::parser_case {
 protected:
  void SetUp() override {
    parser_case::SetUp();
    parsetest::model m;
    m.files = {{"ha", "new", 'h'}, {"txt", "new", 't'}};
    m.sets = {{"A", {"a1", "a2", "a3"}, 'n', 'f'}, {"B", {"b1", "b2", "b3"}, 'n', 'f'}};
    m.coefs = {{"c", {"A", "B"}}};
    build(m);
    kxinc5::state& k = kxinc5::st;
    // The two files get different text orders and separators, so a record that took the wrong
    // file's entry would differ; "col" and "," are what the text-file case expects.
    k.fltoo(1).set("abc");
    k.flspsp(1).set(";");
    k.fltoo(2).set("col");
    k.flspsp(2).set(",");
    kxinc5::allin(2, e);
    kxinc1::allvc(1, e);
    kxinc1::allvcs(1, e);
    // A fatal failure in SetUp keeps GoogleTest from running the test body on half-built tables.
    ASSERT_EQ(err(), "");
  }

  // The records of the 3t action (statement number 7) of the statement.
  strings action(const std::string& text, std::string_view kind) {
    const vx::statement_context ctx = statement(text);
    vx::TextArr rec(vx::mmrec, 4);
    vx::rwd_results r;
    int32_t nrec = 0, numds = 0;
    // Fills rec with the tokens and r with their range, labels and postsim flag, which are the
    // writer's input below.
    zpsrwd(kind, numfl, r, vx::mmrec, rec, nrec, numds, ctx, e);
    EXPECT_EQ(err(), "") << text << "\n" << out();
    EXPECT_EQ(pflgl::st.allok, 1) << text << "\n" << out();
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opflpn(u, "actions.exs", "new", "unformatted", ok, e);
    EXPECT_EQ(ok, 1);
    // The writer takes 'y' or 'n', so whatever else the parser left counts as 'n'.
    const char postsim = r.postsim == 'y' ? 'y' : 'n';
    zpcd3t(7, u, kind, r.first, r.last, postsim, r.wr_label.view(), r.ds_label.view(), rec, 1, model_rwd_tables(numfl),
           e);
    EXPECT_EQ(err(), "") << text;
    // The records are read back by file name, so the unit is closed first.
    clseq(u, "keep", e);
    vxunit("end", u, e);
    bool read = false;
    const strings recs = recdump::records("actions.exs", &read);
    // Tells a file that could not be read from one that holds no records.
    EXPECT_TRUE(read);
    return recs;
  }
};

// The label between the # signs must match the text in the expected object record. Statements
// without a long name expect the blank long-name record, and the display expects none.
TEST_F(ParsedActions, EqualTheGroupsOfTheWriter) {
  using exstest::kind_record;
  using exstest::long_name_record;
  using exstest::payload;
  using exstest::tag;
  const object_fields simple;
  object_fields long_name = simple;
  // "values of c" has 11 characters; this case also carries the (postsim) qualifier, hence 'y'.
  long_name.lnlen = 11;
  long_name.postsim = 'y';
  object_fields terminal = simple;
  terminal.file = terminal.file2 = -1;
  terminal.form = 't';
  terminal.header = "";
  terminal.text_order = "???";
  terminal.separator = ' ';
  object_fields text = simple;
  text.file = text.file2 = exstest::TXT;
  text.form = 't';
  text.header = "";
  text.text_order = "col";
  text.separator = ',';
  object_fields display = simple;
  // A display has no file, so the file fields are 0 and the form is '?'.
  display.file = display.file2 = 0;
  display.form = '?';
  display.header = "";
  display.text_order = "???";
  display.separator = ' ';
  display.label = "the display label";
  const struct {
    std::string statement, kind;
    strings want;
  } cases[] = {
      {"xwrite c to file ha header \"CCCC\" #the write label# ;",
       "wr",
       {tag("3t"), kind_record("wr", 7), payload(simple), long_name_record(" ")}},
      {"xwrite (postsim) c to file ha header \"CCCC\" longname \"values of c\" #the write label# ;",
       "wr",
       {tag("3t"), kind_record("wr", 7), payload(long_name), long_name_record("values of c")}},
      {"xwrite c to terminal #the write label# ;",
       "wr",
       {tag("3t"), kind_record("wr", 7), payload(terminal), long_name_record(" ")}},
      {"xwrite c to file txt #the write label# ;",
       "wr",
       {tag("3t"), kind_record("wr", 7), payload(text), long_name_record(" ")}},
      {"xdisplay c #the display label# ;", "ds", {tag("3t"), kind_record("ds", 7), payload(display)}},
  };
  for (const auto& c : cases) EXPECT_EQ(action(c.statement, c.kind), c.want) << c.statement;
}

}  // namespace
