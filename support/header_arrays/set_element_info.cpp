/*
 * Reads, or skips, the set and element information of a header, with one worker, rdhse, behind
 * three thin entries that choose its mode from s.read. The set record is parsed into a local
 * setrecord and checked before it is copied to the caller's arrays. The walk over the dimensions
 * then runs once in "T", to count the element names from the extents, and again in "B", to read
 * the names and compare them with that count. The steps share the unit's position, the caller's
 * readsetinfo and the lead field kept in vxbas1::st.tfilpb, so "B" must follow a successful "T" on
 * the same unit.
 */
#include "header_arrays/set_element_info.h"

#include <algorithm>
#include <string>

#include "header_arrays/counted_records.h"
#include "header_arrays/damaged_headers.h"
#include "header_arrays/record_runs.h"
#include "run_frame/arrays.h"
#include "run_frame/binary_fields.h"
#include "run_frame/errors.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"

using vx::at1;
using vx::fstr;

namespace {

constexpr std::string_view rdhse_name = "RDHSE";
// Both the size of the arrays in setrecord and the least capacity rdhse accepts from the caller,
// so a count checked against it can index either.
constexpr int32_t maxsets = 7;

// Reports a failed read of the set record and starts the trace.
bool set_read_failed(int32_t unit, int32_t status, fstr errmes) {
  return vx::runs::read_failed(unit, status, vx::runs::read_report::common, rdhse_name, errmes);
}

char status_letter(const vx::TextArr& status, int64_t i) {
  const std::string_view t = status(i);
  // An empty status gives a blank, which matches none of "k", "e" and "u" and so ends in the
  // refusal branch of walk.
  return t.empty() ? ' ' : t[0];
}

// The usable capacity of the per-dimension arrays: the one given, within the
// arrays handed over.
int64_t usable_capacity(const ha::readsetinfo& s) {
  // The result is the smallest of the given capacity and the five array sizes, so one bound serves
  // for all of them; absent names or status give 0, which rdhse refuses.
  int64_t c = s.capacity;
  if (!s.setnames || !s.status) return 0;
  for (int64_t n : {s.setnames->size(), s.status->size(), static_cast<int64_t>(s.setpos.size()),
                    static_cast<int64_t>(s.setsizes.size()), static_cast<int64_t>(s.elstart.size())})
    c = std::min(c, n);
  return c;
}

// The fields of the set record, checked before any is stored.
struct setrecord {
  // These arrays count from 0 while the caller's count from 1, hence the i - 1 where rdhse copies
  // them.
  int32_t nblocks = 0, logical = 0, nsets = 0, eltinfo = 0, nfix = 0;
  std::string coefname;
  std::string setnames[maxsets], status[maxsets], fixnames[maxsets];
  int32_t setsizes[maxsets] = {};
};

// Reads and checks the set record (mode "T").  False after a failure (with
// the trace begun).
bool read_set_record(int32_t unit, const vxbas1::haextrainfo& extra, setrecord& r, fstr errmes) {
  const int32_t snl = extra.setnamelen, cnl = extra.coefnamelen, enl = extra.eltnamelen;
  // A length of 0 passes here, since a record may hold no names of that kind; walk refuses it once
  // a block of element names has to be read.
  for (int32_t l : {snl, cnl, enl})
    if (l < 0 || l > ha::name_len_v2) {
      ha::damaged(unit, errmes, "E-Name length in set record out of range", rdhse_name);
      return false;
    }
  std::string rec;
  if (!vx::runs::read(unit, rec, vx::runs::read_report::common, rdhse_name, errmes)) return false;
  vx::recreader rd(rec);
  const std::string_view lead = rd.text(4);
  // The lead is stored only if all four of its characters were there, so a very short record
  // leaves the previous one in place.
  if (!rd.short_read()) vxbas1::st.tfilpb = lead;
  r.nblocks = rd.i32();
  r.logical = rd.i32() != 0;
  r.nsets = rd.i32();
  r.coefname = rd.text(static_cast<std::size_t>(cnl));
  r.eltinfo = rd.i32() != 0;
  // Tested before the counts are judged, so that a truncated record is reported as a read failure
  // and not as a bad number of sets.
  if (rd.short_read()) return set_read_failed(unit, vxfiles::ios_record_short, errmes);
  // This must come before the loops below, which index arrays of maxsets entries by nsets.
  if (r.nsets < 0 || r.nsets > maxsets) {
    ha::damaged(unit, errmes, "E-ACDIM problem", rdhse_name);
    return false;
  }
  for (int32_t i = 0; i < r.nsets; ++i) r.setnames[i] = rd.text(static_cast<std::size_t>(snl));
  for (int32_t i = 0; i < r.nsets; ++i) r.status[i] = rd.text(1);
  for (int32_t i = 0; i < r.nsets; ++i) r.setsizes[i] = rd.i32();
  r.nfix = rd.i32();
  if (rd.short_read()) return set_read_failed(unit, vxfiles::ios_record_short, errmes);
  // Each "e" dimension takes one fixed name, in order. With two "e" and NFIX 1, the second would
  // have no name, so the record is refused. More names than "e" dimensions pass here and fail only
  // at the end of walk in mode "B".
  const int32_t ecount =
      static_cast<int32_t>(std::count_if(r.status, r.status + r.nsets, [](const std::string& t) { return t == "e"; }));
  if (r.nfix < 0 || r.nfix > maxsets || (r.eltinfo && ecount > r.nfix)) {
    ha::damaged(unit, errmes, "E-NELTRD problem", rdhse_name);
    return false;
  }
  for (int32_t i = 0; i < r.nfix; ++i) r.fixnames[i] = rd.text(static_cast<std::size_t>(enl));
  if (rd.short_read()) return set_read_failed(unit, vxfiles::ios_record_short, errmes);
  return true;
}

// The dimension walk of modes "T" (read false) and "B" (read true).
void walk(int32_t unit, bool readblocks, const ha::dims7& dims, const vxbas1::haextrainfo& extra, ha::readsetinfo& s,
          int64_t capacity, int32_t nblocks, int32_t nfix, const vx::TextArr& fixnames, int32_t& blockcount,
          std::span<int32_t> blocksizes, int32_t& nelnames, fstr errmes) {
  // Without an element list the capacity is 0, so in mode "B" the first "e" dimension is refused
  // instead of being stored.
  const int32_t elcap = s.ellist ? static_cast<int32_t>(std::min<int64_t>(s.elcap, s.ellist->size())) : 0;
  vx::TextArr work;
  if (readblocks) {
    // The work array has the same positions as the element list but the name width of the header's
    // version; names are read into it and then copied one by one to the caller's width.
    const std::size_t wlen = extra.version >= 2 ? ha::name_len_v2 : ha::name_len_v1;
    if (work.allocate(std::max(elcap, 1), wlen) != 0) {
      vxaerr(5014, errmes);
      vx::passup(errmes, rdhse_name);
      return;
    }
  }
  // Kept in 64 bits so that adding an extent can go past int32_max and still be compared with it
  // below.
  int64_t total = 0;
  int32_t ecount = 0;
  for (int32_t i = 1; i <= s.nsets; ++i) {
    // Each dimension starts as its own; only mode "B" redirects a repeated "k" set to the
    // dimension that holds its names.
    at1(s.setpos, i) = i;
    const char st = status_letter(*s.status, i);
    if (st == 'k') {
      int32_t j = 0;
      // Finds the first earlier "k" dimension over the same set, ignoring case as in COM and com.
      // Stopping at the first matters, because that is the one whose block was read; an "e" or "u"
      // dimension of the same name does not count.
      for (int32_t k = 1; k < i && j == 0; ++k)
        if (status_letter(*s.status, k) == 'k' && iccheq((*s.setnames)(k), (*s.setnames)(i))) j = k;
      int64_t expected = 0;
      if (j != 0) {
        if (readblocks) {
          at1(s.elstart, i) = at1(s.elstart, j);
          at1(s.setpos, i) = j;
        }
        expected = dims(j);
      } else if (readblocks) {
        at1(s.elstart, i) = static_cast<int32_t>(total + 1);
        int32_t count = 0;
        // A block of element names holds names of at least one character.
        if (extra.eltnamelen < 1) {
          ha::damaged(unit, errmes, "E-Name length in set record out of range", rdhse_name);
          return;
        }
        // The block holds the names of dimension i: more than its extent is
        // damage of the file, not a limit of the program.
        const bool sized = dims(i) >= 0 && total + dims(i) <= elcap;
        xmrcbd(unit, sized ? static_cast<int32_t>(total + dims(i)) : elcap,
               sized ? vx::runs::header_sizes : s.elcapname, work, static_cast<int32_t>(total + 1), extra.eltnamelen,
               count, ha::blank_lead, vxbas1::st.tfilpb, errmes);
        if (vx::passup(errmes, rdhse_name)) return;
        for (int64_t p = total + 1; p <= total + count; ++p) (*s.ellist)(p).set(work(p));
        ++blockcount;
        // Blocks past the end of blocksizes are still counted, so the comparison with nblocks
        // holds even when the caller gave a short or empty span.
        if (blockcount <= static_cast<int64_t>(blocksizes.size())) at1(blocksizes, blockcount) = count;
        expected = count;
        total += count;
      } else {
        expected = dims(i);
        // A negative extent is kept out of the total and refused just below.
        if (expected >= 0) total += expected;
      }
      if (dims(i) != expected || dims(i) < 0 || total > ha::int32_max) {
        ha::damaged(unit, errmes, "E-Size problem (known elements case)", rdhse_name);
        return;
      }
    } else if (st == 'e') {
      // The running number of "e" dimensions selects the fixed name. It stays within fixnames
      // because rdhse has checked it against nfix, and nfix against maxsets, before walk is
      // called.
      ++ecount;
      ++total;
      if (readblocks) {
        if (total > elcap)
          return ha::damaged(unit, errmes, "E-More element names than the header declares", rdhse_name);
        (*s.ellist)(total).set(fixnames(ecount));
        at1(s.elstart, i) = static_cast<int32_t>(total);
      }
    } else if (st == 'u') {
      if (readblocks) {
        // Looks at later dimensions as well as earlier ones, unlike the "k" search, so an unknown
        // set is compared with every other "k" or "u" use of its name. Extents 2 and 3 over A and
        // a are refused.
        for (int32_t k = 1; k <= s.nsets; ++k) {
          const char sk = status_letter(*s.status, k);
          if (k == i || (sk != 'k' && sk != 'u') || !iccheq((*s.setnames)(k), (*s.setnames)(i))) continue;
          if (dims(i) != dims(k)) {
            ha::damaged(unit, errmes, "E-Size problem (Unknown elements case)", rdhse_name);
            return;
          }
        }
        // No names are stored for an unknown set, and 0 cannot be a start position because
        // positions count from 1.
        at1(s.elstart, i) = 0;
      }
    } else {
      ha::damaged(unit, errmes, std::string("E-Unexpected RDELST ") + st, rdhse_name);
      return;
    }
  }
  for (int64_t i = s.nsets + 1; i <= capacity; ++i) at1(s.setpos, i) = 0;
  if (readblocks) {
    // The total from the names read must equal the one mode "T" got from the extents, which fails
    // if the caller changed NELNAMES or the extents in between.
    if (nelnames != total) {
      ha::damaged(unit, errmes, "E-TPSTEL problem", rdhse_name);
      return;
    }
    if (blockcount != nblocks || nfix != ecount)
      return ha::damaged(unit, errmes, "E-Element blocks not as the set record says", rdhse_name);
  } else {
    nelnames = static_cast<int32_t>(total);
  }
}

}  // namespace

void rdhse(int32_t unit, std::string_view mode, const ha::dims7& dims, const vxbas1::haextrainfo& extra,
           ha::readsetinfo& s, int32_t& nblocks, int32_t& nfix, vx::TextArr& fixnames, int32_t& blockcount,
           std::span<int32_t> blocksizes, int32_t& nelnames, fstr errmes) {
  const char m = mode.size() == 1 ? mode[0] : ' ';
  if (m == 't') {
    std::string head;
    const int32_t status = vxfiles::read_record_head(unit, 8, head);
    if (status != 0) return (void)set_read_failed(unit, status, errmes);
    vx::recreader rd(head);
    const std::string_view lead = rd.text(4);
    const int32_t n = rd.i32();
    // Nothing is stored until both fields are known to be complete, so a failure leaves nblocks
    // and the kept lead as they were.
    if (rd.short_read()) return (void)set_read_failed(unit, vxfiles::ios_record_short, errmes);
    vxbas1::st.tfilpb = lead;
    nblocks = n;
    return;
  }
  if (m == 'b') {
    // With no blocks the unit is already at the first data record, and nothing is read.
    if (nblocks >= 1) {
      skarb(unit, nblocks, ha::blank_lead, vxbas1::st.tfilpb, errmes);
      vx::passup(errmes, rdhse_name);
    }
    return;
  }
  if (m != 'T' && m != 'B') return vx::interr(errmes, "E-Unexpected HMTORD", rdhse_name);

  const int64_t capacity = usable_capacity(s);
  // All seven slots are required even for a header with fewer sets. The test comes before any
  // read, so a refusal leaves the unit where it was.
  if (capacity < maxsets || fixnames.size() < maxsets) return vx::interr(errmes, "E-DDSET problem", rdhse_name);

  if (m == 'T') {
    setrecord r;
    if (!read_set_record(unit, extra, r, errmes)) return;
    nblocks = r.nblocks;
    s.logical = r.logical;
    s.coefname.set(r.coefname);
    s.eltinfo = r.eltinfo;
    s.nsets = r.nsets;
    // Names and status past nsets are overwritten too, so nothing from an earlier header stays in
    // reused buffers.
    for (int64_t i = 1; i <= capacity; ++i) {
      (*s.setnames)(i).set(i <= r.nsets ? std::string_view(r.setnames[i - 1]) : std::string_view());
      (*s.status)(i).set(i <= r.nsets ? std::string_view(r.status[i - 1]) : std::string_view());
    }
    for (int32_t i = 1; i <= r.nsets; ++i) at1(s.setsizes, i) = r.setsizes[i - 1];
    nfix = r.nfix;
    for (int64_t i = 1; i <= fixnames.size(); ++i)
      fixnames(i).set(i <= r.nfix ? std::string_view(r.fixnames[i - 1]) : std::string_view());
    // Without element information there is no walk, so setpos and nelnames keep whatever the
    // caller had in them.
    if (!s.eltinfo) return;
    for (int64_t i = r.nsets + 1; i <= capacity; ++i) at1(s.setsizes, i) = 0;
    // Walk changes its block count only when it reads blocks, so in this mode a local one will do.
    int32_t unused = 0;
    walk(unit, false, dims, extra, s, capacity, nblocks, nfix, fixnames, unused, blocksizes, nelnames, errmes);
    return;
  }

  // Mode "B": the counts come back from the caller and are checked again.
  blockcount = 0;
  if (s.nsets < 0 || s.nsets > maxsets) return ha::damaged(unit, errmes, "E-ACDIM problem", rdhse_name);
  int32_t ecount = 0;
  for (int32_t i = 1; i <= s.nsets; ++i) ecount += status_letter(*s.status, i) == 'e';
  if (nfix < 0 || nfix > maxsets || (s.eltinfo && ecount > nfix))
    return ha::damaged(unit, errmes, "E-NELTRD problem", rdhse_name);
  if (!s.eltinfo) {
    // Here blockcount is still 0, so this refuses a record that announces blocks or fixed names
    // but no element information.
    if (blockcount != nblocks || nfix != 0)
      return ha::damaged(unit, errmes, "E-Element blocks not as the set record says", rdhse_name);
    return;
  }
  walk(unit, true, dims, extra, s, capacity, nblocks, nfix, fixnames, blockcount, blocksizes, nelnames, errmes);
}

void rdhset(int32_t unit, const ha::dims7& dims, const vxbas1::haextrainfo& extra, ha::readsetinfo& s, int32_t& nblocks,
            int32_t& nfix, vx::TextArr& fixnames, int32_t& nelnames, fstr errmes) {
  int32_t blockcount = 0;
  rdhse(unit, s.read ? "T" : "t", dims, extra, s, nblocks, nfix, fixnames, blockcount, {}, nelnames, errmes);
  vx::passup(errmes, "RDHSET");
}

void rdhseb(int32_t unit, const ha::dims7& dims, const vxbas1::haextrainfo& extra, ha::readsetinfo& s, int32_t nblocks,
            int32_t nfix, vx::TextArr& fixnames, int32_t& blockcount, std::span<int32_t> blocksizes, int32_t nelnames,
            fstr errmes) {
  // The counts arrive by value, so rdhse works on copies and the caller's own are left unchanged.
  rdhse(unit, s.read ? "B" : "b", dims, extra, s, nblocks, nfix, fixnames, blockcount, blocksizes, nelnames, errmes);
  vx::passup(errmes, "RDHSEB");
}

void rdhase(int32_t unit, const ha::dims7& dims, const vxbas1::haextrainfo& extra, ha::readsetinfo& s,
            int32_t& blockcount, std::span<int32_t> blocksizes, int32_t& nelnames, fstr errmes) {
  constexpr std::string_view trace = "RDHASE";
  int32_t nblocks = 0, nfix = 0;
  vx::TextArr fixnames(maxsets, ha::name_len_v2);
  rdhse(unit, s.read ? "T" : "t", dims, extra, s, nblocks, nfix, fixnames, blockcount, blocksizes, nelnames, errmes);
  // After a failed set record the counts are not usable and the unit is not at the first block, so
  // the second step must not run.
  if (vx::passup(errmes, trace)) return;
  rdhse(unit, s.read ? "B" : "b", dims, extra, s, nblocks, nfix, fixnames, blockcount, blocksizes, nelnames, errmes);
  vx::passup(errmes, trace);
}
