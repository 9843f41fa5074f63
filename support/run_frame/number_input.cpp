#include "run_frame/number_input.h"

#include <algorithm>
#include <string>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/terminal_input.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace {

constexpr int32_t line_width = 510;       // the buffer of a number line
constexpr int32_t input_max_chars = 500;  // text before the comment of a line

// The words of the messages for each kind of number.
template <class T>
struct words_of;
template <>
struct words_of<float> {
  static constexpr std::string_view reading = "\\n (Reading real data from a text file.)";
  static constexpr std::string_view counted = " real numbers but found (at least) ";
  static constexpr std::string_view plural = " real numbers";
  static constexpr std::string_view again_one = "\\n Please input the number again.";
  static constexpr std::string_view again = "\\n Please input the %i numbers again.";
};
template <>
struct words_of<int32_t> {
  static constexpr std::string_view reading = "\\n (Reading integer data from a text file.)";
  static constexpr std::string_view counted = " integers but found (at least) ";
  static constexpr std::string_view plural = " integers";
  static constexpr std::string_view again_one = "\\n Please input the integer again.";
  static constexpr std::string_view again = "\\n Please input the %i integers again.";
};

// One number word: its repeat count and value, or the problem and the
// position in the word where it lies.
template <class T>
struct number_word {
  int32_t ok = 0;
  int32_t repeat = 1;
  T value{};
  int32_t pos = 1;
  std::string_view problem;
};

number_word<float> parse_word(std::string_view word, float*, fstr errmes) {
  number_word<float> w;
  vxctmr(word, w.ok, w.repeat, w.value, w.pos, errmes);
  w.problem = "Expecting one or more real numbers.";
  return w;
}

number_word<int32_t> parse_word(std::string_view word, int32_t*, fstr errmes) {
  number_word<int32_t> w;
  const std::size_t star = word.find('*');
  std::string_view text = word;
  if (star == 0) {
    w.problem = "Expecting a (positive) integer.";
    return w;
  }
  if (star == word.size() - 1) {
    w.problem = "Expecting an integer.";
    w.pos = static_cast<int32_t>(star + 1);
    return w;
  }
  if (star != std::string_view::npos) {
    int32_t valid = 0;
    vxctip(word.substr(0, star), valid, w.repeat, errmes);
    if (vx::isE(errmes)) return w;
    if (!valid) {
      w.problem = "Expecting a (positive) integer.";
      return w;
    }
    text = word.substr(star + 1);
    w.pos = static_cast<int32_t>(star + 2);
  }
  vxctai(text, w.ok, w.value, errmes);
  if (!w.ok) w.problem = "Expecting an integer.";
  return w;
}

// The words of a number line in turn, with the comma rule applied: one
// comma right after a number is passed over; any other comma is handed out
// as a word (and is then a bad number).
class number_words {
 public:
  // SEPARATORS: the characters that are words of their own and follow the
  // comma rule (a comma, and for spreadsheet rows a semicolon too).
  explicit number_words(std::string_view line, std::string_view separators = ",")
      : line_(line), separators_(separators) {}
  // The next word's first and last positions; false at the end of the line
  // or on an error.
  bool next(int32_t& ws, int32_t& we, fstr errmes) {
    while (true) {
      int32_t found = 0;
      vxgnw2(line_, pos_, 1, separators_, found, ws, we, errmes);
      if (vx::isE(errmes) || !found) return false;
      pos_ = we + 1;
      const bool comma = ws == we && separators_.find(vx::at1(line_, ws)) != std::string_view::npos;
      if (comma && after_number_) {
        after_number_ = false;
        continue;
      }
      // Any word but a number ends the reading, so what is handed out
      // counts as a number here.
      after_number_ = true;
      return true;
    }
  }
  std::string_view word(int32_t ws, int32_t we) const {
    return line_.substr(static_cast<std::size_t>(ws - 1), static_cast<std::size_t>(we - ws + 1));
  }

 private:
  std::string_view line_;
  std::string_view separators_;
  int32_t pos_ = 1;
  bool after_number_ = false;
};

// The positions FIRST, FIRST+INC, ... of NUM values must lie in 1 .. DIM
// (and in the array handed over).
bool positions_fit(int32_t dim, std::size_t size, int32_t first, int32_t num, int32_t inc, fstr errmes,
                   std::string_view name) {
  tstlei(1, first, "E 1 110", errmes);
  if (!vx::isE(errmes)) tstlei(0, num, "E 1 120", errmes);
  if (!vx::isE(errmes) && num > 0) {
    const int64_t last = first + static_cast<int64_t>(num - 1) * inc;
    const int64_t high = std::max<int64_t>(first, last);
    const int64_t room = std::min<int64_t>(dim, static_cast<int64_t>(size));
    if (last < 1) tstlei(1, static_cast<int32_t>(std::max<int64_t>(last, INT32_MIN)), "E 1 110", errmes);
    if (!vx::isE(errmes)) tstlei(static_cast<int32_t>(std::min<int64_t>(high, INT32_MAX)), room, "E 1 130", errmes);
  }
  return !vx::passup(errmes, name);
}

// Stores VALUE at the positions of the values COUNT+1 .. COUNT+REPEAT of the
// run (only those up to NUM).
template <class T>
void store(std::span<T> array, int32_t first, int32_t inc, int64_t num, int64_t count, int32_t repeat, T value) {
  const int64_t n = std::min<int64_t>(repeat, num - count);
  for (int64_t k = 0; k < n; ++k) vx::at1(array, first + (count + k) * inc) = value;
}

// Shows a wrong line and the problem: the line with a mark line under it
// ("?" at position P, tabs kept so that it lines up); for a long line of a
// file, the word from WS to WE alone with "?" under its last character.
void show_problem(bool terminal, std::string_view line, int32_t p, int32_t ws, int32_t we, std::string_view problem,
                  fstr errmes) {
  const int32_t sl = zpsll(line);
  if (terminal || (p <= 78 && sl <= 79)) {
    std::string mark;
    for (int32_t k = 1; k < p; ++k) mark += vx::at1(line, k) == '\t' ? '\t' : ' ';
    mark += '?';
    vxto1("\\n%t", line.substr(0, static_cast<std::size_t>(sl)), 0, errmes);
    if (!vx::isE(errmes)) vxto1("%t", mark, 0, errmes);
  } else {
    vxto1("%t", line.substr(static_cast<std::size_t>(ws - 1), static_cast<std::size_t>(we - ws + 1)), 0, errmes);
    if (!vx::isE(errmes)) vxto1("%t", std::string(static_cast<std::size_t>(we - ws), ' ') + "?", 0, errmes);
  }
  if (!vx::isE(errmes)) vxto1("%t", problem, 0, errmes);
}

// The report of a line whose text runs past column 500 (LINE is the
// 510-character buffer).
void show_too_long(bool terminal, std::string_view reading, std::string_view line, fstr errmes) {
  const std::string buf = vx::padded(line, line_width);
  if (!terminal) vxto(reading, errmes);
  if (!vx::isE(errmes))
    vxto1(" \\%\\% Line is too long. Line length should not exceed %i.", " ", input_max_chars, errmes);
  if (!vx::isE(errmes))
    vxto1(" Positions 1 to 70 in this line are \\n '%s'", std::string_view(buf).substr(0, 70), 0, errmes);
  if (!vx::isE(errmes))
    vxtog("t", 0, " Positions %i to %i in this line are \\n '%s'", "\\x", "\\x", std::string_view(buf).substr(459), " ",
          " ", 460, line_width, 0.0f, 0.0f, errmes);
}

enum class outcome { read, stopped, wrong };

// After the report of a wrong line of the file on UNIT: the line's number
// and the file.  With NUM given (0 or more), how many numbers were
// expected, BEFORE of them found on the lines before this one and ON_LINE
// on it ahead of the wrong word.
template <class T>
void say_where(int32_t unit, int64_t num, int64_t before, int64_t on_line, fstr errmes) {
  if (unit == 0 || vx::isE(errmes)) return;
  if (num < 0) return vxtunl(unit);
  const int64_t line = vxfiles::line_number(unit);
  const std::string at = line > 0 ? "line " + vx::itoa(line) : "this line";
  const std::string text = " (Expected " + vx::itoa(num) + std::string(words_of<T>::plural) + "; found " +
                           vx::itoa(before) + " before " + at +
                           (on_line > 0 ? " and " + vx::itoa(on_line) + " on it" : std::string()) + ".)";
  vxto1("%t", text, 0, errmes);
  if (!vx::isE(errmes)) vxtun(unit);
}

// The report of a read that the file on UNIT ends in: that the end came
// early, how many numbers were expected and found, and the file.
template <class T>
void say_file_ended(int32_t unit, int64_t num, int64_t found, fstr errmes) {
  vxto1("\\n  End of file reached unexpectedly while reading %s", "data from a text file.", 0, errmes);
  if (vx::isE(errmes)) return;
  vxto1("%t",
        " (Expected " + vx::itoa(num) + std::string(words_of<T>::plural) + "; found " + vx::itoa(found) +
            " before the end of the file.)",
        0, errmes);
  if (!vx::isE(errmes)) vxtun(unit);
}

// One attempt at the NUM numbers of a line reader.
template <class T>
outcome read_once(int32_t unit, std::span<T> array, int32_t first, int32_t num, int32_t inc, fstr errmes,
                  std::string_view name) {
  const bool terminal = unit == 0;
  vx::ftext line(line_width);
  int64_t count = 0;
  int32_t lastws = 1, lastwe = 1;
  while (true) {
    if (count == num) return outcome::read;
    if (count > num) {
      const std::string problem =
          "Expecting " + vx::itoa(num) + std::string(words_of<T>::counted) + vx::itoa(count) + ".";
      show_problem(terminal, line, lastwe, lastws, lastwe, problem, errmes);
      say_where<T>(unit, -1, 0, 0, errmes);
      return vx::passup(errmes, name) ? outcome::stopped : outcome::wrong;
    }
    int32_t found = 0, length = 0;
    if (terminal) {
      vxinc2(unit, line, found, length, errmes);
    } else {
      // A file that ends before the NUM numbers: the read ends with OK 0,
      // as a spreadsheet row's does.
      bool at_end = false;
      vxinc2(unit, line, found, length, at_end, errmes);
      if (!vx::isE(errmes) && at_end) {
        say_file_ended<T>(unit, num, count, errmes);
        vx::passup(errmes, name);
        return outcome::stopped;
      }
    }
    if (vx::passup(errmes, name) || !found) return outcome::stopped;
    if (length > input_max_chars) {
      show_too_long(terminal, words_of<T>::reading, line, errmes);
      say_where<T>(unit, -1, 0, 0, errmes);
      return vx::passup(errmes, name) ? outcome::stopped : outcome::wrong;
    }
    const int64_t before = count;
    number_words words(line);
    int32_t ws = 0, we = 0;
    while (words.next(ws, we, errmes)) {
      const number_word<T> w = parse_word(words.word(ws, we), static_cast<T*>(nullptr), errmes);
      if (vx::passup(errmes, name)) return outcome::stopped;
      if (!w.ok) {
        show_problem(terminal, line, ws + w.pos - 1, ws, we, w.problem, errmes);
        say_where<T>(unit, num, before, count - before, errmes);
        return vx::passup(errmes, name) ? outcome::stopped : outcome::wrong;
      }
      store(array, first, inc, num, count, w.repeat, w.value);
      count += w.repeat;
      lastws = ws;
      lastwe = we;
    }
    if (vx::passup(errmes, name)) return outcome::stopped;
  }
}

template <class T>
void read_numbers(int32_t unit, std::string_view style, int32_t dim, std::span<T> array, int32_t first, int32_t num,
                  int32_t inc, int32_t& ok, fstr errmes, std::string_view name) {
  ok = 0;
  if (!vx::same(style, "vx")) {
    vx::interr(errmes, "E-Unexpected STYLE", name);
    return;
  }
  if (!positions_fit(dim, array.size(), first, num, inc, errmes, name)) return;
  const int32_t recover = vxrec(errmes);
  if (vx::passup(errmes, name)) return;
  while (true) {
    const outcome o = read_once(unit, array, first, num, inc, errmes, name);
    if (o == outcome::read) ok = 1;
    if (o != outcome::wrong) return;
    if (!recover) {
      vx::fail(errmes, "E-Unexpected input in non-recovery mode", name);
      return;
    }
    if (unit != 0) return;
    // At the terminal all NUM numbers are asked for again.
    if (num == 1)
      vxto(words_of<T>::again_one, errmes);
    else
      vxto1(words_of<T>::again, " ", num, errmes);
    if (vx::passup(errmes, name)) return;
  }
}

template <class T>
void read_row_of(int32_t unit, int32_t dim, std::span<T> array, int32_t first, int32_t num, int32_t inc, int32_t& ok,
                 fstr errmes) {
  constexpr std::string_view name = "READ_ROW";
  ok = 0;
  if (!positions_fit(dim, array.size(), first, num, inc, errmes, name)) return;
  // The first line of the report of a failed read.
  const auto failed = [&](std::string_view what) {
    vxto1(what, "data from a text file.", 0, errmes);
    return !vx::isE(errmes);
  };
  constexpr std::string_view read_error = "\\n  There was an error reading %s";
  int64_t count = 0;
  std::string raw;
  while (count < num) {
    const int32_t status = vxfiles::read_line(unit, raw);
    if (status == vxfiles::ios_eof) {
      say_file_ended<T>(unit, num, count, errmes);
      vx::passup(errmes, name);
      return;
    }
    if (status != 0) {
      if (failed(read_error)) vxtunl(unit);
      vx::passup(errmes, name);
      return;
    }
    vx::ftext line(std::max<std::size_t>(raw.size(), 1), raw);
    int32_t length = 0;
    vxisex(line, length, errmes);
    if (vx::passup(errmes, name)) return;
    // A row may be of any length: a spreadsheet of many columns is written
    // with each of its rows on one line.
    const std::string_view text = line.view().substr(0, static_cast<std::size_t>(length));
    const int64_t before = count;
    number_words words(text, vx::sheet_separators);
    int32_t ws = 0, we = 0, lastws = 1, lastwe = 1;
    // The whole line is taken: what follows the row's last value on its
    // last line must be no more than separators (the empty cells with
    // which spreadsheet programs end rows) or a comment.  Before the row's
    // last value a separator that follows no number is an empty cell,
    // which is refused.
    while (words.next(ws, we, errmes)) {
      if (count >= num && ws == we && vx::sheet_separators.find(vx::at1(text, ws)) != std::string_view::npos) continue;
      const number_word<T> w = parse_word(words.word(ws, we), static_cast<T*>(nullptr), errmes);
      if (vx::passup(errmes, name)) return;
      if (!w.ok) {
        if (failed(read_error)) {
          show_problem(false, text, ws + w.pos - 1, ws, we, w.problem, errmes);
          say_where<T>(unit, num, before, count - before, errmes);
        }
        vx::passup(errmes, name);
        return;
      }
      store(array, first, inc, num, count, w.repeat, w.value);
      count += w.repeat;
      lastws = ws;
      lastwe = we;
    }
    if (vx::passup(errmes, name)) return;
    if (count > num) {
      if (failed(read_error)) {
        const std::string problem =
            "Expecting " + vx::itoa(num) + std::string(words_of<T>::counted) + vx::itoa(count) + ".";
        show_problem(false, text, lastwe, lastws, lastwe, problem, errmes);
        say_where<T>(unit, -1, 0, 0, errmes);
      }
      vx::passup(errmes, name);
      return;
    }
  }
  ok = 1;
}

}  // namespace

void vxctmr(std::string_view word, int32_t& ok, int32_t& repeat, float& value, int32_t& pos, fstr errmes) {
  ok = 0;
  repeat = 1;
  value = 0.0f;
  pos = 1;
  const std::size_t star = word.find('*');
  std::string_view text = word;
  if (star == 0) return;
  if (star != std::string_view::npos) {
    if (star == word.size() - 1) {
      pos = static_cast<int32_t>(star + 1);
      return;
    }
    int32_t valid = 0;
    vxctip(word.substr(0, star), valid, repeat, errmes);
    if (vx::passup(errmes, "VXCTMR")) return;
    if (!valid) {
      repeat = 1;
      return;
    }
    text = word.substr(star + 1);
    pos = static_cast<int32_t>(star + 2);
  }
  int32_t valid = 0;
  vxchtr(text, valid, value, errmes);
  if (vx::passup(errmes, "VXCTMR")) return;
  ok = valid;
}

void vxinra(int32_t unit, std::string_view style, int32_t dim, std::span<float> array, int32_t first, int32_t num,
            int32_t inc, int32_t& ok, fstr errmes) {
  read_numbers(unit, style, dim, array, first, num, inc, ok, errmes, "VXINRA");
}

void vxini2(int32_t unit, std::string_view style, int32_t dim, std::span<int32_t> array, int32_t first, int32_t num,
            int32_t inc, int32_t& ok, fstr errmes) {
  read_numbers(unit, style, dim, array, first, num, inc, ok, errmes, "VXINI2");
}

void vxinia(int32_t dim, vx::Arr1<int32_t>& array, int32_t first, int32_t num, int32_t inc, fstr errmes) {
  int32_t ok = 0;
  vxini2(0, "vx", dim, std::span<int32_t>(array.data(), static_cast<std::size_t>(array.size())), first, num, inc, ok,
         errmes);
  if (vx::passup(errmes, "VXINIA")) return;
  if (!ok) vx::interr(errmes, "E-DONEOK problem", "VXINIA");
}

namespace vx {

void read_row(int32_t unit, int32_t dim, std::span<float> array, int32_t first, int32_t num, int32_t inc, int32_t& ok,
              fstr errmes) {
  read_row_of(unit, dim, array, first, num, inc, ok, errmes);
}

void read_row(int32_t unit, int32_t dim, std::span<int32_t> array, int32_t first, int32_t num, int32_t inc, int32_t& ok,
              fstr errmes) {
  read_row_of(unit, dim, array, first, num, inc, ok, errmes);
}

}  // namespace vx

void vxcpsz(int32_t acdim, const vx::FixArr1<int32_t, 7>& start, const vx::FixArr1<int32_t, 7>& n, fstr text,
            int32_t& length, fstr errmes) {
  length = 0;
  if (acdim < 1) {
    vx::interr(errmes, "E-Expected ACDIM at least 1", "VXCPSZ");
    return;
  }
  tstlei(acdim, 7, "E 1 110", errmes);
  if (vx::passup(errmes, "VXCPSZ")) return;
  text.fill();
  std::string out = "(";
  int32_t running = 0;
  const auto room = [&](const std::string& piece) {
    if (out.size() + piece.size() <= text.size()) return true;
    vx::interr(errmes, "E-CHAR not long enough", "VXCPSZ");
    return false;
  };
  if (!room(out)) return;
  for (int32_t d = 1; d <= acdim; ++d) {
    std::string piece = d > 1 ? ", " : "";
    const int32_t s = start(d), c = n(d);
    if (s < 0) {
      piece += "%" + vx::itoa(++running);
    } else if (c < 0) {
      vx::interr(errmes, "E-Unexpected N value", "VXCPSZ");
      return;
    } else if (c == 0) {
      piece += "0";
    } else if (c == 1) {
      piece += vx::itoa(s);
    } else {
      piece += vx::itoa(s) + "-" + vx::itoa(static_cast<int64_t>(s) + c - 1);
    }
    if (!room(piece)) return;
    out += piece;
  }
  if (!room(")")) return;
  out += ")";
  text.set(out);
  length = static_cast<int32_t>(out.size());
}
