// Small models for the tests of the layout, the size report and the memory
// estimates: the families are filled directly through their allocators.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "run_frame/arrays.h"
#include "vxtest.h"

namespace layout {

// A coefficient: name, type "r"/"i", argument sets, post-simulation flag,
// updated-values flag.
struct coef {
  std::string name;
  std::string type;
  std::vector<int32_t> args;
  std::string post = "n";
  std::string upd = "n";
};

// A variable or equation block: name, status letter, argument sets, size
// flag and levels value.
struct obj {
  std::string name;
  std::string status;
  std::vector<int32_t> args;
  std::string flag = "y";
  int32_t lev = 0;
};

inline void expect_clean(const vx::ftext& e) { ASSERT_EQ(vx::rtrim(e), "") << e.str(); }

// Sets of the given sizes; NSS subsets.
inline void sets(const std::vector<int32_t>& sizes, int32_t nss = 0) {
  vx::ftext e(70);
  kxinc5::allst("p", static_cast<int32_t>(sizes.size()), e);
  kxinc5::allss("p", nss, e);
  expect_clean(e);
  kxinc5::st.numst = static_cast<int32_t>(sizes.size());
  kxinc5::st.numss = nss;
  for (std::size_t i = 0; i < sizes.size(); ++i) kxinc5::st.ssz(static_cast<int64_t>(i) + 1) = sizes[i];
}

inline int32_t arg_count(const auto& list) {
  int32_t n = 0;
  for (const auto& x : list) n += static_cast<int32_t>(x.args.size());
  return n;
}

// The coefficient tables, capacity at least 1 as the driver allocates them.
inline void coefficients(const std::vector<coef>& cs) {
  vx::ftext e(70);
  const int32_t n = static_cast<int32_t>(cs.size());
  kxinc1::allcs(n < 1 ? 1 : n, e);
  kxinc1::allcss(arg_count(cs) < 1 ? 1 : arg_count(cs), e);
  expect_clean(e);
  kxinc1::st.numcs = n;
  kxinc1::st.ncsstn = arg_count(cs);
  int32_t pos = 1;
  for (int32_t k = 1; k <= n; ++k) {
    const coef& c = vx::at1(cs, k);
    kxinc1::st.csnam(k).set(c.name);
    kxinc1::st.cstp(k).set(c.type);
    kxinc1::st.cspostsim(k).set(c.post);
    kxinc1::st.csiufm(k).set(c.upd);
    kxinc1::st.csnind(k) = static_cast<int32_t>(c.args.size());
    kxinc1::st.csstnp(k) = pos;
    for (int32_t s : c.args) kxinc1::st.csstn(pos++) = s;
  }
}

inline void variables(const std::vector<obj>& vs) {
  vx::ftext e(70);
  const int32_t n = static_cast<int32_t>(vs.size());
  kxinc1::allvc(n < 1 ? 1 : n, e);
  kxinc1::allvcs(arg_count(vs) < 1 ? 1 : arg_count(vs), e);
  expect_clean(e);
  kxinc1::st.numvc = n;
  kxinc1::st.nvcstn = arg_count(vs);
  int32_t pos = 1;
  for (int32_t j = 1; j <= n; ++j) {
    const obj& v = vx::at1(vs, j);
    kxinc1::st.vcnam(j).set(v.name);
    kxinc1::st.vcstat(j).set(v.status);
    kxinc1::st.vcpgch(j).set(v.flag);
    kxinc1::st.vclev(j) = v.lev;
    kxinc1::st.vcnind(j) = static_cast<int32_t>(v.args.size());
    kxinc1::st.vcstnp(j) = pos;
    for (int32_t s : v.args) kxinc1::st.vcstn(pos++) = s;
  }
}

inline void equations(const std::vector<obj>& es) {
  vx::ftext e(70);
  const int32_t n = static_cast<int32_t>(es.size());
  kxinc1::alleq(n < 1 ? 1 : n, e);
  kxinc1::alleqs(arg_count(es) < 1 ? 1 : arg_count(es), e);
  expect_clean(e);
  kxinc1::st.numeq = n;
  kxinc1::st.neqstn = arg_count(es);
  int32_t pos = 1;
  for (int32_t q = 1; q <= n; ++q) {
    const obj& x = vx::at1(es, q);
    kxinc1::st.eqnam(q).set(x.name);
    kxinc1::st.eqstat(q).set(x.status);
    kxinc1::st.eqpgch(q).set(x.flag);
    kxinc1::st.eqnind(q) = static_cast<int32_t>(x.args.size());
    kxinc1::st.eqstnp(q) = pos;
    for (int32_t s : x.args) kxinc1::st.eqstn(pos++) = s;
  }
}

}  // namespace layout
