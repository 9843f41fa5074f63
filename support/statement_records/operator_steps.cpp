/*
 * Ranks operators, and copies, compares and searches runs of token records on the stacks of an
 * expression walker. The push is the one step that changes shared state: it writes into the stack
 * module, so TPOPSK must already point at the operator's slot when it is called. The comparison
 * and the search just read the record array they are given. Errors are left in ERRMES, and a
 * caller has to test it, because FOUND = 0 is also an ordinary answer.
 */
#include "statement_records/operator_steps.h"

#include <algorithm>
#include <string>

#include "run_frame/direct_records.h"
#include "run_frame/errors.h"
#include "run_frame/number_text.h"
#include "statement_records/lengths.h"
#include "statement_records/stack_groups.h"
#include "statement_records/token_records.h"
#include "statement_records/zpstack.h"

namespace {

struct precedence {
  std::string_view name;
  int32_t number;
};
// Names stand without padding because the lookup cuts the operator at its first blank and compares
// whole names. Equal numbers mean equal rank, as for * and / at 40.
constexpr precedence precedence_table[] = {
    {"^", 5},       {"RN", 10},     {"VN", 10},     {"RP", 20},     {"VP", 20},    {"*", 40},     {"/", 40},
    {"SM", 40},     {"R-", 60},     {"V-", 60},     {"R+", 70},     {"V+", 70},    {"LT", 72},    {"LE", 72},
    {"EQ", 72},     {"NE", 72},     {"GT", 72},     {"GE", 72},     {"NOT", 74},   {"AND", 76},   {"OR", 78},
    {"ECE", 80},    {"ESUM", 80},   {"EMAXS", 80},  {"EMINS", 80},  {"EPROD", 82}, {"RPROD", 88}, {"BCE", 90},
    {"RSUM", 90},   {"VSUM", 90},   {"VSU(", 90},   {"MAXS", 90},   {"MINS", 90},  {")", 100},    {"(", 102},
    {"ECOND", 105}, {"BCOND", 106}, {"EFARG", 111}, {"BFARG", 112}, {":=", 113},   {"EALL", 120}, {"ALL", 130},
    {"EEQ", 140},   {"EFM", 140},   {"EUD", 140},   {"BEQ", 150},   {"BFM", 150},  {"BUD", 150}};

// The first four characters of a stack record.
std::string_view head(std::string_view record) { return record.substr(0, 4); }

}  // namespace

int32_t zpprec(std::string_view tkop, vx::fstr errmes) {
  constexpr std::string_view name = "ZPPREC";
  const std::size_t blank = tkop.find(' ');
  // The blank marks the end of the name, so the padding is required: "ALL   " gives 3, while
  // "SUMSUM" has no blank, gives 0 and is refused.
  const std::size_t l = blank == std::string_view::npos ? 0 : blank;
  if (l < 1 || l > 5) {
    vx::interr(errmes, "E-Length error for '" + std::string(tkop) + "'", name);
    // This lies below all numbers in the table, so a caller that ignores ERRMES would take the
    // operator for the tightest one.
    return -1000;
  }
  for (const precedence& p : precedence_table)
    if (p.name == tkop.substr(0, l)) return p.number;
  vx::interr(errmes, "E-Unknown operator: " + std::string(tkop), name);
  return -1000;
}

void zppsop(int32_t unit, int32_t /*dim*/, const vx::TextArr& rec, int32_t stpos, int32_t endpos, vx::fstr errmes) {
  constexpr std::string_view name = "ZPPSOP";
  using zpstack::st;
  // ENDPOS is exclusive: 2 and 5 give n = 3, the records 2, 3 and 4. Equal positions push nothing
  // but still store a count of 0.
  const int32_t n = endpos - stpos;
  if (n < 0) return vx::interr(errmes, "E-Unexpected STPOS, ENDPOS", name);
  if (st.tpopsk < 1 || st.tpopsk > st.oelsk.size()) return vx::interr(errmes, "E-Unexpected TPOPSK", name);
  // Added in 64 bits, since a TPOESK close to INT32_MAX would overflow a 32-bit sum and slip past
  // the comparison.
  const int64_t need = int64_t{st.tpoesk} + n;
  if (need > st.mmoesk) {
    vxstk::grow(need, zpstack::zpaoek, name, errmes);
    if (vx::isE(errmes)) return;
  }
  vx::ftext record(4);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t pos = stpos + i - 1;
    if (unit > 0) {
      zpgtrc(unit, pos, record, errmes);
      if (vx::passup(errmes, name)) return;
    } else {
      if (pos < 1 || pos > rec.size()) return vx::interr(errmes, "E-Unexpected STPOS, ENDPOS", name);
      record = rec(pos);
    }
    st.oesk(st.tpoesk + i).set(record);
  }
  // Raised after the loop, so records copied before a failed read stay above the top and do not
  // count.
  st.tpoesk += n;
  st.oelsk(st.tpopsk) = n;
}

void zprwsc(int32_t /*dim*/, const vx::TextArr& rec, int32_t top, int32_t q, int32_t r, int32_t& found, int32_t& len,
            int32_t& s1, int32_t& s2, int32_t& s3, int32_t& s4, vx::fstr errmes) {
  constexpr std::string_view name = "ZPRWSC";
  found = 0;
  len = 0;
  if (top > rec.size() || q < 0 || r < 0 || int64_t{top} - q - r < 0)
    return vx::interr(errmes, "E-Unexpected TOP, Q, R", name);
  // The position of the ECOND that closes the block beginning at FIRST,
  // looked for up to LAST; 0 when there is none.
  auto block_end = [&](int32_t first, int32_t last) {
    // Counts nesting, so that an inner ECOND does not end the search: for XBCO XBCO C2 XECO XECO
    // from position 1 the answer is 5, not 4.
    int32_t depth = 0;
    for (int32_t p = first; p <= last; ++p) {
      const std::string_view h = head(rec(p));
      if (h == lengths::st.bcoop.view()) ++depth;
      if (h == lengths::st.ecoop.view() && --depth == 0) return p;
    }
    return 0;
  };
  // With top 9, q 4 and r 4 the lower operand takes records 2 to 5 and the upper one 6 to 9.
  s1 = top - q - r + 1;
  // The limit top - r keeps an unclosed lower block from being closed by an ECOND of the upper
  // operand.
  s2 = s1 <= top - r ? block_end(s1, top - r) : 0;
  if (s2 == 0) return vx::interr(errmes, "E-ECOND not found", name);
  s3 = top - r + 1;
  s4 = s3 <= top ? block_end(s3, top) : 0;
  if (s4 == 0) return vx::interr(errmes, "E-ECOND not found", name);
  if (s2 - s1 != s4 - s3) return;
  // S3 is S1 + q, so each record is compared with the one q places above it: 2, 3, 4 with 6, 7, 8.
  for (int32_t p = s1; p <= s2; ++p)
    if (head(rec(p)) != head(rec(p + q))) return;
  found = 1;
  len = s2 - s1 + 1;
}

void zprwis(int32_t dim, const vx::TextArr& rec, int32_t s, int32_t e, int32_t& found, vx::fstr errmes) {
  constexpr std::string_view name = "ZPRWIS";
  if (e < s) return vx::interr(errmes, "E-Unexpected BCE,ECO pos", name);
  found = 0;
  vx::ftext tktp(2), tkop(6), tkcha(128);
  int32_t tkint = 0, tkoff = 0, tkchal = 0, next = 0;
  // Goes from token to token, so S must be the first record of a token. Testing single records
  // instead could mistake text inside a token for the operator.
  for (int32_t pos = s; pos <= e; pos = next) {
    zpnxpt(0, dim, rec, pos, e, next, tktp, tkint, tkop, tkoff, tkcha, tkchal, errmes);
    if (vx::passup(errmes, name)) return;
    if (vx::rtrim(tktp.view()) == "op" && vx::rtrim(tkop.view()) == "IN") {
      found = 1;
      return;
    }
  }
}
