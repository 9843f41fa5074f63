#include "run_frame/record_format.h"

#include <cstdio>
#include <new>
#include <string>

#include "run_frame/arrays.h"
#include "run_frame/binary_fields.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/temp_names.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace {

constexpr unsigned char foreign_mark = 253;

// The two record formats.
enum class format { none, other, own };

// The formats of the build's compiler code: the one looked for (foreign)
// and the one converted into; none for a code that converts nothing.
struct formats {
  format foreign = format::none, build = format::none;
  int32_t status = 0;  // vxlahtbf's status for a foreign file
};

formats formats_of(std::string_view code) {
  const std::string_view c = vx::rtrim(code);
  for (std::string_view k : {"LF95", "IF32", "IF64", "GF32", "GF64", "IF64IT"})
    if (c == k) return {format::other, format::own, 22};
  if (c == "LF90") return {format::own, format::other, 21};
  return {};
}

std::string_view check_mode(format f) { return f == format::other ? "otherchk" : "ownchk"; }
std::string_view copy_mode(format f) { return f == format::other ? "other" : "own"; }

// The byte count N of a marker holding value v.
int32_t marker_bytes(uint32_t v) {
  if (v < 64u) return 1;
  if (v < 16384u) return 2;
  if (v < 4194304u) return 3;
  return 4;
}

// Bytes left between the position and the end of the file on the unit.
int64_t bytes_left(int32_t unit) {
  const vxfiles::unitfile* f = vxfiles::find(unit);
  if (!f || !f->fp) return 0;
  const int64_t pos = vxfiles::position(unit);
  return pos < 0 || pos > f->size ? 0 : f->size - pos;
}

std::string format_trimmed(std::string_view s) { return std::string(vx::rtrim(s)); }

}  // namespace

void get_rl(int32_t unit, int32_t /*unused*/, int32_t& reclen, int32_t& extra, int32_t& eof, fstr errmes) {
  constexpr std::string_view name = "GET_RL";
  eof = 0;
  reclen = -1;
  extra = -1;
  std::string b;
  int32_t ios = vxfiles::read_bytes(unit, 1, b);
  if (ios == vxfiles::ios_eof && b.empty()) {
    eof = 1;
    return;
  }
  if (ios != 0) {
    vxrerr(unit, ios, errmes);
    return peretm(name, errmes);
  }
  const auto first = static_cast<unsigned char>(b[0]);
  const int32_t k = first & 3;
  uint32_t value = first & ~3u;
  if (k > 0) {
    ios = vxfiles::read_bytes(unit, static_cast<std::size_t>(k), b);
    if (ios == vxfiles::ios_eof) {
      vxeofe(unit, errmes);
      return peretm(name, errmes);
    }
    if (ios != 0) {
      vxrerr(unit, ios, errmes);
      return peretm(name, errmes);
    }
    for (int32_t i = 1; i <= k; ++i)
      value += static_cast<uint32_t>(static_cast<unsigned char>(vx::at1(b, i))) << (8 * i);
  }
  extra = k;
  reclen = static_cast<int32_t>(value / 4u);
}

void wr_lse(int32_t unit, std::string_view action, int32_t value, int32_t& extra, fstr errmes) {
  constexpr std::string_view name = "WR_LSE";
  extra = 0;
  const std::string_view act = vx::rtrim(action);
  if (act != "s" && act != "e") return vx::interr(errmes, "E-Unexpected ACTION", name);
  // A marker holds values below 2^30 only.
  if (value < 0 || value >= (1 << 30)) return vx::interr(errmes, "E-Unexpected VALUE", name);
  const auto v = static_cast<uint32_t>(value);
  const int32_t n = marker_bytes(v);
  const uint32_t m = 4u * v + static_cast<uint32_t>(n - 1);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t shift = act == "s" ? 8 * i : 8 * (n - 1 - i);
    const char byte = static_cast<char>((m >> shift) & 0xffu);
    const int32_t ios = vxfiles::write_bytes(unit, std::string_view(&byte, 1));
    if (ios != 0) {
      vxwerr(unit, ios, errmes);
      return peretm(name, errmes);
    }
  }
  extra = n - 1;
}

namespace {

// One run of vxtclf: its two units, its files and what it found.
class converter {
 public:
  converter(int32_t quiet, fstr errmes) : quiet_(quiet), errmes_(errmes) {}

  // Takes the two units; false after an error.
  bool units() {
    vxunit("new", in_, errmes_);
    if (vx::isE(errmes_)) return false;
    vxunit("new", out_, errmes_);
    return !vx::isE(errmes_);
  }

  // Closes what is open and gives the units back.  A target that is not
  // complete is deleted.
  void finish(bool keep_target) {
    // The source was only read: a close that fails still lets it go.
    if (in_open_ && vxfiles::close(in_, false) != 0) vxfiles::disconnect(in_);
    if (out_open_) {
      const int32_t ios = vxfiles::close(out_, !keep_target);
      if (ios != 0) {
        vxfiles::disconnect(out_);
        // The copy may not be whole on the disk: it must not be used.
        if (keep_target && !vx::isE(errmes_)) {
          vxwerr(out_, ios, errmes_);
          peretm("VXTCLF", errmes_);
        }
      }
    }
    vx::ftext st(70);
    if (in_ > 0) vxunit("end", in_, st);
    if (out_ > 0) vxunit("end", out_, st);
  }

  int32_t in_ = 0, out_ = 0;
  bool in_open_ = false, out_open_ = false;
  int32_t quiet_;
  fstr errmes_;
  std::string report_;  // format of the reason, with %t for the name
  std::string report_name_;
};

bool read_exact(int32_t unit, std::size_t n, std::string& b, fstr errmes) {
  const int32_t ios = vxfiles::read_bytes(unit, n, b);
  if (ios == 0 && b.size() == n) return true;
  if (ios == 0 || ios == vxfiles::ios_eof)
    vxeofe(unit, errmes);
  else
    vxrerr(unit, ios, errmes);
  peretm("VXTCLF", errmes);
  return false;
}

bool write_all(int32_t unit, std::string_view b, fstr errmes) {
  const int32_t ios = vxfiles::write_bytes(unit, b);
  if (ios == 0) return true;
  vxwerr(unit, ios, errmes);
  peretm("VXTCLF", errmes);
  return false;
}

std::string le4(uint32_t v) {
  std::string s(4, '\0');
  vx::put_le_i32(s.data(), static_cast<int32_t>(v));
  return s;
}

uint32_t from_le4(std::string_view s) { return static_cast<uint32_t>(vx::le_i32(s.data())); }

// How a step of a copy ended: go on; the copy ends (RESULT or the report
// set); an error (ERRMES set and the trace begun).
enum class copy_end { more, stop, error };

// The copy of one file from one record format to another (or a check of
// its format), on the units of a converter.
struct copy_job {
  converter& c;
  format src, dst;
  bool check;
  int32_t quiet;
  std::string source, target;
  int32_t& result;
  fstr errmes;
  bool marked = false;  // the source begins with the other format's mark

  // The report of a source not in its format.
  std::string_view not_source() const {
    return src == format::other ? "File \\b%t is not in the other record format"
                                : "File \\b%t is not in this program's record format";
  }

  copy_end report(std::string_view what, const std::string& file) {
    c.report_ = what;
    c.report_name_ = file;
    return copy_end::stop;
  }
  copy_end open_files();
  copy_end first_byte();
  copy_end record_length(int64_t& len, int32_t& k);
  copy_end record_bytes(int64_t len);
  copy_end source_trailer(int64_t len, int32_t k);
  copy_end one_record();
};

constexpr std::string_view tclf_name = "VXTCLF";

// Opens the source and, for a copy, the target (an existing target is
// deleted first).
copy_end copy_job::open_files() {
  vxfiles::open_options in;
  in.status = 'o';
  in.access = 't';
  in.form = 'u';
  in.read_only = true;
  if (vxfiles::open(c.in_, source, in) != 0) return report("Unable to open old file \\b%t", source);
  c.in_open_ = true;
  if (dst == format::none) return copy_end::more;
  int32_t exists = 0;
  vxfiles::inquire_exists(target, exists);
  if (exists) {
    vxfiles::open_options old;
    old.status = 'o';
    old.access = 't';
    old.form = 'u';
    if (vxfiles::open(c.out_, target, old) != 0 || vxfiles::close(c.out_, true) != 0) {
      vxfiles::disconnect(c.out_);
      return report("Unable to delete existing version of file \\b%t", target);
    }
  }
  vxfiles::open_options out;
  out.status = 'n';
  out.access = 't';
  out.form = 'u';
  if (vxfiles::open(c.out_, target, out) != 0) return report("Unable to open new file \\b%t", target);
  // The copy holds what the file given holds: data from outside.
  vxfiles::holds_outside_data(c.out_);
  c.out_open_ = true;
  if (dst == format::other && !write_all(c.out_, std::string(1, static_cast<char>(foreign_mark)), errmes))
    return copy_end::error;
  return copy_end::more;
}

// The first byte: the other format's mark, which a source of this
// program's format does not have (it is read again).
copy_end copy_job::first_byte() {
  std::string b;
  int32_t ios = vxfiles::read_bytes(c.in_, 1, b);
  if (ios > 0) {
    vxrerr(c.in_, ios, errmes);
    peretm(tclf_name, errmes);
    return copy_end::error;
  }
  marked = b.size() == 1 && static_cast<unsigned char>(b[0]) == foreign_mark;
  if (src == format::other) return marked ? copy_end::more : report(not_source(), source);
  if ((ios = vxfiles::rewind(c.in_)) != 0) {
    vxto2("\\n Error rewinding unit %i. IOSTAT=%i.", "\\x", " ", " ", c.in_, ios, errmes);
    if (vx::passup(errmes, tclf_name)) return copy_end::error;
    vx::fail(errmes, "E-Rewind error", tclf_name);
    return copy_end::error;
  }
  return copy_end::more;
}

// The length LEN of the next record (K: the bytes of the other format's
// leading marker); at the end of the source RESULT is 1.
copy_end copy_job::record_length(int64_t& len, int32_t& k) {
  if (src == format::other) {
    int32_t rl = 0, eof = 0;
    get_rl(c.in_, 0, rl, k, eof, errmes);
    if (vx::passup(errmes, tclf_name)) return copy_end::error;
    if (eof) {
      result = 1;
      return copy_end::stop;
    }
    len = rl;
    return copy_end::more;
  }
  std::string b;
  const int32_t ios = vxfiles::read_bytes(c.in_, 4, b);
  if (ios == vxfiles::ios_eof && b.empty()) {
    result = 1;
    return copy_end::stop;
  }
  if (ios != 0 || b.size() != 4) {
    if (ios > 0)
      vxrerr(c.in_, ios, errmes);
    else
      vxeofe(c.in_, errmes);
    peretm(tclf_name, errmes);
    return copy_end::error;
  }
  len = static_cast<int32_t>(from_le4(b));
  return copy_end::more;
}

// The record's LEN bytes, one record at a time, copied to the target.
copy_end copy_job::record_bytes(int64_t len) {
  std::string buf;
  try {
    buf.reserve(static_cast<std::size_t>(len));
  } catch (const std::bad_alloc&) {
    vxaerr(5014, errmes);
    if (!quiet && src == format::own && marked) {
      vx::ftext st(70);
      vxto("\\n This file begins with the byte 253.", st);
      vxto(" Is it in fact a binary file in the other record format,", st);
      vxto("  written by a program built with the other compiler family?", st);
      vxto(" If so, it must be converted before this program can read it.", st);
    }
    peretm(tclf_name, errmes);
    return copy_end::error;
  }
  if (!read_exact(c.in_, static_cast<std::size_t>(len), buf, errmes)) return copy_end::error;
  if (dst != format::none && !write_all(c.out_, buf, errmes)) return copy_end::error;
  return copy_end::more;
}

// The source's trailing framing, which must agree with the leading one.
copy_end copy_job::source_trailer(int64_t len, int32_t k) {
  std::string b;
  if (src == format::other) {
    const uint32_t tv = static_cast<uint32_t>(len) + static_cast<uint32_t>(k) + 1u;
    const int32_t nt = marker_bytes(tv);
    if (!read_exact(c.in_, static_cast<std::size_t>(nt), b, errmes)) return copy_end::error;
    uint32_t mv = 0;
    for (int32_t i = 0; i < nt; ++i) mv = (mv << 8) | static_cast<unsigned char>(b[static_cast<std::size_t>(i)]);
    const bool fits = static_cast<int32_t>(mv & 3u) + 1 == nt && static_cast<int64_t>(mv >> 2) - (k + 1) == len;
    return fits ? copy_end::more : report(not_source(), source);
  }
  if (!read_exact(c.in_, 4, b, errmes)) return copy_end::error;
  return static_cast<int32_t>(from_le4(b)) == len ? copy_end::more : report(not_source(), source);
}

// One record: its length, the target's leading framing, its bytes, the
// source's and the target's trailing framing.  A check ends at the first
// length.
copy_end copy_job::one_record() {
  int64_t len = 0;
  int32_t k = 0;
  if (const copy_end e = record_length(len, k); e != copy_end::more) return e;
  if (check) {
    result = len == 4 ? 1 : 0;
    return copy_end::stop;
  }
  // A length that no record can have: not a file of this format.
  if (len < 0) return report(not_source(), source);
  // A record longer than what is left of the file: it ends inside the
  // record.  Found before any memory is asked for.
  if (len > bytes_left(c.in_)) {
    vxeofe(c.in_, errmes);
    peretm(tclf_name, errmes);
    return copy_end::error;
  }
  int32_t n = 0;
  if (dst == format::other) {
    wr_lse(c.out_, "s", static_cast<int32_t>(len), n, errmes);
    if (vx::passup(errmes, tclf_name)) return copy_end::error;
  } else if (dst == format::own && !write_all(c.out_, le4(static_cast<uint32_t>(len)), errmes)) {
    return copy_end::error;
  }
  if (const copy_end e = record_bytes(len); e != copy_end::more) return e;
  if (const copy_end e = source_trailer(len, k); e != copy_end::more) return e;
  if (dst == format::other) {
    int32_t dummy = 0;
    wr_lse(c.out_, "e", static_cast<int32_t>(len + n + 1), dummy, errmes);
    if (vx::passup(errmes, tclf_name)) return copy_end::error;
  } else if (dst == format::own && !write_all(c.out_, le4(static_cast<uint32_t>(len)), errmes)) {
    return copy_end::error;
  }
  return copy_end::more;
}

}  // namespace

void vxtclf(std::string_view mode, std::string_view fname, std::string_view tmode, std::string_view tname,
            int32_t quiet, int32_t& done, int32_t& result, fstr errmes) {
  done = 0;
  result = 0;
  const std::string_view m = vx::rtrim(mode), t = vx::rtrim(tmode);
  format src = format::none, dst = format::none;
  bool check = false;
  if (m == "other" || m == "otherchk") src = format::other;
  if (m == "own" || m == "ownchk") src = format::own;
  check = m == "otherchk" || m == "ownchk";
  if (src == format::none) return vx::interr(errmes, "E-Unexpected RDFLTP", tclf_name);
  if (t == "other") dst = format::other;
  if (t == "own") dst = format::own;
  if (dst == format::none && !t.empty()) return vx::interr(errmes, "E-Unexpected WRFLTP", tclf_name);

  converter c(quiet, errmes);
  if (!c.units()) {
    c.finish(false);
    vx::passup(errmes, tclf_name);
    return;
  }
  copy_job job{c, src, dst, check, quiet, format_trimmed(fname), format_trimmed(tname), result, errmes};
  copy_end end = job.open_files();
  if (end == copy_end::more) end = job.first_byte();
  while (end == copy_end::more) end = job.one_record();
  if (end == copy_end::error) {
    c.finish(false);
    return;
  }
  done = 1;
  if (!result && !quiet && !c.report_.empty()) {
    vxto1("\\n " + c.report_ + ".\\n", c.report_name_, 0, errmes);
    if (vx::isE(errmes)) {
      done = 0;
      c.finish(false);
      peret(tclf_name);
      return;
    }
  }
  c.finish(result != 0);
  if (vx::isE(errmes)) done = 0;
}

void vxlahcvb(std::string_view fname, int32_t report, int32_t& converted, fstr nametoopen, fstr errmes) {
  constexpr std::string_view name = "VXLAHCVB";
  converted = 0;
  nametoopen.set(fname);
  if (nametoopen.size() < fname.size()) return vx::interr(errmes, "E-CONVNM not long enough", name);
  vx::ftext code(6);
  vxccmp(code, errmes);
  if (vx::passup(errmes, name)) return;
  const formats f = formats_of(code);
  if (f.foreign == format::none) return vx::interr(errmes, "E-Unexpected CMPILE", name);

  int32_t done = 0, result = 0;
  vxtclf(check_mode(f.foreign), fname, " ", " ", 1, done, result, errmes);
  if (vx::passup(errmes, name)) return;
  if (!done || !result) return;

  for (int32_t attempt = 1; attempt <= 30; ++attempt) {
    vx::ftext temp(512);
    vxlahtmn(".tmg", temp, errmes);
    if (vx::passup(errmes, name)) return;
    vxtclf(copy_mode(f.foreign), fname, copy_mode(f.build), temp, 1, done, result, errmes);
    if (vx::passup(errmes, name)) return;
    if (!done || !result) continue;
    converted = 1;
    nametoopen.set(vx::rtrim(temp));
    if (report) {
      const std::string from =
          f.foreign == format::other ? "in the other record format" : "in this program's record format";
      const std::string into =
          f.build == format::other ? "in the other record format" : "in this program's record format";
      vxto2("\\n [Converted file \\b\"%t\", " + from + ",", " to file \\b\"%t\", " + into + ".]", format_trimmed(fname),
            format_trimmed(temp), 0, 0, errmes);
      vx::passup(errmes, name);
    }
    return;
  }
  vxto1("ThisTry=%i", " ", 31, errmes);
  if (vx::passup(errmes, name)) return;
  vx::fail(errmes, "E-Could not do file conversion", name);
}

void vxcvbf(std::string_view fname, int32_t& converted, fstr nametoopen, fstr errmes) {
  constexpr std::string_view name = "VXCVBF";
  converted = 0;
  nametoopen.set(fname);
  if (nametoopen.size() < fname.size()) return vx::interr(errmes, "E-CONVNM not long enough", name);
  vx::ftext code(6);
  vxccmp(code, errmes);
  if (vx::passup(errmes, name)) return;
  if (formats_of(code).foreign == format::none) return;
  int32_t check = 0, report = 0;
  vxclf(check, report, errmes);
  if (vx::passup(errmes, name) || !check) return;
  vxlahcvb(fname, report, converted, nametoopen, errmes);
  vx::passup(errmes, name);
}

void vxlahtbf(std::string_view fname, int32_t& status, fstr errmes) {
  constexpr std::string_view name = "VXLAHTBF";
  const int32_t on = vxtlf(errmes);
  if (vx::passup(errmes, name) || !on) return;
  vx::ftext code(6);
  vxccmp(code, errmes);
  if (vx::passup(errmes, name)) return;
  const formats f = formats_of(code);
  if (f.foreign == format::none) return vx::interr(errmes, "E-Unexpected CMPILE", name);
  int32_t done = 0, result = 0;
  vxtclf(check_mode(f.foreign), fname, " ", " ", 1, done, result, errmes);
  if (vx::passup(errmes, name)) return;
  if (done && result) status = f.status;
}
