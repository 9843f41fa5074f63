// The fixture of the extra-statement file's writers: one small model put
// straight into the model tables, statements as token records built with
// the token writers, and the expected records built field by field with
// recdump, apart from the writers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "recdump.h"
#include "run_frame/fixed_text.h"
#include "run_frame/vxbas1.h"
#include "statement_parser/zpsdec.h"
#include "statement_records/token_records.h"

namespace exstest {

using strings = std::vector<std::string>;

// The sets of the model, by number.
enum set_no : int32_t {
  A = 1,  // "f", three elements
  B,      // "f", three elements
  S,      // subset 1 of A
  R,      // names read at run time
  R1,     // the one-element set implied for an element of R: subset 2 of R
  T,      // intertemporal
  T2,     // intertemporal, subset 3 of T
  X,      // subset 4 of Y
  Y,      // subset 5 of Z
  Z,      // subset 6 of A
  U,      // A without X (complement), subset 7 of A
  U0,     // A without A, subset 8 of A
  TF,     // intertemporal with fixed names, subset 9 of T
  NSETS = TF
};
// The subsets, by number.
enum subset_no : int32_t { S_A = 1, R1_R, T2_T, X_Y, Y_Z, Z_A, U_A, U0_A, TF_T, B_T, NSUBSETS = B_T };
// The coefficients, by number.
enum coef_no : int32_t {
  C = 1,  // real, over A and B
  M,      // a set mapping from A to B
  IC,     // integer, over A, B and A
  C2,     // real, over A and R
  CI,     // real, over T
  C8,     // real, over eight sets
  C7,     // real, over six times A and R
  NCOEFS = C7
};
// The variables: V (status "c") and W (substituted out), both over A.
enum var_no : int32_t { V = 1, W, NVARS = W };
// The files: a Header Array file and a text file.
enum file_no : int32_t { HA = 1, TXT, NFILES = TXT };

inline std::string one(char c) { return std::string(1, c); }
inline std::string pad(std::string_view s, std::size_t n) { return vx::padded(s, n); }

// Statement tokens in an array of 50 records, as the parser leaves them.
class stream {
 public:
  vx::TextArr rec{50, 4};
  int32_t pos = 1;
  vx::ftext e{70};

  stream& op(std::string_view name) { return put("op", 0, name); }
  stream& tok(std::string_view tktp, int32_t v) { return put(tktp, v, " "); }
  stream& text(std::string_view tktp, std::string_view s) { return put(tktp, 0, s); }
  stream& index(int32_t i) {
    int32_t n = 0;
    zptio(0, 50, "MMREC", rec, pos, 0, i, 0, n, e);
    pos += n;
    return *this;
  }
  stream& all(int32_t i, int32_t set) { return op("ALL").index(i).tok("st", set); }
  stream& element(int32_t n, int32_t set) { return tok("el", n).tok("st", set); }
  stream& eall(int n = 1) {
    for (int k = 0; k < n; ++k) op("EALL");
    return *this;
  }
  // The file clause of a WRITE to the Header Array file.
  stream& to_ha(std::string_view header, std::string_view long_name = " ") {
    return tok("ln", HA).text("hd", header).text("lg", long_name);
  }
  int32_t last() const { return pos - 1; }

 private:
  stream& put(std::string_view tktp, int32_t v, std::string_view s) {
    int32_t n = 0;
    zpttk1(0, 50, "MMREC", rec, pos, tktp, v, s, n, e);
    pos += n;
    return *this;
  }
};

// The object record of a 3t action, field by field.
struct object_fields {
  char argknd = 's';
  int32_t object = C;
  std::vector<int32_t> sets{A, B};
  int32_t file = HA, file2 = HA;
  char form = 'h';
  std::string header = "CCCC";
  int32_t lnlen = 1;
  char type = 'r';
  int32_t csow = 0;
  std::string name = "c";
  std::string text_order = "abc";
  char separator = ';';
  char iufm = ' ';
  std::string label = "the write label";
  char postsim = 'n';
  int32_t written_variable = 0;
};

inline std::string payload(const object_fields& o) {
  recdump::rec r;
  r.t("    ").t(one(o.argknd)).i(o.object).i(static_cast<int32_t>(o.sets.size()));
  for (int32_t s : o.sets) r.i(s);
  r.i(o.file).i(o.file2).t(one(o.form)).t(pad(o.header, 4)).t(pad(o.header, 4)).i(o.lnlen).t(one(o.type));
  r.i(o.csow).t(pad(o.name, 15)).i(0).t("y").t(pad(o.text_order, 3)).t(one(o.separator)).i(0).t(one(o.iufm));
  r.t(pad(o.label, 80)).t(one(o.postsim)).i(o.written_variable).t(" ");
  return r;
}
inline std::string tag(std::string_view actp) { return recdump::rec().t("    ").t(actp); }
inline std::string kind_record(std::string_view actp, int32_t k) { return recdump::rec().t("    ").t(actp).i(k); }
inline std::string long_name_record(std::string_view text) { return recdump::rec().t("    ").t(text); }

class exs : public recdump::files {
 protected:
  void SetUp() override {
    recdump::files::SetUp();
    allocate();
    fill();
  }

  void allocate() {
    vx::ftext e2(70);
    kxinc5::allfl(NFILES, e2);
    kxinc5::allst("p", NSETS, e2);
    kxinc5::allss("p", NSUBSETS, e2);
    kxinc5::alltr(4, e2);
    kxinc1::allcs(NCOEFS, e2);
    kxinc1::allcss(40, e2);
    kxinc1::allvc(NVARS, e2);
    kxinc1::allvcs(4, e2);
    ASSERT_TRUE(vxtest::blank(e2));
  }

  // The model's tables.
  void fill() {
    kxinc5::state& k = kxinc5::st;
    const struct {
      char fm;
      std::string_view too, sep;
    } files[] = {{'h', "abc", ";"}, {'t', "col", ","}};
    for (int32_t f = 1; f <= NFILES; ++f) {
      k.flfm(f).set(one(files[f - 1].fm));
      k.fltoo(f).set(files[f - 1].too);
      k.flspsp(f).set(files[f - 1].sep);
    }
    const struct {
      std::string_view name;
      char type, status;
      int32_t szub;
    } sets[] = {{"A", 'n', 'f', 3}, {"B", 'n', 'f', 3},  {"S", 'n', 'f', 2}, {"R", 'n', 'r', 4}, {"R1", 'n', 'f', 1},
                {"T", 'i', 'i', 5}, {"T2", 'i', 'i', 3}, {"X", 'n', 'f', 1}, {"Y", 'n', 'f', 2}, {"Z", 'n', 'f', 2},
                {"U", 'n', 'u', 0}, {"U0", 'n', 'u', 0}, {"TF", 'i', 'f', 2}};
    k.numst = NSETS;
    for (int32_t s = 1; s <= NSETS; ++s) {
      const auto& d = sets[s - 1];
      k.stnm(s).set(d.name);
      k.sttp(s).set(one(d.type));
      k.stelst(s).set(one(d.status));
      k.szub(s) = d.szub;
      k.stpostsim(s).set("n");
    }
    const int32_t subsets[][2] = {{S, A}, {R1, R}, {T2, T}, {X, Y}, {Y, Z}, {Z, A}, {U, A}, {U0, A}, {TF, T}, {B, T}};
    k.numss = NSUBSETS;
    for (int32_t s = 1; s <= NSUBSETS; ++s) {
      k.ssltsn(s) = subsets[s - 1][0];
      k.ssbgsn(s) = subsets[s - 1][1];
      k.sspostsim(s).set("n");
    }
    nssbfi::st.nssbfi = NSUBSETS;

    kxinc1::state& c = kxinc1::st;
    const struct {
      std::string_view name;
      char type;
      std::vector<int32_t> args;
      int32_t mpdm, mpcd;
    } coefs[] = {{"c", 'r', {A, B}, 0, 0},
                 {"m", 'r', {A}, A, B},
                 {"ic", 'i', {A, B, A}, 0, 0},
                 {"c2", 'r', {A, R}, 0, 0},
                 {"ci", 'r', {T}, 0, 0},
                 {"c8", 'r', {A, A, A, A, A, A, A, A}, 0, 0},
                 {"c7", 'r', {A, A, A, A, A, A, R}, 0, 0}};
    c.numcs = NCOEFS;
    int32_t at = 0;
    for (int32_t n = 1; n <= NCOEFS; ++n) {
      const auto& d = coefs[n - 1];
      c.csnam(n).set(d.name);
      c.cstp(n).set(one(d.type));
      c.csnind(n) = static_cast<int32_t>(d.args.size());
      c.csstnp(n) = at + 1;
      for (int32_t s : d.args) c.csstn(++at) = s;
      c.csmpdm(n) = d.mpdm;
      c.csmpcd(n) = d.mpcd;
      c.csow(n) = 0;
    }
    c.numvc = NVARS;
    const struct { std::string_view name, status; } vars[] = {{"v", "c"}, {"w", "s"}};
    for (int32_t n = 1; n <= NVARS; ++n) {
      c.vcnam(n).set(vars[n - 1].name);
      c.vcstat(n).set(vars[n - 1].status);
      c.vcnind(n) = 1;
      c.vcstnp(n) = n;
      c.vcstn(n) = A;
    }
  }

  bool boxed() const { return vxbas1::st.vxinternalerroroccurred != 0; }
};

}  // namespace exstest
