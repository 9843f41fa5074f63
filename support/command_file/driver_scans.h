// Scans of the whole Command file for the driver: the counts of extra
// statements, whether a closure and shocks are given, the number of
// subtotal statements and the starting sizes of the sparse LU arrays.
// Apart from the "start with" statements, which zgsnz consumes, they leave
// every statement as they found it for its real reader.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// The extra statements by kind, and their total nexig.  All 0 when no
// Command file is used (cmfused 0).  Debug flag 81 prints the counts.
void zgcexs(int32_t cmfused, int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm, vx::Arr1<int32_t>& cmst,
            const vx::Arr1<int32_t>& cmen, int32_t ncm, int32_t& nexfl, int32_t& nexst, int32_t& nexss, int32_t& nexwr,
            int32_t& nexds, int32_t& nexig, int32_t& nextr, const vx::FixArr1<int32_t, 400>& debg, vx::fstr errmes);

// Whether the Command file gives a closure, shocks, and shocks that need
// data (levels changes, "rate%" shocks or shocks from a coefficient).
void zgclos(int32_t& closure, int32_t& shocks, int32_t& needdata, int32_t mmcmch, const vx::Arr1<char>& cmch,
            int32_t mmcm, vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen, int32_t ncm, vx::fstr errmes);

// The number of "subtotal" statements of a simulation (0 without a Command
// file or without a simulation).  Debug flag 81 prints it.
void zgcsbt(int32_t cmfused, int32_t simulation, int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm,
            vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen, int32_t ncm, int32_t& nsubto,
            const vx::FixArr1<int32_t, 400>& debg, vx::fstr errmes);

// The starting sizes of the sparse LU arrays from the "start with"
// statements, -1 when not given.  caller is "zg", "kx" or "bq"; ma48 is 1
// when MA48 (not MA28) is in use.
void zgsnz(std::string_view caller, int32_t ma48, int32_t& mmnz, int32_t& mmnz1, int32_t& mmnz2, int32_t mmcmch,
           const vx::Arr1<char>& cmch, int32_t mmcm, vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen,
           int32_t ncm, vx::fstr errmes);
