// The identity of weskahalbin: what the program and its auxiliary files
// must agree on.  Read by the program's driver and by the generator of its
// auxiliary files; constants only.
#pragma once

#include <string_view>

namespace weskahalbin_identity {

inline constexpr std::string_view program = "weskahalbin";
// The 70-character name-and-version text (blank-padded where used).
inline constexpr std::string_view name_and_version = "<weskahalbin.for 02-MAY-2016 (a ZEPLA-generated program)>";
// The 40-character creation stamp (blank-padded where used).
inline constexpr std::string_view stamp = "at 14:05:10 on 02-MAY-2016";
// ZEP and stored-input files the translator is said to have read.
inline constexpr std::string_view zep_file = "weskahalbin.zep";
inline constexpr std::string_view sti_file = "weskahalbin.sti";

}  // namespace weskahalbin_identity
