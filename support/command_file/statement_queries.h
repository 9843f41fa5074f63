// Queries on the statements of the Command file.
//
// Every setting taken from the Command file is read from the store of
// module vxcm through these routines.  A statement is found by its leading
// keywords (written in the stored spelling of its prototype, words
// separated by single blanks, and perhaps ending in "="), consumed so that
// it is found only once, and its value returned; a wrong value is shown with
// a "?" under its position in the statement.
//
// The store is passed as the six arguments MMCMCH, CMCH, MMCM, CMST, CMEN,
// NCM.  A statement position is 1-based within a statement (position p of
// statement i is cmch(|cmst(i)| + p - 1)); an absolute position is an index
// into cmch.  The queries change nothing but the sign of cmst entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// Finds and consumes the first unconsumed statement whose leading words are
// the words of keyword (equal ignoring case, whole words); istat is its
// number, or 0 when there is none.  A blank keyword finds the first
// unconsumed statement.
void cmgnck(std::string_view keyword, int32_t& istat, int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm,
            vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen, int32_t ncm);

// Word k+1 of statement istat counted from statement position start (a
// double-quoted word is one word), and in endpos the statement position just
// after it.  Too few words is an internal error.
void cmgnwc(vx::fstr word, int32_t istat, int32_t start, int32_t& endpos, int32_t k, int32_t mmcmch,
            const vx::Arr1<char>& cmch, int32_t mmcm, const vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen,
            int32_t ncm, vx::fstr errmes);

// The value of the statement made of keyword, its value as word number
// wordno, and ";".  type "c" text, "i" non-negative integer, "r" real.
// found 0 with text blank, integer -1 and real -1.0 when there is no such
// statement; a second such statement is an error.
void cmpsc(std::string_view keyword, std::string_view type, int32_t wordno, int32_t& found, vx::fstr textvalue,
           int32_t& intvalue, float& realvalue, int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm,
           vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen, int32_t ncm, vx::fstr errmes);

// A value chosen by its first character from the one-letter codes of
// letters (either letter case); choice is the letter as written in letters,
// unchanged when there is no statement.
void cmpsoc(std::string_view keyword, int32_t wordno, std::string_view letters, int32_t& found, char& choice,
            int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm, vx::Arr1<int32_t>& cmst,
            const vx::Arr1<int32_t>& cmen, int32_t ncm, vx::fstr errmes);

// A statement "keyword = yes ;" or "keyword = no ;" (by the first letter of
// the value): flag 1 or 0, and the yes or no message is shown.  A blank
// no-message is "Not " and the yes-message.  flag is unchanged when there is
// no statement.
void cmpyn(std::string_view keyword, int32_t& flag, std::string_view yesmessage, std::string_view nomessage,
           int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm, vx::Arr1<int32_t>& cmst,
           const vx::Arr1<int32_t>& cmen, int32_t ncm, vx::fstr errmes);

// Checks that word k+1 of statement istat from statement position start is
// the expected word (ignoring case and trailing blanks); endpos as cmgnwc.
void cmexwd(std::string_view expected, int32_t start, int32_t& endpos, int32_t k, int32_t istat, int32_t mmcmch,
            const vx::Arr1<char>& cmch, int32_t mmcm, const vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen,
            int32_t ncm, vx::fstr errmes);

// Shows statement istat with a "?" under absolute position pos and names a
// syntax ("sy") or semantic ("sm") error there.  Only reports: the caller
// sets ERRMES.
void cmsep(std::string_view type, int32_t istat, int32_t pos, int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm,
           const vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen, int32_t ncm, vx::fstr errmes);

namespace vx {
// The characters of stored statement istat from its statement position p to
// its end ("" for a statement number outside the store); a view into the
// store.
std::string_view cm_statement(int32_t istat, int32_t p, int32_t mmcmch, const Arr1<char>& cmch, int32_t mmcm,
                              const Arr1<int32_t>& cmst, const Arr1<int32_t>& cmen, int32_t ncm);
// The last consumed statement whose leading words are the words of keyword
// (as cmgnck finds them); 0 when there is none.
int32_t cm_consumed(std::string_view keyword, int32_t mmcmch, const Arr1<char>& cmch, int32_t mmcm,
                    const Arr1<int32_t>& cmst, const Arr1<int32_t>& cmen, int32_t ncm);
// The first blank-separated word of stored statement istat.
std::string_view cm_first_word(int32_t istat, int32_t mmcmch, const Arr1<char>& cmch, int32_t mmcm,
                               const Arr1<int32_t>& cmst, const Arr1<int32_t>& cmen, int32_t ncm);
// Clears the consumed mark of statement istat.
inline void cm_restore(int32_t istat, Arr1<int32_t>& cmst) {
  if (istat >= 1 && istat <= cmst.size() && cmst(istat) < 0) cmst(istat) = -cmst(istat);
}
}  // namespace vx
