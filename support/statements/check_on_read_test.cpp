/*
 * Checks that set, element and coefficient information stored with a header is compared with the
 * model as the four code letters ask. Most tests write a small file with chosen set records, read
 * it back through zggr7c and examine the error text, printed lines and sometimes the values.
 * Tables of rows vary one discrepancy or one letter at a time. The last test calls zgcse directly
 * with information built by hand, to reach a state in which the list of names ends too early.
 */
#include "statements/check_on_read.h"

#include <string>
#include <vector>

#include "header_arrays/file_opening.h"
#include "read_fixture.h"
#include "run_frame/errors.h"

namespace {

using readfix::dimension;
using readfix::fixture;

// Adds to the shared fixture a write step, file, and a read step that both use cr.har. A test
// therefore has to write the file before it reads, and each new row replaces the previous
// contents.
class check_on_read : public fixture {
 protected:
  // Reads VVAL from the file with the code CHEL: the model's side is A with
  // the declared extents DECL and first positions ORIG.
  std::vector<float> read(const std::string& chel, const vx::read_arguments& a, const ha::dims7& decl,
                          const ha::dims7& orig) {
    // The array has the full declared size, not just the block read, since ORIG may place the
    // block further in. The fill of -1 marks elements that the read leaves alone.
    std::vector<float> v(static_cast<std::size_t>(ha::product(decl)), -1.0f);
    // The sum of all seven extents is room enough for the names of the sets written here. For COM
    // by REG it is 2 + 3 + 5 = 10, where the two sets have 5 names; the unused dimensions add 1
    // each.
    int64_t names = 0;
    for (int32_t i = 1; i <= 7; ++i) names += a.ext(i);
    vx::TextArr buffer(names, 12);
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opflpn(u, dir + "cr.har", "old", "header", ok, e);
    vx::ftext longname(70);
    // A count of 0 in each dimension means no subset maps, so the list of subset numbers can be
    // empty.
    const ha::dims7 none(0);
    zggr7c(u, "VVAL", v, decl, orig, a, none, {}, 0, longname, chel, buffer, e);
    close(u);
    return v;
  }
  // VVAL(COM, REG) read whole.
  std::vector<float> read_vval(const std::string& chel) {
    return read(chel, args({1, 2}, {0, 0}, {2, 3}), ha::seven({2, 3}), ha::seven({}));
  }
  // Builds the model's side from parallel lists, one entry per argument: set number, fixed element
  // (0 when the argument runs over the set) and extent. The three lists must be equally long, as
  // the loop indexes all of them by the length of the first.
  static vx::read_arguments args(std::vector<int32_t> sets, std::vector<int32_t> fixed, std::vector<int32_t> ext,
                                 std::string_view name = "VVAL") {
    vx::read_arguments a;
    a.coefname = name;
    a.nind = static_cast<int32_t>(sets.size());
    for (std::size_t i = 0; i < sets.size(); ++i) {
      a.argss(static_cast<int64_t>(i + 1)) = sets[i];
      a.ieint(static_cast<int64_t>(i + 1)) = fixed[i];
      a.ext(static_cast<int64_t>(i + 1)) = ext[i];
    }
    return a;
  }
  void file(const std::vector<float>& v, const std::vector<int32_t>& dims, const std::vector<dimension>& sets,
            const std::string& coef = "VVAL") {
    const int32_t u = create("cr.har");
    put_re(u, "VVAL", v, dims, coef, sets);
    close(u);
  }
  int32_t warnings() {
    int32_t n = 0;
    vxwrn("hm", n);
    return n;
  }
};

// These two agree with model sets 1 and 2, names and order included. A row that uses them
// unchanged contributes no discrepancy, so its outcome rests on what it alters.
const dimension com{"COM", 'k', {"agri", "manu"}};
const dimension reg{"REG", 'k', {"north", "south", "east"}};

// Each row writes the same 2x3 values with its own set records and reads them under its own code.
// The rows show that a fatal discrepancy wins over an earlier warning: in the row with COMM and
// WEST, the first sweep skips the set name under "w" and stops at the element under "f".
TEST_F(check_on_read, DiscrepanciesByTheLetters) {
  const std::string fatal_tail = " You can turn off check-on-read.\n";
  // An empty error means the check must pass. A row that expects a discrepancy has to list at
  // least one printed line, because the manual reference is expected exactly when lines is not
  // empty.
  struct row {
    const char* what;
    const char* chel;
    std::vector<dimension> sets;
    std::string coef;
    const char* error;               // ERRMES after the read
    std::vector<std::string> lines;  // printed, in this order
    std::vector<std::string> absent;
  } rows[] = {
      {"default letters, a set named otherwise",
       "wfnn",
       {{"COMM", 'k', {"agri", "manu"}}, reg},
       "VVAL",
       "W-Check-on-read warning",
       {" (%%WARNING. Set info mismatch reading from header 'VVAL')\n"},
       {"Unexpected set", "information mismatch"}},
      {"elements f, second name differs",
       "wfnn",
       {com, {"REG", 'k', {"north", "SOUTHX", "east"}}},
       "VVAL",
       "E:Check-on-read fatal error",
       {" %% Element number 2 in set at argument 2 on file\n   is 'SOUTHX' but expected 'south'.\n",
        " (Set is 'REG'.)\n", " (Element information mismatch reading from header 'VVAL')\n", fatal_tail},
       {"WARNING"}},
      {"y counts as f",
       "wynn",
       {com, {"REG", 'k', {"north", "SOUTHX", "east"}}},
       "VVAL",
       "E:Check-on-read fatal error",
       {" (Element information mismatch reading from header 'VVAL')\n"},
       {}},
      {"unknown set, sets w",
       "wfnn",
       {com, {"ZZZ", 'k', {"north", "south", "east"}}},
       "VVAL",
       "W-Check-on-read warning",
       {" (%%WARNING. Set info mismatch reading from header 'VVAL')\n"},
       {"Unexpected set"}},
      {"unknown set, sets f",
       "ffnn",
       {com, {"ZZZ", 'k', {"north", "south", "east"}}},
       "VVAL",
       "E:Check-on-read fatal error",
       {"  %% Unexpected set \"ZZZ\" on the file.\n", "    Unexpected since this set is not in the ZEP file.\n",
        " (Set information mismatch reading from header 'VVAL')\n"},
       {}},
      {"a warning before a fatal one: the fatal one",
       "wfnn",
       {{"COMM", 'k', {"agri", "manu"}}, {"REG", 'k', {"north", "south", "WEST"}}},
       "VVAL",
       "E:Check-on-read fatal error",
       {" (Element information mismatch reading from header 'VVAL')\n"},
       {"WARNING"}},
      {"coefficient name, f",
       "nnfn",
       {com, reg},
       "OTHER",
       "E:Check-on-read fatal error",
       {" %% Coefficient name on file is 'OTHER' but expected 'VVAL'.\n",
        " (Coefficient information mismatch reading from header 'VVAL')\n"},
       {}},
      {"coefficient name, n", "ffnn", {com, reg}, "OTHER", "", {}, {"mismatch"}},
      {"set name differs, sets f",
       "fnnn",
       {{"SUB", 'k', {"agri", "manu"}}, reg},
       "VVAL",
       "E:Check-on-read fatal error",
       {" %% Set at argument 1 on file is 'SUB' but expected 'COM'.\n"},
       {}},
      {"names compared ignoring case", "ffff", {{"com", 'k', {"AGRI", "Manu"}}, reg}, "vval", "", {}, {"mismatch"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    int32_t zero = 0;
    // Warnings are counted across reads, and the count is compared row by row below, so it has to
    // start again from zero.
    vxwrn("st", zero);
    file({1, 2, 3, 4, 5, 6}, {2, 3}, r.sets, r.coef);
    const std::vector<float> v = read_vval(r.chel);
    EXPECT_EQ(err(), r.error);
    EXPECT_FALSE(boxed());
    // The values are read whatever the check says.
    EXPECT_EQ(v, (std::vector<float>{1, 2, 3, 4, 5, 6}));
    // The search for each line starts where the previous match ended, which enforces the printed
    // order. After a miss the place stays put, so the remaining lines are still looked for and
    // reported on their own.
    std::size_t at = 0;
    for (const std::string& line : r.lines) {
      const std::size_t p = out().find(line, at);
      EXPECT_NE(p, std::string::npos) << line << "\n" << out();
      if (p != std::string::npos) at = p + line.size();
    }
    for (const std::string& s : r.absent) EXPECT_EQ(out().find(s), std::string::npos) << s << "\n" << out();
    const bool discrepancy = !r.lines.empty();
    // Warnings and fatal errors both point to the manual, and a read that passes does not.
    EXPECT_EQ(out().find("[TopicID:vxk3.4.4]") != std::string::npos, discrepancy) << out();
    // Only an outcome reported as a warning is counted; a fatal error leaves the count at 0.
    EXPECT_EQ(warnings(), std::string(r.error).starts_with("W") ? 1 : 0);
  }
}

// Contrasts the fourth letter's two settings. With "y" fixed elements and size-1 arguments take
// part and the number of arguments must agree; otherwise both sides drop them before comparing. A
// set met where an element belongs, or the reverse, is fatal if either the sets or the elements
// letter is "f", which is why "wfny" and "fwny" fail while "wwny" warns.
TEST_F(check_on_read, ExactComparesEveryArgument) {
  struct row {
    const char* what;
    const char* chel;
    // Three arguments with sets 1, 2 and 4 give three compared entries under exact checking,
    // against two positions on the file. Without it, set 4 has a single element and is left out,
    // so the counts agree.
    vx::read_arguments model;
    // For VVAL(COM, "south") the declared array stays 2x3 while the block starts at (1, 2) with
    // extents 2 and 1, so the values read go to the second column.
    ha::dims7 decl, orig;
    std::vector<int32_t> dims;
    std::vector<dimension> sets;
    const char* error;
    // Empty for rows that pass and for warnings, since the second sweep records a discrepancy
    // without printing its details.
    const char* line;
  } rows[] = {
      // I3(COM, REG, ONE) against a file of (COM, REG).
      {"exact y: number of arguments",
       "wfny",
       args({1, 2, 4}, {0, 0, 0}, {2, 3, 1}),
       ha::seven({2, 3, 1}),
       ha::seven({}),
       {2, 3},
       {com, reg},
       "W-Check-on-read warning",
       ""},
      {"exact y, sets f: number of arguments",
       "ffny",
       args({1, 2, 4}, {0, 0, 0}, {2, 3, 1}),
       ha::seven({2, 3, 1}),
       ha::seven({}),
       {2, 3},
       {com, reg},
       "E:Check-on-read fatal error",
       " %% Number of arguments on file is 2, expected 3.\n"},
      {"exact n: a size-1 argument is left out",
       "ffnn",
       args({1, 2, 4}, {0, 0, 0}, {2, 3, 1}),
       ha::seven({2, 3, 1}),
       ha::seven({}),
       {2, 3},
       {com, reg},
       "",
       ""},
      // VVAL(COM, "south") against a file of (COM) only, and of (COM, REG
      // with one element).
      {"exact n: a fixed element is left out",
       "ffnn",
       args({1, 2}, {0, 2}, {2, 1}),
       ha::seven({2, 3}),
       ha::seven({1, 2}),
       {2},
       {com},
       "",
       ""},
      {"exact y: a set where an element is expected",
       "wfny",
       args({1, 2}, {0, 2}, {2, 1}),
       ha::seven({2, 3}),
       ha::seven({1, 2}),
       {2, 1},
       {com, {"REG", 'k', {"south"}}},
       "E:Check-on-read fatal error",
       " %% Found set 'REG' at argument 2 on file but\n   expected element 'south'.\n"},
      {"exact y: the fixed elements agree",
       "ffny",
       args({1, 2}, {0, 2}, {2, 1}),
       ha::seven({2, 3}),
       ha::seven({1, 2}),
       {2, 1},
       {com, {"REG", 'e', {"south"}}},
       "",
       ""},
      {"exact y: the fixed elements differ",
       "ffny",
       args({1, 2}, {0, 2}, {2, 1}),
       ha::seven({2, 3}),
       ha::seven({1, 2}),
       {2, 1},
       {com, {"REG", 'e', {"east"}}},
       "E:Check-on-read fatal error",
       " %% Element at argument 2 on file is 'east' but\n   expected 'south'.\n"},
      // (COM, ONE) against a file whose second position is element "x".
      {"exact y: an element where a set is expected",
       "fwny",
       args({1, 4}, {0, 0}, {2, 1}),
       ha::seven({2, 1}),
       ha::seven({}),
       {2, 1},
       {com, {"ONE", 'e', {"x"}}},
       "E:Check-on-read fatal error",
       " %% Found element 'x' at argument 2 on file but\n   expected set 'ONE'.\n"},
      {"exact y, mix-ups as warnings",
       "wwny",
       args({1, 4}, {0, 0}, {2, 1}),
       ha::seven({2, 1}),
       ha::seven({}),
       {2, 1},
       {com, {"ONE", 'e', {"x"}}},
       "W-Check-on-read warning",
       ""},
      // Sets "n" with exact "y": the file lists fewer positions than the
      // model has arguments; nothing is read beyond them.
      {"exact y, sets n: fewer positions on the file",
       "nfny",
       args({1, 2, 4}, {0, 0, 0}, {2, 3, 1}),
       ha::seven({2, 3, 1}),
       ha::seven({}),
       {2, 3},
       {com, reg},
       "",
       ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clean();
    std::vector<float> vals;
    // The number of values must match the extents written: dims of 2 and 3 give 6, and a single
    // extent of 2 gives 2.
    int64_t n = 1;
    for (int32_t d : r.dims) n *= d;
    for (int64_t k = 1; k <= n; ++k) vals.push_back(static_cast<float>(k));
    file(vals, r.dims, r.sets);
    // The values returned are dropped here; this test looks at the verdict alone.
    read(r.chel, r.model, r.decl, r.orig);
    EXPECT_EQ(err(), r.error) << out();
    if (*r.line) {
      EXPECT_TRUE(printed(r.line)) << out();
    }
  }
}

TEST_F(check_on_read, NoSetInformation) {
  // An "RL" header passes every check; "nnnn" does not look at the set
  // information at all.
  int32_t u = create("cr.har");
  const std::vector<float> v{1, 2, 3, 4, 5, 6};
  // Written without set records, the header yields no sets and a blank coefficient name. zggr7c
  // then tells zgcse that there is nothing to compare, so even four "f" letters pass.
  put7r(u, "VVAL", v, ha::seven({2, 3}), ha::seven({}), ha::seven({2, 3}), "No sets", 0, e);
  close(u);
  EXPECT_EQ(read_vval("ffff"), v);
  EXPECT_EQ(err(), "");
  // Set names, element names and the coefficient name all disagree with the model, so the read can
  // succeed only because zggr7c returns before the comparison.
  file(v, {2, 3}, {{"ZZZ", 'k', {"a", "b"}}, {"YYY", 'k', {"c", "d", "e"}}}, "XXXX");
  EXPECT_EQ(read_vval("nnnn"), v);
  EXPECT_EQ(err(), "");
  EXPECT_FALSE(printed("mismatch"));
}

// The model's COM is agri, manu. The file's names for it start at list entry 2, so element 1 is
// found there as "agri", while element 2 would be entry 3 of a list of 2. The lookup fails, and
// the missing name is shown as an empty one.
TEST_F(check_on_read, NamesMissingFromTheListRead) {
  // A set entry whose element names would run past the list read: the
  // missing name is a discrepancy, nothing is read past the list.
  vx::TextArr setnames(7, 12), status(7, 1), ellist(2, 12);
  std::vector<int32_t> setpos(7, 0), sizes(7, 0), elstart(7, 0);
  setnames(1).set("COM");
  status(1).set("k");
  setpos[0] = 1;
  // Entry 1 of the list, "manu", lies before this start and is not considered for the set.
  elstart[0] = 2;
  ellist(1).set("manu");
  ellist(2).set("agri");
  vx::ftext coef(12, "VCOM");
  ha::readsetinfo si;
  si.read = 1;
  // Without this the set and element comparisons are skipped, whatever the letters say.
  si.logical = 1;
  si.nsets = 1;
  si.coefname = coef.f();
  // With 0 here the status "k" would be ignored and the set's element names would not be compared.
  si.eltinfo = 1;
  si.capacity = 7;
  si.setnames = &setnames;
  si.setpos = setpos;
  si.status = &status;
  si.setsizes = sizes;
  si.elstart = elstart;
  si.elcap = 2;
  si.ellist = &ellist;
  int32_t ok = 1;
  // Unit 0 leaves the file out of the report. The coefficient letter is "n", so the elements
  // letter "f" alone decides the outcome.
  zgcse(0, "wfnn", "VCOM", args({1}, {0}, {2}, "VCOM"), 1, si, ok, e);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(err(), "E:Check-on-read fatal error");
  EXPECT_TRUE(printed(" %% Element number 2 in set at argument 1 on file\n   is '' but expected 'manu'.\n")) << out();
}

}  // namespace
