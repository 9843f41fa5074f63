/*
 * Handles the line that announces an array on a text file, and the opening lines of a GAMS-form
 * file. A read goes from txphmd through txhmdf to a data_line_parser, which takes in physical
 * lines one by one, cuts them into words and lets flags set by earlier words decide what the next
 * word may be. The result comes back in a vx::data_line, whose accepted and noword fields txphmd
 * turns into OK. A write stays within txphmd: the size list first, then comment lines, then the
 * line itself. Errors travel in the ERRMES text, which vx::passup tests on the way back up.
 */
#include "text_data/data_lines.h"

#include <string>

#include "header_arrays/data_type_check.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/size_text.h"
#include "manual_refs/vxmanref.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace {

constexpr int32_t line_max_chars = 500;  // text before the comment of a physical line
constexpr std::string_view what_read = "data from a text file.";

// A keyword compared without regard to case.
bool is_word(std::string_view word, std::string_view keyword) {
  // Only WORD is folded, so KEYWORD must be given in lower case: "REAL" matches "real", while a
  // keyword spelled "Real" would match nothing.
  if (word.size() != keyword.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (vx::to_lower(word[i]) != keyword[i]) return false;
  return true;
}

// The size text of the first COUNT of the extents E.
std::string size_text(int32_t count, const vx::FixArr1<int32_t, 7>& e, fstr errmes) {
  // Seven sizes of ten digits with six "x" between them take 76 characters, so 100 hold the
  // longest list.
  vx::ftext text(100);
  int32_t length = 0;
  vxcxsz(count, e, text, length, errmes);
  return std::string(text.view().substr(0, static_cast<std::size_t>(length)));
}

// The parser of one how-much-data line.
class data_line_parser {
 public:
  // FOUND and ERRMES belong to the caller and are filled in place. An object serves one logical
  // line: run() resets the result but not the flags, so txhmdf makes a new parser for each call.
  data_line_parser(int32_t unit, char expected, vx::data_line& found, fstr errmes)
      : unit_(unit), expected_(expected), r_(found), errmes_(errmes) {}

  void run() {
    r_ = vx::data_line{};
    // Blank stands for no order seen, and is what a file without a further line gives back. The
    // default "xxx" is kept for a refused line.
    r_.order = "   ";
    while (true) {
      if (!next_line()) return;
      if (line_.empty()) continue;
      int32_t pos = 1;
      while (true) {
        int32_t found = 0, ws = 0, we = 0;
        // Positions count from 1. The separators are asked for anew at each word, since the word
        // just taken may have changed them.
        vxgnw2(line_, pos, 1, separators(), found, ws, we, errmes_);
        if (vx::passup(errmes_, "TXHMDF")) return;
        if (!found) break;  // the line goes on on the next physical line
        r_.noword = 0;
        // Set before take() is called, which moves it further only behind a quoted text or an
        // argument list.
        pos = we + 1;
        const word_outcome o = take(ws, we, pos);
        if (o == word_outcome::stop) return;
        // What follows the ";" on the same physical line is dropped: "3 4 real ; 1 2 3" gives two
        // sizes, and the next parser starts on the next physical line.
        if (o == word_outcome::end) {
          final_checks();
          return;
        }
      }
    }
  }

 private:
  enum class word_outcome { more, end, stop };

  // The one-character words of the part of the line being read.
  std::string_view separators() const {
    // Words are cut at blanks in each state. Up to the word "coefficient" the comma splits too, so
    // "3,4" is read as 3, a comma and 4. After that word "(" splits instead, so X(REG) yields the
    // name X and then "(". Once the name is read, ")" splits as well, for the rest of the line.
    if (coef_name_read_) return "(;)";
    if (expect_coef_name_) return "(;";
    return ";,";
  }

  // Reads the next physical line without its comment into line_ (its
  // significant part); false when the parse ends here.
  bool next_line() {
    std::string raw;
    const int32_t status = vxfiles::read_line(unit_, raw);
    if (status == vxfiles::ios_eof) {
      // With no word yet this is a plain end of the data and gives no message. After a word, as in
      // "3 4" without its ";", the end of the file is a refusal.
      if (r_.noword) return false;
      vxto1("\\n  End of file reached unexpectedly while reading %s", what_read, 0, errmes_);
      refuse_printed();
      return false;
    }
    if (status != 0) {
      vxto1("\\n  There was an error reading %s", what_read, 0, errmes_);
      refuse_printed();
      return false;
    }
    // An empty physical line becomes one blank here, which the trim below removes again; run()
    // then skips the line.
    vx::ftext buf(std::max<std::size_t>(raw.size(), 1), raw);
    int32_t length = 0;
    vxisex(buf, length, errmes_);
    if (vx::passup(errmes_, "TXHMDF")) return false;
    held_.assign(buf.view().substr(0, static_cast<std::size_t>(length)));
    // line_ is a view into held_, so words cut from one physical line must not be used after the
    // next one is read. This is why a quoted text or an argument list has to close on its own
    // line.
    line_ = vx::rtrim(held_);

    int32_t cfound = 0, first = 0, count = 0;
    vx::ftext unused(1);
    vxrmcc2(line_, "", "", ' ', 0, unused, cfound, first, count, errmes_);
    if (vx::passup(errmes_, "TXHMDF")) return false;
    // Control characters do not refuse the line; they stay in line_ while the words are cut.
    if (count > 0) {
      vxto1("\\n ?? The \"how much data\" line contains %i control characters.", " ", count, errmes_);
      if (!vx::isE(errmes_))
        vxto1("\\n %t Is this really a text file (or perhaps a binary file)?\\n", "%%WARNING.", 0, errmes_);
      if (vx::passup(errmes_, "TXHMDF")) return false;
      int32_t one = 1;
      vxwrn("in", one);
      // This text does not stop the parse and stays in ERRMES for the caller: "3 4", a tab and
      // "real ;" is accepted with OK 1 and this warning.
      errmes_.set("W-Is this really a text file?");
    }
    // Measured after the comment and the trailing blanks are gone, so neither counts. A text of
    // 500 characters passes and one of 501 is refused.
    if (static_cast<int32_t>(line_.size()) > line_max_chars) {
      vxto1("\\n %s", line_, 0, errmes_);
      if (!vx::isE(errmes_))
        vxto1("\\n \\%\\% Unable to read the file since the \\n%s",
              " above line from the file has more than 500 characters.", 0, errmes_);
      if (!vx::isE(errmes_))
        vxto1("\\n  Please modify the file to break this line %s", "into shorter lines.", 0, errmes_);
      if (vx::passup(errmes_, "TXHMDF")) return false;
      refuse_printed();
      return false;
    }
    return true;
  }

  // WS and WE count from 1 and are both part of the word: in "3 real 4 ;" the word at 3..6 is the
  // four characters from offset 2, "real".
  std::string_view word_at(int32_t ws, int32_t we) const {
    return line_.substr(static_cast<std::size_t>(ws - 1), static_cast<std::size_t>(we - ws + 1));
  }

  // The type named on the line against the one expected; false when the
  // line is refused.
  bool type_matches(std::string_view letter) {
    int32_t match = 0;
    // vxcdt prints the message on a mismatch, so only the line itself is shown afterwards, without
    // the expected form. Callers stop on false and add no text of their own.
    vxcdt(std::string_view(&expected_, 1), letter, match, errmes_);
    if (vx::passup(errmes_, "TXHMDF")) return false;
    if (!match) refuse_printed();
    return match != 0;
  }

  // Handles the word at WS..WE; POS is where the next word is looked for
  // (moved past a quoted text or an argument list).
  word_outcome take(int32_t ws, int32_t we, int32_t& pos) {
    const std::string_view word = word_at(ws, we);
    // Tested before the pending flags, so a comma between a keyword and its text changes nothing:
    // in header , "AB" the header is still awaited at the quote.
    if (word == ",") return word_outcome::more;

    if (expect_header_ || expect_longname_) {
      const bool header = expect_header_;
      expect_header_ = expect_longname_ = false;
      if (word[0] != '"') return refuse("was expecting \"");
      const std::size_t open = static_cast<std::size_t>(ws - 1);
      // The closing quote is looked for in the line, not in the word, so blanks, commas and
      // semicolons between the quotes belong to the text.
      const std::size_t close = line_.find('"', open + 1);
      if (close == std::string_view::npos) return refuse("was expecting closing \"");
      const std::string_view text = line_.substr(open + 1, close - open - 1);
      if (text.empty()) return refuse("did not expect two adjacent \"");
      if (header) {
        // The limits are the widths of the fields in vx::data_line, so a longer text is refused
        // rather than cut. A second header or long name replaces the first.
        if (text.size() > 4) return refuse("found header name with more than 4 characters");
        r_.header = text;
        r_.headgiven = 1;
      } else {
        if (text.size() > 70) return refuse("found a long name with more than 70 characters");
        r_.longname = text;
        r_.longgiven = 1;
      }
      // CLOSE counts from 0 and POS from 1, so adding 2 lands just behind the quote. In 3 header
      // "AB" ; the closing quote has offset 12 and the search goes on at position 14, the blank
      // after it.
      pos = static_cast<int32_t>(close + 2);
      return word_outcome::more;
    }
    // String data take three words in a fixed order: "strings", "length" and an integer, each step
    // setting the flag for the next.
    if (expect_length_) {
      expect_length_ = false;
      if (!is_word(word, "length")) return refuse("expecting 'length'");
      expect_string_length_ = true;
      return word_outcome::more;
    }
    if (expect_string_length_) {
      expect_string_length_ = false;
      int32_t valid = 0, value = 0;
      vxctip(word, valid, value, errmes_);
      if (vx::passup(errmes_, "TXHMDF")) return word_outcome::stop;
      if (!valid) return refuse("expecting integer to indicate length of each string");
      // The string length takes the place of a second size: "2 strings length 8" gives the sizes 2
      // and 8. A further integer is refused, since the type is already given.
      r_.sizes(2) = value;
      r_.nsizes = 2;
      return word_outcome::more;
    }
    // Comes after the pending flags on purpose: "3 header ;" is refused for the missing quote and
    // "2 strings ;" for the missing "length", instead of ending the line half read.
    if (word == ";") return word_outcome::end;
    if (is_word(word, "strings") || is_word(word, "string")) {
      if (type_given_) return refuse("Type already specified in character case");
      if (!type_matches("c")) return word_outcome::stop;
      if (r_.nsizes == 0) return refuse("no sizes were specified");
      if (r_.nsizes > 1) return refuse("more than one size was given before the word 'strings'");
      type_given_ = true;
      type_ = 'c';
      expect_length_ = true;
      return word_outcome::more;
    }
    int32_t valid = 0, value = 0;
    vxctip(word, valid, value, errmes_);
    if (vx::passup(errmes_, "TXHMDF")) return word_outcome::stop;
    if (valid) {
      // The sizes must stand before the type, order, header and long name, so "3 real 4 ;" is
      // refused at the 4.
      if (type_given_ || order_given_ || r_.headgiven || r_.longgiven)
        return refuse("found an integer after one of order, type etc was specified");
      // Must precede the increment below, which would otherwise run past the seven elements for an
      // eighth size.
      if (r_.nsizes == 7) return refuse("found more than 7 sizes");
      r_.sizes(++r_.nsizes) = value;
      return word_outcome::more;
    }
    if (is_word(word, "real") || is_word(word, "integer")) {
      if (type_given_) return refuse("type was specified twice");
      const char letter = is_word(word, "real") ? 'r' : 'i';
      if (!type_matches(std::string_view(&letter, 1))) return word_outcome::stop;
      type_given_ = true;
      type_ = letter;
      return word_outcome::more;
    }
    // The three keywords become the layout codes "col", "row" and "sso", which txphmd hands back
    // in DFTOPT.
    if (is_word(word, "col_order") || is_word(word, "row_order") || is_word(word, "spreadsheet")) {
      if (order_given_) return refuse("order found specified twice");
      order_given_ = true;
      r_.order = is_word(word, "col_order") ? "col" : is_word(word, "row_order") ? "row" : "sso";
      return word_outcome::more;
    }
    if (is_word(word, "header")) {
      expect_header_ = true;
      return word_outcome::more;
    }
    if (is_word(word, "longname")) {
      expect_longname_ = true;
      return word_outcome::more;
    }
    if (is_word(word, "coefficient")) {
      expect_coef_name_ = true;
      return word_outcome::more;
    }
    // Reached after the keyword and integer tests. The name is kept in a field of 12 characters,
    // so LONGCOEFNAME123 is stored as LONGCOEFNAME.
    if (expect_coef_name_) {
      expect_coef_name_ = false;
      coef_name_read_ = true;
      r_.coefname = word;
      r_.coefgiven = 1;
      return word_outcome::more;
    }
    // An unknown word is refused until a coefficient name has been read. From then on it is passed
    // over, so "3 coefficient X Y Z ;" is accepted with the name X.
    if (!coef_name_read_) {
      const std::string text = "encoutered unexpected word '" + std::string(word) + "'";
      return refuse(std::string_view(text).substr(0, 128));
    }
    if (word != "(") return word_outcome::more;
    // The argument list of the coefficient: it must close on this line.
    const std::size_t open = static_cast<std::size_t>(ws - 1);
    const std::size_t close = line_.find(')', open + 1);
    if (close == std::string_view::npos) {
      vxto(" Expecting closing )", errmes_);
      if (vx::passup(errmes_, "TXHMDF")) return word_outcome::stop;
      refuse_printed();
      return word_outcome::stop;
    }
    if (close == open + 1) {
      vxto(" Did not expect adjacent brackets ()", errmes_);
      if (vx::passup(errmes_, "TXHMDF")) return word_outcome::stop;
      refuse_printed();
      return word_outcome::stop;
    }
    // The text runs from "(" to ")" and is cut to 100 characters for display only; POS below still
    // moves behind the real closing bracket. For X(REG) it is "(REG)".
    const std::string_view args = line_.substr(open, std::min<std::size_t>(close - open + 1, 100));
    vxto2("\\n Coefficient = %t %t.", "\\x", r_.coefname, args, 0, 0, errmes_);
    if (vx::passup(errmes_, "TXHMDF")) return word_outcome::stop;
    pos = static_cast<int32_t>(close + 2);
    return word_outcome::more;
  }

  void final_checks() {
    if (!type_given_) {
      // A line without a type counts as real data and goes through the same comparison, so "3 4 ;"
      // is refused where integer or character data are expected.
      if (!type_matches("r")) return;
      type_ = 'r';
    }
    if (!order_given_) r_.order = "row";
    if (r_.nsizes == 0) {
      refuse("no sizes were specified");
      return;
    }
    // Integer data have one or two sizes: "3 4 5 integer ;" is refused, while real data may have
    // up to seven.
    if (type_ == 'i' && r_.nsizes > 2) {
      refuse("more than 2 sizes were specified for integer data");
      return;
    }
    // The flag is still up when "coefficient" was not followed by a name, as in "3 coefficient ;".
    if (expect_coef_name_) {
      refuse("no coefficient name was specified");
      return;
    }
  }

  // A refusal with its error text: the expected form first (kind A).
  word_outcome refuse(std::string_view text) {
    // Gives stop in each case, so that take() can return it directly. If an error arose while the
    // form was printed, the line is not shown any more.
    if (show_expected_form(text)) refuse_printed();
    return word_outcome::stop;
  }

  bool show_expected_form(std::string_view text) {
    const fstr e = errmes_;
    if (expected_ == 'c') {
      vxto2(" For character string data, the expected format is",
            "\\n   <n1>  strings length <n2>  <header> <longname> ; \\n %s %s",
            "      where <n1> and <n2> are positive integers specifying", "respectively", 0, 0, e);
      if (!vx::isE(e)) vxto("     the number of strings and the length of each string.", e);
    } else {
      vxto2(" For real or integer data, the expected format is",
            "\\n   <sizes>  <type>  <order>  <header>  <longname> ; \\n %s",
            " where <sizes> is a list of 1 to 7 positive integers,", " ", 0, 0, e);
      if (!vx::isE(e))
        vxto2("        <type> is either 'real' or 'integer', and", "\\n        <order> is either 'row_order', %s",
              "'col_order' or 'spreadsheet'.", " ", 0, 0, e);
    }
    if (!vx::isE(e))
      vxto2("  <header> and <longname> are optional.", "\\n They take the form HEADER \"....\" and %s.",
            "LONGNAME \".....\" respectively", " ", 0, 0, e);
    if (!vx::isE(e)) vxto(" In all cases a semicolon ';' is required at the end.", e);
    if (!vx::isE(e)) vxto(" The documentation has syntax details and examples.", e);
    if (!vx::isE(e)) vxmanref::manreftt("vxk4.6", " ", e);
    if (!vx::isE(e))
      vxto2("\\n  When reading \"amount of data\" information from a ", "text file,\\n  %t.", text, " ", 0, 0, e);
    return !vx::passup(e, "TXHMDF");
  }

  // A refusal after its message (kind B, and the end of kind A).
  void refuse_printed() {
    // Shows the last physical line read, which for a logical line over several physical lines is
    // just the part where the fault was met.
    vxto1("Line: %t \\n", held_, 0, errmes_);
    if (vx::passup(errmes_, "TXHMDF")) return;
    vxtunl(unit_);
    r_.accepted = 0;
    // Needed when the first physical line is refused for its length, before any word was cut: with
    // noword still 1, txphmd would report that the file has no information.
    r_.noword = 0;  // a line was there, though refused
    r_.order = "xxx";
    // With recovery on, the refusal shows in accepted and order, and ERRMES stays as it is.
    // Without it the refusal becomes an error that stops the callers.
    const int32_t recover = vxrec(errmes_);
    if (vx::passup(errmes_, "TXHMDF")) return;
    if (!recover) vx::fail(errmes_, "E-Unexpected input in non-recovery mode", "TXHMDF");
  }

  int32_t unit_;
  char expected_;
  vx::data_line& r_;
  fstr errmes_;
  std::string held_;       // the last physical line read, without its comment
  std::string_view line_;  // its significant part
  char type_ = ' ';
  bool type_given_ = false, order_given_ = false;
  // At most one of these four is set at a time. take() clears it at the next word other than a
  // comma, whether that word fits or not. They outlive a change of physical line, so a keyword may
  // end one line and its text begin the next.
  bool expect_header_ = false, expect_longname_ = false, expect_length_ = false, expect_string_length_ = false;
  // coef_name_read_ stays set to the end of the logical line.
  bool expect_coef_name_ = false, coef_name_read_ = false;
};

}  // namespace

void txtbgf(std::string_view action, int32_t unit, fstr errmes) {
  if (!vx::same(action, "top")) {
    vx::interr(errmes, "E-Unexpected ACTION", "TXTBGF");
    return;
  }
  // GAMS comment lines, then the options that make "!" begin the comment
  // at the end of a line.
  static constexpr std::string_view lines[] = {"*",
                                               "* In what follows, any part of a line beginning with !",
                                               "* is treated as a comment.",
                                               "* [This is the VORANEX comment style.]",
                                               "*",
                                               " ",
                                               "$offeolcom",
                                               "$eolcom !",
                                               " "};
  // Stops at the first failed write; the lines before it stay on the file.
  for (const std::string_view line : lines) {
    const int32_t status = vxfiles::write_line(unit, line);
    if (status != 0) {
      vxwerr(unit, status, errmes);
      peretm("TXTBGF", errmes);
      return;
    }
  }
}

void txhmdf(int32_t actun, std::string_view rqdtp, vx::data_line& found, fstr errmes) {
  found = vx::data_line{};
  // Unit 0 is the terminal, which has no such line to parse.
  if (actun == 0) {
    vx::interr(errmes, "E-Unexpected ACTUN", "TXHMDF");
    return;
  }
  data_line_parser(actun, rqdtp.empty() ? ' ' : rqdtp[0], found, errmes).run();
}

void txphmd(std::string_view acttp, int32_t unit, std::string_view rqdtp, int32_t knowsz, int32_t keeppos, fstr dftopt,
            std::string_view /*separator*/, int32_t /*solutions*/, int32_t showsize,
            const vx::FixArr1<int32_t, 7>& sizes, int32_t& reading, int32_t& writing, int32_t& terminal,
            vx::FixArr1<int32_t, 7>& filesizes, int32_t& nsizes, vx::FixArr1<int32_t, 7>& positions, int32_t labels,
            int32_t& exact, int32_t& ok, int32_t headgiven, std::string_view header, std::string_view longname,
            fstr errmes) {
  // An internal error further down returns with OK still 1, so a caller has to test ERRMES as
  // well.
  ok = 1;
  exact = 0;
  const char act = acttp.empty() ? ' ' : acttp[0];
  if (act != 'r' && act != 'w') {
    vx::interr(errmes, "E-Unexpected ACTTP", "TXPHMD");
    return;
  }
  reading = act == 'r' ? 1 : 0;
  writing = act == 'w' ? 1 : 0;
  terminal = unit == 0 ? 1 : 0;
  const char type = rqdtp.empty() ? ' ' : rqdtp[0];
  if (type != 'r' && type != 'i' && type != 'c') {
    vx::interr(errmes, "E-Unexpected RQDTP", "TXPHMD");
    return;
  }

  // The size list: the extents that are 0 or above 1, or all 7 in place.
  filesizes.fill(1);
  positions.fill(0);
  nsizes = 1;
  // An extent of 0 is kept, since dropping it would hide that the array is empty. Only extents of
  // 1 are left out: 3, 1, 4 gives the sizes 3, 4 at the positions 1, 3.
  const auto counts = [&](int32_t k) { return sizes(k) == 0 || sizes(k) > 1; };
  if (!knowsz) {
    // Unknown sizes can be taken only from a file; the terminal and a write have no other source
    // for them.
    if (!reading || terminal) {
      vx::interr(errmes, "E-Unexpected KNOWSZ", "TXPHMD");
      return;
    }
  } else if (keeppos) {
    // Here the list ends at the last extent that is not 1, so 3, 1, 4 gives three sizes with the 1
    // in its place.
    for (int32_t k = 1; k <= 7; ++k) {
      filesizes(k) = sizes(k);
      positions(k) = k;
      if (counts(k)) nsizes = k;
    }
  } else {
    int32_t n = 0;
    for (int32_t k = 1; k <= 7; ++k)
      if (counts(k)) {
        filesizes(++n) = sizes(k);
        positions(n) = k;
      }
    // An array whose extents are all 1 still has one size, the 1 put there by the fill above.
    nsizes = n > 0 ? n : 1;
  }

  if (reading && terminal) {
    const std::string text = size_text(nsizes, filesizes, errmes);
    if (vx::passup(errmes, "TXPHMD")) return;
    vxto1("\\n%s", " Expecting input of an array of size " + text, 0, errmes);
    vx::passup(errmes, "TXPHMD");
    return;
  }
  const auto write = [&](std::string_view format, std::string_view text) {
    vxtog("u", unit, format, "\\x", "\\x", text, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    return !vx::passup(errmes, "TXPHMD");
  };
  if (writing && showsize) {
    const std::string text = size_text(nsizes, filesizes, errmes);
    if (vx::passup(errmes, "TXPHMD")) return;
    if (!write("\\n%s", " ! Showing this as an array of size " + text)) return;
  }

  if (reading) {
    vx::data_line found;
    txhmdf(unit, rqdtp, found, errmes);
    // DFTOPT and OK are set before ERRMES is tested, so a refusal that ends in an error also comes
    // back as "xxx" and 0.
    dftopt.set(found.order);
    if (!found.accepted) ok = 0;
    if (vx::passup(errmes, "TXPHMD")) return;
    if (found.noword) {
      vxto("\\n There is no \"how much data\" information on the file.", errmes);
      ok = 0;
      if (!vx::passup(errmes, "TXPHMD")) vxtunl(unit);
      return;
    }
    // The parser has already explained the refusal, so nothing is added.
    if (!ok) return;
    // The sizes on the file replace the list built above, but POSITIONS still belongs to the
    // expected extents.
    filesizes = found.sizes;
    nsizes = found.nsizes;
    if (knowsz) {
      int32_t match = 0;
      // A copy goes to the comparison, so FILESIZES keeps what the file said. With 3, 1, 4
      // expected, "3 4" matches but is not exact, "3 1 4" is exact, and "4 3" does not match.
      vx::FixArr1<int32_t, 7> onfile = found.sizes;
      vxchmd(sizes, found.nsizes, onfile, match, exact, errmes);
      if (vx::passup(errmes, "TXPHMD")) return;
      if (!match) {
        ok = 0;
        vxtunl(unit);
      }
    }
    return;
  }

  // Writing: the comment lines, then the line itself.
  const std::string opt(vx::rtrim(dftopt.view()));
  if (nsizes > 1 && (opt == "col" || opt == "row")) {
    const char* per_line = type == 'r' && labels ? "4" : "5";
    const std::string text = " ! (Entries are written one \"" + std::string(opt == "col" ? "column" : "row") +
                             "\" at a time - maximum of " + per_line + " per line.)";
    if (!write("\\n%t", text)) return;
  }
  // The extents from the third on are multiplied: 2, 3, 4, 5 is announced as 4 * 5 = 20 matrices
  // of size 2x3.
  if ((opt == "sso" || (opt == "sse" && !labels)) && nsizes > 2) {
    int64_t matrices = 1;
    for (int32_t k = 3; k <= nsizes; ++k) matrices *= filesizes(k);
    const std::string each = size_text(2, filesizes, errmes);
    if (vx::passup(errmes, "TXPHMD")) return;
    if (!write("\\n%t",
               " ! (The next array is shown as " + vx::itoa(matrices) + " matrices - each of size " + each + ".)"))
      return;
  }
  // The layout "sse" gets comment lines at most, so its output cannot be read back through txhmdf.
  if (opt == "sse") return;

  // The sizes are separated by blanks in every layout: the reader of this
  // line ends it at a ";" and takes other characters into the words, so a
  // spreadsheet's separator (which may be any character) stays in its rows.
  std::string line = " ";
  for (int32_t k = 1; k <= nsizes; ++k) line += vx::itoa(filesizes(k)) + ' ';
  line += ' ';
  if (type == 'r') line += "real ";
  if (type == 'i') line += "integer ";
  // With a single size, row and column order are the same thing and the order is left out: " 5
  // real ;".
  if (opt == "sso")
    line += "spreadsheet";
  else if (opt == "col" || opt == "row")
    line += nsizes > 1 ? opt + "_order" : "";
  else {
    vx::interr(errmes, "E-Unexpected DFTOPT", "TXPHMD");
    return;
  }
  if (!headgiven) {
    vxtog("u", unit, "\\n", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    if (vx::passup(errmes, "TXPHMD")) return;
    write("%t\\n", line + ";");
    return;
  }
  // The line is broken between the keyword longname and its text. The reader allows this, because
  // its flag for the long name survives the change of physical line, whereas a quoted text itself
  // could not be split.
  if (!write("\\n%t", line + " header \"" + std::string(header) + "\" longname")) return;
  write("%t\\n", " \"" + std::string(vx::rtrim(longname)) + "\" ;");
}
