// A model description for the generator of auxiliary files: the model's
// logical files, sets with their elements or their definition, subsets,
// coefficients, reads, writes, displays, transfers and formulas, entered
// in the order of the model's statement list.  build() turns it into the
// Auxiliary Statement file (prelude and one record group per statement that
// has one) and the Auxiliary Table file (every header the programs read).
//
// Statement kinds and their entries in the coefficient list (CSRIG):
//   "fl" FILE         no record group, no entries
//   "st" SET          record group; the coefficients its size or elements
//                     depend on, if any
//   "ss" SUBSET       record group, no entries
//   "cs" COEFFICIENT  no record group, no entries
//   "rd" READ         record group; the coefficient, then -1 when the read
//                     is forced into the preliminary pass
//   "wr" WRITE        record group; exactly the coefficient
//   "ds" DISPLAY      record group; exactly the coefficient
//   "tr" TRANSFER     record group, no entries
//   "fm" FORMULA      record group; the left-hand side, then the
//                     coefficients of the right-hand side; a set formula
//                     -1, then the coefficients its condition reads
//   "zd" zero-divide default  no record group; the one-element
//                     coefficient that gives the default
// A model whose COEFFICIENT statements take no statement number
// (coefficient_statements false) lists its coefficients without adding a
// statement.  Statements for which the program keeps neither a record
// group nor a block row (a statement the program has nothing to do for)
// are written as "cs" statements with table number 0: placeholder(), or
// fill_to(N) to add them until the next statement is number N.
// The table number of a statement (IGTN) is its object's number: file, set,
// subset, coefficient, read, write, display, transfer or formula number.
//
// Record groups: SET a tag and the set record; SUBSET a tag and the data
// record of its kind (ordinary, intertemporal or complement); TRANSFER a
// tag and the transfer record; READ, WRITE and DISPLAY a tag with the
// statement number, a mapping record for a WRITE of a set mapping, the
// main record, a long-name record for a WRITE, and an argument record when
// some argument is a fixed element or runs over a subset.  A FORMULA's group
// is its token records as one counted array of 4-character items (the
// formula routines skip it; the arithmetic error report reads it).
//
// A formula is given as text in a small form of the model language:
//   (all,c,COM)(all,r,REG) V(c,"dom",r) = sum(i,ENDW,A(c,i,r)) - B(c,r) / 2
// quantifiers first, then the left-hand side, "=" and the expression.  An
// argument is an index name or a quoted element of the argument's set; an
// element of another set is written "name"@SET.  The operators are + - * /
// ^ and brackets; sum(i,SET,expression) is a sum; numbers are real
// constants.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "axgen.h"
#include "formula_tokens.h"

namespace axgen {

struct file_d {
  std::string lname{};       // logical name, up to 20 characters
  std::string type = "old";  // "old", "new" or "wuv"
  std::string form = "h";    // "h" Header Array, "t" text, "g" GAMS text
  std::string stat = "u";    // "a" when the model names the actual file
  std::string aname{};       // that actual name, up to 40 characters
  std::string too = "   ";   // order of a text file
  std::string sep = " ";     // separator of a text file
  std::string sm = "y";      // "y" the file takes part in the program
  std::string upd = "n";     // "y" data read from it are updated
};

struct set_d {
  std::string name{}, label{};
  // Elements fixed in the model (element source "f"); empty for a set
  // whose elements come at run time.
  std::vector<std::string> elements{};
  int32_t szub = -1;       // size bound; -1: the number of fixed elements
  std::string type = "n";  // "i" intertemporal
  std::string elhd{};      // header and logical file of elements read
  int32_t elfn = 0;
  // Intertemporal sets: the coefficients and offsets of the start and the
  // end, and the stem of the names.  A ranked set: ISIN the set ranked,
  // IEIN the ranking coefficient (negated: a variable), STEM "u" or "d".
  int32_t iscn = 0, iecn = 0, isin = 0, iein = 0;
  std::string stem{};
  // Where the element names come from (ELST); empty: derived, see source().
  // "=" a copy of set OPNO1, "p" the product of OPNO1 and OPNO2, "F" the
  // elements of OPNO1 picked by the condition whose flags lie in the map
  // of subset declaration OPNO2, "R" ranked, "u" names never known.
  std::string elst{};
  int32_t opno1 = 0, opno2 = 0;
  // Where the size comes from (SZST): "f" the bound, "c" the value of the
  // integer coefficient SZCN, "e" the number of names at the header; empty:
  // "e" for names read from a header, else "f".
  std::string szst{};
  int32_t szcn = 0;
  // Set expression: set numbers and the operator codes -1 "(" -2 ")"
  // -3 union -4 intersect -5 "+" -6 "-" -7 "\", and -(20+j) for the j-th
  // quoted element of SINGLETONS.
  std::vector<int32_t> expr{};
  std::vector<std::string> singletons{};
  std::vector<int32_t> coefs{};  // coefficients its size or elements depend on
  std::string postsim = "n";
  bool fixed() const { return !elements.empty(); }
  int32_t bound() const { return szub >= 0 ? szub : static_cast<int32_t>(elements.size()); }
  // The element-source letter, written both to the .axt (ELST) and to the
  // set record: "f" fixed, "i" intertemporal names generated, "r" read from
  // a header, "E" a set expression, otherwise the given letter or "u".
  std::string source() const {
    if (!elst.empty()) return elst;
    if (fixed()) return "f";
    if (type == "i") return "i";
    if (!elhd.empty()) return "r";
    if (!expr.empty()) return "E";
    return "u";
  }
  std::string size_source() const {
    if (!szst.empty()) return szst;
    return source() == "r" ? "e" : "f";
  }
  // How the set is composed (ISCOMP): blank none, "=", "p", "r" ranked,
  // "e" expression.
  std::string composition() const {
    const std::string e = source();
    if (e == "=" || e == "p") return e;
    if (e == "R") return "r";
    if (e == "E") return "e";
    return " ";
  }
};

struct subset_d {
  int32_t small = 0, big = 0;
  int32_t enfn = 0;  // element-number header and its file, for a subset by numbers
  std::string enhd{};
  std::string postsim = "n";
  // "" ordinary, "i" intertemporal, "C" the complement of WITHOUT in BIG.
  std::string kind{};
  // Ordinary subsets (SSTP): "e" by element names, "n" by numbers at ENHD,
  // "f" no map built; empty: "n" when ENHD is given, else "e".
  std::string sstp{};
  // Intertemporal subsets: the element-status letter of both sets ("i",
  // "f" or "="); empty: the small set's element source.
  std::string elst{};
  // Complements: the set left out and the subset maps that carry its
  // positions up to BIG, the one whose small set is WITHOUT first.
  int32_t without = 0;
  std::vector<int32_t> chain{};
};

struct coef_d {
  std::string name{}, label{};
  std::vector<int32_t> sets{};  // argument sets in order
  std::string type = "r";
  std::string ow = "n", sm = "n", as = "a", nud = "n", iufm = "n", postsim = "n", mptp = "  ";
  int32_t mpdm = 0, mpcd = 0, dif = 0, vrp = 0;
};

// The arguments of a READ, WRITE or DISPLAY, one entry per argument of the
// coefficient; all empty: every argument runs over its declared set
// (ARGKND "s").  A fixed element (IEINT > 0) makes ARGKND "c"; a set run
// over (ARGSS) or subset-map entries make it "S".
struct args_d {
  std::vector<int32_t> ieint{};   // 0: runs over its set; k: fixed at element k
  std::vector<int32_t> argss{};   // set run over; empty: the declared sets
  std::vector<int32_t> nssmap{};  // subset-map entries of each argument in MPSK
  std::vector<int32_t> mpsk{};
};

struct read_d {
  int32_t coef = 0, file = 0;  // file -1: the terminal
  std::string header{}, longname{};
  std::string init = "y";
  args_d args{};
  bool prelim = false;      // forced into the preliminary pass
  std::string ifhex = "n";  // "y": IfHeaderExists
};

struct write_d {
  int32_t coef = 0, file = 0;  // file -1: the terminal
  std::string header{};
  std::string vltp = "c";
  // The long name given in the statement (blank_long_name for an explicitly
  // blank one); empty: none given, the program builds one.
  std::string longname{};
  args_d args{};
  // A WRITE of the elements of set SET instead of a coefficient.
  int32_t set = 0;
  // A WRITE of a set mapping ("wm"): its name, its domain and codomain and
  // how a text file shows it ("c" element names).
  std::string mapping{};
  int32_t mpdom = 0, mpcod = 0;
  std::string mpstyl = "c";
};

struct display_d {
  int32_t coef = 0;
  args_d args{};
};

struct transfer_d {
  int32_t from = 0, to = 0;
  std::string header{};
  std::string ifexists = "n";
};

struct stmt_d {
  std::string kind{};
  int32_t line = 0;
  std::string postsim = "n";
  int32_t tbn = 0;
  std::vector<int32_t> csrig{};
  bool has_group = false;
  std::string formula{};     // a FORMULA's text
  bool set_formula = false;  // a FORMULA of a set
};

// The identity the two files carry.
struct identity_d {
  std::string stamp{};  // 40-character creation stamp
  std::string zep{}, sti{}, infofile{};
  int32_t layout = 62, program_version = 41000, release = 112003;
  std::string compiler = "GF32";
  std::string ch90cd = "y";
};

struct description {
  identity_d id;
  std::vector<file_d> files{};
  std::vector<set_d> sets{};
  std::vector<subset_d> subsets{};
  std::vector<coef_d> coefs{};
  std::vector<read_d> reads{};
  std::vector<write_d> writes{};
  std::vector<transfer_d> transfers{};
  std::vector<std::string> indexes{};   // index names
  std::vector<std::string> formulas{};  // per formula its RAS letter
  std::vector<display_d> displays{};
  std::vector<stmt_d> stmts{};
  int32_t nucs = -1;                   // -1: the number of coefficients
  bool coefficient_statements = true;  // false: coefficients take no statement
  std::string cits = "n";              // "y" when sums replace index-in-set tests

  // Each adds the object and its statement, and returns the object's
  // number (a formula: its statement number).
  int32_t file(file_d f) {
    files.push_back(std::move(f));
    return add("fl", count(files), {}, false, "n");
  }
  int32_t set(set_d s) {
    std::vector<int32_t> cs = s.coefs;
    const std::string ps = s.postsim;
    sets.push_back(std::move(s));
    return add("st", count(sets), std::move(cs), true, ps);
  }
  int32_t subset(subset_d s) {
    const std::string ps = s.postsim;
    subsets.push_back(std::move(s));
    return add("ss", count(subsets), {}, true, ps);
  }
  int32_t coefficient(coef_d c) {
    const std::string ps = c.postsim;
    coefs.push_back(std::move(c));
    if (!coefficient_statements) return count(coefs);
    return add("cs", count(coefs), {}, false, ps);
  }
  // A statement with no record group and nothing in the program's blocks;
  // returns its statement number.
  int32_t placeholder() {
    add("cs", 0, {}, false, "n");
    return count(stmts);
  }
  // Placeholders until the next statement is number NEXT; throws when it is
  // already past that.
  void fill_to(int32_t next) {
    if (count(stmts) >= next)
      throw std::invalid_argument("statement " + std::to_string(next) + " is already taken (" +
                                  std::to_string(count(stmts)) + " statements)");
    while (count(stmts) < next - 1) placeholder();
  }
  // The zero-divide default taken from the one-element coefficient COEF;
  // returns its statement number.
  int32_t zero_divide(int32_t coef) {
    add("zd", 0, {coef}, false, "n");
    return count(stmts);
  }
  int32_t read(read_d r) {
    std::vector<int32_t> cs{r.coef};
    if (r.prelim) cs.push_back(-1);
    const std::string ps = postsim_of(r.coef);
    reads.push_back(std::move(r));
    return add("rd", count(reads), std::move(cs), true, ps);
  }
  int32_t write(write_d w) {
    std::vector<int32_t> cs{};
    if (w.set == 0) cs.push_back(w.coef);
    const std::string ps = postsim_of(w.coef);
    writes.push_back(std::move(w));
    return add("wr", count(writes), std::move(cs), true, ps);
  }
  int32_t display(display_d x) {
    const int32_t c = x.coef;
    displays.push_back(std::move(x));
    return add("ds", count(displays), {c}, true, postsim_of(c));
  }
  int32_t display(int32_t coef) { return display(display_d{.coef = coef}); }
  int32_t transfer(transfer_d t) {
    transfers.push_back(std::move(t));
    return add("tr", count(transfers), {}, true, "n");
  }
  // A formula for LHS from the coefficients RHS at ZEP line LINE, with its
  // TEXT (see above).
  int32_t formula(int32_t lhs, std::vector<int32_t> rhs, int32_t line, std::string text) {
    formulas.push_back("n");
    std::vector<int32_t> cs{lhs};
    cs.insert(cs.end(), rhs.begin(), rhs.end());
    add("fm", count(formulas), std::move(cs), true, postsim_of(lhs));
    stmts.back().line = line;
    stmts.back().formula = std::move(text);
    return count(stmts);
  }

  // A formula whose left-hand side is a set: its flags over a big set are
  // computed from the integer coefficients COND (the condition SET that
  // follows turns them into the set).  Its record group holds the tokens
  // of the assignment of COND's values, which the arithmetic error report
  // lists.  Returns its statement number.
  int32_t set_formula(std::vector<int32_t> cond, int32_t line) {
    formulas.push_back("n");
    std::vector<int32_t> cs{-1};
    cs.insert(cs.end(), cond.begin(), cond.end());
    add("fm", count(formulas), std::move(cs), true, "n");
    stmts.back().line = line;
    stmts.back().set_formula = true;
    return count(stmts);
  }

  model build() const;

  // The arguments of a READ, WRITE or DISPLAY of coefficient COEF as its
  // records and the READ table carry them.
  struct arguments {
    std::string argknd = "s";
    std::vector<int32_t> argset{}, ieint{}, argss{}, nssmap{}, mpsk{};
    std::array<int32_t, 7> codes{};  // RDAG: -element when fixed, else the set run over
  };
  arguments arguments_of(int32_t coef, const args_d& a) const;
  // The record group of statement K (1-based).
  statement_group group_of(int32_t k) const;
  // The tokens of a formula's text; throws std::invalid_argument naming
  // what it cannot resolve.
  std::vector<token> formula_tokens(const std::string& text) const;

 private:
  template <class V>
  static int32_t count(const V& v) {
    return static_cast<int32_t>(v.size());
  }
  std::string postsim_of(int32_t coef) const {
    return coef >= 1 && coef <= count(coefs) ? coefs[static_cast<std::size_t>(coef - 1)].postsim : "n";
  }
  int32_t add(std::string kind, int32_t tbn, std::vector<int32_t> cs, bool group, std::string ps) {
    stmt_d s;
    s.kind = std::move(kind);
    s.tbn = tbn;
    s.csrig = std::move(cs);
    s.has_group = group;
    s.postsim = std::move(ps);
    s.line = stmts.empty() ? 1 : stmts.back().line + 1;
    stmts.push_back(std::move(s));
    return tbn;
  }
};

// The formulas of a model's constant table ROWS: each row has the fields
// of F (statement, line, lhs, text) and its coefficients in a fixed-size
// array that ends at its first 0.
template <class F, class Row, std::size_t N>
std::vector<F> formula_list(const Row (&rows)[N]) {
  std::vector<F> v;
  v.reserve(N);
  for (const Row& r : rows) {
    F x;
    x.statement = r.statement;
    x.line = r.line;
    x.lhs = r.lhs;
    for (const int32_t c : r.rhs)
      if (c != 0) x.rhs.push_back(c);
    x.text = r.text;
    v.push_back(std::move(x));
  }
  return v;
}

}  // namespace axgen
