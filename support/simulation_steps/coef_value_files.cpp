#include "simulation_steps/coef_value_files.h"

#include <algorithm>
#include <span>

#include "command_file/parameters.h"
#include "header_arrays/copy_close.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_writers.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "model_tables/psimmod1.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxrun.h"
#include "statements/value_writer.h"

using vx::fstr;

namespace {

constexpr std::string_view zgwacv_name = "ZGWACV";

// The writers of the top part, each header on the file of UNIT.
struct top_writer {
  int32_t unit;
  fstr errmes;

  // A(1..N) as an N x 1 integer matrix.
  bool ints(std::string_view header, const vx::Arr1<int32_t>& a, int32_t n, std::string_view longname) {
    putim(unit, header, a.span(), static_cast<int32_t>(a.size()), 1, n, 1, longname, errmes);
    return !vx::passup(errmes, zgwacv_name);
  }
  bool one(std::string_view header, int32_t value, std::string_view longname) {
    const vx::Arr1<int32_t> a(1, value);
    return ints(header, a, 1, longname);
  }
  // S(1..N), each string of LEN characters.
  bool texts(std::string_view header, const vx::TextArr& s, int32_t n, int32_t len, std::string_view longname) {
    if (n == 0) {
      // Tables of no entries may not be allocated at all.
      const vx::TextArr none(1, static_cast<std::size_t>(len));
      putcv(unit, header, none, 1, 1, 0, len, longname, errmes);
    } else {
      putcv(unit, header, s, static_cast<int32_t>(s.size()), 1, n, len, longname, errmes);
    }
    return !vx::passup(errmes, zgwacv_name);
  }
};

// The set structure, from "SZUB" to "SSPS".
bool cv_write_sets(top_writer& w) {
  const kxinc5::state& t = kxinc5::st;
  const int32_t nst = t.numst, nss = t.numss;
  // Element names are written up to the last name of the sets whose names
  // are known.
  int32_t e = 0;
  for (int32_t s = 1; s <= nst; ++s)
    if (vx::same(t.stelst(s), "k")) e = std::max(e, t.elad(s) + t.ssz(s) - 1);
  return w.ints("SZUB", t.szub, nst, "SZUB") && w.ints("SSZ ", t.ssz, nst, "SSZ - set sizes") &&
         w.ints("SIST", t.stist, nst, "STIST - intertemporal set start positions") &&
         w.texts("STNM", t.stnm, nst, 12, "STNM - set names") &&
         w.texts("STTP", t.sttp, nst, 1, "STTP - set types: i (intertemporal) or n (non-intertemporal)") &&
         w.texts("STIM", t.stistm, nst, 6, "STISTM - intertemporal set element stems") &&
         w.texts("ELST", t.stelst, nst, 1, "STELST") && w.texts("STLB", t.stlb, nst, 80, "STLB") &&
         w.ints("ELAD", t.elad, nst, "ELAD") && w.texts("STEL", kxinc3::st.stel, e, 12, "STEL") &&
         w.ints("SSMP", kxinc6::st.ssmp, zgtpsi::st.nssmp(), "SSMAP") && w.ints("SSIO", t.ssios, nss, "SSIOS") &&
         w.ints("SSMS", t.ssmpst, nss + 1, "SSMPST") && w.ints("SSLS", t.ssltsn, nss, "SSLTSN") &&
         w.ints("SSBS", t.ssbgsn, nss, "SSBGSN") && w.texts("STPS", t.stpostsim, nst, 1, "STPOSTSIM") &&
         w.texts("SSPS", t.sspostsim, nss, 1, "SSPOSTSIM");
}

// The statement and coefficient tables, from "RDTX" to "CSCL".
bool write_tables(top_writer& w, int32_t lcnh) {
  const kxinc1::state& c = kxinc1::st;
  const int32_t nrd = c.numrd;
  if (!(w.texts("RDTX", c.rdtxor, nrd, 1, "RDTXOR") && w.texts("RDLN", c.rdlnm, nrd, 70, "RDLNM") &&
        w.one("LCNH", lcnh, "Last coefficient number which may be here") &&
        w.texts("CSNM", c.csnam, lcnh, 12, "CSNAM") && w.ints("CSNI", c.csnind, lcnh, "CSNIND")))
    return false;
  int32_t total = 0;
  inttot(static_cast<int32_t>(c.csnind.size()), lcnh, c.csnind.span(), total, w.errmes);
  if (vx::passup(w.errmes, zgwacv_name)) return false;
  return w.ints("CSSN", c.csstn, total, "CSSTN") && w.texts("CSLB", c.cslb, lcnh, 80, "CSLB") &&
         w.texts("CSTP", c.cstp, lcnh, 1, "CSTP") && w.ints("CSMD", c.csmpdm, lcnh, "CSMPDM") &&
         w.ints("CSMC", c.csmpcd, lcnh, "CSMPCD") && w.texts("CSPS", c.cspostsim, lcnh, 1, "CSPOSTSIM") &&
         w.texts("IGPS", kxinc5::st.igpostsim, kxinc5::st.numig, 1, "IGPOSTSIM") &&
         w.texts("CSCL", c.cscalc, c.numcs, 1, "CSCALC");
}

// Puts the Header Array echo setting back; a failure here cannot hide the
// outcome of the call.
void cv_restore_echo(std::string_view setting) {
  vx::ftext scratch(70);
  vxseha(vx::rtrim(setting), scratch);
}

// Closes a complete new Header Array file, keeping it.
bool keep(int32_t unit, fstr errmes) {
  clnwhf(unit, "keep", errmes);
  return !vx::passup(errmes, zgwacv_name);
}

}  // namespace

namespace vx {

bool coefficient_header(int32_t number, bool letters, std::string& header, std::string_view name, fstr errmes) {
  auto digits = [](int32_t n, int32_t width) {
    std::string d = vx::rjust(n, width);
    std::replace(d.begin(), d.end(), ' ', '0');
    return d;
  };
  if (letters) {
    const int32_t k = number / 1000;
    char lead = 0;
    if (k >= 0 && k <= 6)
      lead = static_cast<char>(85 + k);
    else if (k >= 7 && k <= 23)
      lead = static_cast<char>(58 + k);
    else if (k == 24)
      lead = 'T';
    if (lead == 0 || number < 0) {
      vx::interr(errmes, "E-Not enough headers", name);
      return false;
    }
    header = lead + digits(number % 1000, 3);
    return true;
  }
  // Four digits hold numbers up to 9999 only: a larger number would make a
  // malformed header, or one that another coefficient has.
  if (number < 0 || number > 9999) {
    vxiwer(vxfiles::ios_record_overflow, errmes);
    peretm(name, errmes);
    return false;
  }
  header = digits(number, 4);
  return true;
}

std::string coefficient_long_name(std::string_view name, std::string_view label, bool letters, bool postsim) {
  std::string text;
  if (letters)
    text = "[Updated] " + std::string(name);
  else if (postsim)
    text = std::string(vx::rtrim(name)) + " [Postsim]";
  else
    text = std::string(name);
  text = std::string(vx::rtrim(text)) + " " + std::string(label);
  if (text.size() > 70) text.resize(70);
  return text;
}

}  // namespace vx

namespace {

// The temporary UDC file belongs to one call of zgwacv: when the call fails
// after opening it, the incomplete file is deleted and its unit released.
struct udc_temporary {
  int32_t unit = 0;
  vx::ftext desc{6, "UDCTUN"};
  udc_temporary() = default;
  udc_temporary(const udc_temporary&) = delete;
  udc_temporary& operator=(const udc_temporary&) = delete;
  ~udc_temporary() {
    if (unit == 0) return;
    vx::ftext scratch(70);
    if (vxfiles::connected(unit)) clseq(unit, "delete", scratch);
    vxuni2("end", unit, desc, scratch);
  }
};

// Opens the temporary UDC file of calculation KMSTSL: the UDC file's stem
// with ".uc" and the digit of the calculation.
bool open_temporary_udc(std::string_view udcname, int32_t kmstsl, udc_temporary& temp, int32_t& unit, fstr errmes) {
  vx::ftext stem(std::max<std::size_t>(udcname.size(), 1), udcname);
  vxomsf(stem, ".udc", errmes);
  if (vx::passup(errmes, zgwacv_name)) return false;
  const int32_t digit = kmstsl + 4;
  if (digit < 0 || digit > 9) {
    vxiwer(vxfiles::ios_record_overflow, errmes);
    peretm(zgwacv_name, errmes);
    return false;
  }
  const std::string fname = std::string(vx::rtrim(stem)) + ".uc" + vx::itoa(digit);
  vxuni2("new", unit, temp.desc, errmes);
  if (vx::passup(errmes, zgwacv_name)) return false;
  int32_t ok = 0;
  opflpn(unit, fname, "new", "header", ok, errmes);
  if (vx::isE(errmes) || !ok) {
    vx::ftext scratch(70);
    vxuni2("end", unit, temp.desc, scratch);
    if (vx::passup(errmes, zgwacv_name)) return false;
    vx::fail(errmes, "E-Could not open temporary UDC file", zgwacv_name);
    return false;
  }
  temp.unit = unit;
  return true;
}

// Which coefficient values are written in this call.
struct cv_values {
  bool pre;      // only those not calculated after the simulation
  bool post;     // only those calculated after the simulation
  bool letters;  // headers of letters (the updated values of pass 1 on the SLC file)
};

// The values of the coefficients 1 to LCNH on UNIT.
bool write_values(std::string_view caller, int32_t unit, int32_t lcnh, const cv_values& which, fstr errmes) {
  const kxinc1::state& c = kxinc1::st;
  for (int32_t i = 1; i <= lcnh; ++i) {
    if (which.pre) {
      if (vx::same(c.cspostsim(i), "y")) continue;
    } else if (which.post && vx::same(c.cspostsim(i), "n")) {
      continue;
    }
    if (vx::same(c.cscalc(i), "n")) continue;
    if (c.csow(i) != 0) {
      vx::interr(errmes, "E-CSCALC,CSOW mismatch", zgwacv_name);
      return false;
    }
    std::string header;
    if (!vx::coefficient_header(i, which.letters, header, zgwacv_name, errmes)) return false;
    const std::string longname =
        vx::coefficient_long_name(c.csnam(i), c.cslb(i), which.letters, vx::same(c.cspostsim(i), "y"));
    const int32_t asreal = vx::same(c.cstp(i), "i") ? (c.csnind(i) > 2 ? 1 : 0) : 1;
    zgwcvv(caller, "cs", i, "har", unit, header, longname, 0, asreal, errmes);
    if (vx::passup(errmes, zgwacv_name)) return false;
  }
  return true;
}

}  // namespace

void zgwacv(std::string_view caller, std::string_view stssact, std::string_view acttp, int32_t udcunit,
            std::string_view udcname, int32_t avcunit, int32_t kmstsl, int32_t nucs, int32_t echo, int32_t first,
            int32_t numcp, int32_t cvlwanted, int32_t syscoefs, fstr errmes) {
  const bool all = vx::same(stssact, "all"), notstss = vx::same(stssact, "notstss"),
             juststss = vx::same(stssact, "juststss"), none = vx::same(stssact, "none");
  if (!(all || notstss || juststss || none))
    return vx::interr(errmes, "E-Unexpected STSSACT:" + std::string(vx::rtrim(stssact)), zgwacv_name);
  const bool slc = vx::same(acttp, "slc"), udctmp = vx::same(acttp, "udctmp"), udc = vx::same(acttp, "udc"),
             avc = vx::same(acttp, "avc"), top = vx::same(acttp, "top");
  if (!(slc || udctmp || udc || avc || top))
    return vx::interr(errmes, "E-Unexpected ACTTP: " + std::string(vx::rtrim(acttp)), zgwacv_name);
  const bool ps1 = zgpostsim1::st.postsimpass1() != 0, ps3 = zgpostsim1::st.postsimpass3() != 0;
  const bool with_top = !udctmp && !none;
  // The last coefficient that may be written.
  const int32_t numcs = kxinc1::st.numcs;
  const int32_t lcnh = (slc || syscoefs) ? numcs : nucs;
  if (lcnh < 0 || lcnh > numcs) return vx::interr(errmes, "E-NUCS,NUMCS problem", zgwacv_name);

  // The file written.
  int32_t unit = 0;
  bool to_slc = false, to_cvl = false;
  udc_temporary temp;
  vx::ftext& desc = temp.desc;
  if (udctmp) {
    if (!open_temporary_udc(udcname, kmstsl, temp, unit, errmes)) return;
  } else if (udc || top) {
    unit = udcunit;
  } else if (avc) {
    unit = avcunit;
  } else {
    unit = zgslc1::st.unit();
    to_slc = zgslc1::st.open() != 0;
    if (!to_slc) {
      if (!cvlwanted) return;
      to_cvl = true;
      vxiefn(0, unit, "CVL (Coefficient Values) file [for Calverix] is", errmes);
      if (vx::passup(errmes, zgwacv_name)) return;
    }
    if (cplog1::st.accrun()) return;
  }

  if (echo || udctmp) {
    if (to_slc)
      vxto(juststss ? "\\n (Completing the Solution Coefficients (SLC) file.)"
                    : "\\n (Writing the Solution Coefficients (SLC) file.)",
           errmes);
    else if (to_cvl)
      vxto("\\n (Writing the Coefficient Values (CVL) file.)", errmes);
    else if (udc)
      vxto1("\\n (Writing post-simulation values of all %t.)", "Coefficients to UDC file", 0, errmes);
    else if (udctmp)
      vxto("\\n (Writing Coefficient values to temporary UDC file.)", errmes);
    if (vx::passup(errmes, zgwacv_name)) return;
  }

  vx::ftext echoha(5);
  vxeha(echoha, errmes);
  if (vx::passup(errmes, zgwacv_name)) return;
  vxseha("off", errmes);
  if (vx::passup(errmes, zgwacv_name)) return;

  // The top part; "juststss" has no statement and coefficient tables and
  // writes values only during post-simulation pass 3.
  bool values = true;
  if (with_top) {
    top_writer w{unit, errmes};
    if (!juststss && !w.one("VRNO", 6, "SLC version number")) return;
    if (!notstss && !cv_write_sets(w)) return;
    if (juststss) {
      values = ps3;
    } else if (!write_tables(w, lcnh)) {
      return;
    }
  }
  if (!(with_top && juststss) && (top || (avc && ps1))) {
    // Only the top part: the values of the AVC file are written apart.
    cv_restore_echo(echoha);
    return;
  }

  if (values && !write_values(caller, unit, lcnh, {first || ps1 || udctmp, ps3, ps1 && slc}, errmes)) return;

  cv_restore_echo(echoha);
  // The temporary UDC file is complete after one call, whatever the pass.
  if (udctmp) {
    if (!keep(unit, errmes)) return;
    temp.unit = 0;
    vxuni2("end", unit, desc, errmes);
    vx::passup(errmes, zgwacv_name);
    return;
  }
  if (to_cvl && !ps3) {
    vxfnrp("cvl file", unit, errmes);
    if (vx::passup(errmes, zgwacv_name) || !keep(unit, errmes)) return;
    vxunit("end", unit, errmes);
    vx::passup(errmes, zgwacv_name);
    return;
  }
  const bool complete = ps3 || (ps1 && !psimmod1::st.dopostsimpass3);
  if (numcp == 0 && to_slc) {
    if (first && !psimmod1::st.dopostsimpass1) zgslc1::st.complete() = 1;
    if (complete) {
      if (zgslc2::st.deleteslc() == 0) {
        vxfnrp("SLC file", unit, errmes);
        if (vx::passup(errmes, zgwacv_name) || !keep(unit, errmes)) return;
        zgslc1::st.complete() = 1;
      } else {
        vxto("Closing and deleting new SLC file", errmes);
        if (vx::passup(errmes, zgwacv_name)) return;
        clseq(unit, "delete", errmes);
        if (vx::passup(errmes, zgwacv_name)) return;
      }
      zgslc1::st.open() = 0;
    }
  }
  if (udc && complete) {
    vxfnrp("UDC file", udcunit, errmes);
    if (vx::passup(errmes, zgwacv_name)) return;
    keep(udcunit, errmes);
  }
}
