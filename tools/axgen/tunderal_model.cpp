// tunderal's generator description (declared in tunderal_model.h), compiled once
// for the generator and every test that uses it.
#include "tunderal_model.h"

#include <array>
#include <string>
#include <vector>

namespace axgen {

namespace {

// The rows of tunderal_formulas() as constant data (formula_list makes them
// formulas).
struct tunderal_formula_row {
  int32_t statement;
  int32_t line;
  int32_t lhs;
  // Coefficient numbers, at most eight. Unused slots are zero, which cannot be mistaken for a
  // coefficient because numbering starts at 1.
  std::array<int32_t, 8> rhs;
  const char* text;
};

// Rows stand in ascending statement order, the order in which tunderal_description takes them. A
// row added, dropped or moved here needs the same change in the sequence of formula() calls there,
// since nothing but position ties a call to its row.
constexpr tunderal_formula_row tunderal_formula_rows[] = {
    // Block 1.
    {40, 66, 3, {}, "DEFSHR = 1 / sum(n,N,1)"},
    {44, 77, 5, {2}, "(all,t,R)(all,f,R)(all,x,X) ORGTRADE(x,f,t) = sum(i,A,TRADEDAT(x,i,f,t))"},
    {49, 85, 7, {4}, "(all,t,R)(all,f,R)(all,x,X) TRADETOT(x,f,t) = sum(n,N,TRADEWGT(x,n,f,t))"},
    {50, 88, 4, {4, 7}, "(all,t,R)(all,f,R)(all,n,N)(all,x,X) TRADEWGT(x,n,f,t) = TRADEWGT(x,n,f,t) / TRADETOT(x,f,t)"},
    {52, 92, 6, {}, "(all,t,R)(all,f,R)(all,j,P)(all,x,X) TRADE1(x,j,f,t) = 42"},
    {53, 95, 6, {2}, "(all,t,R)(all,f,R)(all,k,B)(all,x,X) TRADE1(x,k,f,t) = TRADEDAT(x,k,f,t)"},
    {54, 97, 6, {4, 5}, "(all,t,R)(all,f,R)(all,n,N)(all,x,X) TRADE1(x,n,f,t) = TRADEWGT(x,n,f,t) * ORGTRADE(x,f,t)"},
    {57, 104, 8, {6}, "(all,t,R)(all,f,R)(all,n,N)(all,x,X) NEWTRADE(x,n,f,t) = TRADE1(x,n,f,t)"},
    {69, 134, 13, {1}, "(all,t,T)(all,r,R)(all,u,W)(all,s,S) ORGROW(s,u,r,t) = sum(i,A,ORGDATA(i,s,u,r,t))"},
    {70, 137, 14, {1}, "(all,t,T)(all,r,R)(all,s,S)(all,c,C) ORGCOL(c,s,r,t) = sum(j,G9,ORGDATA(c,s,j,r,t))"},
    {71, 139, 15, {1}, "(all,t,T)(all,r,R)(all,s,S) ORGCROSS(s,r,t) = sum(j,G9,sum(i,A,ORGDATA(i,s,j,r,t)))"},
    // Block 2.
    {78, 158, 16, {9}, "(all,t,T)(all,r,R)(all,u,W)(all,s,S) ROWTOT(s,u,r,t) = sum(n,N,ROWWGT(n,s,u,r,t))"},
    {79, 161, 17, {10}, "(all,t,T)(all,r,R)(all,s,S)(all,c,C) COLTOT(c,s,r,t) = sum(u,U,COLWGT(c,s,u,r,t))"},
    {80, 163, 18, {11}, "(all,t,T)(all,r,R)(all,s,S) CROSSTOT(s,r,t) = sum(u,U,sum(n,N,CROSSWGT(n,s,u,r,t)))"},
    {82,
     166,
     9,
     {9, 16},
     "(all,t,T)(all,r,R)(all,u,W)(all,s,S)(all,n,N) ROWWGT(n,s,u,r,t) = ROWWGT(n,s,u,r,t) / ROWTOT(s,u,r,t)"},
    {83,
     169,
     10,
     {10, 17},
     "(all,t,T)(all,r,R)(all,u,U)(all,s,S)(all,c,C) COLWGT(c,s,u,r,t) = COLWGT(c,s,u,r,t) / COLTOT(c,s,r,t)"},
    {84,
     171,
     11,
     {11, 18},
     "(all,t,T)(all,r,R)(all,u,U)(all,s,S)(all,n,N) CROSSWGT(n,s,u,r,t) = CROSSWGT(n,s,u,r,t) / CROSSTOT(s,r,t)"},
    {86, 175, 12, {}, "(all,t,T)(all,r,R)(all,h,H)(all,s,S)(all,q,Q) NATIONAL1(q,s,h,r,t) = 42"},
    {87, 178, 12, {1}, "(all,t,T)(all,r,R)(all,u,W)(all,s,S)(all,c,C) NATIONAL1(c,s,u,r,t) = ORGDATA(c,s,u,r,t)"},
    {88,
     180,
     12,
     {9, 13},
     "(all,t,T)(all,r,R)(all,u,W)(all,s,S)(all,n,N) NATIONAL1(n,s,u,r,t) = ROWWGT(n,s,u,r,t) * ORGROW(s,u,r,t)"},
    {89,
     182,
     12,
     {10, 14},
     "(all,t,T)(all,r,R)(all,u,U)(all,s,S)(all,c,C) NATIONAL1(c,s,u,r,t) = COLWGT(c,s,u,r,t) * ORGCOL(c,s,r,t)"},
    {90,
     184,
     12,
     {11, 15},
     "(all,t,T)(all,r,R)(all,u,U)(all,s,S)(all,n,N) NATIONAL1(n,s,u,r,t) = CROSSWGT(n,s,u,r,t) * ORGCROSS(s,r,t)"},
    {95, 196, 19, {12}, "(all,t,T)(all,r,R)(all,u,W)(all,s,S)(all,n,N) NEWROW(n,s,u,r,t) = NATIONAL1(n,s,u,r,t)"},
    {96, 199, 20, {12}, "(all,t,T)(all,r,R)(all,u,U)(all,s,S)(all,c,C) NEWCOL(c,s,u,r,t) = NATIONAL1(c,s,u,r,t)"},
    {97, 201, 21, {12}, "(all,t,T)(all,r,R)(all,u,U)(all,s,S)(all,n,N) NEWCROSS(n,s,u,r,t) = NATIONAL1(n,s,u,r,t)"},
};

}  // namespace

// The list is built on the first call and kept for the rest of the program, so the reference stays
// valid and later calls cost nothing.
const std::vector<tunderal_formula>& tunderal_formulas() {
  static const std::vector<tunderal_formula> f = formula_list<tunderal_formula>(tunderal_formula_rows);
  return f;
}

// The order of calls is the content here: sets and coefficients are numbered by it, and the
// literal numbers in the argument sets, subsets, reads and writes count on it. Moving a set() call
// renumbers the sets after it without any error at this level.
description tunderal_description(const tunderal_scale& sc) {
  description d;
  namespace id = tunderal_identity;
  d.id.stamp = std::string(id::stamp);
  d.id.zep = std::string(id::zep_file);
  d.id.sti = std::string(id::sti_file);
  d.id.infofile = "tunderal.inf";
  d.coefficient_statements = false;
  d.indexes = {"t", "r", "s", "u", "c", "n", "x", "f", "j", "k", "i", "q", "h"};

  struct cdef {
    const char* name;
    const char* label;
    std::vector<int32_t> sets;
  };
  // A coefficient's number is its position here plus one. The set numbers refer to the fixed()
  // calls further down (T is 1, S is 2, up to Q as 17), so ORGDATA's {5, 2, 4, 3, 1} means E, S,
  // G, R, T.
  const std::vector<cdef> cs = {
      {"ORGDATA", "Original flows", {5, 2, 4, 3, 1}},
      {"TRADEDAT", "Original trade", {7, 6, 3, 3}},
      {"DEFSHR", "Default share", {}},
      {"TRADEWGT", "Trade weights", {7, 10, 3, 3}},
      {"ORGTRADE", "Original trade totals", {7, 3, 3}},
      {"TRADE1", "Split trade", {7, 15, 3, 3}},
      {"TRADETOT", "Trade weight totals", {7, 3, 3}},
      {"NEWTRADE", "New trade", {7, 10, 3, 3}},
      {"ROWWGT", "Row weights", {10, 2, 12, 3, 1}},
      {"COLWGT", "Column weights", {14, 2, 11, 3, 1}},
      {"CROSSWGT", "Cross weights", {10, 2, 11, 3, 1}},
      {"NATIONAL1", "National flows", {17, 2, 16, 3, 1}},
      {"ORGROW", "Original row totals", {2, 12, 3, 1}},
      {"ORGCOL", "Original column totals", {14, 2, 3, 1}},
      {"ORGCROSS", "Original cross totals", {2, 3, 1}},
      {"ROWTOT", "Row weight totals", {2, 12, 3, 1}},
      {"COLTOT", "Column weight totals", {14, 2, 3, 1}},
      {"CROSSTOT", "Cross weight totals", {2, 3, 1}},
      {"NEWROW", "New row flows", {10, 2, 12, 3, 1}},
      {"NEWCOL", "New column flows", {14, 2, 11, 3, 1}},
      {"NEWCROSS", "New cross flows", {10, 2, 11, 3, 1}},
  };
  // One slot more than there are coefficients, so that the 1-based number indexes it directly and
  // slot 0 stays unused. Only ORGDATA and TRADEDAT end up with 0, as no formula assigns them.
  std::vector<int32_t> computed(cs.size() + 1, 0);
  for (const tunderal_formula& f : tunderal_formulas()) computed[static_cast<std::size_t>(f.lhs)] = 1;
  std::size_t next_formula = 0;
  // The next formula of the list, at its statement number.
  auto formula = [&]() {
    // at() throws if there are more calls than rows. fill_to comes before the formula so that it
    // lands on its row's number: TRADEWGT is 50 and the first TRADE1 is 52 with no call between
    // them, so 51 has to be filled.
    const tunderal_formula& f = tunderal_formulas().at(next_formula++);
    d.fill_to(f.statement);
    d.formula(f.lhs, f.rhs, f.line, f.text);
  };
  auto fixed = [&](const char* name, std::vector<std::string> el) { d.set({.name = name, .elements = std::move(el)}); };
  auto sub = [&](int32_t small, int32_t big) { d.subset({.small = small, .big = big}); };
  // Pads to two digits, so 4 gives D004 and 12 gives N012; the result keeps four characters for
  // numbers up to 99.
  auto header = [](const char* lead, int32_t c) { return lead + std::string(c < 10 ? "0" : "") + std::to_string(c); };
  auto read = [&](int32_t c, int32_t file) {
    d.read({.coef = c, .file = file, .header = header("D0", c), .longname = cs[static_cast<std::size_t>(c - 1)].label});
  };
  auto write = [&](int32_t c, int32_t file) { d.write({.coef = c, .file = file, .header = header("N0", c)}); };

  const int32_t base = d.file({.lname = "basedata"});
  const int32_t extra = d.file({.lname = "extra"});
  const int32_t out = d.file({.lname = "output", .type = "new"});
  const int32_t copies = d.file({.lname = "copies", .type = "new"});
  // The coefficients take no statement number: they are listed in number
  // order, and block 1 allocates each after the sets of its arguments.
  for (int32_t c = 1; c <= 21; ++c) {
    const cdef& x = cs[static_cast<std::size_t>(c - 1)];
    // dif is 1 for a coefficient that some formula assigns, even if it is also read first, as the
    // four weight coefficients are.
    d.coefficient({.name = x.name, .label = x.label, .sets = x.sets, .dif = computed[static_cast<std::size_t>(c)]});
  }

  // Block 1.
  // The sets that grow with the scale: N (n1, ...), C (c1, ...), W (g1,
  // ...), U (u1, ...), R (r1, ...); G9 holds the two elements of G after
  // W's.
  auto numbered = [](const char* lead, int32_t from, int32_t n) {
    // Holds n names starting at number from: ("g", 3, 2) gives g3 and g4, and n of zero gives an
    // empty list.
    std::vector<std::string> el;
    for (int32_t k = from; k < from + n; ++k) el.push_back(lead + std::to_string(k));
    return el;
  };
  // Takes the first list by value, so the caller's list is left as it was. Order is kept and
  // duplicates are not removed, so the parts must not overlap.
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<std::string> n_el = numbered("n", 1, sc.nn), c_el = numbered("c", 1, sc.nc),
                                 w_el = numbered("g", 1, sc.nw), u_el = numbered("u", 1, sc.nu),
                                 g9_el = numbered("g", sc.nw + 1, 2);
  // Sets 1 to 17 in number order. With the default scale G is g1 to g4, of which W takes g1 and g2
  // and G9 takes g3 and g4.
  fixed("T", {"t1", "t2"});
  fixed("S", {"s1", "s2"});
  fixed("R", numbered("r", 1, sc.nr));
  fixed("G", join(w_el, g9_el));
  fixed("E", join({"a1", "a2", "a3"}, c_el));
  fixed("F", {"a1", "a2", "b1", "b2"});
  fixed("X", {"x1", "x2"});
  read(1, base);
  read(2, base);
  fixed("A", {"a1", "a2"});
  fixed("G9", g9_el);
  fixed("N", n_el);
  fixed("U", u_el);
  fixed("W", w_el);
  fixed("B", {"b1", "b2"});
  fixed("C", c_el);
  // P is n1, n2, n3, b1, b2, p1 at the default scale. Building P, H and Q from the same lists as
  // their parts keeps the subsets below true at other scales too.
  fixed("P", join(join(n_el, {"b1", "b2"}), {"p1"}));
  fixed("H", join(w_el, u_el));
  fixed("Q", join(n_el, c_el));
  sub(8, 6);
  sub(13, 6);
  sub(13, 15);
  sub(10, 17);
  sub(10, 15);
  sub(8, 5);
  sub(14, 5);
  sub(14, 17);
  sub(12, 4);
  sub(12, 16);
  sub(11, 16);
  sub(9, 4);
  formula();  // DEFSHR
  d.display(3);
  formula();  // ORGTRADE
  // The weights are read before the total is taken and then divided in place, so TRADETOT must
  // come before TRADEWGT. Weights 1, 1 and 2 give a total of 4 and become 0.25, 0.25 and 0.5.
  read(4, base);
  d.zero_divide(3);
  formula();  // TRADETOT
  formula();  // TRADEWGT
  // The three TRADE1 formulas overwrite one another, so their order matters: the first sets all of
  // P to 42, the second replaces b1 and b2, the third replaces the elements of N. Only p1 keeps
  // 42.
  formula();  // TRADE1
  formula();  // TRADE1
  formula();  // TRADE1
  write(6, out);
  formula();  // NEWTRADE
  write(8, out);
  read(9, base);
  read(10, base);
  read(11, base);
  // These sums are what block 2 spreads over the weights: ORGROW adds over A for each element of
  // W, ORGCOL adds over G9 for each element of C, and ORGCROSS adds over both.
  formula();  // ORGROW
  formula();  // ORGCOL
  formula();  // ORGCROSS
  write(15, out);

  // Block 2.
  write(13, out);
  write(14, out);
  // The totals must be taken while the weights are still as read. After the division below they
  // would no longer hold the original sums.
  formula();  // ROWTOT
  formula();  // COLTOT
  formula();  // CROSSTOT
  // CROSSTOT is statement 80 and ROWWGT is 82, which leaves room for exactly this one statement
  // between them.
  d.zero_divide(3);
  formula();                                  // ROWWGT
  formula();                                  // COLWGT
  formula();                                  // CROSSWGT
  // The first formula sets every cell to 42 and the other four replace it by quadrant. For one s,
  // r and t at the default scale that is 5 by 4 cells, replaced as 4 (C by W), 6 (N by W), 4 (C by
  // U) and 6 (N by U), so no 42 is left.
  for (int32_t k = 0; k < 5; ++k) formula();  // NATIONAL1
  write(12, out);
  formula();  // NEWROW
  formula();  // NEWCOL
  formula();  // NEWCROSS
  write(19, out);
  write(20, out);
  write(21, out);
  // Sets 18 to 21 are used by no coefficient, subset or formula here. Coming after the 17 sets of
  // block 1, they leave those numbers unchanged.
  fixed("S18", {"z1"});
  fixed("S19", {"z1", "z2"});
  fixed("S20", {"z1", "z2", "z3"});
  fixed("S21", {"y1"});
  // No later formula assigns the totals, so these are still the sums from before the division.
  write(16, out);
  write(17, out);
  write(18, out);
  d.display(7);
  // A transfer names two files and a header but no coefficient. These two end the list at 110:
  // after NEWCROSS at 97 come three writes, four sets, three writes, a display and two transfers.
  d.transfer({.from = extra, .to = copies, .header = "T001"});
  d.transfer({.from = extra, .to = copies, .header = "T002"});
  return d;
}

}  // namespace axgen
