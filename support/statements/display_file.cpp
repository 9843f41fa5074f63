/*
 * Turns one display request into heading blocks and paging records, then has the values written
 * beneath them. zgdsp first calls display_layout_of, which checks the options and fills a
 * display_layout before anything is written, so a refused request leaves the unit untouched. An
 * extent of zero or less then sends the layout to no_data; otherwise wr7dmt receives it together
 * with the values. The paging mode decides which heading blocks are filled and whether the page
 * and line counters travel back to the caller.
 */
#include "statements/display_file.h"

#include <algorithm>
#include <string>

#include "header_arrays/size_text.h"
#include "run_frame/arithmetic_checks.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "text_data/layout_lines.h"

namespace {

constexpr std::string_view zgdsp_name = "ZGDSP";
constexpr int32_t argtext_len = 128;  // an argument text
// A page-per-coefficient heading holds title, size line, label lines and dashes: 2 + 2 + 1 = 5,
// exactly the rows of head1. Raising this number needs a larger block as well.
constexpr int32_t label_room = 2;     // label lines that fit in the page heading

// Is the display the whole coefficient: from the first position, the full
// extents, no fixed element and the coefficient's own sets?
bool whole_display(const ha::dims7& start, const ha::dims7& size, const ha::dims7& full, const ha::dims7& csets,
                   const ha::dims7& psets, const ha::dims7& pelems) {
  // All seven positions are tested, not just the first ndim, so unused ones must hold neutral
  // values (start 1, equal extents, equal sets, no element). With full extent 3, start 2 and size
  // 2 already make it a part.
  for (int32_t k = 1; k <= 7; ++k)
    if (start(k) > 1 || size(k) < full(k) || pelems(k) != 0 || psets(k) != csets(k)) return false;
  return true;
}

// The argument text of sets S with fixed elements E.
bool argument_text(int32_t ndim, const ha::dims7& s, const ha::dims7& e, const vx::set_labels& labels,
                   std::string& text, vx::fstr errmes) {
  vx::ftext t(argtext_len);
  int32_t len = 0;
  vxsesz(ndim, s, e, labels, t, len, errmes);
  if (vx::passup(errmes, zgdsp_name)) return false;
  text = std::string(t.view().substr(0, static_cast<std::size_t>(len)));
  return true;
}

// Adds a heading line to the block.
void add(vx::heading_block& h, std::string_view line) { h.lines(++h.n).set(line); }

}  // namespace

namespace vx {

void display_layout_of(const display_request& q, int32_t& decimals, display_layout& out, fstr errmes) {
  const std::string_view caller = q.caller, name = q.name;
  const int32_t ndim = q.ndim, nlabel = q.nlabel, dspwid = q.dspwid, dsplpg = q.dsplpg;
  const ha::dims7 &start = q.start, &size = q.size, &full = q.full;
  const ha::dims7 &csets = q.csets, &psets = q.psets, &pelems = q.pelems;
  const set_labels& labels = q.labels;
  const TextArr& label_lines = q.label_lines;
  // The upper width limit also keeps the dash line, dspwid - 4 characters, within the 200
  // characters of a heading line.
  if (dspwid < 70 || dspwid > 200 || dsplpg < 20)
    return interr(errmes, "E-DSPWID or DSPLPG not as expected", zgdsp_name);
  // Written through the reference, so the caller's own value changes too: 12 becomes 10, -1
  // becomes 0.
  decimals = std::clamp(decimals, 0, 10);
  const bool continuous = q.newpage == 0;
  out.continuous = continuous;

  out.page(1) = dsplpg;
  out.page(2) = dspwid;
  out.page(3) = continuous ? q.pageno : 0;
  out.page(4) = continuous ? 0 : 3;  // per coefficient: begin on a new page, fill the last one
  out.page(5) = continuous ? q.lineno : 0;
  out.page(6) = 9;  // table lines wanted at least on a page
  out.layout.fill(1);
  out.fmt(1) = 9;
  out.fmt(2) = decimals;
  out.fmt(3) = 1;
  out.fmt(4) = q.omitident != 0 ? 0 : 1;
  out.fmt(5) = 1;

  // The label lines that show.
  tstlei(nlabel, static_cast<int32_t>(label_lines.size()), "E 1 110", errmes);
  // Must precede the loops below, which index label_lines up to nlabel.
  if (isE(errmes)) return peretm(zgdsp_name, errmes);
  int32_t shown = 0;
  for (int32_t k = 1; k <= nlabel; ++k)
    if (!rtrim(label_lines(k)).empty()) ++shown;
  // Blank label lines are not counted, so nlabel may exceed the room as long as no more than two
  // lines have text.
  incpar(shown, label_room, "label lines", errmes);
  if (passup(errmes, zgdsp_name)) return;

  // Title and size line.
  const std::string nm(
      name.substr(0, static_cast<std::size_t>(std::min<int32_t>(zpsll(name), static_cast<int32_t>(name.size())))));
  const bool whole = whole_display(start, size, full, csets, psets, pelems);
  std::string cargs, pargs;
  if (ndim > 0) {
    // The empty element list gives the coefficient's own arguments, such as V(COM,REG); the next
    // call puts fixed elements in, as in V("agri",REG).
    if (!argument_text(ndim, csets, ha::dims7{}, labels, cargs, errmes)) return;
    if (!whole && !argument_text(ndim, psets, pelems, labels, pargs, errmes)) return;
  }
  ftext sizetext(argtext_len);
  int32_t sizelen = 0;
  vxcxsz(ndim, size, sizetext, sizelen, errmes);
  if (passup(errmes, zgdsp_name)) return;
  const std::string sz(sizetext.view().substr(0, static_cast<std::size_t>(sizelen)));

  // %1 stands for the page number and is filled in when the line is written.
  std::string title = continuous ? "" : "Page %1 of ";
  std::string sizeline;
  if (ndim <= 0 || whole)
    title += "Display of (all of) '" + nm + cargs + "'.";
  else
    title += "Display of the " + nm + pargs + " part of";
  // For a part, the title ends in "part of" and this line completes the sentence: "Display of the
  // V("agri",REG) part of", then "'V(COM,REG)'. This part is of size 1x3."
  if (whole)
    sizeline = " This coefficient is of size " + sz + ".";
  else
    sizeline = " '" + nm + cargs + "'." + " This part is of size " + sz + ".";

  const std::string dashes(static_cast<std::size_t>(dspwid - 4), '-');
  const auto heading = [&](heading_block& h) {
    add(h, title);
    add(h, sizeline);
    for (int32_t k = 1; k <= nlabel; ++k)
      if (!rtrim(label_lines(k)).empty()) add(h, label_lines(k));
  };
  // add only appends, so a layout object used before must start again from zero lines.
  out.head1.n = out.head2.n = out.head3.n = 0;
  if (!continuous) {
    heading(out.head1);
    add(out.head1, dashes);
    add(out.head2, dashes);
    add(out.head2, title);
  } else {
    if (caller != "zg") return interr(errmes, "E-Unexpected CALLER", zgdsp_name);
    add(out.head1, "Page %1 of this Display file");
    add(out.head1, dashes);
    add(out.head3, std::string(200, '+'));
    heading(out.head3);
    add(out.head3, " ");
  }
}

}  // namespace vx

namespace {

// The display of a part that has no values: its heading and a note.
void no_data(int32_t unit, vx::display_layout& d, int32_t& pageno, int32_t& lineno, int32_t dspwid, int32_t dsplpg,
             vx::fstr errmes) {
  if (!d.continuous) {
    int32_t ff = 0;
    vxbnf1("ff", ff, errmes);
    if (vx::passup(errmes, zgdsp_name)) return;
    vxtog("u", unit, "%t", "\\x", "\\x", std::string(1, static_cast<char>(ff)), " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (vx::passup(errmes, zgdsp_name)) return;
    lineno = 0;
    pageno = 1;
  }
  vx::TextArr repl(1, 12);
  int32_t count = 0;
  // Comes after the reset of pageno above, so a display with its own pages shows page 1 and not
  // the caller's old number.
  vxpitc(pageno, repl(1), count, errmes);
  if (vx::passup(errmes, zgdsp_name)) return;
  const int32_t repllen[1] = {count};
  const auto lines = [&](vx::heading_block& h) {
    wrparl(unit, h.lines, 1, h.n, repl, 1, repllen, dspwid, errmes);
    return !vx::passup(errmes, zgdsp_name);
  };
  if (!d.continuous) {
    if (!lines(d.head1)) return;
    lineno += d.head1.n;
  } else {
    vxtog("u", unit, "\\n\\n\\n ", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (vx::passup(errmes, zgdsp_name)) return;
    if (!lines(d.head3)) return;
    lineno += d.head3.n + 3;
  }
  vxtog("u", unit, "\\n\\n  (There is no data to show since one of the %s.)\\n\\n", "\\x", "\\x", "sets is empty", " ",
        " ", 0, 0, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, zgdsp_name)) return;
  // The note takes five lines: two empty, the text, two empty.
  lineno += 5;
  if (!d.continuous) {
    // Fills a file page down to its foot; the terminal (unit 0) gets no filling. With page length
    // 40 and lineno 9, 28 blank lines are written. lineno counts neither these nor the foot.
    if (unit != 0)
      for (int32_t k = 1; k <= dsplpg - lineno - 3; ++k) {
        vxtog("u", unit, "%s", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
        if (vx::passup(errmes, zgdsp_name)) return;
      }
    lines(d.head2);
  }
}

}  // namespace

void zgdsp(std::string_view caller, int32_t unit, char dtype, std::span<const float> rarr,
           std::span<const int32_t> iarr, std::string_view name, int32_t ndim, const ha::dims7& rdim,
           const ha::dims7& idim, const ha::dims7& start, const ha::dims7& size, const ha::dims7& full,
           const ha::dims7& csets, const ha::dims7& psets, const ha::dims7& pelems, const vx::set_labels& labels,
           int32_t nlabel, const vx::TextArr& label_lines, int32_t newpage, int32_t omitident, int32_t asrow,
           int32_t& pageno, int32_t& lineno, int32_t dspwid, int32_t dsplpg, int32_t& decimals, int32_t usewk,
           int32_t rwkcap, std::string_view rwkname, std::span<float> rwk, int32_t iwkcap, std::string_view iwkname,
           std::span<int32_t> iwk, vx::fstr errmes) {
  // What the display computes leaves the run's arithmetic-problem state as
  // it found it: a problem of the run's own is reported at its next check.
  const vx::kept_status_flags kept;
  vx::display_layout d;
  vx::display_layout_of({caller, name, ndim, start, size, full, csets, psets, pelems, labels, nlabel, label_lines,
                         newpage, omitident, pageno, lineno, dspwid, dsplpg},
                        decimals, d, errmes);
  // Only a test, since display_layout_of has already added the ZGDSP trace.
  if (vx::isE(errmes)) return;

  bool empty = false;
  for (int32_t k = 1; k <= 7; ++k) empty = empty || size(k) <= 0;
  if (empty) return no_data(unit, d, pageno, lineno, dspwid, dsplpg, errmes);

  vx::ftext msg(70);
  int32_t pause = 0;
  char reply = ' ';
  wr7dmt(dtype, rarr, iarr, rdim, idim, size, start, ndim, usewk, rwkcap, rwkname, rwk, iwkcap, iwkname, iwk, d.page,
         d.layout, d.fmt, d.head1, d.head2, d.head3, unit, msg, pause, reply, 1, d.continuous ? d.head3.n : 0, 1, name,
         psets, pelems, labels, asrow, errmes);
  if (vx::passup(errmes, zgdsp_name)) return;
  // wr7dmt can also report a problem as text in msg with errmes clear. Its first character becomes
  // E so that callers see an error, and the return leaves their counters unchanged.
  if (!vx::rtrim(msg).empty()) {
    std::string m = msg.str();
    m[0] = 'E';
    return vx::fail(errmes, m, zgdsp_name);
  }
  // wr7dmt moves the page record on, and the next continuous display resumes from these two
  // values. With a page per coefficient the caller's counters stay as they were.
  if (d.continuous) {
    pageno = d.page(3);
    lineno = d.page(5);
  }
}
