// The fixture of the statement-parser tests: extra statements stored from
// real Command-file text through the Command-file reader, a small model put
// straight into the model tables, and the terminal lines and the INF-file
// lines captured apart.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "command_file/cmf_test_fixture.h"
#include "command_file/statement_queries.h"
#include "command_file/vxcm.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "run_frame/direct_records.h"
#include "run_frame/strings.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "statement_parser/reader.h"
#include "statement_parser/zpsdec.h"
#include "vxtest.h"

namespace parsetest {

using strings = std::vector<std::string>;
using vxtest::trimmed;

struct file_spec {
  std::string name;
  std::string typ = "old";  // "old", "new", "wuv"
  char fm = 'h';            // "h", "t", "g"
};
struct set_spec {
  std::string name;
  strings elements;
  char type = 'n';    // "n", "i"
  char status = 'k';  // element status
  char postsim = 'n';
};
struct subset_spec {
  std::string small, big;
  char postsim = 'n';
};
struct coef_spec {
  std::string name;
  strings args;  // the argument sets
  char type = 'r';
  char csas = 'a';
  int32_t csow = 0, csdif = 0;
  char postsim = 'n';
};
struct data_spec {  // a READ or a WRITE
  std::string file, header;
};
struct model {
  std::vector<file_spec> files;
  std::vector<set_spec> sets;
  std::vector<subset_spec> subsets;
  std::vector<coef_spec> coefs;
  std::vector<data_spec> reads, writes;
  int32_t room = 4;  // free entries behind the model's own in every table
};

class parser_case : public cmftest::cmf_case {
 protected:
  void SetUp() override {
    cmftest::cmf_case::SetUp();
    open_inf();
  }

  // The INF file of the check on a unit of its own.
  void open_inf() {
    units1::st.infun = vxtest::temp_unit(infpath);
    inf_seen = 0;
  }

  // Puts the model into the module tables; NUMFL is the number of files.
  // Element names go to STEL and to a temporary element file (units1 el2un).
  void build(const model& m) {
    vx::ftext e(70);
    const auto n = [&m](std::size_t k) { return static_cast<int32_t>(k) + m.room; };
    kxinc5::allfl(n(m.files.size()), e);
    kxinc5::allst("p", n(m.sets.size()), e);
    kxinc5::allss("p", n(m.subsets.size()), e);
    kxinc5::allwr(n(m.writes.size()), e);
    kxinc5::allig(n(0), e);
    kxinc1::allcs(n(m.coefs.size()), e);
    kxinc1::allrd(n(m.reads.size()), e);
    ASSERT_EQ(trimmed(e), "");
    kxinc5::state& k = kxinc5::st;
    kxinc1::state& c = kxinc1::st;
    numfl = static_cast<int32_t>(m.files.size());
    for (int32_t f = 1; f <= numfl; ++f) {
      const file_spec& s = m.files[static_cast<std::size_t>(f - 1)];
      k.fllnam(f).set(s.name);
      k.fltyp(f).set(s.typ);
      k.flfm(f).set(std::string(1, s.fm));
      k.flstat(f).set("u");
    }
    int32_t nel = 0;
    for (const set_spec& s : m.sets) nel += static_cast<int32_t>(s.elements.size());
    kxinc3::allel("p", nel + 12 * m.room, e);
    ASSERT_EQ(trimmed(e), "");
    int32_t ok = 0;
    vxunit("new", units1::st.el2un, e);
    opdir(units1::st.el2un, "elements.tmp", "new", "unformatted", 12, 0, 0, ok, e);
    ASSERT_EQ(ok, 1);
    k.numst = static_cast<int32_t>(m.sets.size());
    int32_t at = 1;
    for (int32_t s = 1; s <= k.numst; ++s) {
      const set_spec& d = m.sets[static_cast<std::size_t>(s - 1)];
      k.stnm(s).set(d.name);
      k.sttp(s).set(std::string(1, d.type));
      k.stelst(s).set(std::string(1, d.status));
      k.stpostsim(s).set(std::string(1, d.postsim));
      k.ssz(s) = k.szub(s) = static_cast<int32_t>(d.elements.size());
      k.elad(s) = at;
      for (const std::string& el : d.elements) {
        kxinc3::st.stel(at).set(el);
        zpptrc(units1::st.el2un, at, kxinc3::st.stel(at), e);
        ++at;
      }
    }
    zgtpei::st.tpstel() = at - 1;
    k.numss = static_cast<int32_t>(m.subsets.size());
    for (int32_t s = 1; s <= k.numss; ++s) {
      const subset_spec& d = m.subsets[static_cast<std::size_t>(s - 1)];
      k.ssltsn(s) = set_no(d.small);
      k.ssbgsn(s) = set_no(d.big);
      k.sspostsim(s).set(std::string(1, d.postsim));
    }
    nssbfi::st.nssbfi = k.numss;
    int32_t nargs = 0;
    for (const coef_spec& d : m.coefs) nargs += static_cast<int32_t>(d.args.size());
    kxinc1::allcss(nargs + 7 * m.room, e);
    ASSERT_EQ(trimmed(e), "");
    c.numcs = static_cast<int32_t>(m.coefs.size());
    int32_t arg = 0;
    for (int32_t s = 1; s <= c.numcs; ++s) {
      const coef_spec& d = m.coefs[static_cast<std::size_t>(s - 1)];
      c.csnam(s).set(d.name);
      c.cstp(s).set(std::string(1, d.type));
      c.csas(s).set(std::string(1, d.csas));
      c.cspostsim(s).set(std::string(1, d.postsim));
      c.csow(s) = d.csow;
      c.csdif(s) = d.csdif;
      c.csnind(s) = static_cast<int32_t>(d.args.size());
      c.csstnp(s) = arg + 1;
      for (const std::string& a : d.args) c.csstn(++arg) = set_no(a);
    }
    c.ncsstn = arg;
    c.numrd = static_cast<int32_t>(m.reads.size());
    for (int32_t r = 1; r <= c.numrd; ++r) {
      c.rdfln(r) = file_no(m.reads[static_cast<std::size_t>(r - 1)].file);
      c.rdhd(r).set(m.reads[static_cast<std::size_t>(r - 1)].header);
    }
    k.numwr = static_cast<int32_t>(m.writes.size());
    for (int32_t w = 1; w <= k.numwr; ++w) {
      k.wrfln(w) = file_no(m.writes[static_cast<std::size_t>(w - 1)].file);
      k.wrhd(w).set(m.writes[static_cast<std::size_t>(w - 1)].header);
    }
    ASSERT_EQ(trimmed(e), "");
  }

  static int32_t number_in(const vx::TextArr& names, int32_t count, const std::string& name) {
    for (int32_t i = 1; i <= count; ++i)
      if (vx::same(names(i), name)) return i;
    ADD_FAILURE() << "no object " << name;
    return 0;
  }
  static int32_t set_no(const std::string& name) { return number_in(kxinc5::st.stnm, kxinc5::st.numst, name); }
  static int32_t coef_no(const std::string& name) { return number_in(kxinc1::st.csnam, kxinc1::st.numcs, name); }
  int32_t file_no(const std::string& name) const { return number_in(kxinc5::st.fllnam, numfl, name); }

  // Stores the Command file's statements (the store made anew).
  void load(const std::string& cmf) {
    vxcm::reset();
    ASSERT_EQ(read(cmf), "") << out();
    clear_output();
  }

  // Statement I ready to be parsed: the reading position behind its
  // keyword and the statement good so far, as the check sets them.
  vx::statement_context begin(int32_t i) {
    const std::string_view first =
        vx::cm_first_word(i, vxcm::st.mmcmch, vxcm::st.cmch, vxcm::st.mmcm, vxcm::st.cmst, vxcm::st.cmen, vxcm::st.ncm);
    zpsdec::st.rdcpos = std::abs(vxcm::st.cmst(i)) + zpsll(first);
    zpsdec::st.vxok = 1;
    clear_output();
    return vx::statement_context{i, vxcm::st.cmen(i), 1};
  }
  // The Command file of the one statement TEXT, ready to be parsed.
  vx::statement_context statement(const std::string& text) {
    load(text);
    return begin(1);
  }

  void clear_output() {
    term.clear();
    inf_seen = inf_all().size();
  }
  // The lines written to the INF file since the output was last cleared.
  strings inf_lines() const {
    strings v;
    std::istringstream in(inf_all().substr(inf_seen));
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }
  strings term_lines() const { return term.lines; }

  // The error counts and flags.
  struct counts {
    int32_t nsyer, nsmer, allok, vxok;
    bool operator==(const counts&) const = default;
  };
  static counts flags() { return {zpsdec::st.nsyer, zpsdec::st.nsmer, pflgl::st.allok, zpsdec::st.vxok}; }

  int32_t numfl = 0;
  std::string infpath;

 private:
  std::string inf_all() const {
    if (vxfiles::unitfile* f = vxfiles::find(units1::st.infun)) std::fflush(f->fp);
    return vxtest::read_file(infpath);
  }
  std::size_t inf_seen = 0;
};

// Every token of the statement to its end: "kind text" (text trimmed).
inline strings all_tokens(const vx::statement_context& ctx, vx::fstr e, std::vector<int32_t>* positions = nullptr) {
  strings v;
  vx::token t;
  for (int32_t k = 0; k < 200; ++k) {
    vx::next_token(ctx, t, e);
    v.push_back(std::string(1, t.kind) + " " + trimmed(t.word()));
    if (positions) positions->push_back(t.pos);
    if (t.kind == 'f' || t.kind == 'e' || vx::isE(e)) break;
  }
  return v;
}

}  // namespace parsetest
