/*
 * Fills in the element names of one set at a time, in the block of STEL that starts at the set's
 * ELAD. make_element_names picks the maker by the record's elst letter: names read from a file,
 * built from a stem, copied, or derived from other sets, an expression or a ranking. The makers
 * take sizes and addresses from kxinc5, so a set they draw on must have its own names in place
 * first. Needs are worked out in 64 bits and checked against STEL's room before names are stored.
 * Errors travel in errmes, which is tested after the calls. The closing functions tell whether a
 * set's names go back to the Auxiliary Table file alone.
 */
#include "statements/element_names.h"

#include <algorithm>
#include <span>
#include <string>

#include "command_file/zgbas1.h"
#include "header_arrays/model_records.h"
#include "manual_refs/vxmanref.h"
#include "model_tables/aux_open.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc4.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/pass_state.h"
#include "model_tables/psimmod2.h"
#include "model_tables/simres0.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/outside_input.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/work_arrays.h"
#include "statements/coefficient_values.h"
#include "statements/grow_arrays.h"
#include "statements/set_evaluation.h"
#include "statements/set_names.h"

namespace {

using vx::fstr;
// The helpers below share this one routine name in error traces, so a trace does not tell which of
// them failed; the error text does.
constexpr std::string_view element_names_name = "ZGST";

// STEL's room: its capacity, or what is allocated if that is less.
int64_t stel_room() { return std::min<int64_t>(kxinc3::st.mmel, kxinc3::st.stel.size()); }

// STEL holds at least NEEDED names (nothing for a need of 0 or less).
bool grow_stel(int64_t needed, fstr errmes) {
  // Callers pass a last position worked out in 64 bits; it is tested here before it is narrowed
  // for zgincp.
  if (needed > INT32_MAX) {
    vx::damaged_input(errmes, "E-Unexpected element positions", element_names_name);
    return false;
  }
  zgincp(static_cast<int32_t>(needed), kxinc3::st.mmel, "MMEL", errmes);
  return !vx::passup(errmes, element_names_name);
}

bool own_block_ok(int32_t setno, int64_t n, fstr errmes) {
  return vx::names_within(kxinc5::st.elad(setno), n, stel_room(), element_names_name, errmes);
}

// Intertemporal names: the stem, then the number, in brackets while the
// size leaves room for them.
void stem_names(const vx::set_record& r, int32_t setno, int32_t start, fstr errmes) {
  using kxinc5::st;
  // L is the length of the stem without trailing blanks, N the number of names to make.
  const std::string_view stem = r.istem.view();
  const int32_t l = zpsll(stem), n = st.ssz(setno);
  // A name has 12 characters. The stem and two brackets leave 10 - L for digits, so P10 - 1 is the
  // largest size that keeps the brackets: a stem of six letters gives 10000, hence up to 9999
  // names. It is 64 bits wide because a short stem takes it, and its multiple below, past the
  // range of int32_t.
  int64_t p10 = 1;
  for (int32_t k = 0; k < 10 - l; ++k) p10 *= 10;
  bool brackets = true;
  if (n > p10 - 1) {
    brackets = false;
    // Dropping the brackets frees two more digits. With a stem of six letters the limit rises from
    // 9999 to 999999, and beyond that the set is refused.
    if (n > p10 * 100 - 1) return vx::damaged_input(errmes, "E-ISTEM too long", element_names_name);
  }
  if (!grow_stel(int64_t{st.elad(setno)} + n - 1, errmes)) return;
  // Outside the preliminary pass no more than SZUB0 names are written, even if the set's size is
  // larger.
  const int32_t count = zgprei::st.prelimsets() ? n : std::min(n, r.szub0);
  if (count > 0 && !vx::names_within(st.elad(setno), 1, stel_room(), element_names_name, errmes)) return;
  vx::ftext digits(12);
  for (int32_t i = 0; i < count; ++i) {
    int32_t len = 0;
    vxaitc(start + i, digits, len, errmes);
    if (vx::passup(errmes, element_names_name)) return;
    tstlei(st.elad(setno) + i, kxinc3::st.mmel, "E 1 101", errmes);
    if (vx::passup(errmes, element_names_name)) return;
    std::string text(stem.substr(0, static_cast<std::size_t>(l)));
    const std::string_view number = digits.view().substr(0, static_cast<std::size_t>(len));
    if (brackets)
      text.append("[").append(number).append("]");
    else
      text.append(number);
    // With stem p and start 0 the first names are p[0] and p[1], or p0 and p1 without brackets.
    kxinc3::st.stel(st.elad(setno) + i).set(text);
  }
}

// The advice that follows a name refused in the strict style; the file on
// UNIT, which holds the name, is named.
void refuse_strict(int32_t unit, const char* line1, const char* line2, int32_t j, std::string_view el,
                   std::string_view ch, fstr errmes) {
  vxtog("t", 0, line1, line2, "\\x", el, ch, " ", j, 0, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, element_names_name)) return;
  vxtog("t", 0, "\\n If you wish to use this element name, add the statement",
        "\\n   \"set elements read style = flexible ;\" \\n%s", "\\x", " to your Command file.", " ", " ", 0, 0, 0.0f,
        0.0f, errmes);
  if (vx::passup(errmes, element_names_name)) return;
  vxmanref::manreftt("vxk2.4.6.9", "[See section 4.6.9 of VXK-2.]", errmes);
  if (vx::passup(errmes, element_names_name)) return;
  vxtun(unit);
  vx::fail(errmes, "E-Illegal element name (ZEPLA style)", element_names_name);
}

// One name read from the file on UNIT, checked: not blank and, in the
// strict style, a letter first and no blank or other character than the
// allowed ones.
bool name_ok(int32_t unit, std::string_view el, int32_t j, int32_t strict, fstr errmes) {
  // Tested ahead of the style, so a blank name is refused in the flexible style too.
  if (vx::rtrim(el).empty()) {
    vxtog("t", 0, "\\n  Element name number %i is all blanks.", "\\n  This is not allowed.", "\\x", " ", " ", " ", j, 0,
          0.0f, 0.0f, errmes);
    if (vx::passup(errmes, element_names_name)) return false;
    vxtun(unit);
    vx::fail(errmes, "E-One name blank", element_names_name);
    return false;
  }
  if (!strict) return true;
  const std::string_view shown = vx::rtrim(el);
  if (!vxislt(el[0])) {
    refuse_strict(unit, "\\n Element number %i \"%t\" does not begin with a letter.",
                  "\\n  This is normally not allowed.", j, shown, " ", errmes);
    return false;
  }
  constexpr std::string_view allowed = "abcdefghijklmnopqrstuvwxyz0123456789_@";
  const auto k = static_cast<std::size_t>(zpsll(el));
  // Trailing blanks are already cut off and a leading one fails the letter test above, so this
  // finds inner blanks, as in "ab cd". It comes before the loop so that a blank gets its own
  // message and not the one for a wrong character.
  if (shown.substr(0, k).find(' ') != std::string_view::npos) {
    refuse_strict(unit, "\\n Element number %i \"%t\" has a space in its name.",
                  "\\n  Normally characters must be letters, digits, \"_\" or \"@\".", j, shown, " ", errmes);
    return false;
  }
  for (std::size_t i = 0; i < k; ++i) {
    // Lowering the letter lets capitals pass against a list that holds small letters only.
    const char c = vx::to_lower(el[i]);
    if (allowed.find(c) != std::string_view::npos) continue;
    refuse_strict(unit, "\\n Element number %i \"%t\" contains character \"%t\".",
                  "\\n  Normally characters must be letters, digits, \"_\" or \"@\".", j, shown,
                  std::string_view(&c, 1), errmes);
    return false;
  }
  return true;
}

// Names read from the header of the current read file.  The count is
// compared before anything is read, so that the names of the sets after
// this one are never overwritten.
void file_names(const vx::set_record& r, int32_t setno, int32_t nfound, const vx::run_values& rv, fstr errmes) {
  using kxinc5::st;
  const int32_t n = st.ssz(setno);
  if (!zgprei::st.prelimsets() && nfound > r.szub0) {
    vxtog("t", 0, "\\n  At header '%s' expected at most %i", " names but found %i.", "\\x", r.stelhd, " ", " ", r.szub0,
          nfound, 0.0f, 0.0f, errmes);
    if (vx::passup(errmes, element_names_name)) return;
    vxtun(rv.rdun);
    return vx::fail(errmes, "E-Too many names", element_names_name);
  }
  // With szst 'e' the number of names in the file may differ from SSZ; for any other letter the
  // two must agree.
  if (r.szst != 'e' && n != nfound) {
    vxtog("t", 0, "\\n  At header '%s' expected %i", " names but found %i.", "\\x", r.stelhd, " ", " ", n, nfound, 0.0f,
          0.0f, errmes);
    if (vx::passup(errmes, element_names_name)) return;
    vxtun(rv.rdun);
    return vx::fail(errmes, "E-Unexpected number of names", element_names_name);
  }
  if (!grow_stel(int64_t{nfound} + st.elad(setno) - 1, errmes)) return;
  // The read stores NFOUND names while the loop below goes through N, so the block must hold the
  // larger number: N 5 and NFOUND 3 need room for 5.
  if (!own_block_ok(setno, std::max(n, nfound), errmes)) return;
  int32_t nread = 0, len = 0;
  vx::ftext longname(70);
  getcvn(rv.rdun, r.stelhd, kxinc3::st.stel, kxinc3::st.mmel, st.elad(setno), nread, len, longname, errmes);
  if (vx::passup(errmes, element_names_name)) return;
  // The read reports its own count, which must match the one that the room was checked for.
  tsteqi(nread, nfound, "E 1 642", errmes);
  if (vx::passup(errmes, element_names_name)) return;
  // A copy numbered from 1, so that the positions vxcda returns are the element numbers shown in
  // the message.
  vx::TextArr names(std::max(n, 1), 12);
  for (int32_t j = 1; j <= n; ++j) {
    const vx::fstr el = kxinc3::st.stel(st.elad(setno) + j - 1);
    // Names shorter than 12 characters in the file get the rest of their entry blanked, in STEL
    // itself: length 8 clears characters 9 to 12. Otherwise earlier contents could become part of
    // the name.
    if (len <= 11) el.sub(std::max(len, 0) + 1, 12).fill();
    if (!name_ok(rv.rdun, el, j, rv.sertab, errmes)) return;
    names(j).set(el);
  }
  int32_t found = 0, first = 0, dup = 0;
  vxcda("first", n, names, 1, found, first, dup, errmes);
  // Without a duplicate the work ends here; the rest only reports the pair.
  if (vx::passup(errmes, element_names_name) || !found) return;
  vxtog("t", 0, "\\n  Element numbers %i and %i are the same '%t' %s.", "\\n  This is not allowed.", "\\x",
        vx::rtrim(names(first)), "(ignoring case)", " ", first, dup, 0.0f, 0.0f, errmes);
  if (vx::passup(errmes, element_names_name)) return;
  vxtun(rv.rdun);
  vx::fail(errmes, "E-Duplicate names", element_names_name);
}

// A copy of set S; from an intertemporal set into a non-intertemporal one
// the brackets of the names are dropped (p[0] becomes p0).
void copied_names(int32_t setno, int32_t s, fstr errmes) {
  using kxinc5::st;
  vx::TextArr& stel = kxinc3::st.stel;
  const int32_t n = st.ssz(s);
  // The source block is checked as well as the set's own, since its address and size come from the
  // tables too.
  if (!vx::names_within(st.elad(s), n, stel_room(), element_names_name, errmes)) return;
  if (!grow_stel(int64_t{st.elad(setno)} + n - 1, errmes)) return;
  if (n > 0 && !own_block_ok(setno, 1, errmes)) return;
  // The first name decides for the whole set, because stem_names gives brackets to all names of a
  // set or to none.
  const bool strip = st.sttp(setno).first() == 'n' && st.sttp(s).first() == 'i' && n > 0 &&
                     stel(st.elad(s)).view().find('[') != std::string_view::npos;
  for (int32_t j = 1; j <= n; ++j) {
    tstlei(st.elad(setno) + j - 1, kxinc3::st.mmel, "E 1 106", errmes);
    if (vx::passup(errmes, element_names_name)) return;
    // Works on a copy, so the names of the source set keep their brackets.
    std::string el(stel(st.elad(s) + j - 1).view());
    if (strip) {
      for (const char c : {'[', ']'})
        if (const auto at = el.find(c); at != std::string::npos) el.erase(at, 1);
    }
    stel(st.elad(setno) + j - 1).set(el);
  }
}

void product_names(const vx::set_record& r, int32_t setno, fstr errmes) {
  using kxinc5::st;
  if (!grow_stel(int64_t{st.elad(setno)} + st.ssz(setno) - 1, errmes)) return;
  int32_t ok = 0, num1 = 0, num2 = 0;
  vx::ftext bad1(12), bad2(12);
  zgelpr(0, kxinc3::st.mmel, kxinc3::st.stel, st.stnm(r.opno1), st.stnm(r.opno2), st.stnm(setno), st.elad(r.opno1),
         st.elad(r.opno2), st.elad(setno), st.ssz(r.opno1), st.ssz(r.opno2), ok, bad1, bad2, num1, num2, errmes);
  // zgelpr reports a pair it cannot name through OK and not through errmes. BAD1, BAD2 and their
  // numbers then identify the two elements for the message.
  if (vx::passup(errmes, element_names_name) || ok) return;
  vxtog("t", 0, " Unable to allocate names for elements of Set product.",
        "\\n [Problem occurs with element \"%t\" (number %i) of first",
        "\\n   set, and element \"%t\" (number %i) of second set.]", vx::rtrim(bad1), vx::rtrim(bad2), " ", num1, num2,
        0.0f, 0.0f, errmes);
  if (vx::passup(errmes, element_names_name)) return;
  vx::fail(errmes, "E-Product not set up", element_names_name);
}

void condition_names(const vx::set_record& r, int32_t setno, fstr errmes) {
  using kxinc5::st;
  if (!r.setcnd) return vx::damaged_input(errmes, "E-Expect SETCND", element_names_name);
  int32_t b = 0;
  if (!vx::condition_map_ok(r.opno2, r.opno1, b, errmes)) return;
  const int32_t n = st.ssz(r.opno1);
  if (!vx::names_within(st.elad(r.opno1), n, stel_room(), element_names_name, errmes)) return;
  // K counts the names stored so far, so the subset's names lie close together whatever gaps the
  // map has.
  int32_t k = 0;
  for (int32_t i = 1; i <= n; ++i) {
    // A map entry of 0 or less leaves the element out; a positive one is a position in the set
    // OPNO1. For names a, b, c the entries 2, 0, 3 store b and c.
    const int32_t p = kxinc6::st.ssmp(b + i - 1);
    if (p <= 0) continue;
    if (p > n) return vx::damaged_input(errmes, "E-ELPOS problem", element_names_name);
    // The number of names is known only at the end of the map, so room is sought for one name at a
    // time, before it is stored.
    if (!grow_stel(int64_t{st.elad(setno)} + k, errmes) || !own_block_ok(setno, k + 1, errmes)) return;
    kxinc3::st.stel(st.elad(setno) + k).set(kxinc3::st.stel(st.elad(r.opno1) + p - 1));
    ++k;
  }
}

void expression_names(int32_t setno, fstr errmes) {
  using kxinc5::st;
  int32_t doneok = 0, size = 0;
  vx::ftext errortype(20);
  zgstexp("zg", setno, st.mmnst, st.numst, st.ssz, st.elad, st.stelst, st.stnm, 0, 1, 0, 0, vx::statement_site{},
          doneok, errortype, size, errmes);
  if (vx::passup(errmes, element_names_name)) return;
  // The evaluation must yield as many names as SSZ says, since the set's size was settled earlier.
  if (size != st.ssz(setno)) return vx::damaged_input(errmes, "E-Unexpected ThisSetSize", element_names_name);
  if (!doneok) vx::damaged_input(errmes, "E-Expect DoneOK true [2]", element_names_name);
}

void ranked_names(std::string_view caller, const vx::set_record& r, int32_t setno, fstr errmes) {
  using kxinc5::st;
  const int32_t ranked = r.isin, n = st.ssz(ranked);
  if (!grow_stel(int64_t{st.elad(setno)} + n, errmes)) return;
  // The sign of IEIN tells what to rank by: a positive value is a number in the coefficient
  // tables, a negative one a number in the variable tables. 0 points to neither.
  if (r.iein == 0) return vx::damaged_input(errmes, "E-Unexpected IEIN value for ranked set", element_names_name);
  const bool coefficient = r.iein > 0;
  // Widened before the sign is changed, because the lowest int32_t has no positive counterpart.
  const int64_t object = coefficient ? int64_t{r.iein} : -int64_t{r.iein};
  // CSPOS and VCWKST are subscripted only for callers other than "zg", so their sizes matter only
  // then.
  if (object > (coefficient ? kxinc1::st.numcs : kxinc1::st.numvc) ||
      (caller != "zg" && object > (coefficient ? kxinc1::st.cspos.size() : kxinc1::st.vcwkst.size())))
    return vx::damaged_input(errmes, "E-Unexpected IEIN", element_names_name);
  const auto obj = static_cast<int32_t>(object);
  vx::Arr1<float> own;
  vx::Arr1<float>* values = &kxinc4::st.rcmem;
  // For "zg" the values are fetched afresh into RCMEM, which is allocated for this set alone and
  // ranked directly. Other callers find the values already in memory.
  if (caller == "zg") {
    kxinc4::allrcm("?", std::max(n, 1), errmes);
    if (vx::passup(errmes, element_names_name)) return;
    const std::span<float> out(kxinc4::st.rcmem.data(), static_cast<std::size_t>(kxinc4::st.rcmem.size()));
    if (coefficient)
      ssctri(st.mmnst, st.ssz, obj, kxinc4::st.drcmem, out, 0, {}, errmes);
    else
      zgcuvtv("zg", "vcd", obj, 0, kxinc4::st.drcmem, out, 1, 0, {}, 1, errmes);
    if (vx::passup(errmes, element_names_name)) return;
  } else {
    std::span<float> run;
    const bool prelim = zgprei::st.prelim() != 0, ps2 = zgpostsim1::st.postsimpass2() != 0;
    if (coefficient) {
      if (!prelim && !ps2) return;  // no values to rank by: the names are left as they are
      // The preliminary pass is asked about first: it uses RCMEM, and only otherwise are the
      // values taken from RCMEMPS.
      const int32_t pos = kxinc1::st.cspos(obj);
      if (prelim ? !vx::memory_run(kxinc4::st.rcmem, kxinc4::st.drcmem, pos, n, "DRCMEM", "RCMEM", element_names_name,
                                   errmes, run)
                 : !vx::memory_run(psimmod2::st.rcmemps, psimmod2::st.drcmemps, pos, n, "DRCMEMPS", "RCMEMPS",
                                   element_names_name, errmes, run))
        return;
    } else if (!vx::memory_run(simres0::st.simres, simres0::st.dsmres, kxinc1::st.vcwkst(obj), n, "DSMRES", "SIMRES",
                               element_names_name, errmes, run)) {
      return;
    }
    // The values are a stretch inside a larger array, while zgstrnk takes an array of its own
    // numbered from 1; hence the copy.
    if (const int status = own.allocate(std::max(n, 1)); status != 0) {
      vxaerr(status, errmes);
      return peretm(element_names_name, errmes);
    }
    for (int32_t i = 1; i <= n; ++i) own(i) = vx::at1(run, i);
    values = &own;
  }
  const std::string_view dir = r.istem.view();
  // ISTEM holds the direction for a ranked set. The comparison covers all six characters, so the
  // padding blanks must be there.
  const bool down = dir == "d     ", up = dir == "u     ";
  if (!down && !up)
    return vx::damaged_input(errmes, "E-Unexpected ISTEM value for Set Ranked:" + std::string(dir), element_names_name);
  if (!vx::names_within(st.elad(ranked), n, stel_room(), element_names_name, errmes) || !own_block_ok(setno, n, errmes))
    return;
  // Both blocks were checked just above, because the ranking reads the names of one set and writes
  // them in order to the other. The second argument is 1 for down and 0 for up.
  zgstrnk(n, down ? 1 : 0, st.elad(ranked), st.elad(setno), kxinc3::st.mmel, kxinc3::st.stel, *values, errmes);
  vx::passup(errmes, element_names_name);
}

}  // namespace

namespace vx {

bool set_operand_ok(int32_t set, std::string_view field, fstr errmes) {
  using kxinc5::st;
  // The set number is tested first, so SSZ is not subscripted with an unknown one.
  if (kxinc5::known_set(set) && st.ssz(set) >= 0) return true;
  vx::damaged_input(errmes, "E-Unexpected " + std::string(field), element_names_name);
  return false;
}

bool condition_map_ok(int32_t subset, int32_t set, int32_t& b, fstr errmes) {
  using kxinc5::st;
  // The subset number must lie within both the count in use and the array as allocated.
  if (subset < 1 || subset > std::min<int64_t>(st.numss, st.ssmpst.size())) {
    vx::damaged_input(errmes, "E-Unexpected OPNO2", element_names_name);
    return false;
  }
  const int64_t start = st.ssmpst(subset);
  // The map needs one entry for each element of SET: start 11 with size 5 must have entries up to
  // 15.
  if (start <= 0 || start + st.ssz(set) - 1 > std::min<int64_t>(kxinc6::st.dssmp, kxinc6::st.ssmp.size())) {
    vx::damaged_input(errmes, "E-Unexpected SSMPST(OPNO2)", element_names_name);
    return false;
  }
  // B is set only on success; after a refusal it keeps the caller's value.
  b = static_cast<int32_t>(start);
  return true;
}

void make_element_names(std::string_view caller, int32_t setno, const set_record& r, int32_t start, int32_t nfound,
                        const run_values& rv, fstr errmes) {
  // Stored ahead of the switch, so a set without a numbered stem loses any earlier start value.
  kxinc5::st.stist(setno) = r.type == 'i' && r.elst == 'i' ? start : 0;
  switch (r.elst) {
    case 'r':
      if (r.type == 'n') file_names(r, setno, nfound, rv, errmes);
      return;
    case 'i':
      if (r.type == 'i') stem_names(r, setno, start, errmes);
      return;
    // The operands are checked before the maker runs, since it subscripts the set tables with
    // them.
    case '=':
      if (set_operand_ok(r.opno1, "OPNO1", errmes)) copied_names(setno, r.opno1, errmes);
      return;
    case 'p':
      if (set_operand_ok(r.opno1, "OPNO1", errmes) && set_operand_ok(r.opno2, "OPNO2", errmes))
        product_names(r, setno, errmes);
      return;
    case 'F':
      if (set_operand_ok(r.opno1, "OPNO1", errmes)) condition_names(r, setno, errmes);
      return;
    case 'E':
      return expression_names(setno, errmes);
    case 'R':
      if (set_operand_ok(r.isin, "ISIN", errmes)) ranked_names(caller, r, setno, errmes);
      return;
    default:
      return;  // fixed names are in place; unknown ones stay unknown
  }
}

}  // namespace vx

namespace {
bool names_from_table_at(int32_t s, int32_t depth) {
  // DEPTH stops expressions that refer to each other in a circle. A chain without repeats cannot
  // be longer than the number of sets, so going deeper gives false instead of endless recursion.
  const auto& x = zgbas1::st;
  if (s < 1 || s > x.tablesetexps || s > static_cast<int64_t>(x.tableelst.size()) || depth > x.tablesetexps)
    return false;
  const char elst = x.tableelst[static_cast<std::size_t>(s - 1)];
  if (elst == 'f') return true;
  if (elst != 'E' || s > x.ntermssetexp.size()) return false;
  // The terms of all expressions lie end to end, so those of set S follow the counts of the sets
  // before it: counts 0, 3, 2 put the terms of set 3 at 4 and 5.
  int64_t pos = 0;
  for (int32_t k = 1; k < s; ++k) pos += x.ntermssetexp(k);
  for (int32_t k = 1; k <= x.ntermssetexp(s); ++k) {
    if (pos + k > x.setexparray.size()) return false;
    const int32_t item = x.setexparray(pos + k);
    // Items below 1 are passed over. One operand set whose names come from elsewhere is enough for
    // false; an expression without terms gives true.
    if (item >= 1 && !names_from_table_at(item, depth + 1)) return false;
  }
  return true;
}
}  // namespace

bool vx::names_from_table(int32_t s) { return names_from_table_at(s, 0); }

void vx::say_names_from_table(int32_t s) {
  // Says nothing for a set whose names come from elsewhere, or when no file name is known for the
  // unit.
  if (!names_from_table(s)) return;
  std::string file;
  if (!vxfiles::name_of(vxauxunits::st.axt, file)) return;
  vxtowe("t", 0, "x",
         "  (The names of set '" + std::string(vx::rtrim(kxinc5::st.stnm(s))) +
             "' are those of the Auxiliary Table file.)");
  vxtowe("t", 0, "x", "  File is: " + std::string(vx::rtrim(file)));
}
