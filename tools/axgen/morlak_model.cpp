// morlak's generator description (declared in morlak_model.h), compiled once
// for the generator and every test that uses it.
#include "morlak_model.h"

#include <array>
#include <string>
#include <vector>

namespace axgen {

namespace {

// The rows of morlak_formulas() as constant data (formula_list makes them
// formulas).
struct morlak_formula_row {
  int32_t statement;
  int32_t line;
  int32_t lhs;
  std::array<int32_t, 8> rhs;
  const char* text;
};

constexpr morlak_formula_row morlak_formula_rows[] = {
    {43, 70, 1, {}, "(all,k,S17) UMAP(k) = 1"},
    {44, 71, 1, {}, "(all,k,REG) UMAP(k) = 2"},
    {46, 74, 2, {}, "DEFSHR = 1 / sum(i,REG11,1)"},
    {48, 77, 3, {2}, "(all,i,REG11) WGT0(i) = DEFSHR"},
    {52, 81, 4, {3}, "TOT = sum(i,REG11,WGT0(i))"},
    {53, 82, 3, {4}, "(all,n,REG11) WGT0(n) = WGT0(n) / TOT"},
    {55, 87, 5, {3}, "(all,j,COM)(all,i,REG11) TEXP(i,j) = WGT0(i)"},
    {59, 92, 6, {3}, "(all,j,COM)(all,i,REG11) TIMP(i,j) = WGT0(i)"},
    {63, 98, 7, {5, 6}, "(all,k,COM)(all,j,COM)(all,i,REG11) TRADEFOB(i,j,k) = TEXP(i,j) * TIMP(i,k)"},
    {67, 105, 8, {7}, "(all,k,COM)(all,j,COM)(all,i,REG11)(all,n,S8) TRADEWGT(n,i,j,k) = TRADEFOB(i,j,k)"},
    {72, 116, 9, {3}, "(all,s,WORLD)(all,i,REG11) ROWC(i,s) = WGT0(i)"},
    {76, 122, 10, {9}, "(all,k,COM)(all,s,WORLD)(all,i,REG11) ROWB(i,s,k) = ROWC(i,s)"},
    {80, 128, 11, {10}, "(all,k,COM)(all,s,WORLD)(all,m,S2)(all,i,REG11) ROWA(i,m,s,k) = ROWB(i,s,k)"},
    {84,
     135,
     12,
     {1, 11},
     "(all,t,S1)(all,k,COM)(all,r,S13)(all,m,S2)(all,i,REG11) ROWWGT(i,m,r,k,t) = ROWA(i,m,\"USA\",k)"},
    {88, 143, 13, {3}, "(all,r,REG12) COLD(r) = WGT0(r)"},
    {92, 149, 14, {13}, "(all,k,COM)(all,r,REG12) COLC(r,k) = COLD(r)"},
    {96, 155, 15, {14}, "(all,k,COM)(all,r,REG12)(all,p,S15) COLB(p,r,k) = COLC(r,k)"},
    {100, 161, 16, {15}, "(all,k,COM)(all,r,REG12)(all,m,S2)(all,p,S15) COLA(p,m,r,k) = COLB(p,r,k)"},
    {104, 168, 17, {16}, "(all,t,S1)(all,k,COM)(all,r,REG12)(all,m,S2)(all,p,S15) COLWGT(p,m,r,k,t) = COLA(p,m,r,k)"},
    {108, 177, 18, {3}, "(all,r,REG12)(all,i,REG11) CROSSC(i,r) = WGT0(i) * WGT0(r)"},
    {112, 184, 19, {18}, "(all,k,COM)(all,r,REG12)(all,i,REG11) CROSSB(i,r,k) = CROSSC(i,r)"},
    {116, 191, 20, {19}, "(all,k,COM)(all,r,REG12)(all,m,S2)(all,i,REG11) CROSSA(i,m,r,k) = CROSSB(i,r,k)"},
    {120,
     198,
     21,
     {20},
     "(all,t,S1)(all,k,COM)(all,r,REG12)(all,m,S2)(all,i,REG11) CROSSWGT(i,m,r,k,t) = CROSSA(i,m,r,k)"},
    {124, 205, 22, {}, "TRADESCAL = 1"},
};

}  // namespace

const std::vector<morlak_formula>& morlak_formulas() {
  static const std::vector<morlak_formula> f = formula_list<morlak_formula>(morlak_formula_rows);
  return f;
}

description morlak_description(const morlak_options& o) {
  description d;
  namespace id = morlak_identity;
  d.id.stamp = std::string(id::stamp);
  d.id.zep = std::string(id::zep_file);
  d.id.sti = std::string(id::sti_file);
  d.id.infofile = "morlak.inf";
  d.coefficient_statements = false;
  d.indexes = {"k", "i", "n", "j", "s", "m", "r", "t", "p"};

  struct cdef {
    const char* name;
    const char* label;
    std::vector<int32_t> sets;
  };
  const std::vector<cdef> cs = {
      {"UMAP", "Regions to world regions", {18}},
      {"DEFSHR", "Default share", {}},
      {"WGT0", "Default weights", {11}},
      {"TOT", "Total of the default weights", {}},
      {"TEXP", "Export weights", {11, 4}},
      {"TIMP", "Import weights", {11, 4}},
      {"TRADEFOB", "Trade at fob prices", {11, 4, 4}},
      {"TRADEWGT", "Trade weights", {8, 11, 4, 4}},
      {"ROWC", "Row totals C", {11, 20}},
      {"ROWB", "Row totals B", {11, 20, 4}},
      {"ROWA", "Row totals A", {11, 2, 20, 4}},
      {"ROWWGT", "Row weights", {11, 2, 13, 4, 1}},
      {"COLD", "Column totals D", {12}},
      {"COLC", "Column totals C", {12, 4}},
      {"COLB", "Column totals B", {15, 12, 4}},
      {"COLA", "Column totals A", {15, 2, 12, 4}},
      {"COLWGT", "Column weights", {15, 2, 12, 4, 1}},
      {"CROSSC", "Cross totals C", {11, 12}},
      {"CROSSB", "Cross totals B", {11, 12, 4}},
      {"CROSSA", "Cross totals A", {11, 2, 12, 4}},
      {"CROSSWGT", "Cross weights", {11, 2, 12, 4, 1}},
      {"TRADESCAL", "Trade scale", {}},
  };
  // Every coefficient is the left side of a formula: none is a parameter.
  // UMAP is the set mapping from set 18 to set 20, computed by its formulas
  // ("p") in the passes that compute mappings.
  for (std::size_t c = 0; c < cs.size(); ++c) {
    coef_d x{.name = cs[c].name, .label = cs[c].label, .sets = cs[c].sets, .dif = 1};
    if (c == 0) {
      x.type = "i";
      x.mptp = "?p";
      x.mpdm = 18;
      x.mpcd = 20;
    }
    d.coefficient(std::move(x));
  }

  std::size_t next_formula = 0;
  // The next formula of the list, at its statement number.
  auto formula = [&]() {
    const morlak_formula& f = morlak_formulas().at(next_formula++);
    d.fill_to(f.statement);
    std::string text = f.text;
    // Set 20's names are not known to a description that reads them: ROWA
    // is then read at the index of set 20 instead of a fixed element.
    if (const std::size_t at = text.find("\"USA\""); o.read_sets && at != std::string::npos) text.replace(at, 5, "s");
    d.formula(f.lhs, f.rhs, f.line, text);
  };
  auto fixed = [&](const char* name, std::vector<std::string> el) { d.set({.name = name, .elements = std::move(el)}); };
  auto sub = [&](int32_t small, int32_t big) { d.subset({.small = small, .big = big}); };
  auto write = [&](int32_t c, int32_t file) {
    std::string h = "W0";
    h += c < 10 ? "0" + std::to_string(c) : std::to_string(c);
    d.write({.coef = c, .file = file, .header = h});
  };

  auto numbered = [](const char* lead, int32_t n) {
    std::vector<std::string> el;
    for (int32_t k = 1; k <= n; ++k) el.push_back(lead + std::to_string(k));
    return el;
  };
  const std::vector<std::string> com = numbered("c", o.ncom), reg11 = numbered("r", o.nreg),
                                 reg12 = numbered("r", o.nreg - 1);
  std::vector<std::string> all = reg11;
  all.insert(all.end(), com.begin(), com.end());

  const int32_t out = d.file({.lname = "output", .type = "new"});
  const int32_t sets = o.read_sets ? d.file({.lname = "sets"}) : 0;
  // Set NAME fixed to EL, or read from header HEAD of the file "sets".
  auto maybe_read = [&](const char* name, const char* head, std::vector<std::string> el) {
    if (o.read_sets)
      d.set({.name = name, .szub = 20, .elhd = head, .elfn = sets});
    else
      fixed(name, std::move(el));
  };
  fixed("S1", {"a1", "a2"});
  fixed("S2", {"b1", "b2"});
  maybe_read("REG", "REG", {"usa", "eu", "jpn"});
  fixed("COM", com);
  fixed("S5", {"x1"});
  fixed("S6", {"x1"});
  fixed("S7", {"x1"});
  fixed("S8", {"x1", "x2"});
  fixed("S9", {"c1"});
  fixed("S10", {"c2"});
  maybe_read("REG11", "R11", reg11);
  fixed("REG12", reg12);
  fixed("S13", {"r1"});
  fixed("S14", {"c1", "c2"});
  fixed("S15", {"r2"});
  fixed("S16", {"x1"});
  maybe_read("S17", "S17", {"r1"});
  maybe_read("DOM", "DOM", {"r1", "usa", "eu", "jpn"});
  fixed("ALL", all);
  const int32_t regions = o.read_sets ? 19 : 11;
  sub(9, 4);
  sub(14, 4);
  sub(14, 19);
  sub(11, 19);
  sub(11, 19);
  sub(9, 14);
  sub(15, regions);
  sub(15, 12);
  sub(13, regions);
  sub(13, 18);
  sub(12, regions);
  sub(17, 18);
  sub(3, 18);
  sub(12, 11);
  sub(10, 4);
  maybe_read("WORLD", "WRLD", {"ROW", "USA", "EU", "JPN"});
  sub(3, 18);
  formula();  // UMAP
  formula();  // UMAP
  formula();  // DEFSHR
  formula();  // WGT0
  d.fill_to(49);
  d.write({.coef = 1, .file = out, .header = "UMAP", .mapping = "UMAP", .mpdom = 18, .mpcod = 20});
  write(3, out);
  formula();  // TOT
  formula();  // WGT0
  formula();  // TEXP
  d.fill_to(56);
  d.display(5);
  write(5, out);
  formula();  // TIMP
  write(6, out);
  d.display(6);
  // Block 2: each formula, then the write of its left side and displays of
  // it (a third statement behind TRADEWGT and TRADESCAL), then a
  // placeholder; block 3 writes DEFSHR and TOT and displays TRADESCAL.
  for (const int32_t extra : {2, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3}) {
    const int32_t c = morlak_formulas().at(next_formula).lhs;
    formula();
    write(c, out);
    for (int32_t k = 1; k < extra; ++k) d.display(c);
    if (c != 22) d.placeholder();
  }
  write(2, out);
  write(4, out);
  d.display(22);
  return d;
}

}  // namespace axgen
