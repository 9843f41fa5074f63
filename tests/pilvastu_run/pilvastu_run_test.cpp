// pilvastu as a user runs it: inputs on a Header Array file and a text data
// file, a Command file, the built program started beside its auxiliary
// files, and what it writes read back with the library's readers.
#include <filesystem>
#include <string>

#include "ha_files.h"
#include "pilvastu_run.h"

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
  EXPECT_TRUE(std::filesystem::exists("summary.csv"));
  EXPECT_TRUE(std::filesystem::exists("pilvastu.dis"));
  EXPECT_TRUE(std::filesystem::exists("pilvastu.log"));
}

}  // namespace
