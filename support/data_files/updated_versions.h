// The naming of the updated and intermediate versions of the data files,
// the last step of zgoadf in a run that updates data: what the naming of the
// original and new files hands on to it, and the pieces both share.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "command_file/statement_queries.h"
#include "command_file/vxcm.h"
#include "data_files/naming.h"
#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace vx {

// The Command-file store, as the queries take it.
struct cm_store {
  vxcm::state& s = vxcm::st;
  void next(std::string_view keyword, int32_t& istat) {
    cmgnck(keyword, istat, s.mmcmch, s.cmch, s.mmcm, s.cmst, s.cmen, s.ncm);
  }
  void word(fstr w, int32_t istat, int32_t start, int32_t& endpos, int32_t k, fstr errmes) {
    cmgnwc(w, istat, start, endpos, k, s.mmcmch, s.cmch, s.mmcm, s.cmst, s.cmen, s.ncm, errmes);
  }
  void expect(std::string_view word, int32_t istat, int32_t start, int32_t& endpos, fstr errmes) {
    cmexwd(word, start, endpos, 0, istat, s.mmcmch, s.cmch, s.mmcm, s.cmst, s.cmen, s.ncm, errmes);
  }
  void value(std::string_view keyword, int32_t wordno, int32_t& found, fstr text, fstr errmes) {
    int32_t i = 0;
    float r = 0.0f;
    cmpsc(keyword, "c", wordno, found, text, i, r, s.mmcmch, s.cmch, s.mmcm, s.cmst, s.cmen, s.ncm, errmes);
  }
  void point(int32_t istat, int32_t at, fstr errmes) {
    cmsep("sm", istat, std::abs(s.cmst(istat)) + at, s.mmcmch, s.cmch, s.mmcm, s.cmst, s.cmen, s.ncm, errmes);
  }
};

// The first of the two Report-file lines of a data file: "Lfile", the count
// and " =", its form ("HA" or "text") from column 15, what the run does with
// it from column 20, the logical name from column 28; cut to 45 columns.
std::string lfile_line(int32_t count, bool header, std::string_view use, std::string_view lname);

// What zgoadf knows when it comes to the updated versions.
struct naming_context {
  const data_file_run& run;
  int32_t wrun = 0;
  int32_t cmf = 0;       // names come from the Command file (else prompts)
  int32_t recover = 0;   // a bad answer may be typed again
  int32_t caseflag = 0;  // file names compared exactly
  int32_t endscmf = 0;   // the Command file's name ends in ".cmf": ROOT is known
  std::string_view root;
  int32_t rpt = 0, rptunit = 0;       // a Report file is open on rptunit
  const TextArr& orig;                // the names the original files were given
  std::array<std::string, 7> suffix;  // of codewords "ud3" to "ud9"
};

// Names, checks and test-opens the final updated versions (version 2) of
// the updated data files, of the data read from the terminal and of the
// formula(initial) data (FINAME), and the intermediate versions (3 to 9).
// SAVEFI and SAVEFI0: the save-formula-initial flag and the user's own
// setting.  Errors end with the trace "ZGOADF".
void name_updated_versions(const naming_context& c, int32_t savefi, int32_t savefi0, fstr finame, fstr errmes);

}  // namespace vx
