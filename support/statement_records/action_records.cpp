/*
 * Appends st, ss and tr actions to a sequential file, one action for each call. A writer checks
 * its number against the tables it will index, writes the tag, then packs the fields into a buffer
 * that goes out as one data record. The order and width of the fields are the contract with the
 * readers, so a change here needs the same change there. Some checks run only after the tag is
 * out, so an error can leave a begun action behind. The complement search also relies on the
 * subset count in nssbfi, which must be set before the call.
 */
#include "statement_records/action_records.h"

#include <algorithm>
#include <string>
#include <vector>

#include "header_arrays/record_runs.h"
#include "run_frame/binary_fields.h"
#include "run_frame/errors.h"
#include "run_frame/number_text.h"
#include "statement_parser/zpsdec.h"
#include "statements/subset_chain.h"

using vx::fstr;

namespace {

// Also fills the header field of a subset record that has no header to carry.
constexpr std::string_view action_filpb = "    ";

// The definition codes of a set defined from other sets.
constexpr int32_t code_equal = -130, code_product = -140, code_condition = -200, code_ranked = -210,
                  code_expression = -150, code_complement = -100;

// A chain has at most one edge per declared subset; never less room than
// the fixed stack it replaces.
constexpr int32_t action_min_chain = 200;

// An empty text gives a blank, since front() on an empty view is undefined.
char action_record_letter(std::string_view s) { return s.empty() ? ' ' : s.front(); }

// Is N a number of the table (1 .. its size)?
bool action_in_table(int32_t n, int64_t size) { return n >= 1 && n <= size; }

}  // namespace

namespace vx {

bool write_action_record(int32_t unit, std::string_view bytes, std::string_view who, fstr errmes) {
  return runs::write(unit, bytes, who, errmes);
}

// The code takes two characters after the four blanks, so a tag record is 6 bytes long.
bool write_action_tag(int32_t unit, std::string_view actp, std::string_view who, fstr errmes) {
  recbuf r;
  r.text(action_filpb);
  r.text(actp, 2);
  return write_action_record(unit, r.bytes(), who, errmes);
}

}  // namespace vx

void zpcdst(int32_t unit, int32_t setno, char postsim, const vx::TextArr& stnm, const vx::Arr1<int32_t>& szub,
            const vx::TextArr& stelst, const vx::TextArr& sttp, char szst, int32_t elfn, std::string_view elhd,
            int32_t szcn, int32_t iscn, int32_t iecn, int32_t isin, int32_t iein, std::string_view istm, fstr errmes) {
  constexpr std::string_view name = "ZPCDST";
  // SETNO indexes all four tables, so the shortest sets the limit: with sizes 10, 10, 8 and 10,
  // set 9 is refused before the tag.
  if (!action_in_table(setno, std::min({stnm.size(), szub.size(), stelst.size(), sttp.size()})))
    return vx::interr(errmes, "E-Unexpected set number " + vx::itoa(setno), name);
  if (!vx::write_action_tag(unit, "st", name, errmes)) return;

  char kind = ' ';
  int32_t op1 = 0, op2 = 0, condition = 0;
  // Codes that differ define nothing: -130 with -140 keeps the blank kind and zero operands. Equal
  // codes outside the list, such as 0 and 0, end the same way in the default case.
  if (iscn == iecn) {
    switch (iscn) {
      case code_equal:
      case code_product:
        kind = iscn == code_equal ? '=' : 'p';
        op1 = isin;
        op2 = iein;
        break;
      // The kind stays blank for a condition; the flag 1 is what marks it.
      case code_condition:
        op1 = isin;
        op2 = iein;
        condition = 1;
        break;
      // The operands stay zero here and below, but ISIN and IEIN still reach the record in their
      // own fields.
      case code_ranked:
        kind = 'r';
        break;
      case code_expression:
        kind = 'e';
        break;
      // Shares the kind e with expressions; the -100 in both code fields keeps the two apart.
      case code_complement:
        if (action_record_letter(stelst(setno)) != 'u' || action_record_letter(sttp(setno)) != 'n')
          return vx::interr(errmes, "E-Expected simple KU set complement", name);
        kind = 'e';
        break;
      default:
        break;
    }
  }

  // ISIN and IEIN go before SZCN and the codes, unlike in the parameter list. The fields add up to
  // 75 bytes.
  vx::recbuf r;
  r.text(action_filpb);
  r.i32(setno);
  r.text(stnm(setno), 12);
  r.i32(szub(setno));
  r.text(sttp(setno), 1);
  r.text(std::string_view(&szst, 1));
  r.text(stelst(setno), 1);
  r.i32(elfn);
  r.text(elhd, 4);
  r.i32(isin);
  r.i32(iein);
  r.i32(szcn);
  r.i32(iscn);
  r.i32(iecn);
  r.text(istm, 6);
  r.text(std::string_view(&kind, 1));
  r.i32(op1);
  r.i32(op2);
  r.i32(condition);
  r.text(std::string_view(&postsim, 1));
  vx::write_action_record(unit, r.bytes(), name, errmes);
}

void zpcdss(int32_t unit, int32_t ssno, char postsim, const vx::Arr1<int32_t>& ssltsn, const vx::Arr1<int32_t>& ssbgsn,
            char kind, int32_t enfn, std::string_view enhd, int32_t iscn, int32_t iecn, int32_t isin, int32_t iein,
            const vx::TextArr& stnm, const vx::TextArr& sttp, const vx::TextArr& stelst, int32_t info, fstr errmes) {
  constexpr std::string_view name = "ZPCDSS";
  if (!action_in_table(ssno, std::min(ssltsn.size(), ssbgsn.size())))
    return vx::interr(errmes, "E-Unexpected subset number " + vx::itoa(ssno), name);
  const int32_t s = ssltsn(ssno), b = ssbgsn(ssno);
  const int64_t sets = std::min({stnm.size(), sttp.size(), stelst.size()});
  // Both numbers must be in range before the set tables are indexed. The message names the small
  // set when that one is out of range, otherwise the big one.
  if (!action_in_table(s, sets) || !action_in_table(b, sets))
    return vx::interr(errmes, "E-Unexpected set number " + vx::itoa(action_in_table(s, sets) ? b : s), name);
  const char stype = action_record_letter(sttp(s)), btype = action_record_letter(sttp(b));
  // Kind C passes the next test whatever the types; its own branch demands n for both, by then
  // after the tag.
  const bool both_n = stype == 'n' && btype == 'n', both_i = stype == 'i' && btype == 'i';
  // A relation between sets of different types has no subset record that
  // an executor could read: refused before the action is begun.
  if (kind != 'C' && !both_n && !both_i) return vx::interr(errmes, "E-Unexpected set types for subset", name);

  if (!vx::write_action_tag(unit, "ss", name, errmes)) return;
  // For intertemporal sets this is the one record that holds the kind, as their subset record has
  // no field for it.
  if (info) {
    vx::recbuf r;
    r.text(action_filpb);
    r.i32(ssno);
    r.text(std::string_view(&stype, 1));
    r.i32(s);
    r.text(std::string_view(&kind, 1));
    if (!vx::write_action_record(unit, r.bytes(), name, errmes)) return;
  }

  vx::recbuf r;
  r.text(action_filpb);
  if (kind == 'C') {
    if (action_record_letter(stelst(b)) == 'u' || action_record_letter(stelst(s)) != 'u' || !both_n)
      return vx::interr(errmes, "E-Expected special KUSimpleComplement case", name);
    if (iscn != code_complement || iecn != code_complement)
      return vx::interr(errmes, "E-Unexpected STISECN values", name);
    // The complement must be taken within the big set of this very subset; the error lands in
    // ERRMES and passup ends the call.
    tsteqi(isin, b, "E 1 765", errmes);
    if (vx::passup(errmes, name)) return;
    const int32_t removed = iein;
    const int32_t numss = nssbfi::st.nssbfi;
    // With 205 subsets the chain gets 205 places, with 9 it gets 200.
    std::vector<int32_t> chain(static_cast<std::size_t>(std::max(action_min_chain, numss)));
    int32_t found = 0, depth = 0;
    // The fourth argument is 1 for a main-part subset, which leaves post-simulation subsets out of
    // the search. Removing the big set itself is found with depth 0.
    zpsmis(removed, b, postsim == 'n' ? 1 : 0, numss, numss, ssltsn, ssbgsn, found, depth,
           static_cast<int32_t>(chain.size()), "DSSDEC declared locally in ZPCDSS", 0, chain, errmes);
    if (vx::passup(errmes, name)) return;
    if (!found) return vx::interr(errmes, "E-Not subset", name);
    r.i32(b);
    r.i32(removed);
    r.i32(depth);
    // Only the first DEPTH places hold subset numbers; the reader knows from DEPTH how many
    // follow.
    for (int32_t k = 0; k < depth; ++k) r.i32(chain[static_cast<std::size_t>(k)]);
    r.text(stnm(s), 12);
    r.text(stnm(b), 12);
    r.text(std::string_view(&postsim, 1));
  } else if (both_n) {
    // Any kind but n gets file 0 and a blank header, whatever the caller passed.
    const bool numbers = kind == 'n';
    r.i32(ssno);
    r.i32(s);
    r.i32(b);
    r.text(std::string_view(&kind, 1));
    r.i32(numbers ? enfn : 0);
    r.text(numbers ? enhd : action_filpb, 4);
    r.text(stnm(s), 12);
    r.text(stnm(b), 12);
    r.text(std::string_view(&postsim, 1));
  } else {
    // The record has one status letter for both sets, so they must agree on it.
    if (action_record_letter(stelst(s)) != action_record_letter(stelst(b)))
      return vx::interr(errmes, "E-Expected ELST equal", name);
    r.i32(ssno);
    r.i32(s);
    r.i32(b);
    r.text(stelst(s), 1);
    r.text(stnm(s), 12);
    r.text(stnm(b), 12);
    r.text(std::string_view(&postsim, 1));
  }
  vx::write_action_record(unit, r.bytes(), name, errmes);
}

void zpcdtr(int32_t unit, int32_t k, const vx::Arr1<int32_t>& trfln1, const vx::Arr1<int32_t>& trfln2,
            const vx::TextArr& trhd, const vx::TextArr& trifheaderexists, fstr errmes) {
  constexpr std::string_view name = "ZPCDTR";
  // K must fit the shortest of the four transfer tables, and the test comes before the tag so that
  // a bad number writes nothing.
  if (!action_in_table(k, std::min({trfln1.size(), trfln2.size(), trhd.size(), trifheaderexists.size()})))
    return vx::interr(errmes, "E-Unexpected transfer number " + vx::itoa(k), name);
  if (!vx::write_action_tag(unit, "tr", name, errmes)) return;
  vx::recbuf r;
  r.text(action_filpb);
  r.text(trhd(k), 4);
  r.i32(trfln1(k));
  r.i32(trfln2(k));
  r.text(trifheaderexists(k), 1);
  vx::write_action_record(unit, r.bytes(), name, errmes);
}
