// pilvastu as a user runs it: inputs on a Header Array file and a text data
// file, a Command file, the built program started beside its auxiliary
// files, and what it writes read back with the library's readers.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ha_files.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_writers.h"
#include "pilvastu_run.h"
#include "recdump.h"
#include "run_frame/close_files.h"
#include "run_frame/strings.h"
#include "run_frame/unit_pool.h"

namespace {

using pilvastu_test::run;

// The headers that a whole run writes, in the order of the statements.
TEST_F(run, WritesEveryOutput) {
  write_inputs(3);
  write_cmf("initialise coefficients = 7 ;\n");
  const vxtest::process_result r = start({"-cmf", "pilvastu.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("(The program has completed without error.)"), std::string::npos) << r.out;
  const std::vector<std::string> heads = vxtest::header_names("output.har");
  const std::vector<std::string> want = {"TCHK", "BAS", "PUR", "TAX",  "NATL", "TRAD", "VFA",
                                         "VOA",  "VDM", "VOM", "VMRP", "VMDF", "VARP"};
  std::vector<std::string> data;
  for (const std::string& h : heads)
    if (h.rfind("XX", 0) != 0) data.push_back(h);
  EXPECT_EQ(data, want);
  // Each formula is carried out once: the preliminary pass skips them all.
  auto count = [&](const std::string& line) {
    int n = 0;
    for (auto at = r.out.find(line); at != std::string::npos; at = r.out.find(line, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("Formula for 'BAS'"), 11) << r.out;
  EXPECT_EQ(count("Formula for 'VOMREP'"), 4) << r.out;
  EXPECT_EQ(count("Formula for 'VOAREP'"), 4) << r.out;
  EXPECT_EQ(count("Formula for '"), 54) << r.out;
  EXPECT_TRUE(std::filesystem::exists("summary.txt"));
  EXPECT_TRUE(std::filesystem::exists("pilvastu.dis"));
  EXPECT_TRUE(std::filesystem::exists("pilvastu.log"));
}

// With "NWR = yes;" the formulas that only the writes need are not carried
// out and nothing is written, yet every display shows what it shows in a
// whole run.
TEST_F(run, NoWritesSkipsTheirFormulasAndDisplaysTheSame) {
  write_inputs(3);
  write_cmf("initialise coefficients = 7 ;\n");
  vxtest::process_result r = start({"-cmf", "pilvastu.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  std::filesystem::remove("output.har");
  write_cmf("initialise coefficients = 7 ;\nNWR = yes ;\n", "nwr.cmf");
  r = start({"-cmf", "nwr.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(std::filesystem::exists("output.har")) << "written anyway";
  EXPECT_NE(r.out.find("Formula for 'NATIONAL'"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Formula for 'VOM2'"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Formula for 'VOMREP'"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Formula for 'VOAREP'"), std::string::npos) << r.out;
  const std::string whole = pilvastu_test::display_body("pilvastu.dis");
  for (const char* shown : {"'TRADECHK(COM,REG,REG)'", "'PTAX(ALLD,REG)'", "'VOM(ALLD,REG)'",
                            "'NATIONAL(ALLCOM,SOURCE,USERS,REG,NATCOMP)'"})
    EXPECT_NE(whole.find(shown), std::string::npos) << shown << "\n" << whole;
  EXPECT_EQ(pilvastu_test::display_body("nwr.dis"), whole);
}

// Extra sets made by set expressions over REG, whose elements the program
// reads from the base data: a union, a difference and an intersection,
// with the sizes and elements they must have.
TEST_F(run, SetExpressionsOverASetReadFromAFile) {
  write_inputs(3);
  write_cmf(
      "xset COAST (reg1, reg3) ;\nxsubset COAST is subset of REG ;\nxset INLAND (reg4) ;\n"
      "xset ALLR = REG + INLAND ;\nxset R3 = REG - COAST ;\nxset R4 = REG intersect COAST ;\n"
      "xwrite (set) ALLR to terminal ;\nxwrite (set) R3 to terminal ;\nxwrite (set) R4 to terminal ;\n");
  const vxtest::process_result r = start({"-cmf", "pilvastu.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  for (const auto& [set, size] : {std::pair{"ALLR", 4}, std::pair{"R3", 1}, std::pair{"R4", 2}}) {
    const std::string line = std::string("Set '") + set + "'\n   [Set has size " + std::to_string(size) + ".]";
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
  EXPECT_EQ(r.out.find("A fatal error has occurred"), std::string::npos) << r.out;
}

// The labelled spreadsheet layout of arrays of two, three and five
// dimensions, with each separator: a column-label line with the
// coefficient's name and argument text before every matrix, each row
// beginning with its element's name, and the values those of output.har.
TEST_F(run, LabelledSpreadsheets) {
  write_inputs(3);
  write_cmf(
      "xfile (new, text, sse) c \"vdm.csv\" ;\nxwrite VDM to file c ;\n"
      "xfile (new, text, sse, separator = \";\") d \"tchk.csv\" ;\nxwrite TRADECHK to file d ;\n"
      "xfile (new, text, sse, separator = \"tab\") t \"natl.csv\" ;\nxwrite NATIONAL to file t ;\n");
  const vxtest::process_result r = start({"-cmf", "pilvastu.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("A fatal error has occurred"), std::string::npos) << r.out;
  const std::string vdm = vxtest::read_file("vdm.csv");
  EXPECT_NE(vdm.find("\n VDM(COM:REG)                                      ,REG1           ,REG2           ,REG3"
                     "           ,\n"
                     " food        ,  51.000000    ,  47.000000    ,  65.000000    ,\n"
                     " mnfcs       ,  67.000000    ,  52.000000    ,  48.000000    ,\n"
                     " svces       ,  50.000000    ,  68.000000    ,  42.000000    ,\n"
                     " trans       ,  44.000000    ,  51.000000    ,  58.000000    ,\n"),
            std::string::npos)
      << vdm;
  // Every value line of a file, in order, as its label and its values.
  const auto rows = [](const std::string& path, char sep) {
    std::vector<std::pair<std::string, std::vector<float>>> out;
    std::istringstream in(vxtest::read_file(path));
    for (std::string line; std::getline(in, line);) {
      if (line.size() < 14 || line[1] == '!' || line[13] != sep) continue;
      std::vector<std::string> fields;
      std::string field;
      for (char ch : line.substr(1)) {
        if (ch != sep) {
          field += ch;
          continue;
        }
        fields.push_back(field);
        field.clear();
      }
      std::vector<float> values;
      for (std::size_t k = 1; k < fields.size(); ++k) values.push_back(std::stof(fields[k]));
      out.emplace_back(std::string(vx::rtrim(fields[0])), values);
    }
    return out;
  };
  // Each file's value lines hold the matrices of its header in order, row
  // by row; the rows of TCHK begin with the names of COM.
  const std::vector<std::string> com = {"food", "mnfcs", "svces", "trans"};
  const struct {
    const char* path;
    char sep;
    const char* header;
    std::vector<int32_t> dims;
    bool com_rows;
  } sheets[] = {{"tchk.csv", ';', "TCHK", {4, 3, 3}, true}, {"natl.csv", '\t', "NATL", {6, 2, 7, 3, 2}, false}};
  for (const auto& f : sheets) {
    SCOPED_TRACE(f.path);
    const std::vector<float> want = vxtest::read_reals("output.har", f.header, f.dims);
    const std::size_t p = static_cast<std::size_t>(f.dims[0]), q = static_cast<std::size_t>(f.dims[1]);
    const auto got = rows(f.path, f.sep);
    ASSERT_EQ(got.size(), want.size() / q) << vxtest::read_file(f.path);
    for (std::size_t k = 0; k < got.size(); ++k) {
      if (f.com_rows) {
        EXPECT_EQ(got[k].first, com[k % p]);
      }
      ASSERT_EQ(got[k].second.size(), q);
      for (std::size_t j = 0; j < q; ++j) EXPECT_EQ(got[k].second[j], want[k % p + p * j + p * q * (k / p)]) << k;
    }
  }
  EXPECT_NE(vxtest::read_file("tchk.csv").find("\n TRADECHK(COM,REG,\"REG2\")                          ;REG1"),
            std::string::npos);
  const std::string natl_text = vxtest::read_file("natl.csv");
  EXPECT_NE(natl_text.find("\n NATIONAL(ALLCOM,SOURCE,\"food\",\"REG1\",\"basic\")     \tdom            \timp"),
            std::string::npos)
      << natl_text;
}

// Runs that end with an error: exit status 1 and the lines that say why.
TEST_F(run, Failures) {
  struct row {
    const char* what;
    pilvastu_inputs::value_fn value;
    std::string cmf;
    std::vector<std::string> lines;
  };
  // INP04 and INP08 at 3e38 in their first element: their sum in the
  // formula for VDM overflows.
  const pilvastu_inputs::value_fn huge = [](int32_t c, int64_t k) {
    return (c == 4 || c == 8) && k == 0 ? 3.0e38f : pilvastu_inputs::example_value(c, k);
  };
  const row rows[] = {
      // The report prints the formula from its token records and keeps the
      // values of its right-hand side.
      {"overflow",
       huge,
       "",
       {"Formula for 'VDM'", "Arithmetic error report", "arithmetic overflow",
        "This occurred doing formula for coefficient \"VDM\",\n     at line 241 in the ZEP file.",
        "Expression being evaluated is:", "(ALL,r,REG) (ALL,c,COM) VDM(c,r) = SUM(k,DEMD,INP16(c,k,r)) + {",
        "INP08(c,r) + INP04(c,r)}", "[Have written Coefficient values to headers \"0001\" to \"0003\"",
        "of file \"pilvastu-assert-arith-fail.har\".]", "End of arithmetic error report",
        "(ERROR RETURN FROM ROUTINE: ZGIER)", "(E-Arithmetic error)", "(ERROR RETURN FROM ROUTINE: S00033)",
        "(ERROR RETURN FROM ROUTINE: M00003)"}},
      {"unknown file",
       pilvastu_inputs::example_value,
       "file nosuch = x.har ;\n",
       {"(Line 8 of the file.)", "File is: pilvastu.cmf", "%% Unknown logical file name 'nosuch'.",
        "E-Unknown logical file name"}},
      // A statement after 600 blanks on a line is refused with the line,
      // never cut off unseen.
      {"long line",
       pilvastu_inputs::example_value,
       "cpu = yes ;" + std::string(600, ' ') + "log file = x.log ;\n",
       {"%% This line of the new Command file is too long.", "At most 500 characters are allowed in each line.",
        "The line in question begins with:\n   cpu = yes ;", "(Line 8 of the file.)", "File is: pilvastu.cmf",
        "(E-Line too long)"}},
  };
  for (const row& c : rows) {
    write_inputs(3, c.value);
    write_cmf(c.cmf);
    const vxtest::process_result r = start({"-cmf", "pilvastu.cmf"});
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
    std::size_t at = 0;
    for (const std::string& line : c.lines) {
      at = r.out.find(line, at);
      EXPECT_NE(at, std::string::npos) << c.what << ": " << line << "\n" << r.out;
      if (at == std::string::npos) break;
    }
    if (std::string_view(c.what) == "overflow") {
      // INP04, INP08 and INP16 in ascending order, the first two holding
      // the huge values.
      EXPECT_EQ(vxtest::read_reals("pilvastu-assert-arith-fail.har", "0001", {4, 3}).at(0), 3.0e38f);
      EXPECT_EQ(vxtest::read_reals("pilvastu-assert-arith-fail.har", "0002", {4, 3}).at(0), 3.0e38f);
      EXPECT_EQ(vxtest::read_reals("pilvastu-assert-arith-fail.har", "0003", {4, 7, 3}).size(), 84u);
      // The same failure again replaces the file of the first: failed runs
      // leave one such file, not one more each time.
      EXPECT_EQ(start({"-cmf", "pilvastu.cmf"}).status, 1);
      std::vector<std::string> kept;
      for (const auto& f : std::filesystem::directory_iterator("."))
        if (f.path().filename().string().find("assert-arith-fail") != std::string::npos)
          kept.push_back(f.path().filename().string());
      EXPECT_EQ(kept, std::vector<std::string>{"pilvastu-assert-arith-fail.har"});
      EXPECT_EQ(vxtest::read_reals("pilvastu-assert-arith-fail.har", "0001", {4, 3}).at(0), 3.0e38f);
    }
  }
}

// Headers copied by xtransfer, by name and as "unread", come out as they
// are stored, byte for byte: sparse headers stay sparse (a dense one too),
// a full one with a single value stays full.  A sparse header of 2 x 10^9
// cells holding 10 values (RL, and RE without sets) is copied in the
// memory of its values, under an address-space limit of 1 GB.
TEST_F(run, CopiesKeepTheirHeadersAsStoredInTheMemoryOfTheirValues) {
  write_inputs(3);
  place_program_here();
  std::vector<std::pair<int32_t, float>> ten;
  for (int32_t k = 0; k < 10; ++k) ten.emplace_back(1 + k * 199999999, static_cast<float>(k) + 1.5f);
  const std::vector<vxtest::real_header> heads{
      {"ZBR", {1000, 1000, 2000}, true, false, ten},
      {"ZBE", {1000, 1000, 2000}, true, true, ten},
      {"DNSP", {3, 2}, true, false, {{1, 1.0f}, {2, 2.0f}, {3, 3.0f}, {4, 4.0f}, {5, 5.0f}, {6, 6.0f}}},
      {"FLSP", {3, 4}, false, true, {{5, -2.5f}}},
  };
  vxtest::write_real_headers("extra.har", heads);
  write_cmf(
      "xfile extra \"extra.har\" ;\nxfile (new) copies \"copies.har\" ;\n"
      "xtransfer \"ZBR\" from file extra to file copies ;\n"
      "xtransfer unread from file extra to file copies ;\n");
#if defined(__SANITIZE_ADDRESS__)
  const std::string limit;  // the sanitizer reserves more address space than that
#else
  const std::string limit = "ulimit -v 1048576 && ";
#endif
  const vxtest::process_result r = vxtest::run_process("/bin/sh", {"-c", limit + "exec ./pilvastu -cmf pilvastu.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  for (const vxtest::real_header& h : heads) {
    const std::vector<std::string> copied = vxtest::header_records("copies.har", h.name);
    EXPECT_GE(copied.size(), 4u) << h.name;
    EXPECT_EQ(copied, vxtest::header_records("extra.har", h.name)) << h.name;
  }
}

// A header of size 1 in a dimension where the program's array has size 0
// (over REG of no regions) is read and gives the array nothing: the run
// ends without error.  A header of size 0 where the program asks for
// values (I001 over REG of one region) stops the run, naming the header
// and the file.
TEST_F(run, AnExtentOfZeroIsReadInOneDirectionOnly) {
  // HEADER of basedata.har replaced by the header of that name on FROM.
  const auto replace = [](const std::string& header, const std::string& from) {
    std::vector<std::string> all = recdump::split(vxtest::read_file("basedata.har"));
    const std::vector<std::string> old = vxtest::header_records("basedata.har", header);
    const auto at = std::find(all.begin(), all.end(), vx::padded(header, 4));
    ASSERT_NE(at, all.end()) << header;
    const auto first = all.erase(at, at + static_cast<std::ptrdiff_t>(old.size()));
    const std::vector<std::string> now = vxtest::header_records(from, header);
    ASSERT_FALSE(now.empty()) << header;
    all.insert(first, now.begin(), now.end());
    std::ofstream("basedata.har", std::ios::binary) << recdump::frame(all);
  };
  struct row {
    const char* what;
    std::function<void()> change;
    int status;
    std::vector<std::string> lines;
  };
  const row rows[] = {
      {"REG of no regions, every header of one",
       [] {
         int32_t u = 0, ok = 0;
         vx::ftext e(70);
         vxunit("new", u, e);
         opflpn(u, "empty.har", "new", "header", ok, e);
         putcv(u, "REG", vx::TextArr(1, 12), 1, 1, 0, 12, "Regions", e);
         clseq(u, "keep", e);
         vxunit("end", u, e);
         ASSERT_EQ(vx::rtrim(e), "");
       },
       0,
       {"Reading 'INP01'", "Reading 'INP23'", "(The program has completed without error.)"}},
      {"I001 of no values over REG of one region",
       [] {
         vxtest::write_real_headers("empty.har", {{"I001", {4, 0}, false, false, {}}});
       },
       1,
       {"Amount of data at header 'I001' is not as expected.", "File is: basedata.har",
        "(E-Unexpected amount of data)"}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    write_inputs(1);
    std::filesystem::remove("empty.har");
    c.change();
    replace(c.status == 0 ? "REG" : "I001", "empty.har");
    write_cmf("");
    const vxtest::process_result r = start({"-cmf", "pilvastu.cmf"});
    EXPECT_EQ(r.status, c.status) << r.out;
    std::size_t at = 0;
    for (const std::string& line : c.lines) {
      at = r.out.find(line, at);
      EXPECT_NE(at, std::string::npos) << line << "\n" << r.out;
    }
  }
}

}  // namespace

namespace {

// NWR = yes ("no writes") with an xtransfer (which alone used to make the
// run write) makes no new file: the outputs of an earlier run, the text
// file summary.txt and the xfiles among them, stay as they were, bytes and
// time alike; in a directory without them none is made.
TEST_F(run, NoWritesLeavesEarlierOutputsAsTheyWere) {
  write_inputs(3);
  const std::string extra =
      "xfile (new) copies \"copies.har\" ;\nxtransfer unread from file basedata to file copies ;\n"
      "xfile (new, text) report \"report.txt\" ;\nxwrite VDM to file report ;\n";
  write_cmf(extra);
  ASSERT_EQ(start({"-cmf", "pilvastu.cmf"}).status, 0);
  const std::vector<std::string> outputs{"output.har", "summary.txt", "copies.har", "report.txt"};
  const auto as_they_are = [&] {
    std::vector<std::pair<std::string, std::filesystem::file_time_type>> r;
    for (const std::string& f : outputs) r.emplace_back(vxtest::read_file(f), std::filesystem::last_write_time(f));
    return r;
  };
  const auto before = as_they_are();
  write_cmf(extra + "NWR = yes ;\n");
  vxtest::process_result r = start({"-cmf", "pilvastu.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("(Doing no writes.)"), std::string::npos) << r.out;
  for (const std::string& f : outputs)
    EXPECT_EQ(r.out.find("'" + f + "' has been deleted"), std::string::npos) << f << "\n" << r.out;
  EXPECT_TRUE(as_they_are() == before);
  for (const std::string& f : outputs) std::filesystem::remove(f);
  r = start({"-cmf", "pilvastu.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  for (const std::string& f : outputs) EXPECT_FALSE(std::filesystem::exists(f)) << f;
}

// With WHS = no, xtransfer by name and "unread" writes every sparse
// header in full (for readers that cannot read sparse headers), RL and RE
// alike, with the values it holds; a header stored in full stays so.  A
// sparse header whose full form is more than the process may have (2 x
// 10^9 values under an address-space limit of 1 GB) is refused before its
// memory is asked for, naming the file, the header and the size, and the
// run leaves no copies.har.
TEST_F(run, WithWHSNoCopiesOfSparseHeadersAreWrittenInFull) {
  write_inputs(3);
  place_program_here();
  const std::vector<vxtest::real_header> heads{
      {"SPRL", {3, 4}, true, false, {{2, -1.5f}, {7, 2.0f}, {12, 3.0f}}},
      {"SPRE", {2, 5}, true, true, {{1, 4.0f}, {10, -5.0f}}},
      {"FLRE", {3, 2}, false, true, {{5, -2.5f}}},
  };
  vxtest::write_real_headers("extra.har", heads);
  write_cmf(
      "WHS = no ;\nxfile extra \"extra.har\" ;\nxfile (new) copies \"copies.har\" ;\n"
      "xtransfer \"SPRL\" from file extra to file copies ;\n"
      "xtransfer unread from file extra to file copies ;\n");
  vxtest::process_result r = start({"-cmf", "pilvastu.cmf"});
  ASSERT_EQ(r.status, 0) << r.out;
  for (const vxtest::real_header& h : heads) {
    const std::vector<std::string> copied = vxtest::header_records("copies.har", h.name);
    ASSERT_GE(copied.size(), 2u) << h.name;
    EXPECT_EQ(copied[1].substr(6, 4), "FULL") << h.name;
    EXPECT_EQ(vxtest::read_reals("copies.har", h.name, h.dims), vxtest::read_reals("extra.har", h.name, h.dims))
        << h.name;
  }
  EXPECT_EQ(vxtest::header_records("copies.har", "FLRE"), vxtest::header_records("extra.har", "FLRE"));

#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer reserves more address space than that
  std::filesystem::remove("copies.har");
  vxtest::write_real_headers("extra.har", {{"SPRL", {1000, 1000, 2000}, true, false, {{1, 1.0f}, {7, 2.0f}}}});
  r = vxtest::run_process("/bin/sh", {"-c", "ulimit -v 1048576 && exec ./pilvastu -cmf pilvastu.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  for (const char* line :
       {"%% Header 'SPRL' of file 'extra.har' is stored sparsely.",
        "With WHS = no it is copied in full: its 2000000000 values take",
        "8000000000 bytes, more memory than this run can have.", "(E-Full form of a sparse header too large)"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(r.out.find("A fatal error has occurred"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists("copies.har"));
#endif
}

}  // namespace
