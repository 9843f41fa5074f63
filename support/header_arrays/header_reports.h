// The lines the matrix readers and writers print about a header: the echo
// of a header read or written, and the report of a header whose data type
// is not the one asked for.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

namespace ha {

// The first parts of the echo of a matrix.
inline constexpr std::string_view int_matrix_echo = "  (Integer matrix with %i rows and %i columns";
inline constexpr std::string_view real_matrix_echo = "  (Real matrix with %i rows and %i columns";

// The echo of a header read or written: FIRST (with its two %i for I1 and
// I2) followed by " read. Header 'H')" or " written. Header 'H')" as DONE
// says.  Nothing is printed for a system header or when the echo setting is
// neither "on" nor "local".  A failure continues the trace with NAME.
void echo_header(std::string_view first, std::string_view done, std::string_view header, int32_t i1, int32_t i2,
                 std::string_view name, vx::fstr errmes);

// A header of the wrong data type on UNIT: LINE and "  at header 'H'.",
// the file's name, then MESSAGE, an error found here (UNKNOWN: a data type
// that no Header Array file has, so that the file is damaged; the user's
// error all the same).
void wrong_type(int32_t unit, std::string_view header, std::string_view line, std::string_view message, bool unknown,
                std::string_view name, vx::fstr errmes);

}  // namespace ha
