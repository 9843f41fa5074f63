#include "command_file/vxcm.h"

#include <algorithm>
#include <climits>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"

namespace vxcm {

namespace {
// Status given to vxaerr for a failed allocation, also covering an array
// that is already allocated.
constexpr int32_t alloc_status = 5014;
// Status given to vxderr for an array that is not allocated.
constexpr int32_t not_allocated_status = 1;
}  // namespace

void vxalcm(std::string_view action, int32_t nstatements, int32_t nchars, vx::fstr errmes) {
  const bool replace = vx::same(action, "d");
  if (!replace && !vx::same(action, "p")) {
    vx::interr(errmes, "E-Unexpected ACTION", "VXALCM");
    return;
  }
  if (replace) {
    if (!st.cmst.allocated() || !st.cmen.allocated() || !st.cmch.allocated()) {
      vxderr(not_allocated_status, errmes);
      vx::passup(errmes, "VXALCM");
      return;
    }
    st.cmst.deallocate();
    st.cmen.deallocate();
    st.cmch.deallocate();
  } else if (st.cmst.allocated() || st.cmen.allocated() || st.cmch.allocated()) {
    vxaerr(alloc_status, errmes);
    vx::passup(errmes, "VXALCM");
    return;
  }
  if (st.cmst.allocate(nstatements, 0) != 0 || st.cmen.allocate(nstatements, 0) != 0 ||
      st.cmch.allocate(nchars, ' ') != 0) {
    st.cmst.deallocate();
    st.cmen.deallocate();
    st.cmch.deallocate();
    vxaerr(alloc_status, errmes);
    vx::passup(errmes, "VXALCM");
    return;
  }
  st.mmcm = nstatements < 0 ? 0 : nstatements;
  st.mmcmch = nchars < 0 ? 0 : nchars;
  st.linepos.clear();
}

namespace {
// The report of memory that the lines of the Command file could not get:
// the file is named.
void no_memory_for_lines(std::string_view trace, vx::fstr errmes) {
  vxaerr(alloc_status, errmes);
  if (!st.source.empty()) vxtowe("t", 0, "x", "  File is: " + st.source);
  vx::passup(errmes, trace);
}
}  // namespace

void vxalcmfl(int32_t nlines, int64_t nchars, vx::fstr errmes) {
  free_lines();
  const int32_t n = nlines < 0 ? 0 : nlines;
  if (st.cmfstart.allocate(int64_t{n} + 1, 0) != 0 ||
      st.cmfchars.allocate(std::clamp<int64_t>(nchars, 0, INT32_MAX), ' ') != 0) {
    free_lines();
    no_memory_for_lines("VXALCMFL", errmes);
    return;
  }
  st.cmfstart(1) = 1;
  st.dimcmflines = n;
}

void add_line(std::string_view text, vx::fstr errmes) {
  const std::size_t l = text.find_last_not_of(' ');
  text = text.substr(0, l == std::string_view::npos ? 0 : l + 1);
  if (st.numcmflines >= st.dimcmflines || !st.cmfstart.allocated()) {
    vx::interr(errmes, "E-DimCMFLines too small", "VXCMADD");
    return;
  }
  const int64_t from = st.cmfstart(st.numcmflines + 1);
  const int64_t end = from + static_cast<int64_t>(text.size());  // one past the line's last character
  if (end > INT32_MAX) {
    if (!st.source.empty()) vxtowe("t", 0, "x", "  File is: " + st.source);
    vx::fail(errmes, "E-Command file too large", "VXCMADD");
    return;
  }
  if (end - 1 > st.cmfchars.size()) {
    // Lines made longer by their parameters: room for twice as many
    // characters as now, or as many as the line needs.
    const int64_t grown = std::min<int64_t>(INT32_MAX, std::max(end - 1, 2 * st.cmfchars.size()));
    if (st.cmfchars.resize(grown, ' ') != 0) {
      no_memory_for_lines("VXCMADD", errmes);
      return;
    }
  }
  std::copy(text.begin(), text.end(), st.cmfchars.data() + (from - 1));
  ++st.numcmflines;
  st.cmfstart(st.numcmflines + 1) = static_cast<int32_t>(end);
}

std::string_view cmfline(int32_t i) {
  if (i < 1 || i > st.numcmflines) return {};
  const int32_t from = st.cmfstart(i), end = st.cmfstart(i + 1);
  return {st.cmfchars.data() + (from - 1), static_cast<std::size_t>(end - from)};
}

bool lines_allocated() { return st.cmfstart.allocated(); }

void free_lines() {
  st.cmfstart.deallocate();
  st.cmfchars.deallocate();
  st.dimcmflines = 0;
  st.numcmflines = 0;
}

int32_t line_of(int64_t pos) {
  // The last line whose text begins at or before POS: a line that stores
  // nothing (blank, or a comment) begins where the next one does.
  const auto after = std::upper_bound(st.linepos.begin(), st.linepos.end(), pos);
  return static_cast<int32_t>(after - st.linepos.begin());
}

void name_line(int32_t lineno) {
  if (st.source.empty() || lineno < 1) return;
  vxtowe("t", 0, "x", " (Line " + vx::itoa(lineno) + " of the file.)");
  vxtowe("t", 0, "x", "  File is: " + st.source);
  vxtowe("t", 0, "x", " ");
}

}  // namespace vxcm
