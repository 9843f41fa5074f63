/*
 * Moves real and integer arrays between memory and text. rwr7tx and rwi2tx follow the same path:
 * check the call, let txphmd deal with the how-much-data line, move the values, flush a written
 * file, and print an echo if asked. A real part sits packed in VECTOR, and tx_writer lays it out
 * as matrices over the first two listed sizes, written by columns, rows or spreadsheet lines. An
 * integer part is reached in its own matrix by first position and step. ERRMES carries errors
 * upward; OK 0 with ERRMES blank means a failure already explained in print.
 */
#include "text_data/array_output.h"

#include <algorithm>
#include <string>

#include "header_arrays/header_listing.h"
#include "header_arrays/number_output.h"
#include "header_arrays/record_runs.h"
#include "header_arrays/size_text.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_input.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/terminal_input.h"
#include "run_frame/unit_files.h"
#include "text_data/array_input.h"
#include "text_data/data_lines.h"

namespace {

// True if SET is in range and its entry in STELST begins with k. Set 0, used where a dimension has
// no set, gives false.
bool has_names(const vx::set_labels& t, int32_t set) {
  return set >= 1 && set <= t.stelst.size() && t.stelst(set).substr(0, 1) == "k";
}

std::string set_name(const vx::set_labels& t, int32_t set) {
  return set >= 1 && set <= t.stnm.size() ? std::string(vx::rtrim(t.stnm(set))) : std::string();
}

// The name of element POS of SET, checked against the set's size and the
// element table; an inconsistent call is an internal error of NAME.
std::string_view output_element(const vx::set_labels& t, int32_t set, int32_t pos, std::string_view name,
                                vx::fstr errmes) {
  // ELAD(SET) is the place of the set's first element in STEL, counted from 1: with ELAD 5, POS 3
  // is STEL(7). The sum is formed in 64 bits so that it cannot wrap and pass the test.
  if (set < 1 || set > t.elad.size() || set > t.ssz.size() || pos < 1 || pos > t.ssz(set) || t.elad(set) < 1 ||
      int64_t{t.elad(set)} + pos - 1 > t.stel.size()) {
    vx::interr(errmes, "E-Element position out of range", name);
    return {};
  }
  return t.stel(int64_t{t.elad(set)} + pos - 1).substr(0, 12);
}

std::string left12(std::string_view s) {
  std::string r(s.substr(0, 12));
  r.resize(12, ' ');
  return r;
}

// One line of text as it is (the format "%t").
void line_out(int32_t unit, const std::string& text, vx::fstr errmes) {
  vxtog("u", unit, "%t", "\\x", "\\x", text, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
}

// A spreadsheet line on the file on UNIT, after one blank.  The line is
// written as it is: its length is set by the layout (every value of a row
// on one line unless a longest line is given), not by the unit's width.
// False after a write error, which is explained with the unit, its file and
// the status and leaves ERRMES blank (OK false for the caller).
bool sheet_line(int32_t unit, const std::string& text, bool& written, vx::fstr errmes) {
  written = false;
  const int32_t status = vxfiles::write_line(unit, " " + text);
  if (status == 0) return written = true;
  // vxwerr gets a message of its own and ERRMES is blanked, so callers learn of the failure from
  // WRITTEN and not from an error.
  vx::ftext report(70);
  vxwerr(unit, status, report);
  errmes.fill();
  return false;
}

}  // namespace

// Settles the order of values about to be typed. With fewer than two sizes row and column order
// are the same, so nothing is asked.
void txortr(int32_t ndim, vx::fstr dftopt, vx::fstr errmes) {
  constexpr std::string_view name = "TXORTR";
  if (ndim < 2) {
    dftopt.set("col");
    return;
  }
  vxtog("t", 0, "\\n Are you going to input the data in row order [R] %s",
        "\\n                       or in column order     [c] ?", "\\x", "  (the default)", " ", " ", 0, 0, 0.0f, 0.0f,
        errmes);
  if (vx::passup(errmes, name)) return;
  vx::ftext answer(1);
  ansck(answer, "rc ", errmes);
  if (vx::passup(errmes, name)) return;
  // An answer other than c, a blank included, counts as row order, the default named in the
  // question. If the question fails DFTOPT keeps its old value.
  dftopt.set(answer.view() == "c" ? "col" : "row");
}

// Two flags choose between two texts about one matrix. WRHEAD nonzero writes a comment line to
// UNIT; NAMES nonzero returns the matrix expression in CSEXP and its length in CSLEN. With NAMES 0
// both are left alone, so a caller that tests CSLEN must set it to 0 first.
void txsmhd(int32_t wrhead, int32_t unit, int32_t ndim, int32_t names, std::string_view cname, std::string_view lsep,
            const ha::dims7& setn, const ha::dims7& elpos, const vx::FixArr1<int32_t, 2>& positions,
            const vx::FixArr1<int32_t, 2>& sizes, const vx::set_labels& labels, vx::fstr csexp, int32_t& cslen,
            vx::fstr errmes) {
  constexpr std::string_view name = "TXSMHD";
  const int32_t nsets = static_cast<int32_t>(labels.stnm.size());
  const int32_t nel = static_cast<int32_t>(labels.stel.size());
  // A working copy, since the row and column entries are overwritten: -1 for the comment line,
  // then 0 for CSEXP. The text is built from E as it stands, so these marks must be set before
  // each call of ARGS.
  ha::dims7 e = elpos;
  const std::string cn(vx::rtrim(cname));
  const auto args = [&](std::string& out) {
    vx::ftext text(256);
    int32_t len = 0;
    vxses2(ndim, lsep, setn, e, nsets, labels.stnm, labels.stelst, labels.elad, nel, labels.stel, text, len, errmes);
    out = std::string(text.view().substr(0, static_cast<std::size_t>(std::max(len, 0))));
  };
  if (wrhead != 0) {
    e(positions(1)) = -1;
    e(positions(2)) = -1;
    std::string line;
    if (names == 0) {
      vx::ftext text(128);
      int32_t len = 0;
      vxcpsz(ndim, e, ha::dims7(1), text, len, errmes);
      if (vx::passup(errmes, name)) return;
      line = " ! The " + std::string(text.view().substr(0, static_cast<std::size_t>(std::max(len, 0)))) +
             " submatrix with %1=1-" + vx::itoa(sizes(1)) + ", %2=1-" + vx::itoa(sizes(2)) + ".";
      if (line.size() > 71) return vx::interr(errmes, "E-Line too long", name);
    } else {
      std::string a;
      args(a);
      if (vx::passup(errmes, name)) return;
      std::string first = " ! The matrix " + cn + a;
      const std::string s1 = set_name(labels, setn(positions(1))), s2 = set_name(labels, setn(positions(2)));
      // 24 is the length of the fixed words: 12 around %1, 11 around %2 and the full stop. With
      // FIRST of 30 characters and names of 10 and 12 the sum is 76, so FIRST goes out alone and
      // the rest follows on a second comment line.
      if (first.size() + s1.size() + s2.size() + 24 > 72) {
        line_out(unit, first, errmes);
        if (vx::passup(errmes, name)) return;
        first = " ! ";
      }
      line = first + " with %1 in " + s1 + " and %2 in " + s2 + ".";
    }
    line += ' ';
    if (line.size() < 78) line.resize(78, '+');
    line_out(unit, line, errmes);
    if (vx::passup(errmes, name)) return;
  }
  if (names != 0) {
    e(positions(1)) = 0;
    e(positions(2)) = 0;
    std::string a;
    args(a);
    if (vx::passup(errmes, name)) return;
    const std::string text = cn + a;
    if (text.size() > csexp.size()) return vx::interr(errmes, "E-CSEXP too short", name);
    csexp.set(text);
    cslen = static_cast<int32_t>(text.size());
  }
}

namespace {

constexpr std::string_view rwr7tx_name = "RWR7TX";

// The writing of a part of an array, held in VECTOR, as text: the layout
// of its matrices and the lines of each.
struct tx_writer {
  int32_t unit;
  std::span<float> vector;
  int32_t dim, start, ndim, names, keeppos, maxlen, lab, nsizes;
  // These refer to variables of rwr7tx, as do the views below, so a tx_writer must not outlive the
  // call that made it.
  const ha::dims7 &orst, &orsz, &setn, &fixel, &filesizes, &positions, &vstride;
  int64_t n;
  const vx::set_labels& labels;
  std::string_view cname, lsep, opt, sep;
  // PLAIN is a spreadsheet of bare numbers, LABELLED one with names; both are false in row and
  // column order.
  bool plain, labelled, sheet;

  // The layout of the matrices, set by layout().
  int32_t p = 1, q = 1, rowdim = 0, coldim = 0, rowset = 0, colset = 0;
  int64_t m = 1, rs = 1, cs = 1;
  bool by_column = false;
  ha::dims7 sets{0}, elpos{0};
  vx::FixArr1<int32_t, 2> hpos{1}, hsizes{1};

  // Hands one run of NUM values to vxoare with the label tables. RSET and RPOS belong to the run
  // as a whole, CSET to the values along it, so columns() passes the row and column sets the other
  // way round from rows().
  void values(int64_t first, int32_t num, int32_t inc, int32_t always, char dimtxt, char lbltxt, int32_t rset,
              int32_t rpos, int32_t cset, vx::fstr errmes) const {
    vxoare("u", unit, dim, vector, static_cast<int32_t>(first), num, inc, lab, names, always, dimtxt, lbltxt, rset,
           rpos, cset, static_cast<int32_t>(labels.stelst.size()), labels.stelst, labels.elad,
           static_cast<int32_t>(labels.stel.size()), labels.stel, errmes);
  }
  bool layout(vx::fstr errmes);
  bool columns(int64_t base, vx::fstr errmes);
  bool rows(int64_t base, int32_t& ok, vx::fstr errmes);
  bool write(int32_t& ok, vx::fstr errmes);
};

// The rows and columns of each matrix, the sets that label them and the
// line that says how many matrices there are.
bool tx_writer::layout(vx::fstr errmes) {
  const int32_t l = nsizes;
  p = l >= 1 ? filesizes(1) : 1;
  q = l >= 2 ? filesizes(2) : 1;
  rowdim = l >= 1 ? positions(1) : 0;
  coldim = l >= 2 ? positions(2) : 0;
  // Sizes from the third on give just the number of matrices: 2, 3, 4 and 5 make 20 matrices of 2
  // by 3.
  for (int k = 3; k <= l; ++k) m *= filesizes(k);
  if (l > 2 && !plain) {
    vx::ftext st(64);
    int32_t slen = 0;
    ha::dims7 pq(1);
    pq(1) = p;
    pq(2) = q;
    vxcxsz(2, pq, st, slen, errmes);
    if (vx::passup(errmes, rwr7tx_name)) return false;
    line_out(unit,
             " ! (This array is shown as " + vx::itoa(m) + " matrices - each of size " +
                 std::string(st.view().substr(0, static_cast<std::size_t>(std::max(slen, 0)))) + ".)",
             errmes);
    if (vx::passup(errmes, rwr7tx_name)) return false;
  }
  // The fields below keep their starting values when there is no data; write() prints its note and
  // stops before they are used.
  if (n == 0) return true;
  elpos = orst;
  for (int k = 1; k <= ndim; ++k) {
    if (names == 0) {
      sets(k) = 1;
      continue;
    }
    sets(k) = setn(k);
    // With names, a dimension is either free (FIXEL below 1) and must start at 1, or fixed at
    // element FIXEL and must have extent 1. For a fixed one ELPOS takes the element to be named in
    // place of the position in the array.
    if (fixel(k) < 1) {
      if (orst(k) != 1) {
        vx::interr(errmes, "E-Expect ORST=1", rwr7tx_name);
        return false;
      }
    } else {
      if (orsz(k) != 1) {
        vx::interr(errmes, "E-Expect ORSZ=1", rwr7tx_name);
        return false;
      }
      elpos(k) = fixel(k);
    }
  }
  rowset = rowdim ? sets(rowdim) : 0;
  colset = coldim ? sets(coldim) : 0;
  rs = rowdim ? vstride(rowdim) : 1;
  cs = coldim ? vstride(coldim) : 1;
  // A vector in row order goes out as one running column unless KEEPPOS is set; through rows()
  // each value would be a row of its own.
  by_column = opt == "col" || (l == 1 && opt == "row" && keeppos == 0);
  // A missing row or column has dimension 0, raised to 1 because txsmhd uses these entries as
  // indexes.
  hpos(1) = std::max(rowdim, 1);
  hpos(2) = std::max(coldim, 1);
  hsizes(1) = p;
  hsizes(2) = q;
  return true;
}

// A matrix written column by column, from BASE in VECTOR.
bool tx_writer::columns(int64_t base, vx::fstr errmes) {
  const int32_t l = nsizes;
  if (l > 1) {
    vx::ftext cs_text(128);
    int32_t cslen = 0;
    txsmhd(1, unit, ndim, names, cname, lsep, sets, elpos, hpos, hsizes, labels, cs_text, cslen, errmes);
    if (vx::passup(errmes, rwr7tx_name)) return false;
  }
  for (int32_t j = 1; j <= q; ++j) {
    // The position in the array, not in the part: with ORST 3 the second column is element 4.
    const int32_t cpos = coldim ? j + orst(coldim) - 1 : 0;
    values(base + (j - 1) * cs, p, static_cast<int32_t>(rs), j == 1, '2', l < 2 ? ' ' : '1', colset, cpos, rowset,
           errmes);
    if (vx::passup(errmes, rwr7tx_name)) return false;
  }
  return true;
}

// A matrix written row by row, from BASE in VECTOR; on a spreadsheet the
// rows are broken into lines of at most MAXLEN characters.
bool tx_writer::rows(int64_t base, int32_t& ok, vx::fstr errmes) {
  const int32_t l = nsizes;
  vx::ftext csexp(128);
  int32_t cslen = 0;
  if (l >= 2 && !plain) {
    // A labelled sheet of two sizes has no comment line; the matrix expression goes into the
    // corner of the line of column names instead. With more sizes it gets both.
    txsmhd(labelled && l == 2 ? 0 : 1, unit, ndim, names, cname, lsep, sets, elpos, hpos, hsizes, labels, csexp, cslen,
           errmes);
    if (vx::passup(errmes, rwr7tx_name)) return false;
  }
  const bool rowlabels = labelled && !(l == 1 && p < 2 && !has_names(labels, rowset));
  int32_t k = q;
  // A value and its separator take 16 characters. 52 is the leading blank, a prefix of 50 and its
  // separator. MAXLEN 132 gives 80 / 16 = 5 values a line with row labels and 131 / 16 = 8
  // without.
  if (maxlen > 0) k = rowlabels ? (maxlen - 52) / 16 : (maxlen - 1) / 16;
  // At least one value a line, or the loops that step by K would not advance. A very small MAXLEN
  // is then exceeded.
  k = std::max(k, 1);
  const std::string s(sep.substr(0, 1));
  bool written = true;
  if (labelled && has_names(labels, colset)) {
    std::string prefix(12, ' ');
    // The cell above the row labels: 12 blanks, or the matrix expression in 50 characters. A
    // longer expression keeps its first 47 and ends in two dots and a blank.
    if (cslen > 0) {
      prefix = std::string(csexp.view().substr(0, static_cast<std::size_t>(cslen)));
      if (prefix.size() > 50) prefix = prefix.substr(0, 47) + ".. ";
      prefix.resize(50, ' ');
    }
    for (int32_t c0 = 1; c0 <= q; c0 += k) {
      std::string text = rowlabels ? prefix + s : std::string();
      for (int32_t c = c0; c < c0 + k && c <= q; ++c) {
        const std::string_view nm = output_element(labels, colset, c + orst(coldim) - 1, rwr7tx_name, errmes);
        if (vx::isE(errmes)) return false;
        // 12 characters, 3 blanks and the separator make the 16 of a value, which keeps names over
        // their columns.
        text += left12(nm) + "   " + s;
      }
      if (!sheet_line(unit, text, written, errmes)) break;
    }
  }
  // WRITTEN is false if a line of names failed; the rows are then skipped and OK is set to 0 at
  // the end.
  for (int32_t i = 1; i <= p && written; ++i) {
    if (!sheet) {
      const int32_t rpos = rowdim ? i + orst(rowdim) - 1 : 0;
      values(base + (i - 1) * rs, q, static_cast<int32_t>(cs), i == 1, '1', l < 2 ? ' ' : '2', rowset, rpos, colset,
             errmes);
      if (vx::passup(errmes, rwr7tx_name)) return false;
      continue;
    }
    for (int32_t c0 = 1; c0 <= q && written; c0 += k) {
      std::string text;
      if (rowlabels) {
        // The name or number stands on the first line of a row; its further lines get 12 blanks,
        // so the values keep their columns. The number counts rows of the part from 1, not
        // positions in the array.
        if (c0 == 1 && rowset > 0 && has_names(labels, rowset)) {
          const std::string_view nm = output_element(labels, rowset, i + orst(rowdim) - 1, rwr7tx_name, errmes);
          if (vx::isE(errmes)) return false;
          text = left12(nm);
        } else {
          text = left12(c0 == 1 ? "#" + vx::itoa(i) : "");
        }
        text += s;
      }
      for (int32_t c = c0; c < c0 + k && c <= q; ++c)
        text += vx::real_field15(vx::at1(vector, base + (i - 1) * rs + (c - 1) * cs)) + s;
      if (!sheet_line(unit, text, written, errmes)) break;
    }
  }
  // The two ways of failing part here: an error goes up with the trace, a failed write with ERRMES
  // blank and OK 0.
  if (vx::isE(errmes)) {
    vx::passup(errmes, rwr7tx_name);
    return false;
  }
  if (!written) {  // the write error has been reported with the unit, its file and the status
    ok = 0;
    return false;
  }
  return true;
}

// Every matrix of the part in turn; false when the run stops or the write
// failed (OK is 0).
bool tx_writer::write(int32_t& ok, vx::fstr errmes) {
  // layout() must come first: it sets the strides, sets and positions that columns() and rows()
  // work from.
  if (!layout(errmes)) return false;
  if (n == 0) {
    line_out(unit, " ! (Is no data to show.)", errmes);
    return !vx::passup(errmes, rwr7tx_name);
  }
  const int32_t l = nsizes;
  ha::dims7 idx(0);  // 0-based index of each size-list entry from the third
  for (int64_t mat = 0; mat < m; ++mat) {
    int64_t base = start;
    for (int k = 3; k <= l; ++k) {
      // BASE becomes the start of this matrix in VECTOR: in a 2 by 3 by 4 part from START 1 the
      // third matrix has index 2 and starts at 1 + 2 * 6 = 13. ELPOS gets the matching array
      // position for the header.
      elpos(positions(k)) = idx(k) + orst(positions(k));
      base += idx(k) * int64_t{vstride(positions(k))};
    }
    if (!(by_column ? columns(base, errmes) : rows(base, ok, errmes))) return false;
    line_out(unit, " ", errmes);
    if (vx::passup(errmes, rwr7tx_name)) return false;
    // Counts on with the third size fastest, the order in which r7rvtx reads matrices.
    for (int k = 3; k <= l; ++k) {
      if (++idx(k) < filesizes(k)) break;
      idx(k) = 0;
    }
  }
  return true;
}

// Are VECTOR (from START, of declared size DIM) and, for an array, ARRAY
// large enough for the part?  If not, says so and sets OK to 0.
bool tx_room(char avch, const ha::dims7& d, std::span<float> array, const ha::dims7& orst, const ha::dims7& orsz,
             int32_t dim, std::string_view dimname, std::span<float> vector, int32_t start, int64_t n, int32_t& ok,
             vx::fstr errmes) {
  constexpr std::string_view name = rwr7tx_name;
  // The last position needed: START 3 and 12 values need 14. Both the declared DIM and the real
  // length of VECTOR must reach it.
  const int64_t needed = int64_t{start} - 1 + n;
  if (start < 1 || dim < needed || static_cast<int64_t>(vector.size()) < needed) {
    vxto1("\\n \\%\\% The vector array in subroutine '%s' is not large \\n  enough to complete this read/write.", name,
          0, errmes);
    // Once a print has failed the remaining lines are dropped, but OK is still set to 0.
    if (!vx::isE(errmes))
      vxtog("t", 0, "\\n For this to succeed, the value of the parameter '%s' %s", "\\x", "\\x", dimname,
            "would need to", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (!vx::isE(errmes))
      vxtog("t", 0, "  be increased from its present value of %i %s %i.", "\\x", "\\x", "to at least", " ", " ", dim,
            static_cast<int32_t>(needed), 0.0f, 0.0f, errmes);
    if (!vx::isE(errmes)) vxto("    [Is the amount of data on the file as expected?]", errmes);
    ok = 0;
    vx::passup(errmes, name);
    return false;
  }
  if (avch != 'a') return true;
  bool fits = true;
  int64_t total = 1;
  // Each dimension is tested by itself, because a part with few elements can still stick out on
  // one side: 3 elements from position 3 end at 5, past an extent of 4.
  for (int k = 1; k <= 7; ++k) {
    if (int64_t{orst(k)} + orsz(k) - 1 > d(k)) fits = false;
    total *= d(k);
  }
  if (fits && static_cast<int64_t>(array.size()) >= total) return true;
  vxto1("\\n \\%\\% The array in subroutine '%s' is not large \\n  enough to complete this read/write.", name, 0,
        errmes);
  if (!vx::isE(errmes))
    vxto1("\\n For this to succeed, at least one of its %s", "dimensions would need to be increased.", 0, errmes);
  if (!vx::isE(errmes)) vxto("    [Is the amount of data on the file as expected?]", errmes);
  ok = 0;
  vx::passup(errmes, name);
  return false;
}

// Is the call sound?  A write takes "row", "col", "sse" or "sso"; a
// spreadsheet is not written to the terminal.
bool tx_call_checked(char acttp, char avch, int32_t unit, std::string_view opt, bool sheet, const ha::dims7& orst,
                     vx::fstr errmes) {
  // A fault is told through ERRMES and the result; OK is not touched and still holds the 1 from
  // rwr7tx, so callers must look at ERRMES as well.
  constexpr std::string_view name = rwr7tx_name;
  if (avch != 'a' && avch != 'v') {
    vx::interr(errmes, "E-Unexpected AVCH", name);
    return false;
  }
  if (unit > 0) {
    int32_t connected = 0;
    vxflatun(unit, 1, "internal", connected, errmes);
    if (vx::passup(errmes, name)) return false;
  }
  if (acttp == 'w') {
    if (opt != "row" && opt != "col" && !sheet) {
      vxto(" Allowed values of DFTOPT are row, col, sse or sso", errmes);
      vx::interr(errmes, "E - bad call to RWR7TX", name);
      return false;
    }
    if (sheet && unit < 1) {
      vxto2(" Terminal writes (unit %i) are not allowed for DFTOPT = '%t'", "\\x", opt, " ", unit, 0, errmes);
      vx::interr(errmes, "E - bad call to RWR7TX", name);
      return false;
    }
  } else if (acttp != 'r') {
    vx::interr(errmes, "E-Unexpected ACTTP", name);
    return false;
  }
  if (avch == 'a')
    for (int k = 1; k <= 7; ++k)
      if (orst(k) < 1) {
        vx::interr(errmes, "E-Start pos error", name);
        return false;
      }
  return true;
}

}  // namespace

// Moves a part of up to seven dimensions between text and memory. A write packs the part from
// ARRAY into VECTOR first; a read fills VECTOR and then spreads it over ARRAY. With AVCH v VECTOR
// itself holds the values and ARRAY is left alone. On a read with KNOWSZ 0 ORSZ is filled from the
// sizes on the file; otherwise the caller supplies it.
void rwr7tx(char acttp, int32_t unit, char avch, int32_t knowsz, int32_t keeppos, int32_t ndim, const ha::dims7& d,
            std::span<float> array, const ha::dims7& orst, int32_t dim, std::string_view dimname,
            std::span<float> vector, int32_t start, ha::dims7& orsz, vx::fstr dftopt, std::string_view sep,
            int32_t solutions, int32_t maxlen, int32_t nolabels, int32_t names, std::string_view cname,
            const ha::dims7& setn, const ha::dims7& fixel, const vx::set_labels& labels, int32_t echo, int32_t& ok,
            int32_t headgiven, std::string_view header, std::string_view longname, vx::fstr errmes) {
  constexpr std::string_view name = rwr7tx_name;
  ok = 1;
  // A copy taken before txphmd, which on a read can fill DFTOPT from the file. The read path
  // therefore goes on with DFTOPT and not with OPT.
  const std::string opt(dftopt.view().substr(0, 3));
  const bool sheet = opt == "sse" || opt == "sso";
  if (!tx_call_checked(acttp, avch, unit, opt, sheet, orst, errmes)) return;
  const bool writing_sheet = acttp == 'w' && sheet;
  const bool plain = writing_sheet && (opt == "sso" || names == 0);
  const bool labelled = writing_sheet && !plain;
  // With a comma as separator, a comma inside a label would split its cell in two, so a colon is
  // used within labels.
  const std::string lsep = writing_sheet && sep.substr(0, 1) == "," ? ":" : ",";
  int32_t showsize = 0;
  if (acttp == 'w')
    for (int k = 1; k <= ndim; ++k)
      if (orsz(k) == 1) showsize = 1;
  const int32_t lab = nolabels == 0 && ndim > 0 ? 1 : 0;

  int32_t reading = 0, writing = 0, terminal = 0, nsizes = 0, exact = 0;
  ha::dims7 filesizes(1), positions(0);
  // NAMES tells txphmd of the labels; without element labels (NOLABELS) a
  // row- or column-order line holds five values, which its comment line
  // then says.
  const int32_t labelled_lines = sheet || lab != 0 ? names : 0;
  txphmd(std::string(1, acttp), unit, "r", knowsz, keeppos, dftopt, sep, solutions, showsize, orsz, reading, writing,
         terminal, filesizes, nsizes, positions, labelled_lines, exact, ok, headgiven, header, longname, errmes);
  if (vx::passup(errmes, name) || ok == 0) return;
  // This must precede the product and the strides below, which need the sizes just learned from
  // the file.
  if (acttp == 'r' && knowsz == 0)
    for (int k = 1; k <= 7; ++k) orsz(k) = k <= nsizes ? filesizes(k) : 1;
  if (acttp == 'r' && unit == 0) {
    txortr(nsizes, dftopt, errmes);
    if (vx::passup(errmes, name)) return;
  }

  int64_t n = 1;
  for (int k = 1; k <= 7; ++k) n *= orsz(k);
  if (!tx_room(avch, d, array, orst, orsz, dim, dimname, vector, start, n, ok, errmes)) return;
  // Strides of the part in VECTOR and of ARRAY.
  ha::dims7 vstride(1), astride(1);
  // VECTOR is packed by the extents of the part, ARRAY by its declared sizes: a 2 by 3 by 2 part
  // of a 4 by 5 by 6 array steps 1, 2, 6 in VECTOR and 1, 4, 20 in ARRAY.
  for (int k = 2; k <= 7; ++k) {
    vstride(k) = vstride(k - 1) * orsz(k - 1);
    astride(k) = astride(k - 1) * d(k - 1);
  }
  // Visits every element of the part: its place in VECTOR and in ARRAY.
  const auto each = [&](auto&& f) {
    ha::dims7 i(0);
    for (int64_t v = 0; v < n; ++v) {
      int64_t a = 1;
      // A counts from 1. With those sizes and ORST (2, 1, 1), I = (1, 2, 0) is element (3, 3, 1)
      // at 1 + 2 * 1 + 2 * 4 = 11, while V is 1 + 2 * 2 = 5.
      for (int k = 1; k <= 7; ++k) a += (int64_t{orst(k)} - 1 + i(k)) * astride(k);
      f(start + v, a);
      for (int k = 1; k <= 7; ++k) {
        if (++i(k) < orsz(k)) break;
        i(k) = 0;
      }
    }
  };
  if (acttp == 'r') {
    r7rvtx(unit, dftopt, filesizes, nsizes, vector, dim, start, ok, errmes);
    // After a failed read ARRAY has not been changed, though VECTOR may hold some of the values.
    if (vx::passup(errmes, name) || ok == 0) return;
    if (avch == 'a') each([&](int64_t v, int64_t a) { vx::at1(array, a) = vx::at1(vector, v); });
  } else {
    if (avch == 'a') each([&](int64_t v, int64_t a) { vx::at1(vector, v) = vx::at1(array, a); });
    tx_writer t{.unit = unit,
                .vector = vector,
                .dim = dim,
                .start = start,
                .ndim = ndim,
                .names = names,
                .keeppos = keeppos,
                .maxlen = maxlen,
                .lab = lab,
                .nsizes = nsizes,
                .orst = orst,
                .orsz = orsz,
                .setn = setn,
                .fixel = fixel,
                .filesizes = filesizes,
                .positions = positions,
                .vstride = vstride,
                .n = n,
                .labels = labels,
                .cname = cname,
                .lsep = lsep,
                .opt = opt,
                .sep = sep,
                .plain = plain,
                .labelled = labelled,
                .sheet = sheet};
    if (!t.write(ok, errmes)) return;
  }
  // A write error may show up only at the flush, so OK is not final before it.
  if (acttp == 'w' && unit != 0 && !vx::runs::flush(unit, name, errmes)) {
    ok = 0;
    return;
  }
  if (echo != 0 && unit != 0) {
    rprwhs(std::string(1, acttp), "r", nsizes,
           std::span<const int32_t>(&filesizes(1), static_cast<std::size_t>(nsizes)), 0, "    ", 78, errmes);
    vx::passup(errmes, name);
  }
}

// The integer counterpart, for an NR by NC part at (R0, C0) of a D1 by D2 matrix. There is no
// packing step: positions are worked out in ARRAY itself, while NDIM and the sets serve the sizes
// line, the header and the labels.
void rwi2tx(char acttp, int32_t unit, vx::fstr dftopt, int32_t ndim, std::span<int32_t> array, std::string_view sep,
            int32_t maxlen, int32_t d1, int32_t d2, int32_t r0, int32_t c0, int32_t nr, int32_t nc, int32_t nolabels,
            int32_t names, std::string_view cname, int32_t set1, int32_t set2, const vx::set_labels& labels,
            int32_t echo, int32_t& ok, int32_t headgiven, std::string_view header, std::string_view longname,
            vx::fstr errmes) {
  constexpr std::string_view name = "RWI2TX";
  ok = 1;
  if (r0 < 1 || c0 < 1) return vx::interr(errmes, "E-Start pos error", name);
  if (int64_t{r0} + nr - 1 > d1 || int64_t{c0} + nc - 1 > d2 || int64_t{d1} * d2 > static_cast<int64_t>(array.size()))
    return vx::fail(errmes, "E-End pos error", name);
  const std::string opt(dftopt.view().substr(0, 3));
  const bool sheet = opt == "sse" || opt == "sso";
  const std::string lsep = acttp == 'w' && sheet && sep.substr(0, 1) == "," ? ":" : ",";
  int32_t showsize = 0;
  // NC 1 counts when there is a second dimension; for a vector it says nothing.
  if (acttp == 'w' && ((ndim >= 1 && nr == 1) || (ndim >= 2 && nc == 1))) showsize = 1;
  const int32_t lab = nolabels == 0 && ndim > 0 ? 1 : 0;
  ha::dims7 sizes(1), filesizes(1), positions(0);
  sizes(1) = nr;
  sizes(2) = nc;
  int32_t reading = 0, writing = 0, terminal = 0, nsizes = 0, exact = 0;
  txphmd(std::string(1, acttp), unit, "i", 1, 0, dftopt, sep, 0, showsize, sizes, reading, writing, terminal, filesizes,
         nsizes, positions, names, exact, ok, headgiven, header, longname, errmes);
  if (vx::passup(errmes, name) || ok == 0) return;
  if (acttp == 'r') {
    if (unit == 0) {
      txortr(nsizes, dftopt, errmes);
      if (vx::passup(errmes, name)) return;
    }
    // r2iatx expects OK to be set on entry, which the return above ensures.
    r2iatx(unit, d1, d2, array, r0, c0, nr, nc, nsizes, filesizes(1), filesizes(2), dftopt, ok, errmes);
    if (vx::passup(errmes, name) || ok == 0) return;
  } else {
    // Element (I, J) of the part as a position in ARRAY, counted from 1: with D1 10, R0 2 and C0 3
    // the first is 2 + 10 * 2 = 22.
    const auto at = [&](int32_t i, int32_t j) { return r0 + i - 1 + d1 * (c0 + j - 2); };
    if (sheet) {
      if (unit < 1) return vx::interr(errmes, "E-Spreadsheet to terminal not allowed", name);
      const auto run = [&](int32_t first, int32_t num, int32_t inc) {
        txwiss(unit, d1 * d2, array, first, num, inc, maxlen, sep, ok, errmes);
        return !vx::passup(errmes, name) && ok != 0;
      };
      // A single row or column goes out as one run; otherwise there is one run for each matrix
      // row, with step D1 along it.
      if (nr == 1) {
        if (!run(at(1, 1), nc, d1)) return;
      } else if (nc == 1) {
        if (!run(at(1, 1), nr, 1)) return;
      } else {
        for (int32_t i = 1; i <= nr; ++i)
          if (!run(at(i, 1), nc, d1)) return;
      }
    } else {
      const int32_t dim = d1 * d2;
      const auto values = [&](int32_t first, int32_t num, int32_t inc, int32_t always, char dimtxt, char lbltxt,
                              int32_t rset, int32_t rpos, int32_t cset) {
        vxoaie("u", unit, dim, array, first, num, inc, lab, names, always, dimtxt, lbltxt, rset, rpos, cset,
               static_cast<int32_t>(labels.stelst.size()), labels.stelst, labels.elad,
               static_cast<int32_t>(labels.stel.size()), labels.stel, errmes);
        return !vx::passup(errmes, name);
      };
      // A vector takes its labels from the set of the dimension it runs along; a single element
      // gets set 0.
      if (nr == 1) {
        if (!values(at(1, 1), nc, d1, 1, ' ', ' ', 0, 0, nc >= 2 ? set2 : 0)) return;
      } else if (nc == 1) {
        if (!values(at(1, 1), nr, 1, 1, ' ', ' ', 0, 0, set1)) return;
      } else {
        // txsmhd marks the row and column entries itself, so ELPOS can start as zeros; HPOS names
        // dimensions 1 and 2.
        ha::dims7 sets(0), elpos(0);
        sets(1) = set1;
        sets(2) = set2;
        vx::FixArr1<int32_t, 2> hpos(1), hsizes(1);
        hpos(2) = 2;
        hsizes(1) = nr;
        hsizes(2) = nc;
        vx::ftext csexp(128);
        int32_t cslen = 0;
        txsmhd(1, unit, ndim, names, cname, lsep, sets, elpos, hpos, hsizes, labels, csexp, cslen, errmes);
        if (vx::passup(errmes, name)) return;
        // A column run is named from SET2 and its values from SET1; a row run has them the other
        // way round. C0 + J - 1 and R0 + I - 1 are positions in the whole matrix, so a part keeps
        // the names of its own rows and columns.
        if (opt == "col") {
          for (int32_t j = 1; j <= nc; ++j)
            if (!values(at(1, j), nr, 1, j == 1, '2', '1', set2, c0 + j - 1, set1)) return;
        } else {
          for (int32_t i = 1; i <= nr; ++i)
            if (!values(at(i, 1), nc, d1, i == 1, '1', '2', set1, r0 + i - 1, set2)) return;
        }
      }
    }
  }
  // As with real arrays, a failed flush gives OK 0 and ends the call without the echo; terminal
  // output is not flushed here.
  if (acttp == 'w' && unit != 0 && !vx::runs::flush(unit, name, errmes)) {
    ok = 0;
    return;
  }
  if (echo != 0 && unit != 0) {
    rprwhs(std::string(1, acttp), "i", nsizes,
           std::span<const int32_t>(&filesizes(1), static_cast<std::size_t>(nsizes)), 0, "    ", 78, errmes);
    vx::passup(errmes, name);
  }
}
