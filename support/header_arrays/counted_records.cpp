/*
 * Arrays move between memory and a unit as runs of records whose records-left count falls to 1.
 * The public writers and readers check their arguments first, then hand write_run or read_run an
 * item object that knows how to move the items of one record, so that bad arguments are refused
 * before the unit is touched. The skipping routines walk a run themselves, looking only at the
 * front of each record. Errors travel in errmes: after a failed step the routine adds its name and
 * returns at once, and later steps rely on errmes holding no error.
 */
#include "header_arrays/counted_records.h"

#include <algorithm>
#include <string>

#include "header_arrays/counted_runs.h"
#include "header_arrays/record_runs.h"
#include "run_frame/arrays.h"
#include "run_frame/binary_fields.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"

using vx::at1;
using vx::fstr;
using namespace vx::runs;

namespace {

// Shared by the pair writer and the pair reader, which take no lead field from the caller; the two
// must keep using the same text for a written run to be accepted again.
constexpr std::string_view counted_blanks4 = "    ";

// The argument checks of the writers: the START checks only for a non-empty
// run.
bool counted_writer_args(int32_t dim, int32_t start, int32_t num, fstr errmes) {
  // With num 0 the start is not looked at, so an empty array with dim 0 can be written. A negative
  // num also passes this line and is refused by the next one.
  if (num > 0 && (!le(1, start, "E 1 110", errmes) || !le(start, dim, "E 1 120", errmes))) return false;
  if (!le(0, num, "E 1 130", errmes)) return false;
  // The sum is formed in 64 bits because start + num can pass the 32-bit limit. For dim 30, start
  // 25 and num 6 the last item is 30 and is accepted; num 7 gives 31 and is refused.
  if (num > 0 && !le(int64_t{start} + num - 1, dim, "E 1 140", errmes)) return false;
  return true;
}

// The entry checks of the readers with lead fields.
bool reader_args(int32_t dim, int32_t start, std::string_view expected, fstr filpb, fstr errmes) {
  // A start of at least 1 and at most dim means that dim must be at least 1, even if the run turns
  // out to be empty.
  return le(1, start, "E 1 110", errmes) && le(start, dim, "E 1 120", errmes) &&
         eq(static_cast<int64_t>(expected.size()), static_cast<int64_t>(filpb.size()), "E 1 130", errmes);
}

// Common body of the real and integer writers. With maxrec 14 a record takes 10 numbers, so 25
// numbers go out as records of 10, 10 and 5.
template <class T>
void numbers_out(std::string_view name, int32_t unit, int32_t dim, std::span<const T> arr, int32_t start, int32_t num,
                 int32_t maxrec, std::string_view filpb, fstr errmes) {
  if (!counted_writer_args(dim, start, num, errmes)) return (void)vx::passup(errmes, name);
  // Widened before subtracting, so a maxrec near the lowest integer stays negative and fails the
  // next check instead of wrapping to a huge record size.
  const int64_t m = int64_t{maxrec} - 4;
  if (!le(1, m, "E 1 150", errmes)) return (void)vx::passup(errmes, name);
  write_run(unit, start, num, m, {name, true, filpb}, number_items<const T>{arr}, errmes);
}

// The form of a reader with lead fields; with incpar_room a run too long
// for the array is a parameter problem naming the capacity.
reader_form led(std::string_view name, std::string_view expected, fstr filpb, bool incpar_room,
                std::string_view capname) {
  return reader_form{
      .name = name, .lead = true, .expected = expected, .buf = filpb, .incpar_room = incpar_room, .capname = capname};
}

// Common body of the four number readers, which differ in element type and in how a run too long
// for the array is reported. Those passing incpar_room as false give an empty capname.
template <class T>
void numbers_in(std::string_view name, int32_t unit, int32_t dim, bool incpar_room, std::string_view capname,
                std::span<T> arr, int32_t start, int32_t& total, std::string_view expected, fstr filpb, fstr errmes) {
  if (!reader_args(dim, start, expected, filpb, errmes)) return (void)vx::passup(errmes, name);
  number_items<T> items{arr};
  read_run(unit, dim, start, total, led(name, expected, filpb, incpar_room, capname), items, errmes);
}

void strings_in(std::string_view name, int32_t unit, int32_t dim, bool incpar_room, std::string_view capname,
                vx::TextArr& arr, int32_t start, int32_t& total, std::string_view expected, fstr filpb, fstr errmes) {
  if (!reader_args(dim, start, expected, filpb, errmes)) return (void)vx::passup(errmes, name);
  // The width is the full element length, so each stored string fills its whole element; xmrcbd
  // passes a smaller width when only the front is to be filled.
  string_items items{&arr, static_cast<int64_t>(arr.elem_len())};
  read_run(unit, dim, start, total, led(name, expected, filpb, incpar_room, capname), items, errmes);
}

// The positions, then the values, of each record.
struct pair_items {
  std::span<const int32_t> idx;
  std::span<const float> val;
  // One pair takes a 4-byte position and a 4-byte value.
  int64_t width() const { return 8; }
  // pos is the 1-based array position of the record's first pair. For pos 5 and n 2 the order is
  // idx 5, idx 6, val 5, val 6, which pair_store::take has to mirror.
  void put(vx::recbuf& r, int64_t pos, int64_t n) const {
    for (int64_t k = 0; k < n; ++k) r.i32(at1(idx, pos + k));
    for (int64_t k = 0; k < n; ++k) r.f32(at1(val, pos + k));
  }
};

// Receiving side of pair_items, which also copes with a record that reaches beyond dim.
struct pair_store {
  std::span<int32_t> idx;
  std::span<float> val;
  int64_t width() const { return 8; }
  void take(vx::recreader& rd, int64_t pos, int64_t n, int32_t dim) {
    // Number of pairs that still fit, held between 0 and n. With dim 12, pos 11 and n 5 it is 2;
    // with pos beyond 13 the difference is negative and becomes 0, so nothing is stored.
    const int64_t kept = std::clamp<int64_t>(int64_t{dim} - pos + 1, 0, n);
    for (int64_t k = 0; k < kept; ++k) at1(idx, pos + k) = rd.i32();
    // The positions that do not fit must still be passed over, or the values would be read from
    // the wrong place. In the example of 2 kept out of 5 this skips 12 bytes; the 3 surplus values
    // come last and can stay unread.
    rd.text(static_cast<std::size_t>(4 * (n - kept)));
    for (int64_t k = 0; k < kept; ++k) at1(val, pos + k) = rd.f32();
  }
};

}  // namespace

void wr1r1b(int32_t unit, int32_t dim, std::span<const float> arr, int32_t start, int32_t num, int32_t maxrec,
            std::string_view filpb, fstr errmes) {
  numbers_out<float>("WR1R1B", unit, dim, arr, start, num, maxrec, filpb, errmes);
}

void wr1i1b(int32_t unit, int32_t dim, std::span<const int32_t> arr, int32_t start, int32_t num, int32_t maxrec,
            std::string_view filpb, fstr errmes) {
  numbers_out<int32_t>("WR1I1B", unit, dim, arr, start, num, maxrec, filpb, errmes);
}

void wr1c1b(int32_t unit, int32_t dim, const vx::TextArr& arr, int32_t start, int32_t num, int32_t maxrec,
            std::string_view filpb, fstr errmes) {
  constexpr std::string_view name = "WR1C1B";
  if (!counted_writer_args(dim, start, num, errmes)) return (void)vx::passup(errmes, name);
  const int64_t elen = static_cast<int64_t>(arr.elem_len());
  // An element length of 0 gives m = 0, which avoids dividing by zero and is then refused like a
  // maxrec that is too small. With maxrec 20 and strings of 6 characters, 16 div 6 gives 2 strings
  // per record.
  const int64_t m = elen > 0 ? (int64_t{maxrec} - 4) / elen : 0;
  if (!le(1, m, "E 1 150", errmes)) return (void)vx::passup(errmes, name);
  write_run(unit, start, num, m, {name, true, filpb}, string_out{&arr, elen}, errmes);
}

void wr1irb(int32_t unit, int32_t dim, std::span<const int32_t> idx, std::span<const float> val, int32_t start,
            int32_t total, fstr errmes) {
  constexpr std::string_view name = "WR1IRB";
  if (!counted_writer_args(dim, start, total, errmes)) return (void)vx::passup(errmes, name);
  int32_t mmrli = 0, mmrlr = 0;
  // Both limits are looked up on each call, and each lookup is checked before its number is used.
  vxbnf1("mmrli", mmrli, errmes);
  if (vx::passup(errmes, name)) return;
  vxbnf1("mmrlr", mmrlr, errmes);
  if (vx::passup(errmes, name)) return;
  // The smaller limit has to be at least 10: 10 gives 5 - 4 = 1 pair per record, while 9 gives 0
  // and is refused below.
  const int64_t m = std::min(mmrli, mmrlr) / 2 - 4;
  if (!le(1, m, "E 1 150", errmes)) return (void)vx::passup(errmes, name);
  write_run(unit, start, total, m, {name, true, counted_blanks4}, pair_items{idx, val}, errmes);
}

void xmpwcb(int32_t unit, int32_t dim, const vx::TextArr& strings, int32_t start, int32_t total, int32_t l,
            int32_t maxrec, std::string_view filpb, fstr errmes) {
  constexpr std::string_view name = "XMPWCB";
  const int64_t elen = static_cast<int64_t>(strings.elem_len());
  // Unlike counted_writer_args, this checks start even when total is 0, so dim 0 is refused. The
  // last two checks give 1 <= l <= elen, which also keeps the division below from having a zero
  // divisor.
  const bool ok = le(1, start, "E 1 110", errmes) && le(start, dim, "E 1 120", errmes) &&
                  le(0, total, "E 1 130", errmes) && le(int64_t{start} + total - 1, dim, "E 1 140", errmes) &&
                  le(1, l, "E 1 142", errmes) && le(l, elen, "E 1 145", errmes);
  if (!ok) return (void)vx::passup(errmes, name);
  // The record is sized by the declared length although only l characters of each string are
  // written. With elements of 6, maxrec 16 and l 4, a record holds 12 div 6 = 2 strings, and 7
  // strings make 4 records.
  const int64_t m = (int64_t{maxrec} - 4) / elen;
  if (!le(1, m, "E 1 150", errmes)) return (void)vx::passup(errmes, name);
  write_run(unit, start, total, m, {name, true, filpb}, string_out{&strings, l}, errmes);
}

void r1r1bd(int32_t unit, int32_t dim, std::string_view capname, std::span<float> arr, int32_t start, int32_t& total,
            std::string_view expected, fstr filpb, fstr errmes) {
  numbers_in<float>("R1R1BD", unit, dim, true, capname, arr, start, total, expected, filpb, errmes);
}

void r1i1bd(int32_t unit, int32_t dim, std::string_view capname, std::span<int32_t> arr, int32_t start, int32_t& total,
            std::string_view expected, fstr filpb, fstr errmes) {
  numbers_in<int32_t>("R1I1BD", unit, dim, true, capname, arr, start, total, expected, filpb, errmes);
}

void r1c1bd(int32_t unit, int32_t dim, std::string_view capname, vx::TextArr& arr, int32_t start, int32_t& total,
            std::string_view expected, fstr filpb, fstr errmes) {
  strings_in("R1C1BD", unit, dim, true, capname, arr, start, total, expected, filpb, errmes);
}

void rd1i1b(int32_t unit, int32_t dim, std::span<int32_t> arr, int32_t start, int32_t& total, std::string_view expected,
            fstr filpb, fstr errmes) {
  numbers_in<int32_t>("RD1I1B", unit, dim, false, {}, arr, start, total, expected, filpb, errmes);
}

void rd1c1b(int32_t unit, int32_t dim, vx::TextArr& arr, int32_t start, int32_t& total, std::string_view expected,
            fstr filpb, fstr errmes) {
  strings_in("RD1C1B", unit, dim, false, {}, arr, start, total, expected, filpb, errmes);
}

void rd1irb(int32_t unit, int32_t dim, std::span<int32_t> idx, std::span<float> val, int32_t start, int32_t& total,
            fstr errmes) {
  constexpr std::string_view name = "RD1IRB";
  if (!le(1, start, "E 1 110", errmes) || !le(start, dim, "E 1 120", errmes)) return (void)vx::passup(errmes, name);
  // Each call overwrites the shared buffer tfilpb. The caller must set total before the call,
  // since items_only_if_total makes its incoming value matter for the first record.
  const reader_form form{
      .name = name, .lead = true, .expected = counted_blanks4, .buf = vxbas1::st.tfilpb, .items_only_if_total = true};
  pair_store items{idx, val};
  read_run(unit, dim, start, total, form, items, errmes);
}

void xmrcbd(int32_t unit, int32_t dim, std::string_view capname, vx::TextArr& strings, int32_t start, int32_t lentoread,
            int32_t& total, std::string_view expected, fstr filpb, fstr errmes) {
  constexpr std::string_view name = "XMRCBD";
  // Start is not compared with dim here, so dim 0 gets past these checks and goes on to read_run.
  const bool ok = le(1, start, "E 1 110", errmes) &&
                  eq(static_cast<int64_t>(expected.size()), static_cast<int64_t>(filpb.size()), "E 1 130", errmes) &&
                  le(1, lentoread, "E 1 140", errmes);
  if (!ok) return (void)vx::passup(errmes, name);
  const int64_t elen = static_cast<int64_t>(strings.elem_len());
  // Refused before anything is read, so the unit keeps its position. The explanation is built in
  // steps, each skipped once an earlier one has failed; an error from the output itself is then
  // passed up in place of the one about too many characters.
  if (dim > 0 && elen < lentoread) {
    vxto("\\n  **STOP because of attempt to read", errmes);
    if (!vx::isE(errmes)) vxto1("  more characters from unit %i", " ", unit, errmes);
    if (!vx::isE(errmes)) vxto("   than there is room for in the receiving", errmes);
    if (!vx::isE(errmes)) vxto("    character variables.", errmes);
    if (!vx::isE(errmes)) vxto1("    LENTOREAD = %i", " ", lentoread, errmes);
    if (!vx::isE(errmes)) vxto1("    LEN(ARR(1)) = %i", " ", static_cast<int32_t>(elen), errmes);
    if (vx::passup(errmes, name)) return;
    vx::fail(errmes, "E-ATTEMPT TO READ TOO MANY CHARACTERS", name);
    return;
  }
  reader_form form = led(name, expected, filpb, true, capname);
  form.how = read_report::own;
  // Only the first lentoread characters of an element are the target, so this width, not the
  // element length, sets how much of the record belongs to each string.
  string_items items{&strings, lentoread};
  read_run(unit, dim, start, total, form, items, errmes);
}

void skar(int32_t unit, int32_t narr, fstr errmes) {
  constexpr std::string_view name = "SKAR";
  if (!le(1, narr, "E 1 110", errmes)) return (void)vx::passup(errmes, name);
  std::string rec;
  // The records-left count at the front of the next record.
  auto next = [&](int32_t& n) {
    // The name is handed over with the call, so a failure is already reported under it and the
    // callers of next simply return.
    if (!read(unit, rec, read_report::common, name, errmes)) return false;
    vx::recreader rd(rec);
    n = rd.i32();
    // Tested after taking the count, because a record too short to hold one shows itself only when
    // the read is tried.
    if (rd.short_read()) {
      short_record(unit, read_report::common, name, errmes);
      return false;
    }
    return true;
  };
  for (int32_t a = 1; a <= narr; ++a) {
    int32_t n = 0;
    if (!next(n)) return;
    // The first count tells how many records the array has, so it must be at least 1; a count of 1
    // means this record was the whole array.
    if (!le(1, n, "E 2 120", errmes)) return (void)vx::passup(errmes, name);
    if (n == 1) continue;
    int64_t prev = n;
    // Middle records only: the first is already read and the last is handled after the loop under
    // its own codes. For n = 4 the loop expects 3 and 2, leaving 1 for the last; for n = 2 it does
    // not run.
    for (int64_t k = 1; k <= int64_t{n} - 2; ++k) {
      int32_t c = 0;
      if (!next(c)) return;
      if (!eq(c, prev - 1, "E 2 130", errmes)) return (void)vx::passup(errmes, name);
      prev = c;
    }
    int32_t last = 0;
    if (!next(last)) return;
    if (!eq(last, prev - 1, "E 2 140", errmes) || !eq(last, 1, "E 2 150", errmes))
      return (void)vx::passup(errmes, name);
  }
}

namespace {

// Used by both skarb and next_lead, so errors from either carry the same name.
constexpr std::string_view skarb_name = "SKARB";

// Reads the next record's lead field into the buffer and its records-left
// count; the rest of the record is passed over.
bool next_lead(int32_t unit, fstr filpb, int32_t& n, fstr errmes) {
  std::string rec;
  int32_t status = vxfiles::read_record(unit, rec);
  if (status == 0) {
    vx::recreader rd(rec);
    const std::string_view lead = rd.text(filpb.size());
    // The buffer changes only when the whole lead field was there. If just the count is missing,
    // the message below shows this record's lead field; if the field itself was cut, it shows what
    // the buffer held before.
    if (!rd.short_read()) filpb.set(lead);
    n = rd.i32();
    if (!rd.short_read()) return true;
    status = vxfiles::ios_record_short;
  }
  if (status == vxfiles::ios_eof) {
    vxeofe(unit, errmes);
  } else {
    vxto1("23700:tfilpb=\"%t\"", filpb, 0, errmes);
    // If writing the message fails, that error is returned and the read error is not reported on
    // top of it.
    if (vx::passup(errmes, skarb_name)) return false;
    vxrerr(unit, status, errmes);
  }
  peretm(skarb_name, errmes);
  return false;
}

// The result is taken from errmes, and callers chain it so that the count is tested only after the
// lead field has matched.
bool lead_ok(fstr filpb, std::string_view expected, std::string_view code, fstr errmes) {
  tsteqc(filpb, expected, code, errmes);
  return !vx::isE(errmes);
}

// The counts checked here follow a first count of at least 1 and fall by
// one, so the previous count less one never wraps.
bool count_ok(int32_t count, int32_t previous, std::string_view code, fstr errmes) {
  tsteqi(count, previous - 1, code, errmes);
  return !vx::isE(errmes);
}
}  // namespace

void skarb(int32_t unit, int32_t narr, std::string_view expected, fstr filpb, fstr errmes) {
  tsteqi(static_cast<int32_t>(expected.size()), filpb.len(), "E 1 105", errmes);
  // Skipped if the lengths differ, so that the first error is the one passed up.
  if (!vx::isE(errmes)) tstlei(1, narr, "E 1 110", errmes);
  if (vx::passup(errmes, skarb_name)) return;
  for (int32_t a = 1; a <= narr; ++a) {
    int32_t n = 0;
    if (!next_lead(unit, filpb, n, errmes)) return;
    if (!lead_ok(filpb, expected, "E 2 115", errmes)) return (void)vx::passup(errmes, skarb_name);
    tstlei(1, n, "E 2 120", errmes);
    if (vx::passup(errmes, skarb_name)) return;
    int32_t prev = n;
    // n is at least 1 here, so n - 2 cannot wrap; for n of 1 or 2 there are no middle records.
    for (int32_t k = 1; k <= n - 2; ++k) {
      int32_t c = 0;
      if (!next_lead(unit, filpb, c, errmes)) return;
      if (!lead_ok(filpb, expected, "E 2 125", errmes) || !count_ok(c, prev, "E 2 130", errmes))
        return (void)vx::passup(errmes, skarb_name);
      prev = c;
    }
    // A single-record array was finished by the first read; reading on would consume the first
    // record of the next array.
    if (n > 1) {
      int32_t last = 0;
      if (!next_lead(unit, filpb, last, errmes)) return;
      const bool ok = lead_ok(filpb, expected, "E 2 135", errmes) && count_ok(last, prev, "E 2 140", errmes);
      if (!ok) return (void)vx::passup(errmes, skarb_name);
      tsteqi(last, 1, "E 2 150", errmes);
      if (vx::passup(errmes, skarb_name)) return;
    }
  }
}
