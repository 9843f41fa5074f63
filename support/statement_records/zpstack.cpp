/*
 * The allocators here tie the arrays of one group in st to their common size counter and leave the
 * work to vxstk::allocate. Groups grow separately, and the tops are not changed here, so room must
 * be there before a user of the stacks moves a top up.
 */
#include "statement_records/zpstack.h"

#include "statement_records/stack_groups.h"

namespace zpstack {

using vxstk::I;
using vxstk::T;

void zpavek(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  vxstk::allocate(action, newdim, mindim, st.mmvesk, {T(st.vesk, 4)}, "ZPAVEK", errmes);
}

void zpavtk(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  // VELSK counts records that lie in VESK, which zpavek sizes: a value of three records takes one
  // entry here and three there, so room in one group says nothing of the other.
  vxstk::allocate(action, newdim, mindim, st.mmvtsk,
                  {T(st.vtsk, 1), I(st.velsk), I(st.nsvesk), T(st.ecsk, 1), T(st.eisk, 4)}, "ZPAVTK", errmes);
}

void zpaoek(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  vxstk::allocate(action, newdim, mindim, st.mmoesk, {T(st.oesk, 4)}, "ZPAOEK", errmes);
}

void zpaopk(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  // RPOPSK has two integers per operator: with newdim 50 it needs 100 integers, while mmopsk still
  // counts 50 operators.
  vxstk::allocate(action, newdim, mindim, st.mmopsk,
                  {T(st.opsk, 6), T(st.opbrsk, 1), I(st.rcopsk), I(st.rpopsk, 2), I(st.oelsk)}, "ZPAOPK", errmes);
}

void zpaink(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  vxstk::allocate(action, newdim, mindim, st.mminsk,
                  {T(st.inisk, 12), I(st.innisk), T(st.stisk, 12), I(st.stnisk), I(st.xxused)}, "ZPAINK", errmes);
}

void zpamok(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  vxstk::allocate(action, newdim, mindim, st.mmmosk, {T(st.mosk, 1)}, "ZPAMOK", errmes);
}

void zpanck(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  vxstk::allocate(action, newdim, mindim, st.mmncsk, {I(st.ncsk)}, "ZPANCK", errmes);
}

void zpavnk(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  vxstk::allocate(action, newdim, mindim, st.mmvnsk, {I(st.vnsk)}, "ZPAVNK", errmes);
}

void zpalbk(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  vxstk::allocate(action, newdim, mindim, st.mmlbsk, {I(st.xlbsk), I(st.xlbsklgno)}, "ZPALBK", errmes);
}

void zpaxvk(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes) {
  // The size is mxvesk; mmvesk belongs to VESK.
  vxstk::allocate(action, newdim, mindim, st.mxvesk, {T(st.xvesk, 4)}, "ZPAXVK", errmes);
}

}  // namespace zpstack
