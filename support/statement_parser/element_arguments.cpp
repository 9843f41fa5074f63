/*
 * Resolves a quoted element, or checks the set of an index, against the set an object expects in
 * an argument place. For a fixed set the element file is scanned record by record. For a run-time
 * set the element has to become a one-element set, so the code looks for one already inside the
 * expected set, then for one anywhere, and creates one last. The index check compares set types,
 * element statuses, stems and subset declarations, and only reports. Both rely on the current
 * post-simulation flag being set beforehand, and pass failures on through the error text.
 */
#include "statement_parser/element_arguments.h"

#include <algorithm>
#include <string>
#include <vector>

#include "manual_refs/vxmanref.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "run_frame/direct_records.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "statements/subset_chain.h"

using vx::fstr;

namespace {

// Buffers for element records and the set names built here share this length, so an element is
// compared and stored by its first 12 characters at most.
constexpr int32_t element_len = 12;

// The smallest room of a subset-chain search: a chain has at most one edge
// per declared subset.
constexpr int32_t element_min_chain = 200;

// Element statuses of sets whose names are known only when the program runs.
bool run_time(char status) { return std::string_view("r=EpRF").find(status) != std::string_view::npos; }

// The name of a set of one element made for ELEMENT: "S@" and the element,
// or, when a set bears that name already, the template "S@xxxxx" whose tail
// takes the first counter that no set bears.  Empty when none is free.
std::string one_element_name(std::string_view element, fstr errmes) {
  const kxinc5::state& k = kxinc5::st;
  // An error during the lookup also counts as taken. No name is then returned by mistake: the
  // counter loop stops on the error and the result is empty, which is why the caller tests the
  // error text before it tests for an empty name.
  const auto taken = [&](const std::string& name) {
    int32_t found = 0, at = 0;
    gicfd(name, static_cast<int32_t>(k.stnm.size()), k.stnm, 1, k.numst, found, at, errmes);
    return found != 0 || vx::isE(errmes);
  };
  // The prefix uses two of the 12 characters, so only the first 10 of the element survive. Two
  // 12-character elements that differ only in their last two characters therefore give the same
  // name, and the second one needs the counter form.
  std::string name = ("S@" + std::string(vx::rtrim(element))).substr(0, element_len);
  if (!taken(name)) return name;
  // The digits overwrite the tail of the seven-character template: 7 gives "S@xxxx7" and 12345
  // gives "S@12345". Five x's are the reason for the limit of 99999.
  for (int32_t n = 1; n <= 99999 && !vx::isE(errmes); ++n) {
    const std::string digits = std::to_string(n);
    name = "S@xxxxx";
    name.replace(name.size() - digits.size(), digits.size(), digits);
    if (!taken(name)) return name;
  }
  return {};
}

// The report of a semantic error with its lines.
struct reporter {
  int32_t pos;
  const vx::statement_context& ctx;
  fstr errmes;
  // Each reporting call returns whether the error text is still clear, so callers can chain the
  // lines with && and stop at the first failure.
  bool report() {
    zpsme2(zpsdec::st.rdlno, pos, ctx, errmes);
    return !vx::isE(errmes);
  }
  bool line(std::string_view f1, std::string_view f2 = "\\x", std::string_view t1 = " ", std::string_view t2 = " ") {
    if (!vx::isE(errmes)) vx::parser_line(f1, f2, t1, t2, 0, 0, errmes);
    return !vx::isE(errmes);
  }
  bool line3(std::string_view f1, std::string_view f2, std::string_view t1, std::string_view t2, std::string_view t3) {
    const int32_t unit = units1::st.infun;
    if (!vx::isE(errmes)) vxtog(unit != 0 ? "b" : "t", unit, f1, f2, "\\x", t1, t2, t3, 0, 0, 0.0f, 0.0f, errmes);
    return !vx::isE(errmes);
  }
  void manual(std::string_view topic) {
    if (!vx::isE(errmes)) vxmanref::manreftt(topic, " ", errmes);
  }
};

// The subset relation SMALL in BIG added with its statement-list entry.
void add_subset(int32_t small, int32_t big, fstr errmes) {
  kxinc5::state& k = kxinc5::st;
  // Both room checks come before either counter moves, so a full table leaves the subset count and
  // the statement list as they were.
  incpar(k.numss + 1, k.mmnss, "MMNSS", errmes);
  if (vx::isE(errmes)) return;
  incpar(k.numig + 1, k.mmnig, "MMNIG", errmes);
  if (vx::isE(errmes)) return;
  const int32_t s = ++k.numss;
  k.ssltsn(s) = small;
  k.ssbgsn(s) = big;
  k.ssenhd(s).fill();
  k.ssenfn(s) = 0;
  k.sspostsim(s).set(std::string(1, zpsdec::st.currentpostsim));
  k.igtp(++k.numig).set("ss");
}

// A new set whose one element is ELEMENT, of the type of set XSET.
int32_t add_one_element_set(std::string_view element, int32_t xset, fstr errmes) {
  constexpr std::string_view me = "ZPSCEN";
  kxinc5::state& k = kxinc5::st;
  incpar(k.numst + 1, k.mmnst, "MMNST", errmes);
  if (vx::isE(errmes)) return 0;
  incpar(k.numig + 1, k.mmnig, "MMNIG", errmes);
  if (vx::isE(errmes)) return 0;
  const std::string name = one_element_name(element, errmes);
  if (vx::isE(errmes)) return 0;
  if (name.empty()) {
    vx::parser_line(" Too many elements of run-time sets used in ZEPLA Input file", errmes);
    if (!vx::isE(errmes)) vx::fail(errmes, "E - Element set names exhausted", me);
    return 0;
  }
  // A reference into the shared state: raising it below moves the element file's end for everyone
  // who appends to it.
  int32_t& tpei = zgtpei::st.tpstel();
  vx::ftext el(element_len);
  el = element;
  // The record is written past the current end before any counter is raised. If the write fails,
  // no set exists and the next attempt uses the same record.
  zpptrc(units1::st.el2un, tpei + 1, el, errmes);
  if (vx::isE(errmes)) return 0;
  const int32_t s = ++k.numst;
  ++tpei;
  k.igtp(++k.numig).set("st");
  k.stnm(s).set(name);
  k.stlb(s).set("Set with one element " + std::string(vx::rtrim(element)) + ", a subset of " +
                std::string(vx::rtrim(k.stnm(xset))));
  k.stelst(s).set("f");
  k.szub(s) = 1;
  // The type is inherited from the expected set, so a one-element set made for an intertemporal
  // set is intertemporal too.
  k.sttp(s).set(k.sttp(xset));
  // The end was raised above, so this is the record just written: with 15 records before, the
  // element is in record 16 and the address is 16.
  k.elad(s) = tpei;
  k.stelfn(s) = 0;
  k.stelhd(s).fill();
  k.stiscn(s) = -1;
  k.stiecn(s) = -1;
  k.stisin(s) = 0;
  k.stiein(s) = 0;
  k.stistm(s).fill();
  k.stpostsim(s).set(std::string(1, zpsdec::st.currentpostsim));
  return s;
}

}  // namespace

namespace vx {

bool declared_within(int32_t small, int32_t big, std::string_view chain, fstr errmes) {
  const kxinc5::state& k = kxinc5::st;
  // The search gets room for as many edges as there are declared subsets, and never less than the
  // minimum.
  std::vector<int32_t> path(static_cast<std::size_t>(std::max(element_min_chain, k.numss)));
  int32_t found = 0, depth = 0;
  zpsmis(small, big, zpsdec::st.currentpostsim == 'n', k.mmnss, k.numss, k.ssltsn, k.ssbgsn, found, depth,
         static_cast<int32_t>(path.size()), chain, 0, path, errmes);
  // An error gives false as well, so callers must look at the error text before taking false to
  // mean "not a subset".
  return found != 0 && !isE(errmes);
}

}  // namespace vx

void zpscen(std::string_view element, int32_t xset, int32_t& position, int32_t& setno, int32_t pos,
            const vx::statement_context& ctx, fstr errmes) {
  constexpr std::string_view me = "ZPSCEN";
  constexpr std::string_view chain = "MSSDEC declared locally in ZPSCEN";
  // Cleared first so that each refusal or error leaves both results at 0; they are set only on
  // success.
  position = 0;
  setno = 0;
  const kxinc5::state& k = kxinc5::st;
  reporter r{pos, ctx, errmes};
  vx::ftext el(element_len);
  // Element J of set S from the element file.
  const auto element_of = [&](int32_t s, int32_t j) {
    // Elements of a set lie in consecutive records from its address: with address 4, element 3 is
    // record 6.
    zpgtrc(units1::st.el2un, k.elad(s) + j - 1, el, errmes);
    return !vx::isE(errmes) && iccheq(vx::rtrim(el.view()), vx::rtrim(element.substr(0, element_len)));
  };
  const char status = k.stelst(xset).front();
  if (status == 'f') {
    for (int32_t j = 1; j <= k.szub(xset); ++j) {
      if (element_of(xset, j)) {
        position = j;
        setno = xset;
        return;
      }
      // The comparison yields false on a read error too, so the error is tested before moving on
      // to the next element.
      if (vx::passup(errmes, me)) return;
    }
    if (r.report()) r.line(" Expected an element of the set '%t'.", "\\x", k.stnm(xset));
  } else if (status == 'i') {
    if (r.report() && r.line(" Intertemporal elements of intertemporal sets are not", "\\n  allowed as arguments."))
      r.manual("vxk2.4.2.4");
  } else if (status == 'u') {
    if (r.report()) r.line(" No elements of the set '%t' have been declared.", "\\x", k.stnm(xset));
  } else if (run_time(status)) {
    // A set of one fixed element E, not a post-simulation one in a statement
    // that is not.
    const auto candidate = [&](int32_t s) {
      if (zpsdec::st.currentpostsim == 'n' && vx::same(k.stpostsim(s), "y")) return false;
      return vx::same(k.stelst(s), "f") && k.szub(s) == 1 && element_of(s, 1);
    };
    // A fitting set already declared within the expected one is reused as it stands, which keeps a
    // repeated argument from adding sets or relations. The position is 1 because it counts within
    // the one-element set, not within the expected set.
    for (int32_t s = 1; s <= k.numst; ++s) {
      if (candidate(s) && vx::declared_within(s, xset, chain, errmes)) {
        position = 1;
        setno = s;
        return;
      }
      if (vx::passup(errmes, me)) return;
    }
    // No candidate lies within the expected set at this point, so the first one found anywhere
    // will do; it lacks only the subset relation, which is added below.
    int32_t found = 0;
    for (int32_t s = 1; s <= k.numst && !found; ++s) {
      if (candidate(s)) found = s;
      if (vx::passup(errmes, me)) return;
    }
    if (!found) found = add_one_element_set(element, xset, errmes);
    if (vx::passup(errmes, me)) return;
    add_subset(found, xset, errmes);
    if (vx::passup(errmes, me)) return;
    position = 1;
    setno = found;
    return;
  } else {
    vx::parser_line(" Set number %i is '%t'.", "\\x", k.stnm(xset), " ", xset, 0, errmes);
    if (!vx::isE(errmes)) vx::parser_line(" Its element status is '%t'.", "\\x", k.stelst(xset), " ", 0, 0, errmes);
    if (!vx::isE(errmes)) vx::parser_interr(errmes, "E-Unexpected STELST", me);
    return;
  }
  vx::passup(errmes, me);
}

void zpsitch(int32_t aset, int32_t bset, char, std::string_view name, int32_t pos, const vx::statement_context& ctx,
             fstr errmes) {
  constexpr std::string_view me = "ZPSITCH";
  constexpr std::string_view chain = "DSSDEC declared locally in ZPSGA";
  // Without two known sets there is nothing to compare, so nothing is reported.
  if (aset < 1 || bset < 1) return;
  const kxinc5::state& k = kxinc5::st;
  const std::string d = "index \"" + std::string(vx::rtrim(name)) + "\"";
  const bool ai = vx::same(k.sttp(aset), "i"), bi = vx::same(k.sttp(bset), "i");
  const std::string_view a = k.stnm(aset), b = k.stnm(bset);
  reporter r{pos, ctx, errmes};
  const auto kinds = [&](std::string_view wanted, std::string_view actual) {
    if (r.report() && r.line(" Expected %t to range over %s set", "\\x", d, wanted))
      r.line3("    (either \"%t\" or a subset of \"%t\")\\n",
              "    but it is ranging over " + std::string(actual) + " set \"%t\".", b, b, a);
  };
  // Three lines with the manual reference.
  const auto fixed = [&]() {
    if (r.report() && r.line(" Expected %t", "\\x", d) &&
        r.line("  to range over \"%t\" or a subset of \"%t\"", "\\x", b, b) &&
        r.line("   since set \"%t\" has fixed elements.", "\\x", b))
      r.manual("vxk2.7.4");
  };
  if (ai && !bi) {
    kinds("non-intertemporal", "intertemporal");
  } else if (!ai && bi) {
    kinds("intertemporal", "non-intertemporal");
  } else if (ai && bi) {
    // Both sets are intertemporal here. Two sets with intertemporal elements must share a stem,
    // and such a set never fits a fixed one. A fixed set used where intertemporal elements are
    // expected passes without a message, as do pairs with other statuses.
    const char as = k.stelst(aset).front(), bs = k.stelst(bset).front();
    if (as == 'i' && bs == 'i' && k.stistm(aset) != k.stistm(bset)) {
      if (r.report() && r.line(" Expected %t to range over a set with intertemporal element", "\\x", d) &&
          r.line("  stem \"%t\" (the intertemporal element stem for set \"%t\")", "\\x", k.stistm(bset), b) &&
          r.line("   but it is ranging over the set \"%t\" with intertemporal element stem \"%t\".", "\\x", a,
                 k.stistm(aset)))
        r.manual("vxk2.7.4");
    } else if (as == 'i' && bs == 'f') {
      fixed();
    } else if (as == 'f' && bs == 'f') {
      // Declarations decide here, not the elements themselves: a set of t1 and t3 used where a set
      // of t1, t2 and t3 is expected is reported unless a chain of subset declarations links them.
      const bool within = vx::declared_within(aset, bset, chain, errmes);
      // The error test keeps a failed search from being reported as a wrong index.
      if (!vx::isE(errmes) && !within) fixed();
    }
  }
  vx::passup(errmes, me);
}
