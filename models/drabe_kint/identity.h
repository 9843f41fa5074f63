// The identity of drabe_kint: what the program and its auxiliary files must
// agree on.  Read by the program's driver and by the generator of its
// auxiliary files; constants only.
#pragma once

#include <cstdint>
#include <string_view>

namespace drabe_kint_identity {

inline constexpr std::string_view program = "drabe_kint";
// The 70-character name-and-version text (blank-padded where used).
inline constexpr std::string_view name_and_version = "<drabe_kint.for 23-APR-2015 (a ZEPLA-generated program)>";
inline constexpr std::string_view banner_date = "23-APR-2015";
// The 40-character creation stamp (blank-padded where used).
inline constexpr std::string_view stamp = "at 13:10:41 on 23-APR-2015";
// ZEP and stored-input files the translator is said to have read.
inline constexpr std::string_view zep_file = "drabe_kint.zep";
inline constexpr std::string_view sti_file = "drabe_kint.sti";
// Program version written first in XXPR; the release second.
inline constexpr int32_t program_version = 41000;
inline constexpr int32_t release = 112003;
inline constexpr std::string_view compiler_code = "GF32";
inline constexpr int32_t layout_version = 62;

}  // namespace drabe_kint_identity
