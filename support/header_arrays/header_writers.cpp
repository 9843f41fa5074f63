/*
 * Writes arrays as Header Array headers: a header record, a description of version 1 or 2, for
 * "RE" data a set record with element blocks, then the data. The real-array entries meet in
 * put_header, which keeps that order and takes the data step as a callback; a copying call
 * bypasses it. Set information is gone through twice, first to count and measure, because the
 * description stores those figures ahead of the set record, then to write. The version picked for
 * the description sets the field widths of the set records. Failures travel in ERRMES, to which
 * the callers add their trace names.
 */
#include "header_arrays/header_writers.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "header_arrays/counted_records.h"
#include "header_arrays/header_index.h"
#include "header_arrays/header_listing.h"
#include "header_arrays/header_search.h"
#include "header_arrays/record_runs.h"
#include "run_frame/arrays.h"
#include "run_frame/binary_fields.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"

using ha::dims7;
using vx::fstr;

namespace {

// Significant length, 1 for an all-blank or empty text.
int32_t siglen(std::string_view s) { return std::max(1, zpsll(s)); }

// Significant length of a name held at `held` characters.
int32_t held_len(std::string_view s, int32_t held) {
  // The text is cut to the held width before it is measured, so a longer name counts as at most
  // `held` and a blank one as 1.
  return siglen(s.substr(0, std::min(s.size(), static_cast<std::size_t>(held))));
}

// Element k of a text array, or blank beyond it.
std::string_view elem(const vx::TextArr* a, int64_t k) {
  // K counts from 1. A null array or a position outside it gives an empty text, which callers
  // treat as blank, so no separate bounds check is needed where names are compared or written.
  if (a == nullptr || k < 1 || k > a->size()) return {};
  return (*a)(k);
}

// Only the first character of a STELST entry counts; an empty entry gives a blank, which
// writeseteltinfo refuses when element information is asked for.
char writers_letter(const vx::TextArr* a, int64_t k) {
  const std::string_view s = elem(a, k);
  return s.empty() ? ' ' : s[0];
}

}  // namespace

// Writes the header record and its description, and hands back in VERSION the format chosen, which
// the caller needs for the set records. The lengths are tested first against the version-1 limits;
// the policy letter then settles the version. All checks come before the first record, so a
// refused header leaves nothing on the unit.
void writer2ha7(int32_t unit, std::string_view header, std::string_view dtype, std::string_view storage,
                std::string_view longname, int32_t ndim, const dims7& d, int32_t nsetel, int32_t nelt, int32_t snl,
                int32_t enl, int32_t cnl, int32_t& version, fstr errmes) {
  constexpr std::string_view name = "WriteR2HA7";
  if (ndim != 2 && ndim != 7) return vx::interr(errmes, "E-Unexpected NumDimToWrite", name);
  const int32_t hl = siglen(header);
  const int32_t lnl = siglen(longname);

  std::string_view reason;
  if (hl > ha::header_max_v1)
    reason = "header is too long";
  else if (lnl > ha::longname_max_v1)
    reason = "long name is too long";
  else if (snl > ha::name_len_v1)
    reason = "one set name is too long";
  else if (enl > ha::name_len_v1)
    reason = "one set element name is too long";

  // When everything fits, 'a' still takes version 2 while 'n' and 'y' take version 1. When
  // something is too long, 'n' refuses. Example: a 12-character header gives version 2 under 'y'
  // and an error under 'n'.
  const char policy = vxbas1::st.writehav2char;
  if (reason.empty()) {
    if (policy == 'a')
      version = 2;
    else if (policy == 'n' || policy == 'y')
      version = 1;
    else
      return vx::interr(errmes, std::string("E-Unexpected value of WriteHAV2Char: ") + policy, name);
  } else if (policy == 'n') {
    vxto1("\\%\\% Cannot write this header since %t.", reason, 0, errmes);
    if (vx::passup(errmes, name)) return;
    return vx::fail(errmes, "E-Cannot write version 2 header here", name);
  } else {
    version = 2;
  }

  const int32_t hmax = version == 1 ? ha::header_max_v1 : ha::header_max_v2;
  const int32_t lmax = version == 1 ? ha::longname_max_v1 : ha::longname_max_v2;
  if (hl > hmax) return vx::fail(errmes, "E-Header too long", name);
  if (lnl > lmax) return vx::fail(errmes, "E-LongName too long", name);
  // A reader tells a header record from a description record by its non-blank lead field, so a
  // header with four leading blanks could not be found again even if text follows them.
  const std::string_view lead4 = header.substr(0, std::min<std::size_t>(header.size(), std::min(hl, 4)));
  if (vx::rtrim(lead4).empty()) return vx::fail(errmes, "E-First 4 characters in header are blank", name);

  int32_t bytes = 4;
  if (version == 2) {
    if (vx::same(dtype, "1C"))
      bytes = 1;
    else if (!vx::same(dtype, "RE") && !vx::same(dtype, "RL") && !vx::same(dtype, "2R") && !vx::same(dtype, "2I"))
      return vx::interr(errmes, "E-Unexpected DataType: " + std::string(dtype), name);
  }

  // The index of the file learns of the header once its description is
  // written: a file written from its top is indexed from the start.
  const int64_t at = vxfiles::position(unit);
  const int32_t mark = ha::mark_of(unit);
  if (at == 0 && mark >= 0) ha::index_of(unit, mark);
  std::array<int32_t, 7> extents{};
  for (int i = 1; i <= ndim; ++i) extents[static_cast<std::size_t>(i - 1)] = d(i);
  // Only a description that a scan would accept goes into the index, so that the index and a scan
  // of the file agree on which headers exist.
  const bool sound = ha::description_sound(dtype, storage, ndim, extents);
  const auto described = [&](int32_t count, std::string_view full) {
    if (ha::header_index* ix = ha::find_index(unit, mark); ix && sound) ix->described(at, count, full);
  };

  auto put = [&](const vx::recbuf& r) { return vx::runs::write(unit, r.bytes(), name, errmes); };
  vx::recbuf r;
  // The header record holds four characters in both versions; a longer header appears in full only
  // in R5. LONG_NAME_HEADER thus starts with a record "LONG".
  r.text(header, 4);
  if (!put(r)) return;

  r.clear();
  r.text(ha::blank_lead);
  if (version == 1) {
    r.text(dtype, 2);
    r.text(storage, 4);
    r.text(longname, 70);
    r.i32(ndim);
    for (int i = 1; i <= ndim; ++i) r.i32(d(i));
    // The index is told only after the last description record is written, so a failed write
    // leaves no entry for a half-written header.
    if (put(r)) described(1, vx::padded(header, 4));
    return;
  }
  // R1: the version marker in place of the data type.
  r.text("02");
  r.text(storage, 4);
  r.text(longname, 70);
  // These two numbers sit where version 1 has the number of dimensions and the extent, so R1 has
  // the shape of a version-1 description with one dimension of extent 2.
  r.i32(1);
  r.i32(2);
  if (!put(r)) return;
  // These lengths tell a reader how wide the later names are: HL and LNL size the texts of R5 and
  // R7, and SNL, ENL and CNL the names in the set record and blocks. They must match the widths
  // that writeseteltinfo uses.
  const std::array<int32_t, 6> r2{5, hl, lnl, snl, enl, cnl};
  r.clear();
  r.text(ha::blank_lead);
  for (int32_t v : r2) r.i32(v);
  if (!put(r)) return;
  r.clear();
  r.text(ha::blank_lead);
  r.i32(1);
  r.i32(2);
  r.i32(nsetel);
  r.i32(nelt);
  if (!put(r)) return;
  r.clear();
  r.text(ha::blank_lead);
  r.i32(0);
  r.i32(1);
  if (!put(r)) return;
  r.clear();
  r.text(ha::blank_lead);
  r.text(header, static_cast<std::size_t>(hl));
  if (!put(r)) return;
  r.clear();
  r.text(ha::blank_lead);
  r.text(dtype, 2);
  r.text(storage, 4);
  r.i32(ndim);
  // The real type, storage and extents stand here, since R1 gave up its type field to the marker.
  for (int i = 1; i <= ndim; ++i) r.i32(d(i));
  if (!put(r)) return;
  r.clear();
  r.text(ha::blank_lead);
  r.text(longname, static_cast<std::size_t>(lnl));
  if (!put(r)) return;
  r.clear();
  r.text(ha::blank_lead);
  r.i32(bytes);
  // Eight is the number of records R1 to R8 just written, and must change with them.
  if (put(r)) described(8, header.substr(0, static_cast<std::size_t>(hl)));
}

void writer2ham(int32_t unit, std::string_view header, std::string_view dtype, std::string_view storage,
                std::string_view longname, int32_t d1, int32_t d2, int32_t& version, fstr errmes) {
  // For two-dimensional data without sets: no element blocks or names are announced, and the name
  // lengths are the version-1 width of 12.
  writer2ha7(unit, header, dtype, storage, longname, 2, ha::seven({d1, d2}), 0, 0, 12, 12, 12, version, errmes);
  vx::passup(errmes, "WriteR2HAM");
}

// Checks the set information and works out NSETEL, NELT, SNL and ENL; with WRITEFLAG it goes on to
// write the set record and element blocks. VERSION matters only for the writing, so a measuring
// call may pass either. Both calls must get the same DIMS and SI, or the description would
// disagree with the records that follow it.
void writeseteltinfo(int32_t unit, std::string_view header, int32_t version, const dims7& dims, const ha::setinfo& si,
                     int32_t writeflag, int32_t& nsetel, int32_t& nelt, int32_t& snl, int32_t& enl, fstr errmes) {
  constexpr std::string_view name = "WriteSetEltInfo";
  const int32_t acdim = si.acdim;
  if (acdim < 0 || acdim > 7) return vx::interr(errmes, "E-Unexpected ACDIM", name);
  // The set record names only the first ACDIM dimensions, so a later one with more than one entry
  // would have no set to describe it.
  if (si.dimflag)
    for (int i = acdim + 1; i <= 7; ++i)
      if (dims(i) > 1) return vx::interr(errmes, "E-ACDIM,ARDIM problem", name);
  // The caller's arrays must hold what is taken from them.
  const auto short_of = [](const vx::TextArr* a, int64_t n) { return n > 0 && (a == nullptr || a->size() < n); };
  if (short_of(si.stname, acdim) || short_of(si.stelst, acdim) || static_cast<int64_t>(si.argint.size()) < acdim ||
      (si.eltflag && static_cast<int64_t>(si.elad.size()) < acdim) ||
      (si.mmel > 0 && si.stel != nullptr && si.stel->size() < si.mmel))
    return vx::interr(errmes, "E-Set information arrays too short", name);

  nsetel = 0;
  nelt = 0;
  snl = 1;
  enl = 1;
  int32_t nfix = 0;
  // Both arrays are indexed from 1 to 7 and leave slot 0 unused. MARKED notes the arguments whose
  // elements get a block of their own, FIXPOS the places in STEL of the fixed elements, in
  // argument order.
  std::array<bool, 8> marked{};
  std::array<int32_t, 8> fixpos{};
  for (int i = 1; i <= acdim; ++i) snl = std::max(snl, held_len(elem(si.stname, i), ha::name_len_v2));

  const auto elad = [&](int i) { return vx::at1(si.elad, i); };
  const auto bad_elad = [&](int i) {
    vx::ftext st(70);
    vxto2("I=%i, ELAD(I)=%i, HEADER=\"%t\", STNAME(I)=\"%t\"", "\\x", header, elem(si.stname, i), i, elad(i), st);
    vxto1("MMEL=%i", " ", si.mmel, st);
    vx::interr(errmes, "E-Unexpected ELAD", name);
  };
  const auto name40 = [](std::string_view s) { return vx::padded(s, ha::name_len_v2); };

  if (si.eltflag) {
    for (int i = 1; i <= acdim; ++i) {
      const char st = writers_letter(si.stelst, i);
      if (st == 'k' || st == 'u') {
        // A known set's elements must lie inside STEL.
        if (st == 'k' && dims(i) > 0 && (elad(i) < 1 || int64_t{elad(i)} + dims(i) - 1 > si.mmel || si.stel == nullptr))
          return bad_elad(i);
        // A set used by two arguments gets one block. With "REG" of 3 elements on arguments 1 and
        // 2, both 'k', argument 1 adds 1 to NSETEL and 3 to NELT, and argument 2 adds nothing.
        // Names are compared at 40 characters without regard to case.
        bool repeat = false;
        const std::string seti = name40(elem(si.stname, i));
        for (int j = 1; j < i && !repeat; ++j) {
          const char sj = writers_letter(si.stelst, j);
          if ((sj != 'k' && sj != 'u') || !iccheq(seti, name40(elem(si.stname, j)))) continue;
          if (dims(i) != dims(j)) {
            vxto2("\\n \\%\\% Two arguments corresponding to set \"%t\" have",
                  "\\n    different sizes, namely %i and %i.\\n%t", seti, "    That is not allowed.", dims(j), dims(i),
                  errmes);
            if (vx::passup(errmes, name)) return;
            return vx::fail(errmes, "E-Size mismatch for arguments over same set", name);
          }
          // Element names can be compared only when both arguments are 'k'; a 'u' argument has its
          // size checked but supplies no elements, so it neither gets a block nor suppresses one.
          if (st != 'k' || sj != 'k') continue;
          for (int32_t t = 0; t < dims(i); ++t) {
            if (iccheq(name40(elem(si.stel, elad(j) + t)), name40(elem(si.stel, elad(i) + t)))) continue;
            vxto2("\\n \\%\\% Sets corresponding to arguments number %i and %i",
                  "\\n   are both called \"%t\". But the sets over which these\\n%t", seti,
                  "   arguments range have different elements.", j, i, errmes);
            if (vx::passup(errmes, name)) return;
            return vx::fail(errmes, "E-Set has different elements in 2 places", name);
          }
          repeat = true;
        }
        if (st == 'k' && !repeat) {
          marked[static_cast<std::size_t>(i)] = true;
          ++nsetel;
          nelt += dims(i);
          for (int32_t t = 0; t < dims(i); ++t)
            enl = std::max(enl, held_len(elem(si.stel, elad(i) + t), ha::name_len_v2));
        }
      } else if (st == 'e') {
        // A single fixed element counts in NELT but not in NSETEL: its name goes into the set
        // record itself, not into a block.
        ++nfix;
        ++nelt;
        if (elad(i) < 1 || elad(i) > si.mmel || si.stel == nullptr) return bad_elad(i);
        fixpos[static_cast<std::size_t>(nfix)] = elad(i);
        enl = std::max(enl, held_len(elem(si.stel, elad(i)), ha::name_len_v2));
      } else {
        return vx::interr(errmes, std::string("E-Unexpected STELST ") + st, name);
      }
    }
  }
  // A measuring call ends here with its four results set and nothing written.
  if (!writeflag) return;

  // The set record.
  const int32_t held = version == 1 ? ha::name_len_v1 : ha::name_len_v2;
  // Version 1 uses its fixed width for all names; version 2 packs them to the longest one found.
  // With set names "REG" and "COMM" the width is 12 in version 1 and 4 in version 2.
  const std::size_t wc = static_cast<std::size_t>(version == 1 ? held : held_len(si.coefname, held));
  const std::size_t ws = static_cast<std::size_t>(version == 1 ? held : snl);
  const std::size_t we = static_cast<std::size_t>(version == 1 ? held : enl);
  vx::recbuf r;
  r.text(ha::blank_lead);
  r.i32(nsetel);
  r.i32(si.dimflag ? 1 : 0);
  r.i32(acdim);
  r.text(si.coefname, wc);
  r.i32(si.eltflag ? 1 : 0);
  for (int i = 1; i <= acdim; ++i) r.text(elem(si.stname, i), ws);
  for (int i = 1; i <= acdim; ++i) r.text(std::string(1, writers_letter(si.stelst, i)));
  for (int i = 1; i <= acdim; ++i) r.i32(vx::at1(si.argint, i));
  r.i32(nfix);
  // The fixed elements follow in the order of their 'e' arguments, which is how a reader can pair
  // them with the letters written above.
  for (int k = 1; k <= nfix; ++k) r.text(elem(si.stel, fixpos[static_cast<std::size_t>(k)]), we);
  if (!vx::runs::write(unit, r.bytes(), name, errmes)) return;

  // The element blocks, from a copy of their names held at 12 or 40
  // characters.
  int32_t blocks = 0;
  if (si.eltflag && acdim > 0) {
    int32_t mmrlch = 0;
    vxbnf1("mmrlch", mmrlch, errmes);
    if (vx::passup(errmes, name)) return;
    int64_t total = 0;
    for (int i = 1; i <= acdim; ++i)
      if (marked[static_cast<std::size_t>(i)]) total += dims(i);
    vx::TextArr work;
    // At least one element is allocated, so that a block of an empty set still has a valid array
    // to point into.
    if (work.allocate(std::max<int64_t>(total, 1), static_cast<std::size_t>(held)) != 0) {
      vxaerr(1, errmes);
      return peretm(name, errmes);
    }
    int64_t at = 0;
    for (int i = 1; i <= acdim; ++i) {
      if (!marked[static_cast<std::size_t>(i)]) continue;
      for (int32_t t = 0; t < dims(i); ++t) work(at + 1 + t).set(elem(si.stel, elad(i) + t));
      // An empty set starts at 1, because AT + 1 may lie past the end: after a first set of 3
      // names and no others, it would be 4 in an array of 3.
      const int32_t start = dims(i) > 0 ? static_cast<int32_t>(at + 1) : 1;
      xmpwcb(unit, static_cast<int32_t>(work.size()), work, start, dims(i), static_cast<int32_t>(we), mmrlch,
             ha::blank_lead, errmes);
      if (vx::passup(errmes, name)) return;
      at += dims(i);
      // An empty set is counted too, as it was in NSETEL, so the check below holds for it.
      ++blocks;
    }
  }
  tsteqi(blocks, nsetel, "E 1 160", errmes);
  vx::passup(errmes, name);
}

namespace {

// The header record, the description, the set information of an "RE"
// header (REFLAG set) and then the data records that DATA writes, in
// storage "SPSE" (SPARSE) or "FULL"; the echo of the header written.
template <class Data>
void put_header(int32_t unit, std::string_view header, const dims7& d, bool sparse, int32_t reflag,
                const ha::setinfo& si, std::string_view longname, int32_t echo, std::string_view name, fstr errmes,
                Data data) {
  const std::string_view dtype = reflag ? "RE" : "RL";
  const std::string_view storage = sparse ? "SPSE" : "FULL";
  int32_t nsetel = 0, nelt = 0, snl = 1, enl = 1, version = 0;
  if (reflag) {
    // The measuring pass runs before any record is written, so bad set information is refused with
    // the unit untouched. The version is not known yet and the 1 passed has no effect on the
    // figures.
    writeseteltinfo(unit, header, 1, d, si, 0, nsetel, nelt, snl, enl, errmes);
    if (vx::passup(errmes, name)) return;
  }
  const int32_t cnl = held_len(si.coefname, ha::name_len_v2);
  writer2ha7(unit, header, dtype, storage, longname, 7, d, nsetel, nelt, snl, enl, cnl, version, errmes);
  if (vx::passup(errmes, name)) return;
  if (reflag) {
    // VERSION now holds what writer2ha7 chose, so the name widths agree with the description
    // already on the file.
    writeseteltinfo(unit, header, version, d, si, 1, nsetel, nelt, snl, enl, errmes);
    if (vx::passup(errmes, name)) return;
  }
  if (sparse && vxbas1::st.echosparseheaderreadswrites) {
    vxto1(" [Writing sparse header \"%t\".]", header, 0, errmes);
    if (vx::passup(errmes, name)) return;
  }
  if (!data()) return;
  // The data records must be out before success is echoed; a failed flush returns without the
  // echo.
  if (!vx::runs::flush(unit, name, errmes)) return;
  if (echo) {
    // The seven extents are passed as one run of memory from d(1), which relies on dims7 holding
    // them contiguously.
    rprwhs("w", "r", 7, std::span<const int32_t>(&d(1), 7), 1, header, 78, errmes);
    vx::passup(errmes, name);
  }
}

}  // namespace

void put7ress(int32_t unit, std::string_view header, const ha::copy_mode& cp, std::span<const float> array,
              const dims7& ld, const dims7& f, const dims7& d, const ha::submaps& sm, int32_t reflag,
              const ha::setinfo& si, std::string_view longname, int32_t echo, fstr errmes) {
  constexpr std::string_view name = "PUT7RESS";
  int32_t numnz = 0;
  // Copy mode hands the array straight to wr7rbss and returns: no header, description or set
  // information is written, and SI, LONGNAME and ECHO are not used.
  if (cp.copy) {
    wr7rbss(unit, "seq", ld, array, f, d, cp, 0, {}, ld, sm, 0, 0, numnz, errmes);
    vx::passup(errmes, name);
    return;
  }
  const ha::copy_mode nocopy{};

  // Storage: "SPSE" when at most the allowed fraction of values is nonzero,
  // the fraction being worked out in single precision as the format's
  // readers expect; never when positions would not fit in 32 bits.
  bool sparse = false;
  if (vxbas1::st.writesparseha) {
    const int64_t size = ha::product(d);
    float s = 1.0f;
    for (int i = 1; i <= 7; ++i) s *= static_cast<float>(d(i));
    if (size <= std::numeric_limits<int32_t>::max()) {
      // This pass comes ahead of the header because the description must name the storage; its
      // result is the nonzero count NUMNZ.
      wr7rbss(unit, "seq", ld, array, f, d, nocopy, 0, {}, ld, sm, 1, 0, numnz, errmes);
      if (vx::passup(errmes, name)) return;
      // The test for zero comes first to keep the division from an empty array, which is stored
      // full. With extents 10 and 10 and 25 nonzero values the fraction is 0.25, so a limit of
      // 0.25 or more gives "SPSE". The last bound matters because a size of 2147483647 passes the
      // integer test but rounds up to 2147483648 in single precision.
      sparse = s != 0.0f && static_cast<float>(numnz) / s <= vxbas1::st.sparsehamaxfraction && s < 2147483648.0f;
    }
  }
  put_header(unit, header, d, sparse, reflag, si, longname, echo, name, errmes, [&] {
    wr7rbss(unit, "seq", ld, array, f, d, nocopy, 0, {}, ld, sm, 0, sparse ? 1 : 0, numnz, errmes);
    return !vx::passup(errmes, name);
  });
}

// Writes "FULL" whatever the sparse settings say, and so makes no counting pass.
void put7rfull(int32_t unit, std::string_view header, std::span<const float> array, const dims7& ld, const dims7& f,
               const dims7& d, int32_t reflag, const ha::setinfo& si, std::string_view longname, int32_t echo,
               fstr errmes) {
  constexpr std::string_view name = "PUT7RFULL";
  put_header(unit, header, d, false, reflag, si, longname, echo, name, errmes, [&] {
    int32_t numnz = 0;
    wr7rbss(unit, "seq", ld, array, f, d, ha::copy_mode{}, 0, {}, ld, ha::submaps{}, 0, 0, numnz, errmes);
    return !vx::passup(errmes, name);
  });
}

// Writes "SPSE" from pairs the caller already has, however many there are, without weighing the
// fraction of nonzero values. An empty list is accepted.
void put7rpairs(int32_t unit, std::string_view header, std::span<const ha::sparse_pair> pairs, const dims7& d,
                int32_t reflag, const ha::setinfo& si, std::string_view longname, int32_t echo, fstr errmes) {
  constexpr std::string_view name = "PUT7RPAIRS";
  const int64_t size = ha::product(d);
  // Positions are 32-bit integers on the file.
  if (size > std::numeric_limits<int32_t>::max())
    return vx::interr(errmes, "E-Array too large for sparse storage", name);
  int32_t last = 0;
  for (const ha::sparse_pair& p : pairs) {
    // Positions must rise strictly from 1 to the size: 2, 5, 5 is refused at the third pair, and 0
    // at the first. Checking here, ahead of put_header, keeps a bad list from leaving a header
    // without its data.
    if (p.pos <= last || p.pos > size) return vx::interr(errmes, "E-Sparse pairs out of order", name);
    last = p.pos;
  }
  put_header(unit, header, d, true, reflag, si, longname, echo, name, errmes,
             [&] { return ha::write_sparse_pairs(unit, pairs, name, errmes); });
}

void put7re(int32_t unit, std::string_view header, std::span<const float> array, const dims7& ld, const dims7& f,
            const dims7& d, int32_t reflag, const ha::setinfo& si, std::string_view longname, int32_t echo,
            fstr errmes) {
  // The default copy mode and submaps select the plain path of put7ress, which still chooses
  // between full and sparse storage.
  put7ress(unit, header, ha::copy_mode{}, array, ld, f, d, ha::submaps{}, reflag, si, longname, echo, errmes);
  vx::passup(errmes, "PUT7RE");
}

void put7r(int32_t unit, std::string_view header, std::span<const float> array, const dims7& ld, const dims7& f,
           const dims7& d, std::string_view longname, int32_t echo, fstr errmes) {
  // REFLAG 0 makes the type "RL" and skips both set passes, so the empty setinfo is enough.
  put7re(unit, header, array, ld, f, d, 0, ha::setinfo{}, longname, echo, errmes);
  vx::passup(errmes, "PUT7R");
}
