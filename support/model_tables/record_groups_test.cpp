/*
 * Runs skarb over small files built in memory and checks the error text, the error trace and the
 * place where the file is left. A table of cases goes through one parameterised test, and two
 * plain tests cover the lead length check and read failures.
 */
#include "model_tables/record_groups.h"

#include <vector>

#include "recdump.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"

namespace {

using vxtest::trimmed;

using recdump::expanded;
using recdump::rec;

using Groups = recdump::files;

// A record of a group: lead field, records left, then a count and items
// that the skip passes over.
std::string group_record(int32_t left, const char* lead = "    ") { return rec().t(lead).i(left).i(9).i(1).r(2.5f); }

struct skip_case {
  const char* what;
  int32_t narr;
  std::vector<std::string> records;
  const char* code;  // "" when the skip succeeds
  // Doubles as the index of the record expected next, as the list counts from 0.
  std::size_t read;  // records read (the next one is read after the skip)
};

class Skarb : public Groups, public ::testing::WithParamInterface<skip_case> {};

TEST_P(Skarb, SkipsArraysCheckingLeadFieldsAndCounts) {
  const auto& c = GetParam();
  std::vector<std::string> recs = c.records;
  // The extra record gives a successful skip something to stand before, so the read at the end has
  // a record to return.
  recs.push_back(rec().t("NEXT"));
  const int32_t u = unit_on(recdump::frame(recs));
  skarb(u, c.narr, "    ", vxbas1::tfilpb, e);
  if (std::string(c.code).empty()) {
    EXPECT_EQ(trimmed(e), "") << c.what;
  } else {
    EXPECT_EQ(trimmed(e), expanded(c.code)) << c.what;
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: SKARB)"), std::string::npos) << c.what;
  }
  // The file stands after the last record read.
  std::string r;
  ASSERT_EQ(vxfiles::read_record(u, r), 0);
  EXPECT_EQ(r, recs[c.read]) << c.what;
}

// In "middle count" the first record promises 3, so the second must hold 2; it holds 1, which
// gives E 2 130 after two records read.
INSTANTIATE_TEST_SUITE_P(
    Cases, Skarb,
    ::testing::Values(
        skip_case{"one record", 1, {group_record(1)}, "", 1},
        skip_case{"two records", 1, {group_record(2), group_record(1)}, "", 2},
        skip_case{"two arrays", 2, {group_record(3), group_record(2), group_record(1), group_record(1)}, "", 4},
        skip_case{"no array", 0, {group_record(1)}, "E 1 110", 0},
        skip_case{"header lead field", 1, {group_record(1, "ABCD"), group_record(1)}, "E 2 115", 1},
        skip_case{"count 0", 1, {group_record(0)}, "E 2 120", 1},
        skip_case{"middle lead field", 1, {group_record(3), group_record(2, "AB  "), group_record(1)}, "E 2 125", 2},
        skip_case{"middle count", 1, {group_record(3), group_record(1), group_record(1)}, "E 2 130", 2},
        skip_case{"last lead field", 1, {group_record(2), group_record(1, "   x")}, "E 2 135", 2},
        skip_case{"last count", 1, {group_record(3), group_record(2), group_record(2)}, "E 2 140", 3}));

TEST_F(Groups, LeadLengthsMustAgree) {
  const int32_t u = unit_on(recdump::frame({group_record(1)}));
  // Five characters against an expected lead of four fail before a record is read.
  vx::ftext buf(5);
  skarb(u, 1, "    ", buf, e);
  EXPECT_EQ(trimmed(e), expanded("E 1 105"));
}

TEST_F(Groups, ReadFailures) {
  // A record too short for its count.
  int32_t u = unit_on(recdump::frame({rec().t("    ").i(2), rec().t("    ")}));
  // The second record has its whole lead field but no count, so the buffer is filled and shown in
  // the message.
  skarb(u, 1, "    ", vxbas1::tfilpb, e);
  EXPECT_EQ(trimmed(e), "E-Read error");
  EXPECT_NE(out().find("23700:tfilpb=\" \""), std::string::npos) << out();
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: SKARB)"), std::string::npos);

  e = "";
  // The count of 2 promises another record, and the file ends instead.
  u = unit_on(recdump::frame({group_record(2)}));
  skarb(u, 1, "    ", vxbas1::tfilpb, e);
  EXPECT_EQ(trimmed(e), "E--END OF FILE DURING READ");
}

}  // namespace
