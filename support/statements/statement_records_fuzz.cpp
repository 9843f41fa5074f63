// Fuzz target: arbitrary bytes as the statement records of a small model,
// loaded and carried out.  The tiny model of tools/axgen is written once
// (its Auxiliary Statement and Table files, a Header Array input file); for
// every input its tables are loaded again with the real loaders, so that
// each input starts from the same state.  The bytes are then the statement
// file after "BCBC" and are carried out twice:
//   - as a statement block does, in the preliminary pass and in pass 1:
//     each group's tag picks its executor (zgst, zgniss, zgiss, zgssc,
//     zgscrs, zgtrhd with "zg"), until a tag no block has, or an error;
//   - as the extra-statement loop does, in the same two passes: "ss" and
//     "tr" through zgdeac (an "ss" pre-record first gives the subset its
//     slot), "3t" through zgscrs, "st" through zgst, until "dn".
// Any error in ERRMES is an answer to a bad file; a crash, hang, sanitizer
// report or the end of the process is a finding, and so is an internal
// error in the statement blocks' pass (the Auxiliary Statement file comes
// from outside; in the extra-statement loop the records are the program's
// own, and a bad one is an internal error).
//
//   scripts/fuzz.sh statement_records_fuzz 600
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_writers.h"
#include "model_tables/aux_prelude.h"
#include "model_tables/aux_tables.h"
#include "model_tables/aux_test_files.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "model_tables/zpzgcom1.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/module_state.h"
#include "run_frame/outside_input.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "statements/coefficient_store.h"
#include "statements/data_actions.h"
#include "statements/element_file.h"
#include "statements/set_executor.h"
#include "statements/statement_records.h"
#include "statements/subsets.h"
#include "statements/transfers.h"
#include "tiny_model.h"

#include "fuzz_harness.h"

namespace {

// Each coefficient an array of the sizes of its sets; sizes that no model
// could have are refused.
class store final : public vx::coefficient_store {
 public:
  std::map<int32_t, std::vector<float>> reals;
  std::map<int32_t, std::vector<int32_t>> ints;
  void ssctp(int32_t csno, vx::store_outputs& out, vx::fstr errmes) override {
    if (csno < 1 || csno > kxinc1::st.numcs) return vx::interr(errmes, "E-Unexpected CSNO", "SSCTP");
    std::vector<int32_t> ext;
    int64_t n = 1;
    for (int32_t i = 0; i < kxinc1::st.csnind(csno); ++i) {
      const int32_t s = kxinc1::st.csstn(kxinc1::st.csstnp(csno) + i);
      if (s < 1 || s > kxinc5::st.numst) return vx::interr(errmes, "E-Unexpected set", "SSCTP");
      ext.push_back(std::max(kxinc5::st.ssz(s), 0));
      n *= std::max<int64_t>(ext.back(), 1);
      if (n > 100000) return vx::fail(errmes, "E-Insufficient memory", "SSCTP");
    }
    if (ext.empty()) ext.push_back(1);
    const auto rank = static_cast<int32_t>(ext.size());
    if (kxinc1::st.cstp(csno)[0] == 'i') {
      ints[csno].resize(static_cast<std::size_t>(n));
      out.integer(rank).associate(ints[csno].data(), rank, ext);
    } else {
      reals[csno].resize(static_cast<std::size_t>(n));
      out.real(rank).associate(reals[csno].data(), rank, ext);
    }
  }
  void ssutp(int32_t, vx::real_outputs&, vx::fstr) override {}
  void ssvtp(int32_t, vx::real_outputs&, vx::fstr) override {}
  void ssal1c(int32_t, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssalac(int32_t, const vx::TextArr&, int32_t, const vx::Arr1<int32_t>&, vx::fstr) override {}
  void ssdaac(vx::fstr) override {}
};

std::string axs_bytes, axt_bytes;

// With VX_FUZZ_SHOW set, the terminal's output goes to standard error.
class show_sink final : public vxterm::sink {
 public:
  int32_t write_line(std::string_view s) override {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(s.size()), s.data());
    return 0;
  }
};
const std::string input_file = "in.har";
const std::string statements_file = "statements.bin";

void write_file(const std::string& name, const std::string& bytes) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The Header Array input file: the model's FLOW, integers for subsets by
// numbers, and a system header.
void write_input() {
  vx::ftext e(70);
  int32_t u = 0, ok = 0;
  vxunit("new", u, e);
  opflpn(u, input_file, "new", "header", ok, e);
  const float flow[] = {1, 2, 3};
  const int32_t nums[] = {1, 3}, sys[] = {7};
  putrv(u, "FLOW", flow, 3, 1, 3, 1, "Flows", e);
  putiv(u, "SSEN", nums, 2, 1, 2, 1, "Element numbers", e);
  putiv(u, "XXCD", sys, 1, 1, 1, 1, "System header", e);
  putrv(u, "EFGH", flow, 3, 1, 3, 1, "Other values", e);
  clseq(u, "keep", e);
  vxunit("end", u, e);
  if (vx::isE(e)) vxfuzz::finding("input file", e.view());
}

// The tiny model's tables, loaded as a run loads them; the model's files
// named in the working directory.
void load_model(store& values, vx::run_values& rv, vx::fstr e) {
  axsprelude p;
  int32_t cp = 0, nucs = 0;
  int32_t axs = auxtest::open_bytes("tiny.axs", axs_bytes, false, e);
  int32_t axt = auxtest::open_bytes("tiny.axt", axt_bytes, true, e);
  zgraxs(axs, 62, p, cp, e);
  if (!vx::isE(e)) auxtest::allocate_families(p, e);
  vx::ftext stamp(40);
  if (!vx::isE(e)) zgrxt1(axt, "zg", p, stamp, nucs, e);
  // The fixed element names, through the element file into STEL.
  auto& t = kxinc5::st;
  int32_t el2un = 0;
  if (!vx::isE(e)) zgrfe(axt, t.mmnst, p.numst, t.stelst, t.elad, t.szub, el2un, e);
  if (!vx::isE(e)) zgtem(t.mmnst, p.numst, t.stelst, t.elad, t.szub, el2un, e);
  if (el2un != 0) vxunit("end", el2un, e);
  vxfiles::close(axs, false);
  vxfiles::close(axt, false);
  vxunit("end", axs, e);
  vxunit("end", axt, e);
  if (vx::isE(e)) return;
  zpzgcom1::zgallmf("p", 1, e);
  zpzgcom1::zgallmfval("p", 1, e);
  kxinc6::allssm("p", 4, e);
  if (vx::isE(e)) return;
  keep_prelude_counts(p);
  rv.numfl = p.numfl;
  kxinc5::st.afs.fill('n');
  // Input, output and the updated version of the input.
  const char* names[] = {"in.har", "out.har", "upd.har"};
  for (int32_t f = 1; f <= std::min(p.numfl + 1, 3); ++f) kxinc5::st.afn(kxinc5::afv(f, 1)).set(names[f - 1]);
  vxstore::use(&values);
  values.reals.clear();
  values.ints.clear();
  (void)nucs;
}

void set_pass(vx::run_values& rv, bool preliminary) {
  zgprei::st.prelimsets() = 1;
  zgprei::st.prelim() = preliminary ? 1 : 0;
  zgprei::st.prelimdone() = preliminary ? 0 : 1;  // the preliminary pass is done
  rv.passno = preliminary ? 0 : 1;
  rv.fstpas = rv.frstrd = preliminary ? 0 : 1;
  rv.ksint = rv.subcnt = rv.nsubint = 1;
  rv.npass = 1;
  rv.dowr = 1;
  rv.rdfsno = rv.wrfsno = 1;
}

// A statement block: each group's tag record picks the executor.
void block_pass(vx::run_values& rv, vx::fstr e) {
  const vx::record_source src{rv.axsun, vx::runs::read_report::own, "FUZZ"};
  // As the driver reads them: from outside.
  const vx::reading_input records(rv.axsun, "the statement records");
  while (!vx::isE(e)) {
    // The block ends with the file.
    const int32_t at = vxfiles::skip_record(rv.axsun);
    if (at == vxfiles::ios_eof) return;
    if (at == 0) vxfiles::backspace(rv.axsun);
    vx::ftext actp(2);
    if (!vx::read_tag(src, actp, e)) return;
    const std::string_view code = actp.view();
    if (code == "rd" || code == "wr" || code == "ds" || code == "wm") {
      vxbsp(rv.axsun, 1, e);
      if (!vx::isE(e)) zgscrs("zg", 1, rv, e);
    } else if (code == "st") {
      vxbsp(rv.axsun, 1, e);
      int32_t setno = 0;
      if (!vx::isE(e)) zgst("zg", setno, rv, e);
    } else if (code == "tr") {
      vxbsp(rv.axsun, 1, e);
      if (!vx::isE(e)) zgtrhd("zg", rv, e);
    } else if (code == "ss") {
      // The block knows the subset's number and kind; here they are taken
      // from the record that follows the tag: its first number, and the
      // letter after the two set numbers ("i" and "=" intertemporal, "C"
      // complement, any other ordinary).
      vx::subset_record r;
      if (!vx::read_subset_record(src, r, e)) return;
      vxbsp(rv.axsun, 2, e);
      if (vx::isE(e)) return;
      if (r.sstp == 'i' || r.sstp == '=') {
        zgiss("zg", r.n1, rv, e);
      } else if (r.sstp == 'C') {
        zgssc("zg", r.n1, r.litsn, "DSSMP", rv, e);
      } else {
        vx::give_subset_slot(r.n1, r.litsn, e);
        if (!vx::isE(e)) zgniss("zg", r.n1, rv, e);
      }
    } else {
      return;
    }
  }
}

// The extra-statement loop.
void extra_pass(vx::run_values& rv, vx::fstr e) {
  const vx::record_source src{rv.axsun, vx::runs::read_report::common, "FUZZ"};
  while (!vx::isE(e)) {
    vx::ftext actp(2);
    if (!vx::read_tag(src, actp, e)) return;
    const std::string_view code = actp.view();
    if (code == "ss" || code == "tr") {
      if (code == "ss" && zgprei::st.prelim()) {
        int32_t ssno = 0, litsn = 0;
        vx::ftext settp(1), sstp(1);
        zgrssi(rv.axsun, 1, ssno, settp, litsn, sstp, e);
        if (vx::isE(e) || ssno < 1 || ssno > kxinc5::st.numss) return;
        if ((sstp[0] == 'C' || settp[0] == 'n') && kxinc5::st.sspostsim(ssno)[0] == 'n') {
          vx::give_subset_slot(ssno, litsn, e);
          if (vx::isE(e)) return;
        }
      }
      vx::ftext last(2);
      int32_t outno = 0;
      zgdeac("zg", code, 0, rv, last, outno, e);
    } else if (code == "3t") {
      zgscrs("zg", 1, rv, e);
    } else if (code == "st") {
      vxbsp(rv.axsun, 1, e);
      int32_t setno = 0;
      if (!vx::isE(e)) zgst("zg", setno, rv, e);
    } else {
      return;
    }
  }
}

void close_unit(int32_t& u, int32_t open) {
  vx::ftext e(70);
  if (open) clseq(u, "keep", e);
  vxunit("end", u, e);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vxfuzz::enter_workdir("vxstmtfuzz");
  const axgen::model m = axgen::tiny_model();
  axs_bytes = m.axs().bytes;
  axt_bytes = m.axt().bytes;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static store values;
  write_file(statements_file, std::string(reinterpret_cast<const char*>(data), size));
  for (const auto run : {block_pass, extra_pass}) {
    vx::reset_modules();
    vxfuzz::internal_is_finding = run == block_pass;
    vxfuzz::quiet_terminal();
    static show_sink shown;
    if (std::getenv("VX_FUZZ_SHOW")) vxterm::st.out = vxterm::st.err = &shown;
    vx::ftext e(70);
    vxrun::start_defaults(1, "ZGFUZZ", e);
    vxssil(0);
    // The data files as they were before any input wrote to them.
    std::remove("out.har");
    std::remove("upd.har");
    std::remove("display.txt");
    write_input();
    vx::run_values rv;
    load_model(values, rv, e);
    if (vx::isE(e)) vxfuzz::finding("model", e.view());
    int32_t ok = 0;
    vxunit("new", rv.dsunit, e);
    opflpn(rv.dsunit, "display.txt", "new", "formatted", ok, e);
    rv.dspwid = 80;
    rv.dsplen = 60;
    rv.dspdec = 2;
    vxunit("new", rv.axsun, e);
    vxunit("new", rv.rdun, e);
    vxunit("new", rv.wrun, e);
    vxfiles::open_options old;
    old.form = 'u';
    old.read_only = true;
    if (vxfiles::open(rv.axsun, statements_file, old) != 0) std::abort();
    for (const bool preliminary : {true, false}) {
      set_pass(rv, preliminary);
      vxfiles::rewind(rv.axsun);
      e.fill();
      run(rv, e);
      if (vx::isE(e)) break;
    }
    // VX_FUZZ_SHOW set: where each run of an input ended.
    if (std::getenv("VX_FUZZ_SHOW"))
      std::fprintf(stderr, "%s: [%s]\n", run == block_pass ? "block" : "extra",
                   std::string(vx::rtrim(e.view())).c_str());
    vxfuzz::check(run == block_pass ? "statement blocks" : "extra statements");
    vxfiles::close(rv.axsun, false);
    vxunit("end", rv.axsun, e);
    close_unit(rv.rdun, rv.lfnord);
    close_unit(rv.wrun, rv.lfnowr);
    close_unit(rv.dsunit, ok);
  }
  return 0;
}
