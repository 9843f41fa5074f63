// The setting of the tests of the value writer: a small model in the
// model's tables, a coefficient store holding its values, and the files of
// vxtest::text_file.
#pragma once

#include "statements/value_writer.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "command_file/option_blocks.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/real_arrays.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc4.h"
#include "model_tables/kxinc6.h"
#include "model_tables/kxinc7.h"
#include "model_tables/layout_fixture.h"
#include "model_tables/simres0.h"
#include "run_frame/errors.h"
#include "statements/coefficient_store.h"
#include "text_file_fixture.h"

namespace vxtest {

// A store as a model layer keeps one, with updated values for the
// coefficients given them and, when asked, variables.
class fake_store final : public vx::coefficient_store {
 public:
  std::map<int32_t, std::vector<float>> reals, updated, vars;
  std::map<int32_t, std::vector<int32_t>> ints;

  void ssctp(int32_t csno, vx::store_outputs& out, vx::fstr errmes) override {
    if (csno < 1 || csno > kxinc1::st.numcs) return vx::interr(errmes, "E-Unexpected CSNO", "SSCTP");
    const auto ext = extents(kxinc1::st.csnind(csno), kxinc1::st.csstnp(csno), kxinc1::st.csstn);
    const auto rank = static_cast<int32_t>(ext.size());
    if (kxinc1::st.cstp(csno)[0] == 'i')
      out.integer(rank).associate(ints[csno].data(), rank, ext);
    else
      out.real(rank).associate(reals[csno].data(), rank, ext);
  }
  void ssutp(int32_t csno, vx::real_outputs& out, vx::fstr) override {
    if (!updated.count(csno)) return;
    const auto ext = extents(kxinc1::st.csnind(csno), kxinc1::st.csstnp(csno), kxinc1::st.csstn);
    out.real(static_cast<int32_t>(ext.size())).associate(updated[csno].data(), static_cast<int32_t>(ext.size()), ext);
  }
  void ssvtp(int32_t vcno, vx::real_outputs& out, vx::fstr) override {
    if (!vars.count(vcno)) return;
    const auto ext = extents(kxinc1::st.vcnind(vcno), kxinc1::st.vcstnp(vcno), kxinc1::st.vcstn);
    out.real(static_cast<int32_t>(ext.size())).associate(vars[vcno].data(), static_cast<int32_t>(ext.size()), ext);
  }
  void ssal1c(int32_t, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssalac(int32_t, const vx::TextArr&, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssdaac(vx::fstr) override {}

 private:
  static std::vector<int32_t> extents(int32_t nind, int32_t first, const vx::Arr1<int32_t>& stn) {
    std::vector<int32_t> e;
    for (int32_t i = 0; i < nind; ++i) e.push_back(kxinc5::st.ssz(stn(first + i)));
    if (e.empty()) e.push_back(1);
    return e;
  }
};

// Sets, in the model's tables:
enum : int32_t { COM = 1, REG, SUB, OTH, TT, TF, NONE };
//   COM (agri, manu, serv); REG (north, south); SUB (agri, serv), a subset
//   of COM; OTH (x1), no subset of anything; TT (t0..t3); TF (t1, t2), an
//   intertemporal subset of TT; NONE, empty.
// Coefficients:
enum : int32_t { V = 1, I2, I3, U, S, T, IC, E0 };
//   V(COM,REG) real 11 12 13 / 21 22 23 (V(c,r) = 10 r + c); I2(COM,REG)
//   integer; I3(COM,REG,REG) integer; U(COM) real with updated values; S a
//   scalar; T(TT) real; IC(COM) integer; E0(NONE) real.
// Variables: 1 x(COM) "price of goods", status b; 2 y(REG) status B.
class value_writer : public vxtest::text_file {
 public:
  void SetUp() override {
    text_file::SetUp();
    struct def {
      const char* name;
      std::vector<const char*> els;
      const char* tp = "n";
    };
    const std::vector<def> sets = {{"COM", {"agri", "manu", "serv"}},
                                   {"REG", {"north", "south"}},
                                   {"SUB", {"agri", "serv"}},
                                   {"OTH", {"x1"}},
                                   {"TT", {"t0", "t1", "t2", "t3"}},
                                   {"TF", {"t1", "t2"}, "i"},
                                   {"NONE", {}}};
    std::vector<int32_t> sizes;
    for (const auto& s : sets) sizes.push_back(static_cast<int32_t>(s.els.size()));
    layout::sets(sizes, 2);
    auto& k5 = kxinc5::st;
    kxinc3::allel("p", 20, e);
    int32_t at = 1;
    for (int32_t k = 1; k <= static_cast<int32_t>(sets.size()); ++k) {
      const def& s = sets[static_cast<std::size_t>(k - 1)];
      k5.stnm(k).set(s.name);
      k5.stelst(k).set("k");
      k5.sttp(k).set(s.tp);
      k5.elad(k) = at;
      for (const char* el : s.els) kxinc3::st.stel(at++).set(el);
    }
    kxinc3::st.mmel = 20;
    // Subset 1: SUB in COM through the map (1, 3); subset 2: TF in TT at
    // offset 1.
    kxinc6::allssm("p", 5, e);
    k5.ssltsn(1) = SUB;
    k5.ssbgsn(1) = COM;
    k5.ssmpst(1) = 1;
    kxinc6::st.ssmp(1) = 1;
    kxinc6::st.ssmp(2) = 3;
    k5.ssltsn(2) = TF;
    k5.ssbgsn(2) = TT;
    k5.ssios(2) = 1;
    for (int32_t k = 1; k <= 2; ++k) k5.sspostsim(k).set("n");

    layout::coefficients({{"V", "r", {COM, REG}},
                          {"I2", "i", {COM, REG}},
                          {"I3", "i", {COM, REG, REG}},
                          {"U", "r", {COM}, "n", "y"},
                          {"S", "r", {}},
                          {"T", "r", {TT}},
                          {"IC", "i", {COM}},
                          {"E0", "r", {NONE}}});
    layout::variables({{"x", "b", {COM}}, {"y", "B", {REG}}});
    kxinc1::st.vclb(1).set("price of goods");
    store.reals[V] = {11, 12, 13, 21, 22, 23};
    store.ints[I2] = {1, 2, 3, 4, 5, 6};
    store.ints[I3] = std::vector<int32_t>(12, 7);
    store.reals[U] = {1, 2, 3};
    store.updated[U] = {10, 20, 30};
    store.reals[S] = {4.5f};
    store.reals[T] = {100, 101, 102, 103};
    store.ints[IC] = {7, 8, 9};
    store.reals[E0] = {};
    vxstore::use(&store);
    zgdspi::st.dspwid() = 80;
    zgdspi::st.dsplpg() = 40;
    zgdspi::st.decimals() = 2;
    zgdspi::st.pageno() = 1;
    ASSERT_EQ(err(), "");
  }

  // zgwcvva with the arguments of the common cases.
  struct call {
    std::string caller = "zg", kind = "cs";
    int32_t no = V, updated = 0;
    std::string to = "har";
    int32_t unit = 0;
    std::string header = "HEAD", longname = " ";
    int32_t texthead = 0, asreals = 0;
    std::vector<float>* out = nullptr;
    int32_t start = 1, useargs = 0;
    ha::dims7 sets{0}, elts{0};
  };
  void run(const call& c) {
    std::vector<float> dummy(1);
    std::vector<float>& o = c.out ? *c.out : dummy;
    zgwcvva(c.caller, c.kind, c.no, c.updated, c.to, c.unit, c.header, c.longname, c.texthead, c.asreals,
            static_cast<int32_t>(o.size()), o, c.start, c.useargs, c.sets, c.elts, 0, kxinc5::st.numss, e);
  }

  // What one real header of a Header Array file holds.
  struct real_header {
    std::vector<float> values;
    ha::dims7 ext;
    std::string longname, coefname;
    std::vector<std::string> sets, status, fixed, elements;
  };
  real_header read_real(const std::string& file, const std::string& head) {
    real_header r;
    vx::ftext e2(70), longname(70);
    int32_t u = 0, ok = 0;
    vxunit("new", u, e2);
    opflpn(u, file, "old", "header", ok, e2);
    ha::setbuffers b(20, 12);
    ha::readsetinfo si = b.args(1);
    std::vector<float> w(64, -1.0f);
    int32_t nblocks = 0, nfix = 0, blockcount = 0, nelnames = 0;
    vx::TextArr fixnames(7, 12);
    std::array<int32_t, 7> blocksizes{};
    grvade(u, head, w, 64, 0, 1, r.ext, 7, longname, si, nblocks, nfix, fixnames, blockcount, blocksizes, nelnames, 0,
           e2);
    EXPECT_EQ(vxtest::trimmed(e2), "");
    close(u);
    r.values.assign(w.begin(), w.begin() + ha::product(r.ext));
    r.longname = vxtest::trimmed(longname);
    r.coefname = vxtest::trimmed(b.coefname);
    for (int32_t k = 1; k <= si.nsets; ++k) {
      r.sets.push_back(vxtest::trimmed(b.setnames(k)));
      r.status.push_back(vxtest::trimmed(b.status(k)));
    }
    for (int32_t k = 1; k <= nfix; ++k) r.fixed.push_back(vxtest::trimmed(fixnames(k)));
    for (int32_t k = 1; k <= nelnames; ++k) r.elements.push_back(vxtest::trimmed(b.ellist(k)));
    return r;
  }
  // Writes with C to a new Header Array file FILE.
  void to_file(const std::string& file, call c) {
    c.unit = create(file);
    run(c);
    close(c.unit);
  }
  // The trace and the box of an error of zgwcvva.
  void expect_refused(const std::string& message, bool box, const std::string& trace = "ZGWCVVA") {
    EXPECT_EQ(err(), message);
    EXPECT_EQ(boxed(), box) << message;
    EXPECT_TRUE(printed("ROUTINE: " + trace + ")")) << out();
  }

  fake_store store;
};

}  // namespace vxtest
