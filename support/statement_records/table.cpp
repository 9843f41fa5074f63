/*
 * Sizes the symbol table arrays and gives single entries their default values. Each allocator
 * passes its capacity variable, the list of arrays that share it and its trace name either to the
 * common keeping routine, with a kind that selects the variations, or to the local plain routine,
 * which keeps nothing. The lists refer to the arrays of the one module state, so a call resizes a
 * whole group or leaves it alone. Adding an entry takes room first, with the growth functions
 * supplying the two sizes, and then the initialiser, since several defaults are not the zero or
 * blank of a new array.
 */
#include "statement_records/table.h"

#include <algorithm>
#include <vector>

#include "model_tables/family_alloc.h"
#include "run_frame/errors.h"

namespace table {

namespace {

using vxfam::I;
using vxfam::T;
using group = std::vector<vxfam::slot>;
using vxfam::early_return;

// The arrays of each group, in the order in which they are allocated.
group sets() {
  // The number after an array is its entry width in characters. An array missing from a list would
  // keep its old extent while the capacity moves on, so a new field of the state must be added to
  // its list as well.
  return {T(st.stnam, 12), I(st.stszub), T(st.stnamedby, 1), T(st.stszst, 1), I(st.stadd),        T(st.stelst, 1),
          I(st.stszcn),    I(st.stelfn), T(st.stelhd, 4),    T(st.sttp, 1),   T(st.stpostsim, 1), I(st.stiscn),
          I(st.stiecn),    I(st.stisin), I(st.stiein),       T(st.stistm, 6), T(st.stlb, 80)};
}
group subsets() {
  return {I(st.ssltsn), I(st.ssbgsn), I(st.ssenfn), T(st.sstp, 1), T(st.ssenhd, 4), T(st.sspostsim, 1)};
}
group coefficients() {
  // These are 17 arrays with one allocation apiece, a number the tests check; changing the list
  // changes the number of places where a grow can fail.
  return {T(st.csnam, 12), I(st.cslsbn),    I(st.cslmdn), I(st.csnind), I(st.csstnp),    T(st.cslb, 80),
          T(st.cstp, 1),   T(st.csiufm, 1), I(st.csmpdm), I(st.csmpcd), T(st.csmptp, 2), T(st.cspostsim, 1),
          T(st.csas, 1),   I(st.csvrp),     I(st.cssm),   I(st.csdif),  I(st.csow)};
}
group variables() {
  return {T(st.vcnam, 15), I(st.vcnind),   T(st.vctp, 1), I(st.vclsbn), I(st.vcstnp), I(st.vcbseq),    I(st.vcbsor),
          T(st.vcstat, 1), T(st.vclb, 80), I(st.ncsmvc),  I(st.vcsm),   I(st.vclev),  T(st.vclevc, 16)};
}
group equations() {
  // EQNSUBMAT is sized with the rest although zpneweq does not set it.
  return {T(st.eqnam, 20),        I(st.eqnind),         I(st.eqstnp),         I(st.eqign),
          T(st.eqstat, 1),        T(st.eqlb, 80),       I(st.eqsm),           I(st.eqnsubmat),
          T(st.eqorig, 6),        I(st.eqendename_lno), I(st.eqendename_cno), I(st.eqendformula_lno),
          I(st.eqendformula_cno), I(st.eqhomotopycsno)};
}
group formulas() {
  return {T(st.fmlscs, 12), I(st.fmlscn),  I(st.fmncsi),   I(st.fmcsip), T(st.fminit, 1),
          T(st.fmastp, 1),  T(st.fmtp, 1), T(st.fmlb, 80), I(st.fmsm),   T(st.fmhasras, 1)};
}
group updates() { return {I(st.udlscn), I(st.udncvi), I(st.udcvip), T(st.udtp, 1), T(st.udastp, 1), T(st.udlscs, 12)}; }
group reads() {
  // RDARG is the one array here with two dimensions: N READ entries by 7 arguments. The 7 has to
  // agree with the loop in zpnewrd.
  return {I(st.rdcsn),
          I(st.rdfln),
          T(st.rdinit, 1),
          T(st.rdud, 1),
          T(st.rdtp, 1),
          T(st.rdastp, 1),
          T(st.rdifheaderexists, 1),
          T(st.rdhd, 4),
          I(st.rdsm),
          vxfam::I2(st.rdarg, 7),
          T(st.rdlnm, 70)};
}
group writes() {
  return {T(st.wrlb, 80), I(st.wrcsn),    I(st.wrfln), T(st.wrastp, 1),
          T(st.wrhd, 4),  T(st.wrln, 70), I(st.wrsm),  T(st.wrvltp, 1)};
}
group displays() { return {T(st.dslb, 80), I(st.dscsn), T(st.dsastp, 1), I(st.dssm)}; }
group zds() { return {T(st.zdtype, 2), I(st.zdcsn), T(st.zdrc, 20)}; }
group transfers() { return {T(st.trhd, 4), I(st.trfln1), I(st.trfln2), T(st.trifheaderexists, 1)}; }
group files() {
  return {T(st.fllnam, 20), T(st.flstat, 1), T(st.flanam, 40), T(st.fltyp, 3), T(st.fltoo, 3),
          T(st.flfm, 1),    T(st.flspsp, 1), T(st.fludst, 1),  I(st.flsm),     T(st.fllb, 80)};
}
group index_names() {
  return {T(st.innam, 12), T(st.inocsm, 1), I(st.inlsbn), I(st.inblsbn), I(st.extin), I(st.inmap)};
}
group statements() {
  return {T(st.igtp, 2),   I(st.iglno),    I(st.igsc),     I(st.igec),      T(st.igpostsim, 1),
          I(st.igtbn),     I(st.igcno),    I(st.ncsrig),   T(st.igsyer, 1), T(st.igsmer, 1),
          T(st.igiskw, 1), I(st.igendlno), I(st.igendcno), I(st.igslineqn), I(st.igelineqn)};
}

// The kinds of keeping allocator.
constexpr vxfam::keeping_kind with_second_try{early_return::none, true, true};
// The early return comes before the letter is judged: at capacity 3, "x" with N = 3 does nothing
// without a message, while "x" with N = 7 is "E-Unexpected ACTION".
constexpr vxfam::keeping_kind large_enough_second_try{early_return::unless_p, true, true};
// With the second flag off NMIN is not tried, so a grow that cannot have N entries fails even if
// NMIN would fit.
constexpr vxfam::keeping_kind large_enough{early_return::unless_p, false, true};
// The last flag, off here, refuses "dnc". At capacity 3 a "dnc" with N = 7 is an unexpected
// action, but with N = 3 it still returns early in silence.
constexpr vxfam::keeping_kind occurrences{early_return::unless_p, false, false};
// Only "d" and "dnc" return early, so an unknown letter is reported even when N is small.
constexpr vxfam::keeping_kind large_enough_for_d{early_return::d_or_dnc, true, true};

// A plain allocator: "d" needs the group allocated, any other letter needs
// it unallocated; new arrays of N entries in either case.
void plain(std::string_view action, int32_t n, int32_t& capacity, const group& g, std::string_view name,
           vx::fstr errmes) {
  // The whole action counts, not its first character: "dnc" is not "d", so it takes the allocating
  // path and is refused on a group that is allocated.
  const bool d = vxfam::letter(action) == "d";
  // Counting tells apart all, none and some. A group with only some arrays allocated satisfies
  // neither branch and is refused for every letter.
  const auto held = std::count_if(g.begin(), g.end(), [](const vxfam::slot& x) { return x.allocated(); });
  // The cast matches the signed count to the unsigned size of the list.
  if (d && held != static_cast<std::ptrdiff_t>(g.size())) {
    vxderr(5014, errmes);
    peretm(name, errmes);
    return;
  }
  // The test for held arrays comes first, so renew is not run on a group that must not be
  // replaced. The last argument is the number of entries to carry over, here none.
  if ((!d && held != 0) || vxfam::renew(g, n, 0) != 0) {
    vxaerr(5014, errmes);
    peretm(name, errmes);
    return;
  }
  // Reached only on success, so the capacity does not claim an extent that the arrays lack.
  capacity = n;
}

}  // namespace

void zpalst(std::string_view a, int32_t n, int32_t nmin, vx::fstr e) {
  vxfam::keeping(a, n, nmin, st.mmnst, sets(), large_enough_second_try, "ZPALST", e);
}
// NMIN is accepted to fit the common signature, but this kind makes no second try with it.
void zpalss(std::string_view a, int32_t n, int32_t nmin, vx::fstr e) {
  vxfam::keeping(a, n, nmin, st.mmnss, subsets(), large_enough, "ZPALSS", e);
}
void zpalcs(std::string_view a, int32_t n, int32_t nmin, vx::fstr e) {
  vxfam::keeping(a, n, nmin, st.mmncs, coefficients(), with_second_try, "ZPALCS", e);
}
// The argument sets of all coefficients lie end to end in this one array, so it has a capacity of
// its own, apart from that of the coefficient table.
void zpacst(std::string_view a, int32_t n, int32_t nmin, vx::fstr e) {
  vxfam::keeping(a, n, nmin, st.mmcstn, {I(st.csstn)}, with_second_try, "ZPACST", e);
}
void zpavrs(std::string_view a, int32_t n, int32_t nmin, vx::fstr e) {
  vxfam::keeping(a, n, nmin, st.dcsvrs, {T(st.csvrst, 1)}, large_enough_for_d, "ZPAVRS", e);
}
void zpasmv(std::string_view a, int32_t n, int32_t nmin, vx::fstr e) {
  vxfam::keeping(a, n, nmin, st.dcsmvc, {I(st.csmvc)}, with_second_try, "ZPASMV", e);
}
void zpacrg(std::string_view a, int32_t n, int32_t nmin, vx::fstr e) {
  vxfam::keeping(a, n, nmin, st.dcsrig, {I(st.csrig)}, with_second_try, "ZPACRG", e);
}
void zpaest(std::string_view a, int32_t n, int32_t nmin, vx::fstr e) {
  vxfam::keeping(a, n, nmin, st.mmestn, {I(st.eqstn)}, with_second_try, "ZPAEST", e);
}
void zpalfm(std::string_view a, int32_t n, int32_t nmin, vx::fstr e) {
  vxfam::keeping(a, n, nmin, st.mmnfm, formulas(), with_second_try, "ZPALFM", e);
}
void zpacsf(std::string_view a, int32_t n, int32_t nmin, vx::fstr e) {
  vxfam::keeping(a, n, nmin, st.mmncsf, {I(st.fmcsi)}, with_second_try, "ZPACSF", e);
}
void zpacvu(std::string_view a, int32_t n, int32_t nmin, vx::fstr e) {
  vxfam::keeping(a, n, nmin, st.mmncvu, {I(st.udcvi)}, with_second_try, "ZPACVU", e);
}
void zpanin(std::string_view a, int32_t n, int32_t nmin, vx::fstr e) {
  vxfam::keeping(a, n, nmin, st.mmnin, index_names(), with_second_try, "ZPANIN", e);
}
// Three arrays share one capacity and must stay in the same list.
void zpabst(std::string_view a, int32_t n, int32_t nmin, vx::fstr e) {
  vxfam::keeping(a, n, nmin, st.mmnbst, {I(st.bstvrn), I(st.bsteqn), T(st.bsttp, 1)}, with_second_try, "ZPABST", e);
}
void zpaomt(std::string_view a, int32_t n, int32_t nmin, vx::fstr e) {
  vxfam::keeping(a, n, nmin, st.mmnomt, {I(st.omtvrn)}, with_second_try, "ZPAOMT", e);
}
void zpalig(std::string_view a, int32_t n, int32_t nmin, vx::fstr e) {
  vxfam::keeping(a, n, nmin, st.mmnig, statements(), with_second_try, "ZPALIG", e);
}
// Both arrays move together under one capacity. The mixed case of the name appears as it is in the
// trace.
void zpalvcoccinfo(std::string_view a, int32_t n, int32_t nmin, vx::fstr e) {
  vxfam::keeping(a, n, nmin, st.dimvcoccinfo, {I(st.vcoccinfo), I(st.vcoccsinfo)}, occurrences, "ZPALVcOccInfo", e);
}
void zpaleqoccinfo(std::string_view a, int32_t n, int32_t nmin, vx::fstr e) {
  vxfam::keeping(a, n, nmin, st.dimeqoccinfo, {I(st.eqoccinfo)}, occurrences, "ZPALEqOccInfo", e);
}

// The plain allocators have no NMIN and so nothing to fall back on. After a "d" the entries are
// new but NUMVC, like the counts of the other tables, still has its old value, so a caller that
// replaces a table must deal with its count.
void zpalvc(std::string_view a, int32_t n, vx::fstr e) { plain(a, n, st.mmnvc, variables(), "ZPALVC", e); }
void zpavst(std::string_view a, int32_t n, vx::fstr e) { plain(a, n, st.mmvstn, {I(st.vcstn)}, "ZPAVST", e); }
void zpaleq(std::string_view a, int32_t n, vx::fstr e) { plain(a, n, st.mmneq, equations(), "ZPALEQ", e); }
void zpalud(std::string_view a, int32_t n, vx::fstr e) { plain(a, n, st.mmnud, updates(), "ZPALUD", e); }
void zpalrd(std::string_view a, int32_t n, vx::fstr e) { plain(a, n, st.mmnrd, reads(), "ZPALRD", e); }
void zpalwr(std::string_view a, int32_t n, vx::fstr e) { plain(a, n, st.mmnwr, writes(), "ZPALWR", e); }
void zpalds(std::string_view a, int32_t n, vx::fstr e) { plain(a, n, st.mmnds, displays(), "ZPALDS", e); }
void zpalzd(std::string_view a, int32_t n, vx::fstr e) { plain(a, n, st.mmnzd, zds(), "ZPALZD", e); }
void zpaltr(std::string_view a, int32_t n, vx::fstr e) { plain(a, n, st.mmntr, transfers(), "ZPALTR", e); }
void zpalfl(std::string_view a, int32_t n, vx::fstr e) { plain(a, n, st.mmnfl, files(), "ZPALFL", e); }

// K has to lie within the capacity. A new array is zero or blank, while CSIUFM, CSMPTP, CSPOSTSIM
// and CSAS start with a letter or "? ", so an entry is not ready for use before this call.
void zpnewcs(int32_t k) {
  st.csnam(k).fill();
  st.cslsbn(k) = 0;
  st.cslmdn(k) = 0;
  st.csnind(k) = 0;
  st.csstnp(k) = 0;
  st.cslb(k).fill();
  st.cstp(k).fill();
  st.csiufm(k).set("n");
  st.csmpdm(k) = 0;
  st.csmpcd(k) = 0;
  st.csmptp(k).set("? ");
  st.cspostsim(k).set("n");
  st.csas(k).set("n");
  st.csvrp(k) = 0;
  st.cssm(k) = 0;
  st.csdif(k) = 0;
  st.csow(k) = 0;
}

// VCTP and VCSTAT are the fields whose defaults differ from the blank of a new array.
void zpnewvc(int32_t k) {
  st.vcnam(k).fill();
  st.vcnind(k) = 0;
  st.vctp(k).set("p");
  st.vclsbn(k) = 0;
  st.vcstnp(k) = 0;
  st.vcbseq(k) = 0;
  st.vcbsor(k) = 0;
  st.vcstat(k).set("c");
  st.vclb(k).fill();
  st.ncsmvc(k) = 0;
  st.vcsm(k) = 0;
  st.vclev(k) = 0;
  st.vclevc(k).fill();
}

// EQNSUBMAT is left as it is.
void zpneweq(int32_t k) {
  st.eqnam(k).fill();
  st.eqnind(k) = 0;
  st.eqstnp(k) = 0;
  st.eqign(k) = 0;
  st.eqstat(k).set("c");
  st.eqlb(k).fill();
  st.eqsm(k) = 0;
  st.eqorig(k).fill();
  // The four end positions start at -1, not at the zero that a new array holds; EQHOMOTOPYCSNO
  // below does start at 0.
  st.eqendename_lno(k) = -1;
  st.eqendename_cno(k) = -1;
  st.eqendformula_lno(k) = -1;
  st.eqendformula_cno(k) = -1;
  st.eqhomotopycsno(k) = 0;
}

void zpnewfm(int32_t k) {
  st.fmlscs(k).fill();
  st.fmlscn(k) = 0;
  st.fmncsi(k) = 0;
  st.fmcsip(k) = 0;
  st.fminit(k).set("n");
  // Blank here, whereas the fields of the same ending for UPDATE and READ start as "n".
  st.fmastp(k).fill();
  st.fmtp(k).set("u");
  st.fmlb(k).fill();
  st.fmsm(k) = 0;
  st.fmhasras(k).set("n");
}

void zpnewud(int32_t k) {
  st.udlscn(k) = 0;
  st.udncvi(k) = 0;
  st.udcvip(k) = 0;
  st.udtp(k).set("p");
  st.udastp(k).set("n");
  st.udlscs(k).fill();
}

void zpnewrd(int32_t k) {
  st.rdcsn(k) = 0;
  st.rdfln(k) = 0;
  st.rdinit(k).set("n");
  st.rdud(k).set("n");
  st.rdtp(k).fill();
  st.rdastp(k).set("n");
  st.rdifheaderexists(k).set("n");
  st.rdhd(k).fill();
  st.rdsm(k) = 0;
  // Clears row K only; other READ entries keep their arguments.
  for (int32_t j = 1; j <= 7; ++j) st.rdarg(k, j) = 0;
  st.rdlnm(k).fill();
}

// Every integer field of a statement starts at -1, so zero does not mean unset here, unlike in the
// other tables.
void zpnewig(int32_t k) {
  st.igtp(k).fill();
  st.iglno(k) = -1;
  st.igsc(k) = -1;
  st.igec(k) = -1;
  st.igpostsim(k).set("n");
  st.igtbn(k) = -1;
  st.igcno(k) = -1;
  st.ncsrig(k) = -1;
  st.igsyer(k).set("n");
  st.igsmer(k).set("n");
  st.igiskw(k).set("n");
  st.igendlno(k) = -1;
  st.igendcno(k) = -1;
  st.igslineqn(k) = -1;
  st.igelineqn(k) = -1;
}

int32_t grow_to(int32_t cap) {
  // The sum is formed in 64 bits, as 2 * 1073741824 + 1 = 2147483649 does not fit in 32 and is cut
  // to INT32_MAX. Capacity 0 gives 1, so an empty group can grow too.
  const int64_t n = 2 * int64_t{cap} + 1;
  return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}
// The limit is tested before adding, because signed overflow is undefined. At the limit the result
// equals the capacity, so no further entry can be gained.
int32_t grow_min(int32_t cap) { return cap == INT32_MAX ? INT32_MAX : cap + 1; }

}  // namespace table
