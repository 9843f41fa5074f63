// The extra SUBSET statement.
#include "statement_parser/subset_statement.h"

#include <string>

#include "model_tables/kxinc5.h"
#include "parser_fixture.h"

namespace {

using parsetest::strings;
using vxtest::trimmed;

// An intertemporal range: stem, first (base, offset), last (base, offset).
struct range {
  std::string set, stem;
  // The members stand in the order first base, first offset, last base, last offset, so {"I1",
  // "yr", 0, 1, 0, 10} runs from yr+1 to yr+10. SetUp copies them one by one into stiscn, stisin,
  // stiecn and stiein.
  int32_t scn, sin, ecn, ein;
};

// Builds a small model before each test and runs single statements against it. The tables and the
// parser state are globals, so parse resets the state and rewrites the subset table on each call;
// without that one table row would see the subsets and error counts of the row before.
class SubsetStatement : public parsetest::parser_case {
 protected:
  void SetUp() override {
    parser_case::SetUp();
    parsetest::model m;
    // Files are numbered in the order listed, so "base" is file 1, the number the BY_NUMBERS rows
    // expect back.
    m.files = {{"base", "old", 'h'}, {"out", "new", 'h'}};
    // The sets are picked for one outcome each: X fails in B because of 'z', T2 takes places 1, 3
    // and 5 of T and so has gaps, while T3 takes the adjoining places 2 and 3 and is accepted. The
    // sets without elements here serve the BY_NUMBERS rows or get their ranges below.
    m.sets = {
        {"B", {"a", "b", "c", "d", "e"}, 'n', 'f'},
        {"S", {"C", "a"}, 'n', 'f'},  // in B, in another order and case
        {"X", {"a", "z"}, 'n', 'f'},
        {"M", {"a", "b", "c"}, 'n', 'f'},
        {"T", {"t1", "t2", "t3", "t4", "t5"}, 'i', 'f'},
        {"T2", {"t1", "t3", "t5"}, 'i', 'f'},  // at places 1, 3, 5 of T
        {"T3", {"t2", "t3"}, 'i', 'f'},
        {"U", {}, 'n', 'u'},
        {"U2", {}, 'n', 'u'},
        {"IU", {}, 'i', 'u'},
        {"K", {}, 'i', 'k'},
        {"I1", {}, 'i', 'i'},
        {"I2", {}, 'i', 'i'},
        {"I5", {}, 'i', 'i'},
        {"IN", {}, 'i', 'i'},
        {"PS", {"a"}, 'n', 'f', 'y'},
    };
    build(m);
    // Must agree with the number of entries in m.files, since it is handed to zpsss_model as the
    // count of logical files.
    numfl = 2;
    // I2 (2 to 9) lies within I1 (1 to 10), and its stem differs only in case, so it is accepted.
    // I5 (0 to 12) sticks out at both ends and has another stem, which gives three messages at
    // once.
    const range ranges[] = {
        {"I1", "yr", 0, 1, 0, 10},
        {"I2", "YR", 0, 2, 0, 9},    // inside I1
        {"I5", "yx", 0, 0, 0, 12},   // other stem, earlier start, later end
        {"IN", "yr", -1, 0, 3, 99},  // negative bases are not compared
    };
    kxinc5::state& k = kxinc5::st;
    // The ranges go straight into the model tables, so build must have entered the sets first for
    // set_no to find their numbers.
    for (const range& r : ranges) {
      const int32_t s = set_no(r.set);
      k.stistm(s).set(r.stem);
      k.stiscn(s) = r.scn;
      k.stisin(s) = r.sin;
      k.stiecn(s) = r.ecn;
      k.stiein(s) = r.ein;
    }
  }

  // What one statement did: the subset entered ("S B" of entry NEWSS, or
  // "-"), the number of subsets, the kind, file and header, the lines.
  struct result {
    std::string entered;
    int32_t numss;
    char kind;
    int32_t file;
    std::string header;
    strings lines;
    // Compares the message lines too, in order, so a row fails when the right messages come in the
    // wrong order or number.
    bool operator==(const result&) const = default;
    // GoogleTest finds this function by argument-dependent lookup and uses it to show a result
    // readably when a comparison fails.
    friend void PrintTo(const result& r, std::ostream* o) {
      *o << "[" << r.entered << "] numss " << r.numss << " kind " << r.kind << " file " << r.file << " [" << r.header
         << "]";
      for (const std::string& l : r.lines) *o << "\n" << l;
    }
  };

  // The subsets declared before the statement.
  void declare(const std::vector<parsetest::subset_spec>& before) {
    kxinc5::state& k = kxinc5::st;
    // Setting the count is enough to drop the subsets of an earlier statement; entries beyond it
    // may still hold old numbers.
    k.numss = static_cast<int32_t>(before.size());
    for (int32_t i = 1; i <= k.numss; ++i) {
      // The tables count from 1 and the vector from 0, hence i - 1.
      const parsetest::subset_spec& d = before[static_cast<std::size_t>(i - 1)];
      k.ssltsn(i) = set_no(d.small);
      k.ssbgsn(i) = set_no(d.big);
      k.sspostsim(i).set(std::string(1, d.postsim));
    }
  }

  // Runs one statement from a fresh parser state with the subsets of before already declared, and
  // gathers what it did. Errors in the statement show up as message lines; errmes must stay empty
  // and the closing ";" must be reached, even for statements that are refused.
  result parse(const std::string& text, const std::vector<parsetest::subset_spec>& before = {}, char postsim = 'n') {
    zpsdec::reset();
    pflgl::reset();
    declare(before);
    const vx::statement_context ctx = statement(text);
    // Set after zpsdec::reset, which works on the same state.
    zpsdec::st.currentpostsim = postsim;
    result r{};
    // Start values the parser would not give back, so the checks below notice when it fails to set
    // them.
    int32_t eos = -1, newss = -1;
    // Filled with "?" so that an empty header in the result shows the parser blanked it.
    vx::ftext header(4, "?");
    zpsss_model(eos, numfl, newss, r.kind, r.file, header, ctx, e);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(eos, 0);
    const kxinc5::state& k = kxinc5::st;
    // Follows the new entry through both number tables back to the set names, which shows that
    // small and big were not exchanged: "S B" means S in B.
    r.entered = newss ? trimmed(k.stnm(k.ssltsn(newss))) + " " + trimmed(k.stnm(k.ssbgsn(newss))) : "-";
    if (newss) {
      EXPECT_EQ(newss, k.numss);
    }
    r.numss = k.numss;
    r.header = trimmed(header);
    r.lines = inf_lines();
    return r;
  }
};

// These lines are information and not an error: the rows that expect them also expect the subset
// to be entered. The row for S in S replaces the first line, the one that names the sets, and
// reuses the other two.
const strings implied = {"Declaration of 'S' as a SUBSET of 'B'.", "%% Information only.",
                         "    This subset relation is a consequence of earlier subset declarations."};

TEST_F(SubsetStatement, Statements) {
  // Tail for the rows that read element numbers. It brings its own leading blank and closing ";",
  // so the texts it is added to have neither.
  const std::string read = " read element numbers from file base header \"elno\" ;";
  struct ss_case {
    std::string text;
    std::vector<parsetest::subset_spec> before;
    result want;
    char postsim = 'n';
  };
  // Kind, file and header are expected even when the subset is refused after its text was read, as
  // for IU in U with file 1 and "elno". The repeated declaration gives its message twice because
  // two of the three earlier entries match. In the last two rows S in M carries the mark 'y': with
  // postsim 'n' the chain S, M, B does not count and no lines appear, with 'y' it does and the
  // information is given.
  const ss_case cases[] = {
      // Entered; keywords in any case, element names ignoring case.
      {"xsubset S is subset of B ;", {}, {"S B", 1, 'e', 0, "", {}}},
      {"xsubset (BY_Elements) s IS Subset OF b ;", {}, {"S B", 1, 'e', 0, "", {}}},
      {"xsubset T3 is subset of T ;", {}, {"T3 T", 1, 'e', 0, "", {}}},
      {"xsubset I2 is subset of I1 ;", {}, {"I2 I1", 1, 'e', 0, "", {}}},
      {"xsubset IN is subset of I1 ;", {}, {"IN I1", 1, 'e', 0, "", {}}},
      {"xsubset (by_numbers) U is subset of U2" + read, {}, {"U U2", 1, 'n', 1, "elno", {}}},
      // The elements.
      {"xsubset X is subset of B ;", {}, {"-", 0, 'e', 0, "", {" Element 'z' of the first set is not in this set."}}},
      {"xsubset T2 is subset of T ;",
       {},
       {"-",
        0,
        'e',
        0,
        "",
        {" This intertemporal set has a gap in its elements.", " This intertemporal set has a gap in its elements."}}},
      // The keywords of each kind.
      {"xsubset (by_numbers) U is subset of U2 ;", {}, {"-", 0, 'n', 0, "", {" Expecting 'READ'."}}},
      {"xsubset (BY_ELEMENTS) S is subset of B" + read, {}, {"-", 0, 'e', 0, "", {" Expecting ';'."}}},
      {"xsubset (by_element) S is subset of B ;",
       {},
       {"-", 0, 'e', 0, "", {" Expecting a SUBSET qualifier (BY_ELEMENTS or BY_NUMBERS)."}}},
      {"xsubset (by_elements) (by_numbers) S is subset of B ;",
       {},
       {"-", 0, 'e', 0, "", {" Expecting name of the small set."}}},
      {"xsubset S (by_elements) is subset of B ;", {}, {"-", 0, 'e', 0, "", {" Expecting 'IS'."}}},
      {"xsubset S is subsetof B ;", {}, {"-", 0, 'e', 0, "", {" Expecting 'SUBSET'."}}},
      {"xsubset S is subset of ;", {}, {"-", 0, 'e', 0, "", {" Expecting name of the big set."}}},
      {"xsubset S is subset of Q ;", {}, {"-", 0, 'e', 0, "", {" Unknown set."}}},
      // Each set, then the pair: the pair is not checked after a set failed.
      {"xsubset (by_numbers) IU is subset of U" + read,
       {},
       {"-", 0, 'n', 1, "elno", {" Intertemporal sets are not allowed in SUBSET (BY_NUMBERS)."}}},
      {"xsubset U is subset of B ;",
       {},
       {"-", 0, 'e', 0, "", {" Cannot be a subset (BY_ELEMENTS) as no elements of it have been specified."}}},
      {"xsubset (by_numbers) S is subset of B" + read,
       {},
       {"-", 0, 'n', 1, "elno", {" Cannot be 'BY_NUMBERS' as both sets have elements specified."}}},
      {"xsubset K is subset of B ;",
       {},
       {"-",
        0,
        'e',
        0,
        "",
        {" Sets 'K' and 'B' are of different types; one is", "  intertemporal, the other is not."}}},
      {"xsubset I5 is subset of I1 ;",
       {},
       {"-",
        0,
        'e',
        0,
        "",
        {" The sets have different intertemporal elements stems.", " The first element of 'I5' is not in 'I1'.",
         " The last element of 'I5' is not in 'I1'."}}},
      // The earlier declarations.
      {"xsubset S is subset of B ;",
       {{"M", "B"}, {"S", "B"}, {"S", "B"}},
       {"-",
        3,
        'e',
        0,
        "",
        {" This subset declaration has been made before.", " This subset declaration has been made before."}}},
      {"xsubset S is subset of B ;", {{"S", "M"}, {"M", "B"}}, {"S B", 3, 'e', 0, "", implied}},
      {"xsubset S is subset of S ;",
       {},
       {"S S", 1, 'e', 0, "", {"Declaration of 'S' as a SUBSET of 'S'.", implied[1], implied[2]}}},
      {"xsubset S is subset of B ;", {{"S", "M", 'y'}, {"M", "B"}}, {"S B", 3, 'e', 0, "", {}}},
      {"xsubset S is subset of B ;", {{"S", "M", 'y'}, {"M", "B"}}, {"S B", 3, 'e', 0, "", implied}, 'y'},
  };
  for (const ss_case& c : cases) {
    // The rows share one comparison line, so the statement text is what tells them apart in a
    // failure.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse(c.text, c.before, c.postsim), c.want);
  }
}

// The statement ends early, and an error token where a set is expected.
TEST_F(SubsetStatement, EndAndErrorTokens) {
  zpsdec::reset();
  vx::statement_context ctx = statement("xsubset S is subset of B ;");
  // Cuts the text after "xsubset S ", which is 10 characters long, so the end is met where IS is
  // due.
  ctx.lastpos = 10;
  int32_t eos = 0, newss = -1, file = -1;
  char kind = '?';
  vx::ftext header(4);
  zpsss_model(eos, numfl, newss, kind, file, header, ctx, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(eos, 1);
  EXPECT_EQ(newss, 0);
  EXPECT_EQ(inf_lines(), (strings{" Expecting 'IS'."}));
  // An early end counts as one syntax error.
  EXPECT_EQ(zpsdec::st.nsyer, 1);

  // Clears the count of syntax errors, so the check for 1 below concerns the second statement
  // alone.
  zpsdec::reset();
  // The "?" becomes an error token. The tokenizer reports it with the first two lines and the
  // parser adds what it expected, yet the two together must count as one error.
  ctx = statement("xsubset ? is subset of B ;");
  zpsss_model(eos, numfl, newss, kind, file, header, ctx, e);
  // eos was left at 1 by the first statement, so this also shows that the parser clears it.
  EXPECT_EQ(eos, 0);
  EXPECT_EQ(inf_lines(),
            (strings{" Unexpected character '?'.", "   [ICHAR value is 63.]", " Expecting name of the small set."}));
  EXPECT_EQ(zpsdec::st.nsyer, 1);
}

// A chain of declarations longer than the fixed stack the search once had.
TEST_F(SubsetStatement, LongChainsAreFound) {
  const int32_t n = 260;
  kxinc5::state& k = kxinc5::st;
  vx::ftext ee(70);
  // Room for the 260 declarations below and for the one the statement adds.
  kxinc5::allss("d", n + 1, ee);
  // Stops the test here on failure, because the loop below would otherwise write to arrays that
  // may be too short.
  ASSERT_EQ(trimmed(ee), "");
  // S in 1001, 1001 in 1002, ... , 1259 in B: numbers standing for sets the
  // search only passes through.
  const int32_t s = set_no("S"), b = set_no("B");
  k.numss = n;
  for (int32_t i = 1; i <= n; ++i) {
    // Entry 1 is S in 1001, entry 2 is 1001 in 1002, and entry 260 is 1259 in B. The big set of
    // one entry is the small set of the next, so B is reached from S only by following the whole
    // chain.
    k.ssltsn(i) = i == 1 ? s : 1000 + i - 1;
    k.ssbgsn(i) = i == n ? b : 1000 + i;
    k.sspostsim(i).set("n");
  }
  zpsdec::reset();
  const vx::statement_context ctx = statement("xsubset S is subset of B ;");
  int32_t eos = 0, newss = 0, file = 0;
  char kind = ' ';
  vx::ftext header(4);
  zpsss_model(eos, numfl, newss, kind, file, header, ctx, e);
  EXPECT_EQ(err(), "");
  // The implied subset is still entered, as number 261, behind the chain.
  EXPECT_EQ(newss, n + 1);
  EXPECT_EQ(inf_lines(), implied);
}

TEST_F(SubsetStatement, NoRoomForASubset) {
  // With the table full, entry numss + 1 has no place. Unlike a mistake in the statement, this
  // comes back in errmes and no subset is made.
  kxinc5::st.numss = kxinc5::st.mmnss;
  const vx::statement_context ctx = statement("xsubset S is subset of B ;");
  int32_t eos = 0, newss = 0, file = 0;
  char kind = ' ';
  vx::ftext header(4);
  zpsss_model(eos, numfl, newss, kind, file, header, ctx, e);
  EXPECT_EQ(err(), "E-Parameter value problem");
  EXPECT_EQ(newss, 0);
}

}  // namespace
