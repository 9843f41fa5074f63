#include "text_data/layout_lines.h"

#include <algorithm>
#include <array>
#include <string>

#include "run_frame/arrays.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"

namespace {

constexpr int32_t line_room = 200;  // the widest output line
constexpr int32_t deepest = 4;      // the line is level 1, groups levels 2 to 4

// One level of the line being laid out: its own output columns and the part
// of the heading line that is its text.
struct level {
  std::array<char, line_room> cols{};  // columns 1..200 at [0..199]
  int32_t fill = 0;                    // last column filled
  int32_t limit = 0;                   // last column this level may fill
  int32_t scan = 0;                    // last character of the text already consumed
  int32_t end = 0;                     // last character of the text
  char kind = ' ';                     // the group's letter

  void start(int32_t w, int32_t from, int32_t to) {
    cols.fill(' ');
    fill = 0;
    limit = w;
    scan = from;
    end = to;
  }
  // Appends text at the fill point; what does not fit is dropped.
  void place(std::string_view text) {
    for (char c : text) {
      if (fill >= limit) return;
      cols[static_cast<std::size_t>(fill++)] = c;
    }
  }
};

// Lays out one heading line.
class line_layout {
 public:
  line_layout(std::string_view line, const vx::TextArr& repl, int32_t nrepl, std::span<const int32_t> repllen,
              int32_t w)
      : line_(line), repl_(repl), nrepl_(nrepl), repllen_(repllen), w_(w) {}

  // The written text: the significant part of level 1, at most W - 1
  // columns; a line of nothing but blanks is one blank (an empty line).
  std::string run() {
    if (w_ <= 0) return " ";
    const int32_t len = static_cast<int32_t>(line_.size());
    sig_ = zpsll(line_);
    lv_[1].start(w_, 0, len);
    int32_t at = 1;
    while (true) {
      level& c = lv_[at];
      if (c.scan < c.end && c.fill < c.limit) {
        if (step(at)) ++at;
        continue;
      }
      if (at == 1) break;
      close(c, lv_[at - 1]);
      --at;
    }
    const std::string_view cols(lv_[1].cols.data(), static_cast<std::size_t>(w_));
    const int32_t n = std::min(zpsll(cols), w_ - 1);
    return n >= 1 ? std::string(cols.substr(0, static_cast<std::size_t>(n))) : std::string(" ");
  }

 private:
  // Characters from..to (1-based, inclusive) of the heading line.
  std::string_view text(int32_t from, int32_t to) const {
    if (to < from) return {};
    return line_.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
  }
  // Position of the first occurrence of pattern within from..to, or 0.
  int32_t find(std::string_view pattern, int32_t from, int32_t to) const {
    if (to < from) return 0;
    const std::size_t p = text(from, to).find(pattern);
    return p == std::string_view::npos ? 0 : from + static_cast<int32_t>(p);
  }

  // Places the level's text up to position to as plain text and consumes
  // it.  The rest of the line is first cut back to the line's significant
  // length: its trailing blanks are not copied, so that they cannot write
  // over text centred on the line (such as a centred text as wide as the
  // line, which starts in column 1).
  void plain(int32_t at, int32_t to) {
    level& c = lv_[at];
    const int32_t last = at == 1 && to == c.end ? sig_ : to;
    c.place(text(c.scan + 1, std::min(last, to)));
    c.scan = to;
  }

  // Takes the next piece of the level's text; true when a group was opened
  // at the level above.
  bool step(int32_t at) {
    level& c = lv_[at];
    const int32_t from = c.scan + 1;
    // An opener of the first kind that occurs wins, wherever the others
    // stand.
    for (const char kind : {'L', 'C', 'R'}) {
      const char opener[] = {'%', kind, '('};
      const int32_t p = find(std::string_view(opener, 3), from, c.end);
      if (p != 0) return group(at, p, kind);
    }
    const int32_t pc = find("%", from, c.end);
    if (pc == 0 || pc == c.end) {
      plain(at, c.end);
      return false;
    }
    if (vx::at1(line_, pc + 1) == ' ') {
      plain(at, pc + 1);
      return false;
    }
    const int32_t blank = find(" ", pc + 1, c.end);
    const int32_t numend = blank ? blank - 1 : c.end;
    const int32_t k = number(text(pc + 1, numend));
    if (k == 0) {
      plain(at, pc);
      return false;
    }
    plain(at, pc - 1);
    const int32_t n = std::min<int32_t>(vx::at1(repllen_, k), static_cast<int32_t>(repl_.elem_len()));
    if (n > 0) c.place(repl_(k).substr(0, static_cast<std::size_t>(n)));
    c.scan = numend;
    return false;
  }

  // The replacement number of a place-holder: whole decimal digits with an
  // optional sign, 1 to NREPL; 0 when it is not one.
  int32_t number(std::string_view t) const {
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
      negative = t[0] == '-';
      t.remove_prefix(1);
    }
    if (t.empty()) return 0;
    int32_t valid = 0, value = 0;
    vx::ftext ignored(70);
    vxctip(t, valid, value, ignored);
    if (!valid || negative || value < 1 || value > nrepl_) return 0;
    return value;
  }

  // Position of the closer that matches the opener at p, within the text
  // up to position end (groups of the same letter inside count), or 0.
  int32_t closer(int32_t p, char kind, int32_t end) const {
    int32_t depth = 0;
    for (int32_t k = p + 3; k + 2 <= end; ++k) {
      if (vx::at1(line_, k) != '%' || vx::at1(line_, k + 1) != kind) continue;
      const char b = vx::at1(line_, k + 2);
      if (b == ')' && depth-- == 0) return k;
      if (b == '(') ++depth;
      if (b == '(' || b == ')') k += 2;
    }
    return 0;
  }

  // A group opener of the given kind at position p of the level's text.
  bool group(int32_t at, int32_t p, char kind) {
    level& c = lv_[at];
    if (at == deepest) {
      plain(at, p + 2);
      return false;
    }
    if (c.end < p + 5) {
      plain(at, c.end);
      return false;
    }
    const int32_t q = closer(p, kind, c.end);
    if (q == 0) {
      plain(at, p + 2);
      return false;
    }
    c.place(text(c.scan + 1, p - 1));
    c.scan = q + 2;
    if (q == p + 3) return false;  // an empty group leaves nothing
    level& g = lv_[at + 1];
    g.start(w_, p + 2, q - 1);
    g.kind = kind;
    return true;
  }

  // Hands a finished group's columns to its parent, which has already
  // consumed the group's text and its closer.
  void close(const level& g, level& parent) const {
    const int32_t n = g.fill;
    const std::string_view done(g.cols.data(), static_cast<std::size_t>(n));
    if (g.kind == 'L') {
      parent.place(done);
    } else if (g.kind == 'C') {
      const int32_t s = std::max(0, (w_ - n) / 2) + 1;
      for (int32_t k = 0; k < n; ++k) parent.cols[static_cast<std::size_t>(s - 1 + k)] = done[k];
    } else {
      const int32_t s = std::max(parent.fill + 1, parent.limit - n + 1);
      for (int32_t col = s; col <= parent.limit; ++col)
        parent.cols[static_cast<std::size_t>(col - 1)] = col - s < n ? done[col - s] : ' ';
      parent.limit = std::min(parent.limit, s - 1);
    }
  }

  std::string_view line_;
  const vx::TextArr& repl_;
  int32_t nrepl_;
  std::span<const int32_t> repllen_;
  int32_t w_;
  int32_t sig_ = 0;
  std::array<level, deepest + 1> lv_{};
};

// The written text of a heading line without any "%" (no group, no
// place-holder), as line_layout lays it out: the line's significant part,
// cut to W columns, less its trailing blanks and at most W - 1 columns; one
// blank when nothing is left.
std::string_view plain_text(std::string_view line, int32_t w) {
  if (w <= 0) return " ";
  const auto k = static_cast<std::size_t>(std::min(zpsll(line), w));
  const std::string_view shown = line.substr(0, k);
  const int32_t n = std::min(zpsll(shown.empty() ? " " : shown), w - 1);
  return n >= 1 && static_cast<std::size_t>(n) <= k ? line.substr(0, static_cast<std::size_t>(n)) : " ";
}

}  // namespace

void wrparl(int32_t unit, const vx::TextArr& lines, int32_t first, int32_t last, const vx::TextArr& repl, int32_t nrepl,
            std::span<const int32_t> repllen, int32_t w, vx::fstr errmes) {
  const int32_t width = std::min(w, line_room);
  const int32_t nr =
      std::clamp<int32_t>(nrepl, 0, static_cast<int32_t>(std::min<int64_t>(repl.size(), repllen.size())));
  const int32_t top = static_cast<int32_t>(std::min<int64_t>(last, lines.size()));
  for (int32_t k = std::max(first, 1); k <= top; ++k) {
    const std::string_view line = lines(k);
    if (line.find('%') == std::string_view::npos)
      vx::put_line(unit, plain_text(line, width), errmes);
    else
      vx::put_line(unit, line_layout(line, repl, nr, repllen, width).run(), errmes);
    if (vx::passup(errmes, "WRPARL")) return;
  }
}

void initch(vx::fstr ch, std::string_view c, vx::fstr errmes) {
  if (c.size() != 1) return vx::fail(errmes, "E-LEN(CH) not 1", "INITCH");
  ch.fill(c[0]);
}
