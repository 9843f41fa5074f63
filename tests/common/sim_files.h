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
