// Fuzz target: arbitrary text as the extra statements of a Command file.
// The text is stored through the Command-file reader, and each stored
// statement is handed, behind its keyword, to the parser of its keyword over
// a small model; keywords without a parser of their own yet have their
// statement read token by token.
//
// Errors in the text are expected answers.  A finding is a crash, a hang, a
// sanitizer report, a run stop, or an internal error: none of these routines
// has an internal error that a statement from the store can cause.  The
// invariants of the reader (the reading position within the statement,
// tokens positioned inside it), of the FILE, SET, SUBSET and TRANSFER
// statements (a good statement adds exactly its entry; a failed SET
// statement leaves the counts as they were) and of the WRITE and DISPLAY
// statements (a statement that reaches its ";" is counted once) are checked
// too.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "command_file/parameters.h"
#include "command_file/prototypes.h"
#include "command_file/statement_queries.h"
#include "command_file/vxcm.h"
#include "command_file/zgbas1.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "model_tables/set_expressions.h"
#include "run_frame/direct_records.h"
#include "run_frame/errors.h"
#include "run_frame/module_state.h"
#include "run_frame/open_files.h"
#include "run_frame/strings.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "statement_parser/file_statement.h"
#include "statement_parser/parse_pieces.h"
#include "statement_parser/postsim.h"
#include "statement_parser/reader.h"
#include "statement_parser/set_statement.h"
#include "statement_parser/subset_statement.h"
#include "statement_parser/transfer_statement.h"
#include "statement_parser/write_statement.h"

#include "fuzz_harness.h"

namespace {

void start() {
  vx::reset_modules();
  vxfuzz::quiet_terminal();
  vx::ftext e(70);
  vxrun::start_defaults(1, "ZGFUZZ", e);
  vxssil(0);
}

// The model: three logical files, sets of each kind of element (one of them
// a postsim set, their names on an element file) with one subset, and room
// for the subsets and transfers of the statements.
struct set_def {
  const char* name;
  const char* type;
  const char* status;
  const char* postsim;
  std::vector<const char*> elements;
};

// What the SET statement needs beyond the sets: the set-expression arrays
// (its coefficients NT and RC are among those of small_coefficients).
void set_model(vx::fstr e) {
  zgbas1::zgantermnsing(kxinc5::st.mmnst, e);
  zgbas1::zgasetexparray(1, e);
  zgbas1::zgasetsingletonarray(1, e);
  zgbas1::zgasetexpstack(0, e);
}

void small_model(vx::fstr e) {
  kxinc5::allfl(6, e);
  kxinc5::allst("p", 60, e);
  kxinc5::allss("p", 100, e);
  kxinc5::alltr(40, e);
  kxinc5::state& k = kxinc5::st;
  const char* files[][3] = {{"base", "old", "h"}, {"out", "new", "h"}, {"txt", "new", "t"}};
  for (int32_t f = 1; f <= 3; ++f) {
    k.fllnam(f).set(files[f - 1][0]);
    k.fltyp(f).set(files[f - 1][1]);
    k.flfm(f).set(files[f - 1][2]);
  }
  const set_def sets[] = {
      {"COM", "n", "f", "n", {"agr", "mnf", "ser"}},
      {"PS", "n", "f", "y", {"AGR"}},
      {"TRAD", "n", "f", "n", {"ser", "agr"}},
      {"U", "n", "u", "n", {}},
      {"TI", "i", "f", "n", {"t1", "t2", "t3"}},
      {"TI2", "i", "f", "n", {"t1", "t3"}},
      {"YR", "i", "i", "n", {}},
      {"YR2", "i", "i", "n", {}},
  };
  int32_t ok = 0;
  std::remove("elements.tmp");
  vxunit("new", units1::st.el2un, e);
  opdir(units1::st.el2un, "elements.tmp", "new", "unformatted", 12, 0, 0, ok, e);
  if (!ok) std::abort();
  int32_t at = 1;
  for (const set_def& d : sets) {
    const int32_t s = ++k.numst;
    k.stnm(s).set(d.name);
    k.sttp(s).set(d.type);
    k.stelst(s).set(d.status);
    k.stpostsim(s).set(d.postsim);
    k.szub(s) = static_cast<int32_t>(d.elements.size());
    k.elad(s) = at;
    for (const char* el : d.elements) zpptrc(units1::st.el2un, at++, el, e);
    k.stistm(s).set("y");
    k.stiscn(s) = 0;
    k.stisin(s) = s;
    k.stiecn(s) = 0;
    k.stiein(s) = 10 - s;
  }
  zgtpei::st.w(1) = at - 1;
  k.numss = 1;
  k.ssltsn(1) = 3;
  k.ssbgsn(1) = 1;
  k.sspostsim(1).set("n");
  zgtpei::st.w(1) = at - 1;
  set_model(e);
}

// The coefficients and index names of WRITE and DISPLAY statements: each
// kind of value assignment, argument sets of each kind of set, an integer
// coefficient of three arguments and one of eight arguments; and those of
// SET statements, an integer parameter NT and a real RC over COM.  Room for
// the writes and the statement-list entries of the statements.
struct coef_def {
  const char* name;
  const char* type;
  const char* csas;
  const char* postsim;
  std::vector<int32_t> args;
};

void small_coefficients(vx::fstr e) {
  kxinc5::state& k = kxinc5::st;
  kxinc1::state& c = kxinc1::st;
  kxinc5::allwr(1000, e);
  kxinc5::allig(200, e);
  kxinc5::allin(2, e);
  kxinc1::allrd(1, e);
  const coef_def coefs[] = {
      {"C1", "r", "a", "n", {1}},        {"C2", "r", "a", "n", {1, 3}},
      {"CI3", "i", "a", "n", {1, 1, 1}}, {"CS", "r", "s", "n", {}},
      {"CN", "r", "n", "n", {}},         {"CP", "r", "a", "y", {2}},
      {"CT", "r", "a", "n", {5}},        {"CY", "r", "a", "n", {7}},
      {"CU", "r", "a", "n", {4}},        {"C8", "r", "a", "n", {1, 1, 1, 1, 1, 1, 1, 1}},
      {"CX", "r", "a", "n", {9}},        {"NT", "i", "a", "n", {}},
      {"RC", "r", "a", "n", {1}},
  };
  kxinc1::allcs(16, e);
  kxinc1::allcss(64, e);
  for (const coef_def& d : coefs) {
    const int32_t n = ++c.numcs;
    c.csnam(n).set(d.name);
    c.cstp(n).set(d.type);
    c.csas(n).set(d.csas);
    c.cspostsim(n).set(d.postsim);
    c.csnind(n) = static_cast<int32_t>(d.args.size());
    c.csstnp(n) = c.ncsstn + 1;
    for (int32_t a : d.args) c.csstn(++c.ncsstn) = a;
  }
  // A set whose elements are known only at run time, for CX.
  const int32_t s = ++k.numst;
  k.stnm(s).set("RUN");
  k.sttp(s).set("n");
  k.stelst(s).set("r");
  k.stpostsim(s).set("n");
  k.numin = 2;
  k.innam(1).set("c");
  k.innam(2).set("j");
}

// A WRITE or DISPLAY statement: what its driver would keep of it, and the
// invariants of its results.
void write_display(bool write, int32_t numfl, int32_t& numds, const vx::statement_context& ctx, vx::fstr e) {
  kxinc5::state& k = kxinc5::st;
  // Room for what the statement may add.
  if (k.numwr >= k.mmnwr || k.numst + 8 > k.mmnst || k.numss + 8 > k.mmnss || k.numig + 16 > k.mmnig) return;
  vx::TextArr rec(vx::mmrec, 4);
  vx::rwd_results r;
  int32_t nrec = 0;
  const int32_t numwr = k.numwr, ds = numds;
  zpsrwd(write ? "wr" : "ds", numfl, r, vx::mmrec, rec, nrec, numds, ctx, e);
  if (vx::isE(e)) return;
  e.fill();
  if (k.numwr + numds != numwr + ds + (r.statement ? 1 : 0)) vxfuzz::finding("WRITE or DISPLAY count", e.view());
  if (r.act.tpinsk < 0 || r.act.tpinsk > vx::active_indices::mminsk || nrec < 0 || nrec > vx::mmrec)
    vxfuzz::finding("stack or record counter", e.view());
  if (write && r.statement) {
    k.wrfln(r.statement) = r.wr_file;
    k.wrhd(r.statement).set(r.wr_header.view());
  }
}

void check_position(const vx::statement_context& ctx, std::string_view e) {
  const int32_t first = std::abs(vxcm::st.cmst(ctx.statement));
  if (zpsdec::st.rdcpos < first || zpsdec::st.rdcpos > ctx.lastpos) vxfuzz::finding("reading position", e);
}

// The statement read token by token to its end.
void all_tokens(const vx::statement_context& ctx, vx::fstr e) {
  vx::token t;
  const int32_t first = std::abs(vxcm::st.cmst(ctx.statement));
  for (int32_t n = 0; n < 1000; ++n) {
    vx::next_token(ctx, t, e);
    if (vx::isE(e)) return;
    check_position(ctx, e);
    if (t.pos < first || t.pos > ctx.lastpos) vxfuzz::finding("token position", e.view());
    if (t.len < 1 || t.len > static_cast<int32_t>(vx::token_len)) vxfuzz::finding("token length", e.view());
    if (t.kind == 'f' || t.kind == 'e') return;
  }
  vxfuzz::finding("no end of statement", e.view());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vxfuzz::enter_workdir("vxxsfuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  start();
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::FILE* f = std::fopen("run.cmf", "wb");
    if (!f) std::abort();
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f) != text.size()) std::abort();
    std::fclose(f);
  }

  // The store, as the driver fills it.
  vx::ftext e(70), cmf(512, "run.cmf"), newname(512);
  zgrwcmf(cmf, newname, e);
  if (vx::isE(e)) return 0;
  vxbas1::st.cmdfil = cmf.view();
  vxscmf(1);
  vxcm::vxalcm("p", 1, 1, e);
  zgrcmf(1, e);
  if (vx::isE(e)) return 0;
  vxcm::vxalcm("d", vxcm::st.ncm, vxcm::st.cmst(1), e);
  zgrcmf(0, e);
  if (vx::isE(e)) return 0;

  // The INF file, the model and the reader's start.
  std::remove("run.inx");
  int32_t used = 0, ok = 0;
  vxunit("new", units1::st.infun, e);
  opseq2(units1::st.infun, "run.inx", "new", "formatted", 0, used, ok, 0, e);
  if (!ok) std::abort();
  small_model(e);
  small_coefficients(e);
  vxfuzz::check("set-up", e);
  zpsem::st.zpsme2 = vx::parser_semantic_report;
  int32_t numfl = 3, numds = 0;

  const vxcm::state& s = vxcm::st;
  for (int32_t i = 1; i <= s.ncm; ++i) {
    const std::string_view first = vx::cm_first_word(i, s.mmcmch, s.cmch, s.mmcm, s.cmst, s.cmen, s.ncm);
    if (first.empty() || first[0] != 'x') continue;
    const vx::statement_context ctx{i, s.cmen(i), 1};
    zpsdec::st.rdcpos = std::abs(s.cmst(i)) + zpsll(first);
    zpsdec::st.vxok = 1;
    e.fill();

    // The quantifier look-ahead, and back.
    int32_t iserr = 0, found = 0;
    zpssrp();
    zpsiq(3, iserr, found, ctx, e);
    vxfuzz::check("zpsiq", e);
    zpsrrp(e);
    vxfuzz::check("zpsrrp", e);
    zpsdec::st.vxok = 1;
    e.fill();

    if (first == "xfile") {
      int32_t eos = 0, newfl = 0;
      const int32_t before = numfl;
      vx::ftext info(80);
      kxinc5::state& k = kxinc5::st;
      if (numfl >= k.mmnfl) continue;
      zpsfl(eos, k.mmnfl, numfl, k.fltyp, k.flfm, k.fltoo, k.flspsp, k.fllnam, k.flanam, k.flstat, newfl, info, ctx, e);
      vxfuzz::check("zpsfl", e);
      if (numfl != before + (newfl ? 1 : 0) || (newfl && (!zpsdec::st.vxok || newfl != numfl)))
        vxfuzz::finding("FILE statement's count", e.view());
    } else if (first == "xpostsim") {
      int32_t eos = 0;
      zpsps(eos, ctx, e);
      vxfuzz::check("zpsps", e);
      if (zpsdec::st.dfpostsim != 'y' && zpsdec::st.dfpostsim != 'n') vxfuzz::finding("postsim flag", e.view());
    } else if (first == "xwrite" || first == "xdisplay") {
      write_display(first == "xwrite", numfl, numds, ctx, e);
      vxfuzz::check("zpsrwd", e);
    } else if (first == "xsubset") {
      kxinc5::state& k = kxinc5::st;
      if (k.numss >= k.mmnss) continue;
      int32_t eos = 0, newss = 0, file = 0;
      const int32_t before = k.numss;
      char kind = ' ';
      vx::ftext header(4);
      zpsdec::st.currentpostsim = zpsdec::st.dfpostsim;
      zpsss_model(eos, numfl, newss, kind, file, header, ctx, e);
      vxfuzz::check("zpsss", e);
      if (k.numss != before + (newss ? 1 : 0) || (newss && (!zpsdec::st.vxok || newss != k.numss)))
        vxfuzz::finding("SUBSET statement's count", e.view());
      // What the driver keeps of a new subset.
      if (newss) k.sspostsim(newss).set(std::string(1, zpsdec::st.dfpostsim));
    } else if (first == "xtransfer") {
      kxinc5::state& k = kxinc5::st;
      if (k.numtr >= k.mmntr) continue;
      int32_t eos = 0, newtr = 0;
      const int32_t before = k.numtr;
      zpstr_model(eos, numfl, newtr, ctx, e);
      vxfuzz::check("zpstr", e);
      if (k.numtr != before + (newtr ? 1 : 0) || (newtr && (!zpsdec::st.vxok || newtr != k.numtr)))
        vxfuzz::finding("TRANSFER statement's count", e.view());
    } else if (first == "xset") {
      // As the check and the SET driver do: the statement's entry first,
      // then the new set's and its subsets' postsim flags.
      kxinc5::state& k = kxinc5::st;
      if (k.numst >= k.mmnst || k.numig >= k.mmnig) continue;
      k.igtp(++k.numig).set("st");
      const int32_t numst = k.numst, numss = k.numss, numig = k.numig, tpei = zgtpei::st.w(1);
      zpsdec::st.currentpostsim = zpsdec::st.dfpostsim;
      set_results r;
      r.nssnew = numss;
      zpsst(r, numfl, 1, ctx, e);
      vxfuzz::check("zpsst", e);
      const bool entered = r.newset != 0;
      if (k.numst != numst + (entered ? 1 : 0) || (entered && (!zpsdec::st.vxok || r.newset != k.numst)))
        vxfuzz::finding("SET statement's count", e.view());
      if (!entered && (k.numss != numss || k.numig != numig || zgtpei::st.w(1) != tpei))
        vxfuzz::finding("failed SET statement's counts", e.view());
      if (k.numss - numss != k.numig - numig) vxfuzz::finding("implied subsets", e.view());
      if (entered) {
        k.stpostsim(r.newset).set(std::string(1, zpsdec::st.dfpostsim));
        for (int32_t j = numss + 1; j <= k.numss; ++j) k.sspostsim(j).set(std::string(1, zpsdec::st.dfpostsim));
      }
    } else {
      all_tokens(ctx, e);
      vxfuzz::check("zpsnt2", e);
    }
    if (vx::isE(e)) vxfuzz::finding("error from a statement", e.view());
    check_position(ctx, e);
    // The set names of the statement's words, each looked up.
    zpsdec::st.rdcpos = std::abs(s.cmst(i)) + zpsll(first);
    vx::token t;
    vx::Arr1<int32_t> none;
    for (int32_t n = 0; n < 1000; ++n) {
      vx::next_token(ctx, t, e);
      if (vx::isE(e) || t.kind == 'f' || t.kind == 'e') break;
      if (t.kind != 'n') continue;
      int32_t setno = 0;
      const kxinc5::state& k = kxinc5::st;
      zpsmst(t.word(), t.pos, k.mmnst, k.numst, k.stnm, 0, 0, 1, none, 0, units1::st.infun, zpsdec::st.dfpostsim, setno,
             ctx, e);
      if (vx::isE(e)) break;
    }
    vxfuzz::check("zpsmst", e);
  }
  return 0;
}
