// Token records: the stream of tokens in which an expression is kept, each
// token stored as one or more records of exactly four characters.  The
// first character of a token's first record is its kind code, the rest its
// payload: the decimal digits of an integer (a second record without code
// holds characters 3 to 6 of a longer one, the first ending in "*"), or a
// text, three characters a record, each further record "*" and the next
// three.  Operators take one record: code O and the name, or code X and
// the first three letters of one of 25 longer names.  An index or mapping
// with an offset is followed by an "o" record holding the offset.
//
// A record store is a direct-access file of 4-character records (UNIT > 0,
// record number = position) or an in-memory array REC (UNIT 0; elements of
// at least four characters, those after the fourth blank-filled on writing
// and ignored on reading) with capacity DIM.  Writers return the number of
// records they wrote (the caller's position moves on by it); readers are
// given the last readable position MAXPOS and return NEXTPOS.  Every error
// is an internal error.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// Encodes one token at STPOS.  TKINT is the payload of the integer types
// (rv ar vv ln st in el jn os i* j* ex df mp np), TKCHA2 (at most 128
// characters, its full length counted) that of the text types (op rc fn hd
// lg $p).  NREC0 is the number of records the token takes.  With COUNTONLY
// not 0 only NREC0 is worked out (0 for UNIT > 0) and nothing is written.
// With UNIT 0 STPOS must lie in 1..DIM + 1, and the token must fit in DIM
// (checked by incpar under DNAME).
void zpttk0(int32_t unit, int32_t dim, std::string_view dname, vx::TextArr& rec, int32_t stpos, std::string_view tktp,
            int32_t tkint, std::string_view tkcha2, int32_t& nrec0, int32_t countonly, vx::fstr errmes);
// zpttk0 with COUNTONLY 0.
void zpttk1(int32_t unit, int32_t dim, std::string_view dname, vx::TextArr& rec, int32_t stpos, std::string_view tktp,
            int32_t tkint, std::string_view tkcha2, int32_t& nrec0, vx::fstr errmes);
// The write with the capacity rule of the store named DNAME: "MMREC" (the
// parser's fixed array) is refused when full; "MMVESK" and "MMOESK" (the
// walker's stacks VESK and OESK of module zpstack, written there whatever
// REC is) grow to twice the need; any other array is the translator's.
void zpttk(int32_t unit, int32_t dim, std::string_view dname, vx::TextArr& rec, int32_t stpos, std::string_view tktp,
           int32_t tkint, std::string_view tkcha2, int32_t& nrec0, vx::fstr errmes);
// The tokens of one index argument: "in" (or "i*" with PTR not 0) carrying
// TKINT, or with OFFSET not 0 "jn" (or "j*") and an "os" token carrying
// OFFSET.  NREC is the number of records written in all.
void zptio(int32_t unit, int32_t dim, std::string_view dname, vx::TextArr& rec, int32_t stpos, int32_t ptr,
           int32_t tkint, int32_t offset, int32_t& nrec, vx::fstr errmes);
// The translator's writer for its other arrays; not to be called here.
void zpttk9(int32_t unit, int32_t dim, std::string_view dname, vx::TextArr& rec, int32_t stpos, std::string_view tktp,
            int32_t tkint, std::string_view tkcha2, int32_t& nrec0, vx::fstr errmes);

// Reads the token at STPOS, no record beyond MAXPOS (nor, with UNIT 0,
// beyond the array).  Codes J, j and n read as "in", "i*" and "mp" with the
// offset of their "o" record in TKOFF (0 for every other token).  An integer
// token gives TKINT and TKCHAL 1 and leaves TKCHA alone; a text token gives
// TKCHA and TKCHAL (three times the records joined) and TKINT 0; an
// operator also gives its full name in TKOP (6 characters).
void zpnxpt2(int32_t unit, int32_t dim, const vx::TextArr& rec, int32_t stpos, int32_t maxpos, int32_t& nextpos,
             vx::fstr tktp, int32_t& tkint, vx::fstr tkop, int32_t& tkoff, vx::fstr tkcha, int32_t& tkchal,
             vx::fstr errmes);
// zpnxpt2 with the integer forms of the operators renamed to their real
// forms: ISUM RSUM, IPROD RPROD, IMAXS MAXS, IMINS MINS, BICE BCE.
void zpnxpt(int32_t unit, int32_t dim, const vx::TextArr& rec, int32_t stpos, int32_t maxpos, int32_t& nextpos,
            vx::fstr tktp, int32_t& tkint, vx::fstr tkop, int32_t& tkoff, vx::fstr tkcha, int32_t& tkchal,
            vx::fstr errmes);
// The integer of the token whose first record CURCON is at STPOS, blanks
// ignored; NREC is 1 or 2.
void zpnxti(int32_t unit, int32_t dim, const vx::TextArr& rec, int32_t stpos, int32_t maxpos, std::string_view curcon,
            int32_t& tkint, int32_t& nrec, vx::fstr errmes);
// The text of the token whose first record CURCON is at STPOS, joined with
// its continuation records.
void zpnxtc(int32_t unit, int32_t dim, const vx::TextArr& rec, int32_t stpos, int32_t maxpos, std::string_view curcon,
            vx::fstr tkcha, int32_t& tkchal, int32_t& nrec, vx::fstr errmes);

// What zpnxt4 reads besides the token, and the tables it checks against.
struct token_arguments {
  // Quantifier operators: the index (negative for an index pointer), its
  // set, and 1 when a condition block follows.
  int32_t qindex = 0, qset = 0, qcond = 0;
  // Values (rv, vv, $p and index expressions "ie"): the arguments, each an
  // index "i", pointer "*" or element "e" (IEKIND, one character each) with
  // its number, offset, the element's set (0 for indices) and the number of
  // mappings applied to it; the mappings, NMAP in all, in MAPINT and MAPOFF.
  int32_t narg = 0, nmap = 0;
  vx::TextArr* iekind = nullptr;
  vx::Arr1<int32_t>*ieint = nullptr, *ieoff = nullptr, *elstn = nullptr, *argnmap = nullptr;
  int32_t mxmap = 0;
  std::string_view mxmap_name;
  vx::Arr1<int32_t>*mapint = nullptr, *mapoff = nullptr;
  // The numbers of arguments of the coefficients and of the variables, and
  // the set tables (number of sets, element status, sizes, names).
  const vx::Arr1<int32_t>*nargcs = nullptr, *nargvc = nullptr;
  int32_t numst = 0;
  const vx::TextArr* stelst = nullptr;
  const vx::Arr1<int32_t>* ssz = nullptr;
  const vx::TextArr* stnm = nullptr;
};

// What the token reader gives: the token, and A with the arguments and
// mappings of a value in the arrays here (room for MAX_ARGS arguments and
// MAX_MAPS mappings, MAP_ARRAY naming the mapping arrays in messages).  The
// caller gives A the tables to check against.  A points into the object,
// which is therefore never copied.
struct token_outputs {
  vx::ftext tktp{2}, tkop{6}, tkcha{128};
  int32_t tkint = 0, tkchal = 0;
  vx::TextArr iekind;
  vx::Arr1<int32_t> ieint, ieoff, elstn, argnmap, mapint, mapoff;
  token_arguments a;

  token_outputs(int32_t max_args, int32_t max_maps, std::string_view map_array)
      : iekind(max_args, 1),
        ieint(max_args),
        ieoff(max_args),
        elstn(max_args),
        argnmap(max_args),
        mapint(max_maps),
        mapoff(max_maps) {
    a.iekind = &iekind;
    a.ieint = &ieint;
    a.ieoff = &ieoff;
    a.elstn = &elstn;
    a.argnmap = &argnmap;
    a.mxmap = max_maps;
    a.mxmap_name = map_array;
    a.mapint = &mapint;
    a.mapoff = &mapoff;
  }
  token_outputs(const token_outputs&) = delete;
  token_outputs& operator=(const token_outputs&) = delete;
};

// Reads a token with what belongs to it: a quantifier operator with its
// index and set (and whether a condition block follows), a value with its
// arguments.  An index, element or mapping read first is an index
// expression "ie" with one argument.  CALLER is "zepla" (elements of a set
// must be fixed) or "zgkx" (known; no index pointers outside quantifiers).
void zpnxt4(std::string_view caller, int32_t unit, int32_t dim, const vx::TextArr& rec, int32_t stpos, int32_t maxpos,
            int32_t& nextpos, vx::fstr tktp, int32_t& tkint, vx::fstr tkop, vx::fstr tkcha, int32_t& tkchal,
            token_arguments& a, vx::fstr errmes);
// zpnxt4 with the integer forms of the operators renamed as by zpnxpt.
void zpnxt3(std::string_view caller, int32_t unit, int32_t dim, const vx::TextArr& rec, int32_t stpos, int32_t maxpos,
            int32_t& nextpos, vx::fstr tktp, int32_t& tkint, vx::fstr tkop, vx::fstr tkcha, int32_t& tkchal,
            token_arguments& a, vx::fstr errmes);
// zpnxt3 for the translator's checks (CALLER "zepla").
void zpnxt2(int32_t unit, int32_t dim, const vx::TextArr& rec, int32_t stpos, int32_t maxpos, int32_t& nextpos,
            vx::fstr tktp, int32_t& tkint, vx::fstr tkop, vx::fstr tkcha, int32_t& tkchal, token_arguments& a,
            vx::fstr errmes);
