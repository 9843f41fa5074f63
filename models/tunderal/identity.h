// The identity of tunderal: what the program and its auxiliary files must
// agree on.  Read by the program's driver and by the generator of its
// auxiliary files; constants only.
#pragma once

#include <string_view>

namespace tunderal_identity {

inline constexpr std::string_view program = "tunderal";
// The 70-character name-and-version text (blank-padded where used).
inline constexpr std::string_view name_and_version = "<tunderal.for 23-APR-2015 (a ZEPLA-generated program)>";
// The 40-character creation stamp (blank-padded where used).
inline constexpr std::string_view stamp = "at 10:20:30 on 23-APR-2015";
// ZEP and stored-input files the translator is said to have read.
inline constexpr std::string_view zep_file = "tunderal.zep";
inline constexpr std::string_view sti_file = "tunderal.sti";

}  // namespace tunderal_identity
