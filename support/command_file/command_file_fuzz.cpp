// Fuzz target: arbitrary text as a Command file, with arbitrary parameter
// values, through the copy with parameters, both passes of the reader, the
// driver's scans and the statement queries.  Any crash, hang, sanitizer
// report, run stop or internal error is a finding; ordinary errors in
// ERRMES are expected answers to bad input.
//
// The settings come first, so that the Command file is simply the rest:
//   bytes 1-2  which parameters of the command line are set (bit d for
//              -pd=, d = 0..9; least significant byte first);
//   byte 3     flags: 1 -newcmf= given, 2 its name ends ".CMF", 4 MA48,
//              8 zg48or, 16 nzshm, 32 debug option 81, 64 the Command file
//              is named run.txt, 128 the MMNZ scan for "bq";
//   then       the value of each parameter set, in order, ended by a NUL
//              byte (at most 600 bytes);
//   the rest   the text of the Command file.
// A seed is therefore three zero bytes followed by a Command file (see
// fuzz_seeds/).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "command_file/driver_scans.h"
#include "command_file/parameters.h"
#include "command_file/prototypes.h"
#include "command_file/solve_switches.h"
#include "command_file/statement_queries.h"
#include "command_file/vxcm.h"
#include "command_file/zgbas1.h"
#include "run_frame/errors.h"
#include "run_frame/module_state.h"
#include "run_frame/terminal.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"

#include "fuzz_harness.h"

namespace {

void start() {
  vx::reset_modules();
  vxfuzz::quiet_terminal();
  vx::ftext e(70);
  vxrun::start_defaults(1, "ZGFUZZ", e);
  vxssil(0);
}

// The queries of the option readers, with keywords and value words as the
// prototypes give them.
struct query {
  const char* keyword;
  const char* type;  // "c", "i", "r", "yn" (cmpyn) or a list of letters (cmpsoc)
  int32_t word;
};
constexpr query queries[] = {
    {"CPU", "yn", 0},
    {"NDS", "yn", 0},
    {"statements to shock variable with none exogenous are ok", "yn", 0},
    {"RQF =", "c", 3},
    {"RQF =", "i", 3},
    {"display width =", "i", 4},
    {"display file =", "c", 4},
    {"subintervals =", "i", 3},
    {"initialise coefficients =", "r", 4},
    {"Harwell parameter =", "r", 4},
    {"method =", "jemgn", 3},
    {"WriteHAV2 =", "nai", 3},
    {"servants =", "n12", 3},
    {"log file =", "c", 4},
    {"Auxiliary files =", "c", 4},
    {"start with MMNZ =", "i", 5},
};

}  // namespace

// The files of the inputs are written in a directory of their own, removed
// at the end.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vxfuzz::enter_workdir("vxcmffuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  start();
  std::string_view in(reinterpret_cast<const char*>(data), size);
  auto byte = [&in]() -> uint8_t {
    if (in.empty()) return 0;
    const uint8_t b = static_cast<uint8_t>(in.front());
    in.remove_prefix(1);
    return b;
  };

  // The command line: parameters, -newcmf= and the solve switches.
  const uint32_t given = byte() | (uint32_t{byte()} << 8);
  const uint8_t flags = byte();
  for (int32_t d = 0; d < zgbas1::numcmfparams; ++d) {
    if (!(given & (1u << d))) continue;
    const std::size_t end = std::min(in.find('\0'), std::min<std::size_t>(in.size(), 600));
    const std::string v(in.substr(0, end));
    in.remove_prefix(std::min(in.size(), end + 1));
    zgbas1::st.cmfparamset[d] = 1;
    zgbas1::st.cmfparam[d] = v;
    zgbas1::st.lencmfparam[d] = static_cast<int32_t>(v.size());
  }
  if (flags & 1) {
    zgbas1::st.newcmfsetcommandline = 1;
    zgbas1::st.newcmfnamecommandline = flags & 2 ? "second.CMF" : "second";
  }
  const int32_t ma48 = flags & 4 ? 1 : 0;
  zg48or::st.zg48or = flags & 8 ? 1 : 0;
  zgmemwf::st.nzshm = flags & 16 ? 1 : 0;
  if (flags & 32) zgdebg::st.debg(81) = 1;
  const char* name = flags & 64 ? "run.txt" : "run.cmf";
  const std::string text(in);
  {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f) != text.size()) std::abort();
    std::fclose(f);
  }

  // The copy with parameters, and the two passes.
  vx::ftext e(70), cmf(512, name), newname(512);
  zgrwcmf(cmf, newname, e);
  vxfuzz::check("zgrwcmf", e);
  if (vx::isE(e)) return 0;
  vxbas1::st.cmdfil = zgbas1::st.newcmffilewritten ? newname.view() : cmf.view();
  vxscmf(1);
  vxcm::vxalcm("p", 1, 1, e);
  zgrcmf(1, e);
  vxfuzz::check("counting pass", e);
  if (vx::isE(e)) return 0;
  const int32_t nstatements = vxcm::st.ncm, nchars = vxcm::st.cmst(1);
  vxcm::vxalcm("d", nstatements, nchars, e);
  vxfuzz::check("vxalcm", e);
  if (vx::isE(e)) return 0;
  zgrcmf(0, e);
  vxfuzz::check("storing pass", e);
  if (vxcm::st.ncm != nstatements) vxfuzz::finding("the passes disagree on the statements", e.view());
  if (vx::isE(e)) return 0;

  // The store after a good storing pass.
  auto& cmch = vxcm::st.cmch;
  auto &cmst = vxcm::st.cmst, &cmen = vxcm::st.cmen;
  auto& ncm = vxcm::st.ncm;
  if (ncm != vxcm::st.mmcm || (ncm > 0 && (cmst(1) != 1 || cmen(ncm) != vxcm::st.mmcmch)) || (ncm == 0 && nchars != 0))
    vxfuzz::finding("store sizes", e.view());
  for (int32_t i = 1; i <= ncm; ++i) {
    if (cmst(i) > cmen(i) || cmch(cmen(i)) != ';' || (i < ncm && cmst(i + 1) != cmen(i) + 1))
      vxfuzz::finding("store layout", e.view());
  }

  // The driver's scans.
  const int32_t mmcmch = vxcm::st.mmcmch, mmcm = vxcm::st.mmcm;
  int32_t nexfl, nexst, nexss, nexwr, nexds, nexig, nextr;
  e.fill();
  zgcexs(1, mmcmch, cmch, mmcm, cmst, cmen, ncm, nexfl, nexst, nexss, nexwr, nexds, nexig, nextr, zgdebg::st.debg, e);
  vxfuzz::check("zgcexs", e);
  int32_t closure, shocks, needdata;
  e.fill();
  zgclos(closure, shocks, needdata, mmcmch, cmch, mmcm, cmst, cmen, ncm, e);
  vxfuzz::check("zgclos", e);
  for (int32_t i = 1; i <= ncm; ++i) {
    const std::string_view f = vx::cm_first_word(i, mmcmch, cmch, mmcm, cmst, cmen, ncm);
    if (cmst(i) < 0 && (f == "shock" || f == "ashock" || f == "tshock" || f == "exogenous"))
      vxfuzz::finding("zgclos left a statement consumed", e.view());
  }
  int32_t nsubto;
  e.fill();
  zgcsbt(1, 1, mmcmch, cmch, mmcm, cmst, cmen, ncm, nsubto, zgdebg::st.debg, e);
  vxfuzz::check("zgcsbt", e);
  int32_t mmnz, mmnz1, mmnz2;
  e.fill();
  zgsnz(flags & 128 ? "bq" : "zg", ma48, mmnz, mmnz1, mmnz2, mmcmch, cmch, mmcm, cmst, cmen, ncm, e);
  vxfuzz::check("zgsnz", e);

  // The option queries.
  for (const query& q : queries) {
    e.fill();
    const std::string_view type = q.type;
    if (type == "yn") {
      int32_t flag = -1;
      cmpyn(q.keyword, flag, "Doing it", " ", mmcmch, cmch, mmcm, cmst, cmen, ncm, e);
    } else if (type == "c" || type == "i" || type == "r") {
      int32_t found = 0, iv = 0;
      float rv = 0.0f;
      vx::ftext tv(512);
      cmpsc(q.keyword, type, q.word, found, tv, iv, rv, mmcmch, cmch, mmcm, cmst, cmen, ncm, e);
      if (!vx::isE(e) && found && type == "c" && (std::string_view(q.keyword).find("file") != std::string_view::npos)) {
        zgecmf(tv, e);
        vxfuzz::check("zgecmf", e);
        e.fill();
        vxomsf(tv, ".log", e);
      }
    } else {
      int32_t found = 0;
      char choice = '?';
      cmpsoc(q.keyword, q.word, type, found, choice, mmcmch, cmch, mmcm, cmst, cmen, ncm, e);
    }
    vxfuzz::check(q.keyword, e);
  }

  // Every word of every statement, and the error pointer at its ends and
  // at the words.
  for (int32_t i = 1; i <= ncm; ++i) {
    int32_t pos = 1, endpos = 0, words = 0;
    const std::string_view first = vx::cm_first_word(i, mmcmch, cmch, mmcm, cmst, cmen, ncm);
    if (first == "verbal") continue;  // free text: its words are not read one by one
    vx::ftext word(512);
    while (words < 50) {
      e.fill();
      cmgnwc(word, i, pos, endpos, 0, mmcmch, cmch, mmcm, cmst, cmen, ncm, e);
      vxfuzz::check("cmgnwc", e);
      if (vx::isE(e)) vxfuzz::finding("cmgnwc on a stored word", e.view());
      ++words;
      e.fill();
      cmsep(words % 2 ? "sy" : "sm", i, std::abs(cmst(i)) + pos - 1, mmcmch, cmch, mmcm, cmst, cmen, ncm, e);
      vxfuzz::check("cmsep", e);
      if (vx::rtrim(word) == ";") break;
      pos = endpos;
    }
    e.fill();
    cmsep("sm", i, cmen(i) + 3, mmcmch, cmch, mmcm, cmst, cmen, ncm, e);
    vxfuzz::check("cmsep at the end", e);
  }
  return 0;
}
