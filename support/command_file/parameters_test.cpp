// Command-file parameters, the root name, "<cmf>" in file names and the new
// Command file.
#include "command_file/parameters.h"

#include <filesystem>
#include <string>
#include <vector>

#include "cmf_test_fixture.h"
#include "command_file/vxcm.h"
#include "command_file/zgbas1.h"
#include "run_frame/strings.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

using cmftest::cmf_case;
using strings = std::vector<std::string>;

// Fixture for tests that run zgrwcmf on a file written for the purpose. A test that makes several
// copies calls restart before each further one, so that parameter values and settings of one do
// not reach the next.
class Parameters : public cmf_case {
 protected:
  // Copies the Command file into memory; ERRMES.
  std::string copy(const std::string& content, const std::string& name = "run.cmf") {
    // The file must exist before zgrwcmf opens it, so the test of a missing Command file calls
    // zgrwcmf itself instead of this helper.
    write(name, content);
    vx::ftext e(70), cmf(512, name), newname(512);
    zgrwcmf(cmf, newname, e);
    new_name = vx::rtrim(newname);
    return trimmed(e);
  }
  static strings lines() {
    strings v;
    // The stored lines are numbered from 1, so numcmflines is itself a valid index.
    for (int32_t i = 1; i <= vxcm::st.numcmflines; ++i) v.emplace_back(vxcm::cmfline(i));
    return v;
  }
};

TEST_F(Parameters, TokensAreReplacedByTheirValues) {
  struct param_case {
    std::string line;
    std::vector<std::pair<int, std::string>> values;
    std::string stored;
  };
  // A word that was not given and one given without a value have the same effect: the token
  // vanishes, so "<p1>.har" becomes ".har" in both the second and the third case.
  const param_case cases[] = {
      {"file BASE = <p1>.har ;", {{1, "base2014"}}, "file BASE = base2014.har ;"},
      {"file BASE = <p1>.har ;", {}, "file BASE = .har ;"},
      {"file BASE = <p1>.har ;", {{1, ""}}, "file BASE = .har ;"},
      {"<p0><p9> <p5>", {{0, "a"}, {9, "b"}, {5, "c"}}, "ab c"},
      // Not tokens: a capital P, two digits; "<p1>0" is a token and "0".
      {"x = <P1> <p10> <p1>0 ;", {{1, "v"}}, "x = <P1> <p10> v0 ;"},
      // Text that only begins like a token does not hide the tokens before it.
      {"file a = <p1>.har ; ! <px> <p", {{1, "v"}}, "file a = v.har ; ! <px> <p"},
      // A value is inserted as it stands, so its own tokens are replaced too.
      {"file a = <p1> ;", {{1, "<p2>x"}, {2, "y"}}, "file a = yx ;"},
      // "<p" and "1>" brought together by removing a token make one.
      {"file a = <p<p2>1> ;", {{1, "z"}}, "file a = z ;"},
  };
  for (const param_case& c : cases) {
    SCOPED_TRACE(c.line);
    // Without this the second case, which gives no values, would still see "base2014" from the
    // first.
    restart();
    for (const auto& [d, v] : c.values) param(d, v);
    ASSERT_EQ(copy(c.line + "\n"), "");
    // Comparing the whole list also checks that exactly one line was stored.
    EXPECT_EQ(lines(), strings{c.stored});
  }
}

TEST_F(Parameters, TheTranslationIsReported) {
  param(1, "base2014");
  ASSERT_EQ(copy("cpu = yes ;\nfile BASE = <p1>.har ;\n"), "");
  EXPECT_TRUE(printed(" ZGRWCMF. Translated line=\"file BASE = base2014.har ;\"\n")) << out();
  EXPECT_TRUE(printed(" [Have translated parameters <px> occurring in the original Command file\n \"run.cmf\".]"))
      << out();
  // The token stands before any comment, so the note about tokens found in comments alone must not
  // appear.
  EXPECT_FALSE(printed("non-comment"));
  EXPECT_EQ(new_name, "");
  EXPECT_EQ(zgbas1::st.newcmffilewritten, 0);

  // A token in a comment counts as found, but not as found before a comment.
  restart();
  param(1, "x");
  // The comment starts at the first single "!", and the "!!" further on lies inside it. Both
  // tokens are therefore in the comment, yet both are replaced.
  ASSERT_EQ(copy("cpu = yes ; ! <p1> and a!!b <p1>\n"), "");
  EXPECT_EQ(lines(), strings{"cpu = yes ; ! x and a!!b x"});
  EXPECT_TRUE(printed("[No such parameters were found in non-comment parts of the file.]")) << out();

  // After "!!" the comment begins later.
  restart();
  param(1, "x");
  // "!!" does not start a comment, so this token lies in the statement, ahead of the single "!"
  // that does.
  ASSERT_EQ(copy("file a = b!!<p1> ; ! c\n"), "");
  EXPECT_FALSE(printed("non-comment")) << out();
}

TEST_F(Parameters, LinesTooLongBeforeOrAfterSubstitution) {
  const std::string base(490, 'a');
  param(1, std::string(20, 'v'));
  // The line has 494 characters as written, which is accepted; replacing the 4 of "<p1>" by 20
  // makes it 510, so the error is the one for the line after substitution.
  EXPECT_EQ(copy(base + "<p1>\n"), "E-New Line too long after command-line parameter substitution");
  EXPECT_TRUE(printed("%% This line of the new Command file is too long.")) << out();
  EXPECT_TRUE(printed("[This new Command file was produced by inserting command-line parameter values")) << out();
  EXPECT_TRUE(printed("It is your responsibilty to modify the original")) << out();
  EXPECT_TRUE(printed("(ERROR RETURN FROM ROUTINE: ZGRWCMF)"));

  // With a comment the line may be longer.
  restart();
  param(1, std::string(20, 'v'));
  // The part before "!" comes to 480 + 20 = 500 characters, the longest accepted here; the 22
  // characters of the comment are not counted against it.
  EXPECT_EQ(copy(std::string(480, 'a') + "<p1>! " + std::string(20, 'c') + "\n"), "");

  restart();
  // One character over the 500 accepted above, and with no token in it, so the error is the one
  // for the line as written.
  EXPECT_EQ(copy(std::string(501, 'a') + "\n"), "E-Line too long");
  EXPECT_TRUE(printed("The line in question begins with:")) << out();

  // A statement that goes on past the store's 512 characters after blanks
  // is refused like any other long line, never cut; a long comment is not
  // counted.
  for (const std::size_t blanks : {600u, 486u, 5000u}) {
    restart();
    EXPECT_EQ(copy("file output = output.har ;" + std::string(blanks, ' ') + "log file = x.log ;\n"), "E-Line too long")
        << blanks;
  }
  restart();
  EXPECT_EQ(copy("file output = output.har ; !" + std::string(700, 'c') + "\n"), "");
}

TEST_F(Parameters, AValueLeadingBackToItsOwnTokenIsAnError) {
  // Each replacement brings the same token back, so only the limit max_param_replacements ends the
  // loop. The second case goes round through two parameters, which a check of a value against its
  // own token alone would not catch.
  param(1, "<p1>");
  EXPECT_EQ(copy("cpu = yes ;\nfile a = <p1> ;\n"), "E-Endless parameter replacement in line 2 of Command file");
  EXPECT_TRUE(printed("%% The parameters in line number 2 of the Command file\n     are replaced without end."))
      << out();
  // The user's values cause this, so it must not be recorded as an internal error of the program.
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);

  restart();
  param(1, "<p2>");
  param(2, "<p1>");
  EXPECT_EQ(copy("file a = <p2> ;\n"), "E-Endless parameter replacement in line 1 of Command file");
}

TEST_F(Parameters, TheNewCommandFile) {
  struct newcmf_case {
    std::string given, written, root;
  };
  // Only a ".cmf" at the very end counts, in either case of letters: "RUN2.CMF" is kept as given,
  // while "sub.cmf.x" still gets the suffix.
  const newcmf_case cases[] = {
      {"run2", "run2.cmf", "run2"},
      {"RUN2.CMF", "RUN2.CMF", "RUN2"},
      {"sub.cmf.x", "sub.cmf.x.cmf", "sub.cmf.x"},
  };
  for (const newcmf_case& c : cases) {
    SCOPED_TRACE(c.given);
    restart();
    param(3, "base2014");
    // Stands for -newcmf= on the command line; the flag and the name are set together.
    zgbas1::st.newcmfsetcommandline = 1;
    zgbas1::st.newcmfnamecommandline = c.given;
    ASSERT_EQ(read("cpu = yes ; ! <p3>\nfile BASE = <p3>.har ;\nfile OUT = <cmf>.har ;\n"), "");
    EXPECT_EQ(new_name, c.written);
    EXPECT_EQ(zgbas1::st.newcmffilewritten, 1);
    // The "<p3>" in the comment is replaced too, but "<cmf>" is written out unchanged: it is no
    // parameter token and is resolved later by zgecmf.
    EXPECT_EQ(vxtest::read_file(c.written),
              "cpu = yes ; ! base2014\nfile BASE = base2014.har ;\nfile OUT = <cmf>.har ;\n");
    EXPECT_TRUE(printed(" New Command file (contains translated parameters passed in) is:")) << out();
    EXPECT_TRUE(printed("    " + c.written)) << out();
    EXPECT_TRUE(printed(" [Will now proceed as if this were the original CMF file.]"));
    // The run goes on with the new name: "<cmf>" gives its root.
    vx::ftext name(512, "<cmf>.har"), e(70);
    zgecmf(name, e);
    EXPECT_EQ(trimmed(name), c.root + ".har");
  }

  // Without any token the new file is still written, with a note.
  restart();
  zgbas1::st.newcmfsetcommandline = 1;
  zgbas1::st.newcmfnamecommandline = "plain";
  ASSERT_EQ(copy("cpu = yes ;\n"), "");
  EXPECT_EQ(vxtest::read_file("plain.cmf"), "cpu = yes ;\n");
  EXPECT_TRUE(printed("%%INFORMATION. Did not find any parameters <px> in")) << out();
}

TEST_F(Parameters, NewCommandFileFailures) {
  zgbas1::st.newcmfsetcommandline = 1;
  // The name alone would fit in 512 characters, but with ".cmf" it needs 509 + 4 = 513.
  zgbas1::st.newcmfnamecommandline = std::string(509, 'n');
  EXPECT_EQ(copy("cpu = yes ;\n"), "E-newcmf=filename too long");
  EXPECT_TRUE(printed("%% Command-line -newcmf=filename too long, cannot add \".cmf\" file extension.")) << out();

  // The new file may not be the given one: that is left as it was.
  restart();
  param(1, "x");
  zgbas1::st.newcmfsetcommandline = 1;
  zgbas1::st.newcmfnamecommandline = "run.cmf";
  EXPECT_EQ(copy("file a = <p1> ;\n"), "E-Could not open new Command file");
  // The token is still there, so the original was neither emptied nor overwritten before the copy
  // gave up.
  EXPECT_EQ(vxtest::read_file("run.cmf"), "file a = <p1> ;\n");

  restart();
  vx::ftext e(70), cmf(512, "missing.cmf"), newname(512);
  zgrwcmf(cmf, newname, e);
  EXPECT_EQ(trimmed(e), "E-Could not open original Command file");
  // Every unit went back to the pool.
  for (int32_t s = 1; s <= vxbas1::npool; ++s) EXPECT_EQ(vxbas1::st.unitalloc(s), 0) << s;
}

TEST_F(Parameters, AFileBeginningLikeCreationInformationIsReadWhole) {
  // The opening reads such lines; the copy still counts from the top.
  EXPECT_EQ(read("CREI\nprogram\nrelease\ncpu = yes ;\n"), "E-Error in command file input");
  EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
  // One error is expected for all four lines, since the first ";" comes only at the end of the
  // last of them.
  EXPECT_EQ(error_lines(), strings{"%% Unknown keyword 'CREI'"});
}

TEST_F(Parameters, TheRootOfTheCommandFileName) {
  struct root_case {
    std::string name;
    int32_t ends;
    std::string root;
  };
  // A bare ".cmf" does not count as ending in the suffix, as nothing would be left for the root.
  // Trailing blanks are ignored, so "a.cmf   " gives "a".
  const root_case cases[] = {
      {"base.CMF", 1, "base"}, {"dir/run.cmf", 1, "dir/run"}, {"base.cmfx", 0, ""}, {"cmf", 0, ""},
      {".cmf", 0, ""},         {"a.cmf   ", 1, "a"},
  };
  for (const root_case& c : cases) {
    // The outputs start with values that no case expects, so a call that left one of them unset
    // would show.
    vx::ftext root(512, "old"), e(70);
    int32_t ends = -1, len = -1;
    zgcmrt2(c.name, ends, root, len, e);
    EXPECT_EQ(ends, c.ends) << c.name;
    EXPECT_EQ(trimmed(root), c.root) << c.name;
    EXPECT_EQ(len, static_cast<int32_t>(c.root.size())) << c.name;
  }
  // The root "base" needs 4 characters and the field has 3: that is an error, not a shortened
  // root.
  vx::ftext small(3), e(70);
  int32_t ends = 0, len = 0;
  zgcmrt2("base.cmf", ends, small, len, e);
  EXPECT_EQ(trimmed(e), "E-CMROOT not long enough");
}

TEST_F(Parameters, CmfInFileNames) {
  struct cmf_name_case {
    std::string cmdfil, name, result, error;
  };
  // A Command file without the ".cmf" ending matters only when the name holds "<cmf>": "x.har"
  // passes, "<cmf>.har" does not. In the last case the name fits before replacement, at 505
  // characters, but not after it, at 500 + 20 = 520.
  const cmf_name_case cases[] = {
      {"run.cmf", "<cmf>.log", "run.log", ""},
      {"run.cmf", "\"<CMF> out.har\"", "run out.har", ""},
      {"d/Run.CMF", "<cmf>-<Cmf>.sl4", "d/Run-d/Run.sl4", ""},
      {"run.cmf", "a<b>c <cmf", "a<b>c <cmf", ""},
      {"base.cmfx", "x.har", "x.har", ""},
      {"base.cmfx", "<cmf>.har", "<cmf>.har", "E-<cmf> replacement not allowed here"},
      {std::string(20, 'r') + ".cmf", std::string(500, 'a') + "<cmf>", "", "E-File name too long after replacement"},
  };
  for (const cmf_name_case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    vxbas1::st.cmdfil = c.cmdfil;
    vx::ftext name(512, c.name), e(70);
    zgecmf(name, e);
    EXPECT_EQ(trimmed(e), c.error);
    // After an error the contents of name are not checked, so callers should not rely on them.
    if (c.error.empty()) {
      EXPECT_EQ(trimmed(name), c.result);
    }
  }

  restart();
  vxbas1::st.cmdfil = "base.cmfx";
  vx::ftext name(512, "<cmf>.har"), e(70);
  zgecmf(name, e);
  EXPECT_TRUE(printed("%% You are not allowed to use \"<cmf>\" as a replacement string in your")) << out();
  EXPECT_TRUE(printed("Command file since its name does not end with \".cmf\"")) << out();

  restart();
  // With allowed 0 the token is refused whatever the replacement; this is the general form of the
  // "<cmf>" refusal above.
  vx::ftext other(512, "<key>"), e2(70);
  vxreps("key", 0, "x", other, e2);
  EXPECT_EQ(trimmed(e2), "E-REPOK is false");
}

TEST_F(Parameters, SuffixRemoval) {
  // Quotes go first, or the suffix in "\"res.cvl\"" would not be at the end. A name that is
  // nothing but the suffix is kept, as removing it would leave a blank name.
  const std::pair<std::string, std::string> cases[] = {
      {"res.CVL", "res"}, {".cvl", ".cvl"}, {"\"res.cvl\"", "res"}, {"res.cvlx", "res.cvlx"}, {"res", "res"}};
  for (const auto& [in, result] : cases) {
    vx::ftext name(512, in), e(70);
    vxomsf(name, ".cvl", e);
    EXPECT_EQ(trimmed(name), result) << in;
  }
}

}  // namespace
