// Skipping the record groups of statements on the Auxiliary Statement file.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// Skips NARR arrays stored as counted records with lead fields from the
// current position, checking each record's lead field against the expected
// one and its records-left count.  The lead buffer receives each lead field
// and must be as long as the expected one.  After a failure the file stands
// after the last record read.
void skarb(int32_t unit, int32_t narr, std::string_view expected, vx::fstr filpb, vx::fstr errmes);
