#include "statements/record_cursor.h"

#include <string>
#include <tuple>

#include "recdump.h"
#include "run_frame/close_files.h"
#include "run_frame/vxbas1.h"
#include "statements/statement_records.h"

namespace {

using recdump::rec;
using vx::runs::read_report;

struct Cursor : recdump::files {};

TEST_F(Cursor, FieldsInOrderAndAPrefixLeavesTheFileAtTheNextRecord) {
  const int32_t u = unit_on(
      recdump::frame({rec().t("abcd").i(-7).i(5).i(0).i(-1).t("xy").t("tail bytes").i(9), rec().t("BCBC").i(42)}));
  vx::record_cursor c({u, read_report::own, "TEST"}, e);
  ASSERT_TRUE(c.next());
  c.lead();
  EXPECT_EQ(vxbas1::st.tfilpb.view(), "abcd");
  EXPECT_EQ(c.i4(), -7);
  // Logicals: any nonzero value is true, stored as 1.
  EXPECT_EQ(c.l4(), 1);
  EXPECT_EQ(c.l4(), 0);
  EXPECT_EQ(c.l4(), 1);
  vx::ftext two{2};
  c.c(two);
  EXPECT_EQ(two.view(), "xy");
  EXPECT_TRUE(c.ok());
  EXPECT_EQ(c.left(), 14u);
  // The rest of the record is passed over.
  ASSERT_TRUE(c.next());
  c.lead();
  EXPECT_EQ(vxbas1::st.tfilpb.view(), "BCBC");
  EXPECT_EQ(c.i4(), 42);
  EXPECT_TRUE(c.ok());
  EXPECT_EQ(err(), "");
}

// A field past the end of its record is a read error in the form the caller
// names, and takes nothing from the next record: the next read gives that
// record whole.  The end of the file is reported in the same two forms.
TEST_F(Cursor, ReadErrorsAndEndOfFileInBothForms) {
  for (const auto& [how, read_error, eof] :
       {std::tuple{read_report::own, "E--READ ERROR", "E--END OF FILE DURING READ"},
        std::tuple{read_report::common, "E-Read error", "E--END OF FILE DURING READ"}}) {
    e = "";
    term.clear();
    const int32_t u = unit_on(recdump::frame({rec().t("abcd").t("xy"), rec().i(77).i(78)}));
    vx::record_cursor c({u, how, "TESTRD"}, e);
    ASSERT_TRUE(c.next());
    c.lead();
    EXPECT_EQ(c.i4(), 0);  // 2 bytes left
    EXPECT_FALSE(c.ok());
    EXPECT_FALSE(c.ok());  // reported once
    EXPECT_EQ(err(), read_error);
    if (how == read_report::own) {
      const auto stop = out().find("  **STOP since error during read from unit number " + std::to_string(u) + ".");
      ASSERT_NE(stop, std::string::npos) << out();
      EXPECT_NE(out().find("     (IOSTAT value is 5016.)", stop), std::string::npos) << out();
    }
    EXPECT_NE(out().find("TESTRD"), std::string::npos) << out();

    e = "";
    term.clear();
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.i4(), 77);
    EXPECT_EQ(c.i4(), 78);
    EXPECT_TRUE(c.ok());
    EXPECT_EQ(err(), "");

    EXPECT_FALSE(c.next());
    EXPECT_FALSE(c.ok());
    EXPECT_EQ(err(), eof);
    if (how == read_report::own) {
      const auto stop = out().find("  **STOP since end of file reached during");
      ASSERT_NE(stop, std::string::npos) << out();
      EXPECT_NE(out().find("    a read statement from unit number " + std::to_string(u) + ".", stop), std::string::npos)
          << out();
    }
  }
}

// Records read again: the complement record read as far as its chain count,
// backspaced and read whole; a tag record longer than its two fields.
TEST_F(Cursor, RecordsAreReadAgainAfterABackspaceAndTagsForTheirTwoFields) {
  const std::string complement = rec().t("    ").i(5).i(3).i(2).i(11).i(12).t("COMPLEMENT  ").t("BIGSET      ");
  const int32_t u = unit_on(recdump::frame({complement, rec().t("    ").t("st").i(99), rec().t("    ").t("tr")}));
  const vx::record_source src{u, read_report::own, "ZGSSC"};
  vx::record_cursor c(src, e);
  ASSERT_TRUE(c.next());
  c.skip(4);
  EXPECT_EQ(c.i4(), 5);
  EXPECT_EQ(c.i4(), 3);
  EXPECT_EQ(c.i4(), 2);
  ASSERT_TRUE(c.ok());
  vxbsp(u, 1, e);
  ASSERT_EQ(err(), "");
  vx::complement_subset_record r;
  ASSERT_TRUE(vx::read_complement_subset_record(src, r, e)) << err();
  EXPECT_EQ(r.a, 5);
  EXPECT_EQ(r.b, 3);
  ASSERT_EQ(r.nssmap, 2);
  EXPECT_EQ(r.chain(1), 11);
  EXPECT_EQ(r.chain(2), 12);
  EXPECT_EQ(r.small_name.view(), "COMPLEMENT  ");
  EXPECT_EQ(r.big_name.view(), "BIGSET      ");

  vx::ftext actp{2};
  ASSERT_TRUE(vx::read_tag(src, actp, e));
  EXPECT_EQ(actp.view(), "st");
  ASSERT_TRUE(vx::read_tag(src, actp, e));
  EXPECT_EQ(actp.view(), "tr");
  EXPECT_EQ(err(), "");
}

}  // namespace
