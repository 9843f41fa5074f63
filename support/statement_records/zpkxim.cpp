/*
 * The allocators here hand vxstk::allocate one group of arrays from st together with the counter
 * that holds the group's size, the trace name and the place for an error message. The number after
 * a text array is its width in characters and has to agree with the width noted in zpkxim.h. No
 * top is touched, so a caller that shrinks a group must see to it that tpfsk or tpfskzprwof still
 * fits.
 */
#include "statement_records/zpkxim.h"

#include "statement_records/stack_groups.h"

namespace zpkxim {

using vxstk::I;
using vxstk::T;

void zpafsk(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  vxstk::allocate(action, newdim, mindim, st.mmfsk, {T(st.fnsk, 12), I(st.fnnask)}, "ZPAFSK", errmes);
}

void zpafskzprwof(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  // The three arrays share mmfskzprwof, so they go into one call; an array left out of the list
  // would not follow the size that the counter gives.
  vxstk::allocate(action, newdim, mindim, st.mmfskzprwof,
                  {T(st.fnskzprwof, 12), I(st.fnnaskzprwof), T(st.fnvtskzprwof, 1)}, "ZPAFSKZPRWOF", errmes);
}

// FNVTSK has the group's own size, like FNRSSK and FNLNSK.
void zpafxk(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  vxstk::allocate(action, newdim, mindim, st.mmfxsk, {I(st.fnrssk), I(st.fnlnsk), T(st.fnvtsk, 1)}, "ZPAFXK", errmes);
}

void zpakxk(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  vxstk::allocate(action, newdim, mindim, st.mmkxsk, {T(st.kxvtsk, 1), I(st.kxrssk), I(st.kxlnsk)}, "ZPAKXK", errmes);
}

void zpagic(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  vxstk::allocate(action, newdim, mindim, st.mmkxic, {T(st.kxic, 20)}, "ZPAGIC", errmes);
}

void zpagrc(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  vxstk::allocate(action, newdim, mindim, st.mmkxrc, {T(st.kxrc, 20)}, "ZPAGRC", errmes);
}

void zpagin(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  vxstk::allocate(action, newdim, mindim, st.mmkxin, {I(st.kxint)}, "ZPAGIN", errmes);
}

void zpagop(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  vxstk::allocate(action, newdim, mindim, st.mmkxop, {T(st.kxop, 2)}, "ZPAGOP", errmes);
}

}  // namespace zpkxim
