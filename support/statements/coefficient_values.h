// The values of a coefficient or variable by number, wherever they live: in
// the model layer's coefficient store (CALLER "zg", a generated program) or
// in the interpreter's coefficient memories (CALLER "kx").  Whole arrays are
// copied between that home and a caller's flat arrays, dimension 1 fastest.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// Copies the current values (or with COPYUPDATED the updated values) of
// coefficient CSVCNO (CSVCTP "cs") or the values of variable CSVCNO ("vc")
// into OUTARRAY from OUTARRAYSTARTPOS (reals) or into OUTINTARRAY from
// OUTINTARRAYSTARTPOS (integer coefficients).  Only the first two
// characters of CALLER and CSVCTP count.  Every failure is reported before
// anything is copied.  Trace "ZGCUVTV".
void zgcuvtv(std::string_view caller, std::string_view csvctp, int32_t csvcno, int32_t copyupdated, int32_t dimoutarray,
             std::span<float> outarray, int32_t outarraystartpos, int32_t dimoutintarray,
             std::span<int32_t> outintarray, int32_t outintarraystartpos, vx::fstr errmes);

// Copies values into coefficient CSVCNO ("cs") or variable CSVCNO ("vc") of
// the store (CALLER "zg" only) from INREALARRAY from INREALARRAYSTARTPOS, or
// for an integer coefficient from ININTARRAY from ININTARRAYSTARTPOS.
// Trace "ZG1DATCV".
void zg1datcv(std::string_view caller, std::string_view csvctp, int32_t csvcno, int32_t diminrealarray,
              std::span<const float> inrealarray, int32_t inrealarraystartpos, int32_t dimintarray,
              std::span<const int32_t> inintarray, int32_t inintarraystartpos, vx::fstr errmes);

// The common cases, from position 1 and for "zg": the current values of
// coefficient CSNO out (ssctri), its updated values out (ssctu), values in
// (ssritc).  MMNST and SSZ are not used.
void ssctri(int32_t mmnst, const vx::Arr1<int32_t>& ssz, int32_t csno, int32_t dimoutarray, std::span<float> outarray,
            int32_t dimoutintarray, std::span<int32_t> outintarray, vx::fstr errmes);
void ssctu(int32_t mmnst, const vx::Arr1<int32_t>& ssz, int32_t csno, int32_t dimoutarray, std::span<float> outarray,
           vx::fstr errmes);
void ssritc(int32_t mmnst, const vx::Arr1<int32_t>& ssz, int32_t csno, int32_t diminrealarray,
            std::span<const float> inrealarray, int32_t dimintarray, std::span<const int32_t> inintarray,
            vx::fstr errmes);

namespace vx {

// The run of N values of an interpreter object that starts at POS of a
// memory MEM whose capacity is CAP (named CAPNAME, "DRCMEM" and the like).
// A start below 1 or a run that passes the capacity prints
// "%% CSPOS=<pos>, <CAPNAME>=<cap>, CSPOS out of range" and is the internal
// error "E-CSPOS out of range, <CASE> case" with trace NAME.
template <class T>
bool memory_run(vx::Arr1<T>& mem, int32_t cap, int32_t pos, int64_t n, std::string_view capname,
                std::string_view casename, std::string_view name, vx::fstr errmes, std::span<T>& run);

}  // namespace vx
