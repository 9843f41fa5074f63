// Test fixture of the expression steps and the printer: a small model
// (coefficients X Y Z A B MAP, variables V W, sets COM IND, indices i j),
// token streams written from readable lists ("rv X", "op /", "rc 1.0")
// through the token writer, values and operators pushed on the walker's
// stacks, and the top value read back as readable tokens.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "statement_records/token_records.h"
#include "statement_records/zpstack.h"
#include "vxtest.h"

namespace exprtest {

inline const std::vector<std::string> coefficients{"X", "Y", "Z", "A", "B", "MAP"};
inline const std::vector<std::string> variables{"V", "W"};
inline const std::vector<std::string> sets{"COM", "IND"};
inline const std::vector<std::string> indices{"i", "j"};

inline int32_t number(const std::vector<std::string>& names, const std::string& n) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == n) return static_cast<int32_t>(i) + 1;
  return std::stoi(n);  // a number given as such
}

// One token "kind payload" as the writer takes it.
struct token {
  std::string kind, text;
  int32_t value = 0;
};
inline token parse(const std::string& line) {
  const std::size_t blank = line.find(' ');
  token t{line.substr(0, blank), blank == std::string::npos ? "" : line.substr(blank + 1)};
  if (t.kind == "rv" || t.kind == "mp" || t.kind == "np") t.value = number(coefficients, t.text);
  if (t.kind == "vv") t.value = number(variables, t.text);
  if (t.kind == "st") t.value = number(sets, t.text);
  if (t.kind == "in") t.value = number(indices, t.text);
  if (t.kind == "el" || t.kind == "i*" || t.kind == "ln" || t.kind == "os" || t.kind == "jn")
    t.value = std::stoi(t.text);
  return t;
}

class fixture : public vxtest::in_temp_dir {
 protected:
  void SetUp() override {
    in_temp_dir::SetUp();
    // Small stacks, so that the steps grow them.
    zpstack::zpavek("p", 8, 8, e);
    zpstack::zpavtk("p", 2, 2, e);
    zpstack::zpaopk("p", 2, 2, e);
    zpstack::zpaoek("p", 2, 2, e);
    auto& c = kxinc1::st;
    c.mmncs = c.numcs = static_cast<int32_t>(coefficients.size());
    c.csnam = vx::TextArr(c.mmncs, 12);
    c.csnind = vx::Arr1<int32_t>(c.mmncs);
    for (int32_t i = 1; i <= c.mmncs; ++i) c.csnam(i).set(coefficients[i - 1]);
    c.mmnvc = c.numvc = static_cast<int32_t>(variables.size());
    c.vcnam = vx::TextArr(c.mmnvc, 15);
    c.vcnind = vx::Arr1<int32_t>(c.mmnvc);
    for (int32_t i = 1; i <= c.mmnvc; ++i) c.vcnam(i).set(variables[i - 1]);
    auto& s = kxinc5::st;
    s.mmnst = s.numst = 2;
    s.stnm = vx::TextArr(2, 12);
    s.stelst = vx::TextArr(2, 1);
    s.ssz = vx::Arr1<int32_t>(2);
    s.elad = vx::Arr1<int32_t>(2);
    for (int32_t i = 1; i <= 2; ++i) {
      s.stnm(i).set(sets[i - 1]);
      s.stelst(i).set("k");
      s.ssz(i) = 2;
      s.elad(i) = 2 * i - 1;
    }
    s.mmnin = s.numin = 2;
    s.innam = vx::TextArr(2, 12);
    for (int32_t i = 1; i <= 2; ++i) s.innam(i).set(indices[i - 1]);
    auto& el = kxinc3::st;
    el.mmel = 4;
    el.stel = vx::TextArr(4, 12);
    const char* names[] = {"food", "manuf", "home", "abroad"};
    for (int32_t i = 1; i <= 4; ++i) el.stel(i).set(names[i - 1]);
    ASSERT_EQ(err(), "");
  }

  // Writes the tokens from record POS of the store REC (capacity DIM);
  // returns the position after them.
  int32_t write(vx::TextArr& rec, int32_t dim, std::string_view dname, int32_t pos,
                const std::vector<std::string>& tokens) {
    for (const std::string& line : tokens) {
      const token t = parse(line);
      int32_t n = 0;
      zpttk(0, dim, dname, rec, pos, t.kind, t.value, t.text, n, e);
      EXPECT_EQ(err(), "") << line;
      pos += n;
    }
    return pos;
  }

  // A new direct-access file of records of LEN characters on a unit of the
  // pool.
  int32_t direct_file(const std::string& name, int32_t len) {
    int32_t unit = 0, ok = 0;
    vxunit("new", unit, e);
    opdir(unit, name, "new", "formatted", len, 0, 0, ok, e);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(err(), "");
    return unit;
  }

  // Pushes a value of the type and form made of the tokens.
  void value(char type, char form, const std::vector<std::string>& tokens) {
    auto& s = zpstack::st;
    const int32_t end = write(s.vesk, s.mmvesk, "MMVESK", s.tpvesk + 1, tokens);
    if (s.tpvtsk >= s.mmvtsk) zpstack::zpavtk("d", 2 * s.mmvtsk + 2, s.tpvtsk + 1, e);
    ++s.tpvtsk;
    s.vtsk(s.tpvtsk).set(std::string(1, type));
    s.ecsk(s.tpvtsk).set(std::string(1, form));
    s.velsk(s.tpvtsk) = end - 1 - s.tpvesk;
    s.tpvesk = end - 1;
  }

  // Pushes an operator with its token and the tokens that go with it.
  void op(const std::string& name, const std::vector<std::string>& more = {}) {
    auto& s = zpstack::st;
    if (s.tpopsk >= s.mmopsk) zpstack::zpaopk("d", 2 * s.mmopsk + 2, s.tpopsk + 1, e);
    std::vector<std::string> tokens{"op " + name};
    tokens.insert(tokens.end(), more.begin(), more.end());
    const int32_t end = write(s.oesk, s.mmoesk, "MMOESK", s.tpoesk + 1, tokens);
    ++s.tpopsk;
    s.opsk(s.tpopsk).set(name);
    s.oelsk(s.tpopsk) = end - 1 - s.tpoesk;
    s.tpoesk = end - 1;
  }

  // Records FIRST..LAST of a store as readable tokens.
  static std::string readable(const vx::TextArr& rec, int32_t first, int32_t last) {
    std::ostringstream out;
    vx::ftext tktp(2), tkop(6), tkcha(128), e2(70);
    int32_t tkint = 0, tkoff = 0, tkchal = 0, next = 0;
    for (int32_t pos = first; pos <= last; pos = next) {
      zpnxpt(0, last, rec, pos, last, next, tktp, tkint, tkop, tkoff, tkcha, tkchal, e2);
      if (!vxtest::blank(e2)) return "unreadable at " + std::to_string(pos);
      if (pos != first) out << ' ';
      const std::string k = vxtest::trimmed(tktp);
      if (k == "op")
        out << vxtest::trimmed(tkop);
      else if (k == "rc" || k == "fn")
        out << vxtest::trimmed(tkcha.view().substr(0, static_cast<std::size_t>(tkchal)));
      else if (k == "rv" && tkint >= 1 && tkint <= 6)
        out << coefficients[tkint - 1];
      else if (k == "vv" && tkint >= 1 && tkint <= 2)
        out << variables[tkint - 1];
      else if (k == "st" && tkint >= 1 && tkint <= 2)
        out << sets[tkint - 1];
      else if (k == "in" && tkint >= 1 && tkint <= 2)
        out << indices[tkint - 1];
      else
        out << k << tkint;
    }
    return out.str();
  }

  // The top value: its records as readable tokens, its type, form, length.
  static std::string top() {
    auto& s = zpstack::st;
    return readable(s.vesk, s.tpvesk - s.velsk(s.tpvtsk) + 1, s.tpvesk);
  }
  static char top_type() { return zpstack::st.vtsk(zpstack::st.tpvtsk)[0]; }
  static char top_form() { return zpstack::st.ecsk(zpstack::st.tpvtsk)[0]; }
  static int32_t top_len() { return zpstack::st.velsk(zpstack::st.tpvtsk); }

  // An internal error of the routine: the box and the trace line.
  void expect_internal(std::string_view message, std::string_view trace) {
    EXPECT_EQ(err(), message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1) << message;
    EXPECT_TRUE(printed(trace)) << out();
  }
};

}  // namespace exprtest
