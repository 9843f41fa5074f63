#include "driver/general_options.h"

#include <gtest/gtest.h>

#include "driver/option_test_fixture.h"

namespace {

class GeneralOptions : public opttest::options_case {};

TEST_F(GeneralOptions, Smoke) {
  const auto before = settings();
  EXPECT_EQ(run("simulation = no ;\nIZ1 = no ;\ndisplay width = 70 ;\nRQF = 0 ;\nshare_memory yes ;\n"), "");
  std::cout << out();
  for (auto& c : changes(before, settings())) std::cout << c << "\n";
}

}  // namespace
