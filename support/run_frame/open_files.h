// Opening sequential files on units from the pool.
//
// STATUS is "old" (must exist; read only), "wro" (must exist; read and
// write), "new" or "nwk" (an existing file of the name is deleted first; a
// symbolic link of the name is deleted, never the file it leads to; a
// directory, a device, a pipe or a socket of the name, or a file that the
// run guards (vxfiles::guard), is never replaced and the open fails);
// FORM is "formatted" or "unformatted"; TYPE is "header", "formatted",
// "unformatted" or "print".  The words are compared ignoring letter case and
// must have exactly their length.  A failed open is no error: OK comes back
// 0 and the caller decides; ERRMES is set only for misuse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace vxopen {

// The outcome of the latest opseq2.
struct oseqrec {
  int32_t omess = 0;           // reason of the last failed try (see the explanations of opsfpn)
  std::string guarded;         // omess 6: which of the run's files the name reaches
  std::string kind;            // omess 7: what the existing name is, not a regular file ("a directory")
  int32_t iostat = 0;          // status of the failing open or inquiry
  int32_t iostat_known = 0;    // 1 when iostat holds it
  int32_t inquiry_failed = 0;  // 1 when asking about the file failed
};

// The file that the latest opsfpn opened: a temporary converted copy ("y")
// or the file itself ("n").
struct cvnmrec {
  char converted = 'n';
  vx::ftext opened{512};
  vx::ftext asked{512};
};

struct state {
  oseqrec oseq;
  cvnmrec vxcvnm;
  // New files are staged outputs (vxfiles::stage): made under a temporary
  // name and given their own at the normal end of the run.
  bool stage_new = false;
};

inline vx::module_state<state> st{"vxopen"};
inline void reset() { st.reset(); }

// New files opened while one of these lives are staged outputs.
class staging_new_files {
 public:
  staging_new_files() : was_(st.stage_new) { st.stage_new = true; }
  ~staging_new_files() { st.stage_new = was_; }
  staging_new_files(const staging_new_files&) = delete;
  staging_new_files& operator=(const staging_new_files&) = delete;

 private:
  bool was_;
};

}  // namespace vxopen

void opseq2(int32_t unit, std::string_view fname, std::string_view status, std::string_view form, int32_t reclask,
            int32_t& reclused, int32_t& ok, int32_t unused, vx::fstr errmes);
void opseq(int32_t unit, std::string_view fname, std::string_view status, std::string_view form, int32_t reclask,
           int32_t& reclused, int32_t& ok, vx::fstr errmes);
namespace vx {

// The creation information step of an opening by type (the arguments of
// rcrepw): reads, and with WRITEFLAG shows on OUTUNIT, the creation
// information of the file just opened on UNIT.  The Header Array layer's
// rcrepw reads every kind of file; the run frame's vx::plain_creation
// (run_frame/creation_records.h) all but Header Array files.
using creation_reader = void (*)(int32_t unit, std::string_view filetype, int32_t writeflag, int32_t outunit,
                                 vx::fstr errmes);

// The openers opsfpn, opflpn, opsfl, opflps and opfile with the creation
// information of an existing file read by READ_CREATION.  The layers above
// the Header Array files open through those routines
// (header_arrays/file_opening.h), which are these with rcrepw; the run
// frame opens its own text files (Stored-input, log and report files) with
// these and vx::plain_creation.
//
// Opens by file type: converts a binary file of the other record format,
// marks Header Array units, echoes the open, reads the creation information
// of existing files and explains failures.
void opsfpn_with(creation_reader read_creation, int32_t unit, std::string_view fname, std::string_view status,
                 std::string_view type, int32_t reclask, int32_t& reclused, int32_t& ok, vx::fstr errmes);
void opflpn_with(creation_reader read_creation, int32_t unit, std::string_view fname, std::string_view status,
                 std::string_view type, int32_t& ok, vx::fstr errmes);
// Opens a given or typed name, adding a suffix and offering a default, and
// asks again after a failure.
void opsfl_with(creation_reader read_creation, int32_t unit, int32_t usegiven, std::string_view givenname,
                std::string_view status, std::string_view type, int32_t addsuffix, std::string_view suffix,
                int32_t usedefault, std::string_view defnm, int32_t reclask, int32_t& reclused, vx::fstr nameused,
                int32_t& lusnam, int32_t essential, int32_t& ok, vx::fstr errmes);
void opflps_with(creation_reader read_creation, int32_t unit, std::string_view status, std::string_view type,
                 std::string_view givenname, std::string_view suffix, vx::fstr nameused, int32_t& ok, vx::fstr errmes);
void opfile_with(creation_reader read_creation, int32_t unit, std::string_view status, std::string_view type,
                 vx::fstr nameused, int32_t& ok, vx::fstr errmes);

}  // namespace vx

// Asks whether to try another file name: 1 yes, 0 give up.
void vxdfnm(int32_t& answer, vx::fstr errmes);
