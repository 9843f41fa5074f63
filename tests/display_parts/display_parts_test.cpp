// Displays of parts of arrays, as the Command file's xdisplay statements
// give them: fixed elements first, in the middle and last, one to three of
// them, over whole sets and over subsets, run by the programs on their
// bundled examples.  Each run must end with status 0 and show the part's
// table in the Display file: its heading, and rows whose values are those
// that the display of the whole array shows at the same positions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "processes.h"
#include "vxtest.h"

namespace {

namespace fs = std::filesystem;

struct part_case {
  const char* program;             // the program, as built
  const char* example;             // its example (examples/NAME, NAME.cmf)
  const char* statements;          // added to the example's Command file
  std::vector<const char*> lines;  // lines of the Display file (leading blanks apart)
};

// pilvastu: the two of its three regions that lie on the coast, as a
// subset of REG.
const char* const coast = "xset COAST (REG1, REG3) ;\nxsubset COAST is subset of REG ;\n";

const part_case cases[] = {
    // One fixed element first, over a whole set (the food row of VDM).
    {VX_PILVASTU_PROGRAM,
     "pilvastu",
     "xdisplay (all,r,REG) VDM(\"food\",r) ;\n",
     {"Display of the VDM(\"food\",REG) part of", "'VDM(COM,REG)'. This part is of size 1x3.",
      "positions (1, 1-3) of VDM(COM,REG).", "1          51.000000    47.000000    65.000000   163.000000"}},
    // The same over a subset, and the second element of COM.
    {VX_PILVASTU_PROGRAM,
     "pilvastu",
     "xdisplay (all,r,COAST) VDM(\"food\",r) ;\nxdisplay (all,r,REG) VDM(\"mnfcs\",r) ;\n",
     {"positions (1, 1-2) of VDM(COM,COAST).", "1          51.000000    65.000000   116.000000",
      "positions (2, 1-3) of VDM(COM,REG).", "1          67.000000    52.000000    48.000000   167.000000"}},
    // One fixed element in the middle of four arguments: a table for each
    // region (BAS(ALLCOM,"imp",food,REG1) is 7, 10, 2, 5, 0, 0).
    {VX_PILVASTU_PROGRAM,
     "pilvastu",
     "xdisplay (all,a,ALLCOM)(all,u,USERS)(all,r,REG) BAS(a,\"imp\",u,r) ;\n",
     {"Display of the BAS(ALLCOM,\"imp\",USERS,REG) part of",
      "'BAS(ALLCOM,SOURCE,USERS,REG)'. This part is of size 6x1x7x3.",
      "positions (1-6, 2, 1-7, 1) of BAS(ALLCOM,SOURCE,USERS,REG).",
      "1 food            7.000000     8.000000     9.000000    10.000000    14.000000    10.000000     5.000000    "
      "63.000000",
      "positions (1-6, 2, 1-7, 3) of BAS(ALLCOM,SOURCE,USERS,REG).",
      "4 trans           8.000000     9.000000    10.000000    11.000000     6.000000    10.000000     5.000000    "
      "59.000000"}},
    // The same over a subset of the last argument.
    {VX_PILVASTU_PROGRAM,
     "pilvastu",
     "xdisplay (all,a,ALLCOM)(all,u,USERS)(all,r,COAST) BAS(a,\"imp\",u,r) ;\n",
     {"'BAS(ALLCOM,SOURCE,USERS,REG)'. This part is of size 6x1x7x2.",
      "1 food            7.000000     8.000000     9.000000    10.000000    14.000000    10.000000     5.000000    "
      "63.000000",
      "4 trans           8.000000     9.000000    10.000000    11.000000     6.000000    10.000000     5.000000    "
      "59.000000"}},
    // One fixed element last: the "diff" table of VOMREP.
    {VX_PILVASTU_PROGRAM,
     "pilvastu",
     "xdisplay (all,c,COM)(all,r,REG) VOMREP(c,r,\"diff\") ;\n",
     {"Display of the VOMREP(COM,REG,\"diff\") part of", "positions (1-4, 1-3, 3) of VOMREP(COM,REG,REPCOL).",
      "4 trans          -1.000000    -4.000000    -7.000000   -12.000000"}},
    // Two fixed elements, in the middle and last: NATIONAL(...,"tax") is TAX.
    {VX_PILVASTU_PROGRAM,
     "pilvastu",
     "xdisplay (all,a,ALLCOM)(all,u,USERS)(all,r,REG) NATIONAL(a,\"imp\",u,r,\"tax\") ;\n",
     {"Display of the NATIONAL(ALLCOM,\"imp\",USERS,REG,\"tax\") part of",
      "positions (1-6, 2, 1-7, 1, 2) of NATIONAL(ALLCOM,SOURCE,USERS,REG,NATCOMP).",
      "2 mnfcs          -3.000000    -3.000000     8.000000     8.000000     2.000000     4.000000    -7.000000     "
      "9.000000"}},
    // Two and three fixed elements, over a whole set and a subset.
    {VX_PILVASTU_PROGRAM,
     "pilvastu",
     "xdisplay (all,a,ALLCOM)(all,r,REG) BAS(a,\"dom\",\"mnfcs\",r) ;\n"
     "xdisplay (all,r,REG) BAS(\"svces\",\"dom\",\"food\",r) ;\n"
     "xdisplay (all,r,COAST) BAS(\"svces\",\"dom\",\"food\",r) ;\n",
     {"1 food            4.000000    11.000000     7.000000    22.000000",
      "5 cgds            3.000000     2.000000     1.000000     6.000000",
      "1           9.000000     5.000000     1.000000    15.000000", "1           9.000000     1.000000    10.000000"}},
    // weskahalbin: one fixed element first and last (VIGA(c2,S1) is the
    // c2 row of VIGA, VIGA(S2,r3) its r3 column, shown as a row).
    {VX_WESKAHALBIN_PROGRAM,
     "weskahalbin",
     "xdisplay (all,i1,S1) VIGA(\"c2\",i1) ;\nxdisplay (all,i2,S2) VIGA(i2,\"r3\") ;\n",
     {"Display of the VIGA(\"c2\",S1) part of", "positions (2, 1-4) of VIGA(S2,S1).",
      "1           6.000000    12.000000    18.000000    13.000000    49.000000", "positions (1-6, 3) of VIGA(S2,S1).",
      "1          12.000000    18.000000    13.000000     8.000000    14.000000     9.000000    74.000000"}},
};

std::string trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  const std::size_t b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

class display_parts : public vxtest::in_temp_dir, public ::testing::WithParamInterface<part_case> {};

TEST_P(display_parts, EndsWithStatus0AndTheTable) {
  const part_case& c = GetParam();
  const std::string example = std::string(VX_EXAMPLES_DIR) + "/" + c.example;
  for (const auto& e : fs::directory_iterator(example)) {
    const std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h") fs::copy_file(e.path(), e.path().filename());
  }
  std::ofstream(std::string(c.example) + ".cmf", std::ios::app)
      << (std::string(c.example) == "pilvastu" ? coast : "") << c.statements;
  const vxtest::process_result r = vxtest::run_process(c.program, {"-cmf", std::string(c.example) + ".cmf"});
  ASSERT_EQ(r.status, 0) << c.statements << r.out;
  EXPECT_EQ(r.out.find("fatal error"), std::string::npos) << r.out;
  std::istringstream dis(vxtest::read_file(std::string(c.example) + ".dis"));
  std::vector<std::string> shown;
  for (std::string l; std::getline(dis, l);) shown.push_back(trimmed(l));
  for (const char* want : c.lines)
    EXPECT_NE(std::find(shown.begin(), shown.end(), want), shown.end())
        << c.statements << "the Display file lacks the line: " << want;
}

INSTANTIATE_TEST_SUITE_P(forms, display_parts, ::testing::ValuesIn(cases));

}  // namespace
