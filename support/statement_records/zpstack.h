// Module zpstack: the growable stacks of the expression walker and printer.
// The value side holds the token records of each operand (VESK) and one
// entry per value (type, record count and three more); the operation side
// the token records of the pending operators (OESK) and one entry per
// operator (name, record count and three more); then the indices in scope
// and a few small stacks.  Arrays that share a size form a group with one
// allocator; the tops are moved by the stacks' users.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace zpstack {

struct state {
  // zpavek: token records of the values, one run per value.
  int32_t mmvesk = 0;
  vx::TextArr vesk;  // 4 characters
  // zpavtk: one entry per value: its type, its number of VESK records, and
  // three more.
  int32_t mmvtsk = 0;
  vx::TextArr vtsk;  // 1 character
  vx::Arr1<int32_t> velsk, nsvesk;
  vx::TextArr ecsk;  // 1 character
  vx::TextArr eisk;  // 4 characters
  // zpaoek: token records of the pending operators, one run per operator.
  int32_t mmoesk = 0;
  vx::TextArr oesk;  // 4 characters
  // zpaopk: one entry per pending operator: its name, its number of OESK
  // records, and three more (RPOPSK two integers per operator).
  int32_t mmopsk = 0;
  vx::TextArr opsk;    // 6 characters
  vx::TextArr opbrsk;  // 1 character
  vx::Arr1<int32_t> rcopsk, rpopsk, oelsk;
  // zpaink: the indices in scope with their sets.
  int32_t mminsk = 0;
  vx::TextArr inisk;  // 12 characters
  vx::Arr1<int32_t> innisk;
  vx::TextArr stisk;  // 12 characters
  vx::Arr1<int32_t> stnisk, xxused;
  // zpamok, zpanck, zpavnk, zpalbk, zpaxvk: the small stacks.
  int32_t mmmosk = 0;
  vx::TextArr mosk;  // 1 character
  int32_t mmncsk = 0;
  vx::Arr1<int32_t> ncsk;
  int32_t mmvnsk = 0;
  vx::Arr1<int32_t> vnsk;
  int32_t mmlbsk = 0;
  vx::Arr1<int32_t> xlbsk, xlbsklgno;
  int32_t mxvesk = 0;
  vx::TextArr xvesk;  // 4 characters

  // Tops, 0 when empty: the last VESK and OESK records in use, the number
  // of values and of pending operators, and the tops of MOSK and NCSK.
  int32_t tpvesk = 0, tpvtsk = 0, tpoesk = 0, tpopsk = 0, tpmosk = 0, tpncsk = 0;
  vx::ftext divisionecskchar{1, "s"};
};
inline vx::module_state<state> st{"zpstack"};
inline void reset() { st.reset(); }

// The group allocators: ACTION "p" allocates the group with NEWDIM entries;
// "d" gives it NEWDIM entries (MINDIM when NEWDIM cannot be had), keeping
// the entries that fit; after a failure the group is as it was.  Traces are
// the allocators' names in upper case.
void zpavek(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);
void zpavtk(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);
void zpaoek(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);
void zpaopk(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);
void zpaink(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);
void zpamok(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);
void zpanck(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);
void zpavnk(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);
void zpalbk(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);
void zpaxvk(std::string_view action, int32_t newdim, int32_t mindim, vx::fstr errmes);

}  // namespace zpstack
