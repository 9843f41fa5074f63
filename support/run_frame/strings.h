// String utilities on fixed-width, blank-padded texts (numbers as text and
// text as numbers: run_frame/number_text.h).
// Character classes and letter case use fixed ASCII tables, never the locale.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace vx {
constexpr bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_letter(char c) { return is_lower(c) || is_upper(c); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr char to_upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char to_lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char swap_case(char c) { return is_lower(c) ? to_upper(c) : is_upper(c) ? to_lower(c) : c; }
}  // namespace vx

// Significant length: position of the last non-blank; 1 for an all-blank
// text, 0 for a text of length 0.
int32_t zpsll(std::string_view text);

// Converts the letters of text to upper case (type "UPPER"/"upper") or lower
// case ("LOWER"/"lower").
void zptrcs(vx::fstr text, std::string_view type, vx::fstr errmes);

// Letter case swapped; other characters unchanged.
char chcs1(char c);
void chcs(std::string_view text, vx::fstr result, vx::fstr errmes);

// Equality ignoring letter case; texts of different declared lengths are
// unequal.
bool iccheq(std::string_view a, std::string_view b);
// equal is 1 when the two texts are equal ignoring letter case and trailing
// blanks (leading blanks count), else 0.  Two all-blank texts are equal; an
// all-blank text never equals a one-character word.  ERRMES is not changed.
void icceq2(std::string_view a, std::string_view b, int32_t& equal, vx::fstr errmes);

int32_t vxisdg(char c);
int32_t vxislt(char c);

// First name of list(first .. first+number-1) equal to name ignoring letter
// case and trailing blanks.
void gicfd(std::string_view name, int32_t listsize, const vx::TextArr& list, int32_t first, int32_t number,
           int32_t& found, int32_t& position, vx::fstr errmes);
// First position of array(first .. first+number-1) holding value.
void iarfd(int32_t value, int32_t arraysize, const vx::Arr1<int32_t>& array, int32_t first, int32_t number,
           int32_t& found, int32_t& position, vx::fstr errmes);
// Position of the last occurrence of pattern in text (overlaps count).
void vxfplc(std::string_view text, std::string_view pattern, int32_t& found, int32_t& position, vx::fstr errmes);

// Next word of line at or after start.  Blanks and tabs separate words;
// with sepflag not 0 every character of separators is a word by itself;
// with quoteflag not 0 a word beginning with a double quote runs to the
// next double quote (an unmatched quote is shown and gives found 0).
void vxgnw3(std::string_view line, int32_t start, int32_t sepflag, std::string_view separators, int32_t quoteflag,
            int32_t& found, int32_t& wordstart, int32_t& wordend, vx::fstr errmes);
void vxgnwl(std::string_view line, int32_t start, int32_t& found, int32_t& wordstart, int32_t& wordend,
            vx::fstr errmes);
void vxgnw2(std::string_view line, int32_t start, int32_t sepflag, std::string_view separators, int32_t& found,
            int32_t& wordstart, int32_t& wordend, vx::fstr errmes);
// Positions of the n-th word of text, words separated by blanks only.
void cmsubw(std::string_view text, int32_t n, int32_t& found, int32_t& wordstart, int32_t& wordend, vx::fstr errmes);
// Removes a "!" comment from line in place ("!!" stands for one "!") and
// gives the length of what remains.
void vxisex(vx::fstr line, int32_t& length, vx::fstr errmes);

// The characters of stored statement s of the Command-file store from its
// position p to its end (consumed statements read alike).
void cmrfpc(int32_t s, int32_t p, vx::fstr result, int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm,
            const vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen, vx::fstr errmes);
// Matches a word against a prototype word ("*", "...", or alternatives
// separated by "|", unique abbreviations accepted, letter case ignored).
void cmmat(std::string_view word, std::string_view proto, int32_t& matched, vx::fstr match, int32_t& matchlen,
           vx::fstr errmes);
// Validity of a name of the given kind ("set", "coefficient", ...).
void vxchname(std::string_view kind, std::string_view name, int32_t checkchars, int32_t& valid, vx::fstr reason,
              vx::fstr errmes);
// The argument text of a header or coefficient, such as (COM,REG), into
// sech; pos is its length.
void vxses2(int32_t ndim, std::string_view sep, const vx::FixArr1<int32_t, 7>& sets,
            const vx::FixArr1<int32_t, 7>& elements, int32_t nsets, const vx::TextArr& setnames,
            const vx::TextArr& setstatus, const vx::Arr1<int32_t>& elad, int32_t nelements, const vx::TextArr& elnames,
            vx::fstr sech, int32_t& pos, vx::fstr errmes);

// Control characters (code below 32, or 127) of instr not in kept become
// repchar and are counted; characters in blanks become blanks.
void vxrmcc2(std::string_view instr, std::string_view blanks, std::string_view kept, char repchar,
             int32_t makeoutputstring, vx::fstr outstr, int32_t& found, int32_t& firstpos, int32_t& count,
             vx::fstr errmes);
void vxrmcc(std::string_view instr, std::string_view blanks, std::string_view kept, vx::fstr outstr, int32_t& found,
            int32_t& firstpos, vx::fstr errmes);
// The name in double quotes (unchanged when already quoted).
void vxadqn(std::string_view name, vx::fstr output, vx::fstr errmes);
// Removes one pair of surrounding double quotes.
void vxomq(vx::fstr text, vx::fstr errmes);
// Replaces every inchar within the significant length by outchar.
void vxrcst(vx::fstr text, std::string_view inchar, std::string_view outchar, vx::fstr errmes);
// Copies the characters of text into array(used+1 ..).
void vxcsca(std::string_view text, int32_t capacity, std::string_view capname, vx::Arr1<char>& array, int32_t used,
            vx::fstr errmes);

// Sorts values(1..n) ascending (descending with desc not 0) with the
// permutation in index.
void vxqsort(int32_t n, int32_t desc, vx::Arr1<float>& values, vx::Arr1<int32_t>& index);
// Sorts a copy of values(1..n) into sorted.
void vxrank(int32_t n, int32_t desc, const vx::Arr1<float>& values, vx::Arr1<float>& sorted, vx::Arr1<int32_t>& index);
