// Fuzz target: arbitrary bytes as an extra-statement file, read as the
// driver walks it: a two-field tag, then the records of its action ("3t" a
// READ, WRITE or DISPLAY group, "st" a SET record, "ss" a pre-record and the
// subset record it names, "tr" a TRANSFER record) until "dn", another code
// or a failure.  Any crash, hang or sanitizer report is a finding; errors in
// ERRMES, internal errors included (counts out of range are refused as
// such), are the answers to bad files.
//
//   FUZZ_BUILD_DIR=build-fuzz scripts/fuzz.sh statement_records_fuzz 600
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "run_frame/module_state.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "statements/statement_records.h"

#include "fuzz_harness.h"

namespace {

// Reads the actions of the file on the unit; false at the end or a failure.
bool read_action(const vx::record_source& src, vx::fstr e) {
  vx::ftext actp(2);
  if (!vx::read_tag(src, actp, e)) return false;
  const std::string_view code = actp;
  if (code == "3t") {
    vx::rwd_group g;
    return vx::read_rwd_group(src, g, e);
  }
  if (code == "st") {
    vx::set_record r;
    return vx::read_set_record(src, r, e);
  }
  if (code == "tr") {
    vx::transfer_record r;
    return vx::read_transfer_record(src, r, e);
  }
  if (code != "ss") return false;
  vx::subset_prerecord p;
  if (!vx::read_subset_prerecord(src, p, e)) return false;
  if (p.sstp == 'C') {
    vx::complement_subset_record r;
    return vx::read_complement_subset_record(src, r, e);
  }
  if (p.settp == 'i') {
    vx::intertemporal_subset_record r;
    return vx::read_intertemporal_subset_record(src, r, e);
  }
  vx::subset_record r;
  return vx::read_subset_record(src, r, e);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vxfuzz::enter_workdir("vxstmtfuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::reset_modules();
  vxfuzz::quiet_terminal();
  {
    std::FILE* f = std::fopen("in.exs", "wb");
    if (!f) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  vx::ftext e(70);
  int32_t u = 0;
  vxunit("new", u, e);
  vxfiles::open_options old;
  old.form = 'u';
  old.read_only = true;
  if (vxfiles::open(u, "in.exs", old) == 0) {
    // Both forms of read failures, one after the other.
    for (const auto how : {vx::runs::read_report::own, vx::runs::read_report::common}) {
      e.fill();
      while (read_action({u, how, "FUZZ"}, e)) {
      }
      vxfiles::rewind(u);
    }
    vxfiles::close(u, false);
  }
  vxunit("end", u, e);
  return 0;
}
