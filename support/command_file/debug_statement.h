// The Command-file statement that sets debug options.
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// The Command-file statement "debug options = n1 n2 ... ;" (at most one):
// sets flags of the numbers listed, each from 1 to maxdeb.  The driver reads
// it once, after the Command file has been read.
void cmdbop(int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm, vx::Arr1<int32_t>& cmst,
            const vx::Arr1<int32_t>& cmen, int32_t ncm, int32_t maxdeb, vx::FixArr1<int32_t, 400>& flags,
            vx::fstr errmes);
