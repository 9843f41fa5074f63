/*
 * Turns a list of sets and a column-order value vector into one call of put7re. The arrays with
 * one entry per dimension (set name, address of its first element, extent) are filled by position,
 * while the element names lie in one pool that dimensions with the same set name share.
 */
#include "header_writer.h"

#include <algorithm>

#include "header_arrays/header_writers.h"

namespace example_inputs {

namespace {
constexpr int32_t name_len = 12;
}

std::string trimmed(const vx::ftext& text) {
  std::string s(text.view());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void write_re_header(int32_t unit, const std::string& head, const std::vector<set_of>& sets,
                     const std::vector<float>& v, const std::string& label, vx::fstr errmes) {
  const int32_t nd = static_cast<int32_t>(sets.size());
  // The distinct sets (by name), each with its elements once.
  std::vector<const set_of*> distinct;
  // Only the name decides equality, and the first set of a name supplies the elements, so sets
  // given under one name must hold equal lists.
  for (const set_of& s : sets)
    if (std::find_if(distinct.begin(), distinct.end(), [&](const set_of* d) { return d->name == s.name; }) ==
        distinct.end())
      distinct.push_back(&s);
  int32_t nel = 0;
  for (const set_of* s : distinct) nel += static_cast<int32_t>(s->elements.size());
  // stel keeps one entry even when no set has elements.
  vx::TextArr stname(nd, name_len), stelst(nd, 1), stel(std::max(nel, 1), name_len);
  std::vector<int32_t> argint(static_cast<std::size_t>(nd), 0), elad(static_cast<std::size_t>(nd), 0);
  std::vector<int32_t> start(distinct.size(), 0);
  // Addresses count from 1: for COM with four elements and REG with three, the sets COM, REG, REG
  // give start 1, 5 and elad 1, 5, 5.
  int32_t next = 1;
  for (std::size_t j = 0; j < distinct.size(); ++j) {
    start[j] = next;
    for (const std::string& x : distinct[j]->elements) stel(next++).set(x);
  }
  ha::dims7 d = ha::seven({});
  for (int32_t k = 1; k <= nd; ++k) {
    const set_of& s = sets[static_cast<std::size_t>(k - 1)];
    const auto j = static_cast<std::size_t>(
        std::find_if(distinct.begin(), distinct.end(), [&](const set_of* x) { return x->name == s.name; }) -
        distinct.begin());
    stname(k).set(s.name);
    stelst(k).set("k");
    elad[static_cast<std::size_t>(k - 1)] = start[j];
    d(k) = static_cast<int32_t>(s.elements.size());
  }
  ha::setinfo si;
  si.dimflag = 1;
  si.acdim = nd;
  si.coefname = head;
  si.eltflag = 1;
  si.stname = &stname;
  si.stelst = &stelst;
  si.argint = argint;
  si.elad = elad;
  si.mmel = std::max(nel, 1);
  si.stel = &stel;
  put7re(unit, head, v, d, ha::seven({}), d, 1, si, label, 0, errmes);
}

}  // namespace example_inputs
