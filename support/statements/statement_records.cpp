/*
 * Takes statement records apart with a record_cursor, field by field, so the order of the takes in
 * each reader is the record's layout and must not be changed. A READ, WRITE or DISPLAY group is
 * read by a chain of helpers on one cursor: the tag's code and the main record's ARGKND decide
 * which further records are read, and NIND and LNLEN of the main record size them. The other full
 * records go through read_one, which is given a function for their fields. Both ways fill a local
 * object and move it to the caller as the last step.
 */
#include "statements/statement_records.h"

#include <string>
#include <type_traits>
#include <utility>

#include "run_frame/errors.h"
#include "run_frame/outside_input.h"

namespace vx {
namespace {

// The n entries of a list whose first n slots are kept (n within the list).
template <int64_t N>
void take_list(record_cursor& c, FixArr1<int32_t, N>& list, int32_t n) {
  // Nothing here bounds n: the callers must have checked it against N. With n of 0 nothing is
  // taken and the list keeps its zeros.
  for (int32_t i = 1; i <= n; ++i) list(i) = c.i4();
}

bool read_tag_fields(record_cursor& c, rwd_tag& t) {
  if (!c.next()) return false;
  c.lead();
  c.c(t.actp);
  t.k = c.i4();
  return c.ok();
}

// The length at the record's end is left untaken. This does no harm to the main record, because
// its reader begins with its own next().
bool read_mapping(record_cursor& c, mapping_record& m) {
  if (!c.next()) return false;
  c.lead();
  m.mpstyl = c.c1();
  m.csno = c.i4();
  c.c(m.mpname);
  m.mpdom = c.i4();
  m.mpcod = c.i4();
  return c.ok();
}

bool read_main(record_cursor& c, main_record& m, fstr errmes) {
  const std::string_view name = c.source().name;
  if (!c.next()) return false;
  c.lead();
  m.argknd = c.c1();
  m.csno = c.i4();
  m.nind = c.i4();
  // Tested before the range, so that a record that ended too early is not also reported as having
  // a bad NIND.
  if (!c.ok()) return false;
  if (m.nind < 0 || m.nind > mxind) {
    vx::damaged_input(errmes, "E-Unexpected NIND", name);
    return false;
  }
  // The record holds just NIND entries, not all seven, so NIND also fixes where FLNO lies: with 3
  // entries it comes 12 bytes further on.
  take_list(c, m.argset, m.nind);
  m.flno = c.i4();
  m.nwflno = c.i4();
  m.flform = c.c1();
  c.c(m.header);
  c.c(m.nwhead);
  m.lnlen = c.i4();
  m.cstp = c.c1();
  m.csow = c.l4();
  c.c(m.cvname);
  m.updmod = c.l4();
  m.prelrd = c.c1();
  c.c(m.txoo);
  m.sepch = c.c1();
  m.readno = c.i4();
  m.csiufm = c.c1();
  c.c(m.cmtxt);
  m.unused = c.c1();
  m.isvc = c.l4();
  m.ifhex = c.c1();
  if (!c.ok()) return false;
  // 70 is the width of long_name in the group. The test applies to "rd" and "ds" too, although no
  // long-name record follows there.
  if (m.lnlen < 0 || m.lnlen > mxlnlen) {
    vx::damaged_input(errmes, "E-Unexpected LNLEN", name);
    return false;
  }
  return true;
}

// Relies on read_main having checked lnlen: a negative value would become a huge size in the cast.
// A length of 0 gives a blank name.
bool read_long_name(record_cursor& c, int32_t lnlen, ftext& long_name) {
  if (!c.next()) return false;
  c.lead();
  long_name.fill();
  long_name = c.c(static_cast<std::size_t>(lnlen));
  return c.ok();
}

bool read_argument_list(record_cursor& c, char argknd, int32_t nind, argument_record& a, fstr errmes) {
  if (!c.next()) return false;
  c.lead();
  take_list(c, a.ieint, nind);
  if (argknd == 'S') {
    take_list(c, a.argss, nind);
    take_list(c, a.nssmap, nind);
    a.nmpsk = c.i4();
    if (!c.ok()) return false;
    if (a.nmpsk < 0) {
      vx::damaged_input(errmes, "E-Unexpected NMPSK", c.source().name);
      return false;
    }
    // With NMPSK 75, 60 entries are stored and 15 passed over, but nmpsk stays 75. Whoever walks
    // mpsk must therefore stop at mxmpsk, not at nmpsk.
    const int32_t kept = a.nmpsk < mxmpsk ? a.nmpsk : mxmpsk;
    take_list(c, a.mpsk, kept);
    // Entries past the kept ones are passed over; the flag follows them.
    for (int32_t i = kept + 1; i <= a.nmpsk; ++i) c.i4();
  }
  a.flag = c.l4();
  return c.ok();
}

}  // namespace

// The group is built in r, whose defaults stand for the records that do not occur, so a reused g
// keeps nothing from an earlier group.
bool read_rwd_group(const record_source& src, rwd_group& g, fstr errmes) {
  record_cursor c(src, errmes);
  rwd_group r;
  if (!read_tag_fields(c, r.tag)) return false;
  r.records = 1;
  // A view into r.tag, valid for the tests below because the tag is not changed again before r is
  // moved out.
  const std::string_view actp = r.tag.actp;
  if (actp != "rd" && actp != "wr" && actp != "ds" && actp != "wm") {
    vx::damaged_input(errmes, std::string("E-Unexpected IGTYPE:") + std::string(actp), src.name);
    return false;
  }
  if (actp == "wm") {
    r.has_mapping = 1;
    if (!read_mapping(c, r.mapping)) return false;
    ++r.records;
  }
  if (!read_main(c, r.main, errmes)) return false;
  // Counts the records taken: "rd" with ARGKND "s" ends at 2, "wm" with "S" at 5 (tag, mapping,
  // main, long name, arguments).
  ++r.records;
  if (actp == "wr" || actp == "wm") {
    r.has_long_name = 1;
    if (!read_long_name(c, r.main.lnlen, r.long_name)) return false;
    ++r.records;
  }
  const char argknd = r.main.argknd;
  // The case of the letter matters: "S" has an argument record, "s" has none and ends the group
  // here.
  if (argknd == 'c' || argknd == 'S') {
    r.has_arguments = 1;
    if (!read_argument_list(c, argknd, r.main.nind, r.args, errmes)) return false;
    ++r.records;
  } else if (argknd != 's') {
    vx::damaged_input(errmes, "E-Unexpected ACTP", src.name);
    return false;
  }
  g = std::move(r);
  return true;
}

// Leaves the rest of the record unread, so it also serves for tags that carry a statement number.
// The cursor has then passed the tag; a caller that wants the whole group must step back one
// record before read_rwd_group.
bool read_tag(const record_source& src, fstr actp, fstr errmes) {
  record_cursor c(src, errmes);
  if (!c.next()) return false;
  c.lead();
  const std::string code(c.c(2));
  if (!c.ok()) return false;
  actp.set(code);
  return true;
}

namespace {

// One record of layout T, read into a fresh T by fields(c, t) and handed to
// the caller only when every field was there (and fields, when it answers,
// did not refuse the record).  lead: the record's lead field goes to FILPB;
// otherwise it is taken into nothing.
template <class T, class Fields>
bool read_one(const record_source& src, T& r, fstr errmes, bool lead, Fields fields) {
  record_cursor c(src, errmes);
  T t;
  if (!c.next()) return false;
  if (lead)
    c.lead();
  else
    c.skip(4);
  // A field function that returns nothing cannot refuse a record; one that returns bool can, after
  // setting its own message. Either way ok() below still covers the last fields taken.
  if constexpr (std::is_void_v<decltype(fields(c, t))>)
    fields(c, t);
  else if (!fields(c, t))
    return false;
  if (!c.ok()) return false;
  r = std::move(t);
  return true;
}

}  // namespace

bool read_set_record(const record_source& src, set_record& r, fstr errmes) {
  return read_one(src, r, errmes, true, [](record_cursor& c, set_record& s) {
    s.n1 = c.i4();
    c.c(s.stnm);
    s.szub0 = c.i4();
    s.type = c.c1();
    s.szst = c.c1();
    s.elst = c.c1();
    s.stelfn = c.i4();
    c.c(s.stelhd);
    s.isin = c.i4();
    s.iein = c.i4();
    s.szcn = c.i4();
    s.iscn = c.i4();
    s.iecn = c.i4();
    c.c(s.istem);
    s.iscomp = c.c1();
    s.opno1 = c.i4();
    s.opno2 = c.i4();
    s.setcnd = c.l4();
    s.stpostsim = c.c1();
  });
}

bool read_subset_prerecord(const record_source& src, subset_prerecord& r, fstr errmes) {
  return read_one(src, r, errmes, true, [](record_cursor& c, subset_prerecord& s) {
    s.ssno = c.i4();
    s.settp = c.c1();
    s.litsn = c.i4();
    s.sstp = c.c1();
  });
}

bool read_subset_record(const record_source& src, subset_record& r, fstr errmes) {
  return read_one(src, r, errmes, true, [](record_cursor& c, subset_record& s) {
    s.n1 = c.i4();
    s.litsn = c.i4();
    s.bigsn = c.i4();
    s.sstp = c.c1();
    s.ssenfn = c.i4();
    c.c(s.ssenhd);
    c.c(s.small_name);
    c.c(s.big_name);
    s.sspostsim = c.c1();
  });
}

// Up to the letter the layout equals that of the ordinary subset record. The names then follow at
// once, 8 bytes earlier, as there is no SSENFN or SSENHD.
bool read_intertemporal_subset_record(const record_source& src, intertemporal_subset_record& r, fstr errmes) {
  return read_one(src, r, errmes, true, [](record_cursor& c, intertemporal_subset_record& s) {
    s.n1 = c.i4();
    s.litsn = c.i4();
    s.bigsn = c.i4();
    s.elst = c.c1();
    c.c(s.small_name);
    c.c(s.big_name);
    s.sspostsim = c.c1();
  });
}

bool read_complement_subset_record(const record_source& src, complement_subset_record& r, fstr errmes) {
  return read_one(src, r, errmes, false, [&](record_cursor& c, complement_subset_record& s) {
    s.a = c.i4();
    s.b = c.i4();
    s.nssmap = c.i4();
    if (!c.ok()) return false;
    // Checked before the allocation, so that a wild count never asks for memory: 3 entries need 12
    // bytes in what is left of the record. The two names are not counted here; if they are cut
    // short, ok() in read_one refuses the record.
    if (s.nssmap < 0 || !runs::holds(c.left(), s.nssmap, 4)) {
      vx::damaged_input(errmes, "E-NSSMAP problem", src.name);
      return false;
    }
    // On failure the status gives the message, the source's name is added as trace, and the
    // caller's record stays as it was.
    if (const int status = s.chain.allocate(s.nssmap); status != 0) {
      vxaerr(status, errmes);
      peretm(src.name, errmes);
      return false;
    }
    for (int32_t i = 1; i <= s.nssmap; ++i) s.chain(i) = c.i4();
    c.c(s.small_name);
    c.c(s.big_name);
    return true;
  });
}

bool read_transfer_record(const record_source& src, transfer_record& r, fstr errmes) {
  return read_one(src, r, errmes, true, [](record_cursor& c, transfer_record& s) {
    c.c(s.trhead);
    s.fln1 = c.i4();
    s.fln2 = c.i4();
    s.ifheaderexists = c.c1();
  });
}

}  // namespace vx
