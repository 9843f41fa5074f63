// Writes the binary seeds of the fuzz targets with the library's own
// writers (and, for the auxiliary files, with the generator of tools/axgen),
// so that every seed is a file the programs could have written.  The seeds
// are committed; this program says how they were made and writes them
// again after a change of format:
//
//   build-fuzz/support/fuzz_seed_writer .      (from the top of the tree)
//
// It is built with the fuzz targets (VX_FUZZ).  Each seed begins with the
// settings its target reads first (see the target's comment).
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "axgen.h"
#include "description.h"
#include "header_arrays/chained_records.h"
#include "header_arrays/counted_records.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/model_records.h"
#include "header_arrays/model_sets.h"
#include "header_arrays/record_runs.h"
#include "header_arrays/text_blocks.h"
#include "header_arrays/variable_lists.h"
#include "manual_refs/vxmanref.h"
#include "pilvastu_model.h"
#include "run_frame/binary_fields.h"
#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/record_format.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "tiny_model.h"

namespace fs = std::filesystem;

namespace {

int failures = 0;

// Reports an error left by a writer.
void ok(vx::ftext& e, std::string_view what) {
  if (!vx::isE(e)) return;
  std::cerr << "fuzz_seed_writer: " << what << ": " << vx::rtrim(e) << "\n";
  ++failures;
  e.fill();
}

std::string bytes_of(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void save(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  std::cout << p.string() << " (" << bytes.size() << " bytes)\n";
}

int32_t open_new(const std::string& name, char form, bool ha) {
  std::error_code ec;
  fs::remove(name, ec);
  vx::ftext e(70);
  int32_t u = 0;
  vxunit("new", u, e);
  vxfiles::open_options o;
  o.status = 'n';
  o.form = form;
  if (vxfiles::open(u, name, o) != 0) {
    std::cerr << "fuzz_seed_writer: cannot create " << name << "\n";
    ++failures;
  }
  if (ha) vxbas1::setvxishafile(u, 1, e);
  return u;
}

void close(int32_t u) {
  vxfiles::close(u, false);
  vx::ftext e(70);
  vxunit("end", u, e);
}

vx::TextArr texts(std::size_t len, std::vector<std::string> v) {
  vx::TextArr a(static_cast<int64_t>(v.size()), len);
  for (std::size_t k = 0; k < v.size(); ++k) a(static_cast<int64_t>(k + 1)).set(v[k]);
  return a;
}

// A text file to be stored as a text block.
std::string text_file(const std::string& lines) {
  const std::string name = "block.txt";
  std::ofstream(name, std::ios::trunc) << lines;
  return name;
}

// A model file of write type WT ("ha" or "4b"): identification, creation
// information, three sets (sizes 0, 1, 2) and their elements, one subset,
// variables and pointer lists, the Equations-file sizes, history, the
// Command file as a text block, and (in "4b") counted records of every kind.
std::string model_file(const std::string& wt) {
  const bool ha = wt == "ha";
  const std::string name = "model." + wt;
  const int32_t u = open_new(name, 'u', ha);
  vx::ftext e(70), wtype(2, wt);
  vxflwt("wr", u, wtype, e);
  int32_t nb = 4;
  vxflnb("wr", u, nb, e);
  // The name and identifier at the lengths the readers declare.
  wmodel(u, wt, vx::padded("MODELNAME", 12), 3, vx::padded("Identifier of the model", 60), e);
  wrcref(u, "FUZZSEED", ha ? "header" : "unformatted", e);
  wrtmdt(u, "unformatted", vx::padded("at 09:30:00 on 01-MAR-2026", 40), "DTXT", "Stamp of this file", e);
  ok(e, name + " identification");

  // Sets 1 (unknown elements), 2 and 3 (known).
  const std::vector<int32_t> ssz{0, 1, 2}, elad{1, 1, 2}, none{};
  const vx::TextArr stnm = texts(12, {"EMPTY", "ONE", "TWO"}), stlb = texts(80, {"no elements", "one", "two"});
  const vx::TextArr stelst = texts(1, {"u", "k", "k"}), stel = texts(12, {"a", "b1", "b2"});
  const vx::TextArr post = texts(1, {"n", "n", "n"}), sttp = texts(1, {"n", "n", "n"});
  wrsts(u, wt, 3, 3, stnm, ssz, stlb, 0, 0, 3, post, e);
  wrstel(u, wt, 3, 3, ssz, stelst, 3, stel, 0, 0, 3, post, 1, elad, e);
  const std::vector<int32_t> sslt{2}, ssbg{3}, ssios{0}, ssmpst{1}, ssmp{2};
  wrssmp(u, wt, 1, 1, sslt, ssbg, ssios, ssmpst, 3, 3, sttp, ssz, 1, 1, ssmp, 0, 0, 3, post, 1, texts(1, {"n"}), e);
  ok(e, name + " sets");

  // Variables: p (1 component), q (2), r (3); pointer lists OREX and ORND.
  const vx::TextArr vnames = texts(15, {"p", "q", "r"});
  const std::vector<int32_t> ncomp{1, 2, 3}, orex{1, 1, 0}, orexl{2}, ornd{0, 1, 3}, orndl{1};
  wrvars(u, wt, "c", 3, 3, vnames, ncomp, e);
  wrptr(u, "OREX", wt, "Exogenous components", 3, 3, orex, 1, 1, orexl, e);
  wrptr(u, "ORND", wt, "Endogenous components", 3, 3, ornd, 1, 1, orndl, e);
  const std::vector<int32_t> narg{1, 0, 2}, args{1, 2, 3, 0, 0, 0};
  wrvcal(u, wt, "c", 3, narg, 6, args, texts(80, {"price", "quantity", "rate"}), e);
  wrvcst(u, wt, 3, texts(1, {"c", "c", "b"}), e);
  ok(e, name + " variables");

  // What an Equations or Solution file adds.
  const std::vector<int32_t> nrow{2}, nonz{1, 2, 3}, cptr{1, 3};
  const vx::TextArr eqnm = texts(12, {"E_p", "E_q"}), vcnm = texts(15, {"p", "q", "r"}),
                    vcs0 = texts(1, {"c", "c", "b"});
  if (ha) {
    putiv(u, "NROW", nrow, 1, 1, 1, 1, "Number of rows", e);
    putiv(u, "NONZ", nonz, 3, 1, 3, 1, "Nonzeros", e);
    putiv(u, "CPTR", cptr, 2, 1, 2, 1, "Column pointers", e);
    putcv(u, "EQNM", eqnm, 2, 1, 2, 12, "Equation names", e);
    putcv(u, "EQAR", eqnm, 2, 1, 2, 12, "Equation arguments", e);
    putcv(u, "VCNM", vcnm, 3, 1, 3, 15, "Variable names", e);
    putcv(u, "VCS0", vcs0, 3, 1, 3, 1, "Variable letters", e);
  } else {
    vx::ftext filpb(4, "    ");
    vx::runs::write(u, "NROW", "SEEDS", e);
    vx::recbuf r;
    r.text("    ");
    r.i32(2);
    vxfiles::write_record(u, r.bytes());
    for (const char* h : {"NONZ", "CPTR"}) {
      vx::runs::write(u, h, "SEEDS", e);
      wr1i1b(u, 3, nonz, 1, std::string_view(h) == "NONZ" ? 3 : 2, 40, filpb, e);
    }
    for (const char* h : {"EQNM", "EQAR"}) {
      vx::runs::write(u, h, "SEEDS", e);
      wr1c1b(u, 2, eqnm, 1, 2, 40, filpb, e);
    }
    // Counted records of every kind, a few items to a record.
    const std::vector<float> rv{1.5f, -2.0f, 3.25f, 0.0f, 5.0f};
    const std::vector<int32_t> iv{3, 1, 4, 1, 5}, idx{1, 3, 5};
    const vx::TextArr cv = texts(12, {"alpha", "beta", "gamma"});
    vx::runs::write(u, "RRUN", "SEEDS", e);
    wr1r1b(u, 5, rv, 1, 5, 6, filpb, e);
    vx::runs::write(u, "IRUN", "SEEDS", e);
    wr1i1b(u, 5, iv, 1, 5, 6, filpb, e);
    vx::runs::write(u, "CRUN", "SEEDS", e);
    wr1c1b(u, 3, cv, 1, 3, 28, filpb, e);
    vx::runs::write(u, "PAIR", "SEEDS", e);
    wr1irb(u, 3, idx, rv, 1, 3, e);
    vx::runs::write(u, "XMPW", "SEEDS", e);
    xmpwcb(u, 3, cv, 1, 3, 5, 16, filpb, e);
  }
  ok(e, name + " equations and counted records");

  const vx::TextArr hist = texts(60, {"written for the fuzz targets", "second line of history"});
  wrhist(u, 2, hist, 2, e);
  vxfiles::open_options o;
  o.form = 'f';
  o.read_only = true;
  int32_t t = 0;
  vxunit("new", t, e);
  vxfiles::open(t, text_file("! a Command file\nmethod = euler ;\nsteps = 2 4 ;\n\n  shock p = 1 ;\n"), o);
  int32_t found = 0, nlines = 0;
  vxdt4b(ha ? "ttoha" : "tto4b", t, u, 0, "CMDF", found, nlines, e);
  close(t);
  ok(e, name + " text block");
  close(u);
  const std::string b = bytes_of(name);
  fs::remove(name);
  return b;
}

// A Header Array file of short headers of every matrix type: a 2I and a 2R
// matrix and 1C strings (the array readers' seeds hold long headers, which
// are not copied).
std::string matrices_file() {
  const std::string name = "matrices.har";
  const int32_t u = open_new(name, 'u', true);
  vx::ftext e(70);
  const std::vector<int32_t> im{1, 2, 3, 4, 5, 6};
  const std::vector<float> rm{0.5f, -1.5f, 2.5f, 1e30f, -0.0f, 7.0f};
  putim(u, "IMAT", im, 3, 2, 3, 2, "Integer matrix", e);
  putrm(u, "RMAT", rm, 2, 3, 2, 3, "Real matrix", e);
  putcv(u, "CSTR", texts(12, {"first", "second"}), 2, 1, 2, 12, "Strings", e);
  ok(e, name);
  close(u);
  const std::string b = bytes_of(name);
  fs::remove(name);
  return b;
}

// A sparse "RE" header whose one set, of three known elements, covers its
// one dimension (the values mostly zero, stored sparsely).
std::string sparse_re_file() {
  const std::string name = "sparse_re.har";
  const int32_t u = open_new(name, 'u', true);
  vx::ftext e(70);
  const std::vector<float> v{0.0f, 2.5f, 0.0f};
  const vx::TextArr stname = texts(12, {"COM"}), stelst = texts(1, {"k"}), stel = texts(12, {"food", "cars", "oil"});
  const std::vector<int32_t> argint{3}, elad{1};
  ha::setinfo si;
  si.dimflag = 1;
  si.acdim = 1;
  si.coefname = "SALES";
  si.eltflag = 1;
  si.stname = &stname;
  si.stelst = &stelst;
  si.argint = argint;
  si.elad = elad;
  si.mmel = 3;
  si.stel = &stel;
  vxbas1::st.writesparseha = 1;
  put7re(u, "SPRE", v, ha::seven({3}), ha::seven({}), ha::seven({3}), 1, si, "Sparse with a set", 0, e);
  vxbas1::st.writesparseha = 0;
  ok(e, name);
  close(u);
  const std::string b = bytes_of(name);
  fs::remove(name);
  return b;
}

// Chained records of a work file: reals, integers and strings.
std::string chained_file() {
  const std::string name = "chained.bin";
  const int32_t u = open_new(name, 'u', false);
  vx::ftext e(70);
  const std::vector<float> rv{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f};
  const std::vector<int32_t> iv{7, 6, 5, 4, 3, 2, 1};
  const vx::TextArr cv = texts(12, {"one", "two", "three"});
  wr1r1(u, 7, rv, 1, 7, 6, e);
  wr1i1(u, 7, iv, 1, 7, 6, e);
  wr1c1(u, 3, cv, 1, 3, 27, e);
  wr1i1(u, 7, iv, 1, 0, 6, e);
  ok(e, name);
  close(u);
  const std::string b = bytes_of(name);
  fs::remove(name);
  return b;
}

// The file converted into the other record format.
std::string other_format(const std::string& own) {
  std::ofstream("own.bin", std::ios::binary | std::ios::trunc) << own;
  std::error_code ec;
  fs::remove("other.bin", ec);
  vx::ftext e(70);
  int32_t done = 0, result = 0;
  vxtclf("own", "own.bin", "other", "other.bin", 1, done, result, e);
  ok(e, "vxtclf");
  if (!done || !result) {
    std::cerr << "fuzz_seed_writer: the conversion failed\n";
    ++failures;
  }
  const std::string b = bytes_of("other.bin");
  fs::remove("own.bin");
  fs::remove("other.bin");
  return b;
}

std::string le32(uint32_t n) {
  std::string s;
  for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>((n >> (8 * k)) & 0xffu));
  return s;
}

// The input of the auxiliary-file target: settings, the program's
// name-and-version text, the Statement file's length and bytes, the Table
// file's bytes.
std::string aux_pair(const axgen::model& m, char settings, std::string_view prognv) {
  const std::string axs = m.axs().bytes, axt = m.axt().bytes;
  return std::string(1, settings) + static_cast<char>(prognv.size()) + std::string(prognv) +
         le32(static_cast<uint32_t>(axs.size())) + axs + axt;
}

// A model's statement groups (formulas left out) on an extra-statement file
// (EXS): each READ, WRITE or DISPLAY group after a "3t" tag, the SET and
// TRANSFER groups as they stand (their first record is their tag), each
// SUBSET group with the pre-record (number, kind of small set, small set,
// complement letter) after its tag, and "dn" at the end; or, without the
// "3t" and "dn" tags and the pre-records, as a statement block reads them
// after "BCBC".
std::string exs_of(const axgen::description& d, bool exs = true) {
  axgen::seqfile f;
  for (int32_t k = 1; k <= static_cast<int32_t>(d.stmts.size()); ++k) {
    const axgen::stmt_d& s = d.stmts[static_cast<std::size_t>(k - 1)];
    if (!s.has_group) continue;
    const bool rwd = s.kind == "rd" || s.kind == "wr" || s.kind == "ds";
    if (!rwd && s.kind != "st" && s.kind != "ss" && s.kind != "tr") continue;
    if (rwd && exs) f.put(axgen::rec{axgen::tag("3t")});
    const std::vector<std::string>& records = d.group_of(k).records;
    for (std::size_t j = 0; j < records.size(); ++j) {
      f.put(axgen::rec{records[j]});
      if (j == 0 && exs && s.kind == "ss") {
        const axgen::subset_d& x = d.subsets[static_cast<std::size_t>(s.tbn - 1)];
        f.put(axgen::rec()
                  .lead("SSPR")
                  .i32(s.tbn)
                  .text(x.kind == "i" ? "i" : "n", 1)
                  .i32(x.small)
                  .text(x.kind == "C" ? "C" : " ", 1));
      }
    }
  }
  if (exs) f.put(axgen::rec{axgen::tag("dn")});
  return f.bytes;
}

// The payloads of the records of a sequential binary file.
std::vector<std::string> records_of(const std::string& bytes) {
  std::vector<std::string> r;
  for (std::size_t at = 0; at + 8 <= bytes.size();) {
    const auto n = static_cast<std::size_t>(vx::le_i32(bytes.data() + at));
    r.push_back(bytes.substr(at + 4, n));
    at += n + 8;
  }
  return r;
}

// The file of the records K to the end (all by default), with the 32-bit
// fields given (record, byte in it, value) set: the damaged counts and
// extents that random mutation rarely makes.
struct field {
  std::size_t record, at;
  int32_t value;
};
std::string damaged(const std::string& bytes, std::initializer_list<field> fields, std::size_t from = 0) {
  std::vector<std::string> r = records_of(bytes);
  for (const field& f : fields) vx::put_le_i32(r.at(f.record).data() + f.at, f.value);
  std::string out;
  for (std::size_t k = from; k < r.size(); ++k) {
    char len[4];
    vx::put_le_i32(len, static_cast<int32_t>(r[k].size()));
    out.append(len, 4).append(r[k]).append(len, 4);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_seed_writer TOP-OF-THE-TREE\n";
    return 2;
  }
  const fs::path top = fs::absolute(argv[1]) / "support";
  char work[] = "/tmp/vxseedsXXXXXX";
  if (!mkdtemp(work) || chdir(work) != 0) return 1;
  vx::ftext e(70);
  vxrun::start_defaults(1, "ZGPROG", e);
  vxssil(1);
  // A fixed clock, so that the creation information is the same each time.
  vxclock::st.now = [] { return vxclock::reading{2026, 3, 1, 9, 30, 0}; };

  // Header Array files beyond arrays: settings K = 2 (three sets).
  const fs::path rec = top / "header_arrays/fuzz_seeds/ha_records_fuzz";
  const std::string ha = model_file("ha"), b4 = model_file("4b"), ch = chained_file();
  save(rec / "model_ha.bin", std::string(1, static_cast<char>((2 << 3) | 1)) + ha);
  save(rec / "model_ha_known.bin", std::string(1, static_cast<char>((2 << 3) | 2 | 1)) + ha);
  save(rec / "model_4b.bin", std::string(1, static_cast<char>(2 << 3)) + b4);
  save(rec / "model_4b_known.bin", std::string(1, static_cast<char>((2 << 3) | 4 | 2)) + b4);
  save(rec / "chained.bin", std::string(1, static_cast<char>(2 << 3)) + ch);
  const std::string mat = matrices_file();
  save(rec / "matrices.bin", std::string(1, static_cast<char>((2 << 3) | 1)) + mat);
  save(top / "header_arrays/fuzz_seeds/ha_read_fuzz/matrices_short.har", mat);

  // The other record format: the model files and an array file, in both
  // formats, for both compiler codes.
  const fs::path fmt = top / "header_arrays/fuzz_seeds/record_format_fuzz";
  const std::string arrays = bytes_of(top / "header_arrays/fuzz_seeds/ha_read_fuzz/regional_re_v2.har");
  // Bit 2 of the settings asks for the (slow) conversion of files opened
  // "old" as well: two seeds ask for it.
  save(fmt / "own_arrays.bin", std::string(1, '\0') + arrays);
  save(fmt / "other_arrays.bin", std::string(1, '\2') + other_format(arrays));
  save(fmt / "other_arrays_converted.bin", std::string(1, '\6') + other_format(arrays));
  save(fmt / "other_model_ha.bin", std::string(1, '\0') + other_format(ha));
  save(fmt / "other_model_ha_converted.bin", std::string(1, '\4') + other_format(ha));
  save(fmt / "own_model_4b_lf90.bin", std::string(1, '\1') + b4);

  // Header Array files with impossible numbers: a negative extent and the
  // most negative one in a description, the records left of a values
  // record and the integer kind of a sparse header's head record at the
  // most negative integer, element names of no characters in a version-2
  // description, and the matrices file from its real matrix on, the
  // matrix's block ending at row 2^30 (two columns: 2^31 values).
  const fs::path rd = top / "header_arrays/fuzz_seeds/ha_read_fuzz";
  const std::string rlf = bytes_of(rd / "rlf_full_v1.har"), spr = bytes_of(rd / "spr_spse_v1.har");
  constexpr int32_t most_negative = std::numeric_limits<int32_t>::min();
  save(rd / "rlf_negative_extent.har", damaged(rlf, {{1, 88, -1}}));
  save(rd / "rlf_most_negative_extent.har", damaged(rlf, {{1, 84, most_negative}}));
  save(rd / "rlf_records_left_most_negative.har", damaged(rlf, {{4, 4, most_negative}}));
  save(rd / "spr_kind_most_negative.har", damaged(spr, {{2, 8, most_negative}}));
  save(rd / "regional_element_names_of_no_length.har", damaged(arrays, {{2, 20, 0}}));
  save(rd / "matrix_block_end_2_30.har", damaged(mat, {{5, 20, 1 << 30}, {5, 28, 2}}, 3));
  // A set header whose description says it holds more strings than the
  // rest of the file could (the count was once allocated before the data
  // were read).
  save(rd / "name_1c_count_beyond_the_file.har", damaged(bytes_of(rd / "name_1c_v1.har"), {{1, 84, 0x60000000}}));
  // A sparse header whose set of known elements has three names but whose
  // description gives its extent as 10^8 (the copy once took memory for
  // the values before it read the names).
  const std::string sre = sparse_re_file();
  save(rd / "spre_spse_v1.har", sre);
  save(rd / "spre_extent_beyond_its_names.har", damaged(sre, {{1, 84, 100000000}}));

  // The auxiliary files of the generator's models.
  const fs::path aux = top / "model_tables/fuzz_seeds";
  constexpr std::string_view zgnv = "<pilvastu.for 23-APR-2015 (a ZEPLA-generated program)>";
  constexpr std::string_view kxnv = "<KORTIX Version 11.0 April 2013>";
  save(aux / "tiny.aux", aux_pair(axgen::tiny_model(), 0, zgnv));
  save(aux / "tiny_kx.aux", aux_pair(axgen::tiny_model(), 4, kxnv));
  save(aux / "pilvastu.aux", aux_pair(axgen::pilvastu_model(), 2, zgnv));
  save(aux / "pilvastu_small_stacks.aux", aux_pair(axgen::pilvastu_model(), 1, zgnv));
  // pilvastu's pair with the prelude's NUMIN (the index names) at 10^8,
  // which the Auxiliary Table file does not hold (the tables were once
  // taken for it before anything was compared).
  {
    const axgen::model m = axgen::pilvastu_model();
    const std::string axs = damaged(m.axs().bytes, {{5, 4, 100000000}}), axt = m.axt().bytes;
    save(aux / "pilvastu_numin_beyond_the_table_file.aux", std::string(1, '\2') + static_cast<char>(zgnv.size()) +
                                                               std::string(zgnv) +
                                                               le32(static_cast<uint32_t>(axs.size())) + axs + axt);
  }

  // pilvastu's pair with the kind of its first logical file (header FLTP
  // of the Table file, "old" or "new") overwritten: once found only where
  // the file was opened, as an internal error.
  {
    const axgen::model m = axgen::pilvastu_model();
    const std::string axs = m.axs().bytes, axt = damaged(m.axt().bytes, {{176, 16, most_negative}});
    save(aux / "pilvastu_file_kind_neither_old_nor_new.aux", std::string(1, '\2') + static_cast<char>(zgnv.size()) +
                                                                 std::string(zgnv) +
                                                                 le32(static_cast<uint32_t>(axs.size())) + axs + axt);
  }

  // Extra-statement files of the generator's models.
  const fs::path exs = top / "statements/fuzz_seeds/statement_records_fuzz";
  save(exs / "tiny.exs", exs_of(axgen::tiny_description()));
  save(exs / "pilvastu.exs", exs_of(axgen::pilvastu_description()));
  save(exs / "tiny_block.bin", exs_of(axgen::tiny_description(), false));
  save(exs / "pilvastu_block.bin", exs_of(axgen::pilvastu_description(), false));

  // A local manual file of the same version as the built-in table (its rows
  // are taken by position) with the table's first entries.
  vxmanref::vximanrefs(e);
  ok(e, "vximanrefs");
  std::string htm = "<html>\r\n<!-- BeginHelpIDs -->\r\n";
  const int32_t n = std::min(vxmanref::st.nmanref, 12);
  char head[40];
  std::snprintf(head, sizeof head, "%4d  %8d  20  12  70\r\n", n, vxmanref::st.manref_creation_date);
  htm += head;
  for (int32_t k = 1; k <= n; ++k)
    htm += std::string(vxmanref::st.manref_id(k).view()) + std::string(vxmanref::st.manref_sectionno(k).view()) +
           std::string(vx::rtrim(vxmanref::st.manref_text(k).view())) + "\r\n";
  htm += "EndHelpIDs\r\n</html>\r\n";
  save(top / "manual_refs/fuzz_seeds/same_version.htm", htm);

  chdir("/");
  fs::remove_all(work);
  return failures == 0 ? 0 : 1;
}
