/*
 * Writes sets and arrays as text: comment headings for a text data file, and SET, PARAMETER and
 * SCALAR statements for a GAMS file. The GAMS array writer can first have the set writer declare
 * argument sets that the caller's marks show as not yet written. Both check set numbers against
 * the label tables before looking up names or elements. Errors travel in errmes and end the
 * routine early, so lines already written stay on the file.
 */
#include "statements/text_writes.h"

#include <algorithm>
#include <string>

#include "header_arrays/header_listing.h"
#include "header_arrays/record_runs.h"
#include "header_arrays/size_text.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"

namespace {

constexpr int32_t comment_len = 128;  // a comment line of a text data file
constexpr int32_t gams_len = 200;     // a line of a GAMS file

// A value of a GAMS file: E20.12.
constexpr vx::real_form gams_value{.descriptor = vx::edit::E, .width = 20, .decimals = 12};

// The significant part of a text (one blank when it is all blank).
std::string_view sig(std::string_view s) {
  // The length is capped at the size of the text, so an empty text stays empty.
  return s.substr(0, static_cast<std::size_t>(std::min<int32_t>(zpsll(s), static_cast<int32_t>(s.size()))));
}

// One line written with the format "%t".
bool line(int32_t unit, std::string_view text, std::string_view name, vx::fstr errmes) {
  // A true result means that the caller can go on; on false it just returns, as its name has
  // already been passed on with the error.
  vxtog("u", unit, "%t", "\\x", "\\x", text, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  return !vx::passup(errmes, name);
}

}  // namespace

namespace vx {

// For a known, non-empty set the whole run of elements must lie inside STEL: start 3 and size 3
// need entries 3 to 5. Unknown or empty sets pass without that test, so a caller that needs names
// must check the status itself.
bool set_in_tables(int32_t s, const set_labels& labels, std::string_view name, fstr errmes) {
  if (s < 1 || s > labels.stnm.size() || s > labels.elad.size() || s > labels.ssz.size() || s > labels.stelst.size()) {
    interr(errmes, "E-SETNO problem", name);
    return false;
  }
  if (labels.stelst(s).front() == 'k' && labels.ssz(s) > 0) {
    // Summed in 64 bits because start plus size may pass the 32-bit range; the result is clipped
    // for the 32-bit test below.
    const int64_t last = static_cast<int64_t>(labels.elad(s)) + labels.ssz(s) - 1;
    tstlei(1, labels.elad(s), "E 1 120", errmes);
    if (!isE(errmes))
      tstlei(static_cast<int32_t>(std::min<int64_t>(last, INT32_MAX)), static_cast<int32_t>(labels.stel.size()),
             "E 1 130", errmes);
    if (isE(errmes)) {
      peretm(name, errmes);
      return false;
    }
  }
  return true;
}

}  // namespace vx

void zghwct(int32_t unit, std::string_view name, int32_t ndim, const ha::dims7& /*unused*/, const ha::dims7& ext,
            std::string_view sep, std::string_view longtext, const ha::dims7& sets, const ha::dims7& elems,
            const vx::set_labels& labels, vx::fstr errmes) {
  constexpr std::string_view name_ = "ZGHWCT";
  std::string underline(comment_len, '-');
  // The first two dashes give way to " !" so that the underline is a comment line as well.
  underline.replace(0, 2, " !");
  std::string title = " ! Values of " + std::string(sig(name));
  // This is the length to underline. It grows with the set description but not with the size
  // phrase or the words for a single number.
  auto t = static_cast<int32_t>(title.size());
  std::string sizeline;
  if (ndim <= 0) {
    title += "  (a single number)";
  } else {
    vx::ftext sech(static_cast<std::size_t>(comment_len - t));
    int32_t pos = 0;
    vxses2(ndim, sep, sets, elems, static_cast<int32_t>(labels.stnm.size()), labels.stnm, labels.stelst, labels.elad,
           static_cast<int32_t>(labels.stel.size()), labels.stel, sech, pos, errmes);
    if (vx::passup(errmes, name_)) return;
    title += sech.view().substr(0, static_cast<std::size_t>(pos));
    t += pos;
    vx::ftext size(comment_len);
    int32_t len = 0;
    vxcxsz(ndim, ext, size, len, errmes);
    if (vx::passup(errmes, name_)) return;
    const std::string sz(size.view().substr(0, static_cast<std::size_t>(len)));
    // The phrase before the size has 20 characters. With t = 50 a size of 8 characters just fits
    // in 78; one of 9 goes to a line of its own.
    if (t + len + 20 <= 78)
      title += " - an array of size " + sz;
    else
      sizeline = " ! This array is of size " + sz;
  }
  vxtog("u", unit, "\\n !", "\\n%t", "\\n%t\\n !", title, underline.substr(0, static_cast<std::size_t>(t)), " ", 0, 0,
        0.0f, 0.0f, errmes);
  if (vx::passup(errmes, name_)) return;
  if (!sizeline.empty() && !line(unit, sizeline, name_, errmes)) return;

  const std::string_view text = vx::ltrim(longtext).substr(0, comment_len);
  if (text.empty()) return;
  // Brackets make a line of at most 4 + 74 + 1 = 79 characters. A longer text goes without them
  // and is cut to 128 with its 3-character prefix, so at most 125 of its characters remain.
  const std::string l = zpsll(text) <= 74 ? " ! [" + std::string(sig(text)) + "]" : " ! " + std::string(text);
  line(unit, std::string_view(l).substr(0, comment_len), name_, errmes);
}

void zgwseg(int32_t unit, int32_t setno, const vx::set_labels& labels, vx::fstr errmes) {
  constexpr std::string_view name_ = "ZGWSEG";
  if (!vx::set_in_tables(setno, labels, name_, errmes)) return;
  const char status = labels.stelst(setno).front();
  // set_in_tables lets sets with unknown names through, so they are stopped here, before anything
  // is written.
  if (status != 'k') return vx::interr(errmes, "E-Unexpected STELST " + std::string(1, status), name_);
  vxtog("u", unit, "\\n%t\\n", "\\x", "\\x", "SET " + std::string(sig(labels.stnm(setno))) + " /", " ", " ", 0, 0, 0.0f,
        0.0f, errmes);
  if (vx::passup(errmes, name_)) return;
  // An empty set skips this loop and gets just the opening and closing lines.
  for (int32_t j = 1; j <= labels.ssz(setno); ++j)
    if (!line(unit, labels.stel(labels.elad(setno) + j - 1), name_, errmes)) return;
  vxtog("u", unit, "\\n%t", "\\x", "\\x", "/;", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  vx::passup(errmes, name_);
}

// Values lie with dimension 1 fastest and strides taken from the declared sizes, which may exceed
// the set sizes. The checks on sets and sizes come before the first write, so a refusal there
// leaves the file alone.
void zgwrig(int32_t unit, char dtype, int32_t ndim, const ha::dims7& rdim, std::span<const float> rarr,
            const ha::dims7& idim, std::span<const int32_t> iarr, std::string_view name, const ha::dims7& sets,
            const vx::set_labels& labels, int32_t echo, int32_t declare, int32_t nmarks, vx::fstr marks,
            int32_t withargs, std::string_view text, vx::fstr errmes) {
  constexpr std::string_view name_ = "ZGWRIG";
  if (dtype != 'r' && dtype != 'i') return vx::interr(errmes, "E-Unexpected DATTP", name_);
  const bool real = dtype == 'r';
  tstlei(ndim, 7, "E 1 110", errmes);
  if (vx::isE(errmes)) return peretm(name_, errmes);

  // The argument sets, their sizes and where each value lies.
  const ha::dims7& decl = real ? rdim : idim;
  const auto held = static_cast<int64_t>(real ? rarr.size() : iarr.size());
  // Unused dimensions keep size 1, so the loops over all 7 work for a smaller NDIM; the declared
  // sizes there must be at least 1 too.
  ha::dims7 ext(1);
  int64_t total = 1, last = 1, stride = 1;
  for (int32_t k = 1; k <= ndim; ++k) {
    const int32_t s = sets(k);
    if (!vx::set_in_tables(s, labels, name_, errmes)) return;
    if (labels.stelst(s).front() != 'k')
      return vx::interr(errmes, "E-The elements of one of the sets have not been specified", name_);
    ext(k) = labels.ssz(s);
    total *= ext(k);
  }
  for (int32_t k = 1; k <= 7; ++k) {
    tstlei(ext(k), decl(k), "E 1 120", errmes);
    if (vx::isE(errmes)) return peretm(name_, errmes);
    // Finds the place of the last value used: sets of 2 and 3 in an array declared 4 by 3 give 1 +
    // 1*1 + 2*4 = 10.
    last += static_cast<int64_t>(std::max(ext(k) - 1, 0)) * stride;
    stride *= std::max(decl(k), 1);
  }
  // With an empty argument set no value is read, so the length of the array does not matter.
  if (total > 0 && last > held) {
    tstlei(static_cast<int32_t>(std::min<int64_t>(last, INT32_MAX)),
           static_cast<int32_t>(std::min<int64_t>(held, INT32_MAX)), "E 1 130", errmes);
    return peretm(name_, errmes);
  }

  // SET statements of the argument sets not yet declared on the file.
  if (declare != 0) {
    if (static_cast<int64_t>(nmarks) != labels.stnm.size() || static_cast<int64_t>(marks.size()) < nmarks)
      return vx::interr(errmes, "E-MMNST2 problem", name_);
    for (int32_t k = 1; k <= ndim; ++k) {
      // This refers to the caller's own mark, so changing n to w keeps a set that recurs, here or
      // in a later call with the same marks, from being declared twice.
      char& mark = marks.at1(sets(k));
      if (mark == 'n') {
        zgwseg(unit, sets(k), labels, errmes);
        if (vx::passup(errmes, name_)) return;
        mark = 'w';
      } else if (mark != 'w') {
        return vx::interr(errmes, "E-SETDN problem", name_);
      }
    }
  }

  // The declaration.
  std::string decl_line = (ndim > 0 ? "PARAMETER " : "SCALAR ") + std::string(sig(name).substr(0, 10));
  if (withargs != 0 && ndim > 0) {
    decl_line += "(";
    for (int32_t k = 1; k <= ndim; ++k) decl_line += (k > 1 ? "," : "") + std::string(sig(labels.stnm(sets(k))));
    decl_line += ")";
  }
  // The explanatory text, cut so that the line keeps its closing " /".
  const std::string_view expl = vx::rtrim(text).empty() ? " " : sig(text);
  // The 3 characters kept back are the blank before the text and the closing " /". After 40
  // characters there is room for 157: 40 + 1 + 157 + 2 = 200.
  decl_line +=
      " " +
      std::string(expl.substr(
          0, static_cast<std::size_t>(std::max<int64_t>(gams_len - 3 - static_cast<int64_t>(decl_line.size()), 0)))) +
      " /";
  vxtog("u", unit, "\\n%t\\n", "\\x", "\\x", decl_line, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, name_)) return;

  // One line for each value that is not zero, dimension 1 fastest; the
  // last one also when it is zero and nothing has been written.
  ha::dims7 pos(1);
  bool written = false;
  for (int64_t n = 1; n <= total; ++n) {
    if (n > 1)
      for (int32_t k = 1; k <= 7; ++k) {
        // Counts like an odometer: with sizes 2 and 3 the order is (1,1), (2,1), (1,2).
        if (++pos(k) <= ext(k)) break;
        pos(k) = 1;
      }
    // Declared sizes, not set sizes, give the strides: position (1,2) in an array declared 4 by 3
    // is value 5.
    int64_t at = 1, step = 1;
    for (int32_t k = 1; k <= 7; ++k) {
      at += static_cast<int64_t>(pos(k) - 1) * step;
      step *= std::max(decl(k), 1);
    }
    const float v = real ? vx::at1(rarr, at) : static_cast<float>(vx::at1(iarr, at));
    // An array of zeros thus still gets one line; with an empty argument set TOTAL is 0 and none
    // is written.
    if (v == 0.0f && (written || n < total)) continue;
    std::string l;
    for (int32_t k = 1; k <= ndim; ++k) {
      const int32_t s = sets(k);
      l += (k > 1 ? ".\"" : "\"") + std::string(sig(labels.stel(labels.elad(s) + pos(k) - 1))) + "\"";
    }
    l += ndim > 0 ? "  " : " ";
    l += vx::format_real(v, gams_value);
    if (!line(unit, l, name_, errmes)) return;
    written = true;
  }
  vxtog("u", unit, "\\n%t", "\\x", "\\x", "/;", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, name_)) return;
  // The statement is complete on the file before the echo, so an error there does not undo it.
  if (!vx::runs::flush(unit, name_, errmes)) return;

  if (echo != 0) {
    rprwhs("w", "r", std::max(ndim, 0), std::span<const int32_t>(ext.data(), 7), 0, " ", 78, errmes);
    vx::passup(errmes, name_);
  }
}
