#include "text_data/matrix_print.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "run_frame/arithmetic_checks.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/terminal_input.h"
#include "run_frame/text_place.h"
#include "text_data/layout_lines.h"

namespace {

constexpr int32_t label_width = 17;   // the row-label field of every line
constexpr int32_t widest_value = 40;  // a value and its blank
constexpr int32_t widest_line = 200;
constexpr int32_t mmnc = 100;  // most values across a page

// Is there an element name for each position of set SETNO in this table?
bool named(int32_t labelled, int32_t setno, int32_t elem, const vx::set_labels& l) {
  return labelled != 0 && setno >= 1 && elem == 0 && setno <= l.stelst.size() && l.stelst(setno).substr(0, 1) == "k";
}

// The name of element POS of set SETNO; false when the position lies
// outside the set or its names outside the element table.
bool element_name(const vx::set_labels& l, int32_t setno, int64_t pos, std::string_view& name) {
  if (setno < 1 || setno > l.elad.size() || setno > l.ssz.size()) return false;
  if (pos < 1 || pos > l.ssz(setno)) return false;
  const int64_t at = static_cast<int64_t>(l.elad(setno)) + pos - 1;
  if (at < 1 || at > l.stel.size()) return false;
  name = l.stel(at);
  return true;
}

// The value cells of a table line, each laid out straight into the line's
// buffer: FW characters and the blank after it.
class value_cells {
 public:
  value_cells() = default;
  value_cells(int32_t ndec, int32_t fw)
      : ndec_(ndec), fw_(fw), big_(static_cast<float>(std::pow(10.0, fw - ndec - 1)) - 1.0f), small_(-0.1f * big_) {}

  // A real value: fixed point with NDEC decimals when it lies between
  // -BIG / 10 and BIG = 10^(FW - NDEC - 1) - 1, otherwise the general form
  // with NDEC significant digits (at least one).  An exact zero is marked
  // with "*" in place of its last digit, or after the point when there are
  // no decimals.
  void real(float v, char* out) const {
    if (v > small_ && v < big_)
      vx::put_fixed(v, fw_, ndec_, out);
    else
      general(vx::format_real(v, general_form()), out);
    out[fw_] = ' ';
    if (v == 0.0f) out[ndec_ >= 1 ? fw_ - 1 : fw_] = '*';
  }
  // A total: rounded to single precision like every value of the table; a
  // total beyond the single range in the general form of its value.
  void total(double v, char* out) const {
    const float f = static_cast<float>(v);
    if (std::isfinite(f) || !std::isfinite(v)) return real(f, out);
    general(vx::format_real(v, general_form()), out);
    out[fw_] = ' ';
  }
  void integer(int64_t v, char* out) const {
    vx::put_rjust(v, fw_, out);
    out[fw_] = ' ';
  }

 private:
  vx::real_form general_form() const {
    return {.descriptor = vx::edit::G, .width = fw_, .decimals = std::max(ndec_, 1)};
  }
  void general(const std::string& text, char* out) const {
    std::memcpy(out, text.data(), static_cast<std::size_t>(fw_));
  }

  int32_t ndec_ = 0, fw_ = 0;
  float big_ = 0, small_ = 0;
};

// The checks of a line of a label and NVALS values of FW characters.
bool line_fits(int32_t fw, int32_t nvals, vx::fstr errmes) {
  constexpr std::string_view name = "WR2D1R";
  if (fw + 1 > widest_value) {
    vx::interr(errmes, "E-VALWID problem", name);
    return false;
  }
  if (label_width + static_cast<int64_t>(std::max(nvals, 0)) * (fw + 1) > widest_line) {
    vx::interr(errmes, "E-TMPLIN too short", name);
    return false;
  }
  return true;
}

// A table line being laid out: the label, then value cells.
class value_line {
 public:
  explicit value_line(std::string_view label) {
    const std::size_t n = std::min<std::size_t>(label.size(), label_width);
    std::memcpy(buf_.data(), label.data(), n);
    std::memset(buf_.data() + n, ' ', label_width - n);
  }
  // The place of the next cell of FW + 1 characters.
  char* next(int32_t fw) {
    char* at = buf_.data() + len_;
    len_ += static_cast<std::size_t>(fw) + 1;
    return at;
  }
  std::string_view text() const { return {buf_.data(), len_}; }

 private:
  std::array<char, widest_line> buf_;
  std::size_t len_ = label_width;
};

// Writes a table line; false when it failed.
bool put_table_line(int32_t unit, std::string_view text, vx::fstr errmes) {
  vx::put_line(unit, text, errmes);
  return !vx::passup(errmes, "WR2D1R");
}

enum class group_kind { values, with_totals, totals_only };

// A value or a sum of values: reals are added in double precision, so
// that a sum of single-precision values beyond their range stays finite
// and raises nothing, integers in 64 bits.
struct amount {
  double r = 0;
  int64_t i = 0;
  amount& operator+=(const amount& v) {
    r += v.r;
    i += v.i;
    return *this;
  }
};

// A real as its cell shows it: in single precision, or in double precision
// beyond the single range.
double shown(double v) {
  const float f = static_cast<float>(v);
  return std::isfinite(f) || !std::isfinite(v) ? static_cast<double>(f) : v;
}
// Do two amounts show the same?
bool same(const amount& a, const amount& b) { return shown(a.r) == shown(b.r) && a.i == b.i; }

// The arguments of one call of wr2dmt: the matrix (D1 rows declared) and
// its part of NR rows and NC columns from row SR and column SC, the page,
// the headings and the labels.
struct print_call {
  char dtype;
  std::span<const float> rmat;
  std::span<const int32_t> imat;
  int32_t d1, nr, nc, sr, sc;
  vx::page_state& page;
  vx::table_layout& layout;
  vx::number_format& fmt;
  vx::heading_block &head1, &head2, &head3;
  int32_t unit;
  vx::fstr msg2;
  int32_t& pause;
  char& reply;
  int32_t& first;
  int32_t skip, labelled, rowset, colset, rowelem, colelem;
  const vx::set_labels& labels;
  vx::fstr errmes;
};

// One call of wr2dmt.
class matrix_print {
 public:
  explicit matrix_print(const print_call& c) : c_(c) {}

  void run();

 private:
  // Real values (else integers), and the last row and column printed.
  bool real() const { return c_.dtype == 'r'; }
  int32_t er() const { return c_.sr + c_.nr - 1; }
  int32_t ec() const { return c_.sc + c_.nc - 1; }

  // Values of the matrix.
  amount value(int32_t i, int32_t j) const {
    const int64_t at = i + static_cast<int64_t>(c_.d1) * (j - 1);
    return real() ? amount{static_cast<double>(vx::at1(c_.rmat, at)), 0} : amount{0, vx::at1(c_.imat, at)};
  }
  int32_t shown_row(int32_t i) const { return i + c_.layout(2) - c_.sr; }
  int32_t shown_col(int32_t j) const { return j + c_.layout(3) - c_.sc; }
  bool carries_totals() const { return kind_ != group_kind::values; }

  bool set_up();
  bool names_line();
  bool group();
  bool chknpg(int32_t i, bool& began);
  bool page_end();
  bool headings();
  bool write(std::string_view text);
  bool heading_lines(const vx::heading_block& h, int32_t from, int32_t to);
  void row_total(int32_t i);
  bool same_as_previous(int32_t i) const;
  bool print_row(int32_t i, const amount& total, std::string_view label = {});
  bool flush(int32_t ref, int32_t count, int32_t i, const amount& total);
  bool totals_row();
  bool stopped() const { return c_.reply == 'f' && c_.pause != 0; }

  // The call's arguments.
  print_call c_;

  // Layout of the table.
  value_cells cells_;
  int32_t w_ = 0, avail_ = 0, z_ = 0, ndec_ = 0, fw_ = 0, ncp_ = 0, rem_cols_ = 0, choice_ = 0, same_rows_ = 0;
  char ff_ = '\f';
  // Page state of the call.
  int32_t state_ = 0, open_ = 0, used_ = 0, pageno_ = 0;
  // The current group: its columns, kind and names line.
  int32_t f_ = 0, l_ = 0;
  group_kind kind_ = group_kind::values;
  std::string names_;
  // The label of the row being printed.
  vx::ftext label_{label_width};
  // Row totals of the current and the previous row, the column totals of
  // the group and the matrix total.
  amount rowtot_, prevtot_, mattot_;
  std::vector<amount> coltot_;
  // The place-holder texts: page, row, (none), first and last column.
  vx::TextArr repl_{5, 200};
  std::array<int32_t, 5> repllen_{};
};

bool matrix_print::set_up() {
  // Corrections, kept in the caller's records.
  c_.page(1) = std::max(c_.page(1), 15);
  c_.page(2) = std::max(c_.page(2), 40);
  c_.page(3) = std::max(c_.page(3), 0);
  if (c_.page(4) < 0 || c_.page(4) > 3) c_.page(4) = 0;
  c_.page(5) = std::clamp(c_.page(5), 0, c_.page(1));
  c_.page(6) = std::max(c_.page(6), 2);
  if (c_.layout(1) < 1 || c_.layout(1) > 5) c_.layout(1) = 1;
  c_.layout(2) = std::max(c_.layout(2), 1);
  c_.layout(3) = std::max(c_.layout(3), 1);
  c_.layout(4) = 1;
  c_.fmt(1) = std::max(c_.fmt(1), 3);
  c_.fmt(2) = std::max(c_.fmt(2), 0);
  if (c_.fmt(3) != 1 && c_.fmt(3) != 2) c_.fmt(3) = 1;
  if (c_.fmt(4) < 0) c_.fmt(4) = 2;
  if (c_.fmt(5) != 0 && c_.fmt(5) != 1) c_.fmt(5) = 1;

  // Totals of a single line add nothing.
  choice_ = c_.layout(1);
  if (c_.nr == 1) choice_ = choice_ == 1 ? 5 : choice_ == 4 ? 2 : choice_;
  if (c_.nc == 1) choice_ = choice_ == 1 ? 4 : choice_ == 5 ? 2 : choice_;

  const bool new_page = c_.page(4) == 1 || c_.page(4) == 3;
  state_ = new_page ? 1 : 0;
  open_ = new_page ? 0 : 1;
  used_ = new_page ? 0 : c_.page(5);
  pageno_ = c_.page(3);
  w_ = c_.page(2);
  z_ = c_.page(6);
  same_rows_ = c_.fmt(4);
  avail_ = c_.page(1) - 2 - c_.head1.n - c_.head2.n;
  if (avail_ < c_.head3.n + z_) {
    c_.msg2.set("E-Page length too small");
    vx::fail(c_.errmes, "E-Page length too small", "WR2DMT");
    return false;
  }

  ndec_ = c_.fmt(2);
  fw_ = real() ? std::max({6, c_.fmt(1), ndec_ + 6}) : 11;
  if (w_ - label_width < fw_ + 1) {
    c_.msg2.set("E-Page width too small");
    vx::fail(c_.errmes, "E-Page width too small", "WR2DMT");
    return false;
  }
  cells_ = value_cells(ndec_, fw_);
  ncp_ = (w_ - label_width) / (fw_ + 1);
  ncp_ = std::min(ncp_, choice_ == 2 || choice_ == 4 ? c_.nc : c_.nc + 1);
  incpar(ncp_, mmnc, "MMNC", c_.errmes);
  if (vx::passup(c_.errmes, "WR2DMT")) return false;
  rem_cols_ = c_.nc % ncp_;
  int32_t ff = 0;
  vxbnf1("ff", ff, c_.errmes);
  if (vx::passup(c_.errmes, "WR2DMT")) return false;
  ff_ = static_cast<char>(ff);
  return true;
}

void matrix_print::run() {
  const int32_t entry_choice = c_.layout(1);
  const bool ok = [&] {
    if (!set_up()) return false;
    const bool row_totals = choice_ == 1 || choice_ == 5;
    const int32_t last_first = row_totals ? ec() + 1 : ec();
    for (int32_t f = c_.sc; f <= last_first; f += ncp_) {
      if (choice_ == 3 || f == ec() + 1) {
        kind_ = group_kind::totals_only;
        f_ = l_ = 0;
      } else {
        f_ = f;
        l_ = std::min(f + ncp_ - 1, ec());
        kind_ = row_totals && rem_cols_ > 0 && l_ == ec() ? group_kind::with_totals : group_kind::values;
      }
      if (!group()) return false;
      if (stopped()) return true;
      if (choice_ == 3) break;
    }
    if (c_.page(4) == 2 || c_.page(4) == 3) {
      state_ = 2;
      bool began = false;
      if (!chknpg(er(), began)) return false;
    }
    return true;
  }();
  c_.layout(1) = entry_choice;
  if (!ok) return;
  c_.page(3) = pageno_;
  c_.page(5) = used_;
}

// The names line of the group: element names centred over the columns.
bool matrix_print::names_line() {
  names_.clear();
  if (kind_ == group_kind::totals_only || !named(c_.labelled, c_.colset, c_.colelem, c_.labels)) return true;
  names_ = vx::padded(named(c_.labelled, c_.rowset, c_.rowelem, c_.labels) ? " No. Name" : " No.", label_width);
  vx::ftext cell(static_cast<std::size_t>(fw_ + 1));
  for (int32_t j = f_; j <= l_; ++j) {
    std::string_view name;
    if (!element_name(c_.labels, c_.colset, shown_col(j), name)) {
      vx::interr(c_.errmes, "E-Unexpected element position", "WR2DMT");
      return false;
    }
    cell.fill();
    vxptcs('c', name, cell, c_.errmes);
    if (vx::passup(c_.errmes, "WR2DMT")) return false;
    names_ += cell.str();
  }
  return true;
}

bool matrix_print::group() {
  if (!names_line()) return false;
  coltot_.assign(static_cast<std::size_t>(std::max(l_ - f_ + 1, 0)), amount{});
  int32_t ref = 0;  // the last row printed
  for (int32_t i = c_.sr; i <= er(); ++i) {
    if (carries_totals()) row_total(i);
    bool began = false;
    if (!chknpg(i, began)) return false;
    if (stopped()) return true;
    if (same_rows_ != 0 && i > c_.sr) {
      if (!began && same_as_previous(i)) continue;
      if (!flush(ref, i - 1 - ref, i, prevtot_)) return false;
      if (stopped()) return true;
    }
    if (!print_row(i, rowtot_)) return false;
    ref = i;
  }
  if (ref < er() && !flush(ref, er() - ref, er(), rowtot_)) return false;
  if (stopped()) return true;
  for (int32_t j = f_; j <= l_ && kind_ != group_kind::totals_only; ++j) {
    amount& sum = coltot_[static_cast<std::size_t>(j - f_)];
    for (int32_t i = c_.sr; i <= er(); ++i) sum += value(i, j);
    mattot_ += sum;
  }
  if (choice_ == 3) {
    mattot_ = {};
    for (int32_t j = c_.sc; j <= ec(); ++j)
      for (int32_t i = c_.sr; i <= er(); ++i) mattot_ += value(i, j);
  }
  if (choice_ == 1 || choice_ == 3 || choice_ == 4) return totals_row();
  return true;
}

void matrix_print::row_total(int32_t i) {
  prevtot_ = rowtot_;
  rowtot_ = {};
  for (int32_t j = c_.sc; j <= ec(); ++j) rowtot_ += value(i, j);
}

bool matrix_print::same_as_previous(int32_t i) const {
  if (carries_totals() && !same(rowtot_, prevtot_)) return false;
  for (int32_t j = f_; j <= l_ && kind_ != group_kind::totals_only; ++j)
    if (!same(value(i, j), value(i - 1, j))) return false;
  return true;
}

bool matrix_print::print_row(int32_t i, const amount& total, std::string_view label) {
  vx::ftext& lab = label_;
  if (label.empty()) {
    wr2drs(lab, shown_row(i), c_.rowset, c_.rowelem, c_.labelled, c_.labels, c_.errmes);
    if (vx::passup(c_.errmes, "WR2DMT")) return false;
  } else {
    lab = label;
  }
  const bool values = kind_ != group_kind::totals_only;
  const int32_t n = (values ? l_ - f_ + 1 : 0) + (carries_totals() ? 1 : 0);
  if (!line_fits(fw_, n, c_.errmes)) return !vx::passup(c_.errmes, "WR2DMT");
  value_line line(lab.view());
  for (int32_t j = f_; j <= l_ && values; ++j) {
    char* at = line.next(fw_);
    if (!label.empty()) {
      const amount& sum = coltot_[static_cast<std::size_t>(j - f_)];
      real() ? cells_.total(sum.r, at) : cells_.integer(sum.i, at);
    } else {
      const int64_t k = i + static_cast<int64_t>(c_.d1) * (j - 1);
      real() ? cells_.real(vx::at1(c_.rmat, k), at) : cells_.integer(vx::at1(c_.imat, k), at);
    }
  }
  if (carries_totals()) real() ? cells_.total(total.r, line.next(fw_)) : cells_.integer(total.i, line.next(fw_));
  put_table_line(c_.unit, line.text(), c_.errmes);
  if (vx::passup(c_.errmes, "WR2DMT")) return false;
  ++used_;
  return true;
}

// Ends a run of COUNT held-back rows after row REF, decided at row I: a
// short run row by row, a long one as one summary line.
bool matrix_print::flush(int32_t ref, int32_t count, int32_t i, const amount& total) {
  if (count <= 0) return true;
  if (count >= same_rows_) {
    // The engine's line of "%s %i %s %i." when it fits the unit.
    const std::string line = "                      NEXT " + vx::itoa(count) + " ROWS ARE IDENTICAL WITH ROW " +
                             vx::itoa(shown_row(ref)) + ".";
    if (!vx::direct_line(c_.unit, line, c_.errmes))
      vxtog("u", c_.unit, "%s %i %s %i.", "\\x", "\\x", "                      NEXT", "ROWS ARE IDENTICAL WITH ROW",
            " ", count, shown_row(ref), 0.0f, 0.0f, c_.errmes);
    if (vx::passup(c_.errmes, "WR2DMT")) return false;
    ++used_;
    return true;
  }
  for (int32_t k = 1; k <= count; ++k) {
    if (k > 1) {
      bool began = false;
      if (!chknpg(i, began)) return false;
      if (stopped()) return true;
    }
    if (!print_row(ref + k, total)) return false;
  }
  return true;
}

bool matrix_print::totals_row() {
  const bool matrix = kind_ == group_kind::totals_only;
  if (!write(" ") || !write(matrix ? "   MATRIX" : "   COLUMN")) return false;
  used_ += 2;
  return print_row(0, mattot_, matrix ? "   TOTAL" : "   TOTALS");
}

// Writes one line (a blank for an empty line).
bool matrix_print::write(std::string_view text) {
  vx::put_line(c_.unit, text, c_.errmes);
  return !vx::passup(c_.errmes, "CHKNPG");
}

bool matrix_print::heading_lines(const vx::heading_block& h, int32_t from, int32_t to) {
  wrparl(c_.unit, h.lines, from, to, repl_, 5, repllen_, w_, c_.errmes);
  return !vx::passup(c_.errmes, "CHKNPG");
}

// Decides before row I whether a new page begins; writes the end of the
// open page, the start of the new one and the headings.
bool matrix_print::chknpg(int32_t i, bool& began) {
  c_.reply = 'c';
  const auto put = [&](int32_t k, std::string_view text) {
    repl_(k).set(text);
    repllen_[static_cast<std::size_t>(k - 1)] = static_cast<int32_t>(text.size());
  };
  // The place-holder texts of the heading lines, set before any is written.
  const auto page_texts = [&] {
    put(1, vx::itoa(pageno_));
    put(2, vx::itoa(shown_row(i)));
    put(3, "");
    put(4, kind_ == group_kind::totals_only ? "" : vx::itoa(shown_col(f_)));
    put(5, kind_ == group_kind::totals_only ? "" : vx::itoa(shown_col(l_)));
  };
  const int32_t k = c_.first != 0 ? 0 : std::max(c_.skip, 0);
  const int32_t nl = names_.empty() ? 0 : 1;
  if (state_ == 0) {
    if (i == c_.sr) {
      if (used_ + (c_.head3.n - k) + 3 + nl > avail_ + 1 - z_) state_ = 1;
    } else {
      const int32_t rem = er() - i;
      const int32_t space = avail_ - used_;
      if (space <= rem && ((used_ >= avail_ - z_ && rem - space < z_) || used_ >= avail_)) state_ = 1;
    }
  }
  began = state_ == 1 || state_ == 2;
  if (!began && i != c_.sr) return true;
  page_texts();
  if (!began) return headings();

  if (!page_end()) return false;
  if (state_ == 2) {
    used_ = avail_;
    return true;
  }
  ++pageno_;
  put(1, vx::itoa(pageno_));
  if (c_.unit != 0) {
    if (!write(std::string(1, ff_))) return false;
  } else if (c_.pause != 0) {
    vx::ftext answer(80);
    vxpaus(answer, c_.errmes);
    if (vx::passup(c_.errmes, "CHKNPG")) return false;
    const char a = answer.first();
    if (a == 'f' || a == 'F') {
      c_.reply = 'f';
      return true;
    }
    if (a == 'n' || a == 'N') {
      c_.reply = 'n';
      c_.pause = 0;
      c_.head2.n = 0;
    }
  } else if (!write(" ")) {
    return false;
  }
  open_ = 1;
  if (c_.head1.n > 0 && !heading_lines(c_.head1, 1, c_.head1.n)) return false;
  used_ = c_.head1.n;
  return headings();
}

// Fills the open page and writes its footer.
bool matrix_print::page_end() {
  if (open_ != 1 || c_.head2.n <= 0) return true;
  const int32_t fill = c_.unit != 0 ? std::max(avail_ - used_ + 1, 0) + 1 : 1;
  for (int32_t n = 0; n < fill; ++n)
    if (!write(" ")) return false;
  return heading_lines(c_.head2, 1, c_.head2.n);
}

// The matrix heading, the column numbers and the names line.
bool matrix_print::headings() {
  const int32_t k = c_.first != 0 ? 0 : std::max(c_.skip, 0);
  if (k < c_.head3.n) {
    if (!write(" ") || !heading_lines(c_.head3, k + 1, c_.head3.n)) return false;
    used_ += c_.head3.n - k + 1;
    c_.first = 0;
  }
  const std::size_t a = static_cast<std::size_t>(std::max((fw_ - 3) / 2, 0));
  const std::size_t b = static_cast<std::size_t>(std::max(fw_ - 3 - (fw_ - 3) / 2, 0));
  std::string l1, l2;
  if (kind_ == group_kind::totals_only) {
    l1.append(label_width + a, ' ').append("ROW");
    l2.append("  ROW").append(12 + a, ' ').append("TOTALS");
  } else {
    l1.reserve(static_cast<std::size_t>(label_width + (fw_ + 1) * (l_ - f_ + 2)));
    l1.append("  COLUMN").append(9, ' ');
    for (int32_t j = f_; j <= l_; ++j) {
      char number[4];
      vx::put_rjust(shown_col(j), 4, number);
      l1.append(a, ' ').append(number, 4).append(b, ' ');
    }
    l2 = "  ROW";
    if (kind_ == group_kind::with_totals) {
      l1.append(a, ' ').append("ROW");
      l2.append(12 + static_cast<std::size_t>((fw_ + 1) * (l_ - f_ + 1)) + a, ' ').append("TOTALS");
    }
  }
  for (const std::string& line : {std::string(" "), l1, l2, names_}) {
    if (line.empty()) continue;
    if (!write(line)) return false;
    ++used_;
  }
  state_ = 0;
  return true;
}

}  // namespace

void wr2dmt(char dtype, std::span<const float> rmat, std::span<const int32_t> imat, int32_t rd1, int32_t rd2,
            int32_t id1, int32_t id2, int32_t nr, int32_t nc, int32_t sr, int32_t sc, vx::page_state& page,
            vx::table_layout& layout, vx::number_format& fmt, vx::heading_block& head1, vx::heading_block& head2,
            vx::heading_block& head3, int32_t unit, vx::fstr msg2, int32_t& pause, char& reply, int32_t& first,
            int32_t skip, int32_t labelled, int32_t rowset, int32_t colset, int32_t rowelem, int32_t colelem,
            const vx::set_labels& labels, vx::fstr errmes) {
  constexpr std::string_view name = "WR2DMT";
  // The sums and the layout raise flags of their own (a total beyond the
  // single range, inexact results): they are no problem of the run's.
  const vx::kept_status_flags kept;
  if (dtype != 'r' && dtype != 'i') return vx::interr(errmes, "E-Unexpected DTYPE", name);
  if (rd1 < 1 || rd2 < 1 || id1 < 1 || id2 < 1) return vx::fail(errmes, "E - Array dimensions non positive", name);
  if (nr < 0 || nc < 0) return vx::fail(errmes, "E - Sub array dimensions non positive", name);
  if (sr < 1 || sc < 1) return vx::fail(errmes, "E - Start positions non positive", name);
  const bool real = dtype == 'r';
  const int64_t d1 = real ? rd1 : id1, d2 = real ? rd2 : id2;
  const int64_t er = static_cast<int64_t>(sr) + nr - 1, ec = static_cast<int64_t>(sc) + nc - 1;
  const auto held = static_cast<int64_t>(real ? rmat.size() : imat.size());
  if (er > d1 || ec > d2 || d1 * d2 > held)
    return vx::interr(
        errmes, real ? "E - End positions outside real array bounds" : "E - End positions outside integer array bounds",
        name);
  if (nr == 0 || nc == 0) {
    vxtog("u", unit, "\\n\\n %s%s\\n", "\\x", "\\x", "This array has a zero dimension and hence", " contains no data.",
          " ", 0, 0, 0.0f, 0.0f, errmes);
    vx::passup(errmes, name);
    return;
  }
  const print_call call{.dtype = dtype,
                        .rmat = rmat,
                        .imat = imat,
                        .d1 = static_cast<int32_t>(d1),
                        .nr = nr,
                        .nc = nc,
                        .sr = sr,
                        .sc = sc,
                        .page = page,
                        .layout = layout,
                        .fmt = fmt,
                        .head1 = head1,
                        .head2 = head2,
                        .head3 = head3,
                        .unit = unit,
                        .msg2 = msg2,
                        .pause = pause,
                        .reply = reply,
                        .first = first,
                        .skip = skip,
                        .labelled = labelled,
                        .rowset = rowset,
                        .colset = colset,
                        .rowelem = rowelem,
                        .colelem = colelem,
                        .labels = labels,
                        .errmes = errmes};
  matrix_print(call).run();
}

void wr2drs(vx::fstr label, int32_t rowno, int32_t setno, int32_t elem, int32_t labelled, const vx::set_labels& labels,
            vx::fstr errmes) {
  constexpr std::string_view name = "WR2DRS";
  if (rowno < 1) return vx::interr(errmes, "E-ROWINT problem", name);
  label.fill();
  if (!named(labelled, setno, elem, labels)) {
    label.sub(6, 10).set(vx::rjust(rowno, 5));
    return;
  }
  std::string_view el;
  if (!element_name(labels, setno, rowno, el)) return vx::interr(errmes, "E-Unexpected element position", name);
  const std::string digits = vx::itoa(rowno);
  const auto d = static_cast<int32_t>(digits.size());
  // Up to three digits in columns 2 to 4 and the name from column 6; a
  // longer number pushes the name to the right.
  const int32_t from = d <= 3 ? 6 : d + 3;
  label.sub(2, std::max(d, 3) + 1).set(d <= 3 ? vx::rjust(rowno, 3) : digits);
  vxptcs('l', el, label.sub(from, label_width), errmes);
  vx::passup(errmes, name);
}

void wr2d1r(char dtype, int32_t unit, int32_t ndec, int32_t fw, std::string_view label, std::span<const float> rvals,
            std::span<const int64_t> ivals, int32_t nvals, vx::fstr errmes) {
  if (!line_fits(fw, nvals, errmes)) return;
  const bool real = dtype == 'r';
  if (nvals > static_cast<int64_t>(real ? rvals.size() : ivals.size()))
    return vx::interr(errmes, "E-Unexpected NVALS", "WR2D1R");
  const value_cells c(ndec, fw);
  value_line line(label);
  for (int32_t k = 1; k <= nvals; ++k)
    real ? c.real(vx::at1(rvals, k), line.next(fw)) : c.integer(vx::at1(ivals, k), line.next(fw));
  put_table_line(unit, line.text(), errmes);
}
