/*
 * Drives zgtrhd and zgdeac against small header files written to a per-process temporary
 * directory, then reads the header names back to see what was copied. The fixture fills the
 * logical file tables; each test frames statement records, puts them on the unit rv.axsun and
 * makes the call. State lives in rv and the global tables, so later calls in one test see the
 * files and lists left by earlier ones. A result file is inspected only after the current read and
 * write files have been closed.
 */
#include "statements/transfers.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ha_files.h"
#include "header_arrays/header_listing.h"
#include "header_arrays/matrix_writers.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "recdump.h"
#include "run_frame/close_files.h"
#include "run_frame/open_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"

namespace {

using recdump::rec;

// Logical files: 1 IN (old, src.har: XXCD ABCD EFGH; its updated version
// upd.har), 2 OUT (new, out.har), 3 OTHER (old), 4 TEXT (old text file),
// 5 EMPTY (old, no headers).
class transfers : public recdump::files {
 protected:
  void SetUp() override {
    recdump::files::SetUp();
    dir_ = ::testing::TempDir() + "transfers_" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(dir_);
    kxinc5::allfl(5, e);
    struct {
      const char *lname, *type, *form, *file;
      std::vector<std::string> heads;
    } files[] = {{"IN", "old", "h", "src.har", {"XXCD", "ABCD", "EFGH"}},
                 {"OUT", "new", "h", "out.har", {"XXCD"}},
                 {"OTHER", "old", "h", "other.har", {"EFGH"}},
                 {"TEXT", "old", "t", "text.txt", {}},
                 {"EMPTY", "old", "h", "empty.har", {}}};
    // The tables count from 1 and the local array from 0, hence f - 1. TEXT is also written as a
    // header file without headers; its form "t" alone makes zgtrhd refuse it, before any opening.
    for (int32_t f = 1; f <= 5; ++f) {
      const auto& d = files[f - 1];
      kxinc5::st.fllnam(f).set(d.lname);
      kxinc5::st.fltyp(f).set(d.type);
      kxinc5::st.flfm(f).set(d.form);
      kxinc5::st.afn(kxinc5::afv(f, 1)).set(dir_ + d.file);
      write(dir_ + d.file, d.heads);
    }
    // Version 2 of file 1 is the name zgtrhd opens when the destination is -1. Its header XXCR is
    // there beforehand, so a test can see that copies are added after existing content.
    kxinc5::st.afn(kxinc5::afv(1, 2)).set(dir_ + "upd.har");
    write(dir_ + "upd.har", {"XXCR"});
    kxinc5::st.afs.fill('n');
    vxunit("new", rv.rdun, e);
    vxunit("new", rv.wrun, e);
    rv.rdfsno = rv.wrfsno = 1;
    // All three switches must be on for both kinds of transfer: fstpas for either, dowr for a new
    // file, doud for the updated one.
    rv.fstpas = rv.dowr = rv.doud = 1;
    kxinc1::st.echo1 = 1;
    ASSERT_EQ(err(), "");
    term.clear();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    recdump::files::TearDown();
  }
  static void write(const std::string& path, const std::vector<std::string>& heads) {
    vxtest::write_int_headers(path, heads);
  }
  // The headers of a file, read after the current files are closed.
  std::vector<std::string> headers(const std::string& file) {
    vx::ftext e2(70);
    // A file number of 0 means no current file. Resetting both after closing makes the next zgtrhd
    // open its files again instead of using closed units.
    if (rv.lfnowr != 0) clseq(rv.wrun, "keep", e2);
    if (rv.lfnord != 0) clseq(rv.rdun, "keep", e2);
    rv.lfnowr = rv.lfnord = 0;
    return vxtest::header_names(dir_ + file);
  }
  static std::string record(const char* head, int32_t fln1, int32_t fln2, char exists = 'n') {
    // The field order is the one the transfer record is read in: header, source, destination, then
    // the letter telling whether to check that the header exists. A destination of -1 with source
    // 1 means the updated file.
    return rec().t("FILP").t(head).i(fln1).i(fln2).t(std::string(1, exists));
  }
  void statements(std::vector<std::string> records) {
    // The vector is taken by value, so the closing record added here does not change the caller's
    // list; Refusals relies on that when it tests the size afterwards.
    records.push_back(rec().t("NEXT").t("dn"));
    rv.axsun = unit_on(recdump::frame(records));
  }
  vx::run_values rv;
  std::string dir_;
};

TEST_F(transfers, ListsOfHeaders) {
  kxinc1::st.numrd = 2;
  kxinc1::allrd(2, e);
  kxinc1::st.numrd = 2;
  kxinc1::st.rdhd(1).set("abcd");  // read from IN, in another case
  kxinc1::st.rdfln(1) = 1;
  kxinc1::st.rdhd(2).set("EFGH");  // read from OTHER: still unread from IN
  kxinc1::st.rdfln(2) = 3;
  // From XXCD, ABCD and EFGH, the first is skipped for its XX, the second is in the read list for
  // file 1, and EFGH is listed only for file 3, so EFGH alone is copied.
  statements({rec().t("    ").t("tr"), record(" % r", 1, 2)});
  zgtrhd("zg", rv, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed("Transferring unread from file 'IN' to file 'OUT'\n")) << out();
  // zgtrhd sets lfnowr to 0 after closing the write file, so 2 here shows that the reopening took
  // place.
  EXPECT_EQ(rv.lfnowr, 2);
  EXPECT_EQ(rv.lffowr, 'h');
  EXPECT_EQ(headers("out.har"), (std::vector<std::string>{"XXCD", "EFGH"}));

  // " % w": what the model writes to OUT is left out, whatever it reads.
  write(dir_ + "out.har", {"XXCD"});
  kxinc5::allwr(1, e);
  kxinc5::st.numwr = 1;
  kxinc5::st.wrhd(1).set("EFGH");
  // ABCD is still in the read list, but " % w" to a new file does not consult that list, so ABCD
  // is copied and EFGH is not.
  kxinc5::st.wrfln(1) = 2;
  statements({record(" % w", 1, 2)});
  zgtrhd("kx", rv, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(headers("out.har"), (std::vector<std::string>{"XXCD", "ABCD"}));

  // An empty source: nothing copied, the write file still closed and reopened.
  statements({record(" % r", 5, 2)});
  zgtrhd("kx", rv, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(rv.lfnowr, 2);
  EXPECT_EQ(headers("out.har"), (std::vector<std::string>{"XXCD", "ABCD"}));
}

TEST_F(transfers, OneHeader) {
  // Each call consumes one record. With "y" a missing header is reported and counts as success;
  // with "n" the copy is tried without a search and fails.
  statements({record("ABCD", 1, 2), record("QQQQ", 1, 2, 'y'), record("QQQQ", 1, 2, 'n')});
  zgtrhd("kx", rv, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed("Transferring \"ABCD\" from file 'IN' to file 'OUT'\n")) << out();
  zgtrhd("kx", rv, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed("[Header \"QQQQ\" does not exist. Nothing to transfer.]\n")) << out();
  EXPECT_EQ(rv.lfnowr, 2);
  zgtrhd("kx", rv, e);
  // Only the presence of an error is checked, as its text comes from the copying routine. The
  // write file stays current after the failure, and headers() closes it.
  EXPECT_NE(err(), "");
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGTRHD)"));
  EXPECT_EQ(headers("out.har"), (std::vector<std::string>{"XXCD", "ABCD"}));
}

TEST_F(transfers, ToTheUpdatedFile) {
  kxinc1::allrd(1, e);
  kxinc1::st.numrd = 1;
  kxinc1::st.rdhd(1).set("EFGH");
  kxinc1::st.rdfln(1) = 1;
  statements({record(" % r", 1, -1), record("EFGH", 1, -1)});
  zgtrhd("kx", rv, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed("Transferring unread from file 'IN' to updated file\n")) << out();
  // flntru counts headers copied to the updated file: ABCD makes 1, as EFGH is in the read list.
  // Naming EFGH outright ignores that list and makes 2.
  EXPECT_EQ(kxinc5::st.flntru(1), 1);
  zgtrhd("kx", rv, e);
  ASSERT_EQ(err(), "");
  EXPECT_TRUE(printed("Transferring \"EFGH\" from file 'IN' to updated file\n")) << out();
  EXPECT_EQ(kxinc5::st.flntru(1), 2);
  EXPECT_EQ(headers("upd.har"), (std::vector<std::string>{"XXCR", "ABCD", "EFGH"}));
}

// The record is still read, tag included, so the statement file stays in step, but zgtrhd returns
// before it prints a message or opens a file.
TEST_F(transfers, NotInThisPass) {
  rv.fstpas = 0;
  statements({rec().t("    ").t("tr"), record("ABCD", 1, 2)});
  zgtrhd("zg", rv, e);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(out(), "");
  EXPECT_EQ(rv.lfnowr, 0);
  EXPECT_EQ(rv.lfnord, 0);
}

TEST_F(transfers, Refusals) {
  // Each case passes the checks that come before its own. For instance, 2 to 2 has a valid new
  // destination, so it fails only on the source not being "old"; 9 exceeds the five files.
  struct {
    std::vector<std::string> records;
    std::string message;
  } cases[] = {
      {{rec().t("    ").t("ss"), record("ABCD", 1, 2)}, "E-Expected TR"},
      {{record("ABCD", 0, 2)}, "E-FLN1 problem"},
      {{record("ABCD", 1, 0)}, "E-FLN2 problem"},
      {{record("ABCD", 1, 9)}, "E-FLN2 problem"},
      {{record("ABCD", 4, 2)}, "E-FLFM(FLN1) problem"},
      {{record("ABCD", 1, 4)}, "E-FLFM(FLN2) problem"},
      {{record("ABCD", 1, 3)}, "E-FLTYP(FLN2) problem"},
      {{record("ABCD", 2, 2)}, "E-FLTYP(FLN1) problem"},
      {{record("    ", 1, 2)}, "E-TRHEAD is blank"},
      {{record(" % w", 1, -1)}, "E-Unexpected TRHEAD for the updated file"},
  };
  kxinc1::st.echo1 = 0;  // the blank header is refused all the same
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    e.fill();
    term.clear();
    // Cleared for each case, so that the flag tested below was raised by this call and not by an
    // earlier one.
    vxbas1::st.vxinternalerroroccurred = 0;
    statements(c.records);
    // Two records mean that a tag record comes first, which zgtrhd reads only for the caller "zg".
    zgtrhd(c.records.size() == 2 ? "zg" : "kx", rv, e);
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGTRHD)"));
  }
}

TEST_F(transfers, ExtraStatementDispatch) {
  // Sets BIG {a..e} and SMALL {b, d}; subset 1 SMALL in BIG has a map; the
  // complement subset 2 of SMALL in BIG.
  kxinc5::allst("p", 2, e);
  kxinc5::allss("p", 2, e);
  kxinc5::st.numst = kxinc5::st.numss = 2;
  kxinc5::st.ssz(1) = 5;
  kxinc5::st.ssz(2) = 2;
  kxinc5::st.sspostsim.fill('n');
  kxinc6::allssm("p", 10, e);
  kxinc5::st.ssltsn(1) = 2;
  kxinc5::st.ssbgsn(1) = 1;
  kxinc5::st.ssmpst(1) = 1;
  // The map gives positions in BIG: b is 2 and d is 4.
  kxinc6::st.ssmp(1) = 2;
  kxinc6::st.ssmp(2) = 4;
  kxinc5::st.ssz(2) = 2;
  zgprei::st.prelimsets() = zgprei::st.prelim() = 1;
  ASSERT_EQ(err(), "");
  vx::ftext last(2);
  int32_t outno = 77;

  // "zg" accepts only "ss" and "tr", before reading anything.
  statements({});
  zgdeac("zg", "st", 0, rv, last, outno, e);
  EXPECT_EQ(err(), "E-CALLER=zg. Unexpected ACTP:st");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  e.fill();
  zgdeac("zg", "ss", 1, rv, last, outno, e);
  EXPECT_EQ(err(), "E-Cannot work when LOWMEM is true");

  // A complement whose small set is marked intertemporal: the complement
  // test comes first, and zgssc is reached (it finds three positions of BIG
  // outside SMALL where the small set has two).
  e.fill();
  kxinc5::st.ssmpst(2) = 3;
  kxinc5::st.ssz(2) = 2;
  statements({rec().t("FILP").i(2).t("i").i(2).t("C"),
              rec().t("FILP").i(1).i(2).i(1).i(1).t("ODD         ").t("BIG         ")});
  zgdeac("zg", "ss", 0, rv, last, outno, e);
  EXPECT_EQ(err(), "E--TYPE: 1  POSITION: 100");
  // The subset number is stored before the executor runs, so it is set even though zgssc fails.
  EXPECT_EQ(outno, 2);
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGSSC)"));

  e.fill();
  // Type "x" with "e" is neither a complement nor type "n" or "i", so no executor is called.
  statements({rec().t("FILP").i(1).t("x").i(2).t("e"), rec().t("NEXT")});
  zgdeac("zg", "ss", 0, rv, last, outno, e);
  EXPECT_EQ(err(), "E-Unexpected SETTP");
  EXPECT_EQ(outno, 1);

  e.fill();
  outno = 77;
  // No tag record here: zgdeac gets the tag as its argument and calls zgtrhd as "kx". The 77 must
  // survive, since a transfer leaves outno alone.
  statements({record("ABCD", 1, 2)});
  zgdeac("zg", "tr", 0, rv, last, outno, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(last.view(), "tr");
  EXPECT_EQ(outno, 77);
}

}  // namespace
