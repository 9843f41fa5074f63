// Fuzz target: a damaged pair of auxiliary files (the Auxiliary Statement
// and Table files of a model), opened by zgoaxf, checked against each other
// and the program (zgcaxd, zgcgrn, zgipnv), and loaded with the real
// loaders (zgraxs, zgrxt1, zgrxtmf, zgrxt2) into the families allocated from the
// prelude as the driver allocates them.  Any crash, hang, sanitizer report
// or internal error is a finding (a damaged auxiliary file is the user's
// error); errors in ERRMES are the loaders' answers to bad files.
//
// The input is a settings byte, the program's name-and-version text (a
// length byte and the text), the length of the Statement file's bytes (4
// bytes, least significant first), those bytes, and the Table file's bytes.
// Settings: bit 0 debug option 211 (the small set-expression stacks); bit 1
// the program's full path is known (the files are named after it); bit 2
// the caller is the interpreter ("kx": the Statement file is asked for at
// the terminal, which answers "m").
//
//   FUZZ_BUILD_DIR=build-fuzz scripts/fuzz.sh aux_files_fuzz 600
//
// The seeds in fuzz_seeds/ are the files of the generator's models
// (tools/axgen), written by tools/fuzz_seeds/fuzz_seed_writer.cpp.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "command_file/vxcm.h"
#include "model_tables/aux_open.h"
#include "model_tables/aux_prelude.h"
#include "model_tables/aux_tables.h"
#include "model_tables/kxcomp.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/kxinc8.h"
#include "model_tables/mslave.h"
#include "model_tables/set_expressions.h"
#include "run_frame/errors.h"
#include "run_frame/module_state.h"
#include "run_frame/open_files.h"
#include "run_frame/terminal.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/work_arrays.h"
#include "run_frame/zgdebg.h"

#include "fuzz_harness.h"

namespace {

// The terminal answers the stem of the files once.
class stem_input final : public vxterm::source {
 public:
  bool answered = false;
  int32_t read_line(std::string& line) override {
    if (answered) return -1;
    answered = true;
    line = "m";
    return 0;
  }
};
stem_input input;

void start() {
  vx::reset_modules();
  vxfuzz::quiet_terminal(&input);
  input.answered = false;
  vx::ftext e(70);
  vxrun::start_defaults(1, "ZGPROG", e);
  vxssil(0);
  // A file of the other kind of binary records is converted to a temporary
  // copy, named from the day of the year as start-up reads it.
  vxbas1::st.envvaluetempasstring = vxfuzz::workdir;
  vxbas1::st.envvaluetempknown = 1;
  vxrun::st.vxruni(49) = 156;
}

void write(const char* name, std::string_view bytes) {
  std::FILE* f = std::fopen(name, "wb");
  if (!f) std::abort();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A prelude that asks for more room than this, in any family, is not
// loaded: allocating it would only measure the machine's memory.
constexpr int32_t most = 1 << 16;

bool modest(const axsprelude& p) {
  for (const int32_t n : {p.numcvc, p.dcvcsn,       p.numbvc,       p.dbvcsn, p.numig,  p.dcsrigm, p.dcsmvc, p.numin,
                          p.numfm,  p.topeqoccinfo, p.topvcoccinfo, p.numcs,  p.numvc,  p.numeq,   p.numfl,  p.numst,
                          p.numss,  p.numrd,        p.numwr,        p.nvcstn, p.neqstn, p.ncsstn,  p.numtr,  p.numcp})
    if (n > most) return false;
  return true;
}

int32_t at1(int32_t n) { return n < 1 ? 1 : n; }

// The families, from the prelude's counts, as the driver allocates them
// (with a little spare room beyond the model's own objects).
void allocate(const axsprelude& p, vx::fstr e) {
  constexpr int32_t spare = 5;
  kxinc1::allcmv(at1(p.dcsmvc), e);
  kxinc5::allig(p.numig + spare, e);
  kxinc5::allfm(at1(p.numfm), e);
  kxinc5::allin(at1(p.numin), e);
  kxinc5::allrig(p.dcsrigm + spare, e);
  kxinc5::allst("p", p.numst + spare, e);
  zgbas1::zgantermssetexp(kxinc5::st.mmnst, e);
  zgbas1::zganumsetsingleton(kxinc5::st.mmnst, e);
  kxinc5::allss("p", p.numss + spare, e);
  kxinc1::allcs(at1(p.numcs), e);
  kxinc1::allcss(at1(p.ncsstn), e);
  kxinc5::allwr(at1(p.numwr), e);
  kxinc5::alltr(at1(p.numtr), e);
  kxinc1::allrd(at1(p.numrd), e);
  kxinc5::allfl(p.numfl + 3, e);
  kxinc1::allvc(at1(p.numvc), e);
  kxinc1::allvcs(at1(p.nvcstn), e);
  kxinc1::alleq(at1(p.numeq), e);
  kxinc1::alleqs(at1(p.neqstn), e);
  kxinc1::alloccinfo(p.topeqoccinfo, p.topvcoccinfo, e);
  kxinc1::allcvc(at1(p.numcvc), e);
  kxinc1::allbvc(at1(p.numbvc), e);
  kxcomp::zgalcp("p", at1(p.numcp), e);
  kxinc1::alcsvr(1, e);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vxfuzz::enter_workdir("vxauxfuzz");
  return 0;
}

namespace {

void load(const uint8_t* data, size_t size) {
  start();
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const auto byte = [&in]() -> uint8_t {
    if (in.empty()) return 0;
    const auto b = static_cast<uint8_t>(in[0]);
    in.remove_prefix(1);
    return b;
  };
  const uint8_t settings = byte();
  const std::size_t nvlen = std::min<std::size_t>(byte(), in.size());
  const std::string prognv(in.substr(0, nvlen));
  in.remove_prefix(nvlen);
  uint32_t n = 0;
  for (int k = 0; k < 4; ++k) n |= uint32_t{byte()} << (8 * k);
  const std::size_t axslen = std::min<std::size_t>(n, in.size());
  const bool kx = settings & 4;
  const std::string_view caller = kx ? "kx" : "zg";
  write(kx ? "m.kxs" : "m.axs", in.substr(0, axslen));
  write(kx ? "m.kxt" : "m.axt", in.substr(axslen));
  zgdebg::st.debg(211) = settings & 1;

  // The files, named after the program, by the stems given or at the
  // terminal (no Command file).
  vx::ftext e(70), axsstem(512, "m"), axtstem(512, "m");
  int32_t axsunit = 0, axtunit = 0, axsopened = 0, axtopened = 0;
  vxbas1::st.programfullpathnameknown = settings & 2 ? 1 : 0;
  vxbas1::st.programfullpathname = vxfuzz::workdir + "/m";
  zgoaxf(caller, axsstem, axtstem, axsunit, axtunit, axsopened, axtopened, 0, vxcm::st.mmcmch, vxcm::st.cmch,
         vxcm::st.mmcm, vxcm::st.cmst, vxcm::st.cmen, vxcm::st.ncm, e);
  if (vx::isE(e) || !axsopened || !axtopened) return;

  axsprelude p;
  int32_t cp = 0;
  zgraxs(axsunit, 62, p, cp, e);
  if (vx::isE(e) || !modest(p)) return;
  vx::ftext axtstamp(40), ident(70);
  zgcaxd(caller, axsunit, p.axsstamp, axtstamp, axtunit, p.axsstamp, e);
  e.fill();
  zgcgrn(axtunit, e);
  e.fill();
  zgipnv(caller, prognv, axtunit, ident, e);

  // The counts against the Table file before the tables are taken, as the
  // driver checks them.
  e.fill();
  zgcaxc(axsunit, axtunit, p, e);
  if (vx::isE(e)) return;
  allocate(p, e);
  if (vx::isE(e)) return;
  int32_t nucs = 0;
  zgrxt1(axtunit, caller, p, axtstamp, nucs, e);
  if (vx::isE(e)) return;
  zgrxtmf(axtunit, p, e);
  if (vx::isE(e)) return;
  zgrxt2(axtunit, caller, p, p.pf(5), e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  load(data, size);
  vxfuzz::check("auxiliary files");
  return 0;
}
