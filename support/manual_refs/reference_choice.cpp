// Which section number and title a reference prints: the built-in table's,
// or the local manual's when the user's copy of the manual is of the same
// version, with notes when the two may differ.
#include <string>

#include "manual_refs/vxmanref.h"
#include "run_frame/errors.h"
#include "run_frame/strings.h"

namespace vxmanref {

namespace {

constexpr std::string_view which_name = "VXWhichManRef";

// The first of rows 1 to count whose topic id equals the given one (trailing
// blanks aside; letter case and leading blanks count), or 0.
int32_t find_row(const vx::TextArr& ids, int32_t count, std::string_view topicid) {
  for (int32_t i = 1; i <= count; ++i)
    if (vx::same(ids(i), topicid)) return i;
  return 0;
}

std::string_view date_text(const vx::ftext& text, int32_t len) {
  return std::string_view(text).substr(0, static_cast<std::size_t>(len < 0 ? 0 : len));
}

void set_notes(vx::TextArr& notes, std::initializer_list<std::string> lines) {
  int64_t i = 0;
  for (const std::string& l : lines)
    if (++i <= notes.size()) notes(i).set(l);
}

// There is no local copy of the manual to compare with.
void no_copy_notes(vx::TextArr& notes) {
  set_notes(notes, {"  The reference given above is for the version of VXMANUAL.HTM dated",
                    "  " + std::string(date_text(st.mr_cd_pstring, st.len_mr_cd_pstring)) +
                        ". A local copy of VXMANUAL.HTM was not found. Download",
                    "  the appropriate version at:", "    " + std::string(archive_address) + "."});
}

// The local copy of the manual is of another version.
void other_version_notes(vx::TextArr& notes) {
  set_notes(notes,
            {"  The reference given above is for the version of VXMANUAL.HTM dated",
             "  " + std::string(date_text(st.mr_cd_pstring, st.len_mr_cd_pstring)) + ". The local file",
             "    " + std::string(date_text(st.fullnamevxhtmmanfile, st.lenfullnamevxhtm)),
             "  is dated " + std::string(date_text(st.htm_mr_cd_pstring, st.len_htm_mr_cd_pstring)) +
                 " and may be significantly different at the",
             "  given reference. Download the appropriate version at:", "    " + std::string(archive_address) + "."});
}

}  // namespace

void vxfindmanrefid(std::string_view topicid, int32_t& pos, vx::fstr errmes) {
  pos = find_row(st.manref_id, st.nmanref, topicid);
  if (pos == 0) vx::interr(errmes, "E-ManRef identifier not found:" + std::string(topicid), "VXFindManRefID");
}

void vxfindhtmmanrefid(std::string_view topicid, int32_t& pos, vx::fstr errmes) {
  pos = find_row(st.htm_manref_id, st.htm_nmanref, topicid);
  if (pos == 0) vx::interr(errmes, "E-HTM_ManRef identifier not found:" + std::string(topicid), "VXFindHTMManRefID");
}

void vxwhichmanref(std::string_view topicid, vx::fstr sectionno, vx::fstr title, int32_t& hasnotes, vx::TextArr& notes,
                   vx::fstr errmes) {
  hasnotes = 0;
  notes.fill(' ');
  int32_t b = 0;
  vxfindmanrefid(topicid, b, errmes);
  if (vx::passup(errmes, which_name)) return;

  if (st.havehtmmanrefs == 0) {
    sectionno.set(st.manref_sectionno(b));
    title.set(st.manref_text(b));
    hasnotes = 1;
    no_copy_notes(notes);
    return;
  }
  if (st.htm_manref_creation_date == st.manref_creation_date) {
    // The same version: its rows are those of the built-in table.
    if (b <= st.htm_nmanref) {
      sectionno.set(st.htm_manref_sectionno(b));
      title.set(st.htm_manref_text(b));
      return;
    }
  } else {
    // Another version: the local section number serves while the title is
    // the same.  A topic id that the local copy lacks is cited from the
    // built-in table with the notes.
    const int32_t h = find_row(st.htm_manref_id, st.htm_nmanref, topicid);
    if (h > 0) {
      int32_t equal = 0;
      icceq2(st.manref_text(b), st.htm_manref_text(h), equal, errmes);
      if (vx::passup(errmes, which_name)) return;
      if (equal != 0) {
        sectionno.set(st.htm_manref_sectionno(h));
        title.set(st.manref_text(b));
        return;
      }
    }
  }
  sectionno.set(st.manref_sectionno(b));
  title.set(st.manref_text(b));
  hasnotes = 1;
  other_version_notes(notes);
}

}  // namespace vxmanref
