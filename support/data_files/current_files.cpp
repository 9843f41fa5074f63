#include "data_files/current_files.h"

#include "header_arrays/copy_close.h"
#include "header_arrays/file_opening.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/outside_input.h"

namespace {

int64_t cell(int32_t mmnfl, int32_t l, int32_t j) { return l + static_cast<int64_t>(j - 1) * mmnfl; }

}  // namespace

void zgcfn(int32_t mmnfl, const vx::TextArr& afn, int32_t l, int32_t j, vx::fstr errmes) {
  constexpr std::string_view name = "ZGCFN";
  if (l < 1 || l > mmnfl) return vx::interr(errmes, "E-ARG1 problem", name);
  if (j < 1 || j > 9) return vx::interr(errmes, "E-ARG2 problem", name);
  if (cell(mmnfl, l, j) > afn.size()) return vx::interr(errmes, "E-ARG1 problem", name);
  if (!vx::rtrim(afn(cell(mmnfl, l, j))).empty()) return;
  vxto2i("\\n [AFN(%i,%i) is blank.]", "\\x", l, j, errmes);
  if (vx::passup(errmes, name)) return;
  // Every file of the model is named before the passes: a statement record
  // that names one without a name is damage of a statement file from
  // outside (an internal error when the run wrote the records itself).
  vx::damaged_input(errmes, "E-AFN problem", name);
}

void zgcofl(std::string_view name, int32_t unit, int32_t& current, std::string_view prevform, std::string_view mode,
            std::string_view form, int32_t l, int32_t j, int32_t mmnfl, vx::TextArr& afs, int32_t recl,
            vx::fstr errmes) {
  constexpr std::string_view trace = "ZGCOFL";
  const std::string_view m = vx::rtrim(mode), f = vx::rtrim(form);
  if (m != "r" && m != "w") return vx::interr(errmes, "E-Unexpected type", trace);
  if (f != "h" && f != "t") return vx::interr(errmes, "E-Unexpected form", trace);
  // Both cells are checked before anything changes.
  const auto in_table = [&](int32_t file) {
    return file >= 1 && file <= mmnfl && j >= 1 && j <= 9 && cell(mmnfl, file, j) <= afs.size();
  };
  if (!in_table(l) || (current != 0 && !in_table(current)))
    return vx::interr(errmes, "E-Logical file out of range", trace);
  if (f == "t" && recl != 0) return vx::interr(errmes, "E-Expect RECL=0", trace);

  if (current != 0) {
    if (m == "w" && vx::rtrim(prevform) == "h")
      clnwhf(unit, "keep", errmes);
    else
      clseq(unit, "keep", errmes);
    // The closed file's letter goes in the column of the version opened.
    afs(cell(mmnfl, current, j)).set("k");
    current = 0;
    if (vx::passup(errmes, trace)) return;
  }

  const std::string_view status = m == "r" ? "OLD" : "WRO";
  int32_t ok = 0;
  if (f == "h") {
    opflpn(unit, vx::rtrim(name), status, "HEADER", ok, errmes);
  } else {
    int32_t used = 0;
    opsfpn(unit, vx::rtrim(name), status, "formatted", recl, used, ok, errmes);
    if (ok && used != recl) return vx::interr(errmes, "E-ACREC differs from RECL", trace);
  }
  if (!ok) return vx::fail(errmes, "E-New file not opened", trace);
  if (vx::passup(errmes, trace)) return;
  current = l;
  afs(cell(mmnfl, l, j)).set(m);
  if (m == "w") {
    int32_t positioned = 0;
    endseq(unit, f == "h" ? "header" : "formatted", positioned, errmes);
    if (vx::passup(errmes, trace)) return;
    if (!positioned) return vx::fail(errmes, "E-Could not go to end of file", trace);
  }
}
