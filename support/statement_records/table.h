// Module table: the symbol tables of the statement language, one group of
// parallel arrays per kind of object or statement, indexed by entry number,
// each with its capacity (the extent of every array of the group) and, for
// most, the count of entries in use.  The routines that add entries keep the
// counts (intersection sets, set mappings); the allocators never change them.
//
// Allocators take an ACTION letter:
//   keeping  "p" first allocation, "d" new capacity keeping entries
//            1..capacity, "dnc" new capacity without them; where the group
//            has a second try, a "d" or "dnc" that cannot have N entries
//            makes do with NMIN.  zpalst, zpalss and the two
//            occurrence-information allocators do nothing for any letter but
//            "p" when N is not above the capacity (those two take only "p"
//            and "d"); zpavrs does nothing for "d" and "dnc" then.
//   plain    "d" replaces the arrays by new ones of N entries, any other
//            letter allocates them as "p" does; nothing is kept.
// The new arrays are made before the old ones are let go, so that a failed
// allocation ("E-Insufficient memory") leaves the group, its capacity and its
// contents as they were.  "d" (and "dnc") on a group that is not allocated is
// "E-Deallocation error"; allocating a group that is allocated (ACTION "p",
// or a plain allocator with a letter other than "d") is "E-Insufficient
// memory".  Entries above the old capacity are zero or blank.
//
// A group grows, when an entry is to be added beyond its capacity, with "d",
// N = 2 * capacity + 1 and NMIN = capacity + 1 (grow_to, grow_min).
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace table {

// Logical fields are int32_t 0/1.
struct state {
  // Sets.
  int32_t mmnst = 0, numst = 0;
  vx::TextArr stnam;  // 12
  vx::Arr1<int32_t> stszub;
  vx::TextArr stnamedby, stszst;  // 1: "s" named by the system; "e" size from a set expression
  vx::Arr1<int32_t> stadd;
  vx::TextArr stelst;  // 1: "E" elements from a set expression
  vx::Arr1<int32_t> stszcn, stelfn;
  vx::TextArr stelhd;           // 4
  vx::TextArr sttp, stpostsim;  // 1: "i" intertemporal or "n"; postsim flag
  vx::Arr1<int32_t> stiscn, stiecn, stisin, stiein;
  vx::TextArr stistm;  // 6, the element stem
  vx::TextArr stlb;    // 80

  // Subsets: small set, big set.
  int32_t mmnss = 0, numss = 0;
  vx::Arr1<int32_t> ssltsn, ssbgsn, ssenfn;
  vx::TextArr sstp, ssenhd, sspostsim;  // 1, 4, 1

  // Coefficients.
  int32_t mmncs = 0, numcs = 0;
  vx::TextArr csnam;  // 12
  vx::Arr1<int32_t> cslsbn, cslmdn, csnind, csstnp;
  vx::TextArr cslb;          // 80
  vx::TextArr cstp, csiufm;  // 1
  vx::Arr1<int32_t> csmpdm, csmpcd;
  vx::TextArr csmptp;           // 2
  vx::TextArr cspostsim, csas;  // 1
  vx::Arr1<int32_t> csvrp, cssm, csdif, csow;
  // The argument sets of coefficient k: CSSTN(CSSTNP(k)) onwards, CSNIND(k).
  int32_t mmcstn = 0, ncsstn = 0;
  vx::Arr1<int32_t> csstn;
  int32_t dcsvrs = 0;
  vx::TextArr csvrst;  // 1
  int32_t dcsmvc = 0, tcsmvc = 0;
  vx::Arr1<int32_t> csmvc;
  int32_t dcsrig = 0, tcsrig = 0;
  vx::Arr1<int32_t> csrig;

  // Variables.
  int32_t mmnvc = 0, numvc = 0;
  vx::TextArr vcnam;  // 15
  vx::Arr1<int32_t> vcnind;
  vx::TextArr vctp;  // 1
  vx::Arr1<int32_t> vclsbn, vcstnp, vcbseq, vcbsor;
  vx::TextArr vcstat;  // 1
  vx::TextArr vclb;    // 80
  vx::Arr1<int32_t> ncsmvc, vcsm, vclev;
  vx::TextArr vclevc;  // 16
  int32_t mmvstn = 0, nvcstn = 0;
  vx::Arr1<int32_t> vcstn;

  // Equations.
  int32_t mmneq = 0, numeq = 0;
  vx::TextArr eqnam;  // 20
  vx::Arr1<int32_t> eqnind, eqstnp, eqign;
  vx::TextArr eqstat;  // 1
  vx::TextArr eqlb;    // 80
  vx::Arr1<int32_t> eqsm, eqnsubmat;
  vx::TextArr eqorig;  // 6
  vx::Arr1<int32_t> eqendename_lno, eqendename_cno, eqendformula_lno, eqendformula_cno, eqhomotopycsno;
  int32_t mmestn = 0, neqstn = 0;
  vx::Arr1<int32_t> eqstn;

  // Formulas.
  int32_t mmnfm = 0, numfm = 0;
  vx::TextArr fmlscs;  // 12
  vx::Arr1<int32_t> fmlscn, fmncsi, fmcsip;
  vx::TextArr fminit, fmastp, fmtp;  // 1
  vx::TextArr fmlb;                  // 80
  vx::Arr1<int32_t> fmsm;
  vx::TextArr fmhasras;  // 1
  int32_t mmncsf = 0;
  vx::Arr1<int32_t> fmcsi;

  // UPDATE statements.
  int32_t mmnud = 0, numud = 0;
  vx::Arr1<int32_t> udlscn, udncvi, udcvip;
  vx::TextArr udtp, udastp;  // 1
  vx::TextArr udlscs;        // 12
  int32_t mmncvu = 0;
  vx::Arr1<int32_t> udcvi;

  // READ statements; RDARG(k, j) is argument j (1..7) of READ k.
  int32_t mmnrd = 0, numrd = 0;
  vx::Arr1<int32_t> rdcsn, rdfln;
  vx::TextArr rdinit, rdud, rdtp, rdastp, rdifheaderexists;  // 1
  vx::TextArr rdhd;                                          // 4
  vx::Arr1<int32_t> rdsm;
  vx::Arr2<int32_t> rdarg;
  vx::TextArr rdlnm;  // 70

  // WRITE statements.
  int32_t mmnwr = 0, numwr = 0;
  vx::TextArr wrlb;  // 80
  vx::Arr1<int32_t> wrcsn, wrfln;
  vx::TextArr wrastp;  // 1
  vx::TextArr wrhd;    // 4
  vx::TextArr wrln;    // 70
  vx::Arr1<int32_t> wrsm;
  vx::TextArr wrvltp;  // 1

  // DISPLAY statements.
  int32_t mmnds = 0, numds = 0;
  vx::TextArr dslb;  // 80
  vx::Arr1<int32_t> dscsn;
  vx::TextArr dsastp;  // 1
  vx::Arr1<int32_t> dssm;

  // ZD statements.
  int32_t mmnzd = 0, numzd = 0;
  vx::TextArr zdtype;  // 2
  vx::Arr1<int32_t> zdcsn;
  vx::TextArr zdrc;  // 20

  // TRANSFER statements.
  int32_t mmntr = 0, numtr = 0;
  vx::TextArr trhd;  // 4
  vx::Arr1<int32_t> trfln1, trfln2;
  vx::TextArr trifheaderexists;  // 1

  // Files.
  int32_t mmnfl = 0, numfl = 0;
  vx::TextArr fllnam;                // 20
  vx::TextArr flstat;                // 1
  vx::TextArr flanam;                // 40
  vx::TextArr fltyp, fltoo;          // 3
  vx::TextArr flfm, flspsp, fludst;  // 1
  vx::Arr1<int32_t> flsm;
  vx::TextArr fllb;  // 80

  // Index names.
  int32_t mmnin = 0, numin = 0;
  vx::TextArr innam;   // 12
  vx::TextArr inocsm;  // 1
  vx::Arr1<int32_t> inlsbn, inblsbn, extin, inmap;

  // Backsolves.
  int32_t mmnbst = 0, numbst = 0;
  vx::Arr1<int32_t> bstvrn, bsteqn;
  vx::TextArr bsttp;  // 1

  // Omitted variables.
  int32_t mmnomt = 0, numomt = 0;
  vx::Arr1<int32_t> omtvrn;

  // The statement list.
  int32_t mmnig = 0, numig = 0;
  vx::TextArr igtp;  // 2
  vx::Arr1<int32_t> iglno, igsc, igec;
  vx::TextArr igpostsim;  // 1
  vx::Arr1<int32_t> igtbn, igcno, ncsrig;
  vx::TextArr igsyer, igsmer, igiskw;  // 1
  vx::Arr1<int32_t> igendlno, igendcno, igslineqn, igelineqn;

  // Occurrence information of variables and equations.
  int32_t dimvcoccinfo = 0, topvcoccinfo = 0;
  vx::Arr1<int32_t> vcoccinfo, vcoccsinfo;
  int32_t dimeqoccinfo = 0, topeqoccinfo = 0;
  vx::Arr1<int32_t> eqoccinfo;
};
inline vx::module_state<state> st{"table"};
inline void reset() { st.reset(); }

// Keeping allocators.
void zpalst(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);
void zpalss(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);
void zpalcs(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);
void zpacst(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);
void zpavrs(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);
void zpasmv(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);
void zpacrg(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);
void zpaest(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);
void zpalfm(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);
void zpacsf(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);
void zpacvu(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);
void zpanin(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);
void zpabst(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);
void zpaomt(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);
void zpalig(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);
void zpalvcoccinfo(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);
void zpaleqoccinfo(std::string_view action, int32_t n, int32_t nmin, vx::fstr errmes);

// Plain allocators.
void zpalvc(std::string_view action, int32_t n, vx::fstr errmes);
void zpavst(std::string_view action, int32_t n, vx::fstr errmes);
void zpaleq(std::string_view action, int32_t n, vx::fstr errmes);
void zpalud(std::string_view action, int32_t n, vx::fstr errmes);
void zpalrd(std::string_view action, int32_t n, vx::fstr errmes);
void zpalwr(std::string_view action, int32_t n, vx::fstr errmes);
void zpalds(std::string_view action, int32_t n, vx::fstr errmes);
void zpalzd(std::string_view action, int32_t n, vx::fstr errmes);
void zpaltr(std::string_view action, int32_t n, vx::fstr errmes);
void zpalfl(std::string_view action, int32_t n, vx::fstr errmes);

// Entry initialisers: the default values of entry K (1..capacity) of the
// coefficient, variable, equation, formula, UPDATE, READ and statement
// tables, and nothing else.
void zpnewcs(int32_t k);
void zpnewvc(int32_t k);
void zpneweq(int32_t k);
void zpnewfm(int32_t k);
void zpnewud(int32_t k);
void zpnewrd(int32_t k);
void zpnewig(int32_t k);

// The growth of a full group of capacity CAP: N and NMIN of the "d" call,
// formed so that they cannot overflow.
int32_t grow_to(int32_t cap);
int32_t grow_min(int32_t cap);

// System-named sets and intersection sets (intersection_sets.cpp).

// NEWNAME: the first system set name "SYS1", "SYS2", ... that is not among
// NAMES(1..COUNT) (DIM their extent), compared without regard to case.
void zpfindsyssetname(int32_t dim, int32_t count, const vx::TextArr& names, vx::fstr newname, vx::fstr errmes);
// The first set 1..NUMST defined as SET1 INTERSECT SET2 (in that order):
// FOUND 1 and its NUMBER, or FOUND 0 and NUMBER 0.
void zpfindsetint(int32_t set1, int32_t set2, int32_t& found, int32_t& number, vx::fstr errmes);
// Adds the set SET1 INTERSECT SET2 (number NUMST afterwards), named
// "S<set1>INTS<set2>" cut to 12 (or the first free system name when that is
// taken), with its label, its expression in the set-expression storage of
// zgbas1 and the two subsets of SET1 and SET2 that it is.  The set and
// subset tables must be allocated.
void zpaddsetint(int32_t set1, int32_t set2, vx::fstr errmes);

// Set mappings (set_mappings.cpp).

// Adds the mapping (NEEDEDFOR "t" or "g", DOMAIN, CODOMAIN) to zpzgcom1
// unless it is there; its other per-mapping fields are blank.
void zpaddmf(std::string_view neededfor, int32_t domain, int32_t codomain, vx::fstr errmes);

}  // namespace table
