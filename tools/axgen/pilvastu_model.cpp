// pilvastu's generator description (declared in pilvastu_model.h), compiled once
// for the generator and every test that uses it.
#include "pilvastu_model.h"

#include <array>
#include <string>
#include <vector>

namespace axgen {

namespace {

// The rows of pilvastu_formulas() as constant data (formula_list makes them
// formulas).
struct pilvastu_formula_row {
  // Coefficient number, counted from 1 in the order of the table cs in pilvastu_description().
  int32_t lhs;
  // Coefficient numbers again. Places not listed in a row are zero-filled, and 0 is no
  // coefficient's number.
  std::array<int32_t, 8> rhs;
  // The ZEP line comes before the statement number here, the reverse of morlak's rows. Both are
  // plain integers, so swapped values would still compile.
  int32_t line;
  // Compared by formulas_to() to decide how many rows to emit; it is not itself passed to the
  // description.
  int32_t statement;
  const char* text;
};

// Rows must stay in ascending statement order, because formulas_to() walks forward and stops at
// the first larger number. Order also matters for the values: statement 102 sets all of BAS to 0
// before statements 104 to 119 fill parts of it, and 103 does the same for PUR.
constexpr pilvastu_formula_row pilvastu_formula_rows[] = {
    // Block 2: BAS and PUR.
    {24, {}, 160, 102, "(all,r,REG)(all,u,USERS)(all,s,SOURCE)(all,c,ALLCOM) BAS(c,s,u,r) = 0"},
    {25, {}, 162, 103, "(all,r,REG)(all,u,USERS)(all,s,SOURCE)(all,c,ALLCOM) PUR(c,s,u,r) = 0"},
    {24, {16}, 164, 104, "(all,r,REG)(all,j,COM)(all,c,COM) BAS(c,\"dom\",j,r) = INP16(c,j,r)"},
    {24, {15}, 165, 105, "(all,r,REG)(all,j,COM)(all,c,COM) BAS(c,\"imp\",j,r) = INP15(c,j,r)"},
    {24, {14}, 166, 106, "(all,r,REG)(all,j,COM)(all,m,CGDS) BAS(m,\"dom\",j,r) = INP14(m,j,r)"},
    {24, {16}, 168, 109, "(all,r,REG)(all,c,COM) BAS(c,\"dom\",\"hhold\"@HH,r) = sum(i,ENDW,INP16(c,i,r))"},
    {24, {15}, 169, 110, "(all,r,REG)(all,c,COM) BAS(c,\"imp\",\"hhold\"@HH,r) = sum(i,ENDW,INP15(c,i,r))"},
    {24, {14}, 170, 111, "(all,r,REG)(all,m,CGDS) BAS(m,\"dom\",\"hhold\"@HH,r) = sum(i,ENDW,INP14(m,i,r))"},
    {24, {4}, 172, 114, "(all,r,REG)(all,c,COM) BAS(c,\"dom\",\"govt\"@GOV,r) = INP04(c,r)"},
    {24, {6}, 173, 115, "(all,r,REG)(all,c,COM) BAS(c,\"imp\",\"govt\"@GOV,r) = INP06(c,r)"},
    {24, {8}, 175, 118, "(all,r,REG)(all,c,COM) BAS(c,\"dom\",\"invest\"@INV,r) = INP08(c,r)"},
    {24, {10}, 176, 119, "(all,r,REG)(all,c,COM) BAS(c,\"imp\",\"invest\"@INV,r) = INP10(c,r)"},
    {25, {12}, 180, 120, "(all,r,REG)(all,j,COM)(all,c,COM) PUR(c,\"dom\",j,r) = INP12(c,j,r)"},
    {25, {13}, 181, 121, "(all,r,REG)(all,j,COM)(all,c,COM) PUR(c,\"imp\",j,r) = INP13(c,j,r)"},
    {25, {11}, 182, 122, "(all,r,REG)(all,j,COM)(all,m,CGDS) PUR(m,\"dom\",j,r) = INP11(m,j,r)"},
    {25, {12}, 184, 123, "(all,r,REG)(all,c,COM) PUR(c,\"dom\",\"hhold\"@HH,r) = sum(i,ENDW,INP12(c,i,r))"},
    {25, {13}, 185, 124, "(all,r,REG)(all,c,COM) PUR(c,\"imp\",\"hhold\"@HH,r) = sum(i,ENDW,INP13(c,i,r))"},
    {25, {11}, 186, 125, "(all,r,REG)(all,m,CGDS) PUR(m,\"dom\",\"hhold\"@HH,r) = sum(i,ENDW,INP11(m,i,r))"},
    {25, {3}, 190, 126, "(all,r,REG)(all,c,COM) PUR(c,\"dom\",\"govt\"@GOV,r) = INP03(c,r)"},
    {25, {5}, 191, 127, "(all,r,REG)(all,c,COM) PUR(c,\"imp\",\"govt\"@GOV,r) = INP05(c,r)"},
    {25, {7}, 193, 128, "(all,r,REG)(all,c,COM) PUR(c,\"dom\",\"invest\"@INV,r) = INP07(c,r)"},
    {25, {9}, 194, 129, "(all,r,REG)(all,c,COM) PUR(c,\"imp\",\"invest\"@INV,r) = INP09(c,r)"},
    // Block 3.
    {27, {}, 207, 135, "(all,d,REG)(all,r,REG)(all,c,COM)(all,n,TRCOMP) TRADE(n,c,r,d) = 0"},
    {27, {21}, 210, 138, "(all,d,REG)(all,r,REG)(all,c,COM) TRADE(\"fob\",c,r,d) = INP21(c,r,d)"},
    {27, {20, 21}, 212, 141, "(all,d,REG)(all,r,REG)(all,c,COM) TRADE(\"cif\",c,r,d) = INP20(c,r,d) - INP21(c,r,d)"},
    {27, {23}, 214, 142, "(all,d,REG)(all,r,REG)(all,c,COM)(all,g,MARG) TRADE(g,c,r,d) = INP23(g,c,r,d)"},
    {27, {18, 19}, 216, 145, "(all,d,REG)(all,r,REG)(all,c,COM) TRADE(\"tariff\",c,r,d) = INP18(c,r,d) - INP19(c,r,d)"},
    {28,
     {18, 27},
     222,
     147,
     "(all,d,REG)(all,r,REG)(all,c,COM) TRADECHK(c,r,d) = sum(n,TRCOMP,TRADE(n,c,r,d)) - INP18(c,r,d)"},
    {29, {11}, 230, 150, "(all,r,REG)(all,k,DEMD)(all,m,CGDS) VFA(m,k,r) = INP11(m,k,r)"},
    {29, {12, 13}, 231, 151, "(all,r,REG)(all,k,DEMD)(all,c,COM) VFA(c,k,r) = INP12(c,k,r) + INP13(c,k,r)"},
    {30, {1}, 236, 153, "(all,r,REG)(all,m,CGDS) VOA(m,r) = INP01(m,r)"},
    {30, {29}, 237, 154, "(all,r,REG)(all,k,DEMD) VOA(k,r) = sum(f,PRODC,VFA(f,k,r))"},
    {31,
     {4, 8, 16},
     241,
     156,
     "(all,r,REG)(all,c,COM) VDM(c,r) = sum(k,DEMD,INP16(c,k,r)) + (INP08(c,r) + INP04(c,r))"},
    {32, {14}, 245, 158, "(all,r,REG)(all,m,CGDS) VOM(m,r) = sum(k,DEMD,INP14(m,k,r))"},
    {32,
     {21, 22, 31},
     247,
     159,
     "(all,r,REG)(all,g,MARG) VOM(g,r) = (sum(d,REG,INP21(g,r,d)) + VDM(g,r)) + INP22(g,r)"},
    {32, {21, 31}, 249, 160, "(all,r,REG)(all,h,NMARG) VOM(h,r) = sum(d,REG,INP21(h,r,d)) + VDM(h,r)"},
    {32, {30}, 251, 161, "(all,r,REG)(all,i,ENDW) VOM(i,r) = VOA(i,r)"},
    {33, {30, 32}, 257, 163, "(all,r,REG)(all,e,ALLD) PTAX(e,r) = VOM(e,r) - VOA(e,r)"},
    {25, {33}, 262, 165, "(all,r,REG)(all,c,COM) PUR(\"margins\"@MARGU,\"dom\",c,r) = PTAX(c,r)"},
    {25, {33}, 263, 166, "(all,r,REG) PUR(\"margins\"@MARGU,\"dom\",\"hhold\"@HH,r) = sum(i,ENDW,PTAX(i,r))"},
    {26,
     {24, 25},
     265,
     167,
     "(all,r,REG)(all,u,USERS)(all,s,SOURCE)(all,a,ALLCOM) TAX(a,s,u,r) = PUR(a,s,u,r) - BAS(a,s,u,r)"},
    {34,
     {24},
     277,
     173,
     "(all,r,REG)(all,u,USERS)(all,s,SOURCE)(all,a,ALLCOM) NATIONAL(a,s,u,r,\"basic\") = BAS(a,s,u,r)"},
    {34,
     {26},
     280,
     174,
     "(all,r,REG)(all,u,USERS)(all,s,SOURCE)(all,a,ALLCOM) NATIONAL(a,s,u,r,\"tax\") = TAX(a,s,u,r)"},
    {37,
     {24, 27},
     313,
     191,
     "(all,r,REG)(all,c,COM) VOM2(c,r) = sum(u,USERS,BAS(c,\"dom\",u,r)) + sum(d,REG,TRADE(\"fob\",c,r,d))"},
    // Block 4.
    {38, {}, 321, 195, "(all,t,REPCOL)(all,r,REG)(all,c,COM) VOMREP(c,r,t) = 42"},
    {38, {32}, 322, 196, "(all,r,REG)(all,c,COM) VOMREP(c,r,\"first\") = VOM(c,r)"},
    {38, {37}, 323, 197, "(all,r,REG)(all,c,COM) VOMREP(c,r,\"second\") = VOM2(c,r)"},
    {38, {32, 37}, 324, 198, "(all,r,REG)(all,c,COM) VOMREP(c,r,\"diff\") = VOM2(c,r) - VOM(c,r)"},
    {39, {32, 37}, 325, 199, "(all,r,REG)(all,c,COM) VOMDIF(c,r) = VOM2(c,r) - VOM(c,r)"},
    {40, {25, 33}, 332, 203, "(all,r,REG)(all,c,COM) VOA2(c,r) = sum(s,SOURCE,sum(a,ALLCOM,PUR(a,s,c,r))) - PTAX(c,r)"},
    {41, {}, 336, 205, "(all,t,REPCOL)(all,r,REG)(all,c,COM) VOAREP(c,r,t) = 42"},
    {41, {30}, 337, 206, "(all,r,REG)(all,c,COM) VOAREP(c,r,\"first\") = VOA(c,r)"},
    {41, {40}, 338, 207, "(all,r,REG)(all,c,COM) VOAREP(c,r,\"second\") = VOA2(c,r)"},
    {41, {30, 40}, 339, 208, "(all,r,REG)(all,c,COM) VOAREP(c,r,\"diff\") = VOA2(c,r) - VOA(c,r)"},
};

}  // namespace

// The list is built on the first call and kept in a function-local static, so later calls return
// the same vector and references to it stay valid.
const std::vector<pilvastu_formula>& pilvastu_formulas() {
  static const std::vector<pilvastu_formula> f = formula_list<pilvastu_formula>(pilvastu_formula_rows);
  return f;
}

// REGIONS is the size limit given for set REG, whose names are read from the file "basedata".
// Unlike morlak's description, this one never calls fill_to(), so statement numbers follow from
// the order of the calls alone. Adding, removing or moving a call shifts the formulas behind it
// away from the numbers in pilvastu_formula_rows. Sets are also referred to by number, in the
// order they are created: REG is 1, COM 2, and REPCOL, the last, 29.
description pilvastu_description(int32_t regions) {
  namespace id = pilvastu_identity;
  description d;
  d.id.stamp = std::string(id::stamp);
  d.id.zep = std::string(id::zep_file);
  d.id.sti = std::string(id::sti_file);
  d.id.infofile = "pilvastu.inf";
  d.id.layout = id::layout_version;
  d.id.program_version = id::program_version;
  d.id.release = id::release;
  d.id.compiler = std::string(id::compiler_code);
  // The position in this list is the index's number in the formula tokens: r is 1, c is 3 and i is
  // 5.
  d.indexes = {"r", "d", "c", "g", "i", "m", "k", "f", "e", "h", "u", "s", "a", "n", "j", "t"};

  // The coefficients, in number order: name, label, argument sets.
  struct cdef {
    const char* name;
    // Used twice for coefficients 1 to 23: as the coefficient's label and as the long name in its
    // read statement.
    const char* label;
    // One set number per argument, in argument order. BAS has {19, 16, 15, 1}, which is ALLCOM,
    // SOURCE, USERS and REG.
    std::vector<int32_t> sets;
  };
  // A coefficient's number is its position here plus one. Inserting a row would renumber those
  // behind it, and the formula rows and the calls below all use these numbers.
  const std::vector<cdef> cs = {
      {"INP01", "Capital goods output", {5, 1}},
      {"INP02", "Population", {1}},
      {"INP03", "Final use, domestic, at purchasers' prices", {2, 1}},
      {"INP04", "Final use, domestic, at basic prices", {2, 1}},
      {"INP05", "Final use, imported, at purchasers' prices", {2, 1}},
      {"INP06", "Final use, imported, at basic prices", {2, 1}},
      {"INP07", "Public use, domestic, at purchasers' prices", {2, 1}},
      {"INP08", "Public use, domestic, at basic prices", {2, 1}},
      {"INP09", "Public use, imported, at purchasers' prices", {2, 1}},
      {"INP10", "Public use, imported, at basic prices", {2, 1}},
      {"INP11", "Capital goods inputs at purchasers' prices", {5, 6, 1}},
      {"INP12", "Intermediate use, domestic, at purchasers' prices", {2, 6, 1}},
      {"INP13", "Intermediate use, imported, at purchasers' prices", {2, 6, 1}},
      {"INP14", "Capital goods inputs at basic prices", {5, 6, 1}},
      {"INP15", "Intermediate use, imported, at basic prices", {2, 6, 1}},
      {"INP16", "Intermediate use, domestic, at basic prices", {2, 6, 1}},
      {"INP17", "Saving", {1}},
      {"INP18", "Exports at cif prices", {2, 1, 1}},
      {"INP19", "Imports at basic prices", {2, 1, 1}},
      {"INP20", "Exports at fob prices", {2, 1, 1}},
      {"INP21", "Exports at market prices", {2, 1, 1}},
      {"INP22", "Margin supply", {3, 1}},
      {"INP23", "Margins on trade", {3, 2, 1, 1}},
      {"BAS", "Flows at basic prices", {19, 16, 15, 1}},
      {"PUR", "Flows at purchasers' prices", {19, 16, 15, 1}},
      {"TAX", "Taxes on flows", {19, 16, 15, 1}},
      {"TRADE", "Trade flows by valuation", {24, 11, 1, 1}},
      {"TRADECHK", "Check of the trade flows", {2, 1, 1}},
      {"VFA", "Factor and input use", {7, 6, 1}},
      {"VOA", "Output at agents' prices", {8, 1}},
      {"VDM", "Domestic sales", {2, 1}},
      {"VOM", "Output at market prices", {8, 1}},
      {"PTAX", "Output taxes", {8, 1}},
      {"NATIONAL", "Flows, basic and tax", {19, 16, 15, 1, 28}},
      {"AUX35", "Regional weights", {1}},
      {"AUX36", "Regional shares", {1}},
      {"VOM2", "Output at market prices, second way", {2, 1}},
      {"VOMREP", "Report on output at market prices", {2, 1, 29}},
      {"VOMDIF", "Difference of the two outputs", {2, 1}},
      {"VOA2", "Output at agents' prices, second way", {2, 1}},
      {"VOAREP", "Report on output at agents' prices", {2, 1, 29}},
  };
  // Coefficients computed by a formula are not parameters.
  std::vector<int32_t> computed(cs.size() + 1, 0);
  // The extra place lets the vector be indexed by coefficient number directly. What stays 0 is 1
  // to 23, 35 and 36, exactly the coefficients that are read from files.
  for (const pilvastu_formula& f : pilvastu_formulas()) computed[static_cast<std::size_t>(f.lhs)] = 1;
  // Emits the COEFFICIENT statement at the point of the call. The number C is only used for lookup
  // and not handed to d, so the calls below run through 1 to 41 in ascending order.
  auto coef = [&](int32_t c) {
    const cdef& x = cs[static_cast<std::size_t>(c - 1)];
    return d.coefficient(
        {.name = x.name, .label = x.label, .sets = x.sets, .dif = computed[static_cast<std::size_t>(c)]});
  };
  // Pads the number to three digits, so a one-letter lead gives a four-character header: hdr("I",
  // 7) is "I007" and hdr("I", 23) is "I023".
  auto hdr = [](const char* lead, int32_t c) {
    std::string h = lead;
    if (c < 100) h += '0';
    if (c < 10) h += '0';
    return h + std::to_string(c);
  };
  auto read = [&](int32_t c, int32_t file) {
    d.read({.coef = c, .file = file, .header = hdr("I", c), .longname = cs[static_cast<std::size_t>(c - 1)].label});
  };
  // Shared by all calls of formulas_to(), so each call resumes where the one before it stopped and
  // no row is emitted twice.
  std::size_t next_formula = 0;
  // The formulas of the list up to and including statement number LAST.
  auto formulas_to = [&](int32_t last) {
    const auto& fs = pilvastu_formulas();
    // Rows beyond LAST wait for a later call. With LAST = 106 the loop emits 102 to 106 and stops
    // at the row for 109.
    while (next_formula < fs.size() && fs[next_formula].statement <= last) {
      const pilvastu_formula& f = fs[next_formula++];
      d.formula(f.lhs, f.rhs, f.line, f.text);
    }
  };
  auto fixed = [&](const char* name, const char* label, std::vector<std::string> el) {
    return d.set({.name = name, .label = label, .elements = std::move(el)});
  };
  // SZUB is an upper bound on the size, not the exact count. For a union it is the sum of the
  // operands' sizes, for a difference the size of the left operand.
  auto expr = [&](const char* name, const char* label, int32_t szub, std::vector<int32_t> e,
                  std::vector<std::string> single = {}) {
    return d.set({.name = name, .label = label, .szub = szub, .expr = std::move(e), .singletons = std::move(single)});
  };
  // Takes set numbers, so both sets must have been created before the call.
  auto sub = [&](int32_t small, int32_t big) { d.subset({.small = small, .big = big}); };
  // Operators and brackets are negative, which keeps them apart from the positive set numbers in
  // the same list. Both uses of PLUS below join sets without a common element; OR is also used
  // where the operands overlap.
  enum : int32_t { OR = -3, PLUS = -5, MINUS = -6, LP = -1, RP = -2 };

  // The file calls count as statements too. These four and the 97 calls from REG to the subset
  // (18, 19) make 101, so the first formula gets number 102 as its row says.
  const int32_t base = d.file({.lname = "basedata"});
  const int32_t weights = d.file({.lname = "weights", .form = "t"});
  const int32_t out = d.file({.lname = "output", .type = "new"});
  const int32_t summary = d.file({.lname = "summary", .type = "new", .form = "t", .too = "row", .sep = ","});

  // Block 1.
  d.set({.name = "REG", .label = "Regions", .szub = regions, .elhd = "REG", .elfn = base});
  fixed("COM", "Commodities", {"food", "mnfcs", "svces", "trans"});
  // "trans" must also be an element of COM and of TRCOMP, because MARG is declared a subset of
  // both.
  fixed("MARG", "Margin commodities", {"trans"});
  fixed("ENDW", "Endowments", {"land", "labor", "capital"});
  fixed("CGDS", "Capital goods", {"cgds"});
  expr("DEMD", "Demanded commodities and endowments", 7, {2, OR, 4});
  // Coefficients 1 to 23 have arguments only in sets 1 to 6, so they can be declared as soon as
  // DEMD exists. The later ones wait for their own sets.
  for (int32_t c = 1; c <= 23; ++c) coef(c);
  sub(2, 6);
  sub(4, 6);
  expr("PRODC", "Produced goods", 5, {5, PLUS, 2});
  sub(5, 7);
  sub(2, 7);
  // Set 7 has 5 elements and set 6 has 7, hence the bound of 12. The four commodities are in both,
  // so the union holds 8 names.
  expr("ALLD", "All goods and endowments", 12, {LP, 7, OR, 6, RP});
  sub(7, 8);
  sub(4, 8);
  sub(6, 8);
  sub(3, 2);
  // COM without "trans" leaves three elements; the bound stays at COM's four.
  expr("NMARG", "Non-margin commodities", 4, {2, MINUS, 3});
  sub(9, 2);
  expr("COMCG", "Commodities and capital goods", 5, {2, OR, 5});
  sub(2, 10);
  sub(10, 8);
  // The second operand is the quoted name from the singletons list, not a set number. The set has
  // the same five elements as COMCG, and it is the one that TRADE uses for its second argument.
  expr("COMCG2", "Commodities and 'cgds'", 5, {2, OR, -21}, {"cgds"});
  sub(2, 11);
  sub(11, 8);
  expr("CGENDW", "Capital goods and endowments", 4, {5, OR, 4});
  sub(5, 12);
  sub(12, 8);
  expr("MARGENDW", "Margins and endowments", 4, {3, OR, 4});
  sub(3, 13);
  sub(13, 8);
  // Only 20 of the 23 input coefficients are read before block 1 ends; the other three reads open
  // block 2. The headers run on from I001 to I023.
  for (int32_t c = 1; c <= 20; ++c) read(c, base);

  // Block 2.
  for (int32_t c = 21; c <= 23; ++c) read(c, base);
  for (int32_t c : {1, 2, 17, 3, 4, 5}) d.display(c);
  fixed("FD", "Final demanders", {"hhold", "govt", "invest"});
  // Four commodities and three final demanders give seven users. This is why BAS and PUR can be
  // indexed both by j over COM and by "hhold", "govt" or "invest".
  expr("USERS", "Users", 7, {2, PLUS, 14});
  sub(2, 15);
  sub(14, 15);
  fixed("SOURCE", "Sources", {"dom", "imp"});
  fixed("MARGU", "Margin users", {"margins"});
  expr("CGMARG", "Capital goods and margins", 2, {5, OR, 17});
  sub(5, 18);
  sub(17, 18);
  // COM joined with "cgds" and "margins" gives six rows. The last one receives PTAX in statements
  // 165 and 166.
  expr("ALLCOM", "All commodities", 6, {2, OR, 18});
  for (int32_t c = 24; c <= 26; ++c) coef(c);
  sub(2, 19);
  sub(18, 19);
  // Stops here because the next formula, 109, names "hhold"@HH. Set HH and its subset take
  // statements 107 and 108 first; GOV and INV below are placed between formulas in the same way.
  formulas_to(106);
  fixed("HH", "Households", {"hhold"});
  sub(20, 15);
  formulas_to(111);
  fixed("GOV", "Government", {"govt"});
  sub(21, 15);
  formulas_to(115);
  fixed("INV", "Investors", {"invest"});
  sub(22, 15);
  // With HH, GOV and INV all defined, statements 118 to 129 need nothing new and go out in one
  // run.
  formulas_to(129);
  fixed("SUBS", "Subsidies", {"subsidy"});

  // Block 3.
  fixed("TRCOMP", "Trade components", {"trans", "fob", "cif", "tariff", "subsidy"});
  sub(23, 24);
  // Makes the index g over MARG valid as the first argument of TRADE in statement 142.
  sub(3, 24);
  coef(27);
  // Zeroes every component of TRADE first. No later formula stores "subsidy", so it stays 0 and
  // adds nothing to the sums over TRCOMP.
  formulas_to(135);
  fixed("FOB", "Free on board", {"fob"});
  sub(25, 24);
  formulas_to(138);
  fixed("CIF", "Cost, insurance, freight", {"cif"});
  sub(26, 24);
  formulas_to(142);
  fixed("TARIFF", "Tariffs", {"tariff"});
  sub(27, 24);
  formulas_to(145);
  coef(28);
  // With "trans" the only margin, the components add up to INP23 + INP21 + (INP20 - INP21) +
  // (INP18 - INP19). Less INP18 this leaves INP23 + INP20 - INP19, which is zero when imports
  // equal exports at fob plus the margin.
  formulas_to(147);
  d.write({.coef = 28, .file = out, .header = "TCHK"});
  coef(29);
  formulas_to(151);
  coef(30);
  // CGDS and DEMD together cover the 8 elements of ALLD, so VOA needs no zeroing formula.
  // Statement 154 sums VFA, which 150 and 151 must have filled for all of PRODC.
  formulas_to(154);
  coef(31);
  formulas_to(156);
  coef(32);
  // The four formulas cover ALLD in parts: 1 capital good, 1 margin, 3 non-margin commodities and
  // 3 endowments. They read VDM and VOA, so they come after 156 and 154.
  formulas_to(161);
  coef(33);
  formulas_to(163);
  d.display(33);
  // Statements 165 and 166 put PTAX into the "margins" row of PUR, and 167 then takes TAX as PUR
  // less BAS. PUR is only complete after this, so the writes of all three follow here.
  formulas_to(167);
  d.write({.coef = 24, .file = out, .header = "BAS"});
  d.write({.coef = 25, .file = out, .header = "PUR"});
  d.write({.coef = 26, .file = out, .header = "TAX"});
  fixed("NATCOMP", "Basic value and tax", {"basic", "tax"});
  coef(34);
  // The two formulas fill "basic" and "tax", the whole of NATCOMP, from BAS and TAX.
  formulas_to(174);
  d.write({.coef = 34, .file = out, .header = "NATL"});
  // AUX35 and AUX36 appear in no formula: they are read from "weights" and written to "summary"
  // under the same headers.
  coef(35);
  coef(36);
  d.read({.coef = 35, .file = weights, .header = "A035", .longname = "Regional weights"});
  d.read({.coef = 36, .file = weights, .header = "A036", .longname = "Regional shares"});
  d.write({.coef = 27, .file = out, .header = "TRAD"});
  d.write({.coef = 29, .file = out, .header = "VFA"});
  d.write({.coef = 30, .file = out, .header = "VOA"});
  d.write({.coef = 31, .file = out, .header = "VDM"});
  d.write({.coef = 32, .file = out, .header = "VOM"});
  d.write({.coef = 35, .file = summary, .header = "A035"});
  d.write({.coef = 36, .file = summary, .header = "A036"});
  d.display(28);
  d.display(32);
  d.display(34);
  coef(37);
  formulas_to(191);

  // Block 4.
  fixed("REPCOL", "Report columns", {"first", "second", "diff"});
  coef(38);
  coef(39);
  // Statement 195 stores 42 in all of VOMREP, and 196 to 198 then overwrite every column, "first",
  // "second" and "diff". The order matters, since 195 run last would wipe the report.
  formulas_to(199);
  d.write({.coef = 38, .file = out, .header = "VMRP"});
  d.write({.coef = 39, .file = out, .header = "VMDF"});
  coef(40);
  // The sum over ALLCOM includes the "margins" row, which holds PTAX(c,r) from statement 165.
  // Subtracting PTAX takes it out again, leaving the cost of the other inputs.
  formulas_to(203);
  coef(41);
  // Takes the last row of the table. As with VOMREP, the fill with 42 comes first and the three
  // column formulas replace it.
  formulas_to(208);
  d.write({.coef = 41, .file = out, .header = "VARP"});
  return d;
}

}  // namespace axgen
