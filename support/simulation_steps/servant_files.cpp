/*
 * Carries a servant's orders and results between servant and master through Header Array files.
 * zgrjsl reads the part of the job file that its action names, zgwslo writes the results of one
 * calculation to a new file, and zgrslo reads that file into the matching places of the master.
 * Writer and reader take the column block, its extents and the store from shared state, so both
 * sides must hold equal extents there. Errors travel in ERRMES, and scope objects give back units,
 * files and echoes on the way out.
 */
#include "simulation_steps/servant_files.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "command_file/zgbas1.h"
#include "header_arrays/copy_close.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/matrix_writers.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc7.h"
#include "model_tables/mslave.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxrun.h"

namespace {

// The Header Array echo and the file-opening echo, both off for a scope and
// put back on every way out.
class echoes_off {
 public:
  explicit echoes_off(vx::fstr errmes) {
    vxeha(ha_, errmes);
    fo_ = vxefo(errmes);
    vxseha("off", errmes);
    vxsefo(0);
  }
  // Uses a message of its own, so putting the echoes back cannot change the ERRMES the routine
  // returns.
  ~echoes_off() {
    vx::ftext scratch(70);
    vxseha(ha_, scratch);
    vxsefo(fo_);
  }
  echoes_off(const echoes_off&) = delete;
  echoes_off& operator=(const echoes_off&) = delete;

 private:
  vx::ftext ha_{5};
  int32_t fo_ = 0;
};

// A Header Array file open on a unit of the pool, closed (kept, or deleted
// when a new file is left incomplete) and its unit released however the
// routine ends.
class ha_file {
 public:
  // Takes a unit first and then opens the file on it. A refusal can come as an error in ERRMES or
  // as OK other than 1 without an error, so a caller must test both ERRMES and open().
  ha_file(std::string_view desc, std::string_view fname, std::string_view status, vx::fstr errmes)
      : desc_(6, desc), fresh_(status == "new") {
    vxuni2("new", unit_, desc_, errmes);
    if (vx::isE(errmes)) return;
    int32_t ok = 0;
    opflpn(unit_, vx::rtrim(fname), status, "header", ok, errmes);
    open_ = !vx::isE(errmes) && ok == 1;
  }
  ~ha_file() {
    vx::ftext scratch(70);
    // A file the open refused can still be connected (an old file whose
    // creation information could not be read).
    if (open_ || (unit_ != 0 && vxfiles::connected(unit_))) clseq(unit_, fresh_ ? "delete" : "keep", scratch);
    if (unit_ != 0) vxuni2("end", unit_, desc_, scratch);
  }
  ha_file(const ha_file&) = delete;
  ha_file& operator=(const ha_file&) = delete;
  bool open() const { return open_; }
  int32_t unit() const { return unit_; }
  // Closes the file with "keep" through the checking close of new Header
  // Array files (WITH_CHECK) or the plain one.
  void keep(bool with_check, vx::fstr errmes) {
    if (with_check)
      clnwhf(unit_, "keep", errmes);
    else
      clseq(unit_, "keep", errmes);
    // After a failed close OPEN_ stays true, and the destructor then closes again, deleting the
    // file if it was new.
    if (!vx::isE(errmes)) open_ = false;
  }

 private:
  vx::ftext desc_;
  int32_t unit_ = 0;
  bool fresh_ = false;
  bool open_ = false;
};

// One integer of a 1 x 1 "2I" header.
bool read_one(int32_t unit, std::string_view header, int32_t& value, vx::fstr errmes) {
  int32_t v[1] = {0};
  vx::ftext longname(70);
  getimc(unit, header, v, 1, 1, 1, 1, longname, errmes);
  if (vx::isE(errmes)) return false;
  value = v[0];
  return true;
}

// A 1 x 1 "2I" header that must hold 0 or 1.
bool read_flag(int32_t unit, std::string_view header, int32_t& value, std::string_view bad, vx::fstr errmes) {
  // VALUE changes just when the header was read and holds 0 or 1; a 2, say, fails with the text
  // BAD. The routine name is fixed, so this helper serves zgrjsl alone.
  int32_t v = 0;
  if (!read_one(unit, header, v, errmes)) return false;
  if (v != 0 && v != 1) {
    vx::interr(errmes, bad, "ZGRJSL");
    return false;
  }
  value = v;
  return true;
}

// The little-endian 8-byte real whose bytes start at p.
double le_f64(const char* p) {
  // Works from the byte at offset 7 down to the one at 0, which gives the same result on a host of
  // either byte order. Bytes 00 00 00 00 00 00 F8 3F give hexadecimal 3FF8000000000000, which is
  // 1.5. The cast stops a byte of 80 or more from filling the upper bits with its sign.
  uint64_t u = 0;
  for (int b = 7; b >= 0; --b) u = (u << 8) | static_cast<unsigned char>(p[b]);
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}

// The store of updated coefficients after calculation k (1 to 3).
vx::Arr1<float>& calculation_store(int32_t k) {
  // A K other than 1 or 2 gets the third store, so callers must check the range first. K + 4 is
  // the number in the store's name: calculation 2 uses UcmemUD6.
  auto& s = kxinc7::st;
  return k == 1 ? s.ucmemud5 : k == 2 ? s.ucmemud6 : s.ucmemud7;
}

// Checks that MSTSOL holds the column block of calculation k with R rows
// and NSUBTO + 1 columns.
bool mstsol_block(int32_t k, std::string_view name, vx::fstr errmes) {
  const auto& s = kxinc5::st;
  const int32_t r = s.tbcol;
  if (k < 1 || k > s.dmstsl) {
    vx::interr(errmes, "E-KMSTSL,DMSTSL problem", name);
    return false;
  }
  if (s.nsubto < 0 || s.nsubto > s.mmsbt) {
    vx::interr(errmes, "E-NSUBTO,MMSBT problem", name);
    return false;
  }
  // The block must fit at its full width of MMSBT + 1 columns, though NSUBTO + 1 are used, because
  // block_span covers the full width.
  if (!s.mstsol.allocated() || r < 0 || r > s.mstsol.size1() || s.mstsol.size2() < kxinc5::mstsol_col(s.mmsbt + 1, k)) {
    vx::interr(errmes, "E-TBCOL,MSTSOL problem", name);
    return false;
  }
  return true;
}

// The span of MSTSOL's column block k: MSTSOL.size1() x (MMSBT + 1).
std::span<float> block_span(int32_t k) {
  // Call it after mstsol_block has succeeded. The start is the number of columns before the block
  // times the rows of MSTSOL; with 4 rows and MMSBT 1 the span holds 4 x 2 = 8 values. The
  // products are 64-bit.
  auto& s = kxinc5::st;
  const int64_t ld1 = s.mstsol.size1();
  return {s.mstsol.data() + (kxinc5::mstsol_col(1, k) - 1) * ld1,
          static_cast<std::size_t>(ld1 * (int64_t{s.mmsbt} + 1))};
}

}  // namespace

void zgrjsl(std::string_view action, int32_t nrow, int32_t& ks1, int32_t& ks2, double& d1, double& d2, double& d3,
            int32_t& lnz1, int32_t& use48, int32_t& nz1, int32_t& nz2, int32_t& nz3, int32_t& cpdoac, int32_t& dopsp1,
            vx::fstr errmes) {
  constexpr std::string_view name = "ZGRJSL";
  // Declared before the file object and so destroyed after it: the file is closed while the echoes
  // are still off.
  echoes_off echoes(errmes);
  if (vx::passup(errmes, name)) return;
  const std::string_view act = vx::rtrim(action);
  const bool psp1 = act == "psp1", cmffile = act == "cmffile", ksint = act == "ksint", rest = act == "rest";
  if (!(psp1 || cmffile || ksint || rest)) return vx::interr(errmes, "E-Unexpected ACTION: " + std::string(act), name);

  ha_file f("SLJIUN", mslave::st.thisslavejobinfofile, "old", errmes);
  if (vx::passup(errmes, name)) return;
  if (!f.open()) return vx::fail(errmes, "E-Unable to open Slave Job file", name);
  const int32_t unit = f.unit();
  vx::ftext longname(70);

  if (psp1) {
    if (!read_flag(unit, "PSP1", dopsp1, "E-Unexpected integer value for MasterDoPostsimPass1", errmes))
      return peret(name);
  } else if (cmffile) {
    vx::TextArr s(1, 512);
    getcvc(unit, "MCMF", s, 1, 1, 1, 512, longname, errmes);
    if (vx::passup(errmes, name)) return;
    mslave::st.mastercmffile = s(1);
  } else {
    int32_t ks[2] = {0, 0};
    getimc(unit, "KSNT", ks, 2, 1, 2, 1, longname, errmes);
    if (vx::passup(errmes, name)) return;
    // The record after the header record of "SIDN": exactly the lead field
    // and three 8-byte reals.
    vx::ftext lead(4);
    // Leaves the unit just after the header record, so the plain record that follows can be read
    // whole by read_record.
    posfil(unit, "SIDN", lead, errmes);
    if (vx::passup(errmes, name)) return;
    std::string rec;
    const int32_t ios = vxfiles::read_record(unit, rec);
    if (ios == vxfiles::ios_eof) {
      vxeofe(unit, errmes);
      return peret(name);
    }
    if (ios != 0) {
      vxrerr(unit, ios, errmes);
      return peret(name);
    }
    // Exactly 28 bytes; a record with two reals has 20 and one with four has 36, and both are
    // refused. KS1 to D3 are set after this test, so a bad record leaves them as they were.
    if (rec.size() != 4 + 3 * 8) {
      vxrerr(unit, vxfiles::ios_record_short, errmes);
      return peret(name);
    }
    ks1 = ks[0];
    ks2 = ks[1];
    d1 = le_f64(rec.data() + 4);
    d2 = le_f64(rec.data() + 12);
    d3 = le_f64(rec.data() + 20);
    if (rest) {
      int32_t nz[3] = {0, 0, 0};
      if (!read_flag(unit, "CPDA", cpdoac, "E-Unexpected integer value for MasterCPDOAC", errmes) ||
          !read_one(unit, "LNZ1", lnz1, errmes))
        return peret(name);
      getimc(unit, "NZBG", nz, 3, 1, 3, 1, longname, errmes);
      if (vx::passup(errmes, name)) return;
      nz1 = nz[0];
      nz2 = nz[1];
      nz3 = nz[2];
      if (!read_flag(unit, "US48", use48, "E-Unexpected value for USE48", errmes)) return peret(name);
      auto& s = kxinc5::st;
      const int32_t ncol = s.nsubto + 1;
      // Tested before the read of MSTS, which could otherwise store beyond CUMCOL. The flags and
      // counts read above are already set when this fails.
      if (nrow < 0 || nrow > s.mmnrow || !s.cumcol.allocated() || s.cumcol.size1() < s.mmnrow)
        return vx::interr(errmes, "E-NROW,MMNROW problem", name);
      if (s.nsubto < 0 || s.nsubto > s.mmsbt || s.cumcol.size2() < ncol)
        return vx::interr(errmes, "E-NSUBTO,MMSBT problem", name);
      const int64_t ld1 = s.cumcol.size1(), ld2 = s.cumcol.size2();
      // The first pair of extents is that of the array, the second that of the part to read; rows
      // after NROW keep their values.
      getrmc(unit, "MSTS", std::span<float>(s.cumcol.data(), static_cast<std::size_t>(ld1 * ld2)),
             static_cast<int32_t>(ld1), static_cast<int32_t>(ld2), nrow, ncol, longname, errmes);
      if (vx::passup(errmes, name)) return;
      if (!read_flag(unit, "P2L2", zgpiv2lh2::st.piv2lh2, "E-Unexpected value for PIV2LH2", errmes)) return peret(name);
    }
  }
  // A file read, not written: the plain close (the record after "SIDN" is
  // no header the duplicate check could list).
  f.keep(false, errmes);
  vx::passup(errmes, name);
}

void zgwslo(int32_t numcp, vx::fstr errmes) {
  constexpr std::string_view name = "ZGWSLO";
  const int32_t k = mslave::st.thisslavekmstsl;
  if (!mstsol_block(k, name, errmes)) return;
  // The store of the calculation is checked before anything is written.
  const bool with_store = numcp >= 1 && k >= 1 && k <= 3;
  const int32_t dx = kxinc7::st.ducmemudx;
  // The refusals up to here come before the file is opened, so they create nothing that the master
  // could find.
  if (with_store && !calculation_store(k).allocated())
    return vx::interr(errmes, "E-Expect UcmemUD" + std::to_string(k + 4) + " to be allocated", name);
  if (with_store && (dx < 0 || dx > calculation_store(k).size()))
    return vx::interr(errmes, "E-DUCMEMUDX problem", name);

  vx::ha_echo_off echo(errmes);
  if (vx::passup(errmes, name)) return;
  ha_file f("SLOUN ", mslave::st.thisslaveoutputfile, "new", errmes);
  if (vx::passup(errmes, name)) return;
  if (!f.open()) return vx::fail(errmes, "E-Unable to open Slave Output file", name);
  const int32_t unit = f.unit();
  const auto& s = kxinc5::st;
  // The used part is TBCOL rows by NSUBTO + 1 columns; zgrslo asks for the same extents, and a
  // difference would be an error there.
  putrm(unit, "MSTS", block_span(k), static_cast<int32_t>(s.mstsol.size1()), s.mmsbt + 1, s.tbcol, s.nsubto + 1,
        "MSTSOL results from servant", errmes);
  if (vx::passup(errmes, name)) return;
  const auto& b = zgbas1::st;
  const float mx[3] = {b.maxresidrat1wholesim, b.maxresidrat2wholesim, b.maxresidrat3wholesim};
  putrm(unit, "MXRR", mx, 3, 1, 3, 1, "MaxResidRatxWholeSim results (x=1,2,3) from servant", errmes);
  if (vx::passup(errmes, name)) return;
  if (with_store) {
    auto& u = calculation_store(k);
    putrm(unit, "UCMX", std::span<const float>(u.data(), static_cast<std::size_t>(dx)), dx, 1, dx, 1,
          "UcmemUD" + std::to_string(k + 4) + " results from servant", errmes);
    if (vx::passup(errmes, name)) return;
  }
  // Until this close succeeds the new file is due to be deleted, so a failure at an earlier step
  // leaves no partial result.
  f.keep(true, errmes);
  vx::passup(errmes, name);
}

void zgrslo(int32_t k, int32_t numcp, vx::fstr errmes) {
  constexpr std::string_view name = "ZGRSLO";
  if (k < 1 || k > 3) return vx::interr(errmes, "E-Unexpected servant number", name);
  if (!mstsol_block(k, name, errmes)) return;
  vx::ha_echo_off echo(errmes);
  if (vx::passup(errmes, name)) return;
  ha_file f("SLOUN ", mslave::st.slaveoutputfile(k), "old", errmes);
  if (vx::passup(errmes, name)) return;
  if (!f.open()) return vx::fail(errmes, "E-Unable to open Slave Output file", name);
  const int32_t unit = f.unit();
  vx::ftext longname(70);
  auto& s = kxinc5::st;
  getrmc(unit, "MSTS", block_span(k), static_cast<int32_t>(s.mstsol.size1()), s.mmsbt + 1, s.tbcol, s.nsubto + 1,
         longname, errmes);
  if (vx::passup(errmes, name)) return;
  float mx[3] = {0, 0, 0};
  getrmc(unit, "MXRR", mx, 3, 1, 3, 1, longname, errmes);
  if (vx::passup(errmes, name)) return;
  auto& b = zgbas1::st;
  float* mine[3] = {&b.maxresidrat1wholesim, &b.maxresidrat2wholesim, &b.maxresidrat3wholesim};
  // Keeps the larger ratio: 1, 1, 1 here and 0.5, 4, 0 from the servant give 1, 4, 1. An equal
  // value changes nothing.
  for (int i = 0; i < 3; ++i)
    if (mx[i] > *mine[i]) *mine[i] = mx[i];
  if (numcp >= 1) {
    const int32_t dx = kxinc7::st.ducmemudx;
    auto& u = calculation_store(k);
    if (!u.allocated()) {
      // The max keeps a negative DUCMEMUDX from the allocation; the test after it then refuses the
      // value. A store that exists already may be longer than DX, and just its first DX values are
      // filled.
      const int status = u.allocate(std::max(dx, 0));
      if (status != 0) {
        vxaerr(status, errmes);
        return peretm(name, errmes);
      }
    }
    if (dx < 0 || dx > u.size()) return vx::interr(errmes, "E-DUCMEMUDX problem", name);
    getrmc(unit, "UCMX", std::span<float>(u.data(), static_cast<std::size_t>(dx)), dx, 1, dx, 1, longname, errmes);
    if (vx::passup(errmes, name)) return;
  }
  f.keep(false, errmes);
  vx::passup(errmes, name);
}
