// The setting of the tests of the READ, WRITE and DISPLAY executor and of
// check-on-read: a small model, a coefficient store, data files in a
// temporary directory and READ, WRITE and DISPLAY groups built field by
// field.
//
// Sets: 1 COM (agri manu), 2 REG (north south east), 3 SUB (south east;
// subset 1 of REG, its map at SSMP(3..4) behind two unused entries),
// 4 ONE (x), 5 UNK (2 elements, names unknown).
// Coefficients: 1 VVAL real (COM,REG), 2 NUMS integer (COM,REG), 3 SCAL
// real, 4 I3 integer (COM,REG,ONE), 5 PSV real (COM) post-simulation,
// 6 VCOM real (COM), 7 MAPC integer (COM), a mapping from COM to REG.
// Logical files: 1 IN (Header Array, in.har), 2 TXT (text, in.txt), 3 TERM
// (text, no name: the terminal), 4 OUT (Header Array, new); the updated data
// file is number 5.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "header_arrays/file_opening.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/matrix_writers.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc4.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "recdump.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "statements/coefficient_store.h"
#include "statements/run_values.h"

namespace readfix {

using recdump::rec;

inline std::string pad(std::string_view s, std::size_t n) {
  std::string r(s.substr(0, std::min(n, s.size())));
  r.resize(n, ' ');
  return r;
}
inline std::string c1(char c) { return std::string(1, c); }

// Each coefficient its own array of the sizes of its sets.
class store final : public vx::coefficient_store {
 public:
  std::map<int32_t, std::vector<float>> reals;
  std::map<int32_t, std::vector<int32_t>> ints;
  void ssctp(int32_t csno, vx::store_outputs& out, vx::fstr errmes) override {
    if (csno < 1 || csno > kxinc1::st.numcs) return vx::interr(errmes, "E-Unexpected CSNO", "SSCTP");
    const auto ext = extents(csno);
    const auto rank = static_cast<int32_t>(std::max<std::size_t>(ext.size(), 1));
    if (kxinc1::st.cstp(csno)[0] == 'i')
      out.integer(rank).associate(ints[csno].data(), rank, ext);
    else
      out.real(rank).associate(reals[csno].data(), rank, ext);
  }
  void ssutp(int32_t, vx::real_outputs&, vx::fstr) override {}
  // Variables: none in the store; the calls are counted.
  std::vector<int32_t> variables_asked;
  void ssvtp(int32_t vcno, vx::real_outputs&, vx::fstr) override { variables_asked.push_back(vcno); }
  void ssal1c(int32_t, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssalac(int32_t, const vx::TextArr&, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssdaac(vx::fstr) override {}
  static std::vector<int32_t> extents(int32_t csno) {
    std::vector<int32_t> e;
    for (int32_t i = 0; i < kxinc1::st.csnind(csno); ++i)
      e.push_back(kxinc5::st.ssz(kxinc1::st.csstn(kxinc1::st.csstnp(csno) + i)));
    if (e.empty()) e.push_back(1);
    return e;
  }
  // Every value of every coefficient set to V (integers to the integer of V).
  void fill(float v) {
    for (int32_t c = 1; c <= kxinc1::st.numcs; ++c) {
      std::size_t n = 1;
      for (int32_t x : extents(c)) n *= static_cast<std::size_t>(x);
      reals[c].assign(n, v);
      ints[c].assign(n, static_cast<int32_t>(v));
    }
  }
};

// One READ, WRITE or DISPLAY group, field by field.
struct action {
  std::string actp = "rd";
  char mpstyl = 'c';  // of a mapping ("wm")
  int32_t k = 1;
  char argknd = 's';
  int32_t csno = 1;
  std::vector<int32_t> argset{1, 2};
  int32_t flno = 1, nwflno = 0;
  char flform = 'h';
  std::string header = "VVAL", nwhead = "NVAL";
  std::string longname;
  char cstp = 'r';
  int32_t csow = 0;
  std::string cvname = "VVAL";
  int32_t updmod = 0;
  char prelrd = 'y';
  std::string txoo = "row";
  char sepch = ' ';
  int32_t readno = 1;
  char csiufm = 'n';
  char ifhex = 'n';
  std::vector<int32_t> ieint, argss, nssmap, mpsk;
  std::vector<std::string> records() const {
    std::vector<std::string> r;
    r.push_back(rec().t("TAG ").t(actp).i(k));
    if (actp == "wm") r.push_back(rec().t("MAPR").t(c1(mpstyl)).i(csno).t(pad("MAP", 12)).i(1).i(2).i(0));
    rec m;
    m.t("MAIN").t(c1(argknd)).i(csno).i(static_cast<int32_t>(argset.size()));
    for (int32_t s : argset) m.i(s);
    m.i(flno).i(nwflno).t(c1(flform)).t(pad(header, 4)).t(pad(nwhead, 4)).i(static_cast<int32_t>(longname.size()));
    m.t(c1(cstp)).i(csow).t(pad(cvname, 15)).i(updmod).t(c1(prelrd)).t(pad(txoo, 3)).t(c1(sepch)).i(readno);
    m.t(c1(csiufm)).t(pad("comment", 80)).t(" ").i(0).t(c1(ifhex));
    r.push_back(m);
    if (actp == "wr" || actp == "wm") r.push_back(rec().t("LONG").t(longname));
    if (argknd == 'c' || argknd == 'S') {
      rec a;
      a.t("ARGS");
      for (std::size_t i = 0; i < argset.size(); ++i) a.i(i < ieint.size() ? ieint[i] : 0);
      if (argknd == 'S') {
        for (std::size_t i = 0; i < argset.size(); ++i) a.i(i < argss.size() ? argss[i] : argset[i]);
        for (std::size_t i = 0; i < argset.size(); ++i) a.i(i < nssmap.size() ? nssmap[i] : 0);
        a.i(static_cast<int32_t>(mpsk.size()));
        for (int32_t v : mpsk) a.i(v);
      }
      a.i(0);
      r.push_back(a);
    }
    return r;
  }
};

// Set information of an "RE" header: per dimension its set, status letter
// and element names ("e": the one fixed element).
struct dimension {
  std::string set;
  char status;
  std::vector<std::string> elements;
};

// The passes a statement block runs in.
enum class pass { prelim, first, later, first_later_sub, postsim1, postsim2, postsim3 };

inline const char* pass_name(pass p) {
  static const char* names[] = {
      "preliminary", "pass 1 of subinterval 1", "a later pass", "first pass of subinterval 2", "postsim 1", "postsim 2",
      "postsim 3"};
  return names[static_cast<int>(p)];
}

class fixture : public recdump::files {
 protected:
  void SetUp() override {
    recdump::files::SetUp();
    dir = std::filesystem::temp_directory_path().string() + "/read_executor_" + std::to_string(::getpid()) + "_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    model();
    vxstore::use(&values);
    values.fill(-1.0f);
    vxunit("new", rv.rdun, e);
    vxunit("new", rv.wrun, e);
    rv.rdfsno = rv.wrfsno = 1;
    rv.numfl = 4;
    set_pass(pass::first);
    ASSERT_EQ(err(), "");
  }
  void TearDown() override {
    vx::ftext e2(70);
    if (rv.lfnord) clseq(rv.rdun, "keep", e2);
    if (rv.lfnowr) clseq(rv.wrun, "keep", e2);
    vxunit("end", rv.rdun, e2);
    vxunit("end", rv.wrun, e2);
    std::filesystem::remove_all(dir);
    recdump::files::TearDown();
  }

  void model() {
    using kxinc5::st;
    kxinc5::allst("p", 5, e);
    kxinc5::allss("p", 1, e);
    st.numst = 5;
    st.numss = 1;
    const char* sets[] = {"COM", "REG", "SUB", "ONE", "UNK"};
    const char status[] = {'k', 'k', 'k', 'k', 'u'};
    const int32_t sizes[] = {2, 3, 2, 1, 2};
    const int32_t elad[] = {1, 3, 6, 8, 9};
    for (int32_t s = 1; s <= 5; ++s) {
      st.stnm(s).set(sets[s - 1]);
      st.stelst(s).set(c1(status[s - 1]));
      st.stpostsim(s).set("n");
      st.ssz(s) = sizes[s - 1];
      st.elad(s) = elad[s - 1];
    }
    kxinc3::allel("p", 10, e);
    const char* names[] = {"agri", "manu", "north", "south", "east", "south", "east", "x"};
    for (int32_t k = 1; k <= 8; ++k) kxinc3::st.stel(k).set(names[k - 1]);
    st.ssmpst(1) = 3;
    st.ssltsn(1) = 3;
    st.ssbgsn(1) = 2;
    kxinc6::allssm("p", 4, e);
    kxinc6::st.ssmp(1) = kxinc6::st.ssmp(2) = 99;
    kxinc6::st.ssmp(3) = 2;
    kxinc6::st.ssmp(4) = 3;

    auto& c = kxinc1::st;
    kxinc1::allcs(9, e);
    kxinc1::allcss(15, e);
    c.numcs = 9;
    const struct {
      const char* name;
      char type;
      std::vector<int32_t> sets;
      char postsim;
    } coefs[] = {{"VVAL", 'r', {1, 2}, 'n'},  {"NUMS", 'i', {1, 2}, 'n'}, {"SCAL", 'r', {}, 'n'},
                 {"I3", 'i', {1, 2, 4}, 'n'}, {"PSV", 'r', {1}, 'y'},     {"VCOM", 'r', {1}, 'n'},
                 {"MAPC", 'i', {1}, 'n'},     {"C8", 'r', {4}, 'n'},      {"C9", 'r', {1, 2, 4}, 'n'}};
    int32_t at = 1;
    for (int32_t k = 1; k <= 9; ++k) {
      const auto& d = coefs[k - 1];
      c.csnam(k).set(d.name);
      c.cstp(k).set(c1(d.type));
      c.cspostsim(k).set(c1(d.postsim));
      c.csnind(k) = static_cast<int32_t>(d.sets.size());
      c.csstnp(k) = at;
      for (int32_t s : d.sets) c.csstn(at++) = s;
    }
    kxinc1::allvc(2, e);
    c.numvc = 2;
    c.vcnind(1) = c.vcnind(2) = 0;
    kxinc1::allrd(5, e);
    c.numrd = 5;

    kxinc5::allig(20, e);
    st.numig = 20;
    for (int32_t k = 1; k <= 20; ++k) {
      st.igtp(k).set("rd");
      st.doig(k).set("y");
    }

    kxinc5::allfl(5, e);
    const struct {
      const char *lname, *type, *form, *file;
    } files[] = {{"IN", "old", "h", "in.har"},
                 {"TXT", "old", "t", "in.txt"},
                 {"TERM", "old", "t", ""},
                 {"OUT", "new", "h", "out.har"},
                 {"UPD", "new", "h", "upd.har"}};
    for (int32_t f = 1; f <= 5; ++f) {
      const auto& d = files[f - 1];
      st.fllnam(f).set(d.lname);
      st.fltyp(f).set(d.type);
      st.flfm(f).set(d.form);
      if (*d.file) st.afn(kxinc5::afv(f, 1)).set(dir + d.file);
    }
    st.afs.fill('n');
  }

  void set_pass(pass p) {
    zgprei::reset();
    zgpostsim1::reset();
    zgprei::st.prelimsets() = 1;
    rv.passno = 1;
    rv.ksint = rv.subcnt = 1;
    rv.frstrd = rv.fstpas = 0;
    rv.dowr = 1;
    switch (p) {
      case pass::prelim:
        zgprei::st.prelim() = 1;
        rv.passno = 0;
        break;
      case pass::first:
        rv.frstrd = rv.fstpas = 1;
        break;
      case pass::later:
        rv.passno = 2;
        break;
      case pass::first_later_sub:
        rv.frstrd = 1;
        rv.ksint = rv.subcnt = 2;
        break;
      case pass::postsim1:
      case pass::postsim2:
      case pass::postsim3:
        zgpostsim1::st.postsim() = 1;
        zgpostsim1::st.w(static_cast<int>(p) - static_cast<int>(pass::postsim1) + 2) = 1;
        rv.passno = 0;
        break;
    }
  }

  // The groups, then a marker, on a statement file.
  void statements(const std::vector<action>& acts) {
    std::vector<std::string> records;
    for (const action& a : acts)
      for (const std::string& r : a.records()) records.push_back(r);
    records.push_back(rec().t("NEXT").t("dn"));
    rv.axsun = unit_on(recdump::frame(records));
  }

  // A new Header Array file in the directory.
  int32_t create(const std::string& file) {
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opflpn(u, dir + file, "new", "header", ok, e);
    EXPECT_EQ(ok, 1);
    return u;
  }
  void close(int32_t u) {
    vx::ftext e2(70);
    clseq(u, "keep", e2);
    vxunit("end", u, e2);
  }
  // A text file in the directory.
  void text(const std::string& file, const std::string& content) {
    std::FILE* f = std::fopen((dir + file).c_str(), "w");
    std::fputs(content.c_str(), f);
    std::fclose(f);
  }

  void put_re(int32_t u, const std::string& header, const std::vector<float>& v, const std::vector<int32_t>& dims,
              const std::string& coef, const std::vector<dimension>& sets) {
    const auto n = static_cast<int32_t>(sets.size());
    vx::TextArr stname(std::max(n, 1), 12), stelst(std::max(n, 1), 1), stel(20, 12);
    std::vector<int32_t> argint(static_cast<std::size_t>(std::max(n, 1)), 0),
        elad(static_cast<std::size_t>(std::max(n, 1)), 1);
    int32_t at = 1;
    for (int32_t i = 1; i <= n; ++i) {
      const dimension& d = sets[static_cast<std::size_t>(i - 1)];
      stname(i).set(d.set);
      stelst(i).set(c1(d.status));
      elad[static_cast<std::size_t>(i - 1)] = at;
      for (const std::string& el : d.elements) stel(at++).set(el);
    }
    ha::setinfo si;
    si.dimflag = 1;
    si.acdim = n;
    si.coefname = coef;
    si.eltflag = 1;
    si.stname = &stname;
    si.stelst = &stelst;
    si.argint = argint;
    si.elad = elad;
    si.mmel = 20;
    si.stel = &stel;
    std::vector<int32_t> d7 = dims;
    ha::dims7 d = ha::seven({});
    for (std::size_t i = 0; i < d7.size(); ++i) d(static_cast<int64_t>(i + 1)) = d7[i];
    put7re(u, header, v, d, ha::seven({}), d, 1, si, "Long name of " + header, 0, e);
  }
  // VVAL(COM, REG) as the model writes it: 1..6, dimension 1 fastest.
  void put_vval(int32_t u, const std::string& header = "VVAL") {
    put_re(u, header, {1, 2, 3, 4, 5, 6}, {2, 3}, "VVAL",
           {{"COM", 'k', {"agri", "manu"}}, {"REG", 'k', {"north", "south", "east"}}});
  }

  // Was the internal-error box printed?
  static bool boxed() { return vxbas1::st.vxinternalerroroccurred != 0; }

  std::string dir;
  store values;
  vx::run_values rv;
};

}  // namespace readfix
