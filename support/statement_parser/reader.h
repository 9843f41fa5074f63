// The statement reader and tokenizer of the extra statements, with the two
// error reports.
//
// Every extra statement is read character by character from the
// Command-file store (module vxcm) behind zpsdec::rdcpos and cut into
// lexical tokens by zpsnt2, which all statement parsers call.  Errors in the
// statement's text are never returned in ERRMES: they are shown at their
// position in the statement (zpsse2 for syntax, zpsme2 for meaning), counted
// and clear the all-good flags; the parser adds its own one-line
// explanation on the terminal (and log) and the INF unit.
//
// Lexical tokens (kind, text, length, store position of the first
// character):
//   o  one of  , ( ) + - * / = [ ] { } ^ : < > & \  or ";" (length 1; "<" is
//      "LT" and ">" is "GT"), or an operator word LT LE GT GE EQ NE OR IF
//      AND NOT SUM PROD MAXS MINS in any case, given in upper case;
//   n  a word of letters, digits, "_" and "@";  d  digits only;
//   r  digits with one "." before, between or after them;
//   i  text between "#" marks;  q  text between double quotes (positioned
//      at the opening mark; an empty text is one blank);
//   $  the word $POS in any case;  f  the end of the statement;
//   e  an error the tokenizer has already reported.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "statement_parser/zpsdec.h"
#include "statements/parse_report.h"

// The next character of the statement: CH, or a blank with EOS set when the
// statement has no character left (the position then stays).  EOL is never
// set when reading from the store.
void zpsgnc(const vx::statement_context& ctx, char& ch, int32_t& eos, int32_t& eol, vx::fstr errmes);

// The next token of the statement: KIND, its store position POS, TEXT (the
// caller's buffer, blank-filled first) and its length LEN.
void zpsnt2(const vx::statement_context& ctx, char& kind, int32_t& pos, vx::fstr text, int32_t& len, vx::fstr errmes);

// Saves the reading position for a look-ahead.
void zpssrp();
// Puts the reader back to the saved position; a position can be restored
// once.
void zpsrrp(vx::fstr errmes);

// Syntax and semantic error at store position POS of the statement.
void zpsse2(int32_t lineno, int32_t pos, const vx::statement_context& ctx, vx::fstr errmes);
void zpsme2(int32_t lineno, int32_t pos, const vx::statement_context& ctx, vx::fstr errmes);

namespace vx {

// The token buffer of every parser.
constexpr std::size_t token_len = 255;

// One lexical token as the parsers keep it.
struct token {
  char kind = ' ';
  int32_t pos = 0;
  int32_t len = 1;
  ftext text{token_len};
  // The token's characters (its length of the text).
  std::string_view word() const;
  // Is it the operator or punctuation token OP?
  bool is_op(std::string_view op) const { return kind == 'o' && word() == op; }
  // Is it a word equal to KEY ignoring case (whole words only)?
  bool is_word(std::string_view key) const;
};

// zpsnt2 into a token.
void next_token(const statement_context& ctx, token& t, fstr errmes);

// A parser's message: the terminal (and log) and the INF unit.
void parser_line(std::string_view f1, std::string_view f2, std::string_view t1, std::string_view t2, int32_t i1,
                 int32_t i2, fstr errmes);
inline void parser_line(std::string_view f1, fstr errmes) { parser_line(f1, "\\x", " ", " ", 0, 0, errmes); }

// An internal error of a parser: the internal-error box on the INF unit and
// the terminal, then ERRMES and the start of the trace.
void parser_interr(fstr errmes, std::string_view message, std::string_view name);

// zpsme2 at a statement site: the report that the parser hands down to the
// statement routines below it with the site (vx::statement_site::zpsme2,
// statements/parse_report.h).
void parser_semantic_report(const statement_site& site, fstr errmes);

}  // namespace vx
