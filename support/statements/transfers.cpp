#include "statements/transfers.h"

#include <algorithm>

#include <string>

#include "data_files/current_files.h"
#include "header_arrays/copy_close.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/header_listing.h"
#include "header_arrays/matrices_read.h"
#include "model_tables/aux_open.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/outside_input.h"
#include "run_frame/strings.h"
#include "run_frame/unit_pool.h"
#include "statements/statement_records.h"
#include "statements/subsets.h"

namespace {

using vx::fstr;
constexpr std::string_view zgtrhd_name = "ZGTRHD";

// A header name as the comparisons take it: cut or padded to 40 characters.
std::string field40(std::string_view h) {
  std::string s(h.substr(0, std::min<std::size_t>(40, h.size())));
  s.resize(40, ' ');
  return s;
}

bool same_header(std::string_view a, std::string_view b) { return iccheq(field40(a), field40(b)); }

// Does any entry k of the table have FILE(k) = F and HEAD(k) = H (a blank
// HEAD, when SKIP_BLANK, never matches)?
bool listed(int32_t n, const vx::Arr1<int32_t>& file, const vx::TextArr& head, int32_t f, std::string_view h,
            bool skip_blank) {
  const int64_t m = std::min<int64_t>({n, file.size(), head.size()});
  for (int64_t k = 1; k <= m; ++k) {
    if (file(k) != f) continue;
    if (skip_blank && vx::rtrim(head(k)).empty()) continue;
    if (same_header(head(k), h)) return true;
  }
  return false;
}

// Opens the write file FLN2 (version WRFSNO) on WRUN unless it is current.
bool open_destination(int32_t fln2, vx::run_values& rv, fstr errmes) {
  using kxinc5::st;
  if (fln2 != rv.lfnowr) {
    zgcfn(st.mmnfl, st.afn, fln2, rv.wrfsno, errmes);
    if (vx::passup(errmes, zgtrhd_name)) return false;
    zgcofl(st.afn(kxinc5::afv(fln2, rv.wrfsno)), rv.wrun, rv.lfnowr, std::string_view(&rv.lffowr, 1), "w",
           st.flfm(fln2), fln2, rv.wrfsno, st.mmnfl, st.afs, 0, errmes);
    if (vx::passup(errmes, zgtrhd_name)) return false;
    rv.lffowr = st.flfm(fln2)[0];
  }
  return true;
}

// A TRANSFER record of the model, read from the Auxiliary Statement file:
// its IfHeaderExists letter is "y" or "n", and the transfer is one of those
// of the Auxiliary Table file (headers TRF1, TRF2, TRHD and TRIH).  The
// record does not carry its transfer's number, so that a record that
// another transfer of the table matches cannot be told from its own.
bool model_transfer_ok(const vx::transfer_record& r, fstr errmes) {
  using kxinc5::st;
  if (r.ifheaderexists != 'y' && r.ifheaderexists != 'n') {
    vx::damaged_input(errmes, "E-Unexpected IFHEADEREXISTS", zgtrhd_name);
    return false;
  }
  const int64_t n =
      std::min<int64_t>({st.numtr, st.trfln1.size(), st.trfln2.size(), st.trhd.size(), st.trifheaderexists.size()});
  const vx::TextArr &hd = st.trhd, &ih = st.trifheaderexists;
  for (int64_t t = 1; t <= n; ++t)
    if (st.trfln1(t) == r.fln1 && st.trfln2(t) == r.fln2 && hd(t) == r.trhead.view() &&
        ih(t).substr(0, 1) == std::string_view(&r.ifheaderexists, 1))
      return true;
  vx::aux_files_disagree("The transfer of \"" + std::string(r.trhead.view()) + "\" from file " + vx::itoa(r.fln1) +
                             " to file " + vx::itoa(r.fln2) + " is none of those of the table",
                         "TRHD", errmes, "E-Unexpected TRANSFER", zgtrhd_name);
  return false;
}

}  // namespace

void zgtrhd(std::string_view caller, vx::run_values& rv, fstr errmes) {
  using kxinc5::st;
  const vx::record_source src{rv.axsun, vx::runs::read_report::common, zgtrhd_name};
  if (caller.substr(0, std::min<std::size_t>(2, caller.size())) == "zg") {
    vx::ftext actp(2);
    if (!vx::read_tag(src, actp, errmes)) return;
    if (actp.view() != "tr") return vx::damaged_input(errmes, "E-Expected TR", zgtrhd_name);
  }
  vx::transfer_record r;
  if (!vx::read_transfer_record(src, r, errmes)) return;
  const int32_t fln1 = r.fln1, fln2 = r.fln2;
  if (vx::reading_outside_input() && !model_transfer_ok(r, errmes)) return;
  // Logical file numbers index the file tables: within 1..MMNFL.
  if (fln1 <= 0 || fln1 > st.mmnfl) return vx::damaged_input(errmes, "E-FLN1 problem", zgtrhd_name);
  const bool upd = fln2 == -fln1;
  if ((fln2 <= 0 && !upd) || fln2 > st.mmnfl) return vx::damaged_input(errmes, "E-FLN2 problem", zgtrhd_name);

  if (!rv.fstpas || (upd && !rv.doud) || (!upd && !rv.dowr)) return;
  if (cplog1::st.approxrun() != 0 && cplog7::st.noaccrun() == 0) return;

  // The files that the record names must be a header file to read and a
  // new header file to write: a model's record (from the statement file)
  // that names others is that file's damage.
  if (st.flfm(fln1)[0] != 'h') return vx::damaged_input(errmes, "E-FLFM(FLN1) problem", zgtrhd_name);
  if (fln2 > 0) {
    if (st.flfm(fln2)[0] != 'h') return vx::damaged_input(errmes, "E-FLFM(FLN2) problem", zgtrhd_name);
    if (st.fltyp(fln2).view().substr(0, 3) != "new")
      return vx::damaged_input(errmes, "E-FLTYP(FLN2) problem", zgtrhd_name);
  }
  if (st.fltyp(fln1).view().substr(0, 3) != "old")
    return vx::damaged_input(errmes, "E-FLTYP(FLN1) problem", zgtrhd_name);
  const std::string_view head = r.trhead.view();
  const bool unread = head == " % r", unwritten = head == " % w";
  // A blank header is refused whether or not progress is shown; the
  // updated file takes no "unwritten" list.
  if (!upd && vx::rtrim(head).empty()) return vx::interr(errmes, "E-TRHEAD is blank", zgtrhd_name);
  if (upd && unwritten) return vx::interr(errmes, "E-Unexpected TRHEAD for the updated file", zgtrhd_name);

  if (kxinc1::st.echo1) {
    const std::string_view from = vx::rtrim(st.fllnam(fln1));
    const std::string_view to = fln2 > 0 ? vx::rtrim(st.fllnam(fln2)) : std::string_view{};
    const std::string one = "Transferring \"" + std::string(vx::rtrim(head)) + "\"";
    if (!upd && unread) {
      vxto2("Transferring unread from file '%t' to file '%t'", "\\x", from, to, 0, 0, errmes);
    } else if (!upd && unwritten) {
      vxto2("Transferring unwritten from file '%t' to file '%t'", "\\x", from, to, 0, 0, errmes);
    } else if (!upd) {
      vxtog("t", 0, "%s", " from file '%t' to file '%t'", "\\x", one, from, to, 0, 0, 0.0f, 0.0f, errmes);
    } else if (unread) {
      vxto2("Transferring unread from file '%t' to updated file", "\\x", from, " ", 0, 0, errmes);
    } else {
      vxtog("t", 0, "%s", " from file '%t' to updated file", "\\x", one, from, " ", 0, 0, 0.0f, 0.0f, errmes);
    }
    if (vx::passup(errmes, zgtrhd_name)) return;
  }

  if (fln1 != rv.lfnord) {
    zgcfn(st.mmnfl, st.afn, fln1, rv.rdfsno, errmes);
    if (vx::passup(errmes, zgtrhd_name)) return;
    zgcofl(st.afn(kxinc5::afv(fln1, rv.rdfsno)), rv.rdun, rv.lfnord, " ", "r", st.flfm(fln1), fln1, rv.rdfsno, st.mmnfl,
           st.afs, 0, errmes);
    if (vx::passup(errmes, zgtrhd_name)) return;
  }

  int32_t out = rv.wrun;
  if (upd) {
    out = 0;
    vxunit("new", out, errmes);
    if (vx::passup(errmes, zgtrhd_name)) return;
    int32_t ok = 0, positioned = 0;
    opflpn(out, vx::rtrim(st.afn(kxinc5::afv(fln1, 2))), "WRO", "HEADER", ok, errmes);
    if (!vx::isE(errmes) && !ok) vx::fail(errmes, "E-New file not opened", zgtrhd_name);
    if (!vx::isE(errmes)) {
      endseq(out, "header", positioned, errmes);
      if (!vx::isE(errmes) && !positioned) vx::fail(errmes, "E-ENDSEQ failed", zgtrhd_name);
    }
    if (vx::isE(errmes)) {
      vx::ftext e2(70);
      if (ok) clseq(out, "keep", e2);
      vxunit("end", out, e2);
      vx::passup(errmes, zgtrhd_name);
      return;
    }
  } else if (!open_destination(fln2, rv, errmes)) {
    return;
  }

  // The copy; a failure still closes the updated file.
  const auto copy = [&]() -> bool {
    if (!unread && !unwritten) {
      if (r.ifheaderexists == 'y') {
        int32_t found = 0;
        ps4bfsbs(rv.rdun, head, found, errmes);
        if (vx::passup(errmes, zgtrhd_name)) return false;
        if (!found) {
          if (kxinc1::st.echo1) {
            vxto1("[Header \"%t\" does not exist. Nothing to transfer.]", vx::rtrim(head), 0, errmes);
            if (vx::passup(errmes, zgtrhd_name)) return false;
          }
          return true;
        }
      }
      vxtrhd(head, rv.rdun, out, errmes);
      if (vx::passup(errmes, zgtrhd_name)) return false;
      if (upd) ++st.flntru(fln1);
      return true;
    }
    vx::TextArr heads;
    int32_t nhead = 0;
    lsthd2(rv.rdun, 1, 0, "MMHEAD", heads, nhead, errmes);
    if (vx::passup(errmes, zgtrhd_name)) return false;
    if (heads.allocate(nhead < 1 ? 1 : nhead, 40) != 0) {
      vxaerr(5014, errmes);
      peretm(zgtrhd_name, errmes);
      return false;
    }
    lsthd2(rv.rdun, 0, nhead < 1 ? 1 : nhead, "MMHEAD", heads, nhead, errmes);
    if (vx::passup(errmes, zgtrhd_name)) return false;
    for (int32_t k = 1; k <= nhead; ++k) {
      const std::string_view h = heads(k);
      if (vx::to_upper(h[0]) == 'X' && vx::to_upper(h[1]) == 'X') continue;
      if (unread || upd) {
        if (listed(kxinc1::st.numrd, kxinc1::st.rdfln, kxinc1::st.rdhd, fln1, h, false) ||
            listed(st.numst, st.stelfn, st.stelhd, fln1, h, true) ||
            listed(st.numss, st.ssenfn, st.ssenhd, fln1, h, true))
          continue;
      }
      if (!upd && listed(st.numwr, st.wrfln, st.wrhd, fln2, h, false)) continue;
      if (listed(st.numtr, st.trfln2, st.trhd, fln2, h, false)) continue;
      vxtrhd(h, rv.rdun, out, errmes);
      if (vx::passup(errmes, zgtrhd_name)) return false;
      if (upd) ++st.flntru(fln1);
    }
    return true;
  };
  const bool copied = copy();

  if (upd) {
    if (copied) {
      clnwhf(out, "keep", errmes);
    } else {
      vx::ftext e2(70);
      clseq(out, "keep", e2);
    }
    vx::ftext e2(70);
    vxunit("end", out, vx::isE(errmes) ? vx::fstr(e2) : errmes);
    vx::passup(errmes, zgtrhd_name);
    return;
  }
  if (!copied) return;
  // The write file is closed (its headers checked) and reopened at its end.
  clnwhf(rv.wrun, "keep", errmes);
  rv.lfnowr = 0;
  if (vx::passup(errmes, zgtrhd_name)) return;
  open_destination(fln2, rv, errmes);
}

void zgdeac(std::string_view caller, std::string_view actp, int32_t lowmem, vx::run_values& rv, fstr lastactp,
            int32_t& outno, fstr errmes) {
  constexpr std::string_view trace = "ZGDEAC";
  const std::string a(actp.substr(0, std::min<std::size_t>(2, actp.size())));
  const bool zg = caller.substr(0, std::min<std::size_t>(2, caller.size())) == "zg";
  if (zg && a != "ss" && a != "tr") return vx::interr(errmes, "E-CALLER=zg. Unexpected ACTP:" + a, trace);
  if (lowmem) return vx::interr(errmes, "E-Cannot work when LOWMEM is true", trace);
  lastactp.set(a);
  if (a == "ss") {
    int32_t ssno = 0, litsn = 0;
    vx::ftext settp(1), sstp(1);
    zgrssi(rv.axsun, 0, ssno, settp, litsn, sstp, errmes);
    if (vx::passup(errmes, trace)) return;
    outno = ssno;
    if (sstp.view() == "C")
      zgssc("kx", ssno, litsn, "DSSMP", rv, errmes);
    else if (settp.view() == "n")
      zgniss("kx", ssno, rv, errmes);
    else if (settp.view() == "i")
      zgiss("kx", ssno, rv, errmes);
    else
      return vx::interr(errmes, "E-Unexpected SETTP", trace);
  } else if (a == "tr") {
    zgtrhd("kx", rv, errmes);
  } else {
    // SET and READ/WRITE/DISPLAY actions of the extra statements are read
    // by the driver itself in these programs.
    return vx::interr(errmes, "E-Unexpected ACTP", trace);
  }
  vx::passup(errmes, trace);
}
