// drabe_kint's generator description (declared in drabe_kint_model.h), compiled once
// for the generator and every test that uses it.
#include "drabe_kint_model.h"

#include <array>
#include <string>
#include <vector>

namespace axgen {

namespace {

// The rows of drabe_kint_formulas() as constant data (formula_list makes them
// formulas).
struct drabe_kint_formula_row {
  // Position in the whole statement list, not the formula's own number: the first row is statement
  // 65 but formula 7, because six split and set formulas are added before it.
  int32_t statement;
  int32_t line;
  int32_t lhs;
  // Unused places are 0, which formula_list drops, so a row names at most eight coefficients. Each
  // is listed once, however often the text reads it: sNATd reads NATd twice and has just {7}.
  std::array<int32_t, 8> rhs;
  const char* text;
};

// Rows must stay in ascending statement order, because the builder takes them one after another
// and fill_to() throws once a number is already taken.
constexpr drabe_kint_formula_row drabe_kint_formula_rows[] = {
    // Block 2.
    {65, 101, 4, {3}, "(all,k,REG22)(all,n,NEW16) GWH(n,k) = OLDGWH(n,k)"},
    {78,
     122,
     6,
     {5},
     "(all,f,S26)(all,d,S27)(all,c,S25)(all,b,S24)(all,a,S23) NATIONAL(a,b,c,d,f) = NATOLD(a,b,c,d,f)"},
    {84, 127, 7, {6}, "(all,r,REG)(all,j,NEWC)(all,e,S20) NATd(e,j,r) = NATIONAL(e,\"v1\",j,r,\"t1\")"},
    {88, 132, 8, {6}, "(all,r,REG)(all,j,NEWC)(all,e,S20) NATi(e,j,r) = NATIONAL(e,\"v2\",j,r,\"t1\")"},
    {90, 137, 9, {7}, "(all,r,REG)(all,j,NEWC)(all,e,S20) sNATd(e,j,r) = NATd(e,j,r) / sum(m,NEWC,NATd(e,m,r))"},
    {92, 142, 10, {8}, "(all,r,REG)(all,j,NEWC)(all,e,S20) sNATi(e,j,r) = NATi(e,j,r) / sum(m,NEWC,NATi(e,m,r))"},
    {105, 174, 11, {4}, "(all,r,REG)(all,n,NEW16) sGWH(n,r) = GWH(n,r) / sum(m,NEW16,GWH(m,r))"},
    {109, 184, 13, {12}, "(all,r,REG)(all,j,SHARED)(all,i,S21) EDF(i,j,r) = EDF0(i,j,r)"},
    {112, 186, 13, {11, 12}, "(all,r,REG)(all,j,SHARED)(all,n,NEW16) EDF(n,j,r) = sGWH(n,r) * EDF0(\"c3\",j,r)"},
    {114, 188, 13, {9, 12}, "(all,r,REG)(all,j,NEWC)(all,i,S21) EDF(i,j,r) = sNATd(i,j,r) * EDF0(i,\"c3\",r)"},
    {115,
     190,
     13,
     {9, 11, 12},
     "(all,r,REG)(all,j,NEWC)(all,n,NEW16) EDF(n,j,r) = (sGWH(n,r) * EDF0(\"c3\",\"c3\",r)) * sNATd(n,j,r)"},
    {120, 202, 15, {14}, "(all,r,REG)(all,i,S21) EDG(i,r) = EDG0(i,r)"},
    {121, 204, 15, {11, 14}, "(all,r,REG)(all,n,NEW16) EDG(n,r) = sGWH(n,r) * EDG0(\"c3\",r)"},
    // Block 3.
    {126, 216, 17, {16}, "(all,r,REG)(all,i,S21) EDP(i,r) = EDP0(i,r)"},
    {127, 218, 17, {11, 16}, "(all,r,REG)(all,n,NEW16) EDP(n,r) = sGWH(n,r) * EDP0(\"c3\",r)"},
    {132, 231, 19, {18}, "(all,r,REG)(all,s,REG)(all,i,S21) EXI(i,s,r) = EXI0(i,s,r)"},
    {133, 233, 19, {11, 18}, "(all,r,REG)(all,s,REG)(all,n,NEW16) EXI(n,s,r) = sGWH(n,s) * EXI0(\"c3\",s,r)"},
    {136,
     239,
     20,
     {19},
     "(all,r,REG)(all,n,NEW16) sGWHi(n,r) = sum(s,REG,EXI(n,s,r)) / sum(s,REG,sum(m,NEW16,EXI(m,s,r)))"},
    {140, 249, 22, {21}, "(all,r,REG)(all,j,SHARED)(all,i,S21) EIF(i,j,r) = EIF0(i,j,r)"},
    {141, 251, 22, {20, 21}, "(all,r,REG)(all,j,SHARED)(all,n,NEW16) EIF(n,j,r) = sGWHi(n,r) * EIF0(\"c3\",j,r)"},
    {142, 253, 22, {10, 21}, "(all,r,REG)(all,j,NEWC)(all,i,S21) EIF(i,j,r) = sNATi(i,j,r) * EIF0(i,\"c3\",r)"},
    {143,
     255,
     22,
     {10, 20, 21},
     "(all,r,REG)(all,j,NEWC)(all,n,NEW16) EIF(n,j,r) = (sGWHi(n,r) * EIF0(\"c3\",\"c3\",r)) * sNATi(n,j,r)"},
    {148, 267, 24, {23}, "(all,r,REG)(all,i,S21) EIG(i,r) = EIG0(i,r)"},
    {149, 269, 24, {20, 23}, "(all,r,REG)(all,n,NEW16) EIG(n,r) = sGWHi(n,r) * EIG0(\"c3\",r)"},
    {154, 281, 26, {25}, "(all,r,REG)(all,i,S21) EIP(i,r) = EIP0(i,r)"},
    {155, 283, 26, {20, 25}, "(all,r,REG)(all,n,NEW16) EIP(n,r) = sGWHi(n,r) * EIP0(\"c3\",r)"},
    {161, 303, 28, {27}, "(all,r,REG)(all,j,SHARED)(all,f,MSRC) MDF(f,j,r) = MDF0(f,j,r)"},
    {162, 305, 28, {9, 27}, "(all,r,REG)(all,j,NEWC)(all,f,MSRC) MDF(f,j,r) = sNATd(f,j,r) * MDF0(f,\"c3\",r)"},
    {167, 318, 30, {29}, "(all,r,REG)(all,j,SHARED)(all,f,MSRC) MIF(f,j,r) = MIF0(f,j,r)"},
    {168, 320, 30, {10, 29}, "(all,r,REG)(all,j,NEWC)(all,f,MSRC) MIF(f,j,r) = sNATi(f,j,r) * MIF0(f,\"c3\",r)"},
};

}  // namespace

const std::vector<drabe_kint_formula>& drabe_kint_formulas() {
  // Built on the first call and kept until the program ends, so references into the list stay
  // valid.
  static const std::vector<drabe_kint_formula> f = formula_list<drabe_kint_formula>(drabe_kint_formula_rows);
  return f;
}

// Statement, set, subset and coefficient numbers all follow from the order of the calls below,
// while formulas, subsets and argument lists use them as literals. Inserting, removing or moving a
// call therefore shifts later numbers. NCOM must be at least 3 and NREG at least 2, since the
// model names the elements c3 and r2.
description drabe_kint_description(int32_t ncom, int32_t nreg) {
  namespace id = drabe_kint_identity;
  description d;
  d.id.stamp = std::string(id::stamp);
  d.id.zep = std::string(id::zep_file);
  d.id.sti = std::string(id::sti_file);
  d.id.infofile = "drabe_kint.inf";
  d.id.layout = id::layout_version;
  d.id.program_version = id::program_version;
  d.id.release = id::release;
  d.id.compiler = std::string(id::compiler_code);
  // With true, the 30 coefficients would take statements 5 to 34, and the first split, due at
  // statement 22, would throw.
  d.coefficient_statements = false;
  d.indexes = {"r", "k", "n", "e", "j", "i", "a", "b", "c", "d", "f", "m", "s"};

  struct cdef {
    const char* name;
    const char* label;
    std::vector<int32_t> sets;
    const char* type;
  };
  // A row's position, counted from 1, is the coefficient number used in rhs lists, reads and
  // writes. The set numbers point ahead to sets declared further down.
  const std::vector<cdef> cs = {
      {"SplitPos", "Split position in COM", {}, "i"},
      {"SplitPos1", "Split position in COM8", {}, "i"},
      {"OLDGWH", "Old gross output weights", {10, 22}, "r"},
      {"GWH", "Gross output weights", {16, 1}, "r"},
      {"NATOLD", "Old national flows", {23, 24, 25, 27, 26}, "r"},
      {"NATIONAL", "National flows", {23, 24, 25, 1, 26}, "r"},
      {"NATd", "Domestic national flows", {20, 10, 1}, "r"},
      {"NATi", "Imported national flows", {20, 10, 1}, "r"},
      {"sNATd", "Shares of domestic flows", {20, 10, 1}, "r"},
      {"sNATi", "Shares of imported flows", {20, 10, 1}, "r"},
      {"sGWH", "Shares of gross output", {16, 1}, "r"},
      {"EDF0", "Old domestic intermediate use", {8, 3, 1}, "r"},
      {"EDF", "Domestic intermediate use", {20, 14, 1}, "r"},
      {"EDG0", "Old domestic government use", {8, 1}, "r"},
      {"EDG", "Domestic government use", {20, 1}, "r"},
      {"EDP0", "Old domestic private use", {8, 1}, "r"},
      {"EDP", "Domestic private use", {20, 1}, "r"},
      {"EXI0", "Old exports", {8, 1, 1}, "r"},
      {"EXI", "Exports", {20, 1, 1}, "r"},
      {"sGWHi", "Shares of exports", {16, 1}, "r"},
      {"EIF0", "Old imported intermediate use", {8, 3, 1}, "r"},
      {"EIF", "Imported intermediate use", {20, 14, 1}, "r"},
      {"EIG0", "Old imported government use", {8, 1}, "r"},
      {"EIG", "Imported government use", {20, 1}, "r"},
      {"EIP0", "Old imported private use", {8, 1}, "r"},
      {"EIP", "Imported private use", {20, 1}, "r"},
      {"MDF0", "Old domestic margins", {7, 3, 1}, "r"},
      {"MDF", "Domestic margins", {7, 14, 1}, "r"},
      {"MIF0", "Old imported margins", {7, 3, 1}, "r"},
      {"MIF", "Imported margins", {7, 14, 1}, "r"},
  };
  // Coefficients computed by a formula are not parameters.
  std::vector<int32_t> computed(cs.size() + 1, 0);
  // The two split positions are set by hand because their formulas come from split() and are not
  // in the constant table.
  computed[1] = computed[2] = 1;
  // Indexed by coefficient number from 1, hence the extra entry at the front. What stays 0 are the
  // coefficients that are read, such as 3, 5 and 12.
  for (const drabe_kint_formula& f : drabe_kint_formulas()) computed[static_cast<std::size_t>(f.lhs)] = 1;
  auto coef = [&](int32_t c) {
    const cdef& x = cs[static_cast<std::size_t>(c - 1)];
    d.coefficient({.name = x.name,
                   .label = x.label,
                   .sets = x.sets,
                   .type = x.type,
                   .dif = computed[static_cast<std::size_t>(c)]});
  };
  std::size_t next_formula = 0;
  // The next formula of the list, at its statement number.
  auto formula = [&]() {
    // at() throws if there are more calls than rows. The calls carry no number, so the names
    // beside them are only right while calls and rows keep step.
    const drabe_kint_formula& f = drabe_kint_formulas().at(next_formula++);
    // Placeholders fill the gap up to the row's number. Before GWH there are 63 statements, so one
    // placeholder becomes 64 and the formula lands on 65.
    d.fill_to(f.statement);
    d.formula(f.lhs, f.rhs, f.line, f.text);
  };
  auto split = [&](int32_t statement, int32_t line, int32_t c) {
    d.fill_to(statement);
    // The sum adds 1 for each element of SPLIT, which has one element, so no coefficient stands on
    // the right-hand side and the list is empty.
    d.formula(c, {}, line, std::string(cs[static_cast<std::size_t>(c - 1)].name) + " = sum(k,SPLIT,1)");
  };
  // The formula of a set at STATEMENT, from the split position C.
  auto set_formula = [&](int32_t statement, int32_t line, int32_t c) {
    d.fill_to(statement);
    d.set_formula({c}, line);
  };
  auto fixed = [&](const char* name, std::vector<std::string> el) { d.set({.name = name, .elements = std::move(el)}); };
  // The set of the elements of BIG whose flags the formula has put at the
  // map start of subset FLAGS.
  auto condition = [&](const char* name, int32_t big, int32_t flags, int32_t bound) {
    // FLAGS is the number of a subset not yet declared: the sub() call right after must create it.
    // OLDCOMA names subset 3, and sub(11, 3, "f") is the third subset. The bound is NCOM because
    // the condition can pick at most all of BIG.
    d.set({.name = name, .szub = bound, .elst = "F", .opno1 = big, .opno2 = flags});
  };
  auto join = [&](const char* name, int32_t a, int32_t b, int32_t bound) {
    // -3 is the union operator. Elements are known only at run time, so BOUND has to cover the
    // bounds of both operands together.
    d.set({.name = name, .szub = bound, .expr = {a, -3, b}});
  };
  auto sub = [&](int32_t small, int32_t big, std::string sstp = "") {
    // An empty SSTP means matching by element names. "f" builds no map, which leaves the place to
    // the flags the set formula computes.
    d.subset({.small = small, .big = big, .sstp = std::move(sstp)});
  };
  auto read = [&](int32_t c, int32_t file) {
    std::string h = "D0";
    // Pads to two digits for a four-character header: coefficient 3 gives D003, coefficient 12
    // gives D012.
    h += c < 10 ? "0" + std::to_string(c) : std::to_string(c);
    d.read({.coef = c, .file = file, .header = h, .longname = cs[static_cast<std::size_t>(c - 1)].label});
  };
  auto write = [&](int32_t c, int32_t file) {
    std::string h = "N0";
    h += c < 10 ? "0" + std::to_string(c) : std::to_string(c);
    d.write({.coef = c, .file = file, .header = h});
  };

  const int32_t base = d.file({.lname = "basedata"});
  const int32_t extra = d.file({.lname = "extra"});
  const int32_t out = d.file({.lname = "output", .type = "new"});
  const int32_t copies = d.file({.lname = "copies", .type = "new"});
  // The coefficients take no statement number: they are listed in number
  // order, and the blocks allocate each after the sets of its arguments.
  for (int32_t c = 1; c <= 30; ++c) coef(c);

  auto numbered = [](const char* lead, int32_t n) {
    std::vector<std::string> el;
    for (int32_t k = 1; k <= n; ++k) el.push_back(lead + std::to_string(k));
    return el;
  };
  const std::vector<std::string> com = numbered("c", ncom);
  // Block 1.
  fixed("REG", numbered("r", nreg));
  fixed("S2", {"x1"});
  fixed("COM", com);
  fixed("S4", {"x1"});
  fixed("S5", {"x1"});
  fixed("S6", {"x1"});
  fixed("MSRC", {"c1"});
  fixed("COM8", com);
  fixed("SPLIT", {"c3"});
  sub(9, 3);
  sub(9, 8);
  fixed("NEWC", {"n1", "n2"});
  split(22, 52, 1);
  set_formula(24, 54, 1);
  condition("OLDCOMA", 3, 3, ncom);
  sub(11, 3, "f");
  set_formula(27, 56, 1);
  condition("OLDCOMB", 3, 4, ncom);
  sub(12, 3, "f");
  // Up to NCOM old elements plus the two of NEWC. With NCOM 10 the bounds are 12 here, 22 for
  // NEWCOM and 20 for SHARED.
  join("COMAN", 11, 10, ncom + 2);
  sub(11, 13);
  sub(10, 13);
  join("NEWCOM", 13, 12, 2 * ncom + 2);
  sub(13, 14);
  sub(12, 14);
  sub(10, 14);
  join("SHARED", 11, 12, 2 * ncom);
  // Lets an index over SHARED address both the old coefficients, declared over COM, and the new
  // ones, declared over NEWCOM.
  sub(15, 3);
  sub(15, 14);
  read(12, base);
  fixed("NEW16", {"n1"});
  // GWH's formula runs over NEW16 but reads OLDGWH, whose first argument is declared over NEWC, so
  // this inclusion has to come first.
  sub(16, 10);
  // The same steps again for COM8, the row dimension of the old flows. Flags now go to subsets 13
  // and 14.
  split(43, 75, 2);
  set_formula(45, 77, 2);
  condition("OLDCOMA1", 8, 13, ncom);
  sub(17, 8, "f");
  set_formula(48, 79, 2);
  condition("OLDCOMB1", 8, 14, ncom);
  sub(18, 8, "f");
  join("S19", 17, 16, ncom + 1);
  sub(17, 19);
  sub(16, 19);
  join("S20", 19, 18, 2 * ncom + 1);
  sub(19, 20);
  sub(18, 20);
  join("S21", 17, 18, 2 * ncom);
  sub(21, 8);
  sub(21, 20);
  read(14, base);
  fixed("REG22", {"r1"});

  // Block 2.
  sub(22, 1);
  read(3, base);
  formula();  // GWH
  d.display(4);
  std::vector<std::string> s23 = com;
  // S20 can hold old names and n1, so S23 needs both kinds for sub(20, 23) to hold. That inclusion
  // lets NATd and NATi read NATIONAL with an index over S20.
  s23.insert(s23.end(), {"n1", "n2"});
  fixed("S23", s23);
  fixed("S24", {"v1", "v2", "v3"});
  fixed("S25", {"n1", "n2", "x"});
  fixed("S26", {"t1", "t2"});
  fixed("S27", {"r2"});
  sub(20, 23);
  sub(10, 25);
  sub(27, 1);
  read(5, base);
  formula();  // NATIONAL
  fixed("S28", {"v1"});
  sub(28, 24);
  fixed("S29", {"t1"});
  sub(29, 26);
  formula();  // NATd
  fixed("S30", {"v2"});
  sub(30, 24);
  formula();  // NATi
  formula();  // sNATd
  formula();  // sNATi
  write(9, out);
  // Headers T001 to T010 take statements 94 to 103, so changing the count moves everything after
  // them.
  for (int32_t t = 1; t <= 10; ++t)
    d.transfer({.from = extra, .to = copies, .header = "T0" + std::string(t < 10 ? "0" : "") + std::to_string(t)});
  formula();  // sGWH
  write(11, out);
  formula();  // EDF
  fixed("S31", {"c3"});
  sub(31, 8);
  // Together the four EDF formulas cover the table: unsplit cells, the c3 row split by sGWH, the
  // c3 column split by sNATd, and the cell where both meet. With 100 in that cell and shares 1 and
  // 0.25, the new cell gets 25.
  formula();  // EDF
  // Statement 113 sits exactly between formulas 112 and 114, so nothing more fits here without
  // renumbering the table.
  sub(31, 3);
  formula();  // EDF
  formula();  // EDF
  // Reads run ahead of their use: EDP0 is read here but first used at statement 126, after both
  // EDG formulas.
  read(16, base);
  write(13, out);
  formula();  // EDG
  formula();  // EDG
  read(18, base);
  write(15, out);

  // Block 3.
  formula();  // EDP
  formula();  // EDP
  write(17, out);
  read(21, base);
  formula();  // EXI
  formula();  // EXI
  write(19, out);
  // Has to follow both EXI formulas, whose results it sums over destinations to get the shares
  // that the import formulas use.
  formula();  // sGWHi
  write(20, out);
  for (int32_t k = 0; k < 4; ++k) formula();  // EIF
  write(22, out);
  read(23, base);
  formula();  // EIG
  formula();  // EIG
  write(24, out);
  read(25, base);
  formula();  // EIP
  formula();  // EIP
  write(26, out);
  // The margin formulas index sNATd and sNATi, declared over S20, with an index over MSRC, so this
  // must precede statement 162.
  sub(7, 20);
  read(27, base);
  formula();  // MDF
  formula();  // MDF
  write(28, out);
  read(29, base);
  formula();  // MIF
  formula();  // MIF
  // Statement 169, the last of the list.
  write(30, out);
  return d;
}

}  // namespace axgen
