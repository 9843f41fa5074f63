#include "command_file/command_reader.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

#include "command_file/vxcm.h"
#include "run_frame/arrays.h"
#include "run_frame/close_files.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"

namespace {

constexpr int32_t reader_max_line_length = 500;  // characters before the comment
constexpr int64_t break_width = 79;              // longest piece of a verbal line
constexpr int64_t break_search = 29;             // how far back a break may move

// A statement error: the error line in the storing pass.
void statement_error(bool storing, std::string_view text, std::string_view word, vx::fstr errmes) {
  if (storing) vxto2(" \\%\\% %t '%t'", "\\x", text, word, 0, 0, errmes);
}

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The failure report of a control character at position pos of line
// lineno; ERRMES is set and the trace started.
void control_character(bool ctrlz, int32_t pos, int32_t lineno, int32_t code, vx::fstr errmes) {
  if (ctrlz) {
    vxtog("t", 0, "\\n \\%\\% Found a Control-Z character in the Command file",
          "\\n   at character position %i of line number %i.", "\\n   Please remove this character and try again.\\n",
          " ", " ", " ", pos, lineno, 0.0f, 0.0f, errmes);
    if (vx::passup(errmes, "CMRDF")) return;
    vxtog("t", 0, "[Having such a character before the end of the file will",
          "  confuse some compilers and editors.]\\n", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  } else {
    vxtog("t", 0, "\\n \\%\\% Found a Control Character in the Command file",
          "\\n   at character position %i of line number %i.", "\\n   Please remove this character and try again.\\n",
          " ", " ", " ", pos, lineno, 0.0f, 0.0f, errmes);
    if (vx::passup(errmes, "CMRDF")) return;
    vxtog("t", 0, "   [The offending character has ICHAR value %i.]\\n", "\\x", "\\x", " ", " ", " ", code, 0, 0.0f,
          0.0f, errmes);
  }
  if (vx::passup(errmes, "CMRDF")) return;
  vxcm::name_line(lineno);
  vx::fail(errmes, "E-Control character in Command file", "CMRDF");
}

// The last blank-separated word of a text ("" when it is blank).
std::string_view last_word_of(std::string_view s) {
  const std::size_t e = s.find_last_not_of(' ');
  if (e == std::string_view::npos) return {};
  const std::size_t b = s.find_last_of(' ', e);
  return s.substr(b == std::string_view::npos ? 0 : b + 1, e - (b == std::string_view::npos ? 0 : b + 1) + 1);
}

// Reading the Command file's lines into statements: the state of the
// statement being read and the store of the storing pass.
struct cmf_reader {
  cmf_reader(int32_t u, int32_t n, const vx::TextArr& pr, bool s, int32_t& o, vx::fstr e)
      : unit(u), nproto(n), protos(pr), storing(s), ok(o), errmes(e) {}
  int32_t unit, nproto;
  const vx::TextArr& protos;
  bool storing;
  int32_t& ok;
  vx::fstr errmes;

  int32_t ctrlzcode = 0;
  char ctrlz = 0, linebreak = ' ';
  std::string tabs;
  int64_t p = 1;  // next free position of cmch
  int32_t lineno = 0;
  bool at_start = true, skipping = false, verbal = false;
  int32_t w = 0;    // word of the prototype that the next typed word is matched against
  int32_t cur = 0;  // the prototype of the statement being read
  bool ctrlz_seen = false;
  int32_t ctrlz_pos = 0, ctrlz_line = 0;
  int32_t statement_line = 0;  // the line where the statement being read began
  std::string last_word;       // the last word found, for an incomplete last statement
  int64_t room = 0;            // capacity of the storing pass
  vx::ftext buf{vxcm::linelen}, clean{vxcm::linelen}, match{vxcm::linelen};
  std::string record;

  bool put_char(char c) {
    if (storing) {
      incpar(static_cast<int32_t>(std::min<int64_t>(p, INT32_MAX)), static_cast<int32_t>(room), "MMCMCH", errmes);
      if (vx::passup(errmes, "CMRDF")) return false;
      vxcm::st.cmch(p) = c;
    }
    ++p;
    return true;
  }
  bool put_text(std::string_view s) {
    if (storing) {
      vxcsca(s, static_cast<int32_t>(room), "MMCMCH", vxcm::st.cmch, static_cast<int32_t>(p - 1), errmes);
      if (vx::passup(errmes, "CMRDF")) return false;
    }
    p += static_cast<int64_t>(s.size());
    return true;
  }
  // The end of the statement being read.
  void end_statement() {
    if (storing) vxcm::st.cmen(vxcm::st.ncm) = static_cast<int32_t>(p - 1);
    at_start = true;
    verbal = false;
  }
  // An error in line LINE: its report, then the line and the file.
  bool error(std::string_view text, std::string_view word, int32_t line) {
    ok = 0;
    statement_error(storing, text, word, errmes);
    if (vx::passup(errmes, "CMRDF")) return false;
    if (storing) vxcm::name_line(line);
    skipping = true;
    return true;
  }

  bool setup();
  int next_line(int32_t next);
  bool one_line();
  bool controls(vx::fstr line, int32_t l);
  bool whole_line(std::string_view text);
  bool words(std::string_view text, int32_t r);
  bool first_word(std::string_view word);
  bool later_word(std::string_view word);
  void finish();
};

// The special characters; the opening line; the file to its top.
bool cmf_reader::setup() {
  int32_t tabcode = 0, nch = 0;
  vxbnf1("tab", tabcode, errmes);
  if (vx::passup(errmes, "CMRDF")) return false;
  vxbnf1("ctrlz", ctrlzcode, errmes);
  if (vx::passup(errmes, "CMRDF")) return false;
  vx::ftext npch(1);
  vxbnfc("npch", npch, nch, errmes);
  if (vx::passup(errmes, "CMRDF")) return false;
  ctrlz = static_cast<char>(ctrlzcode);
  linebreak = npch[0];
  tabs.assign(1, static_cast<char>(tabcode));

  if (storing) {
    vxto("\\n --> Reading the Command file.\\n", errmes);
    if (vx::passup(errmes, "CMRDF")) return false;
  }
  if (unit != 0) {
    vxrew(unit, errmes);
    if (vx::passup(errmes, "CMRDF")) return false;
  }
  vxcm::st.ncm = 0;
  if (storing) {
    vxcm::st.linepos.clear();
    std::string name;
    if (unit != 0 && vxfiles::name_of(unit, name)) vxcm::st.source = name;
  }
  ok = 1;
  room = std::min<int64_t>(vxcm::st.mmcmch, vxcm::st.cmch.size());
  return true;
}

// Line NEXT into BUF: 1 when read, 0 at the end, -1 when the run stops.
int cmf_reader::next_line(int32_t next) {
  if (unit == 0) {
    if (next > vxcm::st.numcmflines) return 0;
    buf = vxcm::cmfline(next);
    return 1;
  }
  const int32_t ios = vxfiles::read_line(unit, record);
  if (ios == vxfiles::ios_eof) return 0;
  if (ios != 0) {
    vxrerr(unit, ios, errmes);
    peret("CMRDF");
    return -1;
  }
  buf = record;
  return 1;
}

// Control characters: a Control-Z may only end the last line that is not
// blank; a tab becomes a blank.
bool cmf_reader::controls(vx::fstr line, int32_t l) {
  if (ctrlz_seen && !blank(line)) {
    control_character(true, ctrlz_pos, ctrlz_line, ctrlzcode, errmes);
    return false;
  }
  int32_t found = 0, c = 0;
  vxrmcc(line, tabs, "", clean, found, c, errmes);
  if (vx::passup(errmes, "CMRDF")) return false;
  const char bad = found ? line.at1(c) : ' ';
  line.set(clean.view().substr(0, static_cast<std::size_t>(l)));
  if (found) {
    if (c != l || bad != ctrlz) {
      control_character(bad == ctrlz, c, lineno, static_cast<unsigned char>(bad), errmes);
      return false;
    }
    ctrlz_seen = true;
    ctrlz_pos = c;
    ctrlz_line = lineno;
  }
  return true;
}

// The line in BUF: its echo, its comment taken off, then its words.
bool cmf_reader::one_line() {
  ++lineno;
  if (storing) vxcm::st.linepos.push_back(static_cast<int32_t>(p));
  const int32_t l = zpsll(buf);
  const vx::fstr line = buf.f().sub(1, l);
  if (!controls(line, l)) return false;
  if (storing) {
    vxto1("%t", line, 0, errmes);
    if (vx::passup(errmes, "CMRDF")) return false;
  }
  int32_t r = 0;
  vxisex(line, r, errmes);
  if (vx::passup(errmes, "CMRDF")) return false;
  if (r == 0) return true;
  if (storing && r > reader_max_line_length) {
    const vx::fstr tail = buf.f().sub(std::max(1, r - 40), r);
    vxtog("t", 0, "\\n \\%\\% This line of the Command file is too long.",
          "\\n  At most %i characters are allowed in each line.", "\\n The line in question ends with \\n  '%t'.", tail,
          " ", " ", reader_max_line_length, 0, 0.0f, 0.0f, errmes);
    if (vx::passup(errmes, "CMRDF")) return false;
    vxcm::name_line(lineno);
    vx::fail(errmes, "E-Line too long", "CMRDF");
    return false;
  }
  const std::string_view text = buf.view().substr(0, static_cast<std::size_t>(r));
  if (verbal && !at_start && !skipping && w >= 4) return whole_line(text);
  if (!words(text, r)) return false;
  // Every line adds at most twice its length to the store.
  if (p > INT32_MAX - static_cast<int64_t>(2 * vxcm::linelen)) {
    vx::fail(errmes, "E-Command file too large", "CMRDF");
    return false;
  }
  return true;
}

// Whole-line mode: the lines after the first of a verbal statement are
// stored whole, broken into pieces of at most 79 characters.
bool cmf_reader::whole_line(std::string_view text) {
  std::string t(text.substr(0, static_cast<std::size_t>(zpsll(text))));
  if (!last_word_of(t).empty()) last_word = last_word_of(t);
  int64_t i = 0;  // position of the last break
  while (static_cast<int64_t>(t.size()) - i > break_width) {
    int64_t j = i + break_width;
    while (j > i + break_width - break_search && vx::at1(t, j) != ' ') --j;
    if (vx::at1(t, j) == ' ') {
      vx::at1(t, j) = linebreak;
      i = j;
    } else {
      // No blank near the end of the piece: the break goes between two
      // characters, so that none is lost.
      t.insert(static_cast<std::size_t>(i + break_width), 1, linebreak);
      i += break_width + 1;
    }
  }
  if (!put_text(t)) return false;
  if (t.back() == ';') {
    end_statement();
    return true;
  }
  return put_char(linebreak);
}

// Word mode: each word of the line against the prototypes.
bool cmf_reader::words(std::string_view text, int32_t r) {
  int32_t pos = 1;
  while (true) {
    int32_t found = 0, ws = 0, we = 0;
    vxgnw3(text, pos, 1, "=;", 1, found, ws, we, errmes);
    if (vx::passup(errmes, "CMRDF")) return false;
    if (!found) {
      // A double quote without its partner (already shown): the rest of
      // the line is lost, so the statement is in error.
      if (pos <= r && !blank(text.substr(static_cast<std::size_t>(pos - 1)))) {
        ok = 0;
        skipping = true;
        // (Shown in both passes: each names the line and the file.)
        vxcm::name_line(lineno);
      }
      return true;
    }
    pos = we + 1;
    const std::string_view word = text.substr(static_cast<std::size_t>(ws - 1), static_cast<std::size_t>(we - ws + 1));
    last_word = word;
    if (skipping) {
      if (word == ";") {
        at_start = true;
        skipping = false;
      }
      continue;
    }
    if (!(at_start ? first_word(word) : later_word(word))) return false;
  }
}

// The first word, against the first word of every prototype.
bool cmf_reader::first_word(std::string_view word) {
  cur = 0;
  bool ambiguous = false;
  std::string stored;
  for (int32_t k = 1; k <= nproto; ++k) {
    const std::string_view proto = protos(k);
    int32_t f = 0, a = 0, b = 0;
    cmsubw(proto, 1, f, a, b, errmes);
    if (vx::passup(errmes, "CMRDF")) return false;
    if (!f) {
      vx::interr(errmes, "E-first word of a prototype command not found", "CMRDF");
      return false;
    }
    int32_t matched = 0, mlen = 0;
    cmmat(word, proto.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1)), matched, match,
          mlen, errmes);
    if (vx::passup(errmes, "CMRDF")) return false;
    if (!matched) continue;
    if (cur != 0) {
      ambiguous = true;
      break;
    }
    cur = k;
    stored = match.view().substr(0, static_cast<std::size_t>(mlen));
  }
  if (ambiguous || cur == 0) {
    cur = 0;
    return error(ambiguous ? "Ambiguous keyword" : "Unknown keyword", word, lineno);
  }
  {
    int32_t f = 0, a = 0, b = 0;
    const std::string_view proto = protos(cur);
    cmsubw(proto, 1, f, a, b, errmes);
    if (vx::passup(errmes, "CMRDF")) return false;
    verbal = vx::same(proto.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1)), "verbal");
  }
  ++vxcm::st.ncm;
  statement_line = lineno;
  if (storing) {
    incpar(vxcm::st.ncm,
           static_cast<int32_t>(std::min<int64_t>(vxcm::st.mmcm, std::min(vxcm::st.cmst.size(), vxcm::st.cmen.size()))),
           "MMCM", errmes);
    if (vx::passup(errmes, "CMRDF")) return false;
    vxcm::st.cmst(vxcm::st.ncm) = static_cast<int32_t>(p);
  }
  w = 1;
  if (!put_text(stored)) return false;
  at_start = false;
  ++w;
  return true;
}

// A later word, against word w of the prototype.
bool cmf_reader::later_word(std::string_view word) {
  const std::string_view proto = protos(cur);
  int32_t f = 0, a = 0, b = 0;
  cmsubw(proto, w, f, a, b, errmes);
  if (vx::passup(errmes, "CMRDF")) return false;
  if (!f) {
    vx::interr(errmes, "E-Word not found in prototype command", "CMRDF");
    return false;
  }
  const std::string_view pw = proto.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1));
  int32_t matched = 0, mlen = 0;
  cmmat(word, pw, matched, match, mlen, errmes);
  if (vx::passup(errmes, "CMRDF")) return false;
  if (!matched) return error("Unexpected input", word, lineno);
  if (!put_char(' ') || !put_text(match.view().substr(0, static_cast<std::size_t>(mlen)))) return false;
  if (word == ";") {
    end_statement();
  } else if (pw != "...") {
    ++w;
  }
  return true;
}

// The end of the lines: an incomplete last statement; the counting pass
// keeps the size of the store.
void cmf_reader::finish() {
  if (!at_start) {
    ok = 0;
    statement_error(storing, "Last command not complete", last_word, errmes);
    if (vx::passup(errmes, "CMRDF")) return;
    if (storing) vxcm::name_line(statement_line);
  }
  if (!storing) {
    incpar(1, static_cast<int32_t>(std::min<int64_t>(vxcm::st.mmcm, vxcm::st.cmst.size())), "MMCM", errmes);
    if (vx::passup(errmes, "CMRDF")) return;
    vxcm::st.cmst(1) = static_cast<int32_t>(p - 1);
    return;
  }
  vxto("\\n (Finished reading the command file.)", errmes);
  if (vx::passup(errmes, "CMRDF")) return;
  if (unit != 0) {
    clseq(unit, "keep", errmes);
    vx::passup(errmes, "CMRDF");
  }
}

}  // namespace

void cmrdf(int32_t unit, int32_t nproto, const vx::TextArr& protos, int32_t counting, int32_t& ok, vx::fstr errmes) {
  cmf_reader rd(unit, nproto, protos, counting == 0, ok, errmes);
  if (!rd.setup()) return;
  for (int32_t next = 1;; ++next) {
    const int got = rd.next_line(next);
    if (got < 0) return;
    if (got == 0) break;
    if (!rd.one_line()) return;
  }
  rd.finish();
}
