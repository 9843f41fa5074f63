// Fuzz target: a settings byte and arbitrary bytes as a binary file in
// either record format, through the check and the conversion of the other
// record format (vxlahtbf, vxcvbf with vxlahcvb, and vxtclf in every mode),
// and the Header Array readers on the converted copy.  Any crash, hang or
// sanitizer report, and any internal error, is a finding; errors in ERRMES
// are the answers to bad files.
//
// Settings byte: bit 0 the build's compiler code is "LF90" (this program's
// format is then the foreign one; else "GF32"), bit 1 the conversion is
// reported, bit 2 the conversion of Header Array files opened "old" is tried
// as well (it tries 30 times before it gives up on a damaged file, which
// makes such inputs slow, so that only some seeds ask for it).  The rest is
// the file.
//
//   FUZZ_BUILD_DIR=build-fuzz scripts/fuzz.sh record_format_fuzz 600
//
// The seeds in fuzz_seeds/record_format_fuzz/ are Header Array files in both
// formats, written by the library's own writers and converted by vxtclf
// (tools/fuzz_seeds/fuzz_seed_writer.cpp).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "header_arrays/read_exercise.h"
#include "run_frame/errors.h"
#include "run_frame/module_state.h"
#include "run_frame/open_files.h"
#include "run_frame/record_format.h"
#include "run_frame/terminal.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/work_arrays.h"
#include "run_frame/zgdebg.h"

#include "fuzz_harness.h"

namespace {

void start(bool lf90) {
  vx::reset_modules();
  vxfuzz::quiet_terminal();
  vx::ftext e(70);
  vxrun::start_defaults(1, "RFFUZZ", e);
  vxssil(0);
  vxbas1::st.envvaluetempasstring = vxfuzz::workdir;
  vxbas1::st.envvaluetempknown = 1;
  vxrun::st.vxruni(49) = 156;  // the day of the year, as start-up reads it (temporary names)
  if (lf90) {
    vxrun::col(27) = 'L';
    vxrun::col(28) = '9';
  }
}

std::string file_bytes(const char* name) {
  std::string b;
  if (std::FILE* f = std::fopen(name, "rb")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) b.append(buf, n);
    std::fclose(f);
  }
  return b;
}

// Reads the Header Array file NAME with every array reader.
void read_converted(const std::string& name) {
  vx::ftext e(70);
  int32_t u = 0;
  vxunit("new", u, e);
  vxfiles::open_options old;
  old.form = 'u';
  old.read_only = true;
  if (vxfiles::open(u, name, old) == 0) {
    vxbas1::setvxishafile(u, 1, e);
    ha::read_everything(u, 0);
    vxfiles::close(u, false);
  }
  vxunit("end", u, e);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vxfuzz::enter_workdir("vxrecfmtfuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t settings = size > 0 ? data[0] : 0;
  start(settings & 1);
  {
    std::FILE* f = std::fopen("in.bin", "wb");
    if (!f) std::abort();
    if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }
  vx::ftext e(70), name(512);

  // The check of sequential binary files (run-control column 10).
  int32_t status = 0;
  vxstlf(1);
  vxlahtbf("in.bin", status, e);
  vxfuzz::check("vxlahtbf", e);

  // The conversion of Header Array files opened "old" (column 12), and the
  // readers on the copy.
  int32_t converted = 0;
  e.fill();
  vxsclf(1, settings & 2 ? 1 : 0);
  if (settings & 4) vxcvbf("in.bin", converted, name, e);
  vxfuzz::check("vxcvbf", e);
  if (converted) {
    const std::string copy(vx::rtrim(name));
    read_converted(copy);
    std::remove(copy.c_str());
    vxfuzz::check("readers of the converted copy");
  }

  // Every mode of the copy and the check, each way.
  int32_t done = 0, result = 0;
  for (const char* mode : {"otherchk", "ownchk"}) {
    e.fill();
    vxtclf(mode, "in.bin", " ", " ", settings & 2 ? 0 : 1, done, result, e);
    vxfuzz::check(mode, e);
  }
  e.fill();
  vxtclf("other", "in.bin", "own", "own.bin", 1, done, result, e);
  vxfuzz::check("other to own", e);
  e.fill();
  vxtclf("own", "in.bin", "other", "other.bin", 1, done, result, e);
  vxfuzz::check("own to other", e);
  // What a whole conversion wrote converts back into the same bytes.
  if (done && result) {
    e.fill();
    vxtclf("other", "other.bin", "own", "back.bin", 1, done, result, e);
    vxfuzz::check("back", e);
    if (!done || !result) vxfuzz::finding("a converted file does not convert back", e.view());
    if (file_bytes("back.bin") != file_bytes("in.bin")) vxfuzz::finding("the conversion back differs", e.view());
  }
  for (const char* f : {"own.bin", "other.bin", "back.bin"}) std::remove(f);
  return 0;
}

// Mutations try the extreme integers in the fields (the settings byte is kept).
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
  return vxfuzz::mutate_with_extremes(data, size, max_size, seed, 1);
}
