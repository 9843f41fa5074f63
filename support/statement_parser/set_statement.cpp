/*
 * Parses one SET statement with a state machine and enters the new set in the kxinc5 tables. zpsst
 * clears the table slot after the last known set and runs a set_parser, in which each state looks
 * at one token and returns the next state. Semantic errors are reported and parsing goes on, so
 * one pass can report several; a token that does not fit ends the statement. The shared flag vxok
 * guards the table updates, and the slot counts as a set only once enter() raises numst at the
 * end. Element names go to numbered records of the unit el2un, and the details of the definition
 * go back to the caller in set_results.
 */
#include "statement_parser/set_statement.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "command_file/zgbas1.h"
#include "manual_refs/vxmanref.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "model_tables/set_expressions.h"
#include "run_frame/direct_records.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/work_arrays.h"
#include "statement_parser/file_clause.h"
#include "statement_parser/parse_pieces.h"
#include "statement_parser/transfer_statement.h"
#include "statements/set_evaluation.h"
#include "statements/set_names.h"
#include "statements/subset_chain.h"

using vx::fstr;

namespace {

// Passed with internal errors and to passup, to tell where an error came from.
constexpr std::string_view zpsst_name = "ZPSST";

// The states of the SET parser, numbered as in its description: 1 to 35
// the set itself and the definitions that give its elements or size, 41 to
// 52 the definitions after "=".
enum class st_state : int32_t {
  // Ends the loop in run(). It is returned after errors as well as after a complete statement, so
  // it says nothing about success.
  done = 0,
  name = 1,
  after_name = 2,
  size = 3,
  element = 4,
  after_element = 5,
  after_size = 7,
  size_coef = 8,
  elements_word = 12,
  location = 13,
  end = 20,
  qualifier = 22,
  qualifier_close = 23,
  stem = 31,
  open_bracket = 32,
  in_bracket = 33,
  close_bracket = 34,
  after_it_element = 35,
  first_set = 41,
  after_first = 42,
  second_set = 43,
  direction = 44,
  by = 45,
  ranking = 46,
  operand = 51,
  set_operator = 52,
};

// Set-expression item codes.
constexpr int32_t item_open = -1, item_close = -2, item_union = -3, item_intersect = -4, item_plus = -5,
                  item_minus = -6, item_backslash = -7;

// Definition codes of the sets defined from other sets.
constexpr int32_t def_equal = -130, def_product = -140, def_ranked = -210, def_expression = -150, def_complement = -100;

// Nine digits at most keep the value within an int32_t: 999999999 is below 2147483647, while ten
// digits might not fit.
constexpr int32_t max_size_digits = 9;
// A longer stem is reported and cut to this length before it is stored or compared.
constexpr int32_t max_stem = 6;
// Width of one element-name record on el2un, and the length to which quoted names are cut when an
// expression is stored.
constexpr int32_t name_len = 12;
// This is more than name_len: push_quoted cuts a name to 16 characters first, and store_expression
// cuts it to 12 when it goes into the table.
constexpr int32_t quoted_keep = 16;  // of a quoted name while parsing

// The messages.
constexpr std::string_view msg_set_reserved = " %t is reserved as an operator.";
constexpr std::string_view msg_set_reserved2 = " It cannot be used as a SET name.";
constexpr std::string_view msg_reason = " %t";
constexpr std::string_view msg_set_used = " This has already been used as a set.";
constexpr std::string_view msg_set_qualifier = " Unexpected SET qualifier. Expected 'INTERTEMPORAL' or";
constexpr std::string_view msg_set_qualifier2 = " 'NON_INTERTEMPORAL'.";
constexpr std::string_view msg_set_info_twice = " More than one text of information given.";
constexpr std::string_view msg_set_info_twice2 = "\\n  All but the first are ignored.";
constexpr std::string_view msg_condition = " At present, sets defined by %s";
constexpr std::string_view msg_condition2 = "\\n  allowed in \"extra\" statements (that is, those on %s).";
constexpr std::string_view msg_size_digits = " Set sizes are restricted to %i characters.";
constexpr std::string_view msg_size_zero = " At present, size zero is not allowed.";
constexpr std::string_view msg_size_dot = " Set sizes cannot contain a decimal point.";
constexpr std::string_view msg_read_it = " \"READ ELEMENTS\" is not allowed for intertemporal sets.";
constexpr std::string_view msg_set_unknown_coef = " Unknown coefficient.";
constexpr std::string_view msg_not_integer = " This is not an integer coefficient.";
constexpr std::string_view msg_size_args = " Set size coefficients must have no arguments.";
constexpr std::string_view msg_size_param = " Set size coefficients must be parameters.";
constexpr std::string_view msg_no_stem = " Element names before and after this have no common stem.";
constexpr std::string_view msg_no_digit = " Expected at least one digit after common stem in names";
constexpr std::string_view msg_only_digits = " Expected digits only after common stem in names";
constexpr std::string_view msg_before_after = " before and after this.";
constexpr std::string_view msg_less = " After the common stem, expected first integer to be less";
constexpr std::string_view msg_less2 = " than the second.";
constexpr std::string_view msg_digits = " Digits before and after the common stem do not match.";
constexpr std::string_view msg_duplicate = " The same name (ignoring case) \"%t\" has been used for";
constexpr std::string_view msg_duplicate2 = "\\n  element numbers %i and %i in this set.";
constexpr std::string_view msg_stem_long = " Intertemporal element stem names are ";
constexpr std::string_view msg_stem_long2 = "restricted to %i characters.";
constexpr std::string_view msg_set_stems = " Intertemporal elements stems are different.";
constexpr std::string_view msg_postsim_coef = " This coefficient \"%t\" is a Postsim one, so is";
constexpr std::string_view msg_set_postsim2 = "  only allowed in Postsim statements.";
constexpr std::string_view msg_set_variable = " Variables are not expected here.";
constexpr std::string_view msg_count_size = " Number of elements %i does not agree with set size %i ";
constexpr std::string_view msg_count_size2 = "specified.";
constexpr std::string_view msg_not_fixed = " Set size fixed but not a fixed number of elements.";
constexpr std::string_view msg_not_fixed2 = "\\n  [ Use 'MAXIMUM SIZE', not 'SIZE'. ]";
constexpr std::string_view msg_maximum = " The fixed number %i of elements does not agree with the";
constexpr std::string_view msg_maximum2 = "\\n  MAXIMUM SIZE %i specified. ";
constexpr std::string_view msg_maximum3 = "[ Use just 'SIZE', not 'MAXIMUM SIZE'. ]";
constexpr std::string_view msg_it_rule = " Intertemporal sets must have fixed elements or intertemporal elements.\\n";
constexpr std::string_view msg_it_rule2 =
    "  Fixed elements should be specified as in case (1) of the reference\\n  given here.";
constexpr std::string_view msg_it_rule3 =
    " Intertemporal elements should be specified as in case (5)\\n  of the reference given here.";
constexpr std::string_view msg_memory = " Coefficient '%t' cannot be used %s";
constexpr std::string_view msg_memory2 = "\\n  an \"extra\" set since it is not in memory.";
constexpr std::string_view msg_bracket = " Bracket mismatch problem in set expression.";
constexpr std::string_view msg_no_open = "Is no earlier matching \"(\"";
// After "=".
constexpr std::string_view msg_eq_it = " Set statments of the form %t";
constexpr std::string_view msg_eq_it2 = "\\n   where set2 is an intertemporal set are not allowed.";
constexpr std::string_view msg_eq_qual = " Intertemporal sets are only allowed in SET statements";
constexpr std::string_view msg_eq_qual2 = "\\n  of the form \"set1 = set2 ;\" when an explicit qualifier";
constexpr std::string_view msg_eq_qual3 = "\\n   \"(INTERTEMPORAL)\" or \"(NON_INTETEMPORAL)\" is included.";
constexpr std::string_view msg_eq_unknown = " Sets in set equality statements must have %t";
constexpr std::string_view msg_unknown_elements2 = "\\n   But this set '%t' has unknown elements.";
constexpr std::string_view msg_rank_unknown = " Sets in set %t \\n    statements must %t";
constexpr std::string_view msg_rank_unknown2 = "\\n   But the earlier set \"%t\" has unknown elements.";
constexpr std::string_view msg_it_other = " Intertemporal sets are not allowed in SET";
constexpr std::string_view msg_it_other2 = "\\n   union/interesct/prod/complement/ranked statements.";
constexpr std::string_view msg_qual_other = " The set qualifier \"(INTERTEMPORAL)\" is not allowed in SET";
constexpr std::string_view msg_product = " Unable to allocate names for elements of Set product.";
constexpr std::string_view msg_product2 = "\\n [Problem occurs with element \"%t\" (number %i) of first";
constexpr std::string_view msg_product3 = "\\n   set, and element \"%t\" (number %i) of second set.]";
constexpr std::string_view msg_rank_postsim_var = " This variable \"%t\" is";
constexpr std::string_view msg_rank_postsim_var2 = " only allowed in Postsim statements.";
constexpr std::string_view msg_rank_real = " This Coefficient \"%t\" is not a REAL Coefficient";
constexpr std::string_view msg_rank_real2 = " so is not allowed here.";
constexpr std::string_view msg_rank_args = " Only Coefficients with one argument are allowed here, but";
constexpr std::string_view msg_rank_args2 = "\\n  this Coefficient has %i arguments.";
constexpr std::string_view msg_rank_range = " The argument of this Coefficient does not range %t \"%t\".";
constexpr std::string_view msg_rank_var_args = " Only variables with one argument are allowed here, but";
constexpr std::string_view msg_rank_var_args2 = "\\n  this variable has %i arguments.";
constexpr std::string_view msg_rank_var_range = " The argument of this variable does not range %t \"%t\".";
constexpr std::string_view msg_rank_unknown_cv = " Unknown coefficient or variable.";
constexpr std::string_view msg_expr_it = " Intertemporal sets are not allowed in SET statements";
constexpr std::string_view msg_expr_it2 = "\\n  of the form \"set1 = set2 <etc> ;\".";
constexpr std::string_view msg_expr_unknown = " Sets in set expression statements must have %t";
constexpr std::string_view msg_not_subset = " Set '%t' is not a subset of set '%t'.";
// Our own limits.
constexpr std::string_view msg_set_too_many = " Too many elements: a set may have at most %i fixed elements.";
constexpr std::string_view msg_too_large = " This number is too large.";
constexpr std::string_view msg_too_many_items = " This set expression is too long: at most %i names, brackets";
constexpr std::string_view msg_too_many_items2 = "\\n  and operators are allowed in one expression.";
constexpr std::string_view msg_too_many_quoted = " This set expression has too many element names: at most %i";
constexpr std::string_view msg_too_many_quoted2 = "\\n  are allowed in one expression.";

// Handed to zpsmis together with the work array that implied_subsets allocates.
constexpr std::string_view set_chain_name = "MSSDEC declared locally in ZPSST";
// Least length of that work array; when more subset pairs than this are known, the array gets one
// entry for each pair.
constexpr int32_t set_min_chain = 200;

// The explanatory line of a state that a token does not fit.
struct state_lines {
  // A snapshot of the parser's flags. wrong() fills it by position, so a field added or moved here
  // must be added or moved in that initializer too; with neighbouring bools a mix-up would compile
  // and give the wrong text.
  bool qualified, maximum, labelled, intertemporal, coef_or_minus, int_read;
  // The number of fixed elements so far, and which end of an intertemporal range is being read (1
  // or 2).
  int32_t count, element;
};

// Picks the text by state and by what has been read, since the flags decide which tokens may still
// follow. The states done, elements_word, location and by have no text and give an empty view,
// which wrong() treats as an internal error. The views point at string literals and so stay valid
// after the call.
std::string_view explanation(st_state s, const state_lines& k) {
  switch (s) {
    case st_state::name:
      return k.qualified ? "Expecting set name." : "Expecting set name or '('.";
    case st_state::after_name:
      if (k.maximum) return "Expecting 'SIZE'.";
      return k.labelled ? "Expecting 'MAXIMUM', 'SIZE' or '('." : "Looking for information, 'MAXIMUM', 'SIZE' or '('.";
    case st_state::size:
      return k.maximum ? "Expecting set maximum size." : "Expecting set size.";
    case st_state::element:
      return k.count == 0 ? "Expecting a set element name [or \")\" if defining empty set]."
                          : "Expecting a set element name.";
    case st_state::after_element:
      return "Expecting ',' or '-' or ')' as part of list of fixed set elements.";
    case st_state::after_size:
      if (!k.intertemporal)
        return k.maximum ? "Expecting 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."
                         : "Expecting ';' or 'READ ELEMENTS FROM ...'.";
      return k.maximum ? "Expecting '(', 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."
                       : "Expecting '(', ';' or 'READ ELEMENTS FROM ...'.";
    case st_state::size_coef:
      return "Expecting integer coefficient name.";
    case st_state::end:
      return "Expecting \";\" to end a SET statement.";
    case st_state::qualifier:
      return "Expecting a SET qualifier 'INTERTEMPORAL' or 'NON_INTERTEMPORAL'.";
    case st_state::qualifier_close:
      return "Expecting \")\" to end SET qualifier.";
    case st_state::stem:
      return "Expecting intertemporal element stem.";
    case st_state::open_bracket:
      return "Expecting '[' as part of intertemporal element specification.";
    case st_state::in_bracket:
      return k.coef_or_minus ? "Expecting integer as part of intertemporal element."
                             : "Expecting coefficient or integer as part of intertemporal element.";
    case st_state::close_bracket:
      return k.int_read ? "Expecting ']' as part of intertemporal element specification."
                        : "Expecting '+', '-' or ']' as part of intertemporal element.";
    case st_state::after_it_element:
      return k.element == 1 ? "Expecting '-' or ')' as part of intertemporal element specification."
                            : "Expecting ')' as part of intertemporal element specification.";
    case st_state::first_set:
      return "Expecting first set name as part of set complement statement.";
    case st_state::after_first:
      return "Expecting \"x\", \"ranked\" or \";\"  in set product/ranked/equality.";
    case st_state::second_set:
      return "Expecting second set name as part of set product statement.";
    case st_state::direction:
      return "Expecting \"UP\" or \"DOWN\" as part of Set Ranked statement.";
    case st_state::ranking:
      return "Expecting Coefficient or Variable name as part of Set Ranked statement.";
    case st_state::operand:
      return "Expecting set name or element or ( as part of set expression.";
    case st_state::set_operator:
      return "Expecting set operator or ) as part of set expression.";
    default:
      return {};
  }
}

// Digits as a number, or -1 when the value is above LIMIT.
int64_t digits_value(std::string_view digits, int64_t limit) {
  // Needs digits only; an empty text gives 0. Testing after each digit keeps V within LIMIT before
  // the next multiplication, so 64 bits cannot overflow with a 32-bit limit. With the limit
  // 2147483647, "2147483648" reaches 214748364 and then 2147483648, which gives -1.
  int64_t v = 0;
  for (char c : digits) {
    v = v * 10 + (c - '0');
    if (v > limit) return -1;
  }
  return v;
}

// The operator item of a token, or 0.
int32_t operator_item(const vx::token& t) {
  // Zero can mean "no operator" because the item codes are all negative. "+" and UNION keep
  // separate codes, though implied_subsets draws the same conclusions from both.
  if (t.is_op("+")) return item_plus;
  if (t.is_op("-")) return item_minus;
  if (t.is_op("\\")) return item_backslash;
  if (t.is_word("UNION")) return item_union;
  if (t.is_word("INTERSECT")) return item_intersect;
  return 0;
}

// One SET statement.
struct set_parser {
  // Keeps references to RES and C0, so both must outlive the parser. zpsst makes one parser for
  // each statement, and the flags below rely on starting fresh.
  set_parser(set_results& res, int32_t nfl, int32_t grow, const vx::statement_context& c0, fstr e)
      : r(res), numfl(nfl), growth(grow), ctx(c0), errmes(e) {}

  set_results& r;
  int32_t numfl;
  // When nonzero, room() asks for twice the space needed.
  int32_t growth;
  const vx::statement_context& ctx;
  fstr errmes;

  // The shared tables themselves, not a copy: what is written to slot n is there at once, but
  // lookups that stop at numst do not reach it.
  kxinc5::state& k = kxinc5::st;
  kxinc1::state& c = kxinc1::st;
  // zpsst sets this to numst + 1 before run(); 0 is no usable index.
  int32_t n = 0;  // the new set
  // The counts of sets, subset pairs and igtp entries when the statement began. enter() compares
  // them for a rejected statement, which must not have raised them.
  int32_t numst0 = 0, numss0 = 0, numig0 = 0;

  vx::token t{};
  // A state sets this to false to hand its token on to the next state. run() puts it back to true
  // before each step, so it lasts for one round.
  bool reread = true;  // the next round reads a token of its own
  // Set where the parser raises an internal error itself; zpsst then leaves out the call of
  // passup.
  bool own_error = false;
  // Set by a qualifier in brackets, by the word MAXIMUM and by a label. They are never cleared, so
  // they also refuse a second qualifier and a second label.
  bool qualified = false, maximum = false, labelled = false;

  // The list of fixed elements.
  int64_t count = 0;  // elements so far
  // The comma flag stays set for the rest of the list: it asks for the duplicate check and rules
  // out "()" once a comma has come. The range flag holds only from a dash to the next name.
  bool comma = false, range = false;
  // Errors in a range are reported at its dash, as they concern the names on both sides.
  int32_t dash_pos = 0;
  std::string last;  // the last element name read

  // Intertemporal elements.
  int32_t element = 1;  // first or second
  // Applied to the next integer inside the brackets.
  int32_t sign = 1;
  // What has been read since the last "["; open_bracket clears all three for each element.
  bool minus_read = false, int_read = false, coef_read = false;
  // Taken from the first element; the stem of the second must agree with it.
  std::string stem;

  // The definitions after "=".
  int32_t first = 0, second = 0;  // sets (0 unknown)
  bool down = false;
  // The expression in written order. A positive item is a set number, 0 an unknown set, -1 to -7
  // are brackets and operators, and a quoted name is -(singletonbase + its place in quoted). With
  // A as set 3, (A + "b") becomes -1, 3, -5, -(singletonbase + 1), -2.
  std::vector<int32_t> items;
  std::vector<std::string> quoted;
  // Each limit is reported once, however many items follow.
  bool items_reported = false, quoted_reported = false;
  // Brackets opened and not yet closed; above 0 at the end of the statement is a mismatch.
  int32_t depth = 0;
  // Set for "set1 = set2 - set3" when the element names of set3 are unknown. enter() then records
  // a complement in place of an expression.
  bool complement = false;
  // Implied subsets of an equality or a ranked set, added at the end.
  std::vector<std::pair<int32_t, int32_t>> implied;

  // Carried from one call of location() to the next, since the file clause takes several tokens.
  int32_t substate = 0;  // of the file location

  // An error in errmes stops the parse, and callers test it after nearly every call that receives
  // errmes.
  bool failed() const { return vx::isE(errmes); }
  // False means that the statement is wrong but can still be parsed for more errors. Table updates
  // and uses of set numbers that may be 0 wait for this test.
  bool good() const { return zpsdec::st.vxok != 0; }
  int32_t unit() const { return units1::st.infun; }
  int32_t el2un() const { return units1::st.el2un; }
  // The number of the last record in use on el2un. It is a reference, so that enter() can move the
  // shared counter; until then new names are written beyond it and do not count.
  int32_t& tpei() const { return zgtpei::st.tpstel(); }
  // zpsst starts the kind as "n", so this is false until a qualifier says INTERTEMPORAL.
  bool intertemporal() const { return vx::same(k.sttp(n), "i"); }

  // A parser's message on the terminal and the INF unit.
  void say(std::string_view f1, std::string_view f2 = "\\x", std::string_view f3 = "\\x", std::string_view t1 = " ",
           std::string_view t2 = " ", std::string_view t3 = " ", int32_t i1 = 0, int32_t i2 = 0) {
    // Writes nothing once errmes holds an error, so callers can report without testing first.
    if (failed()) return;
    // With an INF unit the text goes to both places ("b"); with unit 0 it goes to the terminal
    // alone ("t").
    vxtog(unit() != 0 ? "b" : "t", unit(), f1, f2, f3, t1, t2, t3, i1, i2, 0.0f, 0.0f, errmes);
  }

  // A syntax error at POS; an error token has been reported already.
  void syntax_at(int32_t pos) {
    if (t.kind != 'e' && !failed()) zpsse2(zpsdec::st.rdlno, pos, ctx, errmes);
  }
  // The message follows even for an error token, for which syntax_at adds no second report of the
  // position.
  void syntax(std::string_view f1, std::string_view f2 = "\\x", std::string_view t1 = " ", int32_t i1 = 0) {
    syntax_at(t.pos);
    say(f1, f2, "\\x", t1, " ", " ", i1);
  }
  // A semantic error at POS with its message; parsing goes on.
  void semantic_at(int32_t pos, std::string_view f1, std::string_view f2 = "\\x", std::string_view f3 = "\\x",
                   std::string_view t1 = " ", std::string_view t2 = " ", std::string_view t3 = " ", int32_t i1 = 0,
                   int32_t i2 = 0) {
    if (failed()) return;
    zpsme2(zpsdec::st.rdlno, pos, ctx, errmes);
    say(f1, f2, f3, t1, t2, t3, i1, i2);
  }
  void semantic(std::string_view f1, std::string_view f2 = "\\x", std::string_view f3 = "\\x",
                std::string_view t1 = " ", std::string_view t2 = " ", std::string_view t3 = " ", int32_t i1 = 0,
                int32_t i2 = 0) {
    semantic_at(t.pos, f1, f2, f3, t1, t2, t3, i1, i2);
  }

  // The token does not fit state S: its explanatory line, and the
  // statement ends.
  st_state wrong(st_state s) {
    // Called from the states with their own state as S, so that the text names what would have
    // been accepted there.
    syntax_at(t.pos);
    // The values stand in the order of the fields of state_lines. The cast is needed because
    // braces refuse to narrow the 64-bit count.
    const state_lines kl{
        qualified, maximum, labelled, intertemporal(), coef_read || minus_read, int_read, static_cast<int32_t>(count),
        element};
    const std::string_view line = explanation(s, kl);
    // No text means that a state which reports for itself came here, which is an internal error
    // and not a mistake in the statement.
    if (line.empty()) {
      own_error = true;
      vx::parser_interr(errmes, "E-Unexpected message state", zpsst_name);
      return st_state::done;
    }
    say("%s", "\\x", "\\x", line);
    return st_state::done;
  }

  // The next token without consuming it.  False (the statement ends) when
  // it is an error token, which the tokenizer has reported.
  bool peek(vx::token& p) {
    // Saves the reading position, reads into P and puts the position back, so the next round reads
    // the same token again. The current token t stays as it was. A caller that gets false must
    // return done.
    zpssrp();
    vx::next_token(ctx, p, errmes);
    if (failed()) return false;
    zpsrrp(errmes);
    return !failed() && p.kind != 'e';
  }

  // A blank for set 0, so that a message about an unknown set does not index the table.
  std::string_view name(int32_t set) const { return set > 0 ? k.stnm(set) : std::string_view(" "); }

  // --- The set, its qualifier and its label -------------------------------

  st_state set_name() {
    // After the closing bracket of a qualifier the parser returns to this state; the flag makes a
    // second "(" an error there.
    if (t.is_op("(") && !qualified) return st_state::qualifier;
    // A token of kind 'd' is let in as well, so that vxchname judges it and its reason can be
    // shown.
    if (t.kind == 'n' || t.kind == 'd') {
      int32_t valid = 0;
      vx::ftext reason(256);
      vxchname("set", t.word(), 1, valid, reason, errmes);
      if (failed()) return st_state::done;
      // An invalid or repeated name is reported and still stored, so that the rest of the
      // statement can be checked.
      if (!valid) syntax(msg_reason, "\\x", reason);
      int32_t found = 0, at = 0;
      // The search covers sets 1 to numst, which leaves out the slot being filled.
      gicfd(t.word(), static_cast<int32_t>(k.stnm.size()), k.stnm, 1, k.numst, found, at, errmes);
      if (failed()) return st_state::done;
      if (found) semantic(msg_set_used);
      k.stnm(n).set(t.word());
      return st_state::after_name;
    }
    if (t.kind == 'o') {
      syntax(msg_set_reserved, msg_set_reserved2, t.word());
      if (!failed()) vxmanref::manreftt("vxk2.4.2.1", " ", errmes);
      return st_state::done;
    }
    return wrong(st_state::name);
  }

  st_state qualifier() {
    if (t.is_word("INTERTEMPORAL") || t.is_word("NON_INTERTEMPORAL")) {
      k.sttp(n).set(t.is_word("INTERTEMPORAL") ? "i" : "n");
    } else if (t.kind == 'n') {
      // Neither "i" nor "n": intertemporal() stays false, and the statement is parsed on like that
      // of an ordinary set.
      k.sttp(n).set("u");
      semantic(msg_set_qualifier, msg_set_qualifier2);
    } else {
      return wrong(st_state::qualifier);
    }
    qualified = true;
    return st_state::qualifier_close;
  }

  st_state after_name() {
    // A label is taken before MAXIMUM but not after it. The first one is kept and a later one is
    // only reported.
    if (t.kind == 'i' && !maximum) {
      if (labelled) {
        syntax(msg_set_info_twice, msg_set_info_twice2);
      } else {
        k.stlb(n).set(t.word());
        labelled = true;
      }
      return st_state::after_name;
    }
    if (t.is_word("SIZE")) {
      // A plain SIZE fixes the size. After MAXIMUM the status stays as it was, since the number is
      // then only an upper bound.
      if (!maximum) r.szst = 'f';
      return st_state::size;
    }
    if (t.is_word("MAXIMUM")) {
      maximum = true;
      return st_state::after_name;
    }
    // Another word, READ for example, is handed on unread, so that a statement without a size goes
    // through the same checks as one with a size.
    if (t.kind == 'n') {
      reread = false;
      return st_state::after_size;
    }
    if (t.is_op("(") && !maximum) return open_list();
    if (t.is_op("=") && !maximum) return equals();
    return wrong(st_state::after_name);
  }

  // "(" after the name: intertemporal elements when "[" follows a word,
  // else a list of fixed elements.
  st_state open_list() {
    // Reads two tokens ahead. In "(p[0] - p[10])" they are p and "[", which marks intertemporal
    // elements; in "(a, b)" the second is a comma and the list is fixed.
    if (intertemporal()) {
      vx::token a, b;
      zpssrp();
      vx::next_token(ctx, a, errmes);
      if (!failed() && a.kind != 'e') vx::next_token(ctx, b, errmes);
      if (failed()) return st_state::done;
      zpsrrp(errmes);
      // The tokenizer has reported an error token already, so the statement ends without another
      // message.
      if (failed() || a.kind == 'e' || b.kind == 'e') return st_state::done;
      if (b.is_op("[")) {
        // The "(" itself goes on unread to after_size, which expects it before the first stem.
        reread = false;
        return st_state::after_size;
      }
    }
    // The size is fixed from here on, but its value is known only when ")" ends the list.
    r.szst = 'f';
    k.stelst(n).set("f");
    count = 0;
    return st_state::element;
  }

  st_state equals() {
    int32_t iserr = 0, found = 0;
    // zpsiq looks ahead for a condition. The position is saved before it and put back after it, so
    // parsing starts again just behind "=".
    zpssrp();
    zpsiq(3, iserr, found, ctx, errmes);
    if (failed()) return st_state::done;
    zpsrrp(errmes);
    if (failed() || iserr) return st_state::done;
    if (found) {
      // Tells the caller that the statement was given up because of a condition.
      r.condflag = 1;
      semantic(msg_condition, msg_condition2, "\\x", "a condition are not", "a Command file");
      return st_state::done;
    }
    vx::token p;
    if (!peek(p)) return st_state::done;
    // A leading "(" can only begin an expression. It was only peeked at, so the operand state
    // reads it again and counts it. Otherwise the token after the first name decides the form.
    if (p.is_op("(")) {
      r.defkind = 'e';
      return st_state::operand;
    }
    return st_state::first_set;
  }

  // --- Sizes and READ ELEMENTS ---------------------------------------------

  st_state size() {
    if (t.kind == 'd') {
      int32_t value = 0;
      // The length is tested before the conversion. A number such as 1234567890, with ten digits,
      // is reported, the size stays 0 and parsing goes on.
      if (t.len > max_size_digits) {
        syntax(msg_size_digits, "\\x", " ", max_size_digits);
      } else {
        vxchti(t.word(), value, errmes);
        if (failed()) return st_state::done;
        if (value == 0) semantic(msg_size_zero);
      }
      k.szub(n) = value;
      return st_state::after_size;
    }
    if (t.kind == 'r') {
      syntax(msg_size_dot);
      return st_state::done;
    }
    if (t.kind == 'n') {
      // The size comes from a coefficient. The name is handed on unread, because size_coef also
      // serves "MAXIMUM SIZE 20 SIZE NREG", where it reads the name itself.
      r.szst = 'c';
      reread = false;
      return st_state::size_coef;
    }
    return wrong(st_state::size);
  }

  st_state after_size() {
    if (t.is_word("READ")) {
      if (intertemporal()) {
        syntax(msg_read_it);
        if (!failed()) vxmanref::manreftt("vxk2.3.1", " ", errmes);
        return st_state::done;
      }
      k.stelst(n).set("r");
      // A fixed size given earlier is kept; without one the status becomes 'e'.
      if (r.szst != 'f') r.szst = 'e';
      return st_state::elements_word;
    }
    // Reached with the "(" that open_list handed on, or with one that follows a size.
    if (intertemporal() && t.is_op("(")) return st_state::stem;
    // With MAXIMUM the statement cannot end here: a bound alone does not define the set, so READ
    // ELEMENTS, SIZE or, for an intertemporal set, "(" must follow.
    if (t.is_op(";") && !maximum) return end_of_statement();
    if (t.is_word("SIZE") && maximum) {
      r.szst = 'c';
      return st_state::size_coef;
    }
    return wrong(st_state::after_size);
  }

  // The coefficient C's checks as a size or an intertemporal base.
  void size_coefficient_rules(int32_t cf) {
    // The tests form a chain, so one coefficient gets one message at most, in the order type,
    // arguments, parameter. The parameter rule is waived when dfpostsim is 'y'. CF must be a valid
    // coefficient number.
    if (!vx::same(c.cstp(cf), "i"))
      semantic(msg_not_integer);
    else if (c.csnind(cf) != 0)
      semantic(msg_size_args);
    else if (c.csdif(cf) != 0 && zpsdec::st.dfpostsim != 'y')
      semantic(msg_size_param);
  }

  st_state size_coef() {
    if (t.kind != 'n') return wrong(st_state::size_coef);
    int32_t found = 0, cf = 0;
    gicfd(t.word(), static_cast<int32_t>(c.csnam.size()), c.csnam, 1, c.numcs, found, cf, errmes);
    if (failed()) return st_state::done;
    if (!found) {
      // szcn stays 0 in this case, which the memory check at the end of the statement passes over.
      semantic(msg_set_unknown_coef);
    } else {
      r.szcn = cf;
      size_coefficient_rules(cf);
    }
    return st_state::end;
  }

  st_state elements_word() {
    int32_t stop = 0;
    // zpsxw compares the token with the word and sets STOP when the statement cannot go on, so
    // there is no call of wrong() here.
    zpsxw(t.word(), t.kind, zpsdec::st.rdlno, t.pos, "ELEMENTS", unit(), stop, ctx, errmes);
    if (stop) return st_state::done;
    // The file clause starts at its keyword; location() moves the substate on from there.
    substate = static_cast<int32_t>(clause_state::keyword);
    return st_state::location;
  }

  // Takes one token of the file clause at a time and returns to the same state until zpsloc says
  // that the clause is complete.
  st_state location() {
    int32_t complete = 0, stop = 0, consumed = 0;
    vx::ftext longname(70);
    zpsloc('r', substate, t, 1, r.elfn, r.elhd, longname, complete, stop, consumed, k.mmnfl, numfl, k.fllnam, k.fltyp,
           k.flfm, ctx, errmes);
    if (failed() || stop) return st_state::done;
    if (!complete) return st_state::location;
    // When zpsloc did not use the last token, for example the ";" after the file name, that token
    // goes on to the end state.
    reread = consumed != 0;
    return st_state::end;
  }

  // --- Fixed elements -----------------------------------------------------

  // Writes NAME as the next element.
  void add_element(std::string_view name) {
    // Counting first puts element 1 into record tpei() + 1. The counter tpei() does not move here,
    // so the names of a rejected statement lie beyond the records in use and the next set may
    // overwrite them.
    ++count;
    const vx::ftext record(name_len, name);
    zpptrc(el2un(), static_cast<int32_t>(tpei() + count), record, errmes);
  }

  // Tested before writing, for one name or a whole range at once. On false none of them is added,
  // and the rest of the list is still parsed.
  bool room_for(int64_t more, int32_t pos) {
    if (count + more <= max_fixed_elements) return true;
    semantic_at(pos, msg_set_too_many, "\\x", "\\x", " ", " ", " ", static_cast<int32_t>(max_fixed_elements));
    return false;
  }

  st_state list_element() {
    // An operator token that consists of letters alone can be an element name, although set_name
    // refuses an operator token as the name of a set.
    const bool letters =
        t.kind == 'o' && t.len > 0 && std::all_of(t.word().begin(), t.word().end(), [](char ch) { return vxislt(ch); });
    if (t.kind == 'n' || t.kind == 'd' || letters) {
      int32_t valid = 0;
      vx::ftext reason(256);
      vxchname("set element", t.word(), 1, valid, reason, errmes);
      if (failed()) return st_state::done;
      if (!valid) syntax(msg_reason, "\\x", reason);
      // The name before the dash is in the list already, so a range adds the names after it, up to
      // and including this one.
      if (range) {
        expand_range(t.word());
      } else if (room_for(1, t.pos)) {
        add_element(t.word());
      }
      // Copied, because the next token overwrites t. It has to follow expand_range, which still
      // needs the earlier name.
      last = std::string(t.word());
      range = false;
      return st_state::after_element;
    }
    // "()" defines an empty set. After a comma, or once an element is in, a ")" here is an error.
    if (t.is_op(")") && count == 0 && !comma) {
      k.szub(n) = 0;
      return st_state::end;
    }
    return wrong(st_state::element);
  }

  // The range LAST - E2: the elements after LAST up to E2.
  void expand_range(std::string_view e2) {
    const std::string_view e1 = last;
    // Finds the common stem, then steps back over digits so that the numbers stay whole. IND10 and
    // IND15 agree in four characters, "IND1"; stepping back leaves the stem "IND" and the numbers
    // 10 and 15.
    std::size_t p = 0;
    while (p < e1.size() && p < e2.size() && e1[p] == e2[p]) ++p;
    while (p > 0 && vxisdg(e1[p - 1])) --p;
    if (p == 0) {
      semantic_at(dash_pos, msg_no_stem);
      return;
    }
    // One name ends where the stem does, as in IND - IND5, so it has no number to start or stop
    // at.
    if (p == e1.size() || p == e2.size()) {
      semantic_at(dash_pos, msg_no_digit, msg_before_after);
      return;
    }
    const std::string_view d1 = e1.substr(p), d2 = e2.substr(p);
    const auto digits = [](std::string_view d) {
      return std::all_of(d.begin(), d.end(), [](char ch) { return vxisdg(ch); });
    };
    if (!digits(d1) || !digits(d2)) {
      semantic_at(dash_pos, msg_only_digits, msg_before_after);
      return;
    }
    // Both ends must fit an int32_t; digits_value returns -1 for a larger one.
    const int64_t top = std::numeric_limits<int32_t>::max();
    const int64_t x1 = digits_value(d1, top), x2 = digits_value(d2, top);
    if (x1 < 0 || x2 < 0) {
      semantic_at(dash_pos, msg_too_large);
      return;
    }
    // Equal numbers are refused too, so a valid range adds at least one name.
    if (x1 >= x2) {
      semantic_at(dash_pos, msg_less, msg_less2);
      return;
    }
    const std::size_t l1 = d1.size(), l2 = d2.size();
    // Numbers of equal width always match, such as 08 - 12. A shorter first number is allowed when
    // neither has a leading zero, such as 8 - 12, or when it is the single digit 0. So 08 - 112
    // and 8 - 012 fail.
    const bool match = l1 == l2 || (l1 < l2 && d2[0] != '0' && (d1[0] != '0' || l1 == 1));
    const std::string s(e1.substr(0, p));
    if (!match) {
      semantic_at(dash_pos, msg_digits);
      // Builds the forms that would have matched. For IND08 - IND112 it offers 'IND8 - IND112' or
      // 'IND008 - IND112', the second padded with zeros to the width of the larger number.
      const std::string n1 = vx::itoa(x1), n2 = vx::itoa(x2);
      std::string line = "   Expected '" + s + n1 + " - " + s + n2 + "'";
      if (n1.size() < n2.size())
        line += " or '" + s + std::string(n2.size() - n1.size(), '0') + n1 + " - " + s + n2 + "'";
      say("%s", "\\x", "\\x", line.substr(0, 75));
      return;
    }
    // The difference is the number of new names, since the first name of the range is counted
    // already.
    if (!room_for(x2 - x1, dash_pos)) return;
    for (int64_t x = x1 + 1; x <= x2 && !failed(); ++x) {
      std::string num = vx::itoa(x);
      // Equal widths keep their zeros: IND08 - IND11 adds IND09, IND10 and IND11. With 8 - 12 the
      // numbers are written as they are: 9, 10, 11, 12.
      if (l1 == l2 && num.size() < l1) num.insert(0, l1 - num.size(), '0');
      add_element(s + num);
    }
  }

  st_state after_element() {
    if (t.is_op(",")) {
      comma = true;
      return st_state::element;
    }
    if (t.is_op("-")) {
      // The next name is the end of a range, and list_element passes it to expand_range.
      range = true;
      dash_pos = t.pos;
      return st_state::element;
    }
    if (t.is_op(")")) {
      k.szub(n) = static_cast<int32_t>(count);
      // A correct list without commas holds a single name or numbers that only rise on one stem,
      // so no name can repeat and the records need not be read back.
      if (comma) duplicates();
      return st_state::end;
    }
    return wrong(st_state::after_element);
  }

  // The names were written to el2un and not kept, so they are read back from the records after
  // tpei(). Only the first pair found is reported, with both positions in the list.
  void duplicates() {
    vx::TextArr names;
    const int32_t m = static_cast<int32_t>(count);
    if (const int32_t status = names.allocate(m, name_len); status != 0) {
      vxaerr(5014, errmes);
      return;
    }
    for (int32_t j = 1; j <= m && !failed(); ++j) zpgtrc(el2un(), tpei() + j, names(j), errmes);
    int32_t found = 0, firstpos = 0, duppos = 0;
    if (!failed()) vxcda("first", m, names, 1, found, firstpos, duppos, errmes);
    if (!failed() && found) semantic(msg_duplicate, msg_duplicate2, "\\x", names(firstpos), " ", " ", firstpos, duppos);
  }

  // --- Intertemporal elements ---------------------------------------------

  st_state stem_word() {
    if (t.kind != 'n') return wrong(st_state::stem);
    std::string_view w = t.word();
    // The report is made and the cut stem is used from here on, so the comparison of the two stems
    // works on at most max_stem characters.
    if (w.size() > max_stem) {
      syntax(msg_stem_long, msg_stem_long2, " ", max_stem);
      w = w.substr(0, max_stem);
    }
    if (element == 1)
      stem = std::string(w);
    else if (!iccheq(w, stem))
      semantic(msg_set_stems);
    return st_state::open_bracket;
  }

  st_state open_bracket() {
    if (!t.is_op("[")) return wrong(st_state::open_bracket);
    // Each element has brackets of its own, so nothing from the first may affect the second.
    sign = 1;
    minus_read = int_read = coef_read = false;
    return st_state::in_bracket;
  }

  // base() and offset() return references to the start fields for the first element and to the end
  // fields for the second. The same bracket code thus fills either end, and element must be right
  // before they are used.
  int32_t& base() { return element == 1 ? r.iscn : r.iecn; }
  int32_t& offset() { return element == 1 ? r.isin : r.iein; }

  st_state in_bracket() {
    // A coefficient can only come first in the brackets. Forms such as [N], [N+3], [N-3], [5] and
    // [-5] pass through here, with a second visit for what follows a sign.
    if (t.kind == 'n' && !coef_read && !minus_read && !int_read) {
      base_coefficient();
      // Set even when the name was not accepted, so that the rest of the brackets is read as
      // usual.
      coef_read = true;
      return st_state::close_bracket;
    }
    if (t.is_op("-") && !int_read && !minus_read) {
      sign = -1;
      minus_read = true;
      return st_state::in_bracket;
    }
    if (t.kind == 'd' && !int_read) {
      const int64_t v = digits_value(t.word(), std::numeric_limits<int32_t>::max());
      if (v < 0) semantic(msg_too_large);
      // A number that is too large has been reported and counts as 0 here. The value is never
      // above the int32_t maximum, so changing its sign cannot overflow.
      offset() = sign * static_cast<int32_t>(std::max<int64_t>(v, 0));
      // Base 0 stands for a plain integer without a coefficient; zpsst starts the field at -1.
      if (!coef_read) base() = 0;
      int_read = true;
      return st_state::close_bracket;
    }
    return wrong(st_state::in_bracket);
  }

  void base_coefficient() {
    int32_t found = 0, number = 0;
    char kind = ' ', postsim = ' ';
    zpsmcv(t.word(), found, kind, number, c.numcs, c.csnam, c.numvc, c.vcnam, postsim, errmes);
    if (failed()) return;
    if (kind == 'c') {
      // A Postsim coefficient is refused in an ordinary statement, and the base keeps its earlier
      // value.
      if (zpsdec::st.currentpostsim == 'n' && postsim == 'y') {
        semantic(msg_postsim_coef, msg_set_postsim2, "\\x", c.csnam(number));
        return;
      }
      base() = number;
      // Right for [N] with nothing after it; an integer that follows replaces the 0.
      offset() = 0;
      size_coefficient_rules(number);
    } else if (kind == 'v') {
      semantic(msg_set_variable);
    } else {
      semantic(msg_set_unknown_coef);
    }
  }

  st_state close_bracket() {
    if (t.is_op("]")) return st_state::after_it_element;
    // A sign is accepted only while no integer has been read, so [5+1] and [N+1+2] are refused.
    if ((t.is_op("+") || t.is_op("-")) && !int_read) {
      sign = t.is_op("+") ? 1 : -1;
      // Remembering the "-" keeps in_bracket from taking a second one.
      minus_read = minus_read || t.is_op("-");
      return st_state::in_bracket;
    }
    return wrong(st_state::close_bracket);
  }

  st_state after_it_element() {
    // There are at most two elements, so a dash after the second is an error.
    if (t.is_op("-") && element == 1) {
      element = 2;
      return st_state::stem;
    }
    if (t.is_op(")")) {
      it_elements_done();
      return st_state::end;
    }
    return wrong(st_state::after_it_element);
  }

  void it_elements_done() {
    // A single element is a range whose end equals its start.
    if (element == 1) {
      r.iecn = r.iscn;
      r.iein = r.isin;
    }
    // After an error the bases or offsets may not have been set, so nothing is derived from them.
    if (!good()) return;
    // Both ends count: p[0] - p[10] gives 10 - 0 + 1 = 11. The sum is done in 64 bits because two
    // 32-bit offsets can lie further apart than 32 bits hold.
    const int64_t number = int64_t{r.iein} - r.isin + 1;
    // With the same base at both ends the base cancels out: p[N+1] - p[N+5] has 5 elements
    // whatever N is. Only then does the number above mean the size.
    const bool fixed = r.iscn == r.iecn;
    if (fixed && number > max_fixed_elements) {
      semantic(msg_set_too_many, "\\x", "\\x", " ", " ", " ", static_cast<int32_t>(max_fixed_elements));
      return;
    }
    // Clamped below because the end may come before the start. Above, the limit test covers fixed
    // sets, and the other sets do not use this value.
    const auto n32 = static_cast<int32_t>(std::max<int64_t>(number, std::numeric_limits<int32_t>::min()));
    // A plain SIZE was given, so the elements must be fixed and their number must equal it.
    if (r.szst == 'f') {
      if (!fixed)
        semantic(msg_not_fixed, msg_not_fixed2);
      else if (number != k.szub(n))
        semantic(msg_count_size, msg_count_size2, "\\x", " ", " ", " ", n32, k.szub(n));
    } else if (fixed) {
      // The count is known although no plain SIZE was given, so the size becomes fixed. A MAXIMUM
      // SIZE must then equal the count exactly; being larger is not enough.
      r.szst = 'f';
      if (!maximum)
        k.szub(n) = n32;
      else if (number != k.szub(n))
        semantic(msg_maximum, msg_maximum2, msg_maximum3, " ", " ", " ", n32, k.szub(n));
    } else {
      // The bases differ, so the number of elements depends on coefficient values and cannot be
      // known here.
      r.szst = 'i';
    }
    k.stelst(n).set("i");
    r.istm = stem;
  }

  // --- After "=" ----------------------------------------------------------

  // Appends ITEM to the expression; beyond the limit the statement fails
  // once and no more items are kept.
  void push(int32_t item) {
    // Stopping at the limit bounds what store_expression has to save; the caller still parses on
    // to the end of the statement.
    if (static_cast<int32_t>(items.size()) < max_expression_items) {
      items.push_back(item);
      return;
    }
    if (!items_reported) semantic(msg_too_many_items, msg_too_many_items2, "\\x", " ", " ", " ", max_expression_items);
    items_reported = true;
  }

  void push_quoted() {
    if (static_cast<int32_t>(quoted.size()) >= max_expression_items) {
      if (!quoted_reported)
        semantic(msg_too_many_quoted, msg_too_many_quoted2, "\\x", " ", " ", " ", max_expression_items);
      quoted_reported = true;
      return;
    }
    // Must come before the push below, which uses the new size as the name's place, counted from
    // 1. The second quoted name gets the item -(singletonbase + 2).
    quoted.emplace_back(t.word().substr(0, quoted_keep));
    push(-(zgbas1::singletonbase + static_cast<int32_t>(quoted.size())));
  }

  // Gives the number of the set that the current token names, or 0. Callers test failed() first
  // and then guard every table access with a number above 0.
  int32_t look_up_set() {
    int32_t setno = 0;
    vx::Arr1<int32_t> none;
    zpsmst(t.word(), t.pos, k.mmnst, k.numst, k.stnm, 0, 0, 1, none, zpsdec::st.rdlno, unit(),
           zpsdec::st.currentpostsim, setno, ctx, errmes);
    return setno;
  }

  // Needs a set number above 0. Status "u" means that the element names are not known, so an
  // expression could not be built from them.
  void unknown_elements_rule(int32_t set) {
    if (vx::same(k.stelst(set), "u"))
      semantic(msg_expr_unknown, msg_unknown_elements2, "\\x", "element names.", name(set));
  }
  void intertemporal_rule(int32_t set) {
    if (vx::same(k.sttp(set), "i")) semantic(msg_expr_it, msg_expr_it2);
  }

  st_state first_set() {
    // A quoted element name cannot be part of an equality, a product or a ranking, so it starts an
    // expression at once.
    if (t.kind == 'q') {
      r.defkind = 'e';
      push_quoted();
      return st_state::set_operator;
    }
    if (t.kind != 'n') return wrong(st_state::first_set);
    first = look_up_set();
    if (failed()) return st_state::done;
    vx::token p;
    if (!peek(p)) return st_state::done;
    // An operator after the name makes this an expression, and the set becomes its first item. For
    // ";", x or RANKED the number stays in first and after_first picks the form.
    if (operator_item(p) != 0) {
      r.defkind = 'e';
      if (first > 0) {
        unknown_elements_rule(first);
        intertemporal_rule(first);
      }
      // Pushed even when it is 0, so the items keep the shape of the statement; an expression with
      // an unknown set is not stored while vxok is 0.
      push(first);
      return st_state::set_operator;
    }
    return st_state::after_first;
  }

  st_state after_first() {
    if (t.is_op(";")) {
      // Has to run first: end_of_statement looks at the status that equality sets and adds the
      // subset pairs it leaves in implied.
      equality();
      return end_of_statement();
    }
    const bool product = t.is_word("x"), ranked = t.is_word("RANKED");
    if (!product && !ranked) return wrong(st_state::after_first);
    r.defkind = product ? 'p' : 'r';
    if (ranked && first > 0 && vx::same(k.stelst(first), "u"))
      semantic(msg_rank_unknown, msg_rank_unknown2, "\\x", "union/intersect/prod/complement/ranked ",
               "have element names.", name(first));
    // These forms take no intertemporal set on the right, and the next test refuses the qualifier
    // on the left.
    if (first > 0 && vx::same(k.sttp(first), "i")) semantic(msg_it_other, msg_it_other2);
    if (qualified && intertemporal()) semantic(msg_qual_other, msg_it_other2);
    return product ? st_state::second_set : st_state::direction;
  }

  void equality() {
    r.defkind = '=';
    const int32_t s = first;
    if (s > 0) {
      if (vx::same(k.sttp(s), "i")) {
        // An intertemporal set can be copied only when a qualifier is written out, and that
        // qualifier must be NON_INTERTEMPORAL.
        if (!qualified)
          semantic(msg_eq_qual, msg_eq_qual2, msg_eq_qual3);
        else if (intertemporal())
          semantic(msg_eq_it, msg_eq_it2, "\\x", "\"SET (INTERTEMPORAL) set1 = set2 ;\"");
      }
      if (vx::same(k.stelst(s), "u")) semantic(msg_eq_unknown, msg_unknown_elements2, "\\x", "element names.", name(s));
    }
    // Below here S is used as a table index, and it can be 0 after an error.
    if (!good() || failed()) return;
    r.szst = '?';
    k.szub(n) = k.szub(s);
    k.stelst(n).set("=");
    // Known names are copied record by record to the records after tpei(), so the new set owns its
    // own run of names. enter() counts them in later.
    if (vx::same(k.stelst(s), "f")) {
      k.stelst(n).set("f");
      k.elad(n) = tpei() + 1;
      vx::ftext el(name_len);
      for (int32_t j = 0; j < k.szub(s) && !failed(); ++j) {
        zpgtrc(el2un(), k.elad(s) + j, el, errmes);
        if (!failed()) zpptrc(el2un(), k.elad(n) + j, el, errmes);
      }
    }
    // The same negative code in both base fields marks the kind of definition, and the offset
    // fields hold the source set. Being negative, the code is skipped by the test for coefficients
    // in memory.
    r.iscn = r.iecn = def_equal;
    r.isin = r.iein = s;
    // Sets of the same kind with the same elements are subsets of each other, so both directions
    // are recorded.
    if (vx::same(k.sttp(s), k.sttp(n))) {
      implied = {{s, n}, {n, s}};
      r.sskind = 'e';
    }
  }

  st_state second_set() {
    if (t.kind != 'n') return wrong(st_state::second_set);
    if (r.defkind != 'p') {
      own_error = true;
      vx::parser_interr(errmes, "E-Expect set product in STATE 43", zpsst_name);
      return st_state::done;
    }
    second = look_up_set();
    if (failed()) return st_state::done;
    product();
    return st_state::end;
  }

  void product() {
    const int32_t a = first, b = second;
    // When a set was not found its number is 0, so the sizes may be read only if no error has come
    // up.
    if (good()) {
      r.szst = 'p';
      // Sets of 3 and 4 elements give 12. The product is formed in 64 bits, since two int32_t
      // sizes can go beyond 32 bits. With fixed elements the names must be written, so the lower
      // limit applies.
      const int64_t size = int64_t{k.szub(a)} * k.szub(b);
      const bool fixed = vx::same(k.stelst(a), "f") && vx::same(k.stelst(b), "f");
      if (size > (fixed ? max_fixed_elements : int64_t{std::numeric_limits<int32_t>::max()})) {
        semantic(msg_set_too_many, "\\x", "\\x", " ", " ", " ", static_cast<int32_t>(max_fixed_elements));
      } else {
        k.szub(n) = static_cast<int32_t>(size);
        if (fixed) {
          k.stelst(n).set("f");
          k.elad(n) = tpei() + 1;
          int32_t ok = 0, num1 = 0, num2 = 0;
          vx::ftext bad1(name_len), bad2(name_len);
          zgelpr(el2un(), kxinc3::st.mmel, kxinc3::st.stel, k.stnm(a), k.stnm(b), k.stnm(n), k.elad(a), k.elad(b),
                 k.elad(n), k.szub(a), k.szub(b), ok, bad1, bad2, num1, num2, errmes);
          if (failed()) return;
          // ok is 0 when no name could be made for some pair; the message gives that pair by name
          // and by number.
          if (!ok) semantic(msg_product, msg_product2, msg_product3, bad1, bad2, " ", num1, num2);
        } else {
          // One factor without element names leaves the product without them as well.
          const bool unknown = vx::same(k.stelst(a), "u") || vx::same(k.stelst(b), "u");
          k.stelst(n).set(unknown ? "u" : "p");
        }
        k.sttp(n).set("n");
      }
    }
    r.iscn = r.iecn = def_product;
    r.isin = a;
    r.iein = b;
  }

  st_state direction() {
    if (!t.is_word("UP") && !t.is_word("DOWN")) return wrong(st_state::direction);
    down = t.is_word("DOWN");
    return st_state::by;
  }

  st_state by_word() {
    int32_t stop = 0;
    zpsxw(t.word(), t.kind, zpsdec::st.rdlno, t.pos, "BY", unit(), stop, ctx, errmes);
    return stop ? st_state::done : st_state::ranking;
  }

  // The set of the one argument of coefficient or variable NUMBER.
  static int32_t argument_set(const vx::Arr1<int32_t>& nind, const vx::Arr1<int32_t>& stn, int32_t number) {
    // STN lists the argument sets of all coefficients or variables one after another, so the entry
    // wanted follows those of the earlier numbers. With 2, 0 and 1 arguments, number 3 is at 1 + 2
    // + 0 = 3. This is meant for a NUMBER with exactly one argument; past the end it gives 0.
    int64_t at = 1;
    for (int32_t j = 1; j < number; ++j) at += nind(j);
    return at <= stn.size() ? stn(at) : 0;
  }

  st_state ranking() {
    if (t.kind != 'n') return wrong(st_state::ranking);
    int32_t found = 0, number = 0;
    char kind = ' ', postsim = ' ';
    zpsmcv(t.word(), found, kind, number, c.numcs, c.csnam, c.numvc, c.vcnam, postsim, errmes);
    if (failed()) return st_state::done;
    const int32_t s = first;
    if (kind == 'c') {
      if (zpsdec::st.currentpostsim == 'n' && postsim == 'y') {
        semantic(msg_postsim_coef, msg_set_postsim2, "\\x", c.csnam(number));
      } else {
        if (!vx::same(c.cstp(number), "r")) semantic(msg_rank_real, msg_rank_real2, "\\x", c.csnam(number));
        // Tested before argument_set is called, which would otherwise give the set of some other
        // argument.
        if (c.csnind(number) != 1) {
          semantic(msg_rank_args, msg_rank_args2, "\\x", " ", " ", " ", c.csnind(number));
        } else if (s > 0 && argument_set(c.csnind, c.csstn, number) != s) {
          semantic(msg_rank_range, "\\x", "\\x", "over the set", name(s));
        }
      }
    } else if (kind == 'v') {
      // A variable can rank a set only in a Postsim statement, whereas a coefficient can do so
      // elsewhere too.
      if (zpsdec::st.currentpostsim == 'n') {
        semantic(msg_rank_postsim_var, msg_rank_postsim_var2, "\\x", c.vcnam(number));
      } else if (c.vcnind(number) != 1) {
        semantic(msg_rank_var_args, msg_rank_var_args2, "\\x", " ", " ", " ", c.vcnind(number));
      } else if (s > 0 && argument_set(c.vcnind, c.vcstn, number) != s) {
        semantic(msg_rank_var_range, "\\x", "\\x", "over the set", name(s));
      }
    } else {
      semantic(msg_rank_unknown_cv);
    }
    if (failed()) return st_state::done;
    r.iscn = r.iecn = def_ranked;
    r.isin = s;
    // The sign tells the two apart: coefficient 7 is stored as 7, variable 7 as -7, and 0 means
    // neither was found.
    r.iein = kind == 'c' ? number : kind == 'v' ? -number : 0;
    // For a ranked set this field holds the direction and not an element stem.
    r.istm = down ? "d" : "u";
    if (good()) {
      r.szst = '?';
      k.szub(n) = k.szub(s);
      k.stelst(n).set("R");
      // Ranking changes the order but not the elements, so each set is a subset of the other.
      implied = {{s, n}, {n, s}};
      r.sskind = 'e';
    }
    return st_state::end;
  }

  // After an operand: ";" ends the statement, anything else must be an
  // operator or ")".
  st_state after_operand() {
    // The ";" is only peeked at and read again by the end state. It is accepted with brackets
    // still open; end_of_statement reports those.
    vx::token p;
    if (!peek(p)) return st_state::done;
    return p.is_op(";") ? st_state::end : st_state::set_operator;
  }

  st_state operand() {
    if (t.is_op("(")) {
      r.defkind = 'e';
      push(item_open);
      // Counted even when push() had no room, so the bracket check stays right for an expression
      // that is too long.
      ++depth;
      return st_state::operand;
    }
    r.defkind = 'e';
    if (t.kind == 'q') {
      push_quoted();
      return after_operand();
    }
    if (t.kind != 'n') return wrong(st_state::operand);
    const int32_t s = look_up_set();
    if (failed()) return st_state::done;
    // Looked at before the push, because a complement is recognised by the ";" right after this
    // set.
    vx::token p;
    if (!peek(p)) return st_state::done;
    if (s > 0) {
      intertemporal_rule(s);
      // True for exactly "set1 = set2 - set3 ;" with two non-intertemporal sets, where the element
      // names of set2 are known. Two items are stored at this point, set2 and the minus; this set
      // will be the third.
      const bool relative = items.size() == 2 && items[0] > 0 && items[1] == item_minus && p.is_op(";") &&
                            vx::same(k.sttp(items[0]), "n") && vx::same(k.sttp(s), "n") &&
                            !vx::same(k.stelst(items[0]), "u");
      // This is the one form in which a set with unknown element names may appear. Elsewhere the
      // rule in the other branch reports it.
      if (relative && vx::same(k.stelst(s), "u")) {
        complement = true;
        r.isin = items[0];
        r.iein = s;
      } else {
        unknown_elements_rule(s);
      }
    }
    push(s);
    return p.is_op(";") ? st_state::end : st_state::set_operator;
  }

  st_state set_operator() {
    if (t.is_op(")")) {
      push(item_close);
      // A ")" without an open bracket is reported and depth stays at 0, so a later "(" is still
      // matched correctly.
      if (depth == 0)
        syntax(msg_reason, "\\x", msg_no_open);
      else
        --depth;
      // After ")" there may be an operator, another ")" or the ";".
      return after_operand();
    }
    if (const int32_t op = operator_item(t); op != 0) {
      push(op);
      return st_state::operand;
    }
    return wrong(st_state::set_operator);
  }

  // --- The end of the statement --------------------------------------------

  st_state end() {
    if (!t.is_op(";")) return wrong(st_state::end);
    return end_of_statement();
  }

  st_state end_of_statement() {
    // The order matters from here on: the checks come first, then the expression is stored, then
    // the subset pairs, and last enter(). Each of these steps can clear the way for the next or
    // stop it.
    if (depth > 0) {
      syntax(msg_bracket);
      if (failed()) return st_state::done;
    }
    // Intertemporal sets need fixed or intertemporal elements.
    if (intertemporal() && good() && !vx::same(k.stelst(n), "=")) {
      const char es = k.stelst(n).first();
      // Accepted are a fixed size with fixed or intertemporal elements, and size status 'i' with
      // intertemporal elements. Sets defined by equality were left out above.
      const bool fits = (r.szst == 'f' && (es == 'f' || es == 'i')) || (r.szst == 'i' && es == 'i');
      if (!fits) {
        semantic(msg_it_rule, msg_it_rule2, msg_it_rule3);
        if (!failed()) vxmanref::manreftt("vxk2.3.1", " ", errmes);
      }
    }
    // The coefficients of the definition must be in memory.
    if (good()) {
      // Zero and the negative definition codes are passed over, so this looks at the size
      // coefficient and at the bases of the intertemporal elements.
      for (const int32_t cf : {r.szcn, r.iscn, r.iecn})
        if (cf > 0 && cf <= c.numcs && c.csow(cf) != 0)
          semantic(msg_memory, msg_memory2, "\\x", c.csnam(cf), "in the definition of");
    }
    if (failed()) return st_state::done;
    // Evaluating or checking the expression can turn up new errors, which is why good() is tested
    // again before the pairs are added.
    if (r.defkind == 'e' && good()) store_expression();
    if (failed()) return st_state::done;
    if (good())
      for (const auto& [small, big] : implied) add_subset(small, big);
    if (failed()) return st_state::done;
    // Called for a wrong statement too, when it checks the counts and enters nothing.
    enter();
    return st_state::done;
  }

  void add_subset(int32_t small, int32_t big) {
    if (failed() || !good()) return;
    // Room for both tables is asked for before either count is raised, so a failure here leaves
    // the counts as they were.
    incpar(k.numig + 1, k.mmnig, "MMNIG", errmes);
    if (failed()) return;
    incpar(k.numss + 1, k.mmnss, "MMNSS", errmes);
    if (failed()) return;
    // Every subset pair also takes an entry of type "ss" in igtp, so numig and numss rise
    // together.
    k.igtp(++k.numig).set("ss");
    ++k.numss;
    k.ssltsn(k.numss) = small;
    k.ssbgsn(k.numss) = big;
    r.nssnew = k.numss;
  }

  // Grows ARRAY (capacity DIM) through GROW so that it holds NEED.
  bool room(int64_t need, int32_t dim, void (*grow)(int32_t, fstr)) {
    // Must come before anything is written beyond DIM. With growth set, a need of 300 leads to a
    // request for 600, which leaves space for later expressions.
    if (need <= dim) return true;
    const int64_t want = growth ? 2 * need : need;
    grow(static_cast<int32_t>(want), errmes);
    return !failed();
  }

  void store_expression() {
    zgbas1::state& z = zgbas1::st;
    // The items of all sets lie in one array in the order of the sets, so the new ones start after
    // the sum of the earlier counts. With counts 5, 0 and 3 the sum is 8 and the first new item
    // goes to place 9. Quoted names are kept in the same way.
    int64_t before = 0, before_q = 0;
    for (int32_t s = 1; s <= k.numst; ++s) {
      before += z.ntermssetexp(s);
      before_q += z.numsetsingleton(s);
    }
    const auto ni = static_cast<int32_t>(items.size()), nq = static_cast<int32_t>(quoted.size());
    if (!room(before + ni, z.dimsetexparray, zgbas1::zgrasetexparray)) return;
    if (!room(before_q + nq, z.dimsetsingletonarray, zgbas1::zgrasetsingletonarray)) return;
    // Set only once both arrays have room, since later statements add up these counts to find
    // their own place.
    z.ntermssetexp(n) = ni;
    z.numsetsingleton(n) = nq;
    for (int32_t j = 0; j < ni; ++j) z.setexparray(before + 1 + j) = items[static_cast<std::size_t>(j)];
    for (int32_t j = 0; j < nq; ++j)
      z.setsingletonarray(before_q + 1 + j)
          .set(std::string_view(quoted[static_cast<std::size_t>(j)]).substr(0, name_len));
    // The status for an expression that cannot be worked out yet; evaluate() replaces it when the
    // elements of all the sets are fixed.
    r.szst = 'e';
    k.stelst(n).set("E");
    r.iscn = r.iecn = def_expression;
    // Brackets, operators and quoted names do not count against this; the sets in the expression
    // decide.
    const bool fixed = std::all_of(items.begin(), items.end(),
                                   [this](int32_t item) { return item <= 0 || vx::same(k.stelst(item), "f"); });
    // Comes after the items are stored, because zgstexp is given the set number and not the items.
    if (fixed) evaluate();
    if (failed() || !good()) return;
    // Comes after the evaluation, so that an expression that failed there adds no subset pairs.
    implied_subsets();
    r.nssnew = k.numss;
    r.sskind = 'e';
  }

  void evaluate() {
    r.szst = 'f';
    k.stelst(n).set("f");
    // The first free record; enter() sets the same value again and then counts the records.
    k.elad(n) = tpei() + 1;
    // Tells zgstexp where in the statement its errors belong and which routine reports them.
    const vx::statement_site site{ctx.extras,    zpsdec::st.rdlno, t.pos,
                                  ctx.statement, ctx.lastpos,      vx::parser_semantic_report};
    int32_t doneok = 0, size = 0;
    vx::ftext errortype(20);
    zgstexp("zp", n, k.mmnst, n, k.szub, k.elad, k.stelst, k.stnm, el2un(), 1, 0, unit(), site, doneok, errortype, size,
            errmes);
    // The size stays 0 when the evaluation did not succeed.
    if (!failed() && doneok) k.szub(n) = size;
  }

  void implied_subsets() {
    std::vector<int32_t> sets, ops;
    for (const int32_t item : items) {
      if (item > 0) sets.push_back(item);
      // Relies on the operator codes being consecutive, -3 to -7. The brackets lie above that
      // range and the quoted names are meant to lie below it.
      if (item <= item_union && item >= item_backslash) ops.push_back(item);
    }
    // True as well when there is no operator at all, so "set1 = (set2)" takes the first branch and
    // records set2 as a subset of set1.
    const auto all = [&ops](std::initializer_list<int32_t> codes) {
      return std::all_of(ops.begin(), ops.end(),
                         [codes](int32_t op) { return std::find(codes.begin(), codes.end(), op) != codes.end(); });
    };
    // In a pure union every set named is contained in the result, whatever the brackets. Quoted
    // names are not sets and add no pair.
    if (all({item_union, item_plus})) {
      for (const int32_t s : sets) add_subset(s, n);
    } else if (all({item_intersect})) {
      for (const int32_t s : sets) add_subset(n, s);
    } else if (!items.empty() && items.back() > 0) {
      // With mixed operators only the last operand gives a sure relation, and only when it is a
      // set outside brackets: in "(A + B) INTERSECT C" the result lies within C. This rests on
      // operators being applied from left to right.
      const int32_t s = items.back();
      int32_t op = 0;
      // Starts just before the last operand and stops at the first operator met, which is the one
      // that joins this operand to the rest.
      for (auto it = items.rbegin() + 1; it != items.rend() && op == 0; ++it)
        if (*it <= item_union && *it >= item_backslash) op = *it;
      if (op == item_intersect) add_subset(n, s);
      if (op == item_union || op == item_plus) add_subset(s, n);
    }
    // For a plain difference of two operands the result lies within the first, so that pair can be
    // recorded too.
    if (items.size() == 3 && items[0] > 0 && (items[1] == item_minus || items[1] == item_backslash)) {
      const int32_t a = items[0], b = items[2];
      // "-" demands that the second set is a known subset of the first, while "\" does not. A
      // quoted name has a negative item and is not tested here.
      if (items[1] == item_minus && b > 0) {
        // Work space for zpsmis, which looks for the relation through the recorded subset pairs.
        std::vector<int32_t> chain(static_cast<std::size_t>(std::max(set_min_chain, k.numss)));
        int32_t found = 0, chain_depth = 0;
        zpsmis(b, a, zpsdec::st.currentpostsim == 'n', k.mmnss, k.numss, k.ssltsn, k.ssbgsn, found, chain_depth,
               static_cast<int32_t>(chain.size()), set_chain_name, 0, chain, errmes);
        if (failed()) return;
        if (!found) semantic(msg_not_subset, "\\x", "\\x", name(b), name(a));
      }
      if (good()) add_subset(n, a);
    }
  }

  void enter() {
    if (good()) {
      // From here on the set exists for lookups. The new numst equals n, as nothing else has
      // raised it since zpsst picked the slot.
      r.newset = ++k.numst;
      if (k.szub(n) < 0) k.szub(n) = 0;
      // Takes szub records for the set. With tpei() at 40 and size 3 the set gets records 41 to 43
      // and tpei() becomes 43. Fixed names have been written there already; for intertemporal
      // elements this parser only sets the space aside.
      if (vx::same(k.stelst(n), "f") || (intertemporal() && zgprei::st.prelimsets() == 0)) {
        k.elad(n) = tpei() + 1;
        tpei() += k.szub(n);
      }
      // Replaces the expression codes that store_expression has just set, and marks the element
      // names as unknown.
      if (complement) {
        r.sskind = 'C';
        r.iscn = r.iecn = def_complement;
        k.stelst(n).set("u");
      }
      return;
    }
    // A rejected statement must leave the counts as it found them, or the tables would hold
    // entries for a set that does not exist.
    if (k.numst != numst0 || k.numss != numss0 || k.numig != numig0) {
      own_error = true;
      vx::parser_interr(errmes, "E-Must not increase NUMST/SS/IG if VXOK is false", zpsst_name);
    }
  }

  // --- The loop -------------------------------------------------------------

  // States whose routine explains a token that does not fit by itself.
  static bool explains_itself(st_state s) {
    // Error and end-of-file tokens go on to these states, whose helper routines report them.
    // wrong() has no text for them and would raise an internal error.
    return s == st_state::elements_word || s == st_state::location || s == st_state::by;
  }

  st_state step(st_state s) {
    switch (s) {
      case st_state::name:
        return set_name();
      case st_state::qualifier:
        return qualifier();
      case st_state::qualifier_close:
        // Back to the name state, now with qualified set, so that only a name is accepted.
        if (t.is_op(")")) return st_state::name;
        return wrong(s);
      case st_state::after_name:
        return after_name();
      case st_state::size:
        return size();
      case st_state::after_size:
        return after_size();
      case st_state::size_coef:
        return size_coef();
      case st_state::elements_word:
        return elements_word();
      case st_state::location:
        return location();
      case st_state::element:
        return list_element();
      case st_state::after_element:
        return after_element();
      case st_state::stem:
        return stem_word();
      case st_state::open_bracket:
        return open_bracket();
      case st_state::in_bracket:
        return in_bracket();
      case st_state::close_bracket:
        return close_bracket();
      case st_state::after_it_element:
        return after_it_element();
      case st_state::first_set:
        return first_set();
      case st_state::after_first:
        return after_first();
      case st_state::second_set:
        return second_set();
      case st_state::direction:
        return direction();
      case st_state::by:
        return by_word();
      case st_state::ranking:
        return ranking();
      case st_state::operand:
        return operand();
      case st_state::set_operator:
        return set_operator();
      case st_state::end:
        return end();
      default:
        // The loop in run() stops at done, so this catches a state that was added to the enum but
        // not here.
        own_error = true;
        vx::parser_interr(errmes, "E-Unexpected state", zpsst_name);
        return st_state::done;
    }
  }

  void run() {
    st_state s = st_state::name;
    while (s != st_state::done && !failed()) {
      if (reread) {
        vx::next_token(ctx, t, errmes);
        if (failed()) return;
      }
      // Put back before the step, so that a state which hands its token on can set it to false.
      reread = true;
      // Noted for the caller in whatever state the end of the file comes.
      if (t.kind == 'f') r.eofflag = 1;
      if ((t.kind == 'e' || t.kind == 'f') && !explains_itself(s)) {
        s = wrong(s);
        continue;
      }
      s = step(s);
    }
    // A statement that ended early has not been through enter(), so its check of the counts is
    // made here. With vxok at 0 a second call changes no table.
    if (!failed() && !good()) enter();
  }
};

}  // namespace

void zpsst(set_results& r, int32_t numfl, int32_t growth, const vx::statement_context& ctx, fstr errmes) {
  kxinc5::state& k = kxinc5::st;
  zgbas1::state& z = zgbas1::st;
  // The slot is used before numst is raised; a statement that fails leaves it to the next one.
  const int32_t n = k.numst + 1;
  // The two count arrays are not grown here, so they must already reach set N before anything is
  // written to them.
  if (z.dimntermssetexp < n) {
    vxto2i("NUMST=%i, DimNTermsSetExp=%i", "\\x", k.numst, z.dimntermssetexp, errmes);
    // With fewer than two entries there is none before the last, and a blank is shown.
    const std::string_view before = k.numig > 1 ? std::string_view(k.igtp(k.numig - 1)) : std::string_view(" ");
    vxtog("t", 0, "NUMIG=%i, statement before the last: %t", "\\x", "\\x", before, " ", " ", k.numig, 0, 0.0f, 0.0f,
          errmes);
    vx::parser_interr(errmes, "E-DimNTermsSetExp is too small", zpsst_name);
    return;
  }
  if (z.dimnumsetsingleton < n) {
    vx::parser_interr(errmes, "E-DimNumSetSingleton is too small", zpsst_name);
    return;
  }
  // Zero unless the set is defined by an expression; store_expression adds up these counts for all
  // earlier sets.
  z.ntermssetexp(n) = 0;
  z.numsetsingleton(n) = 0;
  r.eofflag = r.newset = r.elfn = r.szcn = r.isin = r.iein = r.condflag = 0;
  r.szst = 'u';
  r.elhd.fill();
  // No base yet: 0 would mean a plain integer and a positive number a coefficient.
  r.iscn = r.iecn = -1;
  r.istm.fill();
  r.defkind = ' ';
  // A rejected statement may have left its name, label or size in this same slot, so every field
  // is set anew.
  k.stnm(n).fill();
  k.elad(n) = 0;
  k.szub(n) = 0;
  k.stelst(n).set("u");
  k.stlb(n).fill();
  k.sttp(n).set("n");
  set_parser p(r, numfl, growth, ctx, errmes);
  p.n = n;
  // Taken before run(), which may raise them.
  p.numst0 = k.numst;
  p.numss0 = k.numss;
  p.numig0 = k.numig;
  p.run();
  // Adds this routine's name to an error that came from a called routine; an internal error raised
  // here carries the name already.
  if (!p.own_error) vx::passup(errmes, zpsst_name);
}
