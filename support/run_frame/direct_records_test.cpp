/*
 * Writes and reads numbered records of 12 characters in a temporary file, then provokes a read and
 * a write failure. Both tests open the file through the fixture, and the failure test looks for
 * the record number and the routine name in the printed output.
 */
#include "run_frame/direct_records.h"

#include <string>

#include "run_frame/errors.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_pool.h"
#include "vxtest.h"

namespace {

// Opens elements.tmp on a new unit with record length 12 and checks that this worked, so that a
// later failure belongs to the record routines.
struct DirectRecords : vxtest::in_temp_dir {
  int32_t open(std::string_view status) {
    int32_t u = 0, ok = 0;
    vxunit("new", u, e);
    opdir(u, "elements.tmp", status, "unformatted", 12, 0, 0, ok, e);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(err(), "");
    return u;
  }
};

TEST_F(DirectRecords, RecordsByNumber) {
  const int32_t u = open("new");
  for (int32_t n = 1; n <= 6; ++n) zpptrc(u, n, "ELEMENT" + std::to_string(n), e);
  ASSERT_EQ(err(), "");
  // Beyond the last record the file grows.
  zpptrc(u, 7, "SEVENTH_NAME", e);
  ASSERT_EQ(err(), "");
  vx::ftext name(12);
  zpgtrc(u, 7, name, e);
  ASSERT_EQ(err(), "");
  EXPECT_EQ(name.str(), "SEVENTH_NAME");
  zpgtrc(u, 3, name, e);
  // ELEMENT3 has 8 characters; the other 4 of the record come back as NUL, not as blanks.
  EXPECT_EQ(name.str(), std::string("ELEMENT3") + std::string(4, '\0'));
  EXPECT_EQ(out(), "");
}

TEST_F(DirectRecords, FailuresNameTheRecord) {
  int32_t u = open("new");
  zpptrc(u, 1, "ONE", e);
  vx::ftext name(12);
  zpgtrc(u, 12, name, e);
  EXPECT_EQ(err(), "E-Read error");
  EXPECT_NE(out().find("  \n  [Attempting to read record number 12 of direct access file.]\n"), std::string::npos)
      << out();
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZPGTRC)"), std::string::npos);

  // A file opened for reading only cannot be written.
  vxunit("end", u, e);
  // The read error must be cleared first, or zpptrc would pass it up at its passup test and never
  // reach vxwerr.
  e.fill();
  term.clear();
  u = open("old");
  zpptrc(u, 2, "TWO", e);
  EXPECT_EQ(err(), "E-WRITE ERROR");
  EXPECT_NE(out().find("  [Attempting to write record number 2 of direct access file.]\n"), std::string::npos) << out();
  EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: ZPPTRC)"), std::string::npos);
}

}  // namespace
