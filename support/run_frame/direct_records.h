// One fixed-length text record of a direct-access file, by record number
// (from 1): the temporary element file (12-character element names) and the
// direct-access token-record files (4-character records).  The length of
// the text is the record length the unit was opened with.
#pragma once

#include <cstdint>

#include "run_frame/fixed_text.h"

// Reads record RECNO of the unit into TEXT.
void zpgtrc(int32_t unit, int32_t recno, vx::fstr text, vx::fstr errmes);
// Writes TEXT as record RECNO of the unit; beyond the last record the file
// grows.
void zpptrc(int32_t unit, int32_t recno, std::string_view text, vx::fstr errmes);
