/*
 * Keeps a pool of unit numbers in the shared arrays of vxbas1::st, one array slot per unit. vxuni2
 * first deals with the actions that need no existing unit, then checks the action name, then turns
 * the unit into its slot and reads or changes that slot. vxunit passes its calls on to vxuni2 with
 * a blank description of its own.
 */
#include "run_frame/unit_pool.h"

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/vxbas1.h"

using vx::fstr;

namespace vx {
// The subtraction is done in 64 bits because a very negative unit would overflow 32. Unit 51 gives
// 1 and 290 gives 240, while 50 gives 0 and 291 gives 241, which is out of range and so also 0.
int32_t unit_slot(int32_t unit) {
  const int64_t slot = static_cast<int64_t>(unit) - vxbas1::first_unit + 1;
  return slot >= 1 && slot <= vxbas1::npool ? static_cast<int32_t>(slot) : 0;
}
}  // namespace vx

void vxuni2(std::string_view action, int32_t& lunit, fstr undesc, fstr errmes) {
  using namespace vxbas1;
  // The table of unit numbers is filled once (again after a reset of the
  // module); a unit's slot follows from its number.
  if (st.vxunitnumber(npool) != first_unit - 1 + npool)
    for (int32_t i = 1; i <= npool; ++i) st.vxunitnumber(i) = first_unit - 1 + i;
  const std::string_view act = vx::rtrim(action);

  // Must be tested before the general "w" case below, which would accept it as a width.
  if (act == "w?") {
    vxtowe("t", 0, "x", " VXUNI2 called with invalid action = (w?)");
    vx::interr(errmes, "E - bad VXUNIT action (w?)", "VXUNI2");
    return;
  }
  if (act == "begin") {
    for (int32_t i = 1; i <= npool; ++i) {
      st.unitalloc(i) = 0;
      st.istempcopyopen(i) = '?';
    }
    return;
  }
  if (act == "new") {
    // The lowest free slot wins, so a released unit is reused before higher ones. When none is
    // free, lunit keeps its value.
    for (int32_t i = 1; i <= npool; ++i)
      if (st.unitalloc(i) == 0) {
        lunit = st.vxunitnumber(i);
        st.unitalloc(i) = 1;
        st.unitwidth(i) = 80;
        st.undsc(i).set(undesc.view().substr(0, 6));
        st.istempcopyopen(i) = 'n';
        st.vxishafile(i) = 0;
        return;
      }
    vx::fail(errmes, "E - No unit numbers left", "VXUNI2");
    return;
  }
  // Anything starting with "w" passes here; bad digits are found later by vxchti.
  const bool known = act == "end" || act == "desc" || act == "tempcopy" || act == "nottempc" || act == "tempc?" ||
                     act == "width" || (!act.empty() && act[0] == 'w');
  if (!known) {
    vx::fail(errmes, std::string("E - Unexpected Action - ") + std::string(action), "VXUNI2");
    return;
  }
  const int32_t pos = vx::unit_slot(lunit);
  if (pos == 0) {
    vx::fail(errmes, "E - LUNIT does not exist", "VXUNI2");
    return;
  }
  if (st.vxunitnumber(pos) != lunit) {
    vx::interr(errmes, "E-Unexpected VXUnitNumber(POS)", "VXUNI2");
    return;
  }
  // The slot's allocation is not checked, so releasing a free unit changes nothing and raises no
  // error.
  if (act == "end") {
    st.unitalloc(pos) = 0;
    st.istempcopyopen(pos) = '?';
    st.vxishafile(pos) = 0;
  } else if (act == "width") {
    lunit = st.unitwidth(pos);
  } else if (act == "desc") {
    undesc.set(st.undsc(pos));
  } else if (act == "tempcopy") {
    st.istempcopyopen(pos) = 'y';
  } else if (act == "nottempc") {
    st.istempcopyopen(pos) = 'n';
  } else if (act == "tempc?") {
    // "begin" and "end" leave '?' here, so asking about a unit that is not handed out ends in the
    // internal error.
    const char m = st.istempcopyopen(pos);
    if (m != 'y' && m != 'n') {
      vxtowe("t", 0, "x", " ");
      vxtowe("t", 0, "x",
             "VXUNI2. ACTION=tempc?. UNIT=" + vx::rjust(lunit, 6) + ". UNDESC=" + std::string(st.undsc(pos)));
      vx::interr(errmes, std::string("E-Unexpected value \"") + m + "\" in IsTempCopyOpen array", "VXUNI2");
      return;
    }
    undesc.fill();
    if (undesc.size()) undesc[0] = m;
  } else {
    // "w" followed by the width in digits.
    const int32_t n = zpsll(action);
    int32_t w = 0;
    vxchti(action.substr(1, static_cast<std::size_t>(n > 1 ? n - 1 : 0)), w, errmes);
    // Leaving before the store keeps the old width when the digits are bad.
    if (vx::passup(errmes, "VXUNI2")) return;
    st.unitwidth(pos) = w > 999 ? 999 : w;
  }
}

void vxunit(std::string_view action, int32_t& lunit, fstr errmes) {
  const std::string_view act = vx::rtrim(action);
  if (act == "desc" || act == "tempcopy" || act == "nottempc" || act == "tempc?") {
    vx::interr(errmes, std::string("E-Unexpected ACTION:") + std::string(action), "VXUNIT");
    return;
  }
  // With "new", this blank text becomes the unit's description.
  vx::ftext desc(6);
  vxuni2(action, lunit, desc, errmes);
  vx::passup(errmes, "VXUNIT");
}
