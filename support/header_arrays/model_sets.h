// The sets, elements and subsets of a model on a model file, in the form of
// its write type ("ha": Header Array headers; "4b": label records followed
// by counted-record runs with lead fields of four blanks).
//
// Every writer can leave out the post-simulation sets (and wrssmp the
// post-simulation subsets): only when both KNOW and IGNORE are set, and at
// least one set is flagged "y" (for wrssmp: or one subset), are the arrays
// filtered; the subsets kept then name their sets by their ordinals among
// the ordinary sets.  Otherwise every array is written straight from the
// caller's storage.
//
// Arrays are passed with their declared sizes (MMNST, MMEL, MMNSS, DSSMP)
// and only their first NUMST, NUMSS or NSSMP entries are used; spans must
// hold the declared sizes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/fixed_text.h"

// STNM (names), "SSZ " or STSZ (sizes) and STLB (labels).
void wrsts(int32_t unit, std::string_view wtype, int32_t mmnst, int32_t numst, const vx::TextArr& stnm,
           std::span<const int32_t> ssz, const vx::TextArr& stlb, int32_t know, int32_t ignore, int32_t dimpost,
           const vx::TextArr& stpost, vx::fstr errmes);
// ELST (statuses), in "4b" one block "Ennn" of element names per known set,
// STEL (the element names of the known sets) and, with WRELAD, ELAD.
void wrstel(int32_t unit, std::string_view wtype, int32_t mmnst, int32_t numst, std::span<const int32_t> ssz,
            const vx::TextArr& stelst, int32_t mmel, const vx::TextArr& stel, int32_t know, int32_t ignore,
            int32_t dimpost, const vx::TextArr& stpost, int32_t wrelad, std::span<const int32_t> elad, vx::fstr errmes);
// STTP (set types), the subsets (SSLS, SSBS, SSIO, SSMS; in "4b" four runs
// under SSI1) and their maps (SSMP).
void wrssmp(int32_t unit, std::string_view wtype, int32_t mmnss, int32_t numss, std::span<const int32_t> ssltsn,
            std::span<const int32_t> ssbgsn, std::span<const int32_t> ssios, std::span<const int32_t> ssmpst,
            int32_t mmnst, int32_t numst, const vx::TextArr& sttp, std::span<const int32_t> ssz, int32_t dssmp,
            int32_t nssmp, std::span<const int32_t> ssmp, int32_t know, int32_t ignore, int32_t dimstpost,
            const vx::TextArr& stpost, int32_t dimsspost, const vx::TextArr& sspost, vx::fstr errmes);
