/*
 * Checks clcmpa on the tables of the comp::model fixture: the component list, the order flag, the
 * printed explanations and the error text. The helper components_of packs arguments the way clcmpa
 * expects them and returns its outputs, while errors stay in the fixture's e. Accepted choices,
 * refusals with and without recovery, and internal errors each have a test. The last test replaces
 * the fixture's tables with its own to reach the limit on subset chains.
 */
#include "simulation_setup/component_specs.h"

#include <string>
#include <variant>
#include <vector>

#include "component_fixture.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

using comp::COM;
using comp::FWD;
using comp::ONE;
using comp::REG;
using comp::SVF;

// An argument as written: a set number, or an element name.
using arg = std::variant<int32_t, std::string>;

// The -1 values are ones clcmpa does not store in count or sorted, so a test can tell an untouched
// output from a real 0.
struct outcome {
  int32_t found = -1, count = -1, sorted = -1;
  std::vector<int32_t> list;
};

class component_specs : public comp::model {
 protected:
  // The components of VNAME that ARGS pick, through clcmpa (negative
  // numbers stand for an element followed by its set); the list has room for
  // LIMIT entries after OFFSET.
  outcome components_of(std::string_view vname, const std::vector<arg>& args, int32_t uselevels = 0, int32_t limit = 30,
                        int32_t offset = 0) {
    // Eight places, one more than clcmpa accepts, so that the test with too many arguments can
    // still be packed. An entry left at 0 marks an element, whose name goes into argtxt.
    std::vector<int32_t> argset(8, 0);
    vx::TextArr argtxt(8, 12);
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (const auto* s = std::get_if<int32_t>(&args[i]))
        argset[i] = *s;
      else
        argtxt(static_cast<int64_t>(i) + 1).set(std::get<std::string>(args[i]));
    }
    if (first_set != 0) argset[0] = first_set;
    outcome o;
    // Entries that were not written stay -1, which is how the offset case sees that the earlier
    // ones were left alone.
    o.list.assign(static_cast<std::size_t>(limit), -1);
    const auto& t = kxinc5::st;
    clcmpa(vname, static_cast<int32_t>(args.size()), argset, argtxt, t.stnm, t.ssz, t.sttp, t.elad, 7, vnames, vnarg,
           vargsets, kxinc3::st.stel, t.numss, t.ssltsn, t.ssbgsn, t.ssios, t.ssmpst, zgtpsi::st.nssmp(),
           kxinc6::st.ssmp, limit, "MMCOMP", offset, o.list, o.count, uselevels, levnames, o.found, o.sorted, e);
    // A refused call leaves count at -1, and the list then keeps its full length.
    if (o.count >= 0) o.list.resize(static_cast<std::size_t>(offset + o.count));
    return o;
  }
  bool boxed() const { return vxbas1::st.vxinternalerroroccurred != 0; }
  // When not 0, the set number of the first argument whatever is written.
  int32_t first_set = 0;
};

// The expected numbers follow from REG having 2 elements and COM 3, with the first argument moving
// fastest. SVF maps its positions 1 and 2 to 3 and 1 of COM, so x(REG,SVF) gives 1 + 2 * 2 = 5 and
// 6, then 1 and 2, which is not increasing.
TEST_F(component_specs, Accepted) {
  vxsrec(0);
  struct {
    const char* what;
    std::string vname;
    std::vector<arg> args;
    std::vector<int32_t> list;
    int32_t sorted;
    int32_t uselevels = 0;
  } cases[] = {
      {"no arguments", "m", {}, {1}, 1},
      {"the required sets", "x", {REG, COM}, {1, 2, 3, 4, 5, 6}, 1},
      {"an element, then a set", "x", {std::string("usa"), COM}, {1, 3, 5}, 1},
      {"a set, then an element", "x", {REG, std::string("svc")}, {5, 6}, 1},
      {"an element in other letter case", "X", {std::string("USA"), std::string("Mfg")}, {3}, 1},
      {"a subset in another order", "q", {SVF}, {3, 1}, 0},
      {"a subset inside two arguments", "x", {REG, SVF}, {5, 6, 1, 2}, 0},
      {"a chain of two subsets", "q", {ONE}, {1}, 1},
      {"an intertemporal subset", "k", {FWD}, {3, 4, 5}, 1},
      {"elements of an intertemporal set", "k", {std::string("t3")}, {4}, 1},
      {"a levels name", "x_l", {std::string("eu"), std::string("food")}, {2}, 1, 1},
  };
  for (const auto& c : cases) {
    clean();
    const outcome o = components_of(c.vname, c.args, c.uselevels);
    EXPECT_EQ(err(), "") << c.what;
    EXPECT_EQ(o.found, 1) << c.what;
    EXPECT_EQ(o.list, c.list) << c.what;
    EXPECT_EQ(o.sorted, c.sorted) << c.what;
    EXPECT_EQ(out(), "") << c.what;
  }
  // After an offset the earlier entries stay.
  clean();
  // The offset leaves two entries in front, and count covers just the two new ones, so the list is
  // cut to 2 + 2 = 4.
  const outcome o = components_of("p", {REG}, 0, 30, 2);
  EXPECT_EQ(o.list, (std::vector<int32_t>{-1, -1, 1, 2}));
  EXPECT_EQ(o.count, 2);
}

TEST_F(component_specs, Refused) {
  struct {
    const char* what;
    std::string vname;
    std::vector<arg> args;
    std::vector<std::string> lines;
  } cases[] = {
      {"unknown variable", "v", {}, {" Unknown variable 'v'."}},
      {"levels name without USELEVELS", "X_L", {REG, COM}, {" Unknown variable 'X_L'."}},
      {"2 arguments for 3", "z", {REG, COM}, {" Expected 3 arguments for variable 'z', but found 2."}},
      {"element not in the set",
       "x",
       {REG, std::string("cars")},
       {" Argument number 2 of variable 'x' is '\"cars\"'.", "  This is not an element of the required set 'COM'."}},
      {"element of another set",
       "p",
       {std::string("food")},
       {" Argument number 1 of variable 'p' is '\"food\"'.", "  This is not an element of the required set 'REG'."}},
      {"set not inside",
       "x",
       {COM, COM},
       {" Argument number 1 of variable 'x' is 'COM'.", "  This is not a subset of the required set 'REG'."}},
  };
  // The same choices run in both modes: the explanation must be printed either way, and only the
  // error text differs.
  for (int32_t recover = 1; recover >= 0; --recover) {
    vxsrec(recover);
    for (const auto& c : cases) {
      clean();
      const outcome o = components_of(c.vname, c.args);
      EXPECT_EQ(o.found, 0) << c.what;
      // A refusal stores nothing.
      EXPECT_EQ(o.count, -1) << c.what;
      EXPECT_EQ(err(), recover ? "" : "E-Unexpected input in non-recovery mode") << c.what;
      // A refusal is the user's mistake and must not be flagged as an internal error, even when
      // the call fails.
      EXPECT_FALSE(boxed()) << c.what;
      for (const auto& l : c.lines) EXPECT_TRUE(printed(l + "\n")) << c.what << ": " << l << "\n" << out();
    }
  }
}

TEST_F(component_specs, Failures) {
  vxsrec(1);
  // Eight arguments.
  components_of("z", std::vector<arg>(8, arg{REG}));
  EXPECT_EQ(err(), "E-XMMARG too small");
  EXPECT_TRUE(boxed());
  // The list is full, under its name.
  clean();
  // Six components are asked for with room for four, so the fifth is the one that fails.
  outcome o = components_of("x", {REG, COM}, 0, 4);
  EXPECT_EQ(err(), "E-Parameter value problem");
  EXPECT_TRUE(printed("(Parameter problem with 'MMCOMP'.)"));
  // count is raised before the room test and stands at 5 here, so components_of has stretched the
  // list by one entry. Cutting it back leaves the four that were written.
  o.list.resize(4);
  EXPECT_EQ(o.list, (std::vector<int32_t>{1, 2, 3, 4}));
  // An element followed by its set (as the element:set form gives it)
  // reaches no range.
  clean();
  // The element itself is found in REG, so the call passes the argument checks and stops where the
  // negative number would need a range.
  first_set = -REG;
  components_of("p", {std::string("usa")});
  EXPECT_EQ(err(), "E-Unexpected ARG value");
  EXPECT_TRUE(boxed());
  // A required set taken from a file that names no set.
  clean();
  // The required set of p stands first in the packed table, and 9 lies beyond the 7 sets of the
  // model.
  vargsets[0] = 9;
  components_of("p", {REG});
  EXPECT_EQ(err(), "E-Unexpected set number");
  EXPECT_TRUE(printed("Set number=9, NUMST=7"));
}

// A chain of subset relations longer than the chain array: sets 1 to 202,
// each inside the next.
TEST_F(component_specs, LongChain) {
  vxsrec(1);
  constexpr int32_t n = 202;
  kxinc3::reset();
  kxinc5::reset();
  kxinc6::reset();
  std::vector<int32_t> sizes(n, 1);
  layout::sets(sizes, n - 1);
  auto& t = kxinc5::st;
  vx::ftext e2(70);
  kxinc3::allel("p", n, e2);
  // Each set has one element, stored at the address equal to the set's number. Type n makes clcma1
  // go through the map entries and not through offsets.
  for (int32_t s = 1; s <= n; ++s) {
    t.stnm(s).set("S" + std::to_string(s));
    t.stelst(s).set("k");
    t.sttp(s).set("n");
    t.elad(s) = s;
    kxinc3::st.stel(s).set("a");
  }
  for (int32_t r = 1; r < n; ++r) {
    t.ssltsn(r) = r;
    t.ssbgsn(r) = r + 1;
    // All relations can share map entry 1: each set has one position, and it maps to 1.
    t.ssmpst(r) = 1;
  }
  kxinc6::allssm("p", 1, e2);
  kxinc6::st.ssmp(1) = 1;
  vx::TextArr names(1, 15), argtxt(7, 12);
  names(1).set("v");
  std::vector<int32_t> list(5, 0), argset{1};
  int32_t count = 0, found = 0, sorted = 0;
  // Set 1 is the one written and top the required one, so the chain between them has top - 1
  // relations.
  const auto call = [&](int32_t top) {
    clcmpa("v", 1, argset, argtxt, t.stnm, t.ssz, t.sttp, t.elad, 1, names, std::vector<int32_t>{1},
           std::vector<int32_t>{top}, kxinc3::st.stel, t.numss, t.ssltsn, t.ssbgsn, t.ssios, t.ssmpst, 1,
           kxinc6::st.ssmp, 5, "MMCOMP", 0, list, count, 0, names, found, sorted, e);
  };
  // 200 relations fit.
  call(n - 1);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(list[0], 1);
  // 201 do not.
  clean();
  // From set 1 to set 202 there are 201 relations, one more than the chain array holds.
  call(n);
  EXPECT_EQ(err(), "E-Parameter value problem");
  EXPECT_TRUE(printed("(Parameter problem with 'DSMAP declared in subroutine CLCMPA'.)")) << out();
}

}  // namespace
