#include "simulation_steps/complementarities.h"

#include <algorithm>
#include <limits>

#include "command_file/zgbas1.h"
#include "header_arrays/copy_close.h"
#include "header_arrays/counted_records.h"
#include "header_arrays/header_writers.h"
#include "manual_refs/vxmanref.h"
#include "model_tables/kxcomp.h"
#include "model_tables/pass_state.h"
#include "run_frame/arrays.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "simulation_setup/components.h"
#include "simulation_steps/coef_value_files.h"
#include "statements/coefficient_values.h"

namespace {

constexpr std::string_view zgcpsc_name = "ZGCPSC";

// The first n characters of a word, blank-padded.
std::string first(std::string_view s, std::size_t n) {
  std::string t(s.substr(0, std::min(n, s.size())));
  t.resize(n, ' ');
  return t;
}

// Characters a..b (1-based) of a text, blank where the text is shorter.
std::string part(std::string_view s, std::size_t a, std::size_t b) {
  std::string t;
  for (std::size_t k = a; k <= b; ++k) t += k <= s.size() ? s[k - 1] : ' ';
  return t;
}

std::string trim(std::string_view s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return std::string(vx::rtrim(s.substr(a)));
}

char status(std::string_view vcstat, int32_t v) { return vcstat[static_cast<std::size_t>(v - 1)]; }

bool in_range(int32_t v, std::size_t n) { return v >= 1 && static_cast<std::size_t>(v) <= n; }

// One bound of kind "s" or "a".
void read_bound(char kind, std::string_view text, int32_t coef, std::span<const int32_t> csdif, int32_t numcs,
                std::string_view vcstat, char which, float& value, int32_t& coefout, int32_t& var, int32_t& varc,
                vx::fstr errmes) {
  const std::string lu = which == 'l' ? "LB" : "UB";
  if (kind == 's') {
    int32_t valid = 0;
    vxchtr(trim(text), valid, value, errmes);
    if (vx::passup(errmes, zgcpsc_name)) return;
    if (valid == 0) return vx::interr(errmes, "E-Error converting " + lu + " to real", zgcpsc_name);
  } else if (kind == 'a') {
    // The coefficient number comes from the Auxiliary Table file: checked
    // before it indexes the tables.
    if (coef < 1 || coef > numcs || !in_range(coef, csdif.size()))
      return vx::interr(errmes, "E-Bound coefficient number " + std::to_string(coef) + " out of range", zgcpsc_name);
    coefout = coef;
    const int32_t d = vx::at1(csdif, coef);
    if (d > 0) {
      if (!in_range(d, vcstat.size()))
        return vx::interr(errmes, "E-Bound variable number " + std::to_string(d) + " out of range", zgcpsc_name);
      var = d;
      varc = vx::cp_condensed(vcstat, d);
    }
  } else {
    return vx::interr(errmes, std::string(which == 'l' ? "E-Unexpected CPLBT0 " : "E-Unexpected CPUBT0 ") + kind,
                      zgcpsc_name);
  }
}

}  // namespace

void zgctri(int32_t, int32_t, int32_t n, int32_t size, std::span<float> array, int32_t pos, int32_t, int32_t, int32_t,
            vx::fstr errmes) {
  errmes.fill();
  if (zgbas1::st.iszgprog == 0) return;
  zgcuvtv("zg", "cs", n, 0, size, array, pos, 0, {}, 0, errmes);
  vx::passup(errmes, "ZGCTRI");
}

void zgutv(int32_t, int32_t, int32_t n, int32_t size, std::span<float> array, int32_t pos, vx::fstr errmes) {
  errmes.fill();
  if (zgbas1::st.iszgprog == 0) return;
  zgcuvtv("zg", "cs", n, 1, size, array, pos, 0, {}, 0, errmes);
  vx::passup(errmes, "ZGUTV");
}

void zgcplv(int32_t n, int32_t pick, int32_t nc, int32_t, std::span<const float> vclev, int32_t size,
            std::span<float> work, int32_t pos, int32_t, std::span<const int32_t> csdif, int32_t, int32_t nv,
            std::string_view vcstat, std::span<const int32_t> ncomp, std::span<const int32_t> vccoef, int32_t,
            std::span<const int32_t> list, vx::fstr errmes) {
  constexpr std::string_view name = "ZGCPLV";
  errmes.fill();
  if (!in_range(n, csdif.size()))
    return vx::interr(errmes, "E-Coefficient number " + std::to_string(n) + " out of range", name);
  if (vx::at1(csdif, n) <= 0) return vx::interr(errmes, "E-Unexpected CSDIF", name);
  const int64_t room = std::min<int64_t>(size, static_cast<int64_t>(work.size()));
  if (pos < 0 || nc < 0 || int64_t{pos} + nc > room) return vx::interr(errmes, "E-DRCMX too small", name);
  if (nv < 0 || static_cast<std::size_t>(nv) > std::min({vcstat.size(), ncomp.size(), vccoef.size()}))
    return vx::interr(errmes, "E-NV " + std::to_string(nv) + " beyond the variable tables", name);
  if (pick != 0 && static_cast<std::size_t>(nc) > list.size())
    return vx::interr(errmes, "E-Component list shorter than NC " + std::to_string(nc), name);
  int64_t offset = 0;
  for (int32_t v = 1; v <= nv; ++v) {
    const char s = status(vcstat, v);
    if (s != 'c' && s != 'b') continue;
    const int32_t c = vx::at1(vccoef, v);
    if (c == 0) continue;
    if (c != n) {
      offset += vx::at1(ncomp, v);
      continue;
    }
    for (int32_t j = 1; j <= nc; ++j) {
      const int32_t k = pick != 0 ? vx::at1(list, j) : j;
      // The component must lie within this variable's run of VCLEV.
      if (k < 1 || k > vx::at1(ncomp, v) || offset + k > static_cast<int64_t>(vclev.size()))
        return vx::interr(errmes, "E-Component " + std::to_string(k) + " beyond VCLEV", name);
      vx::at1(work, int64_t{pos} + j) = vx::at1(vclev, offset + k);
    }
    return;
  }
  vx::interr(errmes, "E-VCSN not found in VCLEV", name);
}

namespace vx {

cp_action cp_decode(std::string_view action) {
  if (first(action, 3) == "acc") return cp_action::acc;
  if (first(action, 8) == "end-step") return cp_action::end_step;
  if (first(action, 10) == "end-subint") return cp_action::end_subint;
  if (first(action, 3) == "end") return cp_action::end;
  if (first(action, 10) == "rep-states") return cp_action::rep_states;
  return cp_action::none;
}

int32_t cp_condensed(std::string_view vcstat, int32_t v) {
  if (!in_range(v, vcstat.size())) return 0;
  return static_cast<int32_t>(std::count(vcstat.begin(), vcstat.begin() + v, 'c'));
}

cp_bounds cp_read_bounds(std::string_view cpchar, int32_t lbcoef, int32_t ubcoef, std::span<const int32_t> csdif,
                         int32_t numcs, std::string_view vcstat, fstr errmes) {
  errmes.fill();
  cp_bounds b;
  b.bound = part(cpchar, 1, 1)[0];
  b.lbkind = part(cpchar, 2, 2)[0];
  b.ubkind = part(cpchar, 3, 3)[0];
  b.name = part(cpchar, 4, 23);
  b.lower = b.bound == 'L' || b.bound == 'B';
  b.upper = b.bound == 'U' || b.bound == 'B';
  if (b.lower) {
    read_bound(b.lbkind, part(cpchar, 24, 43), lbcoef, csdif, numcs, vcstat, 'l', b.lbvalue, b.lbcoef, b.lbvar,
               b.lbvarc, errmes);
    if (isE(errmes)) return b;
  }
  if (b.upper)
    read_bound(b.ubkind, part(cpchar, 44, 63), ubcoef, csdif, numcs, vcstat, 'u', b.ubvalue, b.ubcoef, b.ubvar,
               b.ubvarc, errmes);
  return b;
}

void cp_check_condensed(int32_t var, int32_t exp, int32_t dum, const cp_bounds& b, int32_t lbdiff, int32_t ubdiff,
                        std::string_view vcstat, fstr errmes) {
  errmes.fill();
  bool ok = true;
  auto need = [&](int32_t v, bool backsolved_ok) {
    if (!ok) return;
    if (!in_range(v, vcstat.size())) {
      interr(errmes, "E-Variable number " + std::to_string(v) + " out of range", zgcpsc_name);
      ok = false;
      return;
    }
    const char s = status(vcstat, v);
    if (s != 'c' && !(backsolved_ok && s == 'b')) ok = false;
  };
  need(var, false);
  need(exp, false);
  need(dum, false);
  if (b.lower && b.lbvar > 0) {
    need(b.lbvar, true);
    need(lbdiff, false);
  }
  if (b.upper && b.ubvar > 0) {
    need(b.ubvar, true);
    need(ubdiff, false);
  }
  if (isE(errmes) || ok) return;
  vxto1("\\n A variable associated with a complementarity is \\n%t", "    not in the condensed system.", 0, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  interr(errmes, "E-Var assoc with complementarity not in condensed", zgcpsc_name);
}

void cp_check_closure(std::string_view name, std::string_view varname, std::string_view expname,
                      std::string_view dumname, std::span<const int32_t> list, int32_t nc, int32_t varoff,
                      int32_t expoff, int32_t dumoff, std::string_view cpxnap, std::string_view cpshap, fstr errmes) {
  errmes.fill();
  // A letter beyond the string counts as not "n" / not "y": the caller's
  // offsets come from the same condensed system as the strings.
  auto letter = [](std::string_view s, int64_t p) {
    return p >= 1 && p <= static_cast<int64_t>(s.size()) ? s[p - 1] : ' ';
  };
  const std::string nm(rtrim(name));
  int32_t nx = 0, ne = 0, nd = 0;
  for (int32_t j = 1; j <= nc && static_cast<std::size_t>(j) <= list.size(); ++j)
    if (letter(cpxnap, int64_t{varoff} + at1(list, j)) != 'n') ++nx;
  for (int32_t j = 1; j <= nc; ++j) {
    if (letter(cpxnap, int64_t{expoff} + j) != 'n') ++ne;
    if (letter(cpshap, int64_t{dumoff} + j) == 'y') ++nd;
  }
  if (nx > 0) {
    vxto1("\\n \\%\\% Complementarity %t. All components of the", nm, 0, errmes);
    if (passup(errmes, zgcpsc_name)) return;
    vxto2("\\n  variable %t relevant to this complementarity must be %t.",
          "\\n However, %i such components are exogenous.", rtrim(varname), "endogenous", nx, 0, errmes);
    if (passup(errmes, zgcpsc_name)) return;
  }
  if (ne > 0) {
    vxto1("\\n \\%\\% Complementarity %t. All components of the", nm, 0, errmes);
    if (passup(errmes, zgcpsc_name)) return;
    vxto2("\\n  complementarity expression variable %t must be %t.", "\\n However, %i components are exogenous.",
          rtrim(expname), "endogenous", ne, 0, errmes);
    if (passup(errmes, zgcpsc_name)) return;
  }
  if (nd > 0) {
    vxto1("\\n \\%\\% Complementarity %t. No components of the", nm, 0, errmes);
    if (passup(errmes, zgcpsc_name)) return;
    vxto2("\\n  complementarity dummy variable %t can be %t.", "\\n However, %i components are shocked.",
          rtrim(dumname), "shocked", nd, 0, errmes);
    if (passup(errmes, zgcpsc_name)) return;
  }
  if (nx + ne + nd > 0) fail(errmes, "E-Problem with closure/shocks and complementarities", zgcpsc_name);
}

void cp_element_order(std::string_view name, std::string_view what, std::string_view coefname, int32_t narg,
                      fstr errmes) {
  errmes.fill();
  std::string text = std::string(what) + " \"" + std::string(rtrim(coefname));
  text.resize(60, ' ');
  vxtog("t", 0, "\\n \\%\\% Complementarity \"%t\".", "\\n  The Complementarity statement ranges over %i sets.",
        "\\n  The Complementarity %t\" has %i arguments.", rtrim(name), text, " ", narg, narg, 0.0f, 0.0f, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  vxtog("t", 0, " For at least one of these %i sets, the elements are not",
        "\\n  in the same order as the elements of the\\n  %t %t.", "\\n Unfortunately, this is not allowed.",
        "corresponding argument of the Complementarity", what, " ", narg, 0, 0.0f, 0.0f, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  vxmanref::manreftt("vxk2.4.14", " ", errmes);
  if (passup(errmes, zgcpsc_name)) return;
  vxto1(" [However, it should be easy for you to change the order\\n%t", "  of the elements in the relevant subset.]",
        0, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  fail(errmes, "E-Element order problem for a Complementarity", zgcpsc_name);
}

void cp_alloc_cpcst(std::string_view vcstat, std::span<const int32_t> cvcncp, fstr errmes) {
  errmes.fill();
  auto& kc = kxcomp::st;
  if (kc.cpcst.allocated()) return;
  int64_t n = 0;
  for (int32_t i = 1; i <= kc.numcp; ++i) {
    // The variable number comes from the Auxiliary Table file.
    const int32_t v = kc.cpint(4, i);
    const int32_t c = cp_condensed(vcstat, v);
    if (c < 1 || status(vcstat, v) != 'c' || static_cast<std::size_t>(c) > cvcncp.size())
      return interr(errmes, "E-Expression variable " + std::to_string(v) + " not condensed", zgcpsc_name);
    n += at1(cvcncp, c);
  }
  if (n > std::numeric_limits<int32_t>::max() || kc.cpcst.allocate(n, ' ') != 0) {
    vxaerr(5014, errmes);
    return (void)passup(errmes, zgcpsc_name);
  }
  kc.dcpcst = static_cast<int32_t>(n);
}

void cp_closure_strings(int32_t numcvc, std::span<const int32_t> cvcncp, int32_t nctot, std::span<const int32_t> excmp,
                        std::span<const int32_t> exlst, std::span<const int32_t> shcomp, std::span<const int32_t> shlst,
                        fstr cpxnap, fstr cpshap, fstr errmes) {
  errmes.fill();
  ssltc('x', 'n', excmp, exlst, cvcncp, nctot, numcvc, cpxnap.len(), 1, cpxnap, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  ssltc('y', 'n', shcomp, shlst, cvcncp, nctot, numcvc, cpshap.len(), 1, cpshap, errmes);
  passup(errmes, zgcpsc_name);
}

void cp_values(cp_action a, const cp_memories& m, int32_t n, int32_t rst, int32_t ust, std::span<const int32_t> list,
               int32_t nc, std::span<float> pre, std::span<float> post, std::string_view csdifmsg, fstr errmes) {
  errmes.fill();
  if (!in_range(n, m.csdif.size()))
    return interr(errmes, "E-Coefficient number " + std::to_string(n) + " out of range", zgcpsc_name);
  if (nc < 0 || static_cast<std::size_t>(nc) > pre.size() || static_cast<std::size_t>(nc) > post.size() ||
      (!list.empty() && static_cast<std::size_t>(nc) > list.size()))
    return interr(errmes, "E-NC " + std::to_string(nc) + " beyond the work vectors", zgcpsc_name);
  const int32_t d = at1(m.csdif, n);
  if (d < 0) return interr(errmes, csdifmsg, zgcpsc_name);
  auto comp = [&](int32_t j) -> int64_t { return list.empty() ? j : at1(list, j); };
  // Copies from MEM, value k of the coefficient at START + k - 1.
  auto take = [&](std::span<const float> mem, int32_t start, std::span<float> out, std::string_view what) {
    for (int32_t j = 1; j <= nc; ++j) {
      const int64_t p = int64_t{start} + comp(j) - 1;
      if (p < 1 || p > static_cast<int64_t>(mem.size())) {
        interr(errmes, "E-Position " + std::to_string(p) + " beyond " + std::string(what), zgcpsc_name);
        return false;
      }
      at1(out, j) = at1(mem, p);
    }
    return true;
  };
  if (d == 0) {
    if (!take(m.rcmem, rst, pre, "RCMEM")) return;
    std::copy_n(pre.begin(), nc, post.begin());
    return;
  }
  if (a == cp_action::acc || a == cp_action::end_subint || a == cp_action::end) {
    zgcplv(n, list.empty() ? 0 : 1, nc, 0, m.vclev, nc, pre, 0, 0, m.csdif, 0, m.nv, m.vcstat, m.ncomp, m.vccoef, 0,
           list, errmes);
    if (passup(errmes, zgcpsc_name)) return;
  } else if (!take(m.rcmem, rst, pre, "RCMEM")) {
    return;
  }
  if (a == cp_action::acc || a == cp_action::end_step)
    take(m.ucmem, ust, post, "UCMEM");
  else if (a == cp_action::end_subint || a == cp_action::end)
    take(m.ucmemextrap, ust, post, "UCMEMEXTRAP");
}

void cp_headers(cp_action a, int32_t nsubint, int32_t autoacc, int32_t& hdrdone, fstr errmes) {
  errmes.fill();
  hdrdone = 0;
  if (a == cp_action::end_subint) {
    if (nsubint > 1 || autoacc != 0) {
      vxto1("\\n Summary of state changes after accurate\\n%s:\\n", "   run for this subinterval", 0, errmes);
      if (passup(errmes, zgcpsc_name)) return;
      hdrdone = 1;
    }
  } else if (a == cp_action::end) {
    vxto("\\n Summary of state changes over whole simulation:\\n", errmes);
    passup(errmes, zgcpsc_name);
  } else if (a == cp_action::rep_states) {
    vxto2c("\\n In order to analyse this singularity problem, you may need", "\\n  to know the effective closure.", " ",
           " ", errmes);
    if (passup(errmes, zgcpsc_name)) return;
    vxto2c(" Because complementarity state changes affect this, below",
           "\\n  we list the pre-step states for all complementarities.\\n", " ", " ", errmes);
    passup(errmes, zgcpsc_name);
  }
}

void cp_rep_states_end(fstr errmes) {
  errmes.fill();
  vxto2c("\\n End of pre-step state information which you may need",
         "\\n  in order to analyse this singularity problem.", " ", " ", errmes);
  if (passup(errmes, zgcpsc_name)) return;
  vxto("\\n ** Earlier fatal error because LHS matrix is singular.", errmes);
  if (passup(errmes, zgcpsc_name)) return;
  vxto2c(" Search the LOG file from the top looking for \"singular\" in",
         "\\n  order to find the start of this very %t. **\\n", "long error message", " ", errmes);
  passup(errmes, zgcpsc_name);
}

std::string cp_header(int32_t i) {
  std::string h = std::to_string(i);
  if (h.size() < 3) h.insert(0, 3 - h.size(), '0');
  if (i < 0 || i > 999) h = "***";  // what an I3.3 edit writes for a number it cannot hold
  return "C" + h;
}

std::string cp_coefname(std::string_view name) { return part(name, 1, 12); }

std::string cp_longname(std::string_view name) {
  std::string l = "Complementarity " + part(name, 1, 20);
  l.resize(70, ' ');
  return l;
}

std::vector<std::string> cp_cpinfo(bool lower, bool upper, bool debug181) {
  std::vector<std::string> e;
  if (debug181) {
    e = {"VAR-PRE", "EXP-PRE"};
    if (lower) e.emplace_back("LB-PRE");
    if (upper) e.emplace_back("UB-PRE");
    e.emplace_back("STATE-PRE");
    e.emplace_back("VAR-POST");
    e.emplace_back("EXP-POST");
    if (lower) e.emplace_back("LB-POST");
    if (upper) e.emplace_back("UB-POST");
    e.emplace_back("STATE-POST");
  } else {
    e = {"STATE-PRE", "STATE-POST", "VAR-PRE", "VAR-POST", "EXP-PRE", "EXP-POST"};
    if (lower) {
      e.emplace_back("LB-PRE");
      e.emplace_back("LB-POST");
    }
    if (upper) {
      e.emplace_back("UB-PRE");
      e.emplace_back("UB-POST");
    }
  }
  for (auto& s : e) s.resize(12, ' ');
  return e;
}

void cp_write_slc(int32_t unit, int32_t i, std::string_view name, const cp_sets& s, bool lower, bool upper,
                  bool debug181, std::span<const float> values, fstr errmes) {
  errmes.fill();
  if (s.narg > 6) return interr(errmes, "E-ACDIM=7 so cannot write CPINFO to SLC file", zgcpsc_name);
  if (s.narg < 0 || static_cast<std::size_t>(s.narg) > s.sets.size())
    return interr(errmes, "E-NARG " + std::to_string(s.narg) + " beyond the sets given", zgcpsc_name);
  const auto info = cp_cpinfo(lower, upper, debug181);
  const auto ninfo = static_cast<int32_t>(info.size());
  // The room of the element names: the elements of all the sets plus 10.
  int64_t room = 10;
  for (int32_t k = 1; k <= s.narg; ++k) {
    const int32_t st = at1(s.sets, k);
    if (!in_range(st, s.ssz.size()) || st > s.stnm->size() || st > s.stelst->size() || !in_range(st, s.elad.size()))
      return interr(errmes, "E-Set number " + std::to_string(st) + " out of range", zgcpsc_name);
    room += std::max(at1(s.ssz, st), 0);
  }
  TextArr setname(7, 12), status(7, 1), names(room, 12);
  std::vector<int32_t> argint(7, 0), elpos(7, 1);
  ha::dims7 ext(1);
  int64_t nel = 0;
  auto put = [&](std::string_view e) {
    if (nel + 1 > room) {
      interr(errmes, "E-Element names beyond their room " + std::to_string(room), zgcpsc_name);
      return false;
    }
    names(++nel).set(e);
    return true;
  };
  int64_t nc = 1;
  for (int32_t k = 1; k <= s.narg; ++k) {
    const int32_t st = at1(s.sets, k);
    const int32_t n = std::max(at1(s.ssz, st), 0);
    setname(k).set((*s.stnm)(st));
    status(k).set((*s.stelst)(st));
    argint[static_cast<std::size_t>(k - 1)] = st;
    ext(k) = n;
    nc *= n;
    elpos[static_cast<std::size_t>(k - 1)] = static_cast<int32_t>(nel + 1);
    if ((*s.stelst)(st).substr(0, 1) == "k") {
      const int32_t a = at1(s.elad, st);
      for (int32_t j = 0; j < n; ++j) {
        if (a + j < 1 || a + j > s.stel->size())
          return interr(errmes, "E-Element address " + std::to_string(a + j) + " out of range", zgcpsc_name);
        if (!put((*s.stel)(a + j))) return;
      }
    }
  }
  const int32_t last = s.narg + 1;
  setname(last).set("$CPINFO");
  status(last).set("k");
  ext(last) = ninfo;
  elpos[static_cast<std::size_t>(last - 1)] = static_cast<int32_t>(nel + 1);
  for (const auto& e : info)
    if (!put(e)) return;
  if (static_cast<int64_t>(values.size()) < nc * ninfo)
    return interr(errmes, "E-SLC values fewer than " + std::to_string(nc * ninfo), zgcpsc_name);
  ha::dims7 ld(1);
  for (int32_t k = 1; k <= 7; ++k) ld(k) = std::max(ext(k), 1);
  const std::string coefname = cp_coefname(name);
  ha::setinfo si;
  si.dimflag = 1;
  si.acdim = last;
  si.coefname = coefname;
  si.eltflag = 1;
  si.stname = &setname;
  si.stelst = &status;
  si.argint = std::span<const int32_t>(argint.data(), 7);
  si.elad = std::span<const int32_t>(elpos.data(), 7);
  si.mmel = static_cast<int32_t>(room);
  si.stel = &names;
  put7re(unit, cp_header(i), values, ld, ha::dims7(1), ext, 1, si, cp_longname(name), 0, errmes);
  passup(errmes, zgcpsc_name);
}

int64_t cp_size(std::span<const int32_t> sizes, bool padded) {
  // The largest work array is 10 values per padded component.
  constexpr int64_t limit = std::numeric_limits<int32_t>::max() / 10;
  int64_t n = 1;
  for (const int32_t s : sizes) {
    const int64_t f = padded ? std::max<int64_t>(s, 1) : std::max<int64_t>(s, 0);
    n *= f;
    if (n > limit) return -1;
  }
  return n;
}

void cp_verdict(int32_t anyproblem, int32_t accurate, int32_t autoacc, int32_t& subintok, int32_t keepsln,
                fstr errmes) {
  errmes.fill();
  if (anyproblem == 0) return;
  if (autoacc != 0) {
    subintok = 0;
    vxto1("\\n [Because of errors reported earlier, %t.]\\n", "will reduce subinterval length", 0, errmes);
    passup(errmes, zgcpsc_name);
    return;
  }
  int32_t one = 1;
  if (accurate != 0) {
    if (cplog6::st.w(1) != 0) {
      vxto1("\\n \\%\\% Stopping because of errors reported earlier\\n%t.",
            "    with the accurate complementarity simulation", 0, errmes);
      if (passup(errmes, zgcpsc_name)) return;
      if (keepsln != 0) {
        vxto("\\n  [Keeping Solution file to help you anlayse the problem.]", errmes);
        if (passup(errmes, zgcpsc_name)) return;
      }
      return fail(errmes, "E-Problem with accurate simulation", zgcpsc_name);
    }
    vxto1("\\n \\%\\%WARNING. Not stopping despite errors noted earlier\\n%t.",
          "    with the accurate complementarity simulation", 0, errmes);
    if (passup(errmes, zgcpsc_name)) return;
    vxwrn("in", one);
    errmes.set("W-Problem with accurate simulation");
    return;
  }
  const std::string stmt = "\"complementarity do_approx_run = no ;\"";
  const std::string rerun = "from your Command file and then rerun the simulation.";
  if (cplog6::st.w(1) != 0) {
    vxto("\\n \\%\\% Stopping because of state changes reported earlier.", errmes);
    if (passup(errmes, zgcpsc_name)) return;
    vxto2c("\\n \\%\\% You should remove the statement\\n   %t\\n    %t", "\\x", stmt, rerun, errmes);
    if (passup(errmes, zgcpsc_name)) return;
    return fail(errmes, "E-Need to do approx and accurate runs", zgcpsc_name);
  }
  vxto("\\n\\%\\%WARNING Not stopping despite state changes noted earlier", errmes);
  if (passup(errmes, zgcpsc_name)) return;
  vxto2c("\\n \\%\\% Maybe you should remove the statement\\n   %t\\n    %t", "\\x", stmt, rerun, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  vxwrn("in", one);
  errmes.set("W-Need to do approx and accurate runs");
}

void cp_close_slc(int32_t slcopen, fstr errmes) {
  errmes.fill();
  if (slcopen != 0) {
    const int32_t unit = zgslc1::st.w(1);
    if (zgslc2::st.w(1) == 0) {
      vxfnrp("SLC file", unit, errmes);
      if (passup(errmes, zgcpsc_name)) return;
      clnwhf(unit, "keep", errmes);
      if (passup(errmes, zgcpsc_name)) return;
      zgslc1::st.w(3) = 1;
    } else {
      vxto("Closing and deleting new SLC file", errmes);
      if (passup(errmes, zgcpsc_name)) return;
      clseq(unit, "delete", errmes);
      if (passup(errmes, zgcpsc_name)) return;
    }
  }
  zgslc1::st.w(2) = 0;
}

void cp_write_shci(int32_t swku, std::span<const float> shock, int32_t tshock, int32_t maxrec, fstr errmes) {
  errmes.fill();
  if (tshock < 0 || static_cast<std::size_t>(tshock) > shock.size())
    return interr(errmes, "E-Shock count " + std::to_string(tshock) + " beyond the shock values", zgcpsc_name);
  vxrew(swku, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  ftext lead(4);
  posfil(swku, "SHCI", lead, errmes);
  if (passup(errmes, zgcpsc_name)) return;
  wr1r1b(swku, static_cast<int32_t>(shock.size()), shock, 1, tshock, maxrec, "    ", errmes);
  passup(errmes, zgcpsc_name);
}

}  // namespace vx
