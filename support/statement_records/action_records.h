// The action records of the extra statements on the extra-statement (EXS)
// file: the st, ss and tr actions.  An action is a tag record (the lead
// field FILPB and the 2-character action code) followed by the data records
// of its kind, laid out as the record groups of the same statements on the
// Auxiliary Statement file, so that the executors read both alike.  The ss
// action carries one record more, the subset information that the driver
// reads to reserve room in the subset map before the subset is carried out.
//
// Records are sequential unformatted records; every one begins with FILPB,
// four blanks.  Each writer appends one action at the current position of
// the file; a failed write is reported through vxwerr with the writer's
// name in the trace.  After an error the action is incomplete and the file
// is not to be read.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace vx {
// The tag record of an action: four blanks and the code ("st", "ss", "tr",
// "3t", "dn").  WHO names the writer in the trace of a failed write.
bool write_action_tag(int32_t unit, std::string_view actp, std::string_view who, fstr errmes);
// One data record on the EXS file, reported under WHO when it fails.
bool write_action_record(int32_t unit, std::string_view bytes, std::string_view who, fstr errmes);
}  // namespace vx

// The st action of set SETNO: the tag and the set record.  The name, the
// size bound, the type and the element status come from the set tables;
// SZST, ELFN, ELHD, SZCN, ISCN, IECN, ISIN, IEIN and ISTM are the values of
// the size status, element file and header, SIZE coefficient, definition
// codes, start and end positions and element stem; POSTSIM the set's flag.
// When ISCN and IECN hold the same definition code (-130 equal, -140
// product, -200 condition, -210 ranked, -150 expression, -100 complement)
// the record says so in its kind, operand and condition fields.  A
// complement (-100) must be a non-intertemporal set whose names are not
// known ("u"); otherwise an internal error, after the tag.
void zpcdst(int32_t unit, int32_t setno, char postsim, const vx::TextArr& stnm, const vx::Arr1<int32_t>& szub,
            const vx::TextArr& stelst, const vx::TextArr& sttp, char szst, int32_t elfn, std::string_view elhd,
            int32_t szcn, int32_t iscn, int32_t iecn, int32_t isin, int32_t iein, std::string_view istm,
            vx::fstr errmes);

// The ss action of subset SSNO (small set SSLTSN, big set SSBGSN of it):
// the tag, with INFO the subset-information record, then the subset record
// of its kind.  KIND "e" by elements, "n" by numbers (ENFN and ENHD the file
// and header of the element numbers), "C" a complement: the small set is the
// big set without set IEIN, defined by ISCN = IECN = -100 and ISIN the big
// set, and the record carries the chain of declared subsets from the removed
// set up to the big set (among the nssbfi::st.nssbfi first subsets, the
// post-simulation ones left out when POSTSIM is "n").  Two sets of different
// types are refused before anything is written.
void zpcdss(int32_t unit, int32_t ssno, char postsim, const vx::Arr1<int32_t>& ssltsn, const vx::Arr1<int32_t>& ssbgsn,
            char kind, int32_t enfn, std::string_view enhd, int32_t iscn, int32_t iecn, int32_t isin, int32_t iein,
            const vx::TextArr& stnm, const vx::TextArr& sttp, const vx::TextArr& stelst, int32_t info, vx::fstr errmes);

// The tr action of transfer K: the tag and the transfer record (header, from
// file, to file, if-header-exists letter).
void zpcdtr(int32_t unit, int32_t k, const vx::Arr1<int32_t>& trfln1, const vx::Arr1<int32_t>& trfln2,
            const vx::TextArr& trhd, const vx::TextArr& trifheaderexists, vx::fstr errmes);
