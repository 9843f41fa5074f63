// The local manual file: a user's copy of the manual, "vxmanual.htm" in the
// product directory, whose help-id block lists the sections of that copy of
// the manual in the columns of the built-in table.
#include <string>

#include "manual_refs/vxmanref.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/messages.h"
#include "run_frame/open_files.h"
#include "run_frame/platform.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"

namespace vxmanref {

namespace {

constexpr std::string_view trace_name = "VXReadHTMManRefs";
constexpr std::size_t line_width = 200;  // columns of a line that are seen

// A line as the block reader sees it: its first 200 characters, padded with
// blanks.
std::string as_line(std::string_view raw) {
  std::string s(raw.substr(0, line_width));
  s.resize(line_width, ' ');
  return s;
}

// A numeric field of the header line: an optional sign and digits, blanks
// ignored wherever they stand, all blank reading as 0.  False when the field
// holds anything else or a value beyond 32 bits.
bool read_number(std::string_view field, int32_t& value) {
  int64_t acc = 0;
  bool negative = false, sign_seen = false, digit_seen = false;
  for (const char c : field) {
    if (c == ' ') continue;
    if ((c == '+' || c == '-') && !sign_seen && !digit_seen) {
      sign_seen = true;
      negative = c == '-';
      continue;
    }
    if (!vx::is_digit(c)) return false;
    digit_seen = true;
    acc = acc * 10 + (c - '0');
    if (acc > 2147483648LL) return false;
  }
  if (negative) acc = -acc;
  if (acc > 2147483647LL) return false;
  value = static_cast<int32_t>(acc);
  return true;
}

// A date that the date text can be made of: eight digits, month 01 to 12.
bool date_usable(int32_t date) {
  if (date < 10000000 || date > 99999999) return false;
  const int32_t month = (date / 100) % 100;
  return month >= 1 && month <= 12;
}

// Reads the block; false when it is damaged.
bool read_block(line_source& lines) {
  std::string raw, line;
  // The opening marker line.
  for (;;) {
    if (lines.read_line(raw) != 0) return false;
    if (as_line(raw).find("BeginHelpIDs") != std::string::npos) break;
  }
  // The header line: count, date and the three widths in fixed columns.
  if (lines.read_line(raw) != 0) return false;
  line = as_line(raw);
  const std::string_view h(line);
  if (!read_number(h.substr(0, 4), st.htm_nmanref) || !read_number(h.substr(6, 8), st.htm_manref_creation_date) ||
      !read_number(h.substr(16, 2), st.htm_manref_id_fwidth) ||
      !read_number(h.substr(20, 2), st.htm_manref_sectionno_fwidth) ||
      !read_number(h.substr(24, 2), st.htm_manref_text_fwidth))
    return false;
  if (st.htm_nmanref > maxmanref) return false;
  // A date that cannot be shown would stop every later reference.
  if (!date_usable(st.htm_manref_creation_date)) return false;
  // The entry lines.
  for (int32_t i = 1; i <= st.htm_nmanref; ++i) {
    if (lines.read_line(raw) != 0) return false;
    line = as_line(raw);
    if (zpsll(line) <= 32) return false;
    const std::string_view e(line);
    st.htm_manref_id(i).set(e.substr(0, 20));
    st.htm_manref_sectionno(i).set(e.substr(20, 12));
    st.htm_manref_text(i).set(e.substr(32, 70));
  }
  // The closing marker line.
  if (lines.read_line(raw) != 0) return false;
  return as_line(raw).find("EndHelpIDs") != std::string::npos;
}

// The lines of the file open on a unit.
class unit_lines final : public line_source {
 public:
  explicit unit_lines(int32_t unit) : unit_(unit) {}
  int32_t read_line(std::string& line) override { return vxfiles::read_line(unit_, line); }

 private:
  int32_t unit_;
};

}  // namespace

void vxreadhtmblock(line_source& lines, std::string_view fullname, int32_t& found, vx::fstr errmes) {
  found = read_block(lines) ? 1 : 0;
  if (found) return;
  vxto1("\\n %t Corrupt VXMANUAL.HTM file. An error occurred reading", "%%WARNING.", 0, errmes);
  if (vx::passup(errmes, trace_name)) return;
  vxto2("    %t.",
        "  To fix this please re-install the manual using the vxmanual.exe install\\n  program. You can download "
        "the VORANEX manual from\\n    %t.\\n",
        fullname, archive_address, 0, 0, errmes);
  vx::passup(errmes, trace_name);
}

void vxreadhtmmanrefs(int32_t& found, vx::fstr errmes) {
  st.fullnamevxhtmmanfile = "???";
  found = 0;
  int32_t unit = 0;
  vx::ftext desc(6, "MREFUN");
  vxuni2("new", unit, desc, errmes);
  if (vx::passup(errmes, trace_name)) return;

  // The product directory is the only place searched; without one (or with
  // a name too long to be kept whole) there is no local manual file.
  const std::string_view dir = vx::rtrim(vxbas1::st.envvaluevxdirasstring);
  if (vxbas1::st.envvaluevxdirknown != 0 && !dir.empty()) {
    vx::ftext full(512);
    vxflpn(dir, manual_file_name, full, errmes);
    if (vx::passup(errmes, trace_name)) return;
    const std::string_view name = vx::rtrim(full);
    if (name.size() <= fullnamelen) {
      st.fullnamevxhtmmanfile = name;
      int32_t success = 0, exists = 0;
      vxjobs::vxfileexists(name, success, exists, errmes);
      if (vx::passup(errmes, trace_name)) return;
      int32_t ok = 0, reclused = 0;
      if (success != 0 && exists != 0) {
        opseq(unit, name, "old", "formatted", 0, reclused, ok, errmes);
        if (vx::passup(errmes, trace_name)) return;
      }
      if (ok != 0) {
        st.lenfullnamevxhtm = zpsll(st.fullnamevxhtmmanfile);
        unit_lines lines(unit);
        vxreadhtmblock(lines, name, found, errmes);
        if (vx::passup(errmes, trace_name)) return;
        clseq(unit, "keep", errmes);
        if (vx::passup(errmes, trace_name)) return;
      }
    }
  }
  vxunit("end", unit, errmes);
  vx::passup(errmes, trace_name);
}

}  // namespace vxmanref
