// Module vxmanref: manual references.
//
// Messages of every subsystem cite a section of the VORANEX Manual by its
// topic id through manreftt (printed under the message) or manrefr2l (two
// lines handed back to the option help).  The first reference of a run loads
// the built-in table and reads the help-id block of the local manual file
// "vxmanual.htm" in the product directory, once.  Each reference then takes
// its section number and title from one of the two tables, is laid out to
// the line width and, under manreftt, is followed by notes that say when the
// user's copy of the manual may differ.
//
// The columns are zero-filled at load: a slot that nothing wrote has NUL as
// its first character.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace vxmanref {

constexpr int32_t maxmanref = 2000;       // slots of each table
constexpr std::size_t idlen = 20;         // topic id
constexpr std::size_t sectionnolen = 12;  // section number
constexpr std::size_t textlen = 70;       // title
constexpr std::size_t mmlenpstring = 17;  // longest date text ("02 September 2013")
constexpr std::size_t fullnamelen = 260;  // name of the local manual file
constexpr int32_t numnotes = 10;          // note lines of the entry points
constexpr std::size_t notelen = 80;

// The local manual file and the page from which the manual can be had.
inline constexpr std::string_view manual_file_name = "vxmanual.htm";
inline constexpr std::string_view archive_address = "https://example.org/vxmanual-archive.htm";

namespace detail {
inline vx::TextArr nul_column(std::size_t width) {
  vx::TextArr a(maxmanref, width);
  a.fill('\0');
  return a;
}
inline vx::ftext nul_text(std::size_t width) {
  vx::ftext t(width);
  t.fill('\0');
  return t;
}
}  // namespace detail

// The source of the built-in table.
struct table_source {
  std::function<void(int32_t&)> count;
  std::function<void(int32_t&)> date;
  std::function<void(vx::TextArr&, int32_t)> ids;
  std::function<void(vx::TextArr&, int32_t)> sectionnos;
  std::function<void(vx::TextArr&, int32_t)> titles;
};
table_source builtin_source();

struct state {
  // Built-in table.
  int32_t nmanref = 0;
  int32_t manref_creation_date = 0;
  vx::TextArr manref_id = detail::nul_column(idlen);
  vx::TextArr manref_sectionno = detail::nul_column(sectionnolen);
  vx::TextArr manref_text = detail::nul_column(textlen);
  vx::ftext mr_cd_pstring = detail::nul_text(mmlenpstring);
  int32_t len_mr_cd_pstring = 0;

  // Table of the local manual file (written only while reading that file).
  int32_t htm_nmanref = 0;
  int32_t htm_manref_creation_date = 0;
  vx::TextArr htm_manref_id = detail::nul_column(idlen);
  vx::TextArr htm_manref_sectionno = detail::nul_column(sectionnolen);
  vx::TextArr htm_manref_text = detail::nul_column(textlen);
  int32_t htm_manref_id_fwidth = 0;
  int32_t htm_manref_sectionno_fwidth = 0;
  int32_t htm_manref_text_fwidth = 0;
  vx::ftext htm_mr_cd_pstring = detail::nul_text(mmlenpstring);
  int32_t len_htm_mr_cd_pstring = 0;

  // Flags, switches and the local file's name.
  int32_t havehtmmanrefs = 0;
  int32_t vxrefinitialised = 0;
  int32_t use_vxmanref = 1;
  int32_t vxmanref_writetopicid = 1;
  vx::ftext fullnamevxhtmmanfile{fullnamelen};
  int32_t lenfullnamevxhtm = 0;

  // Where vximanrefs takes the built-in table from: the five fillers of
  // manual_table.h unless a test puts others in place.
  table_source source = builtin_source();
};
inline vx::module_state<state> st{"vxmanref", vx::keep_storage};
// Puts every variable back to its state at load.
inline void reset() { st.reset(); }

// Lines of the local manual file, one at a time without the line end.
class line_source {
 public:
  virtual ~line_source() = default;
  // Returns 0, a negative status at the end of the file, or a positive
  // status when the line cannot be read.
  virtual int32_t read_line(std::string& line) = 0;
};

// Loading (run once, by the first reference of a run).
void vximanrefs(vx::fstr errmes);
// Looks for the local manual file and reads its help-id block; found is 1
// only when a complete block was read.
void vxreadhtmmanrefs(int32_t& found, vx::fstr errmes);
// Reads the help-id block from the lines of an open local manual file named
// fullname into the local table; a damaged block gives the warning and
// found 0.
void vxreadhtmblock(line_source& lines, std::string_view fullname, int32_t& found, vx::fstr errmes);

// Layout.
void vxmrcdps(int32_t dateint, vx::fstr pstring, int32_t& lenpstring, vx::fstr errmes);
void vxfmtmrtts(std::string_view topicid, std::string_view sectionno, std::string_view title, int32_t tagswitch,
                int32_t reqmaxll, int32_t indent1, vx::fstr manrefmess1, int32_t& lenmanrefmess1, int32_t indent2,
                vx::fstr manrefmess2, int32_t& lenmanrefmess2, int32_t& twolines, vx::fstr errmes);

// Lookup and choice.
void vxfindmanrefid(std::string_view topicid, int32_t& pos, vx::fstr errmes);
void vxfindhtmmanrefid(std::string_view topicid, int32_t& pos, vx::fstr errmes);
// notes: at least 6 texts; every one of them is set (blank when unused).
void vxwhichmanref(std::string_view topicid, vx::fstr sectionno, vx::fstr title, int32_t& hasnotes, vx::TextArr& notes,
                   vx::fstr errmes);

// Entry points.  oldtext is the caller's own wording of the reference; the
// tables are always used, so it is never shown.
void manreftt(std::string_view topicid, std::string_view oldtext, vx::fstr errmes);
void manrefr2l(std::string_view topicid, std::string_view oldtext, int32_t reqmaxll, int32_t indent1,
               vx::fstr manrefmess1, int32_t& lenmanrefmess1, int32_t indent2, vx::fstr manrefmess2,
               int32_t& lenmanrefmess2, vx::fstr errmes);

}  // namespace vxmanref
