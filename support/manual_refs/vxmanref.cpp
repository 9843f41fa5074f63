// Loading the manual tables and the two entry points through which the
// messages of every subsystem cite the manual.
#include "manual_refs/vxmanref.h"

#include <string>

#include "manual_refs/manual_table.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"

namespace vxmanref {

namespace {

// Every failure of the load is reported under this name, also from bad_value; the entry points
// then pass it up under their own.
constexpr std::string_view load_name = "VXIVXMANREFS";

// A load check failed: the message with the value's digits, as an internal
// error.
void bad_value(std::string_view before, int32_t value, std::string_view after, vx::fstr errmes) {
  // vxpitc gives the digits and their count n, and only the first n characters go into the
  // message, not the whole 80-character field.
  vx::ftext digits(80);
  int32_t n = 0;
  vxpitc(value, digits, n, errmes);
  if (vx::passup(errmes, load_name)) return;
  vx::interr(
      errmes,
      std::string(before) + std::string(digits.view().substr(0, static_cast<std::size_t>(n))) + std::string(after),
      load_name);
}

// Loads the tables on the first reference of the run.
bool loaded(vx::fstr errmes, std::string_view name) {
  // The flag is set only after a load that passed. A failed load leaves it 0, so the next
  // reference loads again from the start instead of citing from half-filled tables.
  if (st.vxrefinitialised != 0) return true;
  vximanrefs(errmes);
  if (vx::passup(errmes, name)) return false;
  st.vxrefinitialised = 1;
  return true;
}

}  // namespace

// The braces fill table_source by position. The last three fillers share one signature, so
// exchanging two of them would still compile and would mix up the columns.
table_source builtin_source() { return {getnhelpid, gethelpdate, setmanref_id, setmanref_sectionno, setmanref_text}; }

// The count comes first because it is handed to the three column fillers and picks the last row,
// which is the one tested; 1 to maxmanref keeps that row inside the tables. Setting
// vxrefinitialised is left to loaded.
void vximanrefs(vx::fstr errmes) {
  st.source.count(st.nmanref);
  if (st.nmanref < 1 || st.nmanref > maxmanref) return bad_value("E-Bad NManRef value: ", st.nmanref, "", errmes);
  st.source.date(st.manref_creation_date);
  if (st.manref_creation_date < 20110101 || st.manref_creation_date > 21110101)
    return bad_value("E-Bad ManRef_Creation_Date value: ", st.manref_creation_date, "", errmes);
  // A filler that wrote fewer rows than the count leaves the last row NUL.
  st.source.ids(st.manref_id, st.nmanref);
  if (st.manref_id(st.nmanref).first() == '\0') return bad_value("E-ManRef_ID(", st.nmanref, ") is NULL", errmes);
  st.source.sectionnos(st.manref_sectionno, st.nmanref);
  if (st.manref_sectionno(st.nmanref).first() == '\0')
    return bad_value("E-ManRef_SectionNo(", st.nmanref, ") is NULL", errmes);
  st.source.titles(st.manref_text, st.nmanref);
  if (st.manref_text(st.nmanref).first() == '\0') return bad_value("E-ManRef_Text(", st.nmanref, ") is NULL", errmes);

  vxmrcdps(st.manref_creation_date, st.mr_cd_pstring, st.len_mr_cd_pstring, errmes);
  if (vx::passup(errmes, load_name)) return;

  // Cleared before the read, so an error leaves it 0. Coming back with found 0 and no error is a
  // good load too: the run then has the built-in table alone.
  st.havehtmmanrefs = 0;
  int32_t found = 0;
  vxreadhtmmanrefs(found, errmes);
  if (vx::passup(errmes, load_name)) return;
  if (found == 0) return;
  st.havehtmmanrefs = 1;
  vxmrcdps(st.htm_manref_creation_date, st.htm_mr_cd_pstring, st.len_htm_mr_cd_pstring, errmes);
  // The result can be dropped as nothing follows; loaded tests errmes itself.
  vx::passup(errmes, load_name);
}

void manreftt(std::string_view topicid, std::string_view, vx::fstr errmes) {
  constexpr std::string_view name = "MANREFTT";
  if (!loaded(errmes, name)) return;
  vx::ftext sectionno(sectionnolen), title(textlen);
  vx::TextArr notes(numnotes, notelen);
  int32_t hasnotes = 0;
  vxwhichmanref(topicid, sectionno, title, hasnotes, notes, errmes);
  if (vx::passup(errmes, name)) return;

  vx::ftext line1(99), line2(99);
  int32_t len1 = 0, len2 = 0, twolines = 0;
  // Layout is to 79 characters, the first line indented by 2 and the second by 3.
  vxfmtmrtts(topicid, sectionno, title, st.vxmanref_writetopicid, 79, 2, line1, len1, 3, line2, len2, twolines, errmes);
  if (vx::passup(errmes, name)) return;
  // The laid-out text goes in as the argument of "%t", so a percent sign or backslash in a title
  // is not taken as part of the format.
  vxto1("%t", line1.view().substr(0, static_cast<std::size_t>(len1)), 0, errmes);
  if (vx::passup(errmes, name)) return;
  if (twolines == 1) {
    vxto1("%t", line2.view().substr(0, static_cast<std::size_t>(len2)), 0, errmes);
    if (vx::passup(errmes, name)) return;
  }
  if (hasnotes == 0) return;
  for (int32_t i = 1; i <= numnotes; ++i) {
    // Blank notes are passed over rather than ending the loop, so a used note after a gap is still
    // printed.
    if (vx::rtrim(notes(i)).empty()) continue;
    vxto1("%t", notes(i), 0, errmes);
    if (vx::passup(errmes, name)) return;
  }
}

void manrefr2l(std::string_view topicid, std::string_view, int32_t reqmaxll, int32_t indent1, vx::fstr manrefmess1,
               int32_t& lenmanrefmess1, int32_t indent2, vx::fstr manrefmess2, int32_t& lenmanrefmess2,
               vx::fstr errmes) {
  constexpr std::string_view name = "MANREFR2L";
  // Both texts and lengths are cleared before anything can fail, so a caller that gets an error
  // finds blank lines of length 0 and not its old contents.
  manrefmess1.fill();
  manrefmess2.fill();
  lenmanrefmess1 = 0;
  lenmanrefmess2 = 0;
  if (!loaded(errmes, name)) return;
  vx::ftext sectionno(sectionnolen), title(textlen);
  vx::TextArr notes(numnotes, notelen);
  int32_t hasnotes = 0, twolines = 0;
  vxwhichmanref(topicid, sectionno, title, hasnotes, notes, errmes);
  if (vx::passup(errmes, name)) return;
  // The notes and twolines stay local: this entry point hands back only the two lines and their
  // lengths.
  vxfmtmrtts(topicid, sectionno, title, st.vxmanref_writetopicid, reqmaxll, indent1, manrefmess1, lenmanrefmess1,
             indent2, manrefmess2, lenmanrefmess2, twolines, errmes);
  vx::passup(errmes, name);
}

}  // namespace vxmanref
