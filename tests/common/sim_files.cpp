/*
 * Writes small simulation files with the library's writers, and reads PNSUN blocks back. Each
 * writer takes a unit, opens a new file on it, writes in a fixed order and closes it. One error
 * text runs through the writes: once it holds an error, the guarded writes after it are skipped,
 * and it is checked at the end. The header files share put_list; the unformatted ones share
 * open_binary, close_binary and int_record.
 */
#include "sim_files.h"

#include <gtest/gtest.h>

#include <array>

#include "header_arrays/counted_records.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/model_records.h"
#include "header_arrays/record_runs.h"
#include "header_arrays/variable_lists.h"
#include "run_frame/binary_fields.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"

namespace vxtest {

namespace {
// Does nothing when E already holds an error, so calls can follow one another without a test
// between them. An empty list is passed as an array of one zero with nl = 0: the array has an
// element, but no entry counts as present.
void put_list(int32_t u, const char* header, const ptr_list& p, vx::fstr e) {
  if (vx::isE(e)) return;
  const auto nv = static_cast<int32_t>(p.counts.size());
  const auto nl = static_cast<int32_t>(p.list.size());
  std::vector<int32_t> list = p.list;
  if (list.empty()) list.push_back(0);
  wrptr(u, header, "ha", "List", nv, nv, p.counts, nl, static_cast<int32_t>(list.size()), list, e);
}
}  // namespace

void write_shock_work_file(const std::string& path, const ptr_list& orex, const ptr_list& ornd, const ptr_list& shck,
                           const std::vector<float>& shocks, float u) {
  // The empty SHCI list makes the full version leave out the "SHCI" record and its values.
  write_shock_work_file(path, orex, ornd, shck, shocks, {}, u);
}

void write_shock_work_file(const std::string& path, const ptr_list& orex, const ptr_list& ornd, const ptr_list& shck,
                           const std::vector<float>& shocks, const std::vector<float>& shci, float u) {
  int32_t unit = 0, ok = 0;
  vx::ftext e(70);
  vxunit("new", unit, e);
  opflpn(unit, path, "new", "header", ok, e);
  // Leaves the function at once, so nothing is written to a unit without a file. ASSERT_EQ needs a
  // function that returns void, hence the EXPECT_EQ in open_binary.
  ASSERT_EQ(ok, 1) << path;
  put_list(unit, "OREX", orex, e);
  put_list(unit, "ORND", ornd, e);
  put_list(unit, "SHCK", shck, e);
  if (!vx::isE(e)) vx::runs::write(unit, "SHOC", "TEST", e);
  // The array size and the number of values are passed separately: three shocks give 3 and 3, no
  // shocks give 1 (the filler) and 0.
  std::vector<float> v = shocks;
  if (v.empty()) v.push_back(0.0f);
  if (!vx::isE(e))
    wr1r1b(unit, static_cast<int32_t>(v.size()), v, 1, static_cast<int32_t>(shocks.size()), 8000, "    ", e);
  if (!shci.empty()) {
    if (!vx::isE(e)) vx::runs::write(unit, "SHCI", "TEST", e);
    if (!vx::isE(e))
      wr1r1b(unit, static_cast<int32_t>(shci.size()), shci, 1, static_cast<int32_t>(shci.size()), 8000, "    ", e);
  }
  const std::array<float, 1> uv{u};
  if (!vx::isE(e)) putrv(unit, "UVAL", uv, 1, 1, 1, 1, "Value of Harwell U parameter", e);
  // A second text lets the closing run after a failed write and keeps the first error in e for the
  // report below.
  vx::ftext e2(70);
  clfile(unit, "keep", e2);
  vxunit("end", unit, e2);
  EXPECT_FALSE(vx::isE(e)) << vx::rtrim(e);
  EXPECT_FALSE(vx::isE(e2)) << vx::rtrim(e2);
}

// The vectors run in parallel: status needs an entry for each of names, since the loop below
// indexes both by the same k.
void write_base_solution(const std::string& path, const base_solution& b) {
  int32_t unit = 0, ok = 0;
  vx::ftext e(70);
  vxunit("new", unit, e);
  opflpn(unit, path, "new", "header", ok, e);
  ASSERT_EQ(ok, 1) << path;
  const auto nvc = static_cast<int32_t>(b.names.size());
  const auto nb = static_cast<int32_t>(b.cbnames.size());
  vx::TextArr names(nvc, 15), status(nvc, 1), cbnames(nb, 15);
  // TextArr is numbered from 1 and the vectors from 0, so names(1) takes b.names[0].
  for (int32_t k = 1; k <= nvc; ++k) {
    names(k).set(b.names[static_cast<std::size_t>(k - 1)]);
    status(k).set(b.status[static_cast<std::size_t>(k - 1)]);
  }
  for (int32_t j = 1; j <= nb; ++j) cbnames(j).set(b.cbnames[static_cast<std::size_t>(j - 1)]);
  vxflwt("wr", unit, vx::ftext(2, "ha"), e);
  if (!vx::isE(e)) putcv(unit, "VCNM", names, nvc, 1, nvc, 15, "Names", e);
  if (!vx::isE(e)) putcv(unit, "VCS0", status, nvc, 1, nvc, 1, "Statuses", e);
  if (!vx::isE(e)) wmodel(unit, "ha", "BASEMOD", 1, "The base closure", e);
  if (!vx::isE(e)) wrvars(unit, "ha", "b", nb, nb, cbnames, b.cbncomp, e);
  put_list(unit, "OREX", b.orex, e);
  put_list(unit, "SHCK", b.shck, e);
  std::vector<float> v = b.shocks;
  if (v.empty()) v.push_back(0.0f);
  // Without shocks the "SHOC" array is left out altogether, whereas the shock work file still gets
  // its "SHOC" record and a count of 0.
  if (!vx::isE(e) && !b.shocks.empty())
    putrv(unit, "SHOC", v, static_cast<int32_t>(v.size()), 1, static_cast<int32_t>(b.shocks.size()), 1,
          "Shock values (nonzero ones only)", e);
  vx::ftext e2(70);
  clfile(unit, "keep", e2);
  vxunit("end", unit, e2);
  EXPECT_FALSE(vx::isE(e)) << vx::rtrim(e);
  EXPECT_FALSE(vx::isE(e2)) << vx::rtrim(e2);
}

namespace {
// A record of a lead field of four blanks and the integers.
std::string int_record(std::initializer_list<int32_t> v) {
  // The string gets its full length in blanks first, then the integers overwrite it from byte 4
  // on. Two integers give 12 bytes, with the values at 4 and 8, the layout that read_pnsun takes
  // apart.
  std::string r(4 + 4 * v.size(), ' ');
  std::size_t at = 4;
  for (int32_t x : v) {
    vx::put_le_i32(r.data() + at, x);
    at += 4;
  }
  return r;
}
int32_t open_binary(const std::string& path, const std::string& status) {
  int32_t unit = 0, ok = 0;
  vx::ftext e(70);
  vxunit("new", unit, e);
  opflpn(unit, path, status, "unformatted", ok, e);
  EXPECT_EQ(ok, 1) << path;
  return unit;
}
// E is the caller's text from its reads or writes and is only reported here; the closing has its
// own.
void close_binary(int32_t unit, const vx::ftext& e) {
  vx::ftext e2(70);
  clfile(unit, "keep", e2);
  vxunit("end", unit, e2);
  EXPECT_FALSE(vx::isE(e)) << vx::rtrim(e);
  EXPECT_FALSE(vx::isE(e2)) << vx::rtrim(e2);
}
}  // namespace

void write_subtotal_file(const std::string& path, const std::vector<subtotal>& subs, int32_t tsubli_over) {
  const int32_t unit = open_binary(path, "new");
  vx::ftext e(70);
  for (const subtotal& s : subs) {
    const auto tsubli = static_cast<int32_t>(s.sblist.size());
    if (!vx::isE(e)) vx::runs::write(unit, int_record({s.number}), "TEST", e);
    if (!vx::isE(e)) vx::runs::write(unit, "    " + vx::padded(s.desc, 77), "TEST", e);
    // The override changes this record alone. With three entries in SBLIST and tsubli_over = 5,
    // the file says 5 here but the counted integers below still hold three. An override of 0
    // counts as given.
    if (!vx::isE(e)) vx::runs::write(unit, int_record({tsubli_over >= 0 ? tsubli_over : tsubli}), "TEST", e);
    std::vector<int32_t> c = s.sbcomp, l = s.sblist;
    // The filler keeps the arrays from being empty; the counts passed below stay 0, so an empty
    // list is still written.
    if (c.empty()) c.push_back(0);
    if (l.empty()) l.push_back(0);
    if (!vx::isE(e))
      wr1i1b(unit, static_cast<int32_t>(c.size()), c, 1, static_cast<int32_t>(s.sbcomp.size()), 8000, "    ", e);
    if (!vx::isE(e)) wr1i1b(unit, static_cast<int32_t>(l.size()), l, 1, tsubli, 8000, "    ", e);
  }
  close_binary(unit, e);
}

void write_ensun(const std::string& path, const std::vector<ensun_block>& blocks) {
  const int32_t unit = open_binary(path, "new");
  vx::ftext e(70);
  for (const ensun_block& b : blocks) {
    std::vector<float> v = b.values;
    if (v.empty()) v.push_back(0.0f);
    if (!vx::isE(e)) vx::runs::write(unit, int_record({b.label}), "TEST", e);
    if (!vx::isE(e))
      wr1r1b(unit, static_cast<int32_t>(v.size()), v, 1, static_cast<int32_t>(b.values.size()), 40, "    ", e);
  }
  close_binary(unit, e);
}

std::vector<pnsun_block> read_pnsun(const std::string& path) {
  const int32_t unit = open_binary(path, "old");
  vx::ftext e(70);
  std::vector<pnsun_block> out;
  while (!vx::isE(e)) {
    std::string rec;
    // Any status other than 0 is taken as the end of the blocks and does not fail the test.
    if (vxfiles::read_record(unit, rec) != 0) break;
    EXPECT_EQ(rec.size(), 12u);
    // EXPECT_EQ only notes the failure and goes on, so this stops le_i32 from reading past the end
    // of a short record. A longer record fails the test too but is still decoded.
    if (rec.size() < 12) break;
    pnsun_block b;
    b.label = vx::le_i32(rec.data() + 4);
    b.subint = vx::le_i32(rec.data() + 8);
    std::vector<float> v(1000);
    int32_t n = 0;
    vx::ftext lead(4);
    r1r1bd(unit, 1000, "TEST", v, 1, n, "    ", lead, e);
    // Cuts the room for 1000 values to the n read. A negative n is taken as 0, since the cast
    // would turn it into a huge size.
    v.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
    b.values = v;
    // The block is kept even when the read above set e; the loop then ends and close_binary fails
    // the test.
    out.push_back(b);
  }
  close_binary(unit, e);
  return out;
}

}  // namespace vxtest
