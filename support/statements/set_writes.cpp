/*
 * Writes the element names of one set, or of all known sets of a pass, to an open unit. zgwse
 * checks the set and its status and then hands the names to the writer for the file's form. zgwase
 * walks through the sets, chooses for each a header that no other set has stored, and writes it
 * with putcv. Both stop at the first error, which is left in ERRMES with the routine's trace.
 */
#include "statements/set_writes.h"

#include <string>

#include "header_arrays/matrix_writers.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "statements/text_writes.h"
#include "text_data/string_lists.h"

void zgwse(std::string_view form, int32_t unit, int32_t setno, const vx::set_labels& labels, std::string_view header,
           std::string_view longname, vx::fstr errmes) {
  constexpr std::string_view name = "ZGWSE";
  if (!vx::set_in_tables(setno, labels, name, errmes)) return;
  // Read after the check above, because SETNO is used as an index here.
  const char status = labels.stelst(setno).front();
  if (status != 'k') return vx::interr(errmes, "E-Unexpected STELST " + std::string(1, status), name);
  const auto len = static_cast<int32_t>(labels.stel.elem_len());
  const auto mmel = static_cast<int32_t>(labels.stel.size());
  if (form == "h")
    putcv(unit, header, labels.stel, mmel, labels.elad(setno), labels.ssz(setno), len, longname, errmes);
  else if (form == "t")
    txwcar(unit, labels.stel, mmel, labels.elad(setno), labels.ssz(setno), len, 0, header, longname, errmes);
  else if (form == "g")
    zgwseg(unit, setno, labels, errmes);
  else
    return vx::interr(errmes, "E-Unexpected FLFORM", name);
  vx::passup(errmes, name);
}

namespace {

// Does CANDIDATE equal (in any case) the stored header of a set other than
// OWN (0: of any set)?
bool taken(std::string_view candidate, int32_t own, int32_t numst, const vx::TextArr& stelhd) {
  for (int32_t j = 1; j <= numst; ++j)
    if (j != own && iccheq(candidate, stelhd(j).substr(0, 4))) return true;
  return false;
}

// NUMBER in four digits with leading zeros; one of more digits is an
// internal write error.
bool four_digits(int64_t number, std::string& text, vx::fstr errmes) {
  if (number > 9999) {
    vxiwer(vxfiles::ios_record_overflow, errmes);
    return false;
  }
  // The number is right-justified with blanks, which then become zeros: 17 gives "  17" and then
  // "0017".
  text = vx::rjust(number, 4);
  for (char& c : text)
    if (c == ' ') c = '0';
  return true;
}

}  // namespace

void zgwase(std::string_view form, int32_t unit, int32_t fstpas, int32_t postsim3, int32_t numst,
            const vx::set_labels& labels, const vx::TextArr& stlb, const vx::TextArr& stelhd,
            const vx::TextArr& stpostsim, vx::fstr errmes) {
  constexpr std::string_view name = "ZGWASE";
  if (fstpas == 0 && postsim3 == 0) return vx::interr(errmes, "E-Expect FSTPAS or PostsimPass3 to be true here", name);
  vxto("\\n (Writing all sets with known elements.)", errmes);
  if (vx::passup(errmes, name)) return;
  if (form != "h") return vx::interr(errmes, "E-Unexpected FLFORM", name);
  // The loop reads these four tables at each set number, so they must all reach NUMST.
  if (numst > stlb.size() || numst > stelhd.size() || numst > stpostsim.size() || numst > labels.stelst.size())
    return vx::interr(errmes, "E-SETNO problem", name);

  for (int32_t i = 1; i <= numst; ++i) {
    // FSTPAS decides the letter when both flags are set: the sets with "n" are then written.
    if (labels.stelst(i).front() != 'k' || stpostsim(i).front() != (fstpas != 0 ? 'n' : 'y')) continue;
    if (!vx::set_in_tables(i, labels, name, errmes)) return;

    // Its header: the stored one or its number, moved on by NUMST while
    // another set has stored it (or, for a number, any set).
    const bool stored = !vx::rtrim(stelhd(i).substr(0, 4)).empty();
    std::string header(stelhd(i).substr(0, 4));
    if (!stored && !four_digits(i, header, errmes)) return peretm(name, errmes);
    // In the first round a set's own stored header is no clash. Later rounds test a number, which
    // may not equal any stored header, its own included. With 12 sets, where 5 and 6 store "abcd"
    // and "ABCD", set 5 moves to 5 + 12 = "0017". The number grows each round, so the loop ends at
    // a free header or at the error above 9999.
    for (int64_t k = 1; taken(header, k == 1 && stored ? i : 0, numst, stelhd); ++k)
      if (!four_digits(i + k * numst, header, errmes)) return peretm(name, errmes);

    const std::string longname = "Set " + std::string(labels.stnm(i)) + " " + std::string(stlb(i));
    vxto1(" (Set '%t')", labels.stnm(i), 0, errmes);
    if (vx::passup(errmes, name)) return;
    // The long name is cut to 70 characters. With a set name of 12 characters, 4 + 12 + 1 = 17 are
    // used up and 53 remain for the label.
    putcv(unit, header, labels.stel, static_cast<int32_t>(labels.stel.size()), labels.elad(i), labels.ssz(i),
          static_cast<int32_t>(labels.stel.elem_len()), std::string_view(longname).substr(0, 70), errmes);
    if (vx::passup(errmes, name)) return;
  }
}
