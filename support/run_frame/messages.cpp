/*
 * Lays out formatted messages and writes them line by line to the terminal, the log or a file
 * unit. The wrappers pass their parts and arguments to vxtog, which finds the width and runs an
 * engine per destination; the engine fills directives, breaks lines and hands finished ones to
 * vxtow. On the terminal path vxtow replaces control characters and counts them in vxmsg::st,
 * which vxtog zeroes at entry and reads at the end. Failures come back in ERRMES. They are
 * reported through vxtowe, which has no ERRMES and ignores write results, so a report cannot set
 * off another one.
 */
#include "run_frame/messages.h"

#include <limits>

#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/number_text.h"
#include "run_frame/stop.h"
#include "run_frame/strings.h"
#include "run_frame/terminal.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace {

constexpr std::size_t part_capacity = 5120;
constexpr char tab_char = '\t';
constexpr char ff_char = '\f';

// The bang must be in column one or follow a single blank; after two blanks the line is ordinary
// text. run and add use this to carry the bang over to continuation lines.
bool is_comment_line(std::string_view s) {
  return (!s.empty() && s[0] == '!') || (s.size() >= 2 && s[0] == ' ' && s[1] == '!');
}

// One message being laid out for one destination pass.
class engine {
 public:
  // W is the room for text, without the blank that kind "x" adds. An engine serves one run: its
  // pending line and argument counters are not reset.
  engine(std::string_view dest, int32_t unit, std::string_view kind, int32_t w, fstr errmes)
      : dest_(dest), unit_(unit), kind_(kind), w_(w), h_(w / 2), errmes_(errmes) {}

  // Runs the three parts; false when the engine must stop (ERRMES set).
  bool run(const std::string_view parts[3], const std::string_view texts[3], const int32_t ints[2],
           const float reals[2]) {
    // The pending line and the counters outlive each part, so parts join on one line and "%i" in
    // the second part takes the integer after those used in the first.
    for (int p = 0; p < 3; ++p) {
      std::string_view part = parts[p];
      // An empty part is an error, so callers with fewer parts pass "\x", which adds nothing.
      if (part.empty()) return internal("E - Error in format message");
      // The cut can fall inside an escape: a backslash as character 5120 of a longer part is
      // reported as a missing escape character.
      if (part.size() > part_capacity) part = part.substr(0, part_capacity);
      std::size_t i = 0;
      while (i < part.size()) {
        const char c = part[i];
        if (c == '\\') {
          if (i + 1 >= part.size()) return internal("E Missing escape character");
          const char e = part[i + 1];
          i += 2;
          switch (e) {
            case 'n':
              if (!line_.empty()) {
                if (!write(line_)) return false;
                comment_ = is_comment_line(line_);
              } else {
                if (!write(" ")) return false;
                comment_ = false;
              }
              line_.clear();
              bp_ = 0;
              // If no text follows, the end of run writes one more blank line: "\nabc\n" gives a
              // blank line, abc and a blank line.
              ended_nl_ = true;
              nothing_yet_ = false;
              break;
            case 'f':
              if (!line_.empty()) {
                if (!write(line_)) return false;
                bp_ = 0;
              }
              line_.clear();
              // The form feed is a line of its own in kind "a", so no leading blank comes before
              // it.
              if (!write_kind(std::string(1, ff_char), "a")) return false;
              nothing_yet_ = false;
              break;
            case 'b':
              // Marks where the line may be split: if a later piece does not fit, add writes the
              // text before the mark and carries the rest to the next line.
              bp_ = line_.size();
              break;
            case 'x':
              break;
            case '%':
            case '\\':
            case 't':
              nothing_yet_ = false;
              if (!add(std::string(1, e == 't' ? tab_char : e))) return false;
              break;
            default:
              return internal("E Error in escape character");
          }
        } else if (c == '%') {
          if (i + 1 >= part.size()) return internal("E Missing percent character");
          const char d = part[i + 1];
          i += 2;
          std::string piece;
          switch (d) {
            case 'i': {
              if (ni_ >= 2) return internal("E - Too many integer strings");
              const int32_t v = ints[ni_++];
              // The most negative integer, which vxaitc refuses, has its
              // digits too: a report may show a damaged file's field.
              if (v == std::numeric_limits<int32_t>::min()) {
                piece = vx::itoa(v);
                break;
              }
              // Twelve characters hold the longest value that gets here, -2147483647 with eleven.
              ftext t(12);
              int32_t n = 0;
              vxaitc(v, t, n, errmes_);
              if (vx::isE(errmes_)) return callee_failed();
              piece = std::string(t.view().substr(0, static_cast<std::size_t>(n)));
              break;
            }
            case 'r':
              if (nr_ >= 2) return internal("E - Too many real strings");
              piece = vx::real_text(reals[nr_++]);
              break;
            case 's':
            case 't': {
              if (nt_ >= 3) return internal("E -Too many character strings");
              std::string_view t = texts[nt_++];
              // "%t" drops trailing blanks and "%s" keeps them; both draw on the same three texts
              // in order.
              if (d == 't') t = t.substr(0, static_cast<std::size_t>(zpsll(t)));
              piece = std::string(t.substr(0, part_capacity));
              break;
            }
            default:
              return internal("E - Error in percent character");
          }
          nothing_yet_ = false;
          if (!add(piece)) return false;
        } else {
          // Plain text up to the next directive or escape is one piece, and add keeps a piece
          // whole if it fits on a line.
          std::size_t j = i;
          while (j < part.size() && part[j] != '\\' && part[j] != '%') ++j;
          nothing_yet_ = false;
          if (!add(std::string(part.substr(i, j - i)))) return false;
          i = j;
        }
      }
    }
    if (!line_.empty()) {
      // The last line after a comment line becomes a comment too: "!abc\ndef" ends with " !def".
      if (comment_ && !is_comment_line(line_)) line_ = " !" + line_;
      if (!write(line_)) return false;
    } else if (ended_nl_ || nothing_yet_) {
      // Due after a closing "\n", or when the message held nothing but "\x" and "\b". A message
      // that is just "\f" gets no blank line.
      if (!write(" ")) return false;
    }
    return true;
  }

 private:
  using ftext = vx::ftext;

  bool write_kind(std::string_view s, std::string_view kind) {
    vxtow(dest_, unit_, kind, s, errmes_);
    return !vx::isE(errmes_);
  }
  bool write(std::string_view s) {
    if (!write_kind(s, kind_)) {
      peret("VXTOG ");
      return false;
    }
    return true;
  }

  // Writes what is pending before an error ends the engine.
  void flush_pending() {
    // vxtowe takes no ERRMES, so an error that callee_failed is about to trace stays as it is.
    if (!line_.empty())
      vxtowe(dest_, unit_, kind_, line_);
    else if (ended_nl_)
      vxtowe(dest_, unit_, kind_, " ");
  }
  // Pending text goes out before the report, so "before %q" shows "before" above its error. The
  // result is always false, which lets run return the call directly.
  bool internal(std::string_view message) {
    flush_pending();
    vxpger(0);
    errmes_.set(message);
    peretm("VXTOG ", errmes_);
    return false;
  }
  bool callee_failed() {
    flush_pending();
    peret("VXTOG ");
    return false;
  }

  // Adds one piece to the line, breaking lines at the width.
  bool add(const std::string& piece) {
    ended_nl_ = false;
    const std::size_t w = static_cast<std::size_t>(w_);
    std::size_t p = piece.size();
    // A piece ending exactly at the width stays: at width 79, 79 characters make one line and 80
    // make two.
    if (line_.size() + p <= w) {
      line_ += piece;
      return true;
    }
    // For "Value is \b'%t'." at width 79 and a value of 75 characters, the head is "Value is " and
    // the quote is carried over; quote and value then take 76 columns.
    if (bp_ > 0) {
      const std::string head = line_.substr(0, bp_);
      if (!write(head)) return false;
      comment_ = is_comment_line(head);
      const std::string rest = line_.substr(bp_);
      if (!rest.empty())
        line_ = (comment_ ? " !" : "") + rest;
      else
        line_.clear();
      // The mark was a position in the line just split and means nothing in the new one.
      bp_ = 0;
      if (line_.size() + p <= w) {
        line_ += piece;
        return true;
      }
    }
    bp_ = 0;
    bool continue_comment = false;
    if (!line_.empty()) {
      if (!write(line_)) return false;
      continue_comment = is_comment_line(line_);
    }
    line_.clear();
    if (!continue_comment) {
      if (p <= w) {
        line_ = piece;
        comment_ = false;
        return true;
      }
    } else if (p + 1 <= w) {
      line_ = "!" + piece;
      comment_ = true;
      return true;
    }
    // The piece is longer than the room: cut it into chunks.
    std::string rest = piece;
    bool bang = continue_comment;
    while (true) {
      if (bang) rest.insert(rest.begin(), '!');
      std::size_t cut = 0;  // length of the chunk
      // A blank is sought only down to half the width, which avoids very short lines; if there is
      // none, the cut falls at the full width. The bound of at least 1 keeps the unsigned K from
      // passing below zero.
      const std::size_t lo = static_cast<std::size_t>(h_ > 0 ? h_ : 1);
      for (std::size_t k = std::min(w, rest.size()); k >= lo && k >= 1; --k)
        if (rest[k - 1] == ' ') {
          cut = k;
          break;
        }
      if (cut == 0) cut = std::min(w, rest.size());
      const std::string chunk = rest.substr(0, cut);
      if (!write(chunk)) return false;
      // The blank at the cut leaves with the chunk, where vxtow drops it, so the next line starts
      // with a word.
      rest.erase(0, cut);
      if (!is_comment_line(chunk)) {
        // A remainder that fits stays pending, so that later pieces can join it.
        if (rest.size() <= w) {
          line_ = rest;
          comment_ = false;
          return true;
        }
        bang = false;
      } else {
        if (rest.size() + 1 <= w) {
          line_ = "!" + rest;
          comment_ = true;
          return true;
        }
        bang = true;
      }
    }
  }

  std::string dest_;
  int32_t unit_;
  std::string kind_;
  int32_t w_, h_;
  fstr errmes_;
  std::string line_;
  // Position of the last "\b" in line_; 0 means no mark.
  std::size_t bp_ = 0;
  bool comment_ = false, ended_nl_ = false, nothing_yet_ = true;
  int ni_ = 0, nr_ = 0, nt_ = 0;
};

}  // namespace

void vxtog(std::string_view dest, int32_t unit, std::string_view f1, std::string_view f2, std::string_view f3,
           std::string_view t1, std::string_view t2, std::string_view t3, int32_t i1, int32_t i2, float r1, float r2,
           fstr errmes) {
  vxmsg::st.vxtoxx = 0;
  // An engine would take an error already in ERRMES for a failed write of its own, so the run is
  // stopped before one starts.
  if (vx::isE(errmes)) {
    vxtowe("t", 0, "x", " ");
    vxtowe("t", 0, "x", "(Stopping because VXTOG called in a fatal error situation.)");
    vxtowe("t", 0, "x", errmes);
    vx::ftext stop(70, "E-Fatal error at start of VXTOG");
    vxstop(stop);
  }
  const char d = dest.empty() ? ' ' : dest[0];
  const bool terminal_only = d == 't' || (d == 'u' && unit == 0);
  int32_t width = 80;
  if (!terminal_only) {
    // Fetched before the terminal pass, so with "b" a bad unit is reported before the message
    // appears anywhere.
    vxwide(unit, width, errmes);
    if (vx::passup(errmes, "VXTOG ")) return;
    if (width <= 0) {
      vxpger(0);
      errmes.set("E Output width not positive integer");
      peretm("VXTOG ", errmes);
      return;
    }
  }
  const std::string_view parts[3] = {f1, f2, f3};
  const std::string_view texts[3] = {t1, t2, t3};
  const int32_t ints[2] = {i1, i2};
  const float reals[2] = {r1, r2};
  if (d == 'b') {
    // A fresh engine per destination takes the arguments from the start again and breaks lines at
    // its own width. They get "t" and "f" because vxtowe, used for pending text, writes nothing
    // for "b". The terminal width is 79, as kind "x" adds a blank to make 80.
    engine term("t", 0, "x", 79, errmes);
    if (!term.run(parts, texts, ints, reals)) return;
    engine file("f", unit, "a", width, errmes);
    if (!file.run(parts, texts, ints, reals)) return;
  } else if (terminal_only) {
    engine term(dest, unit, "x", 79, errmes);
    if (!term.run(parts, texts, ints, reals)) return;
  } else {
    engine file(dest, unit, "a", width, errmes);
    if (!file.run(parts, texts, ints, reals)) return;
  }
  if (d == 't' && vxmsg::st.vxtoxx >= 1) {
    // Goes straight to vxtow, since vxtog would zero the count being reported.
    vxtow("t", 0, "x", "[[" + vx::itoa(vxmsg::st.vxtoxx) + " control characters replaced in above by ?]]", errmes);
    if (vx::passup(errmes, "VXTOG ")) return;
  }
}

void vxto(std::string_view fmt, fstr errmes) {
  // Unused arguments are blanks and zeros, so a "%i" in FMT prints 0 and is no error.
  vxtog("t", 0, fmt, "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  vx::passup(errmes, "VXTO  ");
}

void vxto1(std::string_view fmt, std::string_view text, int32_t i, fstr errmes) {
  vxtog("t", 0, fmt, "\\x", "\\x", text, " ", " ", i, 0, 0.0f, 0.0f, errmes);
  vx::passup(errmes, "VXTO1 ");
}

void vxto2(std::string_view f1, std::string_view f2, std::string_view t1, std::string_view t2, int32_t i1, int32_t i2,
           fstr errmes) {
  vxtog("t", 0, f1, f2, "\\x", t1, t2, " ", i1, i2, 0.0f, 0.0f, errmes);
  vx::passup(errmes, "VXTO2 ");
}

void vxto2r(std::string_view f1, std::string_view f2, std::string_view t1, std::string_view t2, float r1, float r2,
            fstr errmes) {
  vxtog("t", 0, f1, f2, "\\x", t1, t2, " ", 0, 0, r1, r2, errmes);
  vx::passup(errmes, "VXTO2R ");
}

void vxto2rb(std::string_view f1, std::string_view f2, float r1, float r2, fstr errmes) {
  // The third part is a blank and not "\x", so it is added as text. After a full line of 79
  // characters it moves to a line of its own.
  vxtog("t", 0, f1, f2, " ", " ", " ", " ", 0, 0, r1, r2, errmes);
  vx::passup(errmes, "VXTO2RB");
}

void vxto2i(std::string_view f1, std::string_view f2, int32_t i1, int32_t i2, fstr errmes) {
  vxto2(f1, f2, " ", " ", i1, i2, errmes);
  vx::passup(errmes, "VXTO2I");
}

void vxto2c(std::string_view f1, std::string_view f2, std::string_view t1, std::string_view t2, fstr errmes) {
  vxto2(f1, f2, t1, t2, 0, 0, errmes);
  vx::passup(errmes, "VXTO2C");
}

void vxtol(std::string_view name, int32_t value, fstr errmes) {
  // The name is an argument, so a percent sign or backslash in it is printed as it stands.
  vxto1(value != 0 ? " %t is true" : " %t is false", name, 0, errmes);
  vx::passup(errmes, "VXTOL ");
}

void vxtoac(std::string_view dest, int32_t unit, int32_t size, const vx::TextArr& lines, int32_t first, int32_t count,
            fstr errmes) {
  // The tests ask for COUNT >= 0, FIRST >= 1 and a last line within SIZE. With SIZE 3, FIRST 2 and
  // COUNT 3 the last line would be 4, and the third test fails.
  tstlei(0, count, "E 1 110", errmes);
  if (!vx::isE(errmes)) tstlei(1, first, "E 1 120", errmes);
  if (!vx::isE(errmes)) tstlei(first + count - 1, size, "E 1 130", errmes);
  if (vx::isE(errmes)) {
    peretm("VXTOAC", errmes);
    return;
  }
  for (int32_t k = first; k < first + count; ++k) {
    vxtog(dest, unit, "%t", "\\x", "\\x", lines(k), " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (vx::passup(errmes, "VXTOAC")) return;
  }
}

namespace {

// Reports a failed write and ends vxtow.
void write_failed(int32_t unit, int32_t status, bool terminal, fstr errmes) {
  if (terminal) {
    vxtowe("t", 0, "x", "  **ERROR during write to unit *");
    vxtowe("t", 0, "x", "     (IOSTAT value is" + vx::rjust(status, 12) + ".)");
  } else {
    // Unit 0 under "f" is the error stream in vxtowe, not the unit that has just failed.
    vxtowe("f", 0, "a", "  ** ERROR during write to unit number" + vx::rjust(unit, 12));
    vxtowe("t", 0, "x", " ");
    vxtowe("t", 0, "x", " ?? Is the disk full?");
    vxtowe("f", 0, "a", "     (IOSTAT value is" + vx::rjust(status, 12) + ".)");
    vxtun(unit);
  }
  vxtios(status);
  errmes.set("E-WRITE ERROR in VXTOW");
  peretm("VXTOW", errmes);
}

// Writes the line to a file unit in the kind's layout after the width checks.
bool to_unit(int32_t unit, char kind, std::string_view line, fstr errmes) {
  int32_t width = 0;
  vxwide(unit, width, errmes);
  if (vx::passup(errmes, "VXTOW")) return false;
  if (width <= 1) {
    vx::interr(errmes, "E - Output line length too short", "VXTOW");
    return false;
  }
  // Kind "x" spends a column on its blank. The log takes lines laid out for the terminal, so a
  // full line of 79 characters needs a log width of at least 80.
  if (kind == 'x') --width;
  if (static_cast<int64_t>(line.size()) > width) {
    vx::interr(errmes, "E - Character string too long", "VXTOW");
    return false;
  }
  std::string out = kind == 'x' ? " " + std::string(line) : std::string(line);
  const int32_t status = vxfiles::write_line(unit, out);
  if (status != 0) {
    write_failed(unit, status, false, errmes);
    return false;
  }
  return true;
}

}  // namespace

namespace vx {

bool direct_line(int32_t unit, std::string_view line, fstr errmes) {
  // An error already in ERRMES is left to vxtog, which put_line calls next and which stops the
  // run.
  if (unit == 0 || vx::isE(errmes)) return false;
  const int32_t slot = vx::unit_slot(unit);
  if (slot == 0) return false;
  const int32_t width = vxbas1::st.unitwidth(slot);
  const std::string_view text = line.substr(0, static_cast<std::size_t>(zpsll(line)));
  if (text.empty() || width <= 1 || static_cast<int64_t>(text.size()) > width || !vxfiles::connected(unit))
    return false;
  // vxtog zeroes the count for file messages too, so both ways leave the same state.
  vxmsg::st.vxtoxx = 0;
  const int32_t status = vxfiles::write_line(unit, text);
  if (status != 0) {
    write_failed(unit, status, false, errmes);
    peret("VXTOG ");
  }
  // True even after a failed write, which has been reported by now; false would make put_line
  // enter vxtog with ERRMES set and stop the run.
  return true;
}

void put_line(int32_t unit, std::string_view line, fstr errmes) {
  if (!direct_line(unit, line, errmes)) vxtog("u", unit, "%t", "\\x", "\\x", line, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
}

}  // namespace vx

void vxtow(std::string_view dest, int32_t unit, std::string_view kind, std::string_view line, fstr errmes) {
  const char d = dest.empty() ? ' ' : dest[0];
  const char k = kind.empty() ? ' ' : kind[0];
  if (d != 't' && d != 'f' && d != 'b' && d != 'u') {
    vx::interr(errmes, "E-Unexpected ACT", "VXTOW");
    return;
  }
  if (k != 'a' && k != 'x') {
    vx::interr(errmes, "E-Unexpected SPACE", "VXTOW");
    return;
  }
  const bool to_terminal = d == 't' || d == 'b' || (d == 'u' && unit == 0);
  const bool to_file = d == 'f' || d == 'b' || (d == 'u' && unit != 0);
  if (to_file) {
    int32_t connected = 0;
    // Asked before the terminal part, so that with "b" a unit without a file fails before the line
    // is shown.
    vxflatun(unit, 1, "internal", connected, errmes);
    if (vx::passup(errmes, "VXTOW")) return;
  }
  const std::string_view text = line.substr(0, static_cast<std::size_t>(zpsll(line)));
  if (to_terminal) {
    char mode = 'n';
    int32_t logunit = 0;
    vxlog(mode, logunit, errmes);
    if (vx::passup(errmes, "VXTOW")) return;
    if (text.size() >= 4097) {
      vxtowe("t", 0, "x", " N1=" + vx::itoa(static_cast<int64_t>(text.size())));
      vx::interr(errmes, "E-TempString is too short", "VXTOW");
      return;
    }
    // The replacements are made in a copy, which the log gets as well; the file branch writes
    // TEXT, so a tab stays a tab there.
    std::string copy(text);
    for (auto& c : copy) {
      // Where char is signed, bytes from 128 up would be negative and pass for control characters.
      const unsigned char u = static_cast<unsigned char>(c);
      if (u < 32 || u == 127) {
        c = '?';
        ++vxmsg::st.vxtoxx;
      }
    }
    if (mode == 'n' || mode == 'b') {
      const int32_t status = vxterm::terminal_out().write_line(k == 'x' ? " " + copy : copy);
      if (status != 0) {
        write_failed(0, status, true, errmes);
        return;
      }
    }
    if (mode == 'l' || mode == 'b') {
      if (!to_unit(logunit, k, copy, errmes)) return;
    }
  }
  if (to_file) {
    if (!to_unit(unit, k, text, errmes)) return;
  }
}

void vxtowe(std::string_view dest, int32_t unit, std::string_view kind, std::string_view line) {
  std::string_view text = vx::rtrim(line);
  // Keeps one blank of a blank line, as rtrim leaves nothing of it.
  if (text.empty() && !line.empty()) text = line.substr(0, 1);
  const char d = dest.empty() ? ' ' : dest[0];
  const char k = kind.empty() ? ' ' : kind[0];
  if (k != 'x' && k != 'a') return;
  const std::string out = k == 'x' ? " " + std::string(text) : std::string(text);
  if (d == 't' || (d == 'u' && unit == 0)) {
    const char mode = vxrun::col(19);
    if (mode == 'n' || mode == 'b') vxterm::terminal_out().write_line(out);
    if (mode == 'b' || mode == 'l') vxfiles::write_line(vxrun::st.vxruni(3), out);
  } else if (d == 'f' || d == 'u') {
    if (unit == 0)
      vxterm::terminal_err().write_line(out);
    else
      vxfiles::write_line(unit, out);
  }
}

void vxflfn(std::string_view directory, std::string_view relative, fstr full, fstr errmes) {
  vxflpn(directory, relative, full, errmes);
  vx::passup(errmes, "VXFLFN");
}

void vxwide(int32_t unit, int32_t& width, fstr errmes) {
  // vxunit takes the unit and returns the width in the same variable, hence the copy. WIDTH is
  // left alone on failure.
  int32_t lunit = unit;
  vxunit("width", lunit, errmes);
  if (vx::passup(errmes, "VXWIDE")) return;
  width = lunit;
}

void vxtdc(fstr stamp, fstr errmes) {
  // Noted before vxdate can change ERRMES. During a stop or after an earlier error the stamp is
  // still made, but the length checks are skipped.
  const bool stopping = vxistp() != 0;
  const bool failing = vx::isE(errmes);
  vx::ftext date(11), time(8);
  vxdate(date, errmes);
  if (!failing && !stopping && vx::passup(errmes, "VXTDC")) return;
  vxtime(time, errmes);
  if (!stopping && !failing) {
    // The stamp takes 3 + 8 + 4 + 11 = 26 characters. Lengths from 26 to 39 are refused as well,
    // with the second message.
    if (stamp.size() < 26) {
      vx::interr(errmes, "E-TMDATE too short", "VXTDC");
      return;
    }
    if (stamp.size() < 40) {
      vx::interr(errmes, "E-LEN(TMDATE) problem", "VXTDC");
      return;
    }
  }
  stamp.set("at " + time.str() + " on " + date.str());
}
