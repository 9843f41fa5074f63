/*
 * Writes and reads one-dimensional arrays of reals, integers or strings as runs of records, and
 * works out how many records a coefficient's values need. The public routines wrap their array in
 * an item adapter and pass it to one of two templates, which check the arguments and hand over to
 * the shared run writer or reader. The record count is a separate calculation that returns 0 after
 * reporting an error.
 */
#include "header_arrays/chained_records.h"

#include <limits>
#include <vector>

#include "header_arrays/counted_runs.h"
#include "header_arrays/record_runs.h"
#include "run_frame/arrays.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"

using vx::at1;
using vx::fstr;
using namespace vx::runs;

namespace {

// A total of 0 passes with whatever start is given. A negative total skips the position checks and
// fails as E 1 130.
bool chained_writer_args(int32_t dim, int32_t start, int32_t total, fstr errmes) {
  if (total > 0 && (!le(1, start, "E 1 110", errmes) || !le(start, dim, "E 1 120", errmes))) return false;
  if (!le(0, total, "E 1 130", errmes)) return false;
  if (total > 0 && !le(int64_t{start} + total - 1, dim, "E 1 140", errmes)) return false;
  return true;
}

template <class Items>
void chain_out(std::string_view name, int32_t unit, int32_t dim, int32_t start, int32_t total, int64_t m,
               const Items& items, fstr errmes) {
  if (!chained_writer_args(dim, start, total, errmes) || !le(1, m, "E 1 150", errmes))
    return (void)vx::passup(errmes, name);
  write_run(unit, start, total, m, {name, false, {}}, items, errmes);
}

template <class Items>
void chain_in(std::string_view name, int32_t unit, int32_t dim, int32_t start, int32_t& total, Items& items,
              fstr errmes) {
  // The total is not known yet, so only start is checked. Unlike the writer, this demands a start
  // inside the array even if the run turns out to be empty.
  if (!le(1, start, "E 1 110", errmes) || !le(start, dim, "E 1 120", errmes)) return (void)vx::passup(errmes, name);
  read_run(unit, dim, start, total, reader_form{.name = name, .lead = false}, items, errmes);
}

}  // namespace

void wr1r1(int32_t unit, int32_t dim, std::span<const float> arr, int32_t start, int32_t total, int32_t maxrec,
           fstr errmes) {
  chain_out("WR1R1", unit, dim, start, total, int64_t{maxrec} - 3, number_items<const float>{arr}, errmes);
}

void wr1i1(int32_t unit, int32_t dim, std::span<const int32_t> arr, int32_t start, int32_t total, int32_t maxrec,
           fstr errmes) {
  chain_out("WR1I1", unit, dim, start, total, int64_t{maxrec} - 3, number_items<const int32_t>{arr}, errmes);
}

void wr1c1(int32_t unit, int32_t dim, const vx::TextArr& arr, int32_t start, int32_t total, int32_t maxrec,
           fstr errmes) {
  const int64_t elen = static_cast<int64_t>(arr.elem_len());
  // Whole strings per record: a maxrec of 100 and strings of 10 give 97 / 10 = 9. Zero-length
  // strings would divide by zero, so they yield 0, which chain_out refuses, as it does strings too
  // long for a record.
  const int64_t m = elen > 0 ? (int64_t{maxrec} - 3) / elen : 0;
  chain_out("WR1C1", unit, dim, start, total, m, string_out{&arr, elen}, errmes);
}

void rd1r1(int32_t unit, int32_t dim, std::span<float> arr, int32_t start, int32_t& total, fstr errmes) {
  number_items<float> items{arr};
  chain_in("RD1R1", unit, dim, start, total, items, errmes);
}

void rd1i1(int32_t unit, int32_t dim, std::span<int32_t> arr, int32_t start, int32_t& total, fstr errmes) {
  number_items<int32_t> items{arr};
  chain_in("RD1I1", unit, dim, start, total, items, errmes);
}

void rd1c1(int32_t unit, int32_t dim, vx::TextArr& arr, int32_t start, int32_t& total, fstr errmes) {
  string_items items{&arr, static_cast<int64_t>(arr.elem_len())};
  chain_in("RD1C1", unit, dim, start, total, items, errmes);
}

// The result is one more than the number of records the values fill, so 2 is the answer when they
// fit in one record, when there are no arguments or when a set is empty.
int32_t zgcsmr(int32_t k, int32_t mmncs, std::span<const int32_t> csnind, std::span<const int32_t> csstnp,
               int32_t dcsstn, std::span<const int32_t> csstn, int32_t mmnst, std::span<const int32_t> ssz,
               fstr errmes) {
  constexpr std::string_view name = "ZGCSMR";
  int32_t mmrdr = 0;
  vxbnf1("mmrdr", mmrdr, errmes);
  if (vx::passup(errmes, name)) return 0;
  const int64_t b = int64_t{mmrdr} - 20;

  // The coefficient's argument sets, each checked against its table.
  if (k < 1 || k > mmncs) {
    vx::interr(errmes, "E-Unexpected coefficient number", name);
    return 0;
  }
  const int32_t n = at1(csnind, k);
  if (n <= 0) return 2;
  const int64_t first = at1(csstnp, k);
  if (first < 1 || first + n - 1 > dcsstn) {
    vx::interr(errmes, "E-Unexpected argument list position", name);
    return 0;
  }
  std::vector<int64_t> s(static_cast<std::size_t>(n));
  for (int32_t a = 0; a < n; ++a) {
    const int32_t set = at1(csstn, first + a);
    // The set number is tested before it is used as an index into ssz.
    if (set < 1 || set > mmnst || at1(ssz, set) < 0) {
      vx::interr(errmes, "E-Unexpected set of argument", name);
      return 0;
    }
    s[static_cast<std::size_t>(a)] = at1(ssz, set);
  }
  // A zero size would turn q into 0 and break the division b / q. This waits until every set has
  // been validated, so a bad set number is still reported.
  for (const int64_t size : s)
    if (size == 0) return 2;

  // The first argument at which the values no longer fit in one record.
  int64_t q = 1;
  // q becomes the product of the sizes before argument i. With b = 100 and sizes 10, 30 and 4, it
  // stops at q = 10 and i = 1.
  std::size_t i = 0;
  while (i < s.size() && q * s[i] <= b) q *= s[i++];
  if (i == s.size()) return 2;
  const int64_t per = b / q;  // index values of argument i per record
  // Rounds up. In that example per = 10 and r = 39 / 10 = 3; the last size makes it 12 and the
  // result 13.
  int64_t r = (s[i] + per - 1) / per;
  // Stopping once r reaches the 32-bit limit keeps the next product within 64 bits.
  for (std::size_t j = i + 1; j < s.size() && r < std::numeric_limits<int32_t>::max(); ++j) r *= s[j];
  // Equality is refused too, because r + 1 is returned as a 32-bit integer.
  if (r >= std::numeric_limits<int32_t>::max()) {
    vx::interr(errmes, "E-Unexpected number of records", name);
    return 0;
  }
  return static_cast<int32_t>(r + 1);
}
