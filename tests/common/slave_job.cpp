/*
 * Writes the job's header arrays in a fixed order with two raw records for "SIDN" among them,
 * passing one error text through the header writes and the closing and checking it at the end.
 */
#include "slave_job.h"

#include <gtest/gtest.h>

#include <cstring>

#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_writers.h"
#include "run_frame/binary_fields.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"

namespace vxtest {

void write_slave_job(const std::string& path, const slave_job& job) {
  int32_t u = 0, ok = 0;
  vx::ftext e(70);
  vxunit("new", u, e);
  opflpn(u, path, "new", "header", ok, e);
  ASSERT_EQ(ok, 1) << path;
  // Writes V as a 1 by 1 integer array, or nothing once e holds an error.
  auto one = [&](const char* head, int32_t v) {
    const int32_t a[1] = {v};
    if (!vx::isE(e)) putim(u, head, a, 1, 1, 1, 1, "job value", e);
  };
  if (!job.ksint_only) {
    one("PSP1", job.psp1);
    vx::TextArr s(1, 512);
    s(1).set(job.mcmf);
    putcv(u, "MCMF", s, 1, 1, 1, 512, "master's Command file", e);
  }
  const int32_t ks[2] = {job.ks1, job.ks2};
  if (!vx::isE(e)) putim(u, "KSNT", ks, 2, 1, 2, 1, "subintervals", e);
  // The "SIDN" header record, then one plain record: the blank lead field
  // and the reals, 8 bytes each, little-endian.
  std::string rec = "    ";
  // Shifting the bits out from the lowest byte gives the same order on any host: 1.5 is
  // 0x3FF8000000000000 and becomes six zero bytes, then F8 3F. The three default reals make a
  // record of 4 + 24 = 28 bytes.
  for (double d : job.sidn) {
    uint64_t bits = 0;
    std::memcpy(&bits, &d, 8);
    for (int b = 0; b < 8; ++b) rec.push_back(static_cast<char>((bits >> (8 * b)) & 0xffu));
  }
  // These calls return a status instead of setting e, so each is checked on the spot.
  EXPECT_EQ(vxfiles::write_record(u, "SIDN"), 0);
  EXPECT_EQ(vxfiles::write_record(u, rec), 0);
  if (!job.ksint_only) {
    one("CPDA", job.cpda);
    one("LNZ1", job.lnz1);
    if (!vx::isE(e))
      putim(u, "NZBG", job.nzbg, static_cast<int32_t>(job.nzbg.size()), 1, static_cast<int32_t>(job.nzbg.size()), 1,
            "take-over values", e);
    one("US48", job.us48);
    // msts must hold rows x cols values, as its own size is not passed.
    if (!vx::isE(e)) putrm(u, "MSTS", job.msts, job.rows, job.cols, job.rows, job.cols, "cumulative columns", e);
    one("P2L2", job.p2l2);
  }
  clseq(u, "keep", e);
  vxunit("end", u, e);
  EXPECT_FALSE(vx::isE(e)) << "writing " << path << ": " << vx::rtrim(e);
}

}  // namespace vxtest
