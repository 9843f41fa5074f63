// Work files of a simulation for tests, made with the library's writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vxtest {

// A pointer list: counts per variable and the entries of the variables
// chosen only in part.
struct ptr_list {
  std::vector<int32_t> counts, list;
};

// Writes a new shock work file at PATH: the pointer lists OREX, ORND and
// SHCK of the variables (in the 'ha' form), then a record "SHOC" and the
// shock values as counted reals, then header UVAL holding U.  Fails the
// test on an error.
void write_shock_work_file(const std::string& path, const ptr_list& orex, const ptr_list& ornd, const ptr_list& shck,
                           const std::vector<float>& shocks, float u);
// The same with a record "SHCI" and its values (the shocks of the accurate
// run of a simulation with complementarities) after the "SHOC" values.
void write_shock_work_file(const std::string& path, const ptr_list& orex, const ptr_list& ornd, const ptr_list& shck,
                           const std::vector<float>& shocks, const std::vector<float>& shci, float u);

// One subtotal of the subtotal work file: its number as written, its
// description, its shocked counts per condensed variable (SBCOMP) and its
// component list (SBLIST).
struct subtotal {
  int32_t number = 0;
  std::string desc;
  std::vector<int32_t> sbcomp, sblist;
};
// Writes a new subtotal work file at PATH: five records per subtotal (the
// number, the description of 77 characters, the list's length TSUBLI, then
// SBCOMP and SBLIST as counted integers).  TSUBLI is the list's length
// unless TSUBLI_OVER is not negative.
void write_subtotal_file(const std::string& path, const std::vector<subtotal>& subs, int32_t tsubli_over = -1);

// One block of ENSUN: its label (the subtotal number, 0 for the total) and
// its values.
struct ensun_block {
  int32_t label = 0;
  std::vector<float> values;
};
void write_ensun(const std::string& path, const std::vector<ensun_block>& blocks);
// One block of PNSUN as read back: label, subinterval and values.
struct pnsun_block {
  int32_t label = 0, subint = 0;
  std::vector<float> values;
};
// Reads every block of the PNSUN file at PATH; fails the test on an error.
std::vector<pnsun_block> read_pnsun(const std::string& path);

// A base analyse-closure Solution file ('ha'): all the variables (names,
// status letters), the c+b variables among them with their numbers of
// components (VARS), the exogenous (OREX) and shocked (SHCK) pointer lists
// over the c+b variables and the shock values (SHOC).
struct base_solution {
  std::vector<std::string> names, status;
  std::vector<std::string> cbnames;
  std::vector<int32_t> cbncomp;
  ptr_list orex, shck;
  std::vector<float> shocks;
};
void write_base_solution(const std::string& path, const base_solution& b);

}  // namespace vxtest
