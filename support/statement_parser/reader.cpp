/*
 * Cuts extra statements from the command-file store into tokens and shows errors at their place in
 * the statement. Each zpsnt2 call runs a short-lived lexer that draws characters through zpsgnc;
 * what links one call to the next is zpsdec::st.rdcpos, the position of the last character
 * consumed. zpssrp and zpsrrp save and restore that position for a look-ahead. zpsse2 and zpsme2
 * share show, which prints the statement and clears the good flags, and each then raises its own
 * count. The vx functions at the end wrap these for the parsers.
 */
#include "statement_parser/reader.h"

#include <algorithm>
#include <array>
#include <string>

#include "command_file/statement_queries.h"
#include "command_file/vxcm.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"

using vx::fstr;

namespace {

// Character classes of the tokenizer.
enum class cc : uint8_t { other, blank, punct, semicolon, bang, mark, dot, alpha, dollar };

constexpr std::string_view punctuation = ",()+-*/=[]{}^:<>&\\";
// Digits are in this class too, so a number starts out as a word and is told apart in word().
constexpr std::string_view alphabet = "1234567890_@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

constexpr std::array<cc, 256> make_classes() {
  // Value-initialised to cc::other, so a byte that no line below assigns is reported as
  // unexpected.
  std::array<cc, 256> t{};
  t[' '] = t['\t'] = cc::blank;
  for (char c : punctuation) t[static_cast<unsigned char>(c)] = cc::punct;
  for (char c : alphabet) t[static_cast<unsigned char>(c)] = cc::alpha;
  t[';'] = cc::semicolon;
  t['!'] = cc::bang;
  t['"'] = t['#'] = cc::mark;
  t['.'] = cc::dot;
  t['$'] = cc::dollar;
  return t;
}
constexpr std::array<cc, 256> classes = make_classes();
// Where char is signed, byte 0xE9 would index at -23 without the cast; with it the index is 233.
cc class_of(char c) { return classes[static_cast<unsigned char>(c)]; }

// The words that are operators, in any case.
constexpr std::string_view operator_words[] = {"LT", "LE",  "GT",  "GE",  "EQ",   "NE",   "OR",
                                               "IF", "AND", "NOT", "SUM", "PROD", "MAXS", "MINS"};

// The tokenizer's messages.
constexpr std::string_view msg_comment = " ZEPLA-like comments are not allowed in \"extra\" statements.";
constexpr std::string_view msg_char = " Unexpected character '%s'.";
constexpr std::string_view msg_ichar = "\\n   [ICHAR value is %i.]";
constexpr std::string_view msg_mark = " Expected '%s'.";
constexpr std::string_view msg_word = " Unexpected word.";
constexpr std::string_view msg_points = " Two decimal points.";
constexpr std::string_view msg_dot = " Not a real number. (No digit before or after dot.)";
constexpr std::string_view msg_long = " Word or number too long (at most %i characters).";

constexpr std::string_view zpsnt2_name = "ZPSNT2";

// The states of the tokenizer.
enum class lex_state { start = 1, word = 2, real = 3 };

// One call of zpsnt2.
class lexer {
 public:
  // Binds the caller's variables by reference, so results and error tokens appear there directly.
  lexer(const vx::statement_context& ctx, char& kind, int32_t& pos, fstr text, int32_t& len, fstr errmes)
      : ctx_(ctx), kind_(kind), pos_(pos), text_(text), len_(len), errmes_(errmes) {}

  void run() {
    kind_ = ' ';
    len_ = 1;
    text_.fill();
    lex_state s = lex_state::start;
    // A blank kind_ means no token yet: skipped blanks come round again in the start state, while
    // word() and real() finish the token themselves.
    while (!vx::isE(errmes_)) {
      switch (s) {
        case lex_state::start:
          s = start();
          break;
        case lex_state::word:
          word();
          return;
        case lex_state::real:
          real();
          return;
        default:
          vx::parser_interr(errmes_, "E-Unexpected state", zpsnt2_name);
          return;
      }
      if (kind_ != ' ') return;
    }
  }

 private:
  int32_t& rdcpos() { return zpsdec::st.rdcpos; }

  // The next character; false at the end of the statement or on an error.
  bool get(char& c) {
    int32_t eos = 0, eol = 0;
    zpsgnc(ctx_, c, eos, eol, errmes_);
    return !vx::isE(errmes_) && eos == 0;
  }
  // Valid only after a successful get(): at the end of the statement zpsgnc does not advance, and
  // stepping back would reread an old character.
  void give_back() { --rdcpos(); }

  // Appends C to the token; false when the caller's buffer is full.
  bool put(char c) {
    // The buffer limit is tested before writing, so a token may fill the buffer exactly and one
    // more character is refused.
    if (static_cast<std::size_t>(n_) >= text_.size()) return false;
    text_[static_cast<std::size_t>(n_++)] = c;
    len_ = n_;
    return true;
  }
  void begin(char c) {
    pos_ = rdcpos();
    n_ = 0;
    put(c);
  }

  // A syntax error at store position AT with the tokenizer's message; the
  // token is an error token at the reading position.
  void error(int32_t at, std::string_view f1, std::string_view f2 = "\\x", std::string_view t1 = " ", int32_t i1 = 0) {
    // The marker goes to the given place, but the token's own position becomes the reading
    // position. A 256-character word starting at 6 is marked at 6 and returned with position 261.
    zpsse2(zpsdec::st.rdlno, at, ctx_, errmes_);
    if (!vx::isE(errmes_)) vx::parser_line(f1, f2, t1, " ", i1, 0, errmes_);
    kind_ = 'e';
    text_.fill();
    len_ = 1;
    pos_ = rdcpos();
  }
  void too_long() { error(pos_, msg_long, "\\x", " ", text_.len()); }

  lex_state start() {
    char c = ' ';
    // False without an error is the end of the statement; as the position stays put, further calls
    // return f again.
    if (!get(c)) {
      if (vx::isE(errmes_)) return lex_state::start;
      kind_ = 'f';
      pos_ = rdcpos();
      return lex_state::start;
    }
    switch (class_of(c)) {
      case cc::blank:
        return lex_state::start;
      case cc::punct:
      case cc::semicolon:
        kind_ = 'o';
        pos_ = rdcpos();
        // Gives the symbol the same text as the operator word, so parsers test one spelling. "<="
        // comes out as LT followed by "=".
        if (c == '<' || c == '>') {
          text_.set(c == '<' ? "LT" : "GT");
          len_ = 2;
        } else {
          text_[0] = c;
        }
        return lex_state::start;
      case cc::bang:
        if (!ctx_.extras) {
          vxncal("ZPSESC", errmes_);
          vx::passup(errmes_, zpsnt2_name);
          return lex_state::start;
        }
        error(rdcpos(), msg_comment);
        return lex_state::start;
      case cc::mark:
        quoted(c);
        return lex_state::start;
      case cc::dot:
        begin(c);
        return lex_state::real;
      case cc::alpha:
      case cc::dollar:
        begin(c);
        return lex_state::word;
      case cc::other:
        break;
    }
    // The code is printed from the unsigned byte, so a high character does not show as negative.
    error(rdcpos(), msg_char, msg_ichar, std::string_view(&c, 1), static_cast<unsigned char>(c));
    return lex_state::start;
  }

  // Text up to the next identical mark.
  void quoted(char mark) {
    pos_ = rdcpos();
    n_ = 0;
    const int32_t open = pos_;
    char c = ' ';
    for (;;) {
      if (!get(c)) {
        if (!vx::isE(errmes_)) error(rdcpos(), msg_mark, "\\x", std::string_view(&mark, 1));
        return;
      }
      if (c == mark) break;
      if (!put(c)) {
        // Puts the marker on the last character that fitted. With the opening mark at 6, 255
        // characters fill 7 to 261; the next, at 262, is given back and the error stands at 261.
        give_back();
        error(rdcpos(), msg_mark, "\\x", std::string_view(&mark, 1));
        return;
      }
    }
    kind_ = mark == '"' ? 'q' : 'i';
    pos_ = open;
    // Only put() sets the length, so an empty text needs its one blank set here.
    if (n_ == 0) {
      text_.fill();
      len_ = 1;
    }
  }

  void word() {
    // Stays true while only digits were read: "123" becomes d, "12ab" becomes n, and "1." moves on
    // to real() with both characters already in the buffer.
    bool digits = vx::is_digit(text_[0]);
    char c = ' ';
    while (get(c)) {
      if (class_of(c) == cc::alpha) {
        if (!put(c)) return too_long();
        digits = digits && vx::is_digit(c);
      } else if (c == '.' && digits) {
        if (!put(c)) return too_long();
        return real();
      } else {
        give_back();
        break;
      }
    }
    // The loop also stops at the end of the statement, which simply completes the word; only an
    // error leaves early.
    if (vx::isE(errmes_)) return;
    const std::string_view w = text_.view().substr(0, static_cast<std::size_t>(n_));
    if (digits) {
      kind_ = 'd';
      return;
    }
    kind_ = 'n';
    // Whole words are compared, so "summer" stays a name although it begins with SUM.
    if (std::any_of(std::begin(operator_words), std::end(operator_words),
                    [w](std::string_view o) { return iccheq(w, o); })) {
      kind_ = 'o';
      for (int32_t k = 0; k < n_; ++k)
        text_[static_cast<std::size_t>(k)] = vx::to_upper(text_[static_cast<std::size_t>(k)]);
      return;
    }
    // "$" is not in the word class, so it can only be the first character; "$" alone or with
    // anything but POS is an error.
    if (w.front() == '$') {
      if (iccheq(w, "$POS")) {
        kind_ = '$';
        text_.set("$POS");
        len_ = 4;
      } else {
        error(rdcpos(), msg_word);
      }
    }
  }

  // Entered with the dot already stored, either alone or after digits. No exponent is read:
  // "1.5e3" gives the real 1.5 and then the name e3.
  void real() {
    char c = ' ';
    while (get(c)) {
      if (vx::is_digit(c)) {
        if (!put(c)) return too_long();
      } else if (c == '.') {
        return error(rdcpos(), msg_points);
      } else {
        give_back();
        break;
      }
    }
    if (vx::isE(errmes_)) return;
    kind_ = 'r';
    // Digits passed on by word() bring at least two characters with their dot, so a single one can
    // only be the lone dot.
    if (n_ != 1) return;
    if (text_[0] != '.') {
      vx::parser_interr(errmes_, "E-Expect single dot", zpsnt2_name);
      return;
    }
    const int32_t at = pos_;
    error(rdcpos(), msg_dot);
    // error() left a blank error token; it is turned back into a real "." at its first position,
    // so the parser reads on after the report. The length of 1 set by error() fits.
    kind_ = 'r';
    text_[0] = '.';
    pos_ = at;
  }

  const vx::statement_context& ctx_;
  char& kind_;
  int32_t& pos_;
  fstr text_;
  int32_t& len_;
  fstr errmes_;
  int32_t n_ = 0;  // characters in the token
};

}  // namespace

void zpsgnc(const vx::statement_context& ctx, char& ch, int32_t& eos, int32_t& eol, fstr errmes) {
  eos = 0;
  eol = 0;
  ch = ' ';
  if (!ctx.extras) {
    vxncal("ZPSGNL", errmes);
    vx::passup(errmes, "ZPSGNC");
    return;
  }
  int32_t& p = zpsdec::st.rdcpos;
  // Tested before the store bounds, so reading stops at the end of this statement and not in the
  // one that follows.
  if (p >= ctx.lastpos) {
    eos = 1;
    return;
  }
  const vxcm::state& s = vxcm::st;
  // Widened to 64 bits because p + 1 could overflow int32_t; a negative position is caught here as
  // well.
  if (p + int64_t{1} < 1 || p + int64_t{1} > s.cmch.size()) {
    vx::parser_interr(errmes, "E-Reading position outside the store", "ZPSGNC");
    return;
  }
  ++p;
  ch = s.cmch(p);
}

void zpsnt2(const vx::statement_context& ctx, char& kind, int32_t& pos, fstr text, int32_t& len, fstr errmes) {
  lexer(ctx, kind, pos, text, len, errmes).run();
  vx::passup(errmes, zpsnt2_name);
}

// There is a single slot: a second save before a restore replaces the first.
void zpssrp() {
  zpsdec::state& z = zpsdec::st;
  z.stlno = z.rdlno;
  z.stcpos = z.rdcpos;
  z.stlin = z.rdlin.view();
  z.stlen = z.rdlen;
  z.stok = 1;
}

void zpsrrp(fstr errmes) {
  zpsdec::state& z = zpsdec::st;
  if (!z.stok) {
    vx::parser_interr(errmes, "E-values not stored", "ZPSRRP");
    return;
  }
  z.rdlno = z.stlno;
  z.rdcpos = z.stcpos;
  z.rdlin = z.stlin.view();
  z.rdlen = z.stlen;
  // Makes a second restore without a new save an internal error instead of a silent jump back.
  z.stok = 0;
}

namespace {
// The report of both kinds: the statement with the "?" marker (always
// announced as a semantic error).
bool show(int32_t pos, const vx::statement_context& ctx, std::string_view stub, std::string_view name, fstr errmes) {
  if (!ctx.extras) {
    vxncal(stub, errmes);
    vx::passup(errmes, name);
    return false;
  }
  const vxcm::state& s = vxcm::st;
  cmsep("sm", ctx.statement, pos, s.mmcmch, s.cmch, s.mmcm, s.cmst, s.cmen, s.ncm, errmes);
  if (vx::passup(errmes, name)) return false;
  // Parsers consult allok before storing tokens, so one error stops storage for later statements
  // too until the flag is reset.
  pflgl::st.allok = 0;
  zpsdec::st.vxok = 0;
  return true;
}
}  // namespace

// The line number is not used; pos and ctx alone place the marker.
void zpsse2(int32_t, int32_t pos, const vx::statement_context& ctx, fstr errmes) {
  if (show(pos, ctx, "ZPSSE", "ZPSSE2", errmes)) ++zpsdec::st.nsyer;
}

void zpsme2(int32_t, int32_t pos, const vx::statement_context& ctx, fstr errmes) {
  // This leaves before show, so nsmer and the good flags stay as they were.
  if (!pflgl::st.semchk) {
    vx::parser_interr(errmes, "E-Cannot be semantic error if SEMCHK is FALSE", "ZPSME2");
    return;
  }
  if (show(pos, ctx, "ZPSME", "ZPSME2", errmes)) ++zpsdec::st.nsmer;
}

namespace vx {

std::string_view token::word() const {
  // Clamped so that a length outside the buffer cannot make the view reach beyond the text.
  return text.view().substr(0, static_cast<std::size_t>(std::clamp<int32_t>(len, 0, text.len())));
}

// Operator words have kind o, so a key such as SUM never matches here and has to be tested with
// is_op.
bool token::is_word(std::string_view key) const { return kind == 'n' && iccheq(word(), key); }

void next_token(const statement_context& ctx, token& t, fstr errmes) {
  zpsnt2(ctx, t.kind, t.pos, t.text, t.len, errmes);
}

void parser_line(std::string_view f1, std::string_view f2, std::string_view t1, std::string_view t2, int32_t i1,
                 int32_t i2, fstr errmes) {
  // Unit 0 means no INF file is open to write to, and the line goes to the terminal alone.
  const int32_t unit = units1::st.infun;
  vxtog(unit != 0 ? "b" : "t", unit, f1, f2, "\\x", t1, t2, " ", i1, i2, 0.0f, 0.0f, errmes);
}

void parser_interr(fstr errmes, std::string_view message, std::string_view name) {
  if (units1::st.infun != 0) vxpger(units1::st.infun);
  interr(errmes, message, name);
}

void parser_semantic_report(const statement_site& site, fstr errmes) {
  // Goes through zpsme2, so semchk must be on here as well.
  zpsme2(site.lineno, site.position, statement_context{site.statement, site.lastpos, site.fromstore}, errmes);
}

}  // namespace vx
