// weskahalbin's generator description (declared in weskahalbin_model.h), compiled once
// for the generator and every test that uses it.
#include "weskahalbin_model.h"

#include <array>
#include <string>
#include <vector>

namespace axgen {

namespace {

// The rows of weskahalbin_formulas() as constant data (formula_list makes them
// formulas).
struct weskahalbin_formula_row {
  int32_t statement;
  int32_t line;
  int32_t lhs;
  std::array<int32_t, 8> rhs;
  const char* text;
};

// Some coefficients are filled by two rows, one with j over S2 and one with j over S4, which
// together cover S7; dropping either leaves part of the coefficient unset. VIWS reads VIMS, so 124
// must precede 127. If TRADE holds c1 = 2, s1 = 10 and s2 = 1, VIMS is 13, and VIWS and VXWD are
// both 11.
constexpr weskahalbin_formula_row weskahalbin_formula_rows[] = {
    {6, 8, 1, {}, "VERNUM = 5"},
    {41, 50, 3, {2}, "(all,f,S14)(all,d,S1)(all,c,S9)(all,b,S10)(all,a,S13) NATIONAL(a,b,c,d,f) = NAT0(a,b,c,d,f)"},
    {43, 55, 4, {3}, "(all,d,S1)(all,c,S9)(all,b,S10)(all,a,S13) PUR(a,b,c,d) = sum(k,S14,NATIONAL(a,b,c,d,k))"},
    {45, 59, 5, {3}, "(all,d,S1)(all,c,S9)(all,b,S10)(all,a,S13) BAS(a,b,c,d) = NATIONAL(a,b,c,d,\"t1\")"},
    {55, 77, 7, {6}, "(all,d,S1)(all,c,S1)(all,b,S2)(all,a,S16) TRADE(a,b,c,d) = TRADE0(a,b,c,d)"},
    {95, 151, 14, {4}, "(all,r,S1)(all,i,S2) VDGA(i,r) = PUR(i,\"p1\",\"c1\",r)"},
    {96, 153, 15, {5}, "(all,r,S1)(all,i,S2) VDGM(i,r) = BAS(i,\"p1\",\"c1\",r)"},
    {97, 154, 16, {4}, "(all,r,S1)(all,i,S2) VIGA(i,r) = PUR(i,\"p2\",\"c1\",r)"},
    {98, 155, 17, {5}, "(all,r,S1)(all,i,S2) VIGM(i,r) = BAS(i,\"p2\",\"c1\",r)"},
    {101, 157, 18, {4}, "(all,r,S1)(all,i,S2) VDPA(i,r) = PUR(i,\"p1\",\"c2\",r)"},
    {102, 158, 19, {5}, "(all,r,S1)(all,i,S2) VDPM(i,r) = BAS(i,\"p1\",\"c2\",r)"},
    {103, 159, 20, {4}, "(all,r,S1)(all,i,S2) VIPA(i,r) = PUR(i,\"p2\",\"c2\",r)"},
    {104, 160, 21, {5}, "(all,r,S1)(all,i,S2) VIPM(i,r) = BAS(i,\"p2\",\"c2\",r)"},
    {105, 162, 23, {4}, "(all,r,S1)(all,j,S2)(all,i,S2) VDFA(i,j,r) = PUR(i,\"p1\",j,r)"},
    {106, 164, 24, {4}, "(all,r,S1)(all,j,S2)(all,i,S2) VIFA(i,j,r) = PUR(i,\"p2\",j,r)"},
    {107, 166, 26, {5}, "(all,r,S1)(all,j,S2)(all,i,S2) VIFM(i,j,r) = BAS(i,\"p2\",j,r)"},
    {108, 168, 27, {5}, "(all,r,S1)(all,j,S2)(all,i,S2) VDFM(i,j,r) = BAS(i,\"p1\",j,r)"},
    {111, 171, 23, {4}, "(all,r,S1)(all,j,S4)(all,i,S2) VDFA(i,j,r) = PUR(i,\"p1\",\"x1\",r)"},
    {112, 173, 24, {4}, "(all,r,S1)(all,j,S4)(all,i,S2) VIFA(i,j,r) = PUR(i,\"p2\",\"x1\",r)"},
    {113, 175, 26, {5}, "(all,r,S1)(all,j,S4)(all,i,S2) VIFM(i,j,r) = BAS(i,\"p2\",\"x1\",r)"},
    {114, 177, 27, {5}, "(all,r,S1)(all,j,S4)(all,i,S2) VDFM(i,j,r) = BAS(i,\"p1\",\"x1\",r)"},
    {115, 180, 25, {5}, "(all,r,S1)(all,j,S2)(all,e,S5) VFM(e,j,r) = BAS(e,\"p1\",j,r)"},
    {116, 181, 25, {5}, "(all,r,S1)(all,j,S4)(all,e,S5) VFM(e,j,r) = BAS(e,\"p1\",\"x1\",r)"},
    {119, 183, 31, {7}, "(all,d,S1)(all,s,S1)(all,i,S2) VXMD(i,s,d) = TRADE(\"s1\",i,s,d)"},
    {122, 185, 30, {7}, "(all,d,S1)(all,s,S1)(all,i,S2) VXWD(i,s,d) = TRADE(\"s2\",i,s,d) + TRADE(\"s1\",i,s,d)"},
    {123, 187, 32, {7}, "(all,d,S1)(all,s,S1)(all,i,S2)(all,m,S3) VTMFSD(m,i,s,d) = TRADE(m,i,s,d)"},
    {124, 189, 28, {7}, "(all,d,S1)(all,s,S1)(all,i,S2) VIMS(i,s,d) = sum(t,S16,TRADE(t,i,s,d))"},
    {127, 191, 29, {7, 28}, "(all,d,S1)(all,s,S1)(all,i,S2) VIWS(i,s,d) = VIMS(i,s,d) - TRADE(\"c1\",i,s,d)"},
    {128, 194, 22, {4}, "(all,r,S1)(all,j,S2)(all,e,S5) EVFA(e,j,r) = PUR(e,\"p1\",j,r)"},
    {129, 195, 22, {4}, "(all,r,S1)(all,j,S4)(all,e,S5) EVFA(e,j,r) = PUR(e,\"p1\",\"x1\",r)"},
};

}  // namespace

// Built once, on first use, and then shared; callers get a reference that lasts as long as the
// program.
const std::vector<weskahalbin_formula>& weskahalbin_formulas() {
  static const std::vector<weskahalbin_formula> f = formula_list<weskahalbin_formula>(weskahalbin_formula_rows);
  return f;
}

// Names count from 1, so ("c", 3) gives c1, c2 and c3; zero or a negative n gives an empty list.
std::vector<std::string> weskahalbin_numbered(const char* lead, int32_t n) {
  std::vector<std::string> el;
  for (int32_t k = 1; k <= n; ++k) el.push_back(lead + std::to_string(k));
  return el;
}

// ncom must be at least 2, because the elements c1 and c2 are named outright in formulas and in
// sets declared as subsets of those built from the commodities. As the sets are numbered by order
// of declaration, a set added in the middle would shift the numbers used in cs and in the sub()
// calls.
description weskahalbin_description(int32_t ncom, int32_t nreg) {
  namespace id = weskahalbin_identity;
  description d;
  d.id.stamp = std::string(id::stamp);
  d.id.zep = std::string(id::zep_file);
  d.id.sti = std::string(id::sti_file);
  d.id.infofile = "weskahalbin.inf";
  d.coefficient_statements = false;
  d.indexes = {"a", "b", "c", "d", "e", "f", "i", "j", "k", "m", "r", "s", "t"};

  struct cdef {
    const char* name;
    const char* label;
    std::vector<int32_t> sets;
  };
  // Position plus one is the coefficient's number, as used in the formula rows, reads and writes.
  // The set numbers point ahead to the sets declared below, so {13, 10, 9, 1} for PUR is settled
  // only once set 13 exists.
  const std::vector<cdef> cs = {
      {"VERNUM", "Version number", {}},
      {"NAT0", "National data as read", {13, 10, 9, 6, 14}},
      {"NATIONAL", "National data", {13, 10, 9, 1, 14}},
      {"PUR", "Values at purchasers' prices", {13, 10, 9, 1}},
      {"BAS", "Values at basic prices", {13, 10, 9, 1}},
      {"TRADE0", "Trade as read", {17, 2, 6, 6}},
      {"TRADE", "Trade", {16, 2, 1, 1}},
      {"EVOA", "Endowments", {5, 1}},
      {"SAVE", "Saving", {1}},
      {"VDEP", "Depreciation", {1}},
      {"VKB", "Capital stock", {1}},
      {"POP", "Population", {1}},
      {"VST", "Margin exports", {3, 1}},
      {"VDGA", "Government domestic purchases", {2, 1}},
      {"VDGM", "Government domestic purchases at market prices", {2, 1}},
      {"VIGA", "Government imports", {2, 1}},
      {"VIGM", "Government imports at market prices", {2, 1}},
      {"VDPA", "Private domestic purchases", {2, 1}},
      {"VDPM", "Private domestic purchases at market prices", {2, 1}},
      {"VIPA", "Private imports", {2, 1}},
      {"VIPM", "Private imports at market prices", {2, 1}},
      {"EVFA", "Endowments purchased by firms", {5, 7, 1}},
      {"VDFA", "Firms' domestic purchases", {2, 7, 1}},
      {"VIFA", "Firms' imports", {2, 7, 1}},
      {"VFM", "Endowments at market prices", {5, 7, 1}},
      {"VIFM", "Firms' imports at market prices", {2, 7, 1}},
      {"VDFM", "Firms' domestic purchases at market prices", {2, 7, 1}},
      {"VIMS", "Imports at market prices", {2, 1, 1}},
      {"VIWS", "Imports at world prices", {2, 1, 1}},
      {"VXWD", "Exports at world prices", {2, 1, 1}},
      {"VXMD", "Exports at market prices", {2, 1, 1}},
      {"VTMFSD", "Margins on trade", {3, 2, 1, 1}},
  };
  for (const cdef& c : cs) d.coefficient({.name = c.name, .label = c.label, .sets = c.sets});

  std::size_t next_formula = 0;
  // The next formula of the list, at its statement number.
  auto formula = [&]() {
    // Rows are taken strictly in turn, and a call beyond the last row throws from at(). The
    // statements described before a call must not already have gone past the row's number, or the
    // formula cannot take it.
    const weskahalbin_formula& f = weskahalbin_formulas().at(next_formula++);
    d.fill_to(f.statement);
    d.formula(f.lhs, f.rhs, f.line, f.text);
  };
  // Must keep step with d.set(): it supplies the set's name and, in block 2, the number passed to
  // sub(). Any set declared without raising it would put later names and subsets off by one.
  int32_t set_no = 0;
  auto fixed = [&](std::vector<std::string> el) {
    d.set({.name = "S" + std::to_string(++set_no), .elements = std::move(el)});
  };
  auto sub = [&](int32_t small, int32_t big) { d.subset({.small = small, .big = big}); };
  const int32_t in = d.file({.lname = "input"});
  const int32_t out = d.file({.lname = "output", .type = "new"});
  auto read = [&](int32_t c) {
    // Pads to two digits, so 9 gives R009 and 13 gives R013.
    d.read({.coef = c, .file = in, .header = "R0" + std::string(c < 10 ? "0" : "") + std::to_string(c)});
  };
  auto write = [&](int32_t c) {
    d.write({.coef = c, .file = out, .header = "W0" + std::string(c < 10 ? "0" : "") + std::to_string(c)});
  };

  const std::vector<std::string> reg = weskahalbin_numbered("r", nreg), com = weskahalbin_numbered("c", ncom);
  auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };

  // Block 1.
  formula();  // VERNUM
  d.display(1);
  write(1);
  fixed(reg);                // 1
  fixed(com);                // 2
  fixed({"c1"});             // 3
  fixed({"m1"});             // 4
  fixed({"e1"});             // 5
  // Set 6 is the regions plus rx. Data as read is dimensioned by it, while the formulas for
  // NATIONAL and TRADE run over set 1 and so leave rx behind.
  fixed(plus(reg, {"rx"}));  // 6
  sub(1, 6);
  for (int32_t c : {9, 10, 11, 12, 13}) read(c);
  fixed(plus(com, {"m1"}));  // 7
  sub(2, 7);
  sub(4, 7);
  sub(3, 7);
  fixed({"x1"});                   // 8
  fixed(plus(com, {"x1", "x2"}));  // 9
  sub(2, 9);
  sub(8, 9);
  fixed({"p1", "p2"});  // 10
  fixed({"e2"});        // 11
  fixed({"e1", "e2"});  // 12
  sub(5, 12);
  sub(11, 12);
  // ez lies in no declared subset of set 13, just as x2 is unreached in set 9 and w in set 17. Set
  // 5 gets here through set 12, and that chain is what lets EVFA and VFM index PUR and BAS by an
  // element of set 5.
  fixed(plus(com, {"e1", "e2", "ez"}));  // 13
  sub(2, 13);
  sub(12, 13);
  fixed({"t1", "t2"});  // 14
  // Set 14 is the last of NAT0's five argument sets to be declared, so the read cannot stand
  // earlier.
  read(2);
  formula();                  // NATIONAL
  // PUR adds NATIONAL over t1 and t2 while BAS takes t1 alone: with 100 and 5, PUR is 105 and BAS
  // is 100. Both need NATIONAL filled first.
  formula();                  // PUR
  formula();                  // BAS
  fixed({"s1"});              // 15
  fixed({"c1", "s1", "s2"});  // 16
  sub(15, 16);
  sub(3, 16);
  fixed({"c1", "s1", "s2", "w"});  // 17
  sub(16, 17);
  read(6);
  // Narrows TRADE0 in three dimensions, dropping w from the first and rx from both region
  // dimensions. With two regions, four of the nine region pairs are kept.
  formula();  // TRADE
  for (int32_t c : {3, 4, 5, 7}) write(c);
  d.display(5);
  read(8);

  // Block 2: six groups of a set, its subset and the formulas using it.
  d.display(4);
  d.display(8);
  for (int32_t c : {8, 9, 10, 13}) write(c);
  // The number in each pair is how many formula rows the group takes, whether or not they name its
  // element: the last group's three include both EVFA rows, which do not use c1. The counts add up
  // to 25, which with the five formulas of block 1 makes the 30 rows of the table.
  const std::vector<std::pair<std::vector<std::string>, int32_t>> groups = {{{"c1"}, 4}, {{"c2"}, 8}, {{"x1"}, 6},
                                                                            {{"s1"}, 1}, {{"s2"}, 3}, {{"c1"}, 3}};
  for (const auto& g : groups) {
    // Set 18 has its elements read (the bundled input's are the group's),
    // at most those of set 9.
    if (set_no == 17)
      d.set({.name = "S" + std::to_string(++set_no), .szub = ncom + 2, .elhd = "S18", .elfn = in});
    else
      fixed(g.first);  // 19 to 23
    // Sets 18 to 20 hold c1, c2 and x1, which are elements of set 9; sets 21 to 23 hold s1, s2 and
    // c1, which are in set 16. The set and its subset fill the gap of two between groups: formula
    // 98 is followed by 101.
    sub(set_no, set_no <= 20 ? 9 : 16);
    for (int32_t k = 0; k < g.second; ++k) formula();
  }
  for (int32_t c = 14; c <= 20; ++c) write(c);

  // Block 3.
  for (int32_t c = 21; c <= 32; ++c) write(c);
  return d;
}

}  // namespace axgen
