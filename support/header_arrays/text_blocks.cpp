#include "header_arrays/text_blocks.h"

#include <algorithm>
#include <string>

#include "header_arrays/damaged_headers.h"
#include "header_arrays/header_search.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_writers.h"
#include "header_arrays/model_records.h"
#include "header_arrays/record_runs.h"
#include "run_frame/binary_fields.h"
#include "run_frame/close_files.h"
#include "run_frame/direct_records.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxbas1.h"
#include "run_frame/work_arrays.h"

using vx::fstr;
using vx::runs::read_report;

namespace {

constexpr std::string_view vxdt4b_name = "VXDT4B";
constexpr std::string_view text_blanks4 = "    ";
constexpr int32_t mmline = 512;

enum class side { d, t, b4, ha };

struct action_parts {
  side from, to;
};

bool parse_action(std::string_view a, action_parts& p) {
  static constexpr struct {
    std::string_view word;
    side from, to;
  } table[] = {
      {"dto4b", side::d, side::b4}, {"tto4b", side::t, side::b4},   {"dtoha", side::d, side::ha},
      {"ttoha", side::t, side::ha}, {"4bto4b", side::b4, side::b4}, {"4btod", side::b4, side::d},
      {"4btot", side::b4, side::t}, {"hatod", side::ha, side::d},   {"hatot", side::ha, side::t},
  };
  for (const auto& e : table)
    if (a == e.word) {
      p = {e.from, e.to};
      return true;
    }
  return false;
}

std::string_view long_name_of(std::string_view header) {
  if (header == "ZPFL") return "Lines of the ZEPLA Input file";
  if (header == "CMDF") return "Lines of the Command file";
  if (header == "STFL") return "Lines of the STI file used to run ZEPLA";
  return "[Written by VXDT4B]";
}

// A failed read of the block's file, reported as the record readers report
// theirs.
bool block_read_failed(int32_t unit, int32_t ios, fstr errmes) {
  return vx::runs::read_failed(unit, ios, read_report::common, vxdt4b_name, errmes);
}

// The next line of the source (text file or direct-access record N) into
// the 512-character buffer.
bool source_line(side from, int32_t unit, int32_t n, int32_t recl, vx::ftext& buf, fstr errmes) {
  if (from == side::t) {
    std::string line;
    const int32_t ios = vxfiles::read_line(unit, line);
    if (ios != 0) return block_read_failed(unit, ios, errmes);
    buf = line;
    return true;
  }
  vx::ftext rec(static_cast<std::size_t>(recl));
  zpgtrc(unit, n, rec, errmes);
  if (vx::passup(errmes, vxdt4b_name)) return false;
  buf = rec.view();
  return true;
}

// Writes one line of a block to the target: record N of the direct-access
// file at its record length, or a text line cut after its last non-blank
// character (a blank line as one blank).
bool target_line(side to, int32_t unit, int32_t n, int32_t recl, std::string_view buf, fstr errmes) {
  if (to == side::d) {
    zpptrc(unit, n, buf.substr(0, static_cast<std::size_t>(recl)), errmes);
    return !vx::passup(errmes, vxdt4b_name);
  }
  const std::size_t len = static_cast<std::size_t>(zpsll(buf));
  return vx::runs::write_line(unit, buf.substr(0, std::max<std::size_t>(len, 1)), vxdt4b_name, errmes);
}

// Reads the count record of a "4b" block and checks N and L before anything
// is done with them: neither may be negative, and the rest of the file must
// be able to hold N line records of L characters.
bool count_record(int32_t unit, int32_t& n, int32_t& l, fstr errmes) {
  std::string rec;
  if (!vx::runs::read(unit, rec, read_report::common, vxdt4b_name, errmes)) return false;
  vx::recreader rd(rec);
  vxbas1::st.tfilpb = rd.text(4);
  n = rd.i32();
  l = rd.i32();
  if (rd.short_read()) return block_read_failed(unit, vxfiles::ios_record_short, errmes);
  if (n < 0 || l < 0) {
    vxto2("\\n Text block on unit %i claims %i lines", "\\x", " ", " ", unit, n, errmes);
    if (!vx::isE(errmes)) vxto1("  of %i characters: it is damaged.", " ", l, errmes);
    if (vx::passup(errmes, vxdt4b_name)) return false;
    vx::fail(errmes, "E-Damaged text block", vxdt4b_name);
    return false;
  }
  // Each line record takes its two 4-byte lengths, the lead field and L
  // characters.
  return ha::file_can_hold(unit, n, int64_t{l} + 12) || block_read_failed(unit, vxfiles::ios_eof, errmes);
}

// The next line record of a "4b" block: its lead field and L characters
// into a blanked 512-character buffer.
bool block_line(int32_t unit, int32_t l, vx::ftext& buf, fstr errmes) {
  std::string rec;
  if (!vx::runs::read(unit, rec, read_report::common, vxdt4b_name, errmes)) return false;
  vx::recreader rd(rec);
  vxbas1::st.tfilpb = rd.text(4);
  const std::string_view text = rd.text(static_cast<std::size_t>(l));
  if (rd.short_read()) return block_read_failed(unit, vxfiles::ios_record_short, errmes);
  buf = text;
  return true;
}

bool write_record(int32_t unit, std::string_view bytes, fstr errmes) {
  return vx::runs::write(unit, bytes, vxdt4b_name, errmes);
}

std::string count_bytes(int32_t n, int32_t l) {
  vx::recbuf r;
  r.text(text_blanks4);
  r.i32(n);
  r.i32(l);
  return r.bytes();
}

std::string line_bytes(std::string_view buf, int32_t l) {
  vx::recbuf r;
  r.text(text_blanks4);
  r.text(buf, static_cast<std::size_t>(l));
  return r.bytes();
}

// Frees the character work array (also after an error, keeping that error).
void free_work(fstr errmes) {
  if (!vxcwk::st.cwork.allocated()) return;
  if (vx::isE(errmes)) {
    vx::ftext st(70);
    vxcwk::vxdcw(st);
    return;
  }
  vxcwk::vxdcw(errmes);
  vx::passup(errmes, vxdt4b_name);
}

// From a text or direct-access file into a block.
void to_block(const action_parts& p, int32_t unit1, int32_t unit2, int32_t recl, std::string_view header,
              int32_t& nlines, fstr errmes) {
  const bool text = p.from == side::t;
  vx::ftext buf(mmline);
  // Pass 1: the number of lines and their greatest significant length.
  if (text) {
    vxrew(unit1, errmes);
    if (vx::passup(errmes, vxdt4b_name)) return;
    nlines = 0;
  }
  int32_t l = 1;
  for (int32_t n = 1;; ++n) {
    if (text) {
      std::string line;
      const int32_t ios = vxfiles::read_line(unit1, line);
      if (ios == vxfiles::ios_eof) break;
      if (ios != 0) return (void)block_read_failed(unit1, ios, errmes);
      buf = line;
      ++nlines;
    } else {
      if (n > nlines) break;
      if (!source_line(p.from, unit1, n, recl, buf, errmes)) return;
    }
    l = std::max(l, zpsll(buf));
  }
  if (text) {
    vxrew(unit1, errmes);
    if (vx::passup(errmes, vxdt4b_name)) return;
  }
  const int32_t count = std::max(nlines, 0);

  // Pass 2: the block.
  if (p.to == side::b4) {
    if (!write_record(unit2, header, errmes) || !write_record(unit2, count_bytes(count, l), errmes)) return;
    for (int32_t n = 1; n <= count; ++n) {
      if (!source_line(p.from, unit1, n, recl, buf, errmes)) return;
      if (!write_record(unit2, line_bytes(buf, l), errmes)) return;
    }
    return;
  }
  // An empty block is written from a work array of one element.
  vxcwk::vxacw(std::max(count, 1), errmes);
  if (vx::passup(errmes, vxdt4b_name)) return;
  for (int32_t n = 1; n <= count; ++n) {
    if (!source_line(p.from, unit1, n, recl, buf, errmes)) return free_work(errmes);
    vxcwk::st.cwork(n).set(buf);
  }
  putcv(unit2, header, vxcwk::st.cwork, std::max(count, 1), 1, count, l, long_name_of(header), errmes);
  if (vx::passup(errmes, vxdt4b_name)) return free_work(errmes);
  free_work(errmes);
}

}  // namespace

void vxdt4b(std::string_view action, int32_t unit1, int32_t unit2, int32_t recl, std::string_view header,
            int32_t& found, int32_t& nlines, fstr errmes) {
  action_parts p{};
  if (!parse_action(vx::rtrim(action), p))
    return vx::interr(errmes, "E-Unexpected ACTION: " + std::string(action), vxdt4b_name);
  if ((p.from == side::d || p.to == side::d) && recl > mmline)
    return vx::interr(errmes, "E-MMLINE is too small", vxdt4b_name);
  if (header.size() != 4) return vx::interr(errmes, "E-HEADER problem", vxdt4b_name);

  if (p.to == side::b4 && p.from != side::b4) return to_block(p, unit1, unit2, recl, header, nlines, errmes);
  if (p.to == side::ha) return to_block(p, unit1, unit2, recl, header, nlines, errmes);

  vx::ftext buf(mmline);
  if (p.from == side::b4) {
    // The binary file is UNIT2, except for "4bto4b".
    const bool copy = p.to == side::b4;
    const int32_t bin = copy ? unit1 : unit2;
    if (copy) {
      vxrew(bin, errmes);
      if (vx::passup(errmes, vxdt4b_name)) return;
    }
    found = 0;
    ps4bfs(bin, header, found, errmes);
    if (vx::passup(errmes, vxdt4b_name) || !found) return;
    int32_t n = 0, l = 0;
    if (!count_record(bin, n, l, errmes)) return;
    nlines = n;
    // Lines longer than the records they go to, or than any line taken:
    // on a file from outside, the user's error.
    if (p.to == side::d && recl < l) {
      if (vxfiles::made_by_run(bin)) return vx::interr(errmes, "E-LLDAF,MAXL problem", vxdt4b_name);
      return vx::fail(errmes, "E-LLDAF,MAXL problem", vxdt4b_name);
    }
    if (l > mmline) return ha::damaged(bin, errmes, "E-MMLINE is too small", vxdt4b_name);
    if (copy && (!write_record(unit2, header, errmes) || !write_record(unit2, count_bytes(n, l), errmes))) return;
    for (int32_t k = 1; k <= n; ++k) {
      buf.fill();
      if (!block_line(bin, l, buf, errmes)) return;
      if (copy) {
        if (!write_record(unit2, line_bytes(buf, l), errmes)) return;
      } else if (!target_line(p.to, unit1, k, recl, buf, errmes)) {
        return;
      }
    }
    return;
  }

  // An "ha" block to a text or direct-access file.
  found = 0;
  ps4bfsbs(unit2, header, found, errmes);
  if (vx::passup(errmes, vxdt4b_name) || !found) return;
  vx::ftext letter(1);
  int32_t ndim = 0, n = 0;
  ha::dims7 dims;
  hahmd7(unit2, header, 1, 1, 0, "c", letter, ndim, dims, n, errmes);
  if (vx::passup(errmes, vxdt4b_name)) return;
  // A count beyond what the rest of the file can hold is never allocated.
  if (!ha::file_can_hold(unit2, n, std::max(dims(2), 1)))
    return (void)block_read_failed(unit2, vxfiles::ios_eof, errmes);
  vxcwk::vxacw(std::max(n, 1), errmes);
  if (vx::passup(errmes, vxdt4b_name)) return;
  vxcwk::st.cwork.fill();
  int32_t nread = 0, lread = 0;
  vx::ftext longname(70);
  getcvn(unit2, header, vxcwk::st.cwork, std::max(n, 1), 1, nread, lread, longname, errmes);
  if (vx::passup(errmes, vxdt4b_name)) return free_work(errmes);
  if (nread != n) {
    ha::damaged(unit2, errmes, "E-NSRead problem", vxdt4b_name);
    return free_work(errmes);
  }
  if (p.to == side::d && recl < lread) {
    // Lines longer than the records they go to: on a file from outside,
    // more than the program takes (the user's error).
    if (vxfiles::made_by_run(unit2))
      vx::interr(errmes, "E-ChLRead is too large", vxdt4b_name);
    else
      vx::fail(errmes, "E-ChLRead is too large", vxdt4b_name);
    return free_work(errmes);
  }
  nlines = n;
  for (int32_t k = 1; k <= n; ++k) {
    buf = vxcwk::st.cwork(k).view().substr(0, mmline);
    if (!target_line(p.to, unit1, k, recl, buf, errmes)) return free_work(errmes);
  }
  free_work(errmes);
}
