/*
 * Feeds hand-built token streams to zpcd3t and compares the records it leaves on a unit with
 * expected ones. The fixture's run does the writing and reading back; small builders here and in
 * exstest form the expected records field by field. One table covers accepted statements, another
 * the refused ones with their message and the number of records already written, and a last test
 * lengthens a subset chain until the map record overflows. Cases in a table share one fixture, so
 * clean() has to run before each.
 */
#include "statement_records/rwd_actions.h"

#include <string>
#include <vector>

#include "exs_fixture.h"

namespace {

using namespace exstest;
using recdump::rec;

// Statement number 7, TAG 1 and the two label texts are fixed in run, so the expected groups
// repeat them: a tag record first, 7 in the kind record, and the label that belongs to the
// statement's kind.
class rwd_actions : public exs {
 protected:
  // The records of the 3t action of statement 7 made from the tokens.
  strings run(const stream& s, std::string_view kind = "wr", char postsim = 'n') {
    // The stream carries an error text of its own; if building the tokens failed, the writer's
    // result would say nothing about the writer.
    EXPECT_TRUE(vxtest::blank(s.e)) << vxtest::trimmed(s.e);
    const int32_t u = unit_on();
    // Both labels are passed whatever the kind, so a writer that picks the wrong one shows up in
    // the object record.
    zpcd3t(7, u, kind, 1, s.last(), postsim, "the write label", "the display label", s.rec, 1, model_rwd_tables(NFILES),
           e);
    return written(u);
  }
  // The opening of a WRITE with its write type and value form.
  static stream write_of(std::string_view type = "rv", std::string_view form = "in") {
    // Cases that leave out the write type or value form, or put them after a quantifier, start
    // from a bare stream() instead.
    stream s;
    s.op("BWRIT").op(type).op(form);
    return s;
  }
};

// The display's object record: no file, no header, no text order.
object_fields display(object_fields o) {
  // The parameter is a copy, so the WRITE fields handed in stay as they were and can serve further
  // rows.
  o.file = o.file2 = 0;
  o.form = '?';
  o.header = "";
  o.text_order = "???";
  o.separator = ' ';
  o.label = "the display label";
  return o;
}
// Builds the record that follows when argknd is 'c': four blanks, one value per argument, a
// closing 0. An index gives 0 and an element its number, so index 1 with element 3 is
// arguments({0, 3}).
std::string arguments(std::vector<int32_t> values) {
  rec r;
  r.t("    ");
  for (int32_t v : values) r.i(v);
  return r.i(0);
}
// Builds the record that follows when argknd is 'S': four blanks, then for all arguments the
// values, the sets and the chain lengths, then the number of map entries, the entries and a
// closing 0. With {0, 3}, {S, B}, {1, 0}, {S_A} the first argument climbs from S to its argument
// set by one subset, and the second needs none.
std::string subset_map(std::vector<int32_t> values, std::vector<int32_t> sets, std::vector<int32_t> chains,
                       std::vector<int32_t> maps) {
  rec r;
  r.t("    ");
  for (int32_t v : values) r.i(v);
  for (int32_t v : sets) r.i(v);
  for (int32_t v : chains) r.i(v);
  r.i(static_cast<int32_t>(maps.size()));
  for (int32_t v : maps) r.i(v);
  return r.i(0);
}

// Each row gives the tokens, the kind, the postsim flag and the whole group wanted, so a record
// too many or out of order fails as well as a wrong field.
TEST_F(rwd_actions, GoldenGroups) {
  // A WRITE without a long name still gets its long-name record, holding a blank; a DISPLAY gets
  // none.
  const std::string blank_name = long_name_record(" ");
  // The defaults describe the whole coefficient C written to header CCCC; the rows change just the
  // fields in which they differ.
  const object_fields simple;
  object_fields args = simple;
  // 'c' announces an argument record after the object record, '?'-free fields staying as in the
  // simple write; 'S' below announces a subset-map record instead.
  args.argknd = 'c';
  object_fields maps = simple;
  maps.argknd = 'S';
  struct {
    std::string what;
    stream s;
    std::string kind;
    char postsim;
    strings want;
  } cases[] = {
      {"whole coefficient to a header without long name",
       write_of().tok("ar", C).to_ha("CCCC").op("EWRIT"),
       "wr",
       'n',
       {tag("3t"), kind_record("wr", 7), payload(simple), blank_name}},
      {"empty long name",
       write_of().tok("ar", C).to_ha("CCCC", " % Blank long name %").op("EWRIT"),
       "wr",
       'n',
       {tag("3t"), kind_record("wr", 7), payload([&] {
          object_fields o = simple;
          // The length counts the leading blank of the text: 20 characters in all.
          o.lnlen = 20;
          return o;
        }()),
        long_name_record(" % Blank long name %")}},
      {"post-simulation write with a long name",
       write_of().tok("ar", C).to_ha("CCCC", "values of c").op("EWRIT"),
       "wr",
       'y',
       {tag("3t"), kind_record("wr", 7), payload([&] {
          object_fields o = simple;
          o.lnlen = 11;
          o.postsim = 'y';
          return o;
        }()),
        long_name_record("values of c")}},
      {"to the terminal",
       write_of().tok("ar", C).tok("ln", -1).op("EWRIT"),
       "wr",
       'n',
       {tag("3t"), kind_record("wr", 7), payload([&] {
          // The terminal is file -1 and has text form, but no text order or separator of its own,
          // unlike the text file in the next row.
          object_fields o = simple;
          o.file = o.file2 = -1;
          o.form = 't';
          o.header = "";
          o.text_order = "???";
          o.separator = ' ';
          return o;
        }()),
        blank_name}},
      {"to a text file",
       write_of().tok("ar", C).tok("ln", TXT).op("EWRIT"),
       "wr",
       'n',
       {tag("3t"), kind_record("wr", 7), payload([&] {
          object_fields o = simple;
          o.file = o.file2 = TXT;
          o.form = 't';
          o.header = "";
          o.text_order = "col";
          o.separator = ',';
          return o;
        }()),
        blank_name}},
      {"display",
       stream().op("BDISP").tok("ar", C).op("EDISP"),
       "ds",
       'n',
       {tag("3t"), kind_record("ds", 7), payload(display(simple))}},
      {"argument values of an index and an element",
       write_of().all(1, A).tok("rv", C).index(1).element(3, B).eall().to_ha("CCCC").op("EWRIT"),
       "wr",
       'n',
       {tag("3t"), kind_record("wr", 7), payload(args), blank_name, arguments({0, 3})}},
      {"write type and value form after the quantifier",
       stream().op("BWRIT").all(1, A).op("rv").op("in").tok("rv", C).index(1).element(3, B).eall().to_ha("CCCC").op(
           "EWRIT"),
       "wr",
       'n',
       {tag("3t"), kind_record("wr", 7), payload(args), blank_name, arguments({0, 3})}},
      {"quantifier over a declared subset",
       write_of().all(1, S).tok("rv", C).index(1).element(3, B).eall().to_ha("CCCC").op("EWRIT"),
       "wr",
       'n',
       {tag("3t"), kind_record("wr", 7), payload(maps), blank_name, subset_map({0, 3}, {S, B}, {1, 0}, {S_A})}},
      {"element of a set named at run time: index over its implied set",
       write_of().all(1, A).tok("rv", C2).index(1).element(1, R1).eall().to_ha("CCCC").op("EWRIT"),
       "wr",
       'n',
       {tag("3t"), kind_record("wr", 7), payload([&] {
          // R1 is not the argument set R itself, so the element is treated as an index over R1:
          // its value is written as 0, not 1, and a chain of one subset, R1_R, leads up to R.
          object_fields o = maps;
          o.object = C2;
          o.sets = {A, R};
          o.name = "c2";
          return o;
        }()),
        blank_name, subset_map({0, 0}, {A, R1}, {0, 1}, {R1_R})}},
      {"intertemporal quantifier set: negative chain length",
       write_of().all(4, T2).tok("rv", CI).index(4).eall().to_ha("CICI").op("EWRIT"),
       "wr",
       'n',
       {tag("3t"), kind_record("wr", 7), payload([&] {
          // The sign marks the intertemporal case and the magnitude is the length: chain -1 still
          // goes with one map entry, T2_T.
          object_fields o = maps;
          o.object = CI;
          o.sets = {T};
          o.name = "ci";
          o.header = "CICI";
          return o;
        }()),
        blank_name, subset_map({0}, {T2}, {-1}, {T2_T})}},
      {"set mapping by elements",
       write_of("rv", "el").all(1, A).tok("rv", M).index(1).eall().to_ha("MMMM").op("EWRIT"),
       "wr",
       'n',
       {tag("3t"), kind_record("wm", 7), rec().t("    ").t("c").i(M).t(pad("m", 12)).i(A).i(B).i(1), payload([&] {
          // The value form "el" gives "c" in the mapping record, and "in" in the next row gives
          // "i". In both, the kind record says "wm" although the statement came in as "wr".
          object_fields o = args;
          o.object = M;
          o.sets = {A};
          o.name = "m";
          o.header = "MMMM";
          return o;
        }()),
        blank_name, arguments({0})}},
      {"set mapping as integers",
       write_of().tok("ar", M).to_ha("MMMM", "map").op("EWRIT"),
       "wr",
       'n',
       {tag("3t"), kind_record("wm", 7), rec().t("    ").t("i").i(M).t(pad("m", 12)).i(A).i(B).i(3), payload([&] {
          object_fields o = simple;
          o.object = M;
          o.sets = {A};
          o.name = "m";
          o.header = "MMMM";
          o.lnlen = 3;
          return o;
        }()),
        long_name_record("map")}},
      {"whole integer coefficient of three arguments",
       write_of().tok("ar", IC).to_ha("ICIC").op("EWRIT"),
       "wr",
       'n',
       {tag("3t"), kind_record("wr", 7), payload([&] {
          // Three arguments are accepted here because the coefficient is written whole; the same
          // coefficient with a quantifier is refused in the next test.
          object_fields o = simple;
          o.object = IC;
          o.sets = {A, B, A};
          o.type = 'i';
          o.name = "ic";
          o.header = "ICIC";
          return o;
        }()),
        blank_name}},
      {"WRITE (SET)",
       write_of("st").tok("ar", -B).to_ha("SETB").op("EWRIT"),
       "wr",
       'n',
       {tag("3t"), kind_record("wr", 7), payload([&] {
          // A set is written as its negated number, with no argument sets. The label stays empty
          // even though run passes one.
          object_fields o = simple;
          o.object = -B;
          o.sets = {};
          o.type = 's';
          o.name = "B";
          o.header = "SETB";
          o.text_order = "???";
          o.separator = ' ';
          o.iufm = 'n';
          o.label = "";
          return o;
        }()),
        blank_name}},
      {"WRITE (ALLSETS)",
       stream().op("BWRIT").tok("ar", -1).to_ha("xXaS").op("EWRIT"),
       "wr",
       'n',
       {tag("3t"), kind_record("wr", 7), payload([&] {
          // The object -1 could also be the negated number of set 1; the type letter, 'S' here
          // against 's' for a single set, tells them apart. No write type or value form stands in
          // the tokens.
          object_fields o = simple;
          o.object = -1;
          o.sets = {};
          o.type = 'S';
          o.name = "";
          o.header = "xXaS";
          o.text_order = "???";
          o.separator = ' ';
          o.iufm = 'n';
          o.label = "";
          return o;
        }()),
        blank_name}},
      {"display over a quantifier: blank file form",
       stream().op("BDISP").all(1, A).tok("rv", C).index(1).element(2, B).eall().op("EDISP"),
       "ds",
       'n',
       {tag("3t"), kind_record("ds", 7), payload([&] {
          // The quantifier makes the file form blank. The next row also has arguments but no
          // quantifier, and keeps '?'.
          object_fields o = display(args);
          o.form = ' ';
          return o;
        }()),
        arguments({0, 2})}},
      {"display of elements without quantifier",
       stream().op("BDISP").tok("rv", C).element(1, A).element(2, B).op("EDISP"),
       "ds",
       'n',
       {tag("3t"), kind_record("ds", 7), payload(display(args)), arguments({1, 2})}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clean();
    const strings got = run(c.s, c.kind, c.postsim);
    // The error text is compared first, so a refused statement shows its message beside the
    // differing records.
    EXPECT_EQ(err(), "");
    EXPECT_EQ(got, c.want);
  }
  // The object record of a coefficient of two arguments.
  EXPECT_EQ(payload(simple).size(), 162u);
}

// Several rows end their tokens where the refusal is due, since the writer should not read beyond
// it. The message, the routine's trace, extra terminal lines and the count of records are checked
// for each.
TEST_F(rwd_actions, StatementsTheWriterRefuses) {
  // Seven quantifiers are within the limit by themselves. The last argument, an element of R1,
  // needs an index of its own over that set, which would be the eighth.
  stream seven = write_of();
  for (int32_t i = 1; i <= 7; ++i) seven.all(i, A);
  seven.tok("rv", C7);
  for (int32_t i = 1; i <= 6; ++i) seven.index(i);
  seven.element(1, R1).eall(7).to_ha("CCCC").op("EWRIT");
  stream eight = write_of();
  // The eighth quantifier itself is refused, so neither object nor closing tokens are needed.
  for (int32_t i = 1; i <= 8; ++i) eight.all(i, A);

  struct {
    std::string what;
    stream s;
    std::string kind, message;
    bool box;
    // 0 means that not even the tag record was out, although run asks for it. 1 is the tag alone,
    // and 2 the tag and the kind record, where the refusal comes while the object is being
    // written.
    std::size_t records;  // written before the error
    strings printed{};    // on the terminal before the error
  } cases[] = {
      {"statement kind", write_of().tok("ar", C).to_ha("CCCC").op("EWRIT"), "rd", "E-Unexpected type", true, 0},
      {"no begin operator", stream().op("BDISP").tok("ar", C).op("EDISP"), "wr", "E-Expected begin operator", true, 0},
      {"something else than an object",
       write_of().tok("ln", 1),
       "wr",
       "E-Expected AR, CS or ALL",
       false,
       0,
       {"TKTP=\"ln\""}},
      {"unknown write type", stream().op("BWRIT").op("in"), "wr", "E-Unexpected TKOP for type of write: in", true, 0},
      {"unknown value form", stream().op("BWRIT").op("rv").op("st"), "wr", "E-Unexpected TKOP for WRMAPC: st", true, 0},
      {"variable in a display", stream().op("BDISP").tok("vv", V).index(1).op("EDISP"), "ds",
       "E-Unexpected XIGTP/WRTYPEREC", true, 0},
      {"index already active", write_of().all(1, A).all(1, B), "wr", "E-Index is already active", false, 0},
      {"eight quantifiers", eight, "wr", "E-TPINSK too large", true, 0},
      {"seven quantifiers and an element that needs an index", seven, "wr", "E-TPINSK too large", true, 0},
      {"complicated write without its write type", stream().op("BWRIT").all(1, A).tok("rv", C).index(1).element(1, B),
       "wr", "E-Expect WRTYPEREC and WRMPACREC true for complicated write", true, 0},
      {"no file", write_of().tok("ar", C).text("hd", "CCCC"), "wr", "E-Expecting a logical file name", true, 0},
      {"no header", write_of().tok("ar", C).tok("ln", HA).text("lg", "x"), "wr", "E-Expecting a header", true, 0},
      {"no long name", write_of().tok("ar", C).tok("ln", HA).text("hd", "CCCC").op("EWRIT"), "wr",
       "E-Expecting long name", true, 0},
      {"wrong end operator", write_of().tok("ar", C).to_ha("CCCC").op("EDISP"), "wr", "E-Expected end operator", true,
       0},
      {"more than seven arguments", write_of().tok("ar", C8).to_ha("CCCC").op("EWRIT"), "wr",
       "E-Cannot handle more than 7 arguments", true, 0},
      {"element of a set that is not an implied one-element set",
       write_of().all(1, A).tok("rv", C).index(1).element(1, S).eall().to_ha("CCCC").op("EWRIT"), "wr",
       "E - ZPSCEN check failed", true, 0},
      {"one-element set outside the argument set",
       write_of().all(1, A).tok("rv", C).index(1).element(1, X).eall().to_ha("CCCC").op("EWRIT"), "wr",
       "E - ZPSCEN check - not a subset", true, 0},
      {"index not active", write_of().all(1, A).tok("rv", C).index(2).element(1, B).eall().to_ha("CCCC").op("EWRIT"),
       "wr", "E-Index not active", true, 0},
      {"quantifier set not a subset",
       write_of().all(1, B).tok("rv", C).index(1).element(1, B).eall().to_ha("CCCC").op("EWRIT"), "wr",
       "E-Expect subset", true, 0},
      {"integer coefficient of three arguments with arguments",
       write_of().all(1, A).tok("rv", IC).index(1).element(1, B).index(1).eall().to_ha("ICIC").op("EWRIT"), "wr",
       "E-Only simple write of int coeff of dim 3 plus allowed", true, 0},
      {"simple write without write type", stream().op("BWRIT").tok("ar", C).to_ha("CCCC").op("EWRIT"), "wr",
       "E-Expect WRTYPEREC,WRMAPCREC for write", true, 1},
      {"variable by elements", write_of("vv", "el").all(1, A).tok("vv", V).index(1).eall().to_ha("VVVV").op("EWRIT"),
       "wr", "E-WRMAP problem", true, 2},
      {"substituted-out variable",
       write_of("vv").all(1, A).tok("vv", W).index(1).eall().to_ha("WWWW").op("EWRIT"),
       "wr",
       "E-Cannot write subbed out variable",
       false,
       2,
       {"%% Sorry, cannot write or display values of variable \"w\"",
        "since it has been substituted out of the model."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clean();
    const strings got = run(c.s, c.kind);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(boxed(), c.box);
    // The routine's name is expected in the output of every row, boxed or not.
    EXPECT_TRUE(printed("ZPCD3T"));
    for (const std::string& line : c.printed) EXPECT_TRUE(printed(line)) << out();
    EXPECT_EQ(got.size(), c.records);
  }
}

// Q1 lies in Q2, Q2 in Q3 and so on, with Q31 in A, so an index over Q1 needs all 31 subsets to
// reach an argument set A.
TEST_F(rwd_actions, TheSubsetMapsHoldAtMostSixtyEntries) {
  // A chain of 31 subsets from Q1 up to A: two arguments over it need 62.
  vx::ftext e2(70);
  // 31 is the smallest length that overflows with two arguments: 2 x 30 = 60 would still fit.
  const int32_t first = kxinc5::st.numst + 1, n = 31;
  kxinc5::allst("d", first + n, e2);
  kxinc5::allss("d", NSUBSETS + n, e2);
  ASSERT_TRUE(vxtest::blank(e2));
  fill();
  kxinc5::state& k = kxinc5::st;
  for (int32_t i = 0; i < n; ++i) {
    k.stnm(first + i).set("Q" + std::to_string(i + 1));
    k.sttp(first + i).set("n");
    k.stelst(first + i).set("f");
    k.ssltsn(NSUBSETS + 1 + i) = first + i;
    // For i = 0 the big set is Q2; for i = 30 there is no next Q, and the chain ends in A.
    k.ssbgsn(NSUBSETS + 1 + i) = i + 1 < n ? first + i + 1 : A;
    // run passes postsim 'n', under which subsets flagged "y" are left out; the flag "n" keeps
    // these links usable.
    k.sspostsim(NSUBSETS + 1 + i).set("n");
  }
  k.numst = first + n - 1;
  k.numss = NSUBSETS + n;
  // The chain search looks at this many subsets; with the old count the new links would not be
  // found.
  nssbfi::st.nssbfi = k.numss;
  // One argument over it fits.
  strings got = run(write_of().all(1, first).tok("rv", M).index(1).eall().to_ha("MMMM").op("EWRIT"));
  // Has to stop the test on failure, because the next check takes the last record of the group.
  ASSERT_EQ(err(), "");
  // With one argument, the four blanks, one value, one set and one chain length of 4 bytes each
  // come first, so the map count stands at offset 16.
  EXPECT_EQ(recdump::i32(got.back(), 4 + 4 + 4 + 4), n);
  clean();
  // Two need more than the executor takes.
  kxinc1::st.csstn(kxinc1::st.csstnp(C)) = A;
  kxinc1::st.csstn(kxinc1::st.csstnp(C) + 1) = A;
  got = run(write_of().all(1, first).all(2, first).tok("rv", C).index(1).index(2).eall(2).to_ha("CCCC").op("EWRIT"));
  EXPECT_EQ(err(), "E-Parameter value problem");
  EXPECT_TRUE(printed("MXSSDN"));
  // The limit is checked before anything is written, the tag record included.
  EXPECT_TRUE(got.empty());
}

}  // namespace
