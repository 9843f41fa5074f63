// Run-control state: the string VXRCON of 128 one-letter columns, the 50
// run-control integers vxruni, and the small services beside them
// (duplicate-header policy, files to delete at the end, Stored-input line
// bookkeeping).  Every column has one setter and one getter; no other code
// touches the string.  Logical arguments and results are 0/1 integers;
// setters take any nonzero value as true.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace vxrun {
// The state at load: every column "?" and every integer -1, as start-up
// begins.
struct state {
  vx::FixArr1<char, 128> vxrcon{'?'};
  vx::FixArr1<int32_t, 50> vxruni{-1};

  // State of vxdphs, vxdfro and vxstil.
  vx::ftext dupfil{512};
  vx::ftext drofl{512};
  vx::ftext drefl{512};
  std::array<char, 2> svech{' ', ' '};
  std::array<int32_t, 2> svelno{}, svecno{}, svecur{};
};
inline vx::module_state<state> st{"vxrun"};
inline void reset() { st.reset(); }

// Column c (1-based) of VXRCON.
inline char& col(int c) { return st.vxrcon(c); }
}  // namespace vxrun

// Setters of single columns.
void vxsrec(int32_t on);
void vxsapn(std::string_view letter);
void vxsscc(int32_t on);
void vxsfpr(int32_t full);
void vxscmf(int32_t on);
void vxssil(int32_t silent);
void vxstlf(int32_t on);
void vxssif(int32_t on, int32_t unit);
void vxsclf(int32_t check, int32_t report);
void vxsefo(int32_t on);
void vxseci(int32_t on);
void vxsstp(int32_t on);
void vxsrpt(int32_t on, int32_t unit);
void vxswer(int32_t on);
void vxspvi(int32_t version);

// Setters that check.
void vxssti(char state, int32_t unit, vx::fstr errmes);
void vxseha(std::string_view value, vx::fstr errmes);
void vxslog(int32_t on, int32_t unit, std::string_view mode, vx::fstr errmes);
void vxsprn(std::string_view name, vx::fstr errmes);

// Getters.
int32_t vxrec(vx::fstr errmes);
void vxapn(vx::fstr letter);
int32_t vxfprt(vx::fstr errmes);
int32_t vxcmdf(vx::fstr errmes);
int32_t vxsil(vx::fstr errmes);
void vxsti(char& state, int32_t& unit, vx::fstr errmes);
int32_t vxtlf(vx::fstr errmes);
int32_t vxsif(int32_t& unit, vx::fstr errmes);
void vxclf(int32_t& check, int32_t& report, vx::fstr errmes);
void vxeha(vx::fstr value, vx::fstr errmes);
int32_t vxefo(vx::fstr errmes);
int32_t vxeci(vx::fstr errmes);
void vxlog(char& mode, int32_t& unit, vx::fstr errmes);
int32_t vxistp();
int32_t vxrpt(int32_t& unit, vx::fstr errmes);
void vxprn(vx::fstr name);
int32_t vxpvi();
void vxccmp(vx::fstr code, vx::fstr errmes);

// Other services.
// Stores the key of this build's compiler code ("GF32") in columns 27-28.
void vxscmp(vx::fstr errmes);
void vxdphs(std::string_view action, vx::fstr policy, vx::fstr occurred, int32_t unit, vx::fstr errmes);
void vxdfro(std::string_view action, int32_t& del, int32_t& unit, vx::fstr filename, vx::fstr errmes);
void vxstil(std::string_view action, char source, char& ch, int32_t& line, int32_t& pos, int32_t& count,
            vx::fstr errmes);
void vxclog(int32_t& value);

namespace vx {
// Switches the Header Array echo off for a scope, the outcome going to
// ERRMES; every way out puts the setting back (a failure there cannot hide
// the caller's own outcome).
class ha_echo_off {
 public:
  explicit ha_echo_off(vx::fstr errmes) {
    vxeha(setting_, errmes);
    vxseha("off", errmes);
  }
  ~ha_echo_off() {
    vx::ftext scratch(70);
    vxseha(setting_, scratch);
  }
  ha_echo_off(const ha_echo_off&) = delete;
  ha_echo_off& operator=(const ha_echo_off&) = delete;

 private:
  vx::ftext setting_{5};
};
}  // namespace vx

namespace vxrun {
// Gives every column and integer its start value, in the order of start-up:
// all columns "?" and integers -1, then the version, program-kind letter,
// line bookkeeping, program name, stopping, warnings, unit pool, log,
// prompts, Command file, Stored-input, echoes, Report file, conversions,
// files to delete, compiler key and duplicate-header policy.  The start
// date, the temporary log and the command line are left to the caller.
void start_defaults(int32_t version, std::string_view program_name, vx::fstr errmes);
}  // namespace vxrun
