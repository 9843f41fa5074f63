// Fuzz target: arbitrary text as a Command file, stored through the
// Command-file reader and checked for extra statements by zgpeac over a
// small model, as the driver does at start-up.
//
// Errors in the text are expected answers: the check then stops with its
// own message.  A finding is a crash, a hang, a sanitizer report, an
// internal error, any other error of the check, a left-over INF file, or an
// EXS file that does not hold whole actions ending with dn when actions
// were written.  The statement list and the tables may only grow.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "command_file/driver_scans.h"
#include "command_file/parameters.h"
#include "command_file/prototypes.h"
#include "command_file/statement_queries.h"
#include "command_file/vxcm.h"
#include "command_file/zgbas1.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "model_tables/set_expressions.h"
#include "run_frame/close_files.h"
#include "run_frame/direct_records.h"
#include "run_frame/errors.h"
#include "run_frame/module_state.h"
#include "run_frame/open_files.h"
#include "run_frame/strings.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "statement_parser/file_statement.h"
#include "statement_parser/parse_pieces.h"
#include "statement_parser/postsim.h"
#include "statement_parser/reader.h"
#include "statement_parser/set_statement.h"
#include "statement_parser/subset_statement.h"
#include "statement_parser/transfer_statement.h"
#include "statement_parser/write_statement.h"
#include "statement_records/extra_check.h"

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

// The room of the tables: as a program sizes them from the extra
// statements counted on its Command file (with its spare 50), never less
// than the small model's own.
struct room {
  int32_t fl = 6, st = 60, ss = 100, tr = 40, wr = 1000, ig = 200, rig = 400;
};
room room_for(vx::fstr e) {
  const vxcm::state& cm = vxcm::st;
  int32_t nexfl = 0, nexst = 0, nexss = 0, nexwr = 0, nexds = 0, nexig = 0, nextr = 0;
  zgcexs(1, cm.mmcmch, cm.cmch, cm.mmcm, vxcm::st.cmst, cm.cmen, cm.ncm, nexfl, nexst, nexss, nexwr, nexds, nexig,
         nextr, zgdebg::st.debg, e);
  room r;
  const int64_t dw = int64_t{nexds} + nexwr, spare = 7 * dw + 50;
  const auto at_least = [](int32_t& v, int64_t n) { v = static_cast<int32_t>(std::clamp<int64_t>(n, v, 1 << 24)); };
  at_least(r.fl, int64_t{nexfl} + 3 + 3);
  at_least(r.st, spare + nexst + 10);
  at_least(r.ss, spare + nexss + 1);
  at_least(r.tr, nextr);
  at_least(r.wr, nexwr);
  at_least(r.ig, nexig + 14 * dw + 100);
  at_least(r.rig, nexwr + nexds + 2 * (spare + nexst));
  return r;
}

void small_model(const room& r, vx::fstr e) {
  kxinc5::allfl(r.fl, e);
  kxinc5::allst("p", r.st, e);
  kxinc5::allss("p", r.ss, e);
  kxinc5::alltr(r.tr, e);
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
  zgtpei::st.tpstel() = at - 1;
  k.numss = 1;
  k.ssltsn(1) = 3;
  k.ssbgsn(1) = 1;
  k.sspostsim(1).set("n");
  zgtpei::st.tpstel() = at - 1;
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

void small_coefficients(const room& r, vx::fstr e) {
  kxinc5::state& k = kxinc5::st;
  kxinc1::state& c = kxinc1::st;
  kxinc5::allwr(r.wr, e);
  kxinc5::allig(r.ig, e);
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

// The actions of an EXS file: tag records with their data records, the
// last one dn.
bool whole_actions(const std::string& path) {
  // The records: a 4-byte little-endian length before and after each.
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
  }
  const auto length = [&bytes](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
  };
  std::vector<std::string> recs;
  for (std::size_t at = 0; at < bytes.size();) {
    if (bytes.size() - at < 8) return false;
    const std::size_t n = length(at);
    if (n > bytes.size() - at - 8 || length(at + 4 + n) != n) return false;
    recs.push_back(bytes.substr(at + 4, n));
    at += n + 8;
  }
  // The mark that a Command file's EXS file begins with.
  if (!recs.empty() && recs.front().compare(0, 6, "    mk") == 0) recs.erase(recs.begin());
  if (recs.empty()) return false;
  const auto is_tag = [](const std::string& r) {
    if (r.size() != 6 || r.compare(0, 4, "    ") != 0) return false;
    const std::string c = r.substr(4);
    return c == "st" || c == "ss" || c == "tr" || c == "3t" || c == "dn";
  };
  if (!is_tag(recs.front()) || recs.back() != "    dn") return false;
  for (std::size_t i = 0; i + 1 < recs.size(); ++i)
    if (recs[i] == "    dn") return false;
  return true;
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

  // The model, then the check.
  const room r = room_for(e);
  if (vx::isE(e)) return 0;
  small_model(r, e);
  small_coefficients(r, e);
  kxinc5::allrig(r.rig, e);
  vxfuzz::check("set-up", e);
  std::remove("run.exs");
  std::remove("run.inx");
  const kxinc5::state& k = kxinc5::st;
  const int32_t numig = k.numig, numst = k.numst, numss = k.numss;
  int32_t exsun = 0, exsopen = 0, has = 0, numfl = 3, used = 0;
  zgpeac(exsun, exsopen, has, 1, numfl, 0, 1, used, units1::st.el2un, e);
  vxfuzz::check("zgpeac", e);
  const std::string_view msg = vx::rtrim(e.view());
  if (vx::isE(e) && msg != "E-Errors found in \"extra\" statements on Command file" &&
      msg != "E-Parameter value problem")
    vxfuzz::finding("error of the check", e.view());
  if (std::FILE* f = std::fopen("run.inx", "rb")) {
    std::fclose(f);
    vxfuzz::finding("INF file left", e.view());
  }
  if (k.numig < numig || k.numst < numst || k.numss < numss || numfl < 3 || used < 0)
    vxfuzz::finding("counts", e.view());
  if (!vx::isE(e) && has) {
    if (vxfiles::unitfile* f = vxfiles::find(exsun)) std::fflush(f->fp);
    if (!whole_actions("run.exs")) vxfuzz::finding("EXS file", e.view());
  }
  if (exsopen) {
    vx::ftext e2(70);
    clseq(exsun, "delete", e2);
  }
  return 0;
}
