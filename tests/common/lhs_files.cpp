/*
 * Writes matrix entries record by record on a pool unit, and opens such files for reading. Both
 * layouts share one buffer and differ in the leading records and the blank lead field. The writer
 * gives its unit back; open_lhs_file leaves its unit with the caller.
 */
#include "lhs_files.h"

#include <gtest/gtest.h>

#include "header_arrays/file_opening.h"
#include "run_frame/binary_fields.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"

namespace vxtest {

void write_lhs_file(const std::string& path, const std::vector<lhs_entry>& entries, const std::string& header,
                    int32_t count) {
  vx::ftext e(70);
  int32_t u = 0;
  vxunit("new", u, e);
  vxfiles::open_options o;
  o.status = 'n';
  o.form = 'u';
  ASSERT_EQ(vxfiles::open(u, path, o), 0) << path;
  vx::recbuf r;
  auto put = [&] {
    EXPECT_EQ(vxfiles::write_record(u, r.bytes()), 0);
    // Without the clear, the next record would begin with the fields of this one.
    r.clear();
  };
  if (!header.empty()) {
    r.text("AAAA", 4);
    r.i32(7);
    put();
    r.text(header, 4);
    put();
    r.text("    ", 4);
    // With three entries the default writes 3; another count goes out unchanged, even if it
    // disagrees with the entries that follow.
    r.i32(count == entry_count ? static_cast<int32_t>(entries.size()) : count);
    put();
  }
  for (const lhs_entry& entry : entries) {
    if (!header.empty()) r.text("    ", 4);
    r.f32(entry.value);
    r.i32(entry.row);
    r.i32(entry.col);
    put();
  }
  EXPECT_EQ(vxfiles::close(u, false), 0);
  vxunit("end", u, e);
  EXPECT_FALSE(vx::isE(e)) << vx::rtrim(e);
}

int32_t open_lhs_file(const std::string& path) {
  vx::ftext e(70);
  int32_t u = 0, ok = 0;
  vxunit("new", u, e);
  opflpn(u, path, "old", "unformatted", ok, e);
  EXPECT_TRUE(ok == 1 && !vx::isE(e)) << path << ": " << vx::rtrim(e);
  return ok == 1 ? u : 0;
}

}  // namespace vxtest
