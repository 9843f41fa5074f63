#include "header_arrays/number_output.h"

#include <algorithm>
#include <string>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/text_place.h"
#include "run_frame/unit_files.h"

namespace {

// The set tables as the writers of one run see them.
struct tables {
  int32_t nsets;
  const vx::TextArr& stelst;
  const vx::Arr1<int32_t>& elad;
  int32_t nelements;
  const vx::TextArr& stel;
};

// Whether SET (above 0) has element names to show; a set outside the tables
// is an internal error.
bool has_names(const tables& t, int32_t set, std::string_view name, vx::fstr errmes) {
  if (set > t.nsets || set > t.stelst.size() || set > t.elad.size()) {
    vx::interr(errmes, "E-Set number out of range", name);
    return false;
  }
  return t.stelst(set).substr(0, 1) == "k";
}

// The name of element POS of SET, checked against the element table first.
std::string_view element_name(const tables& t, int32_t set, int32_t pos, std::string_view name, vx::fstr errmes) {
  const int64_t e = int64_t{t.elad(set)} + pos - 1;
  if (t.elad(set) < 1 || pos < 1 || e > t.nelements || e > t.stel.size()) {
    vx::interr(errmes, "E-Element position out of range", name);
    return {};
  }
  return t.stel(e);
}

// Copies TEXT into BUF from column COL (1-based), cut at the buffer's end.
void put_column(std::string& buf, int64_t col, std::string_view text) {
  if (col < 1 || col > static_cast<int64_t>(buf.size())) return;
  const std::size_t at = static_cast<std::size_t>(col - 1);
  buf.replace(at, std::min(text.size(), buf.size() - at), text.substr(0, buf.size() - at));
}

// TEXT placed by POSCH in a field of WIDTH characters.
std::string placed(char posch, std::string_view text, std::size_t width, vx::fstr errmes) {
  vx::ftext field(width);
  vxptcs(posch, text, field, errmes);
  return std::string(field.view());
}

// How a run of reals or of integers is laid out.
struct output_layout {
  const char* name;  // trace name
  int per_line;      // values a line with labels (5 without)
  int label_at;      // column of the first label
  int label_step;    // columns from one label to the next (0: real steps)
  int comment_step;  // row comment from column comment_step * n + comment_add
  int comment_add;
};

constexpr output_layout real_layout{"VXOARE", 4, 6, 0, 16, 0};
constexpr output_layout int_layout{"VXOAIE", 5, 5, 12, 12, 5};

// Writes one 80-column line to the terminal and/or the file of DEST: the
// terminal shows all 80 columns after its leading blank, a file line is a
// blank and the first 79.
void emit(char dest, int32_t unit, const std::string& buf, std::string_view name, vx::fstr errmes) {
  const bool term = dest == 't' || dest == 'b' || (dest == 'u' && unit == 0);
  const bool file = dest == 'f' || dest == 'b' || (dest == 'u' && unit != 0);
  if (term) {
    vxtow("t", 0, "x", vx::rtrim(buf), errmes);
    if (vx::passup(errmes, name)) return;
  }
  if (file) {
    vxtow("f", unit, "x", vx::rtrim(std::string_view(buf).substr(0, 79)), errmes);
    if (vx::passup(errmes, name)) return;
  }
}

// The column of label K (1-based) of a real label line.
int real_label_column(int k) { return k == 1 ? 6 : k == 2 ? 21 : 16 * k - 11; }

// What a call of vxoare or vxoaie asks for: where the values go (DEST,
// UNIT), which of the array (of size DIM) are shown (NUM from FIRST, INC
// apart), and how they are labelled.
struct run_request {
  std::string_view dest;
  int32_t unit, dim, first, num, inc, labels, names, always;
  char dimtxt, lbltxt;
  int32_t rowset, rowpos, colset;
};

template <typename T, typename Field>
void write_run(const output_layout& lay, const run_request& request, std::span<const T> array, const tables& t,
               Field field, vx::fstr errmes) {
  const auto [dest, unit, dim, first, num, inc, labels, names, always, dimtxt, lbltxt, rowset, rowpos, colset] =
      request;
  const std::string_view name = lay.name;
  const char d = dest.empty() ? ' ' : dest[0];
  if (d != 't' && d != 'f' && d != 'b' && d != 'u') return;
  if (num < 0) return;
  if (num > 0) {
    const int64_t last = first + int64_t{inc} * (num - 1);
    const int64_t lo = std::min<int64_t>(first, last), hi = std::max<int64_t>(first, last);
    if (lo < 1 || hi > dim || hi > static_cast<int64_t>(array.size())) {
      vx::interr(errmes, "E-Unexpected array positions", name);
      return;
    }
  }
  const bool lab = labels != 0;
  bool row_names = false, col_names = false;
  if (lab) {
    if (rowset < 0 || colset < 0) {
      vx::interr(errmes, "E-Bad SETNO", name);
      return;
    }
    if (names != 0 && rowset > 0) {
      row_names = has_names(t, rowset, name, errmes);
      if (vx::isE(errmes)) return;
    }
    if (names != 0 && colset > 0) {
      col_names = has_names(t, colset, name, errmes);
      if (vx::isE(errmes)) return;
    }
  }
  const int per_line = lab ? lay.per_line : 5;
  const bool label_lines = lab && colset > 0 && (num > per_line || always != 0);
  const std::string prefix = lbltxt == ' ' ? std::string("!   ") : std::string("!%") + lbltxt + "=";

  if (num == 0) {
    emit(d, unit, std::string(), name, errmes);
    return;
  }
  int64_t pos = first;
  for (int32_t done = 0, line = 1; done < num; ++line) {
    const int n = std::min<int32_t>(per_line, num - done);
    if (label_lines) {
      std::string buf(80, ' ');
      put_column(buf, 1, prefix);
      for (int k = 1; k <= n; ++k) {
        const int32_t el = done + k;
        std::string label;
        if (col_names) {
          const std::string_view nm = element_name(t, colset, el, name, errmes);
          if (vx::isE(errmes)) return;
          label = lay.label_step == 0 ? std::string(nm.substr(0, 12)) : placed('r', nm, 11, errmes);
        } else {
          label =
              lay.label_step == 0 ? placed('c', vx::itoa(el), 12, errmes) : placed('r', "#" + vx::itoa(el), 11, errmes);
        }
        if (vx::passup(errmes, name)) return;
        put_column(buf, lay.label_step == 0 ? real_label_column(k) : lay.label_at + lay.label_step * (k - 1), label);
      }
      if (line == 1) {
        emit(d, unit, std::string(), name, errmes);
        if (vx::isE(errmes)) return;
      }
      emit(d, unit, buf, name, errmes);
      if (vx::isE(errmes)) return;
    }
    std::string buf(80, ' ');
    for (int k = 1; k <= n; ++k, pos += inc) field(buf, k, lab, vx::at1(array, pos));
    if (line == 1 && lab && rowset > 0) {
      const int64_t col = int64_t{lay.comment_step} * n + lay.comment_add;
      put_column(buf, col, std::string(" !%") + dimtxt + "=");
      if (row_names) {
        const std::string_view nm = element_name(t, rowset, rowpos, name, errmes);
        if (vx::isE(errmes)) return;
        put_column(buf, col + 5, placed('l', nm, static_cast<std::size_t>(79 - (col + 5) + 1), errmes));
      } else {
        put_column(buf, col + 5, placed('l', vx::itoa(rowpos), static_cast<std::size_t>(80 - (col + 5) + 1), errmes));
      }
      if (vx::passup(errmes, name)) return;
    }
    emit(d, unit, buf, name, errmes);
    if (vx::isE(errmes)) return;
    done += n;
  }
}

}  // namespace

void vxoare(std::string_view dest, int32_t unit, int32_t dim, std::span<const float> array, int32_t first, int32_t num,
            int32_t inc, int32_t labels, int32_t names, int32_t always, char dimtxt, char lbltxt, int32_t rowset,
            int32_t rowpos, int32_t colset, int32_t nsets, const vx::TextArr& stelst, const vx::Arr1<int32_t>& elad,
            int32_t nelements, const vx::TextArr& stel, vx::fstr errmes) {
  const auto field = [](std::string& buf, int k, bool, float x) { put_column(buf, 16 * k - 15, vx::real_field15(x)); };
  const run_request request{dest,  unit,   dim,    first,  num,    inc,    labels,
                            names, always, dimtxt, lbltxt, rowset, rowpos, colset};
  write_run(real_layout, request, array, tables{nsets, stelst, elad, nelements, stel}, field, errmes);
}

void vxoaie(std::string_view dest, int32_t unit, int32_t dim, std::span<const int32_t> array, int32_t first,
            int32_t num, int32_t inc, int32_t labels, int32_t names, int32_t always, char dimtxt, char lbltxt,
            int32_t rowset, int32_t rowpos, int32_t colset, int32_t nsets, const vx::TextArr& stelst,
            const vx::Arr1<int32_t>& elad, int32_t nelements, const vx::TextArr& stel, vx::fstr errmes) {
  const auto field = [](std::string& buf, int k, bool lab, int32_t v) {
    if (lab)
      put_column(buf, 12 * k - 7, vx::rjust(v, 11));
    else
      put_column(buf, 11 * k - 9, vx::rjust(v, 10));
  };
  const run_request request{dest,  unit,   dim,    first,  num,    inc,    labels,
                            names, always, dimtxt, lbltxt, rowset, rowpos, colset};
  write_run(int_layout, request, array, tables{nsets, stelst, elad, nelements, stel}, field, errmes);
}

void txwiss(int32_t unit, int32_t dim, std::span<const int32_t> array, int32_t first, int32_t num, int32_t inc,
            int32_t maxlen, std::string_view sep, int32_t& ok, vx::fstr errmes) {
  constexpr std::string_view name = "TXWISS";
  ok = 0;
  if (num > 0) {
    const int64_t last = first + int64_t{inc} * (num - 1);
    const int64_t lo = std::min<int64_t>(first, last), hi = std::max<int64_t>(first, last);
    if (lo < 1 || hi > dim || hi > static_cast<int64_t>(array.size())) {
      vx::interr(errmes, "E-Unexpected array positions", name);
      return;
    }
  }
  const int32_t per_line = std::max<int32_t>(1, maxlen > 0 ? (maxlen - 1) / 12 : num);
  const std::string_view s = sep.substr(0, 1);
  int64_t pos = first;
  for (int32_t done = 0; done < num;) {
    const int32_t n = std::min(per_line, num - done);
    std::string line;
    for (int32_t k = 1; k <= n; ++k, pos += inc) {
      line += vx::rjust(vx::at1(array, pos), 10);
      line += s;
    }
    // The line is written as it is, whatever the unit's width: its length
    // is set by MAXLEN (no limit when MAXLEN is 0).
    if (vxfiles::write_line(unit, " " + line) != 0) {
      vxto1("\\n Error writing integer data to text file in %s", "spreadsheet form.", 0, errmes);
      vx::passup(errmes, name);
      return;
    }
    done += n;
  }
  ok = 1;
}
