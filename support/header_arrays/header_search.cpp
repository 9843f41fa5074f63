#include "header_arrays/header_search.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "header_arrays/damaged_headers.h"
#include "header_arrays/ha_format.h"
#include "header_arrays/ha_read.h"
#include "header_arrays/header_index.h"
#include "header_arrays/record_runs.h"
#include "run_frame/binary_fields.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"

using vx::fstr;

namespace vxbas1 {
haextrainfo inithaextrainfo() { return haextrainfo{}; }
}  // namespace vxbas1

void ishav1dtype(std::string_view dtype, int32_t& result) {
  result = 0;
  for (std::string_view t : {"2R", "2I", "1C", "RL", "RE"})
    if (dtype == t) result = 1;
}

void isdummyhav2dtype(std::string_view dtype, int32_t& marker, int32_t& version, fstr errmes) {
  marker = 0;
  version = -1099;
  if (dtype.size() != 2 || !vx::is_digit(dtype[0]) || !vx::is_digit(dtype[1])) return;
  marker = 1;
  vxchti(dtype, version, errmes);
  vx::passup(errmes, "IsDummyHAV2DTY");
}

namespace {

constexpr std::string_view rdname = "RDR2HAV2";

// How a step of the description reader ended.
enum class step { ok, here, below };

// The description records as the reader takes them apart.
class desc_reader {
 public:
  desc_reader(int32_t unit, fstr errmes) : unit_(unit), errmes_(errmes) {}

  // Reads the next record whole and takes its lead field.
  step next() {
    const int32_t ios = vxfiles::read_record(unit_, rec_);
    if (ios != 0) {
      if (ios == vxfiles::ios_eof)
        vxeofe(unit_, errmes_);
      else
        vxrerr(unit_, ios, errmes_);
      return step::here;
    }
    rd_ = vx::recreader(rec_);
    lead_ = std::string(rd_.text(4));
    if (rd_.short_read()) lead_ = rec_;
    vxbas1::st.tfilpb = lead_;
    blank_leads_ = blank_leads_ && lead_ == ha::blank_lead;
    return step::ok;
  }
  // A record that held fewer fields than were taken is a read error.
  step check() {
    if (!rd_.short_read()) return step::ok;
    vxrerr(unit_, vxfiles::ios_record_short, errmes_);
    return step::here;
  }
  vx::recreader& rd() { return rd_; }
  const std::string& lead() const { return lead_; }
  // Was the lead field of every record read blank?
  bool blank_leads() const { return blank_leads_; }

 private:
  int32_t unit_;
  fstr errmes_;
  std::string rec_;
  vx::recreader rd_{std::string_view{}};
  std::string lead_;
  bool blank_leads_ = true;
};

step internal(fstr errmes, std::string_view message) {
  vxpger(0);
  errmes.set(message);
  return step::here;
}
step plain(fstr errmes, std::string_view message) {
  errmes.set(message);
  return step::here;
}
// What the description says cannot be: the file is damaged (the user's
// error), and the trace starts in rdr2hav2.
step damaged(int32_t unit, fstr errmes, std::string_view message) {
  ha::say_damaged(unit);
  errmes.set(message);
  return step::here;
}

// What a scan finds wrong with a description of type DTYPE, storage
// STORAGE and extents DIMS (NDIM of them): nothing, or the message and
// whether it tells of a damaged file.
struct type_fault {
  bool damaged = false;
  std::string message;
};
std::optional<type_fault> fault_of_type(std::string_view dtype, std::string_view storage, int32_t ndim,
                                        std::span<const int32_t> dims) {
  const auto full = [&] { return vx::same(storage, "FULL"); };
  if (vx::same(dtype, "1C")) {
    if (!full()) return type_fault{false, "E-UNEXPECTED STORAGE METHOD"};
    if (ndim != 2 || dims[0] < 0 || dims[1] < 1) return type_fault{true, "E-Extents out of range"};
  } else if (vx::same(dtype, "2I") || vx::same(dtype, "2R")) {
    if (!full()) return type_fault{false, "E-UNEXPECTED STORAGE METHOD"};
    if (ndim != 2 || dims[0] < 0 || dims[1] < 0) return type_fault{true, "E-Extents out of range"};
  } else if (vx::same(dtype, "RL") || vx::same(dtype, "RE")) {
    if (!full() && !vx::same(storage, "SPSE")) return type_fault{false, "E-UNEXPECTED STORAGE METHOD"};
    // No array has a negative extent: every reader and every report of a
    // size counts on it.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(ndim, 0)), dims.size());
    for (std::size_t k = 0; k < n; ++k)
      if (dims[k] < 0) return type_fault{true, "E-Extents out of range"};
  } else {
    return type_fault{false, "E-UNEXPECTED DATA TYPE: " + std::string(dtype)};
  }
  return std::nullopt;
}

// The least number of bytes that the data of a sound description of type
// DTYPE, storage STORAGE and extents DIMS (NDIM of them) take on the file:
// every string or value of a full array is there (a sparse array's
// values are counted in its own records, read later).
int64_t least_data_bytes(std::string_view dtype, std::string_view storage, int32_t ndim,
                         std::span<const int32_t> dims) {
  if (!vx::same(storage, "FULL")) return 0;
  // A string takes its length; a value at least 4 bytes.
  int64_t bytes = vx::same(dtype, "1C") ? 1 : 4;
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(ndim, 0)), dims.size());
  for (std::size_t k = 0; k < n; ++k) bytes = ha::mul_sat(bytes, dims[k]);
  return bytes;
}

void long_header_message(std::string_view header40, std::string_view second, int32_t version, fstr errmes) {
  vxto2("\\n \\%\\% Sorry. Header as long as \"%t\" not supported here.\\n%t", second, header40,
        "  You need a more recent version of this software", version, 0, errmes);
}

// With BLANK_LEADS, a description read as sound tells there whether the
// lead field of each of its records was blank.
step read_description(int32_t unit, fstr dtype, fstr storage, int32_t dimcap, int32_t& ndim, std::span<int32_t> dims,
                      fstr longname, std::string_view expected, int32_t allowlong, int32_t backspace, int32_t& v2flag,
                      vxbas1::haextrainfo& extra, fstr errmes, bool* blank_leads = nullptr) {
  if (dtype.size() != 2) return plain(errmes, "E-UNEXPECTED DATA TYPE LENGTH");
  if (storage.size() != 4) return plain(errmes, "E-UNEXPECTED STORAGE METHOD LENGTH");
  if (dimcap < 0 || static_cast<int64_t>(dims.size()) < dimcap)
    return internal(errmes, "E-DIMS shorter than its capacity");

  desc_reader r(unit, errmes);
  const auto read_dims = [&](vx::recreader& rd) {
    ndim = rd.i32();
    const int32_t n = std::min(ndim, dimcap);
    for (int32_t k = 0; k < n; ++k) dims[static_cast<std::size_t>(k)] = rd.i32();
  };

  // Record 1.
  if (r.next() != step::ok) return step::here;
  dtype.set(r.rd().text(2));
  storage.set(r.rd().text(4));
  const std::string ln70(r.rd().text(70));
  read_dims(r.rd());
  if (r.check() != step::ok) return step::here;
  extra = vxbas1::inithaextrainfo();
  v2flag = 0;

  int32_t known = 0, marker = 0, version = 0;
  ishav1dtype(dtype, known);
  if (known) {
    longname.set(ln70);
  } else {
    isdummyhav2dtype(dtype, marker, version, errmes);
    if (vx::isE(errmes)) return step::below;
  }
  int32_t nskip = 0;
  if (!known && marker) {
    if (version <= 1) return damaged(unit, errmes, "E-Unexpected HA version");
    if (version >= 3) return plain(errmes, "E-Too recent HA version");
    // Record 2: the lengths.
    if (r.next() != step::ok) return step::here;
    int32_t n = r.rd().i32();
    if (r.check() != step::ok) return step::here;
    if (n < 5) return damaged(unit, errmes, "E-NINT too small [1]");
    const int32_t hl = r.rd().i32(), lnl = r.rd().i32(), snl = r.rd().i32(), enl = r.rd().i32(), cnl = r.rd().i32();
    if (r.check() != step::ok) return step::here;
    if (hl > ha::header_max_v2) return damaged(unit, errmes, "E-MaxLenHeadHAFile is too small");
    if (lnl > ha::longname_max_v2) return damaged(unit, errmes, "E-MaxLenLongNameHAFile is too small");
    // Record 3: the set and element counts.
    if (r.next() != step::ok) return step::here;
    const int32_t knowcounts = r.rd().i32();
    n = r.rd().i32();
    if (r.check() != step::ok) return step::here;
    if (knowcounts == 0) return damaged(unit, errmes, "E-Expect KnowNumSetAndElt to be true");
    if (n < 2) return damaged(unit, errmes, "E-NINT too small [2]");
    const int32_t nsetel = r.rd().i32(), nelt = r.rd().i32();
    if (r.check() != step::ok) return step::here;
    // Record 4 and the reserved records.
    if (r.next() != step::ok) return step::here;
    nskip = r.rd().i32();
    if (r.check() != step::ok) return step::here;
    nskip = std::max(nskip, 0);
    for (int32_t k = 0; k < nskip; ++k)
      if (r.next() != step::ok) return step::here;
    // Record 5: the header.
    if (r.next() != step::ok) return step::here;
    vx::ftext header(40);
    header = r.rd().text(static_cast<std::size_t>(std::max(hl, 0)));
    if (r.check() != step::ok) return step::here;
    if (!allowlong && zpsll(header) > ha::header_max_v1) {
      long_header_message(header, "\\n    which supports Version %i header arrays.", version, errmes);
      if (vx::isE(errmes)) return step::below;
      return plain(errmes, "E-Header too long for this software version");
    }
    if (!vx::rtrim(expected).empty() && !iccheq(vx::padded(expected, 40), header))
      return damaged(unit, errmes, "E-ThisHeader/ActualHeader problem");
    // Record 6: type, storage and extents.
    if (r.next() != step::ok) return step::here;
    dtype.set(r.rd().text(2));
    storage.set(r.rd().text(4));
    read_dims(r.rd());
    if (r.check() != step::ok) return step::here;
    // Record 7: the long name.
    if (r.next() != step::ok) return step::here;
    const std::string ln(r.rd().text(static_cast<std::size_t>(std::max(lnl, 0))));
    if (r.check() != step::ok) return step::here;
    longname.set(ln);
    // Record 8: bytes per value.
    if (r.next() != step::ok) return step::here;
    const int32_t bytes = r.rd().i32();
    if (r.check() != step::ok) return step::here;

    extra.headerlen = hl;
    extra.longnamelen = lnl;
    extra.setnamelen = snl;
    extra.coefnamelen = cnl;
    extra.eltnamelen = enl;
    extra.version = 2;
    extra.header = header.view();
    extra.bytespervalue = bytes;
    extra.recordsafterfirst = nskip + 7;
    extra.countsknown = knowcounts ? 1 : 0;
    extra.nelementblocks = nsetel;
    extra.nelementnames = nelt;
    v2flag = 1;
  }

  // Final checks: what the description says must be possible.
  if (ndim < 1 || ndim > dimcap) return damaged(unit, errmes, "E-Number of dimensions out of range");
  if (!vx::same(r.lead(), ha::blank_lead)) return damaged(unit, errmes, "E-Expected blanks not found");
  if (const auto fault = fault_of_type(dtype, storage, ndim, dims)) {
    if (fault->damaged) return damaged(unit, errmes, fault->message);
    vxtun(unit);
    return plain(errmes, fault->message);
  }
  if (vx::isE(errmes)) return step::below;
  // A count that the rest of the file cannot hold is damage, found before
  // any reader takes memory for it.
  if (const int64_t left = vxfiles::bytes_left(unit); left >= 0 && least_data_bytes(dtype, storage, ndim, dims) > left)
    return damaged(unit, errmes, "E--END OF FILE DURING READ");
  if (blank_leads) *blank_leads = r.blank_leads();
  if (backspace) {
    vxbsp(unit, v2flag ? nskip + 8 : 1, errmes);
    if (vx::isE(errmes)) return step::below;
  }
  return step::ok;
}

}  // namespace

namespace {
// rdr2hav2, which also tells whether the description's lead fields were
// blank (see read_description).
void describe(int32_t unit, fstr dtype, fstr storage, int32_t dimcap, int32_t& ndim, std::span<int32_t> dims,
              fstr longname, std::string_view expected, int32_t allowlong, int32_t backspace, int32_t& v2flag,
              vxbas1::haextrainfo& extra, fstr errmes, bool* blank_leads) {
  const step s = read_description(unit, dtype, storage, dimcap, ndim, dims, longname, expected, allowlong, backspace,
                                  v2flag, extra, errmes, blank_leads);
  if (s == step::ok) return;
  if (!vx::rtrim(expected).empty()) vxtowe("t", 0, "x", "Error when header is: " + std::string(vx::rtrim(expected)));
  if (s == step::here)
    peretm(rdname, errmes);
  else
    peret(rdname);
}
}  // namespace

void rdr2hav2(int32_t unit, fstr dtype, fstr storage, int32_t dimcap, int32_t& ndim, std::span<int32_t> dims,
              fstr longname, std::string_view expected, int32_t allowlong, int32_t backspace, int32_t& v2flag,
              vxbas1::haextrainfo& extra, fstr errmes) {
  describe(unit, dtype, storage, dimcap, ndim, dims, longname, expected, allowlong, backspace, v2flag, extra, errmes,
           nullptr);
}

bool ha::description_sound(std::string_view dtype, std::string_view storage, int32_t ndim,
                           std::span<const int32_t> dims) {
  return ndim >= 1 && ndim <= 7 && static_cast<int64_t>(dims.size()) >= std::min(ndim, 2) &&
         !fault_of_type(vx::padded(dtype, 2), vx::padded(storage, 4), ndim, dims);
}

void rdr2ha(int32_t unit, fstr dtype, fstr storage, int32_t dimcap, int32_t& ndim, std::span<int32_t> dims,
            fstr longname, fstr errmes) {
  int32_t v2 = 0;
  vxbas1::haextrainfo extra;
  rdr2hav2(unit, dtype, storage, dimcap, ndim, dims, longname, " ", 0, 0, v2, extra, errmes);
  vx::passup(errmes, "RDR2HA");
}

void getnextheaderon4bfile(int32_t unit, int32_t allowlong, int32_t& found, fstr header, int32_t& count, int32_t& eof,
                           fstr errmes) {
  constexpr std::string_view name = "GetNextHeaderOn4BFile";
  header.fill();
  found = 0;
  eof = 0;
  count = 0;
  int32_t mark = 0;
  vxbas1::getvxishafile(unit, mark, errmes);
  if (vx::passup(errmes, name)) return;
  // A scan that starts at the end of what the index of the file knows adds
  // what it reads to it.
  const ha::header_index* ix = ha::find_index(unit, mark);
  const int64_t from = ix ? vxfiles::position(unit) : -1;
  const bool extend = ix && from == ix->covered();
  // The index, when it knows the file up to WHERE (the records with blank
  // lead fields read on the way are known as they are read).
  const auto known = [&](int64_t where) -> ha::header_index* {
    ha::header_index* now = ha::find_index(unit, mark);
    return now && now->covered() == where ? now : nullptr;
  };
  int64_t at = from;
  bool any = false;
  std::string lead;
  for (;;) {
    if (extend) at = vxfiles::position(unit);
    const int32_t ios = vxfiles::read_record_head(unit, 4, lead);
    if (ios == vxfiles::ios_eof) {
      eof = 1;
      if (extend && any)
        if (ha::header_index* now = known(at)) now->reach(vxfiles::position(unit), vxbas1::st.tfilpb.view());
      return;
    }
    if (ios != 0) return (void)vx::runs::read_failed(unit, ios, vx::runs::read_report::common, name, errmes);
    any = true;
    vxbas1::st.tfilpb = lead;
    if (!vx::rtrim(lead).empty()) break;
  }
  const int64_t after_record = extend ? vxfiles::position(unit) : 0;
  const std::string first = vx::padded(vxbas1::st.tfilpb.view(), 40);
  header.set(vxbas1::st.tfilpb);
  found = 1;
  ha::found_header(unit, header.view());
  if (!mark) {
    if (extend)
      if (ha::header_index* now = known(at))
        now->add({at, after_record, after_record, lead, first, std::string(vxbas1::st.tfilpb.view())});
    return;
  }

  vx::ftext dtype(2), storage(4), longname(1024);
  int32_t ndim = 0, v2 = 0;
  std::array<int32_t, 7> dims{};
  vxbas1::haextrainfo extra;
  bool blank_leads = false;
  describe(unit, dtype, storage, 7, ndim, dims, longname, " ", allowlong, 0, v2, extra, errmes, &blank_leads);
  if (vx::passup(errmes, name)) return;
  count = 1;
  const auto remember = [&](std::string_view full) {
    if (!extend || !blank_leads) return;
    if (ha::header_index* now = known(at))
      now->add({at, after_record, vxfiles::position(unit), lead, vx::padded(full, 40),
                std::string(vxbas1::st.tfilpb.view())});
  };
  if (!v2) return remember(first);
  header.set(extra.header);
  if (vx::rtrim(header.view()).empty()) return ha::damaged(unit, errmes, "E-INVALID HEADER: ALL BLANKS", name);
  ha::found_header(unit, header.view());
  if (!allowlong && zpsll(extra.header) > ha::header_max_v1) {
    long_header_message(extra.header, "\\n    which supports Version 2 header arrays.", 0, errmes);
    if (vx::passup(errmes, name)) return;
    return vx::fail(errmes, "E-Header too long for this software version", name);
  }
  count = extra.recordsafterfirst + 1;
  remember(extra.header.view());
}

namespace {

// How far the index of the file on the unit takes a search.
enum class skimmed {
  nothing,  // it knows nothing from the unit's position on
  passed,   // the header is none of those it knows from there: the unit is at the end of what it knows
  found,    // the header, the unit just after its header record
};

// Looks for the header WANT (40 characters) among the headers that the
// index knows from the unit's position on, leaving the unit and what a
// scan sets (the lead field read last, the header found last) as the scan
// that it spares would.  The header record found is read again; when it is
// not what the index says (the file was changed from outside), the index
// is dropped and the unit put back.
skimmed skim(int32_t unit, std::string_view want) {
  const int32_t mark = ha::mark_of(unit);
  const ha::header_index* ix = mark < 0 ? nullptr : ha::find_index(unit, mark);
  if (!ix) return skimmed::nothing;
  const int64_t from = vxfiles::position(unit);
  if (from < 0 || from >= ix->covered()) return skimmed::nothing;
  const std::vector<ha::indexed_header>& hs = ix->headers();
  const std::size_t first = ix->first_from(from);
  for (std::size_t k = first; k < hs.size(); ++k) {
    if (!iccheq(want, hs[k].name)) continue;
    const ha::indexed_header h = hs[k];
    std::string lead;
    if (vxfiles::seek(unit, h.pos) == 0 && vxfiles::read_record_head(unit, 4, lead) == 0 && lead == h.head &&
        vxfiles::position(unit) == h.after_record) {
      vxbas1::st.tfilpb = h.lead;
      ha::found_header(unit, h.name);
      return skimmed::found;
    }
    vxfiles::keep_notes(unit, nullptr);
    vxfiles::seek(unit, from);
    return skimmed::nothing;
  }
  const int64_t end = ix->covered();
  const std::string lead = ix->last_lead();
  const std::string last = first < hs.size() ? hs.back().name : std::string();
  if (vxfiles::seek(unit, end) != 0) return skimmed::nothing;
  vxbas1::st.tfilpb = lead;
  if (!last.empty()) ha::found_header(unit, last);
  return skimmed::passed;
}

}  // namespace

void ps4bfs(int32_t unit, std::string_view header, int32_t& found, fstr errmes) {
  constexpr std::string_view name = "PS4BFS";
  found = 0;
  if (vx::rtrim(header).empty()) return vx::interr(errmes, "E-INVALID HEADER: ALL BLANKS", name);
  const std::string want = vx::padded(header, 40);
  if (const int32_t mark = ha::mark_of(unit); mark >= 0) ha::index_of(unit, mark);
  vx::ftext got(40);
  for (int pass = 1;;) {
    if (skim(unit, want) == skimmed::found) {
      found = 1;
      return;
    }
    int32_t fnd = 0, count = 0, eof = 0;
    getnextheaderon4bfile(unit, 1, fnd, got, count, eof, errmes);
    if (vx::passup(errmes, name)) return;
    if (eof) {
      vxrew(unit, errmes);
      if (vx::passup(errmes, name)) return;
      if (pass++ == 1) continue;
      vxrew(unit, errmes);
      vx::passup(errmes, name);
      return;
    }
    if (iccheq(want, got)) {
      vxbsp(unit, count, errmes);
      if (vx::passup(errmes, name)) return;
      found = 1;
      return;
    }
  }
}

void fndarr(int32_t unit, std::string_view header, fstr dtype, int32_t& d1, int32_t& d2, fstr longname, int32_t& found,
            fstr errmes) {
  constexpr std::string_view name = "FNDARR";
  found = 0;
  if (vx::rtrim(header).empty()) return vx::fail(errmes, "E-HEADER CANNOT BE ALL BLANKS", name);
  ps4bfs(unit, header, found, errmes);
  if (vx::passup(errmes, name) || !found) return;
  found = 0;
  vx::ftext storage(4);
  int32_t ndim = 0, v2 = 0;
  std::array<int32_t, 7> dims{};
  vxbas1::haextrainfo extra;
  rdr2hav2(unit, dtype, storage, 7, ndim, dims, longname, header, header.size() >= 40 ? 1 : 0, 0, v2, extra, errmes);
  if (vx::passup(errmes, name)) return;
  const bool c1 = vx::same(dtype, "1C");
  if (c1 || vx::same(dtype, "2I") || vx::same(dtype, "2R")) {
    if (!vx::same(storage, "FULL")) {
      vxtun(unit);
      return vx::fail(errmes, "E-UNEXPECTED STORAGE METHOD", name);
    }
  } else {
    vxtun(unit);
    return vx::fail(errmes, "E-UNEXPECTED DATA TYPE", name);
  }
  d1 = dims[0];
  d2 = dims[1];
  if (d1 < 0 || d2 < (c1 ? 1 : 0)) return vx::fail(errmes, "E-UNEXPECTED SIZE OF DATA", name);
  vxbsp(unit, extra.recordsafterfirst + 1, errmes);
  if (vx::passup(errmes, name)) return;
  found = 1;
}

bool ha::header_not_found(int32_t unit, std::string_view header, std::string_view name, fstr errmes) {
  vxto1("\\n There is no header '%s' on the file.", header, 0, errmes);
  if (vx::passup(errmes, name)) return false;
  vxtun(unit);
  vx::fail(errmes, "E-HEADER NOT FOUND", name);
  return false;
}
