/*
 * Writes the opening part of a solution file for a simulation, and a small work file with the
 * lists of retained components. zgssim checks the requested action and passes it to zgssim_body,
 * which writes only the set information or runs the whole sequence: read shock values if asked,
 * rebuild them against a base closure for a policy-closure analysis, spread the condensed counts
 * over condensed and backsolved variables, choose the retained components, then write. Model,
 * closure and shock data live in shared tables that several steps change in place, while the
 * choices are kept in a top_work, so the order of steps matters. Errors travel in errmes, and
 * callers return as soon as vx::passup or a helper reports one. zgbvc1 and zgwcva gather or write
 * the argument sets of the selected variables.
 */
#include "simulation_setup/solution_top.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "command_file/option_blocks.h"
#include "command_file/parameters.h"
#include "command_file/statement_queries.h"
#include "command_file/vxcm.h"
#include "header_arrays/counted_records.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/model_file_support.h"
#include "header_arrays/model_records.h"
#include "header_arrays/model_sets.h"
#include "header_arrays/record_runs.h"
#include "header_arrays/variable_lists.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "model_tables/zgmemwf.h"
#include "run_frame/binary_fields.h"
#include "run_frame/close_files.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/messages.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "simulation_setup/choose_cmf.h"
#include "simulation_setup/choose_interactive.h"
#include "simulation_setup/components.h"

using vx::fstr;

namespace {

// The helpers in this unnamed namespace report under this one name, so a message names ZGSSIM
// whichever of them raised it.
constexpr std::string_view zgssim_name = "ZGSSIM";
// Put in front of the data in a '4b' record; the label records written here go out without it.
constexpr std::string_view top_blanks4 = "    ";

// A long name as it stands on the file: padded with blanks to 70.
std::string ln(std::string_view s) {
  std::string t(s);
  // A name longer than 70 is left at its own length, not cut.
  if (t.size() < 70) t.resize(70, ' ');
  return t;
}

// The record limit GIVEN by the driver, or the system's default when that
// is not positive.
bool record_limit(int32_t given, std::string_view key, int32_t& value, fstr errmes) {
  // The default is looked up only when GIVEN is zero or negative. On a false return errmes holds
  // the error and VALUE must not be used.
  value = given;
  if (value > 0) return true;
  vxbnf1(key, value, errmes);
  return !vx::passup(errmes, zgssim_name);
}

// Start positions of each variable's values in a run holding those of the
// chosen components of all variables, in order: 0 for a variable with none.
void start_positions(std::span<const int32_t> counts, int32_t nv, vx::Arr1<int32_t>& pos) {
  // Counts 2, 0, 3 give positions 1, 0, 3: the first variable takes places 1 and 2, the second
  // takes none, and the third starts at 3. Zero can mark "none" because real positions start at 1.
  int32_t next = 1;
  for (int32_t j = 1; j <= nv; ++j) {
    const int32_t n = vx::at1(counts, j);
    pos(j) = n > 0 ? next : 0;
    if (n > 0) next += n;
  }
}

// A two-field '4b' item: its label record, then one record of four blanks
// followed by the bytes.
bool labelled(int32_t unit, std::string_view label, std::string_view bytes, fstr errmes) {
  // The data record is four bytes longer than BYTES, so the 4-byte U value makes a record of 8 and
  // the two answer letters one of 6. If the label fails, the data record is not tried.
  if (!vx::runs::write(unit, label, zgssim_name, errmes)) return false;
  std::string r(top_blanks4);
  r += bytes;
  return vx::runs::write(unit, r, zgssim_name, errmes);
}

// The counts of the c+b variables and the choice tables built on them.
struct top_work {
  // Number of condensed and backsolved variables, taken from NUMBVC. It sizes the count arrays
  // below, which all run over the same variables in the same order.
  int32_t nb = 0;
  // A backsolved variable has all its components in ENC and none in EXC or SHC, so it needs no
  // entry in the component lists. That is why the lists made for the condensed variables serve
  // these counts unchanged.
  vx::Arr1<int32_t> exc, enc, shc;  // per c+b variable (step 9)
  vx::Arr1<int32_t> cmc, cml;       // cumulatively-retained list
  vx::Arr1<int32_t> sxc, sxl;       // XAC-retained list
  // Scratch space lent to cmchss by both choices.
  vx::Arr1<int32_t> nums;           // MMCOMP typed numbers
  // policy_closure uses string 1 for the current closure, 3 for the base closure and 2 as work
  // space. The choices later use 1 and 2, so nothing may be kept here from one step to the next.
  vx::TextArr strs;                 // three strings of MBNCOL letters
  // TCNLST and TSXLST are lengths of the lists CML and SXL, while NCUM and NXAC are numbers of
  // components chosen. The two kinds need not be equal.
  int32_t tcnlst = 0, ncum = 0, tsxlst = 0, nxac = 0;
};

// A choice over the c+b variables offering CLCNT/CLLIST.
vx::choice make_choice(top_work& w, std::string_view word, std::string_view descr, std::span<const int32_t> clcnt,
                       std::span<const int32_t> cllist, int32_t cltot, vx::Arr1<int32_t>& chcnt,
                       vx::Arr1<int32_t>& chlist) {
  // The choice mostly holds pointers and spans into the shared tables, W, CHCNT and CHLIST. Those
  // must stay alive and must not be reallocated while the choice is in use, and the answers land
  // directly in the caller's CHCNT and CHLIST.
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  vx::choice ch;
  ch.word = word;
  ch.descr = descr;
  ch.nv = w.nb;
  ch.vnames = &c.bvcnam;
  ch.ncomp = c.bvcncp.span();
  ch.vnarg = c.bvcnin.span();
  ch.vargsets = c.bvcstn.span();
  ch.setinfo = 1;
  ch.subsetinfo = 1;
  ch.numst = t.numst;
  ch.stnm = &t.stnm;
  ch.stelst = &t.stelst;
  ch.sttp = &t.sttp;
  ch.stel = &kxinc3::st.stel;
  ch.ssz = &t.ssz;
  ch.elad = &t.elad;
  ch.numss = t.numss;
  ch.ssmpused = zgtpsi::st.nssmp();
  ch.ssltsn = &t.ssltsn;
  ch.ssbgsn = &t.ssbgsn;
  ch.ssios = &t.ssios;
  ch.ssmpst = &t.ssmpst;
  ch.ssmp = &kxinc6::st.ssmp;
  ch.clcnt = clcnt;
  ch.cllist = cllist;
  ch.cltot = cltot;
  ch.chcnt = chcnt.span();
  ch.chlist = chlist.span();
  // The capacity of the receiving list, not the number of entries in it.
  ch.mmlist = static_cast<int32_t>(chlist.size());
  // All three strings are wiped for each choice, because an earlier choice or policy_closure may
  // have left letters in them.
  w.strs.fill(' ');
  ch.clstr = w.strs(1);
  ch.chstr = w.strs(2);
  ch.mbncol = static_cast<int32_t>(w.strs.elem_len());
  return ch;
}

// Step 10: the cumulatively-retained endogenous components.
bool choose_cumulative(top_work& w, int32_t cmf, int32_t recover, fstr errmes) {
  // The offer is limited to endogenous components, through ENC and ENDLST. With a Command file the
  // answer comes from its statements through cmchss; otherwise the user is asked through chss
  // until at least one component is chosen.
  auto& t = kxinc5::st;
  const std::span<const int32_t> endl = t.endlst.span();
  vx::choice ch =
      make_choice(w, "endogenous", "cumulatively-retained endogenous", w.enc.span(), endl, t.tndlst, w.cmc, w.cml);
  if (cmf != 0) {
    vxto1("\\n CUMULATIVELY-RETAINED ENDOGENOUS\\n%s\\n", " --------------------------------", 0, errmes);
    if (vx::passup(errmes, zgssim_name)) return false;
    vx::ftext descr(80);
    vx::TextArr none;
    cmchss(ch, "cumulatively-retained endogenous", 'a', w.enc.span(), t.tndlst, endl, 0, none,
           static_cast<int32_t>(w.nums.size()), w.nums.span(), vx::vxcm_store(), descr, errmes);
    if (vx::passup(errmes, zgssim_name)) return false;
  } else {
    // An empty choice is refused here, so this loop ends only with a positive total or an error.
    while (true) {
      chss(ch, "am1fsLw", errmes);
      if (vx::passup(errmes, zgssim_name)) return false;
      if (ch.total > 0) break;
      vxto1("\\n At least one component must be %s", "cumulatively-retained endogenous.", 0, errmes);
      if (vx::passup(errmes, zgssim_name)) return false;
      // Without recovery there is no second try: an empty answer becomes an error instead of
      // another question.
      if (recover == 0) {
        vx::fail(errmes, "E-Unexpected input in non-recovery mode", zgssim_name);
        return false;
      }
      vxto(" Please respond again.", errmes);
      if (vx::passup(errmes, zgssim_name)) return false;
    }
  }
  // The list length goes out beside the list in wrptr, while the component total sizes the CUMS
  // values in write_top.
  w.tcnlst = ch.chtot;
  w.ncum = ch.total;
  return true;
}

// Step 12: the XAC-retained components.
bool choose_xac(top_work& w, int32_t cmf, int32_t wanted, fstr errmes) {
  // There are four ways through: nothing wanted, a choice from the Command file, an interactive
  // choice if SELXAC is on, or else the endogenous components taken over as they stand. Each one
  // sets both TSXLST and NXAC.
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  // SXL is left untouched here, so after this branch it must be read only together with TSXLST.
  if (wanted == 0) {
    zroptr(w.nb, w.sxc.span(), w.tsxlst);
    w.nxac = 0;
    return true;
  }
  const std::span<const int32_t> endl = t.endlst.span();
  // Whole variables are on offer, so the counts are the full component counts and the list is
  // empty with length 0. The cumulative choice differs in offering ENC with the partial list
  // ENDLST.
  vx::choice ch = make_choice(w, "all", "XAC-retained", c.bvcncp.span(), {}, 0, w.sxc, w.sxl);
  if (cmf != 0) {
    vx::ftext descr(80);
    vx::TextArr none;
    cmchss(ch, "XAC-retained", 'd', w.enc.span(), t.tndlst, endl, 0, none, static_cast<int32_t>(w.nums.size()),
           w.nums.span(), vx::vxcm_store(), descr, errmes);
    if (vx::passup(errmes, zgssim_name)) return false;
    w.tsxlst = ch.chtot;
    w.nxac = ch.total;
  } else if (zgpf1::st.selxac() != 0) {
    chss(ch, "am1fsLw", errmes);
    if (vx::passup(errmes, zgssim_name)) return false;
    w.tsxlst = ch.chtot;
    w.nxac = ch.total;
  } else {
    // SXL was sized from MMLIST, so the endogenous list is checked against that room before it is
    // copied.
    if (t.tndlst > w.sxl.size()) {
      vx::interr(errmes, "E-TNDLST problem", zgssim_name);
      return false;
    }
    eqptr(w.nb, w.enc.span(), t.tndlst, endl, w.sxc.span(), w.tsxlst, w.sxl.span());
    // The number shown to the user is summed from the counts, since TNDLST is the length of a list
    // and not a number of components.
    int32_t n = 0;
    for (int32_t j = 1; j <= w.nb; ++j) n += w.enc(j);
    w.nxac = n;
    vxto2i("\\n  Total number (of components) chosen to", "\\n   be XAC-retained is %i.\\n", n, 0, errmes);
    if (vx::passup(errmes, zgssim_name)) return false;
  }
  return true;
}

// Items 1 to 19 of the top.
bool write_top(const top_work& w, int32_t unit, std::string_view wt, char subtotalanswer, const vx::ssim_run& run,
               int32_t closure, fstr errmes) {
  // Items 9, 13, 15 and 16 branch on the format here. The other calls either pass WT on to the
  // writer or are the same for both formats. The first error stops the writing, so a failed call
  // can leave a partly written top on the unit.
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  const bool b4 = wt == "4b";
  const int32_t nvc = c.numvc;
  // The writers are given both the declared size of an array and the last element to write. DVC is
  // the declared size, NVC the number in use.
  const int32_t dvc = static_cast<int32_t>(c.vcnind.size());
  putcv(unit, "VCNM", c.vcnam, static_cast<int32_t>(c.vcnam.size()), 1, nvc, 15,
        ln("VCNAM(NUMVC) - names of all the variables"), errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  putiv(unit, "VCNI", c.vcnind.span(), dvc, 1, nvc, 1, ln("VCNIND(NUMVC) - how many arguments each variable has"),
        errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  putiv(unit, "VCSP", c.vcstnp.span(), static_cast<int32_t>(c.vcstnp.size()), 1, nvc, 1,
        ln("VCSTNP(NUMVC) - pointers into VCSTN array for each variable"), errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  putiv(unit, "VCSN", c.vcstn.span(), static_cast<int32_t>(c.vcstn.size()), 1, c.nvcstn, 1,
        ln("VCSTN(NVCSTN) - set numbers arguments range over var1,var2 etc"), errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  // A "B" variable is written as substituted out.
  vx::TextArr stat(nvc < 1 ? 1 : nvc, 1);
  // The change is made in a copy, so VCSTAT keeps its 'B'. Later loops compare with lower-case 'c'
  // and 'b' and therefore pass such a variable over.
  for (int32_t k = 1; k <= nvc; ++k)
    stat(k).set(c.vcstat(k)[0] == 'B' ? std::string_view("s") : c.vcstat(k).view().substr(0, 1));
  putcv(unit, "VCS0", stat, nvc, 1, nvc, 1, ln("VCSTAT(NUMVC) - c=condensed b=backsolved o=omitted s=subbed out"),
        errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  putcv(unit, "VCT0", c.vctp, static_cast<int32_t>(c.vctp.size()), 1, nvc, 1, ln("VCTP(NUMVC) p=%-change, c=change"),
        errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  putcv(unit, "VCL0", c.vclb, static_cast<int32_t>(c.vclb.size()), 1, nvc, 80,
        ln("VCLB(NUMVC) - Labelling information for variables"), errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  wmodel(unit, wt, c.mname, c.versn, c.ident, errmes);
  if (vx::passup(errmes, zgssim_name)) return false;

  // Item 9, the verbal description.
  auto& vd = verbal_description::st;
  // In '4b' the label record is written here and the text is split by a record limit, whereas
  // putcv takes the label itself. Errors from either form are picked up by the shared test after
  // the branches.
  if (b4) {
    int32_t mmrlch = 0;
    if (!record_limit(zgpf1::st.mmrlch(), "mmrlch", mmrlch, errmes)) return false;
    if (!vx::runs::write(unit, "VDSC", zgssim_name, errmes)) return false;
    wr1c1b(unit, static_cast<int32_t>(vd.desc.size()), vd.desc, 1, vd.numdes, mmrlch, top_blanks4, errmes);
  } else {
    putcv(unit, "VDSC", vd.desc, static_cast<int32_t>(vd.desc.size()), 1, vd.numdes, 79,
          ln("Verbal description of this simulation"), errmes);
  }
  if (vx::passup(errmes, zgssim_name)) return false;

  // The per-variable counts and start positions written below follow the order of the variables in
  // this list, so they mean something only beside it.
  const int32_t nb = w.nb;
  wrvars(unit, wt, "b", static_cast<int32_t>(c.bvcnam.size()), nb, c.bvcnam, c.bvcncp.span(), errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  wrptr(unit, "OREX", wt, ln("Exogenous components (condensed+backsolved)"), nb, nb, w.exc.span(), t.texlst, t.mmlist,
        t.exlst.span(), errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  wrptr(unit, "ORND", wt, ln("Endogenous components (condensed+backsolved)"), nb, nb, w.enc.span(), t.tndlst, t.mmlist,
        t.endlst.span(), errmes);
  if (vx::passup(errmes, zgssim_name)) return false;

  // Item 13, the U value.
  if (b4) {
    char b[4];
    vx::put_le_f32(b, run.uval);
    if (!labelled(unit, "UVAL", std::string_view(b, 4), errmes)) return false;
  } else {
    const std::array<float, 1> u{run.uval};
    putrv(unit, "UVAL", u, 1, 1, 1, 1, ln("Value of Harwell U parameter"), errmes);
    if (vx::passup(errmes, zgssim_name)) return false;
  }

  wrptr(unit, "SHCK", wt, ln("Shocked components (condensed+backsolved)"), nb, nb, w.shc.span(), t.tshlst, t.mmlist,
        t.shlst.span(), errmes);
  if (vx::passup(errmes, zgssim_name)) return false;

  // Item 15, the shock values: one counted run in '4b', PSHK and SHOC in 'ha'.
  if (b4) {
    int32_t mmrlr = 0;
    if (!record_limit(zgpf1::st.mmrlr(), "mmrlr", mmrlr, errmes)) return false;
    wr1r1b(unit, static_cast<int32_t>(t.shock.size()), t.shock.span(), 1, t.tshock, mmrlr, top_blanks4, errmes);
    if (vx::passup(errmes, zgssim_name)) return false;
  } else {
    vx::Arr1<int32_t> pshk;
    if (!vx::allocate_or_fail(pshk, nb, zgssim_name, errmes)) return false;
    // SHOC holds one value for each shocked component, also for a wholly shocked variable that has
    // no entries in SHLST. The positions are therefore built from the counts and not from the
    // list.
    start_positions(w.shc.span(), nb, pshk);
    putiv(unit, "PSHK", pshk.span(), static_cast<int32_t>(pshk.size()), 1, nb, 1,
          ln("Start pos of shocks for vars [header VARS] in shocks [header SHOC]"), errmes);
    if (vx::passup(errmes, zgssim_name)) return false;
    putrv(unit, "SHOC", t.shock.span(), static_cast<int32_t>(t.shock.size()), 1, t.tshock, 1,
          ln("Shock values (nonzero ones only)"), errmes);
    if (vx::passup(errmes, zgssim_name)) return false;
  }

  // Item 16, the cumulative and individual-column answers.
  const char cum = (subtotalanswer == 'n' && run.nsubtotals == 0) ? 'y' : 'b';
  // CUM is 'y' only if the answer was 'n' and there are no subtotals. An answer of 'n' with two
  // subtotals still gives 'b'. The second letter, for individual columns, is fixed at 'n'.
  if (b4) {
    const char a[2] = {cum, 'n'};
    if (!labelled(unit, "CINA", std::string_view(a, 2), errmes)) return false;
  } else {
    vx::TextArr cina(2, 1);
    cina(1).set(std::string_view(&cum, 1));
    cina(2).set("n");
    putcv(unit, "CINA", cina, 2, 1, 2, 1, ln("Cumulative answer (b=cum+subtotals, y=cum only) and Indiv col answer"),
          errmes);
    if (vx::passup(errmes, zgssim_name)) return false;
  }

  wrptr(unit, "CMND", wt, ln("Cumulatively-retained endogenous components (condensed+backsolved)"), nb, nb,
        w.cmc.span(), w.tcnlst, static_cast<int32_t>(w.cml.size()), w.cml.span(), errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  vx::Arr1<int32_t> pcum;
  if (!vx::allocate_or_fail(pcum, nb, zgssim_name, errmes)) return false;
  // Positions follow the number of retained components per variable, by the same rule as PSHK: 0
  // marks a variable with no results.
  start_positions(w.cmc.span(), nb, pcum);
  putiv(unit, "PCUM", pcum.span(), static_cast<int32_t>(pcum.size()), 1, nb, 1,
        ln("Start pos of results for vars [header VARS] in cum've or subtot sols"), errmes);
  if (vx::passup(errmes, zgssim_name)) return false;

  // A closure analysis ends in end_closure, so the solution header is written here, with one value
  // for each cumulatively-retained component. Nothing fills the array in this block; what goes out
  // is what the fresh allocation holds.
  if (closure != 0) {
    vx::Arr1<float> zeros;
    if (!vx::allocate_or_fail(zeros, w.ncum, zgssim_name, errmes)) return false;
    putrv(unit, "CUMS", zeros.span(), static_cast<int32_t>(zeros.size()), 1, w.ncum, 1,
          ln("Cumulative solution (cum-retained endogenous components only)"), errmes);
    if (vx::passup(errmes, zgssim_name)) return false;
  }
  return true;
}

// Item 20, the set information, with the Header Array echo off.
bool top_write_sets(int32_t unit, std::string_view wt, fstr errmes) {
  auto& t = kxinc5::st;
  auto& e3 = kxinc3::st;
  auto& e6 = kxinc6::st;
  vx::ftext echo(5);
  // The current echo setting is fetched before it is changed. If either of these first calls
  // fails, the function returns without reaching the restore below.
  vxeha(echo, errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  vxseha("off", errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  const int32_t mmnst = t.mmnst, numst = t.numst;
  // The writers run inside a lambda so that an early return on an error leaves only the lambda and
  // control still reaches the code that puts the echo back.
  [&] {
    wrsts(unit, wt, mmnst, numst, t.stnm, t.ssz.span(), t.stlb, 0, 0, mmnst, t.stpostsim, errmes);
    if (vx::passup(errmes, zgssim_name)) return;
    putiv(unit, "SIST", t.stist.span(), static_cast<int32_t>(t.stist.size()), 1, numst, 1,
          ln("STIST - intertemporal set start positions"), errmes);
    if (vx::passup(errmes, zgssim_name)) return;
    putcv(unit, "STIM", t.stistm, static_cast<int32_t>(t.stistm.size()), 1, numst, 6,
          ln("STISTM - intertemporal set element stems"), errmes);
    if (vx::passup(errmes, zgssim_name)) return;
    wrstel(unit, wt, mmnst, numst, t.ssz.span(), t.stelst, e3.mmel, e3.stel, 0, 0, mmnst, t.stpostsim, 0, t.elad.span(),
           errmes);
    if (vx::passup(errmes, zgssim_name)) return;
    wrssmp(unit, wt, t.mmnss, t.numss, t.ssltsn.span(), t.ssbgsn.span(), t.ssios.span(), t.ssmpst.span(), mmnst, numst,
           t.sttp, t.ssz.span(), static_cast<int32_t>(e6.ssmp.size()), zgtpsi::st.nssmp(), e6.ssmp.span(), 0, 0, mmnst,
           t.stpostsim, t.mmnss, t.sspostsim, errmes);
    vx::passup(errmes, zgssim_name);
  }();
  // The echo setting is put back whatever happened.
  vx::ftext e2(70);
  // If an error is already held, the restore reports into a scratch text, so the first error is
  // not overwritten.
  vxseha(echo.view(), vx::isE(errmes) ? fstr(e2) : errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  return true;
}

// Step 20: the CND Work file.
bool write_cnd(const top_work& w, int32_t slxr, fstr errmes) {
  // After the file is open, errors do not cause an early return: each step is skipped if one is
  // held, and control runs on to the close and the release of the unit at the end.
  int32_t unit = 0;
  vx::ftext desc(70, "CNDWKU");
  vxuni2("new", unit, desc, errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  int32_t ok = 0;
  opflpn(unit, vx::rtrim(zgmemwf::st.cdkfile.view()), "new", "unformatted", ok, errmes);
  // An open can fail without an error text, shown only by OK being 0. That case is turned into an
  // error here so that one branch deals with both.
  if (!vx::isE(errmes) && ok == 0) vx::fail(errmes, "E-Unable to open CND Work file", zgssim_name);
  if (vx::isE(errmes)) {
    vx::ftext e2(70);
    // The unit is released into a scratch text, which keeps the reason for the failed open in
    // errmes.
    vxuni2("end", unit, desc, e2);
    vx::passup(errmes, zgssim_name);
    return false;
  }
  const int32_t nb = w.nb;
  // The headers on this work file carry blank long names.
  const std::string blank(70, ' ');
  wrptr(unit, "CMND", "ha", blank, nb, nb, w.cmc.span(), w.tcnlst, static_cast<int32_t>(w.cml.size()), w.cml.span(),
        errmes);
  if (!vx::isE(errmes) && slxr != 0)
    wrptr(unit, "SLXR", "ha", blank, nb, nb, w.sxc.span(), w.tsxlst, static_cast<int32_t>(w.sxl.size()), w.sxl.span(),
          errmes);
  if (!vx::isE(errmes)) {
    // These shared flags are set only once the writes have worked. CDKSLXR records whether the
    // file holds an SLXR list as well as CMND.
    zgmemwf::st.cdkslxr = slxr != 0 ? 1 : 0;
    zgmemwf::st.iscndwkfil = 1;
  }
  // Closed and its unit given back on every way out.
  vx::ftext e2(70);
  // Taken before the close, so that with an earlier error both cleanup calls report into scratch
  // and that error is the one passed up.
  const bool failed = vx::isE(errmes);
  clfile(unit, "keep", failed ? fstr(e2) : errmes);
  vxuni2("end", unit, desc, failed ? fstr(e2) : errmes);
  return !vx::passup(errmes, zgssim_name);
}

// Steps 18 and 19 for a closure analysis: ANCL, the file kept, the message
// and the error that ends the run.
void end_closure(int32_t unit, const vx::ssim_run& run, fstr errmes) {
  // Even when all goes well this returns with an error set in errmes, so callers see a failed run
  // although the file has been closed and kept.
  vx::TextArr y(1, 1);
  y(1).set("y");
  putcv(unit, "ANCL", y, 1, 1, 1, 1, ln("This is an analyse-closure Solution file"), errmes);
  if (vx::passup(errmes, zgssim_name)) return;
  clfile(unit, "keep", errmes);
  if (vx::passup(errmes, zgssim_name)) return;
  // Both pointers are optional. They are written only after the close has succeeded, so an earlier
  // failure leaves the caller's flags as they were.
  if (run.solution_open != nullptr) *run.solution_open = 0;
  if (run.solution_keep != nullptr) *run.solution_keep = 1;
  // The policy form wins if both kinds of closure analysis are switched on.
  const std::string kind = zganalpolclosure::st.on != 0 ? "policy-closure-analyse" : "analyse-closure";
  const std::string quoted = "\"simulation = " + kind + " ;\"";
  vxtog("t", 0, "\\n \\%\\% Have now completed the %t case.", "\\n  Are about to end with a fatal error.",
        "\\n  You should be able to load the SL4 and SLC %t.\\n%t", quoted, "files into Calverix",
        " Good luck with sorting out your closure problem!", 0, 0, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, zgssim_name)) return;
  vx::fail(errmes, "E-Solution contains closure and zero endogenous values", zgssim_name);
}

// A component list over the condensed variables checked before it marks a
// status string: every count within 0..CVCNCP and every entry of a partly
// chosen variable within 1..CVCNCP.
bool check_list(std::string_view what, std::span<const int32_t> count, std::span<const int32_t> list, int32_t total,
                fstr errmes) {
  // AT moves through the list only for partly chosen variables, since those with none or all of
  // their components own no entries. With sizes 3, 4, 2 and counts 3, 2, 0 the list needs just two
  // entries, both for variable 2.
  auto& c = kxinc1::st;
  int32_t at = 0;
  for (int32_t i = 1; i <= c.numcvc; ++i) {
    const int32_t n = vx::at1(count, i), ncp = c.cvcncp(i);
    if (n < 0 || n > ncp) {
      vx::interr(errmes,
                 "E-" + std::string(what) + " count " + std::to_string(n) + " of variable " + std::to_string(i) +
                     " not in 0.." + std::to_string(ncp),
                 zgssim_name);
      return false;
    }
    if (n == 0 || n == ncp) continue;
    for (int32_t k = 1; k <= n; ++k) {
      // Tested before the entry is read, so a TOTAL that is too small is reported and nothing past
      // it is used.
      if (++at > total) {
        vx::interr(errmes, "E-" + std::string(what) + " list shorter than its counts: " + std::to_string(total),
                   zgssim_name);
        return false;
      }
      const int32_t cmp = vx::at1(list, at);
      if (cmp < 1 || cmp > ncp) {
        vx::interr(errmes,
                   "E-" + std::string(what) + " component " + std::to_string(cmp) + " of variable " +
                       std::to_string(i) + " not in 1.." + std::to_string(ncp),
                   zgssim_name);
        return false;
      }
    }
  }
  return true;
}

// The status string of a closure over the TOTCOL components of the
// condensed variables: exogenous "y", others "n", shocked "s".  WORK is a
// string as long as OUT.
bool closure_string(std::span<const int32_t> exc, std::span<const int32_t> exl, int32_t ext,
                    std::span<const int32_t> shc, std::span<const int32_t> shl, int32_t sht, int32_t totcol, fstr out,
                    fstr work, fstr errmes) {
  // Both lists are checked first, because ssltc is then given them to set letters at positions
  // worked out from the counts and entries.
  auto& c = kxinc1::st;
  if (!check_list("Exogenous", exc, exl, ext, errmes) || !check_list("Shocked", shc, shl, sht, errmes)) return false;
  const std::span<const int32_t> ncp = c.cvcncp.span();
  const auto len = static_cast<int32_t>(out.size());
  // EXT, like SHT below, must lie between 0 and the size of its list, as first() requires.
  ssltc('y', 'n', exc, exl.first(static_cast<std::size_t>(ext)), ncp, totcol, c.numcvc, len, 1, out, errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  ssltc('s', ' ', shc, shl.first(static_cast<std::size_t>(sht)), ncp, totcol, c.numcvc, len, 1, work, errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  // Shocks are laid over the exogenous letters, so 's' replaces 'y'. With three components, 1 and
  // 2 exogenous and 2 shocked, OUT goes from "yyn" to "ysn".
  for (int32_t p = 1; p <= totcol; ++p)
    if (work.at1(p) == 's') out.at1(p) = 's';
  return true;
}

// The base analyse-closure file's name from the Command file, or false
// after the messages and the error.
bool base_name(int32_t cmf, vx::ftext& name, fstr errmes) {
  // Without a Command file FOUND stays 0, so that case ends in the same messages and error as a
  // missing statement.
  int32_t found = 0;
  if (cmf != 0) {
    const vx::cm_store cm = vx::vxcm_store();
    int32_t iv = 0;
    float rv = 0.0f;
    cmpsc("base analyse-closure file =", "c", 5, found, name, iv, rv, cm.mmcmch, *cm.cmch, cm.mmcm, *cm.cmst, *cm.cmen,
          cm.ncm, errmes);
    if (vx::passup(errmes, zgssim_name)) return false;
  }
  if (found == 0) {
    vxto1(" \\%\\% Expect statement of the form %t", "\"base analyse-closure file = * ;\"", 0, errmes);
    if (!vx::isE(errmes)) vxto("   but did not find one on the Command file.", errmes);
    if (vx::passup(errmes, zgssim_name)) return false;
    vx::fail(errmes, "E-Base analyse-closure file not specified", zgssim_name);
    return false;
  }
  // The name is completed in three calls, each skipped once an error is held, and a single passup
  // at the end reports for all of them.
  int32_t endscmf = 0, rootlen = 0;
  vx::ftext root(512);
  zgcmrt(endscmf, root, rootlen, errmes);
  if (!vx::isE(errmes)) vxreps("cmf", endscmf, vx::rtrim(root.view()), name, errmes);
  if (!vx::isE(errmes)) vxomsf(name, ".sl4", errmes);
  return !vx::passup(errmes, zgssim_name);
}

// The base closure and shocks: condensed exogenous and shocked counts and
// lists, and the base shock values.
struct base_closure {
  // The counts have one entry per condensed variable. The lists hold entries only for partly
  // chosen variables, the form check_list expects.
  vx::Arr1<int32_t> exc, exl, shc, shl;
  // These are list lengths. The number of base shock values can be larger, since a wholly shocked
  // variable adds values but no list entries.
  int32_t ext = 0, sht = 0;
  // One value per shocked component of the condensed variables, in order; it can be allocated only
  // after the counts are known.
  vx::Arr1<float> shock;
};

// Reads the base file open on UNIT.
bool read_base(int32_t unit, const top_work& w, base_closure& b, fstr errmes) {
  // The exogenous counts and list come from rdensl already in condensed form. The shocked ones are
  // stored over condensed and backsolved variables, so they are read into BSHC and BSHL and then
  // reduced to the condensed variables.
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  const int32_t ncv = c.numcvc, mmlist = t.mmlist;
  vx::Arr1<int32_t> rwork, ncomp, enc, enl, bshc, bshl;
  vx::TextArr names;
  if (!vx::allocate_or_fail(rwork, t.mmcomp, zgssim_name, errmes) ||
      !vx::allocate_or_fail(ncomp, ncv, zgssim_name, errmes) || !vx::allocate_or_fail(enc, ncv, zgssim_name, errmes) ||
      !vx::allocate_or_fail(enl, mmlist, zgssim_name, errmes) ||
      !vx::allocate_or_fail(b.exc, ncv, zgssim_name, errmes) ||
      !vx::allocate_or_fail(b.exl, mmlist, zgssim_name, errmes) ||
      !vx::allocate_or_fail(b.shc, ncv, zgssim_name, errmes) ||
      !vx::allocate_or_fail(b.shl, mmlist, zgssim_name, errmes) ||
      !vx::allocate_or_fail(bshc, w.nb, zgssim_name, errmes) ||
      !vx::allocate_or_fail(bshl, mmlist, zgssim_name, errmes))
    return false;
  if (names.allocate(ncv < 1 ? 1 : ncv, 15) != 0) {
    vxaerr(1, errmes);
    vx::passup(errmes, zgssim_name);
    return false;
  }
  int32_t nc = 0, version = 0, ent = 0;
  vx::ftext mname(8), ident(60);
  rdensl(unit, 0, nc, 0, t.mmcomp, rwork.span(), mname, version, ident, names, ncomp.span(), b.exc.span(), enc.span(),
         mmlist, "MMLIST", b.ext, b.exl.span(), ent, enl.span(), 0, errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  // The base closure is later compared with the current one position by position, so both must
  // have the same number of condensed variables.
  if (nc != ncv) {
    vx::interr(errmes, "E-KCVC/NUMCVC problem", zgssim_name);
    return false;
  }
  int32_t btot = 0;
  rptrd(unit, "SHCK", 1, "ha", w.nb, c.bvcncp.span(), bshc.span(), btot, mmlist, "MMLIST", bshl.span(), errmes);
  // A text starting with 'W' is a warning: it is cleared and reading goes on. Only an error ends
  // the function here.
  if (vx::isE(errmes) || errmes[0] == 'W') {
    if (!vx::isE(errmes)) errmes.fill();
    if (vx::passup(errmes, zgssim_name)) return false;
  }
  // Walking the variables: the condensed ones take their base shocked
  // counts and list entries; those of backsolved variables are passed over.
  int32_t kcvc = 0, kbvc = 0, nshock = 0, at = 0;
  // AT is the place reached in BSHL and moves on for backsolved variables too. Take a condensed
  // variable with 2 of 4 shocked, a backsolved one with 1 of 3 and a condensed one with 1 of 2:
  // they own entries 1 and 2, entry 3 and entry 4, and only 1, 2 and 4 are copied.
  b.sht = 0;
  for (int32_t k = 1; k <= c.numvc; ++k) {
    const char s = c.vcstat(k)[0];
    if (s != 'c' && s != 'b') continue;
    // Leaving the loop here, or at the similar test below, makes the counter one too large, so the
    // comparisons after the loop report it.
    if (++kbvc > w.nb) break;
    const int32_t n = bshc(kbvc), ncp = c.bvcncp(kbvc);
    const bool part = n > 0 && n < ncp;
    if (s == 'c') {
      if (++kcvc > ncv) break;
      b.shc(kcvc) = n;
      // Wholly shocked variables count here as well, because each of their components has a value
      // in SHOC.
      nshock += n;
      if (part)
        for (int32_t e = 1; e <= n; ++e) b.shl(++b.sht) = bshl(at + e);
    }
    if (part) at += n;
  }
  if (kcvc != ncv) {
    vx::interr(errmes, "E-KCVC/NUMCVC problem", zgssim_name);
    return false;
  }
  if (kbvc != w.nb) {
    vx::interr(errmes, "E-KBVC/NUMBVC problem", zgssim_name);
    return false;
  }
  // The number of base shock values is checked before any is read.
  incpar(nshock, t.mmshk, "MMSHK", errmes);
  if (vx::passup(errmes, zgssim_name) || !vx::allocate_or_fail(b.shock, nshock, zgssim_name, errmes)) return false;
  // With no base shocks the SHOC header is not read. No component of the base string is then 's',
  // so the empty array is never indexed.
  if (nshock > 0) {
    vx::ftext lnm(70);
    getrmc(unit, "SHOC", b.shock.span(), static_cast<int32_t>(b.shock.size()), 1, nshock, 1, lnm, errmes);
    if (vx::passup(errmes, zgssim_name)) return false;
  }
  return true;
}

// Step 8: the shocks of a policy-closure analysis rebuilt against the base
// closure.
bool policy_closure(top_work& w, int32_t cmf, fstr errmes) {
  // Both closures are turned into strings with one letter per condensed component, at the same
  // positions, and then compared letter by letter. The result replaces SHCOMP, SHLST, TSHLST,
  // SHOCK and TSHOCK in the shared tables, so those must hold the current closure on entry.
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  int32_t totcol = 0;
  for (int32_t i = 1; i <= c.numcvc; ++i) totcol += c.cvcncp(i);
  const fstr cur = w.strs(1), base = w.strs(3);
  w.strs.fill(' ');
  if (!closure_string(c.excmp.span(), t.exlst.span(), t.texlst, c.shcomp.span(), t.shlst.span(), t.tshlst, totcol, cur,
                      w.strs(2), errmes))
    return false;

  vx::ftext name(512);
  if (!base_name(cmf, name, errmes)) return false;
  int32_t unit = 0;
  vx::ftext desc(70, "BASSLU");
  vxuni2("new", unit, desc, errmes);
  if (vx::passup(errmes, zgssim_name)) return false;
  base_closure b;
  // An early return on an error leaves only the lambda, so the unit number is still given back
  // below.
  [&] {
    vx::ftext suffix(20), used(512);
    int32_t suflen = 0, ok = 0;
    vxsuf("sln", suffix, suflen, errmes);
    if (vx::passup(errmes, zgssim_name)) return;
    opflps(unit, "old", "header", vx::rtrim(name.view()), suffix.view().substr(0, static_cast<std::size_t>(suflen)),
           used, ok, errmes);
    if (vx::passup(errmes, zgssim_name)) return;
    if (ok == 0) return vx::fail(errmes, "E-Cannot open Base analyse-closure file", zgssim_name);
    // The result is not tested because errmes carries the outcome, and the file has to be closed
    // in either case.
    read_base(unit, w, b, errmes);
    vx::ftext e2(70);
    clfile(unit, "keep", vx::isE(errmes) ? fstr(e2) : errmes);
    vx::passup(errmes, zgssim_name);
  }();
  {
    vx::ftext e2(70);
    vxuni2("end", unit, desc, vx::isE(errmes) ? fstr(e2) : errmes);
    if (vx::passup(errmes, zgssim_name)) return false;
  }
  if (!closure_string(b.exc.span(), b.exl.span(), b.ext, b.shc.span(), b.shl.span(), b.sht, totcol, base, w.strs(2),
                      errmes))
    return false;

  // The rebuild: every new shock is checked against its capacity before it
  // is stored.
  vx::Arr1<float> values;
  // New values are collected apart because old ones are still being read. If the first component
  // gained a shock and the second kept its own, storing directly would overwrite SHOCK(1) before
  // the second component used it.
  if (!vx::allocate_or_fail(values, t.mmshk, zgssim_name, errmes)) return false;
  // BS and CS count the base and current shocks met so far and so index the two sets of values.
  // POS is the place in both strings.
  int32_t nval = 0, bs = 0, cs = 0, pos = 0;
  t.tshlst = 0;
  for (int32_t i = 1; i <= c.numcvc; ++i) {
    const int32_t ncp = c.cvcncp(i);
    // Entries for this variable are written after this point and are kept only if it turns out
    // partly shocked. With LISTED at 3, a variable whose 2 components are both shocked fills
    // places 4 and 5, but TSHLST stays 3 and the next variable writes over them.
    const int32_t listed = t.tshlst;
    int32_t n = 0;
    for (int32_t cmp = 1; cmp <= ncp; ++cmp) {
      ++pos;
      const char k = cur.at1(pos), bl = base.at1(pos);
      // Every base shock moves the index, also one whose value is not wanted, or later components
      // would pick up the wrong value. The same holds for CS below.
      if (bl == 's') ++bs;
      if (k == 's' && ++cs > t.tshock) {
        vx::interr(errmes, "E-TSHOCK problem: " + std::to_string(cs) + " > " + std::to_string(t.tshock), zgssim_name);
        return false;
      }
      float v = 0.0f;
      bool shocked = true;
      // Real shock values are used in two cases: the current value for a component exogenous but
      // unshocked in the base, and the base value for one now exogenous and unshocked. Other
      // shocked components, and those exogenous now but endogenous in the base, get a fixed
      // number. Components now endogenous, or exogenous and unshocked in both, get no shock.
      if (k == 's' && bl == 'n')
        v = 222.0f;
      else if (k == 's' && bl == 's')
        v = 333.0f;
      else if (k == 's' && bl == 'y')
        v = t.shock(cs);
      else if (k == 'y' && bl == 'n')
        v = 111.0f;
      else if (k == 'y' && bl == 's')
        v = b.shock(bs);
      else
        shocked = false;
      if (!shocked) continue;
      incpar(nval + 1, t.mmshk, "MMSHK", errmes);
      // The list needs room even for entries that are dropped afterwards, since a variable is
      // known to be wholly shocked only at its last component.
      if (!vx::isE(errmes)) incpar(t.tshlst + n + 1, t.mmlist, "MMLIST", errmes);
      if (vx::passup(errmes, zgssim_name)) return false;
      values(++nval) = v;
      // The old list can be overwritten here because closure_string has already turned it into the
      // string CUR.
      t.shlst(listed + ++n) = cmp;
    }
    c.shcomp(i) = n;
    if (n > 0 && n < ncp) t.tshlst = listed + n;
  }
  // The shared values are replaced only now, when none of the old ones is still needed.
  for (int32_t k = 1; k <= nval; ++k) t.shock(k) = values(k);
  t.tshock = nval;
  return true;
}

// Runs the steps in a fixed order, each relying on tables left by the ones before, and returns at
// the first error. Changes already made to the shared tables are not undone.
void zgssim_body(std::string_view act, int32_t readshocks, char subtotalanswer, int32_t autoacc,
                 const vx::ssim_run& run, fstr errmes) {
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  const int32_t unit = run.solution_unit;
  const std::string wt(vx::rtrim(vxbas1::st.programslfilewritetype.view()));
  // This route does nothing but write the sets. It comes before the check on a second writing of
  // the top, so it can follow a "notstss" call that left the sets out.
  if (act == "juststss") {
    top_write_sets(unit, wt, errmes);
    return;
  }
  // A quiet return: nothing is written and no error is set.
  if (cplog1::st.accrun() != 0) return;
  if (cplog1::st.approxrun() != 0 && run.cprdos != 0)
    return vx::interr(errmes, "E-Expect CPRDOS false here", zgssim_name);
  const int32_t recover = vxrec(errmes);
  if (vx::passup(errmes, zgssim_name)) return;
  const int32_t cmf = vxcmdf(errmes);
  if (vx::passup(errmes, zgssim_name)) return;

  top_work w;
  w.nb = c.numbvc;
  // At least one letter, so the strings are never allocated with zero length.
  const int64_t mbncol = t.mbncol < 1 ? 1 : t.mbncol;
  if (const int status = w.strs.allocate(3, static_cast<std::size_t>(mbncol)); status != 0) {
    vxaerr(status, errmes);
    vx::passup(errmes, zgssim_name);
    return;
  }
  const int32_t mmlist = t.mmlist;
  // The work arrays are all obtained before the model and shock tables are changed, so a failed
  // allocation leaves those as they were.
  if (!vx::allocate_or_fail(w.nums, t.mmcomp, zgssim_name, errmes) ||
      !vx::allocate_or_fail(w.exc, w.nb, zgssim_name, errmes) ||
      !vx::allocate_or_fail(w.enc, w.nb, zgssim_name, errmes) ||
      !vx::allocate_or_fail(w.shc, w.nb, zgssim_name, errmes) ||
      !vx::allocate_or_fail(w.cmc, w.nb, zgssim_name, errmes) ||
      !vx::allocate_or_fail(w.cml, mmlist, zgssim_name, errmes) ||
      !vx::allocate_or_fail(w.sxc, w.nb, zgssim_name, errmes) ||
      !vx::allocate_or_fail(w.sxl, mmlist, zgssim_name, errmes))
    return;

  if (c.scshm != 0) return vx::interr(errmes, "E-Expect SCSHM false", zgssim_name);

  if (readshocks != 0) {
    const int32_t su = run.shock_unit;
    // The unit is rewound first so that the search for "SHOC" starts from the beginning, wherever
    // earlier use left the file.
    vxrew(su, errmes);
    if (vx::passup(errmes, zgssim_name)) return;
    vx::ftext lead(4);
    posfil(su, "SHOC", lead, errmes);
    if (vx::passup(errmes, zgssim_name)) return;
    int32_t total = 0;
    // The reader refuses a run longer than MMSHK before it stores.
    r1r1bd(su, static_cast<int32_t>(std::min<int64_t>(t.mmshk, t.shock.size())), "MMSHK", t.shock.span(), 1, total,
           top_blanks4, lead, errmes);
    if (vx::passup(errmes, zgssim_name)) return;
    t.tshock = total;
  }

  // This has to follow the reading of shocks, whose values it uses, and come before SHCOMP is
  // copied into W.SHC, because it rewrites those counts.
  if (zganalpolclosure::st.on != 0 && !policy_closure(w, cmf, errmes)) return;

  // Fills BVCNIN and BVCSTN, which make_choice hands on as the argument counts and set numbers, so
  // it must run before either choice.
  zgbvc1(errmes);
  if (vx::passup(errmes, zgssim_name)) return;
  {
    int32_t j = 0, i = 0;
    for (int32_t k = 1; k <= c.numvc; ++k) {
      const char s = c.vcstat(k)[0];
      if (s != 'c' && s != 'b') continue;
      if (++j > w.nb) return vx::interr(errmes, "E-KBVC/NUMBVC problem", zgssim_name);
      if (s == 'c') {
        if (++i > c.numcvc) return vx::interr(errmes, "E-KCVC/NUMCVC problem", zgssim_name);
        w.exc(j) = c.excmp(i);
        w.enc(j) = c.endcmp(i);
        w.shc(j) = c.shcomp(i);
      } else {
        w.exc(j) = 0;
        w.enc(j) = c.bvcncp(j);
        w.shc(j) = 0;
      }
    }
    if (i != c.numcvc) return vx::interr(errmes, "E-KCVC/NUMCVC problem", zgssim_name);
    if (j != w.nb) return vx::interr(errmes, "E-KBVC/NUMBVC problem", zgssim_name);
  }

  if (!choose_cumulative(w, cmf, recover, errmes)) return;

  // Step 11, the verbal description.
  if (cmf != 0) {
    const vx::cm_store cm = vx::vxcm_store();
    bqvdcf(cm.mmcmch, *cm.cmch, cm.mmcm, *cm.cmst, *cm.cmen, cm.ncm, run.cmf_method, errmes);
  } else {
    const std::array<int32_t, 3> steps{t.mstsl(1), t.mstsl(2), t.mstsl(3)};
    // Limited to 0 to 3 because only three step counts are held in STEPS and the span below must
    // stay within them.
    int32_t ncalc = zgpf1::st.nmstsl();
    if (ncalc < 0) ncalc = 0;
    if (ncalc > 3) ncalc = 3;
    vx::method_line m;
    m.method = vx::rtrim(c.method.view());
    m.ncalc = ncalc;
    m.steps = std::span<const int32_t>(steps.data(), static_cast<std::size_t>(ncalc));
    m.nsubint = zgpf1::st.nsubint();
    m.autoacc = autoacc;
    vbdsc(m, errmes);
  }
  if (vx::passup(errmes, zgssim_name)) return;

  // The XAC list is wanted only for more than one calculation, or if debug switch 1 is on. The
  // same value later decides whether write_cnd adds SLXR.
  const int32_t xac = (run.ncalc > 1 || zgdebg::st.debg(1) != 0) ? 1 : 0;
  if (!choose_xac(w, cmf, xac, errmes)) return;
  // Only the list lengths go back to the shared table. The counts and lists stay in W and are gone
  // when this function returns.
  t.tcnlst = w.tcnlst;
  t.tsxlst = w.tsxlst;

  if (solution_top::st.written != 0) return vx::interr(errmes, "E-Top of Solution file written twice", zgssim_name);
  // Set before the writing starts, so an attempt that fails part way also counts and a second one
  // is refused.
  solution_top::st.written = 1;

  const int32_t closure = (zgclospluszeros::st.on != 0 || zganalpolclosure::st.on != 0) ? 1 : 0;
  if (!write_top(w, unit, wt, subtotalanswer, run, closure, errmes)) return;
  // For "notstss" the sets are left out at this point and the rest goes on as usual.
  if (act == "all" && !top_write_sets(unit, wt, errmes)) return;

  zgwcva("b", unit, wt, c.numvc, c.vcstat, c.vcnind.span(), c.vcstn.span(), c.vclb, 0, t.mmnst, t.numst, t.stpostsim,
         errmes);
  if (vx::passup(errmes, zgssim_name)) return;

  // SMND: condensed variables with an endogenous or a shocked component.
  {
    int32_t i = 0;
    for (int32_t k = 1; k <= c.numvc; ++k) {
      bool y = false;
      if (c.vcstat(k)[0] == 'c') {
        ++i;
        y = c.endcmp(i) > 0 || c.shcomp(i) > 0;
      }
      c.smnd(k).set(y ? "y" : "n");
    }
  }

  // A closure analysis stops here, so no CND Work file is written and TCNDR is not set.
  if (closure != 0) return end_closure(unit, run, errmes);

  if (!write_cnd(w, xac, errmes)) return;
  int32_t n = 0;
  // Backsolved variables add all their components, because ENC holds their full count.
  for (int32_t j = 1; j <= w.nb; ++j) n += w.enc(j);
  c.tcndr = n;
}

}  // namespace

void zgssim(std::string_view action, int32_t readshocks, char subtotalanswer, int32_t autoacc, const vx::ssim_run& run,
            fstr errmes) {
  // Trailing blanks are dropped before comparing, so a padded action is accepted. The error text
  // shows the action as it was passed.
  const std::string_view act = vx::rtrim(action);
  if (act != "all" && act != "notstss" && act != "juststss")
    return vx::interr(errmes, "E-Unexpected ACTION:" + std::string(action), zgssim_name);
  zgssim_body(act, readshocks, subtotalanswer, autoacc, run, errmes);
}

// P counts the set numbers of all variables passed so far, skipped ones included, and Q those
// stored. With argument counts 2, 1, 2 and statuses c, o, b, entries 1, 2, 4 and 5 of VCSTN become
// entries 1 to 4 of BVCSTN.
void zgbvc1(fstr errmes) {
  constexpr std::string_view name = "ZGBVC1";
  auto& c = kxinc1::st;
  // The smaller of the declared limit and the real size, so that neither is passed.
  const int64_t dbvcsn = std::min<int64_t>(c.dbvcsn, c.bvcstn.size());
  int32_t p = 0, q = 0, j = 0;
  for (int32_t k = 1; k <= c.numvc; ++k) {
    const int32_t n = c.vcnind(k);
    const char s = c.vcstat(k)[0];
    if (s == 'b' || s == 'c') {
      if (++j > c.bvcnin.size()) return vx::interr(errmes, "E-MMNBVC error", name);
      c.bvcnin(j) = n;
      for (int32_t a = 1; a <= n; ++a) {
        if (++q > dbvcsn) return vx::interr(errmes, "E-DBVCSN error", name);
        c.bvcstn(q) = c.vcstn(p + a);
      }
    }
    p += n;
  }
}

// One pass counts the selected variables and their set numbers to size the arrays, and a second
// fills them. Renumbering is done on the gathered copy, so the caller's tables are not changed.
void zgwcva(std::string_view action, int32_t unit, std::string_view wtype, int32_t numvc, const vx::TextArr& vcstat,
            std::span<const int32_t> vcnind, std::span<const int32_t> vcstn, const vx::TextArr& vclb, int32_t renumber,
            int32_t mmnst, int32_t numst, const vx::TextArr& stpostsim, fstr errmes) {
  constexpr std::string_view name = "ZGWCVA";
  const std::string_view act = vx::rtrim(action);
  if (act != "c" && act != "b") return vx::interr(errmes, "E-Unexpected ACTION", name);
  // Action "c" takes condensed variables only, "b" takes backsolved ones as well.
  auto selected = [&](int32_t k) {
    const char s = vcstat(k)[0];
    return s == 'c' || (act == "b" && s == 'b');
  };
  // First pass: how many variables and set numbers.
  int32_t nsel = 0, nset = 0;
  for (int32_t k = 1; k <= numvc; ++k)
    if (selected(k)) {
      ++nsel;
      nset += vx::at1(vcnind, k);
    }
  // Having nothing to write is treated as an error, so NSEL is at least 1 from here on.
  if (nsel == 0) return vx::interr(errmes, "E-Unexpected TempNUMVC", name);
  vx::Arr1<int32_t> narg, args;
  vx::TextArr labels, stat;
  int status = narg.allocate(nsel);
  // Selected variables may have no arguments at all, and the array then still gets one element.
  if (status == 0) status = args.allocate(nset < 1 ? 1 : nset);
  if (status == 0) status = labels.allocate(nsel, 80);
  if (status == 0) status = stat.allocate(nsel, 1);
  if (status != 0) {
    vxaerr(status, errmes);
    vx::passup(errmes, name);
    return;
  }
  int32_t gv = 0, gs = 0, p = 0;
  for (int32_t k = 1; k <= numvc; ++k) {
    const int32_t n = vx::at1(vcnind, k);
    if (selected(k)) {
      // Checked before storing, so the second pass cannot run past what the first one counted.
      if (gv + 1 > nsel || gs + n > nset) return vx::interr(errmes, "E-Count problem", name);
      narg(++gv) = n;
      // A label is cut to the 80 letters of the receiving array, and a shorter source element is
      // taken whole.
      labels(gv).set(vclb(k).substr(0, std::min<std::size_t>(80, vclb.elem_len())));
      stat(gv).set(vcstat(k).substr(0, 1));
      for (int32_t a = 1; a <= n; ++a) args(++gs) = vx::at1(vcstn, p + a);
    }
    // Moves on for skipped variables too, since VCSTN holds the set numbers of all variables one
    // after another.
    p += n;
  }
  if (gv != nsel || gs != nset) return vx::interr(errmes, "E-Count problem", name);
  if (renumber != 0) {
    std::vector<int32_t> order(static_cast<std::size_t>(numst < 1 ? 1 : numst), 0);
    zgords(mmnst, numst, stpostsim, order, errmes);
    if (vx::passup(errmes, name)) return;
    for (int32_t i = 1; i <= gs; ++i) {
      const int32_t s = args(i);
      // The set number is about to be used as an index into ORDER, so one outside 1 to NUMST has
      // to be refused first.
      if (s < 1 || s > numst) return vx::interr(errmes, "E-Set number out of range", name);
      args(i) = vx::at1(order, s);
    }
  }
  wrvcal(unit, wtype, act, nsel, narg.span(), static_cast<int32_t>(args.size()), args.span(), labels, errmes);
  if (vx::passup(errmes, name)) return;
  // With "c" each status would be 'c', so the statuses are written only when the two kinds are
  // mixed.
  if (act == "b") {
    wrvcst(unit, wtype, nsel, stat, errmes);
    vx::passup(errmes, name);
  }
}
