/*
 * Checks how the stem of the two Auxiliary files is chosen, what the opening reports and leaves
 * behind, and how the identification text is cut to 70 characters. Small generated pairs of files
 * serve as input, so a test decides which headers and names a file holds. The auxopen tests fill
 * the Command-file store with read(), call zgoaxf through open() and then look at stems, units,
 * terminal output and the echo setting; the ProgramIdent tests open a Table file themselves and
 * call zgipnv, abtpnv and ssmnth directly. Much of the state lives in modules shared by the whole
 * process, so tests that run several cases in one body start over between them.
 */
#include "model_tables/aux_open.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "axgen.h"
#include "command_file/cmf_test_fixture.h"
#include "command_file/vxcm.h"
#include "header_arrays/file_opening.h"
#include "model_tables/aux_prelude.h"
#include "model_tables/mslave.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

using vxtest::trimmed;

constexpr std::string_view pilvastu_nv = "<pilvastu.for 23-APR-2015 (a ZEPLA-generated program)>";
// With the blank and the two brackets this text takes 29 of the 70 characters of IDENT, which
// leaves 41 for the file names. The long names in NamesAfterTheShortText are measured against
// those 41.
constexpr std::string_view pilvastu_short = "<pilvastu.for 23-APR-2015>";  // 26 characters

// The same text goes into the prelude and to the check headers, so the two files of a pair agree
// and the creation line on the terminal can be searched for it.
constexpr std::string_view aux_stamp = "at 09:30:00 on 01-MAR-2026";

// A small pair of auxiliary files: a prelude of two statements and the
// check headers, DTXT first.
axgen::model small_aux_model() {
  axgen::model m;
  // Read back through zgraxs in ProgramPathNamesTheFiles, as proof that the unit handed back reads
  // the right file.
  m.pre.numig = 2;
  m.pre.infofile = "pilvastu.inf";
  m.pre.stamp = std::string(aux_stamp);
  axgen::add_checks(m, aux_stamp, "/models/src/pilvastu.zep", "", 112003, "GF32");
  return m;
}

// The auxiliary files written under the stem.
void write_aux(const std::string& stem) {
  // ASSERT_TRUE leaves only this helper when a save fails; the calling test runs on and then fails
  // at the opening as well.
  const axgen::model m = small_aux_model();
  ASSERT_TRUE(m.axs().save(stem + ".axs"));
  ASSERT_TRUE(m.axt().save(stem + ".axt"));
}

// Keeps the arguments of zgoaxf as members, so a test can set the stems before the call and
// examine stems, units and flags after it. The tests that need a Command file must call read()
// before open(), because open() passes the store as it stands.
class auxopen : public cmftest::cmf_case {
 protected:
  vx::ftext axsstem{512}, axtstem{512};
  // The opened flags start at -1, which is neither of the results 0 and 1 that the tests expect,
  // so a flag that zgoaxf did not write shows up.
  int32_t axsunit = 0, axtunit = 0, axsopened = -1, axtopened = -1;

  // zgoaxf as the driver calls it, with the Command-file store of module
  // vxcm; returns ERRMES without its trailing blanks.
  std::string open(std::string_view caller, int32_t cmfused) {
    // Blanks the message of an earlier call, so the text returned belongs to this call alone.
    e.fill();
    zgoaxf(caller, axsstem, axtstem, axsunit, axtunit, axsopened, axtopened, cmfused, vxcm::st.mmcmch, vxcm::st.cmch,
           vxcm::st.mmcm, vxcm::st.cmst, vxcm::st.cmen, vxcm::st.ncm, e);
    return trimmed(e);
  }
  static std::string file_on(int32_t unit) {
    std::string name;
    vxfiles::name_of(unit, name);
    return trimmed(name);
  }
  // The text comes back untrimmed at its full 6 characters, which is why the expected values are
  // written with their trailing blank, as in "AXSUN ". The unit is passed as a copy, so the
  // caller's number stands whatever the call does to its argument.
  static std::string description(int32_t unit) {
    vx::ftext d(6), e(70);
    int32_t u = unit;
    vxuni2("desc", u, d, e);
    return d.str();
  }
  static std::string echo_setting() {
    vx::ftext s(5), e(70);
    vxeha(s, e);
    return trimmed(s);
  }
  // Whether statement i of the store has been consumed.
  static bool consumed(int32_t i) { return vxcm::st.cmst(i) < 0; }
};

// Stems start as "old": a good path must replace that text and a bad one must leave it alone. The
// good cases cover trailing blanks, mixed letter case in the ending and the shortest Windows path,
// where the 5 characters of "a.exe" leave a stem of 1.
TEST_F(auxopen, StemFromTheProgramPath) {
  struct good {
    const char* opsys;
    const char* path;
    const char* stem;
  };
  const good goods[] = {
      {"unix   ", "/opt/models/pilvastu", "/opt/models/pilvastu"},
      {"unix   ", "/opt/models/pilvastu.exe   ", "/opt/models/pilvastu.exe"},  // the whole path
      {"windows", "C:\\models\\pilvastu.EXE", "C:\\models\\pilvastu"},
      {"windows", "C:\\models\\pilvastu.exe  ", "C:\\models\\pilvastu"},
      {"windows", "a.exe", "a"},
      {"windows", "x.eXe", "x"},
  };
  for (const good& g : goods) {
    SCOPED_TRACE(std::string(g.opsys) + " " + g.path);
    vx::ftext stem(512, "old"), e(70);
    vx::aux_stem(g.opsys, g.path, stem, e);
    EXPECT_EQ(trimmed(e), "");
    EXPECT_EQ(trimmed(stem), g.stem);
  }
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);

  struct bad {
    const char* opsys;
    const char* path;
    const char* message;
    bool exe_line;  // the line about ".exe" comes first
  };
  // The Windows cases each miss the rule in another way: nothing before the ending, no ending, an
  // ending one letter short, and ".exe" in the middle of the name. The last two paths would do as
  // names, but their operating system is neither of the two known ones.
  const bad bads[] = {
      {"windows", ".exe", "E-Problem with program name", true},
      {"windows", ".EXE    ", "E-Problem with program name", true},
      {"windows", "C:\\models\\pilvastu", "E-Problem with program name", true},
      {"windows", "pilvastu.ex", "E-Problem with program name", true},
      {"windows", "pilvastu.exe.bak", "E-Problem with program name", true},
      {"solaris", "/opt/pilvastu", "E-Unexpected operating system: solaris", false},
      {"VMS    ", "/opt/pilvastu", "E-Unexpected operating system: VMS    ", false},
  };
  for (const bad& b : bads) {
    SCOPED_TRACE(std::string(b.opsys) + " " + b.path);
    fresh::SetUp();
    // The captured output must be emptied for each case. The two operating-system cases expect the
    // line about ".exe" to be absent, and the Windows cases before them have all written it.
    term.clear();
    vx::ftext stem(512, "old"), e(70);
    vx::aux_stem(b.opsys, b.path, stem, e);
    EXPECT_EQ(e.str(), vx::padded(b.message, 70));
    EXPECT_EQ(trimmed(stem), "old");
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    EXPECT_EQ(out().find("Name of this program does not end in \".exe\".") != std::string::npos, b.exe_line);
    // aux_stem is called directly here, yet its trace carries the name of zgoaxf.
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGOAXF)"), std::string::npos);
  }
}

// The program's own path names the files; a statement "Auxiliary files"
// on the Command file is then left alone.  Both files are opened, and the
// prelude reader and zgipnv read them on the units handed back.
TEST_F(auxopen, ProgramPathNamesTheFiles) {
  write_aux(dir + "/pilvastu");
  // No files exist under "elsewhere", so a run that followed this statement would fail at the
  // opening.
  ASSERT_EQ(read("auxiliary files = elsewhere ;\n"), "");
  vxbas1::st.programfullpathname = dir + "/pilvastu";
  vxbas1::st.programfullpathnameknown = 1;
  vx::ftext e2(70);
  // A setting chosen here and compared after the call shows that zgoaxf puts the echo back,
  // although it turns it off to read the stamp.
  vxseha("local", e2);
  term.clear();

  ASSERT_EQ(open("zg", 1), "");
  EXPECT_EQ(trimmed(axsstem), dir + "/pilvastu");
  EXPECT_EQ(trimmed(axtstem), dir + "/pilvastu");
  EXPECT_EQ(axsopened, 1);
  EXPECT_EQ(axtopened, 1);
  EXPECT_NE(axsunit, axtunit);
  EXPECT_EQ(file_on(axsunit), dir + "/pilvastu.axs");
  EXPECT_EQ(file_on(axtunit), dir + "/pilvastu.axt");
  EXPECT_EQ(description(axsunit), "AXSUN ");
  EXPECT_EQ(description(axtunit), "AXTUN ");
  EXPECT_FALSE(consumed(1)) << "the Command-file statement is not consulted";

  // The three positions prove the order of the report as well as its content: the Statement file's
  // heading, the Table file's heading, then the creation line, which can only follow the opening
  // of the Table file.
  const std::string o = out();
  const std::size_t s = o.find("  Auxiliary Statement File\n  ------------------------\n");
  const std::size_t t = o.find("  Auxiliary Table File\n  --------------------\n");
  const std::size_t stamp = o.find("[Auxiliary Table File was created by ZEPLA at 09:30:00 on 01-MAR-2026.]");
  ASSERT_NE(s, std::string::npos) << o;
  ASSERT_NE(t, std::string::npos) << o;
  ASSERT_NE(stamp, std::string::npos) << o;
  EXPECT_LT(s, t);
  EXPECT_LT(t, stamp);
  EXPECT_EQ(o.find("character strings"), std::string::npos) << "the stamp is read with the echo off";
  EXPECT_EQ(echo_setting(), "local");
  EXPECT_EQ(vxeci(e2), 1);

  axsprelude p;
  int32_t cp = 0;
  // The 62 has to equal the version that the generator writes behind XSVN; with another number
  // zgraxs stops before it reads a count.
  zgraxs(axsunit, 62, p, cp, e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(p.numig, 2);
  vx::ftext ident(70);
  // The Table file stands where the search for DTXT left it, and zgipnv must still find TSFN from
  // there. The stored-input name is empty, so only one name appears between the brackets.
  zgipnv("zg", pilvastu_nv, axtunit, ident, e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(trimmed(ident), std::string(pilvastu_short) + " [pilvastu.zep]");
}

// Without the program's path the statement "Auxiliary files = STEM ;" names
// the files, "<cmf>" standing for the Command file's name less ".cmf".
TEST_F(auxopen, CommandFileNamesTheFilesWhenThePathIsUnknown) {
  write_aux("run_model");
  ASSERT_EQ(read("! the model's files\nAuxiliary files = <cmf>_model ;\n"), "");
  vxbas1::st.programfullpathnameknown = 0;
  // Neither file exists under "passed", so the test can succeed only when the statement replaces
  // both stems.
  axsstem = "passed";
  axtstem = "passed";
  ASSERT_EQ(open("zg", 1), "");
  EXPECT_EQ(trimmed(axsstem), "run_model");
  EXPECT_EQ(trimmed(axtstem), "run_model");
  EXPECT_EQ(file_on(axsunit), "run_model.axs");
  EXPECT_EQ(file_on(axtunit), "run_model.axt");
  // The remark line that begins with "!" is not counted as a statement, so the one consumed has
  // the number 1.
  EXPECT_TRUE(consumed(1));
  EXPECT_NE(out().find("[Auxiliary Table File was created by ZEPLA at 09:30:00 on 01-MAR-2026.]"), std::string::npos);
}

// Stems the driver passed stand when no rule names the files; the
// interpreter must be told.
TEST_F(auxopen, PassedStemsStandWhenNothingNamesTheFiles) {
  write_aux("given");
  vxbas1::st.programfullpathnameknown = 0;
  for (int32_t cmfused : {0, 1}) {
    SCOPED_TRACE(cmfused ? "Command file without the statement" : "no Command file");
    restart();
    if (cmfused) {
      ASSERT_EQ(read("log file = run.log ;\n"), "");
    }
    axsstem = "given";
    axtstem = "given";
    EXPECT_EQ(open("zg", cmfused), "");
    EXPECT_EQ(file_on(axsunit), "given.axs");
    EXPECT_EQ(file_on(axtunit), "given.axt");
  }
  restart();
  ASSERT_EQ(read("log file = run.log ;\n"), "");
  // Both stems still hold "given" from the loop above, so this failure shows that a passed stem
  // does not count for "kx" once a Command file is in use. It is reported as a user's error: the
  // internal-error flag stays 0.
  EXPECT_EQ(open("kx", 1), "E-Auxiliary file names not specified");
  EXPECT_NE(out().find("%% Auxiliary file names not specified"), std::string::npos);
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

// The two servant stems differ, and under each of them only one of the two files is left, so
// exchanging them would fail at the opening. The program path is set as well, to show that the
// servant's rule is applied before it.
TEST_F(auxopen, ServantUsesItsOwnCopies) {
  write_aux("servant-xs");
  write_aux("servant-xt");
  std::filesystem::remove("servant-xs.axt");
  std::filesystem::remove("servant-xt.axs");
  mslave::st.isslave = 1;
  mslave::st.thisslavexsfile = "servant-xs";
  mslave::st.thisslavextfile = "servant-xt";
  vxbas1::st.programfullpathname = dir + "/pilvastu";  // no files there
  vxbas1::st.programfullpathnameknown = 1;
  ASSERT_EQ(open("zg", 0), "");
  EXPECT_EQ(file_on(axsunit), "servant-xs.axs");
  EXPECT_EQ(file_on(axtunit), "servant-xt.axt");
}

TEST_F(auxopen, InterpreterAsksForItsStatementFile) {
  const axgen::model m = small_aux_model();
  ASSERT_TRUE(m.axs().save("interp.kxs"));
  ASSERT_TRUE(m.axt().save("interp.kxt"));
  // One answer serves both stems; the Table file is then found by its own suffix "kxt".
  in.answers = {"interp"};
  ASSERT_EQ(open("kx", 0), "");
  EXPECT_EQ(trimmed(axsstem), "interp");
  EXPECT_EQ(trimmed(axtstem), "interp");
  EXPECT_EQ(file_on(axsunit), "interp.kxs");
  EXPECT_EQ(file_on(axtunit), "interp.kxt");
  const std::string o = out();
  EXPECT_NE(o.find("  KORTIX STATEMENT FILE\n  ---------------------\n"), std::string::npos) << o;
  EXPECT_NE(o.find("[KORTIX Table File was created by ZEPLA at 09:30:00 on 01-MAR-2026.]"), std::string::npos);
}

TEST_F(auxopen, FilesThatCannotBeUsed) {
  vxbas1::st.programfullpathname = dir + "/pilvastu";
  vxbas1::st.programfullpathnameknown = 1;
  // No files at all.
  EXPECT_EQ(open("zg", 0), "E-Unable to open an essential file");
  // The flag has moved from -1 to 0, so it is written on the failing path too.
  EXPECT_EQ(axsopened, 0);
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZGOAXF)"), std::string::npos);

  // A Table file without its stamp.
  restart();
  vxbas1::st.programfullpathname = dir + "/pilvastu";
  vxbas1::st.programfullpathnameknown = 1;
  axgen::model m = small_aux_model();
  ASSERT_TRUE(m.axs().save("pilvastu.axs"));
  // The generator puts DTXT first among the headers, so removing the first entry takes away the
  // stamp and leaves the others.
  m.table.erase(m.table.begin());  // DTXT
  ASSERT_TRUE(m.axt().save("pilvastu.axt"));
  vx::ftext e2(70);
  // The stamp is read with the echo off. Starting from "on" shows that the setting is restored
  // even when that read fails.
  vxseha("on", e2);
  EXPECT_EQ(open("zg", 0), "E-HEADER NOT FOUND");
  EXPECT_NE(out().find("There is no header 'DTXT' on the file."), std::string::npos);
  EXPECT_EQ(echo_setting(), "on");
}

// The identification text of the program from its name-and-version text
// and the translator's ZEP and stored-input files.
class ProgramIdent : public vxtest::in_temp_dir {
 protected:
  // Writes a Table file whose TSFN holds the two names and opens it.
  int32_t table(const std::string& zep, const std::string& sti) {
    axgen::model m;
    axgen::add_checks(m, aux_stamp, zep, sti, 112003, "GF32");
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and this function
    // has to return the unit.
    EXPECT_TRUE(m.axt().save("t.axt"));
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opflpn(u, "t.axt", "old", "unformatted", ok, e);
    EXPECT_EQ(ok, 1);
    return u;
  }
};

TEST_F(ProgramIdent, NamesAfterTheShortText) {
  const std::string z = "/home/models/src/";  // directories never show
  const std::string s26(pilvastu_short);
  // The number in each name is the length of the text with its angle brackets: n61 is 59 letters
  // and 2 brackets.
  const std::string n61 = "<" + std::string(59, 'n') + ">";
  const std::string n59 = "<" + std::string(57, 'n') + ">";
  const std::string n60 = "<" + std::string(58, 'n') + ">";
  const std::string n65 = "<" + std::string(63, 'n') + ">";
  struct tcase {
    const char* what;
    std::string caller, prognv, zep, sti, ident;
    bool index4 = false;
  };
  // A cut name keeps its start and ends in "..." and the suffix: 38 letters and ".zep" make 42,
  // one more than the 41 free, so 35 letters and the 6 characters "...zep" remain. When "<sti>"
  // stands in for the second name, it and the comma take 6 more. So with a text of 60 the ZEP
  // field is 70 - 60 - 3 - 6 = 1, and with 59 it is 2, both below the 3 a name needs. For "kx" a
  // text of 61 without a stored-input file leaves 6, just enough for "...zep".
  const std::vector<tcase> cases = {
      {"both names", "zg", std::string(pilvastu_nv), z + "pilvastu.zep", z + "pilvastu.sti",
       s26 + " [pilvastu.zep,pilvastu.sti]"},
      {"no stored-input file", "zg", std::string(pilvastu_nv), z + "pilvastu.zep", "", s26 + " [pilvastu.zep]"},
      {"exactly 70 without STI", "zg", std::string(pilvastu_nv), z + std::string(37, 'z') + ".zep", "",
       s26 + " [" + std::string(37, 'z') + ".zep]"},
      {"71 without STI: the ZEP name is cut", "zg", std::string(pilvastu_nv), z + std::string(38, 'z') + ".zep", "",
       s26 + " [" + std::string(35, 'z') + "...zep]"},
      {"exactly 70 with STI", "zg", std::string(pilvastu_nv), z + "pilvastu.zep", z + std::string(24, 's') + ".sti",
       s26 + " [pilvastu.zep," + std::string(24, 's') + ".sti]"},
      {"71 with STI: the STI name is cut", "zg", std::string(pilvastu_nv), z + "pilvastu.zep",
       z + std::string(25, 's') + ".sti", s26 + " [pilvastu.zep," + std::string(22, 's') + "...sti]"},
      {"no room for the STI name", "zg", std::string(pilvastu_nv), z + std::string(27, 'z') + ".zep",
       z + "pilvastu.sti", s26 + " [" + std::string(27, 'z') + ".zep,<sti>]", true},
      {"long ZEP name with STI: the ZEP name is cut", "zg", std::string(pilvastu_nv), z + std::string(36, 'z') + ".zep",
       z + "p.sti", s26 + " [" + std::string(29, 'z') + "...zep,<sti>]"},
      {"a name without a dot leaves a blank", "zg", std::string(pilvastu_nv), z + std::string(50, 'z'), "",
       s26 + " [ ]"},
      {"a name without a dot, with STI", "zg", std::string(pilvastu_nv), z + std::string(50, 'z'), "p.sti",
       s26 + " [ ,<sti>]"},
      {"zg: a short text over 60 stands alone", "zg", n61, "abcdefgh.zep", "", n61},
      {"kx: the same short text takes a cut name", "kx", n61, "abcdefgh.zep", "", n61 + " [...zep]"},
      {"field of 1 for the ZEP name", "zg", n60, "abcdefgh.zep", "p.sti", n60},
      {"field of 2 for the ZEP name", "zg", n59, "abcdefgh.zep", "p.sti", n59},
      {"kx: field of 2 without STI", "kx", n65, "abcdefgh.zep", "", n65},
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(c.what);
    fresh::SetUp();
    const int32_t u = table(c.zep, c.sti);
    vx::ftext e2(70);
    vxseha("local", e2);
    term.clear();
    // The old text must be overwritten to its end; a remainder of "previous" would show in the
    // comparison.
    vx::ftext id(70, "previous");
    zgipnv(c.caller, c.prognv, u, id, e);
    EXPECT_EQ(trimmed(e), "");
    EXPECT_EQ(trimmed(id), c.ident);
    EXPECT_LE(c.ident.size(), 70u);
    // The module keeps both names with their directories, although IDENT shows them without.
    EXPECT_EQ(trimmed(zgbas1::st.zepfilename), c.zep);
    EXPECT_EQ(trimmed(zgbas1::st.zeplastifilename), c.sti);
    const std::string o = out();
    EXPECT_NE(o.find("[ZEPLA file used here is"), std::string::npos) << o;
    EXPECT_NE(o.find("\"" + c.zep + "\".]"), std::string::npos) << o;
    if (c.sti.empty()) {
      EXPECT_NE(o.find("[No ZEPLA STI file used when ZEPLA was run.]"), std::string::npos) << o;
    } else {
      EXPECT_NE(o.find("[ZEPLA STI file used here is"), std::string::npos) << o;
      EXPECT_NE(o.find("\"" + c.sti + "\".]"), std::string::npos) << o;
    }
    EXPECT_EQ(o.find(" ZGIPNV: index #4") != std::string::npos, c.index4) << o;
    EXPECT_EQ(o.find("character strings"), std::string::npos) << "TSFN is read with the echo off";
    vx::ftext echo(5);
    vxeha(echo, e2);
    EXPECT_EQ(trimmed(echo), "local");
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  }
}

// An unknown CALLER counts as an internal error. A Table file without TSFN, or with one string in
// it where two names are wanted, gives a message of its own.
TEST_F(ProgramIdent, Failures) {
  {
    const int32_t u = table("a.zep", "");
    vx::ftext id(70);
    zgipnv("bq", pilvastu_nv, u, id, e);
    EXPECT_EQ(trimmed(e), "E-Unexpected CALLER: bq");
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  }
  {
    fresh::SetUp();
    e.fill();
    axgen::model m;
    m.add(axgen::strings("DTXT", 40, {std::string(aux_stamp)}));
    ASSERT_TRUE(m.axt().save("n.axt"));
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opflpn(u, "n.axt", "old", "unformatted", ok, e);
    vx::ftext id(70);
    // The same message variable went through the opening calls, so it is blanked again before the
    // call under test.
    e.fill();
    zgipnv("zg", pilvastu_nv, u, id, e);
    EXPECT_EQ(trimmed(e), "E-Header \"TSFN\" not found");
    EXPECT_NE(out().find("unable to find header 'TSFN'"), std::string::npos);
  }
  {
    // TSFN of another number of strings.
    fresh::SetUp();
    e.fill();
    axgen::model m;
    m.add(axgen::strings("TSFN", 256, {"only.zep"}));
    ASSERT_TRUE(m.axt().save("o.axt"));
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opflpn(u, "o.axt", "old", "unformatted", ok, e);
    vx::ftext id(70);
    e.fill();
    zgipnv("zg", pilvastu_nv, u, id, e);
    EXPECT_EQ(trimmed(e), "E-UNEXPECTED NUMBER OF STRINGS");
  }
}

TEST_F(ProgramIdent, ShortTextOfTheNameAndVersion) {
  struct tcase {
    const char* caller;
    std::string text, shortened;
  };
  // The phrase for "zg" must match in letter case, and only the blank before it goes, so " tail"
  // keeps its own. For "kx" the text is shortened only when all its parts fit: a name that is not
  // a number, the word Version, a number, a month and a year of four digits. What follows the
  // closing bracket is then dropped; if one part fails, the text is copied whole.
  const tcase cases[] = {
      {"zg", std::string(pilvastu_nv), std::string(pilvastu_short)},
      {"zg", "<morlak.for 01-JAN-2020>", "<morlak.for 01-JAN-2020>"},
      {"zg", "<x.for (a zepla-generated program)>", "<x.for (a zepla-generated program)>"},
      {"zg", "(a ZEPLA-generated program) tail", " tail"},
      {"zg", "<x.for (a ZEPLA-generated program)", "<x.for"},
      {"kx", "<KORTIX Version 11.0 April 2013>", "<KORTIX v11.0 Apr 2013>"},
      {"kx", "<KORTIX Version 11 DECEMBER 2013> more", "<KORTIX v11 Dec 2013>"},
      {"kx", "<KORTIX Version 11.0 Foo 2013>", "<KORTIX Version 11.0 Foo 2013>"},
      {"kx", "<KORTIX Version 11.0 April 13>", "<KORTIX Version 11.0 April 13>"},
      {"kx", "<KORTIX Release 11.0 April 2013>", "<KORTIX Release 11.0 April 2013>"},
      {"kx", "<KORTIX Version eleven April 2013>", "<KORTIX Version eleven April 2013>"},
      {"kx", "<12 Version 11.0 April 2013>", "<12 Version 11.0 April 2013>"},
      {"kx", std::string(pilvastu_nv), std::string(pilvastu_nv)},
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(std::string(c.caller) + " " + c.text);
    vx::ftext s(70, "previous");
    e.fill();
    abtpnv(c.caller, vx::padded(c.text, 70), s, e);
    EXPECT_EQ(trimmed(e), "");
    EXPECT_EQ(trimmed(s), c.shortened);
  }
  // A shorter output keeps its width.
  vx::ftext narrow(10);
  // The result is cut at the width of the output: "<pilvastu." is exactly 10 characters, and no
  // error is raised.
  abtpnv("zg", pilvastu_nv, narrow, e);
  EXPECT_EQ(narrow.str(), "<pilvastu.");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);

  // CALLER is compared exactly, so "ZG" in capitals is refused like an unknown name.
  for (const char* caller : {"bq", "ZG"}) {
    fresh::SetUp();
    e.fill();
    vx::ftext s(70);
    abtpnv(caller, pilvastu_nv, s, e);
    EXPECT_EQ(trimmed(e), "E-Unexpected CALLER: " + std::string(caller));
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  }
  fresh::SetUp();
  e.fill();
  vx::ftext s(70);
  abtpnv("kx", std::string(70, ' '), s, e);
  EXPECT_EQ(trimmed(e), "E-no word found in PROGNV");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
}

TEST_F(ProgramIdent, MonthNames) {
  struct tcase {
    const char* word;
    int32_t ismonth;
    const char* month;
  };
  const tcase cases[] = {
      {"DEC", 1, "Dec"},  {"december", 1, "Dec"}, {"Dec", 1, "Dec"}, {"jUNE", 1, "Jun"},
      {"Sept", 1, "Sep"}, {"jan", 1, "Jan"},      {"de", 0, "de "},  {"x", 0, "x  "},
      {"", 0, "   "},     {"Dex", 0, "Dex"},      {"12", 0, "12 "},
  };
  for (const tcase& c : cases) {
    SCOPED_TRACE(c.word);
    // Both outputs start with values that no case expects, so ssmnth has to write them even for an
    // empty word, which gives 0 and three blanks.
    vx::ftext month(3, "???");
    int32_t ismonth = -1;
    ssmnth(c.word, ismonth, month, e);
    EXPECT_EQ(ismonth, c.ismonth);
    EXPECT_EQ(month.str(), c.month);
    EXPECT_EQ(trimmed(e), "");
  }
}

}  // namespace
