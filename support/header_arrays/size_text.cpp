/*
 * Builds the text piece by piece, testing the room left in TEXT before each separator and number.
 * vxcxsz checks ACDIM, copies that many extents and leaves the writing to vxcxsz2; an error in
 * ERRMES ends either one early.
 */
#include "header_arrays/size_text.h"

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"

using vx::fstr;

void vxcxsz2(int32_t& count, const vx::FixArr1<int32_t, 7>& e, fstr text, int32_t& length, fstr errmes) {
  constexpr std::string_view name = "VXCXSZ2";
  if (count < 0) {
    count = 0;
    // Later matches overwrite earlier ones, so the last one wins: 3, 1, 4, 1, 1, 1, 1 gives 1,
    // then 3.
    for (int32_t k = 1; k <= 7; ++k)
      if (e(k) == 0 || e(k) > 1) count = k;
  }
  if (count > 7) count = 7;
  text.fill();
  length = 0;
  if (count == 0) {
    count = 1;
    if (text.size() < 1) return vx::interr(errmes, "E-CHAR is not long enough (case 2)", name);
    text[0] = '1';
    length = 1;
    return;
  }
  const int32_t room = text.len();
  for (int32_t k = 1; k <= count; ++k) {
    if (k > 1) {
      if (length + 1 > room) return vx::interr(errmes, "E-CHAR is not long enough (case 1)", name);
      text.at1(++length) = 'x';
    }
    if (length + 1 > room) return vx::interr(errmes, "E-CHAR is not long enough (case 2)", name);
    int32_t n = 0;
    // The number goes into the rest of TEXT after LENGTH, and n brings back how far LENGTH must
    // advance.
    vxpitc(e(k), text.sub(length + 1, room), n, errmes);
    if (vx::passup(errmes, name)) return;
    length += n;
  }
}

void vxcxsz(int32_t acdim, const vx::FixArr1<int32_t, 7>& e, fstr text, int32_t& length, fstr errmes) {
  constexpr std::string_view name = "VXCXSZ";
  if (acdim < 0 || acdim > 7) return vx::interr(errmes, "E-ACDIM is out of range", name);
  vx::FixArr1<int32_t, 7> local;
  local.fill(1);
  for (int32_t k = 1; k <= acdim; ++k) local(k) = e(k);
  int32_t count = acdim;
  vxcxsz2(count, local, text, length, errmes);
  if (vx::passup(errmes, name)) return;
  // A count from 0 to 7 comes back unchanged, except that 0 becomes 1 for the text "1".
  if (count != acdim && !(acdim == 0 && count == 1)) {
    vxto2("ACDIM=%i but LocalAcdim=%i. Expect these equal.", "\\x", " ", " ", acdim, count, errmes);
    if (vx::passup(errmes, name)) return;
    vx::interr(errmes, "E-LocalAcdim problem", name);
  }
}
