// The sets and expressions of the tests of set expressions: a few small
// sets with their names in STEL (or on a temporary element file), and a set
// S defined by an expression written as text.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "command_file/zgbas1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/set_expressions.h"
#include "run_frame/direct_records.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_pool.h"
#include "statements/set_evaluation.h"
#include "vxtest.h"

namespace vxtest {

// The sets of the tests, in set-number order.  S, the last, is the set
// whose expression is evaluated; PRE has an expression of its own with one
// quoted name, so that S's terms and quoted names follow others.
inline const std::vector<std::pair<std::string, std::vector<std::string>>> base_sets = {
    {"A", {"a1", "a2", "a3"}},
    {"B", {"b1", "b2"}},
    {"C", {"a3", "b1", "a1"}},
    {"SUB", {"a3", "a1"}},
    {"OUT", {"a1", "zz"}},
    {"CA", {"A2"}},
    {"E", {}},
    {"PRE", {}},
};

struct SetEvaluation : vxtest::in_temp_dir {
  vx::Arr1<int32_t> ssz, elad;
  vx::TextArr stnm, stelst;
  std::map<std::string, int32_t> number;
  int32_t s = 0;  // the evaluated set
  int32_t doneok = -1, size = -1, eltun = 0, small_stacks = 0;
  vx::ftext errortype{20};
  vx::statement_site site;

  // Builds the tables for the base sets and S = EXPR (tokens separated by
  // blanks: set names, operator letters, "x" for a quoted name, #n for the
  // raw term n).  S has room for ROOM names.
  void build(std::string_view expr, int32_t room = 12) {
    zgbas1::reset();
    kxinc3::reset();
    term.clear();
    e.fill();
    const int32_t numst = static_cast<int32_t>(base_sets.size()) + 1;
    s = numst;
    ASSERT_EQ(ssz.allocate(numst), 0);
    ASSERT_EQ(elad.allocate(numst), 0);
    ASSERT_EQ(stnm.allocate(numst, 12), 0);
    ASSERT_EQ(stelst.allocate(numst, 1), 0);
    int32_t at = 1;
    std::vector<std::string> stel;
    for (std::size_t i = 0; i < base_sets.size(); ++i) {
      const auto& [name, names] = base_sets[i];
      const auto k = static_cast<int32_t>(i + 1);
      number[name] = k;
      stnm(k).set(name);
      ssz(k) = static_cast<int32_t>(names.size());
      elad(k) = at;
      for (const auto& n : names) stel.push_back(n);
      at += ssz(k);
    }
    stnm(s).set("S");
    elad(s) = at;
    ssz(s) = 0;
    kxinc3::st.mmel = at + room - 1;
    ASSERT_EQ(kxinc3::st.stel.allocate(kxinc3::st.mmel, 12), 0);
    for (std::size_t j = 0; j < stel.size(); ++j) kxinc3::st.stel(static_cast<int64_t>(j + 1)).set(stel[j]);

    std::vector<int32_t> terms = {number["A"], -3, -21};  // PRE = A u "q"
    std::vector<std::string> singles = {"q"};
    const int32_t pre_terms = 3;
    std::istringstream in{std::string(expr)};
    const std::string ops = "()ui+-\\";
    int32_t k = 0;
    for (std::string t; in >> t;) {
      if (t.size() >= 2 && t.front() == '"') {
        singles.push_back(t.substr(1, t.size() - 2));
        terms.push_back(-(zgbas1::singletonbase + ++k));
      } else if (t.front() == '#') {
        terms.push_back(std::stoi(t.substr(1)));
      } else if (t.size() == 1 && ops.find(t[0]) != std::string::npos) {
        terms.push_back(-static_cast<int32_t>(ops.find(t[0]) + 1));
      } else {
        ASSERT_TRUE(number.count(t)) << t;
        terms.push_back(number[t]);
      }
    }
    zgbas1::zgantermnsing(numst, e);
    zgbas1::zgasetexparray(static_cast<int32_t>(terms.size()), e);
    zgbas1::zgasetsingletonarray(static_cast<int32_t>(singles.size()), e);
    zgbas1::zgasetexpstack(small_stacks, e);
    ASSERT_EQ(err(), "");
    zgbas1::st.ntermssetexp(number["PRE"]) = pre_terms;
    zgbas1::st.numsetsingleton(number["PRE"]) = 1;
    zgbas1::st.ntermssetexp(s) = static_cast<int32_t>(terms.size()) - pre_terms;
    zgbas1::st.numsetsingleton(s) = k;
    for (std::size_t j = 0; j < terms.size(); ++j) zgbas1::st.setexparray(static_cast<int64_t>(j + 1)) = terms[j];
    for (std::size_t j = 0; j < singles.size(); ++j)
      zgbas1::st.setsingletonarray(static_cast<int64_t>(j + 1)).set(singles[j]);
  }

  // The stacks made anew with 2 entries each.
  void small_stacks_again() {
    zgbas1::state& z = zgbas1::st;
    for (auto* a :
         {&z.setexpstartstack, &z.setexpsizestack, &z.setexpstposstack, &z.setexpendposstack, &z.setexpopposstack})
      a->deallocate();
    z.setexpeltstack.deallocate();
    z.setexpopstack.deallocate();
    zgbas1::zgasetexpstack(1, e);
  }

  void eval(std::string_view caller = "zg", int32_t doelements = 1, int32_t justdosize = 0, int32_t msgunit = 0) {
    zgstexp(caller, s, s, s, ssz, elad, stelst, stnm, eltun, doelements, justdosize, msgunit, site, doneok, errortype,
            size, e);
  }

  // The names of S in STEL (N of them), trimmed and joined by blanks.
  std::string names(int32_t n) const {
    std::string r;
    for (int32_t j = 0; j < n; ++j) r += (j ? " " : "") + trimmed(kxinc3::st.stel(elad(s) + j));
    return trimmed(r);
  }
};

// The temporary element file of the statement parser: record n holds the
// name at position n of STEL.
struct ParserEvaluation : SetEvaluation {
  std::vector<vx::statement_site> reports;
  std::string msgpath;
  int32_t msgunit = 0;

  void on_file() {
    int32_t ok = 0;
    vxunit("new", eltun, e);
    opdir(eltun, "elements.tmp", "new", "unformatted", 12, 0, 0, ok, e);
    ASSERT_EQ(ok, 1);
    for (int32_t n = 1; n < elad(s); ++n) zpptrc(eltun, n, kxinc3::st.stel(n), e);
    kxinc3::st.stel.fill();  // the names come from the file alone
    msgunit = vxtest::temp_unit(msgpath);
    site.zpsme2 = [this](const vx::statement_site& at, vx::fstr) { reports.push_back(at); };
    site.statement = 4;
    site.position = 77;
    ASSERT_EQ(err(), "");
  }
  std::string record(int32_t n) {
    vx::ftext r(12);
    zpgtrc(eltun, n, r, e);
    return trimmed(r);
  }
};

}  // namespace vxtest
