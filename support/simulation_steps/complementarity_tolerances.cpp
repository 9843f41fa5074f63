/*
 * Reads the tolerance statements in one pass per keyword, writing a named value straight into
 * kxcomp::st and holding the overall values in locals until the end. A table of letters records
 * which tolerance was set for which complementarity; it serves both the duplicate check and the
 * closing fill, which hands the overall values to whatever is still unset. An error returns at
 * once with ERRMES set and skips that fill, so entries no statement had reached keep their earlier
 * contents.
 */
#include "simulation_steps/complementarity_tolerances.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "command_file/statement_queries.h"
#include "model_tables/kxcomp.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"

namespace {

constexpr std::string_view zgcpbt_name = "ZGCPBT";
// 0.00002 in single precision (bits 0x37A7C5AC).
constexpr float default_tolerance = 0.00002f;

// Characters 4 to 23 of CPCHAR: the name of complementarity i.
std::string_view cpname(int32_t i) { return vx::rtrim(std::as_const(kxcomp::st.cpchar)(i).substr(3, 20)); }

// The values 1 and 2 double as row numbers of the table set in zgcpbt, so they can't be renumbered
// alone; both is 0 and is not used as a row.
enum kind { both = 0, expression = 1, variable = 2 };

// The store of the Command file, as the queries take it.
struct command_store {
  int32_t mmcmch;
  // The arrays are held by reference, so an object of this type must not outlive the arguments it
  // was built from.
  const vx::Arr1<char>& cmch;
  int32_t mmcm;
  vx::Arr1<int32_t>& cmst;
  const vx::Arr1<int32_t>& cmen;
  int32_t ncm;

  void mark(int32_t istat, int32_t p, vx::fstr errmes) const {
    // Turns a position within the statement into one in cmch, both counted from 1: a statement
    // starting at 36 with p = 29 gives 36 + 29 - 1 = 64. The sign of cmst is dropped because only
    // its magnitude is the start.
    const int32_t pos = std::abs(cmst(istat)) + p - 1;
    cmsep("sm", istat, pos, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  }
  // Word k+1 from statement position start; the statement position of its
  // first character in wordpos.
  bool word(int32_t istat, int32_t start, int32_t k, vx::ftext& w, int32_t& wordpos, int32_t& endpos,
            vx::fstr errmes) const {
    cmgnwc(w, istat, start, endpos, k, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
    if (vx::passup(errmes, zgcpbt_name)) return false;
    wordpos = endpos - zpsll(w.view());
    return true;
  }
};

// A Command-file error at statement position p of statement istat: the
// marker, the explanation and ERRMES.
void user_error(const command_store& s, int32_t istat, int32_t p, std::string_view line, std::string_view text,
                std::string_view message, vx::fstr errmes) {
  // ERRMES gets its message last, since the checks in between would take an earlier text for a
  // failure of the marker or the explanation.
  s.mark(istat, p, errmes);
  if (vx::passup(errmes, zgcpbt_name)) return;
  vxto1(line, text, 0, errmes);
  if (vx::passup(errmes, zgcpbt_name)) return;
  vx::fail(errmes, message, zgcpbt_name);
}

}  // namespace

void zgcpbt(int32_t iscmdf, int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm, vx::Arr1<int32_t>& cmst,
            const vx::Arr1<int32_t>& cmen, int32_t ncm, vx::fstr errmes) {
  using kxcomp::st;
  errmes.fill();
  const int32_t numcp = st.numcp;
  if (iscmdf == 0) {
    for (int32_t i = 1; i <= numcp; ++i) st.cpeactol(i) = st.cpbactol(i) = default_tolerance;
    return;
  }

  // Letters 1 expression, 2 variable, 3 both set: column numcp + 1 is the
  // overall triple.
  vx::Arr2<char> set;
  // All letters start as 'n'. With two complementarities, columns 1 and 2 are their own and column
  // 3 is the overall one; with none, column 1 is the overall one.
  if (const int status = set.allocate(3, numcp + 1, 'n')) {
    vxaerr(status == 1 ? 5014 : status, errmes);
    if (vx::isE(errmes)) peretm(zgcpbt_name, errmes);
    return;
  }
  const command_store s{mmcmch, cmch, mmcm, cmst, cmen, ncm};
  // The zeros are placeholders: eall and vall are either set by an overall statement or replaced
  // by tall before the fill.
  float tall = default_tolerance, eall = 0.0f, vall = 0.0f;

  struct keyword {
    std::string_view text, conflict;
    kind k;
  };
  static constexpr keyword keywords[] = {
      {"complementarity tolerance =", "tolerance", both},
      {"complementarity expression_tolerance =", "expression_tolerance", expression},
      {"complementarity variable_tolerance =", "variable_tolerance", variable},
  };
  for (const keyword& kw : keywords) {
    while (true) {
      // Each search starts again from 0, so the loop ends only because cmgnck does not hand out a
      // statement it has already delivered.
      int32_t istat = 0;
      cmgnck(kw.text, istat, mmcmch, cmch, mmcm, cmst, cmen, ncm);
      if (istat == 0) break;

      // Sized from the whole statement, so any single word of it fits.
      vx::ftext w(vx::cm_statement(istat, 1, mmcmch, cmch, mmcm, cmst, cmen, ncm).size() + 1);
      int32_t wordpos = 0, endpos = 0;
      // Skipping three words passes "complementarity", the keyword and "=", which leaves the
      // value.
      if (!s.word(istat, 1, 3, w, wordpos, endpos, errmes)) return;
      int32_t valid = 0;
      float value = 0.0f;
      vxchtr(w.view(), valid, value, errmes);
      if (vx::passup(errmes, zgcpbt_name)) return;
      if (!valid) {
        user_error(s, istat, wordpos, " Expected real value for complementarity tolerance", " ",
                   "E-real value complementarity tolerance not valid;", errmes);
        return;
      }

      // Continues from the end of the value: the next word is either the closing ";" or a name.
      if (!s.word(istat, endpos, 0, w, wordpos, endpos, errmes)) return;
      int32_t col = numcp + 1;
      if (vx::rtrim(w.view()) != ";") {
        col = 0;
        const std::string_view wanted = vx::rtrim(w.view());
        for (int32_t i = 1; i <= numcp && col == 0; ++i) {
          // Equal length is required as well, so a name that merely begins like another does not
          // match.
          const std::string_view n = cpname(i);
          if (n.size() == wanted.size() && iccheq(n, wanted)) col = i;
        }
        if (col == 0) {
          user_error(s, istat, wordpos, " Complementarity name \"%t\" not in model", wanted,
                     "E-Complementarity name not found", errmes);
          return;
        }
      }

      const bool overall = col == numcp + 1;
      // Only the same column is examined, so an overall value and a named one can stand side by
      // side. A statement for both tolerances clashes with any letter in its column, a single one
      // with its own row or row 3.
      const bool conflict = kw.k == both ? (set(1, col) == 'y' || set(2, col) == 'y' || set(3, col) == 'y')
                                         : (set(kw.k, col) == 'y' || set(3, col) == 'y');
      if (conflict) {
        std::string text(kw.conflict);
        if (!overall) text += " for complementarity " + std::string(cpname(col));
        // Cuts the inserted text to 50 characters. "tolerance for complementarity " takes 30 and
        // leaves room for a full 20-character name; with "expression_tolerance" only 9 characters
        // of the name remain.
        if (text.size() > 50) text.resize(50);
        user_error(s, istat, 1, " Complementarity %t has already been set.", text,
                   "E-conflict in setting complementarity tolerance", errmes);
        return;
      }
      if (kw.k == both) {
        set(1, col) = set(2, col) = set(3, col) = 'y';
        if (overall)
          tall = eall = vall = value;
        else
          st.cpeactol(col) = st.cpbactol(col) = value;
      } else {
        set(kw.k, col) = 'y';
        float& target = kw.k == expression ? (overall ? eall : st.cpeactol(col)) : (overall ? vall : st.cpbactol(col));
        target = value;
      }
    }
  }

  const int32_t all = numcp + 1;
  // An overall statement for one tolerance leaves the other at tall: with only an overall
  // expression_tolerance of 0.1, eall stays 0.1 and vall becomes 0.00002.
  if (set(1, all) != 'y' && set(3, all) != 'y') eall = tall;
  if (set(2, all) != 'y' && set(3, all) != 'y') vall = tall;
  // Each tolerance is filled separately. Given "expression_tolerance = 0.3 Comp_B" and an overall
  // tolerance of 0.002, Comp_B keeps 0.3 for the expression and takes 0.002 for the variable.
  for (int32_t i = 1; i <= numcp; ++i) {
    if (set(1, i) == 'n' && set(3, i) == 'n') st.cpeactol(i) = eall;
    if (set(2, i) == 'n' && set(3, i) == 'n') st.cpbactol(i) = vall;
  }
}
