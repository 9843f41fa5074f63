// The check of the extra statements on Command files written to a
// temporary directory, over a small model put into the tables: the work
// files, the statement list and the tables it completes, the actions on the
// EXS file decoded record by record, and the messages.
#include "statement_records/extra_check.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "command_file/zgbas1.h"
#include "exs_fixture.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "model_tables/set_expressions.h"
#include "recdump.h"
#include "run_frame/open_files.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "statement_parser/parser_fixture.h"

namespace {

using parsetest::strings;
using vxtest::trimmed;
namespace fs = std::filesystem;

// One action of the EXS file: its code and its data records.
struct action {
  std::string code;
  strings data;
};

// Splits the records of an EXS file into actions at their tag records,
// after the mark that a Command file's EXS file begins with.
std::vector<action> actions_of(const strings& recs) {
  std::vector<action> v;
  for (std::size_t k = 0; k < recs.size(); ++k) {
    const std::string& r = recs[k];
    if (k == 0 && r.rfind("    mk", 0) == 0) continue;
    const bool tag = r.size() == 6 && r.substr(0, 4) == "    " &&
                     (r.substr(4) == "st" || r.substr(4) == "ss" || r.substr(4) == "tr" || r.substr(4) == "3t" ||
                      r.substr(4) == "dn");
    if (tag)
      v.push_back({r.substr(4), {}});
    else if (!v.empty())
      v.back().data.push_back(r);
    else
      ADD_FAILURE() << "a record before the first tag";
  }
  return v;
}

class ExtraCheck : public parsetest::parser_case {
 protected:
  void SetUp() override {
    parser_case::SetUp();
    parsetest::model m;
    m.files = {{"base", "old", 'h'}, {"out", "new", 'h'}, {"upd", "old", 'h'}};
    m.sets = {{"COM", {"agr", "mnf", "ser"}, 'n', 'f'},
              {"SUB", {"agr"}, 'n', 'f'},
              {"B", {"x", "y"}, 'n', 'f'},
              {"X", {}, 'n', 'r'},
              {"U", {}, 'n', 'u'},
              {"PS", {"food"}, 'n', 'f', 'y'}};
    m.subsets = {{"SUB", "COM"}, {"U", "COM"}};
    m.coefs = {{"c1", {"COM"}},
               {"c2", {"COM", "B"}},
               {"cx", {"X"}},
               {"NT", {}, 'i'},
               {"NN", {}, 'i', 'n'},
               {"NS", {}, 'i', 's'},
               {"cp", {"PS"}, 'r', 'a', 0, 0, 'y'}};
    m.reads = {{"upd", "UPDH"}};
    m.room = 20;
    build(m);
    kxinc5::state& k = kxinc5::st;
    k.fludst(1).set("n");
    k.fludst(2).set("n");
    k.fludst(3).set("y");
    k.szub(set_no("X")) = 4;
    kxinc5::alltr(4, e);
    kxinc5::allin(4, e);
    kxinc5::allrig(20, e);
    kxinc1::allvc(1, e);
    kxinc1::allvcs(1, e);
    k.numin = 2;
    k.innam(1).set("c");
    k.innam(2).set("i");
    zgbas1::reset();
    zgbas1::zgantermnsing(k.mmnst, e);
    zgbas1::zgasetexparray(1, e);
    zgbas1::zgasetsingletonarray(1, e);
    zgbas1::zgasetexpstack(0, e);
    ASSERT_EQ(err(), "");
    model_sets = k.numst;
    model_subsets = k.numss;
  }

  // A second case in the same test, from the start.
  void again() {
    TearDown();
    SetUp();
  }
  // Stores the Command file NAME holding TEXT.
  void store(const std::string& text, const std::string& name = "RUN.CMF") {
    vxcm::reset();
    ASSERT_EQ(read(text, name), "") << out();
    clear_output();
  }
  // Runs the check over the stored statements; its ERRMES.
  std::string check(int32_t allowed = 1) {
    vx::ftext e2(70);
    zgpeac(exsun, exsopen, has, allowed, numfl, 0, 1, used, units1::st.el2un, e2);
    if (exsopen)
      if (vxfiles::unitfile* f = vxfiles::find(exsun)) std::fflush(f->fp);
    return trimmed(e2);
  }
  std::vector<action> exs(const std::string& path = "RUN.exs") {
    bool ok = false;
    const strings recs = recdump::records(path, &ok);
    EXPECT_TRUE(ok);
    return actions_of(recs);
  }
  static strings codes(const std::vector<action>& v) {
    strings c;
    for (const action& a : v) c.push_back(a.code);
    return c;
  }
  // The terminal lines holding TEXT.
  int count(const std::string& text) const {
    int n = 0;
    for (const std::string& l : term.lines)
      if (l.find(text) != std::string::npos) ++n;
    return n;
  }
  static std::string entries() {
    const kxinc5::state& k = kxinc5::st;
    std::string s;
    for (int32_t j = 1; j <= k.numig; ++j)
      s += trimmed(k.igtp(j)) + ":" + trimmed(k.igpostsim(j)) + std::to_string(k.ncsrig(j)) + " ";
    return s;
  }
  int32_t exsun = 0, exsopen = 0, has = 0, used = 0;
  int32_t model_sets = 0, model_subsets = 0;
};

TEST_F(ExtraCheck, WorkFilesAreNamedFromTheCommandFile) {
  store("cpu = yes ;\n");
  EXPECT_EQ(check(), "");
  EXPECT_EQ(exsopen, 1);
  EXPECT_EQ(has, 0);
  EXPECT_TRUE(fs::exists("RUN.exs"));
  EXPECT_TRUE(exs().empty());  // its mark only, and open: no dn
  EXPECT_FALSE(fs::exists("RUN.inx"));
  EXPECT_EQ(count("[Starting to check \"extra\" statements on the Command file.]"), 1);
  EXPECT_EQ(count("[Finished checking \"extra\" statements on the Command file.]"), 1);

  // Another name: temporary names, the INF file deleted too.
  again();
  store("cpu = yes ;\n", "run.txt");
  EXPECT_EQ(check(), "");
  int exs_files = 0, inx_files = 0;
  for (const auto& d : fs::directory_iterator(".")) {
    exs_files += d.path().extension() == ".exs" && d.path().filename() != "RUN.exs";
    inx_files += d.path().extension() == ".inx";
  }
  EXPECT_EQ(exs_files, 1);
  EXPECT_EQ(inx_files, 0);
}

TEST_F(ExtraCheck, LeftoverFilesAndLongNamesAreRefused) {
  // A file of the EXS file's name that no run of the programs made.
  store("cpu = yes ;\n");
  write("RUN.exs", "x");
  EXPECT_EQ(check(), "E-Unable to open EXS file");
  EXPECT_FALSE(fs::exists("RUN.inx"));

  // The longest name a Command file can have, with a root too long for
  // the system to open: refused, and no file made under another name.
  int32_t exs = 0, open = 0, inf = 0, infopen = 0;
  vx::ftext e2(70);
  vxunit("new", inf, e2);
  vxbas1::st.cmdfil = std::string(508, 'a') + ".cmf";
  zgpebg(exs, open, inf, infopen, e2);
  EXPECT_EQ(trimmed(e2), "E-Unable to open EXS file");
  EXPECT_EQ(open, 0);
  EXPECT_EQ(infopen, 0);
  int files = 0;
  for (const auto& d : fs::directory_iterator(".")) files += d.path().extension() == ".exs";
  EXPECT_EQ(files, 1);  // RUN.exs only
}

TEST_F(ExtraCheck, ConsumedStatementsAndModelsWithoutExtraStatements) {
  // A statement that an option query consumed is not looked at.
  store("xset bad bad bad ;\n");
  vxcm::st.cmst(1) = -vxcm::st.cmst(1);
  EXPECT_EQ(check(), "");
  EXPECT_EQ(kxinc5::st.numig, 0);

  again();
  store("cpu = yes ;\nxfile (new) f2 ;\n");
  EXPECT_EQ(check(0), "E-Extra statements not allowed");
  EXPECT_EQ(count("Cannot have \"extra\" statements here."), 1);
  EXPECT_EQ(count("(These can only be allowed if you rerun ZEPLA"), 1);
  EXPECT_EQ(count("without selecting option NXS at the Code stage.)"), 1);
  EXPECT_FALSE(fs::exists("RUN.inx"));
}

TEST_F(ExtraCheck, StatementsGiveTheirActions) {
  store(
      "xfile (new) xout \"xout.har\" ;\n"
      "xset s1 (agr, mnf) ;\n"
      "xset s2 = COM ;\n"
      "xset s3 = COM - U ;\n"
      "xsubset s1 is subset of COM ;\n"
      "xtransfer \"NEWH\" from file upd to updated file ;\n"
      "xpostsim (begin) ;\n"
      "xdisplay c1 ;\n"
      "xpostsim (end) ;\n"
      "xwrite (all,c,COM) c2(c,\"x\") to file xout header \"C2\" ;\n"
      "xwrite cx(\"food\") to file xout header \"CX\" longname \"food only\" ;\n");
  const int32_t numfl0 = numfl;
  ASSERT_EQ(check(), "") << out();
  EXPECT_EQ(has, 1);
  const kxinc5::state& k = kxinc5::st;

  // The statement list: kinds, postsim flags and coefficient counts.
  EXPECT_EQ(entries(),
            "fl:n0 st:n0 st:n0 ss:n0 ss:n0 st:n0 ss:n0 ss:n0 tr:n0 ps:n0 ds:y1 ps:y0 wr:n1 wr:n1 st:n0 ss:n0 ");
  ASSERT_EQ(used, 3);
  EXPECT_EQ(k.csrig(1), coef_no("c1"));
  EXPECT_EQ(k.csrig(2), coef_no("c2"));
  EXPECT_EQ(k.csrig(3), coef_no("cx"));

  // The new file.
  ASSERT_EQ(numfl, numfl0 + 1);
  EXPECT_EQ(k.flsm(numfl), 1);
  EXPECT_EQ(trimmed(k.fludst(numfl)), "n");
  EXPECT_EQ(trimmed(k.fllnam(numfl)), "xout");
  // Index names are kept.
  EXPECT_GE(k.numin, 2);
  EXPECT_EQ(trimmed(k.innam(1)), "c");

  // The sets and subsets with their postsim flags.
  ASSERT_EQ(k.numst, model_sets + 4);
  EXPECT_EQ(trimmed(k.stnm(model_sets + 4)), "S@food");
  for (int32_t s = model_sets + 1; s <= k.numst; ++s) EXPECT_EQ(trimmed(k.stpostsim(s)), "n") << s;
  for (int32_t s = model_subsets + 1; s <= k.numss; ++s) EXPECT_EQ(trimmed(k.sspostsim(s)), "n") << s;

  // The EXS file: the actions in the order of the statements, the sets'
  // subsets behind their set, the implied set and subset before their 3t,
  // dn at the end.
  const std::vector<action> v = exs();
  EXPECT_EQ(codes(v), (strings{"st", "st", "ss", "ss", "st", "ss", "ss", "tr", "3t", "3t", "st", "ss", "3t", "dn"}));
  ASSERT_EQ(v.size(), 14u);
  // Each set record names its set; each ss action has the information
  // record and the subset record.
  const char* names[] = {"s1", "s2", "s3", "S@food"};
  int n = 0;
  for (const action& a : v) {
    if (a.code == "st") {
      ASSERT_FALSE(a.data.empty());
      EXPECT_NE(a.data[0].find(vx::padded(names[n], 12)), std::string::npos) << names[n];
      ++n;
    }
    if (a.code == "ss") {
      EXPECT_EQ(a.data.size(), 2u);
    }
  }
  EXPECT_EQ(n, 4);
  // The complement's subset is of kind "C" (its information record).
  EXPECT_NE(v[5].data[0].find('C'), std::string::npos);
  // The 3t actions: kind and statement number, and the postsim flag of the
  // object record.
  EXPECT_EQ(v[8].data[0], exstest::kind_record("ds", 11));
  EXPECT_EQ(v[9].data[0], exstest::kind_record("wr", 13));
  EXPECT_EQ(v[12].data[0], exstest::kind_record("wr", 14));
  const auto postsim_of = [](const std::string& object) { return object[object.size() - 6]; };
  EXPECT_EQ(postsim_of(v[8].data[1]), 'y');
  EXPECT_EQ(postsim_of(v[9].data[1]), 'n');
  EXPECT_EQ(v[12].data[2], exstest::long_name_record("food only"));
  EXPECT_TRUE(v[13].data.empty());

  // The write tables.
  EXPECT_EQ(k.wrfln(k.numwr), numfl);
  EXPECT_EQ(trimmed(k.wrhd(k.numwr)), "CX");
  EXPECT_EQ(trimmed(k.wrvltp(k.numwr)), "c");
}

TEST_F(ExtraCheck, ErrorsAreAllReportedThenTheRunStops) {
  store(
      "xwrite c1 to terminal ;\n"
      "xset s1 (agr, ;\n"
      "xwrite c1 to terminal ;\n"
      "xsubset COM is subset of nowhere ;\n"
      "xwrite c1 to terminal ;\n");
  EXPECT_EQ(check(), "E-Errors found in \"extra\" statements on Command file");
  EXPECT_EQ(count("%% Semantic error in Command file statement number 2 near"), 1) << out();
  EXPECT_EQ(count("%% Semantic error in Command file statement number 4 near"), 1) << out();
  EXPECT_EQ(count("%% Stopping because errors have been found in"), 1);
  EXPECT_EQ(count("the \"extra\" ZEPLA-like statements on the Command file."), 1);
  EXPECT_FALSE(fs::exists("RUN.inx"));
  // The first WRITE's action is there; no dn, and nothing behind the errors.
  EXPECT_EQ(codes(exs()), (strings{"3t"}));
}

TEST_F(ExtraCheck, SetsDefinedByCoefficients) {
  // No values: both lines, no st, the run stops.
  store("xset s1 size NN ;\n");
  EXPECT_EQ(check(), "E-Errors found in \"extra\" statements on Command file");
  EXPECT_EQ(count("Coefficient 'NN' used in \"extra\" statement to define set 's1'."), 1) << out();
  EXPECT_EQ(count("%% Semantic problem. No values have been assigned to this coefficient."), 1) << out();
  EXPECT_EQ(codes(exs()), strings{});

  // Only some values: the warning, the st action, and the warning returned.
  again();
  store("xset s1 size NS ;\n");
  EXPECT_EQ(check(), "W-Only some values assigned to coefficient in \"extra\" set statement");
  EXPECT_EQ(count("%%WARNING Only some values have been assigned to this coefficient."), 1) << out();
  EXPECT_EQ(codes(exs()), (strings{"st", "dn"}));
  EXPECT_EQ(kxinc5::st.ncsrig(1), 1);
  EXPECT_EQ(kxinc5::st.csrig(used), coef_no("NS"));
}

TEST_F(ExtraCheck, TransferToAnUpdatedFileThatNothingUpdates) {
  store("xtransfer \"ABCD\" from file base to updated file ;\n");
  EXPECT_EQ(check(), "E-Errors found in \"extra\" statements on Command file");
  EXPECT_EQ(count("%% Semantic problem. Nothing on file 'base' is being"), 1) << out();
  EXPECT_EQ(count("updated, so updated version of this file is  ."), 1) << out();
  EXPECT_EQ(count("Hence transferring to updated version is not allowed."), 1) << out();
  EXPECT_EQ(codes(exs()), strings{});
}

TEST_F(ExtraCheck, EachStatementStartsFromThePostsimFlagOfItsPlace) {
  // Inside POSTSIM (BEGIN), before any WRITE, a SET over a postsim set is
  // post-simulation too.
  store("xpostsim (begin) ;\nxset s1 = PS ;\nxpostsim (end) ;\n");
  EXPECT_EQ(check(), "") << out();
  EXPECT_EQ(trimmed(kxinc5::st.stpostsim(kxinc5::st.numst)), "y");

  // After a post-simulation WRITE, a SET outside the postsim part may not
  // use a postsim set.
  again();
  store("xwrite (postsim) cp to terminal ;\nxset s2 = PS ;\n");
  EXPECT_EQ(check(), "E-Errors found in \"extra\" statements on Command file") << out();
}

TEST_F(ExtraCheck, AFailedSetLeavesThePostsimFlagsAlone) {
  kxinc5::state& k = kxinc5::st;
  store("xset s1 (agr, ;\n");
  k.stpostsim(k.numst).set("y");
  k.sspostsim(k.numss).set("y");
  EXPECT_EQ(check(), "E-Errors found in \"extra\" statements on Command file");
  EXPECT_EQ(trimmed(k.stpostsim(k.numst)), "y");
  EXPECT_EQ(trimmed(k.sspostsim(k.numss)), "y");
}

TEST_F(ExtraCheck, BadStoredPostsimFlagsAreAllReported) {
  kxinc5::state& k = kxinc5::st;
  k.stpostsim(set_no("B")).set("x");
  k.sspostsim(2).set("x");
  store("cpu = yes ;\n");
  EXPECT_EQ(check(), "E-Bad ST/SSPOSTSIM - see earlier messages");
  EXPECT_EQ(count("%% STPOSTSIM(3)=\"x\" - bad value - STNAM here is \"B\""), 1) << out();
  EXPECT_EQ(count("%% SSPOSTSIM(2)=\"x\" - bad value STNAM(LITSN)=\"U\" and STNAM(BIGSN)=\"COM\" here"), 1) << out();
  // The flags of the model's sets come from the Auxiliary Table file: its
  // damage, the user's error.
  EXPECT_EQ(count("(found in header 'STPS')."), 1) << out();
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
}

TEST_F(ExtraCheck, DisplayAfterPostsimBegin) {
  store("xpostsim (begin) ;\nxdisplay c1 ;\n");
  EXPECT_EQ(check(), "");
  EXPECT_EQ(entries(), "ps:n0 ds:y1 ");
  const std::vector<action> v = exs();
  ASSERT_EQ(codes(v), (strings{"3t", "dn"}));
  EXPECT_EQ(v[0].data[1][v[0].data[1].size() - 6], 'y');
}

}  // namespace
