// The extra SUBSET statement (behind the keyword xsubset):
//   SUBSET [ ( BY_ELEMENTS | BY_NUMBERS ) ] small IS SUBSET OF big
//          [ READ ELEMENT NUMBERS FROM FILE logical-file HEADER "hhhh" ] ;
// The element numbers are read (and required) only BY_NUMBERS.  Both sets
// are checked, then the pair against what is known of their elements and of
// the earlier subset declarations.
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "statement_parser/reader.h"

// The set tables zpsss reads.
struct subset_sets {
  int32_t mmnst, numst;
  const vx::TextArr &stnm, &sttp;
  const vx::Arr1<int32_t>& elad;
  const vx::TextArr& stelst;
  const vx::Arr1<int32_t>& szub;
  const vx::TextArr& stistm;
  const vx::Arr1<int32_t>&stiscn, &stiecn, &stisin, &stiein;
};

// Parses one SUBSET statement and builds the new subset as entry NUMSS + 1
// of SSLTSN and SSBGSN; when the statement has no error NUMSS grows by 1 and
// NEWSS is the new subset's number (else 0).  KIND is "e" (by elements) or
// "n" (by numbers); ELFILE and ELHEAD the logical file and header of the
// element numbers (0 and blank without).  EOS is set when the statement
// ended before its ";".
void zpsss(int32_t& eos, int32_t mmnfl, int32_t numfl, const vx::TextArr& fllnam, const vx::TextArr& fltyp,
           const vx::TextArr& flfm, int32_t mmnss, int32_t& numss, vx::Arr1<int32_t>& ssltsn, vx::Arr1<int32_t>& ssbgsn,
           const subset_sets& sets, int32_t& newss, char& kind, int32_t& elfile, vx::fstr elhead,
           const vx::statement_context& ctx, vx::fstr errmes);

// zpsss over the tables of the model (kxinc5).
void zpsss_model(int32_t& eos, int32_t numfl, int32_t& newss, char& kind, int32_t& elfile, vx::fstr elhead,
                 const vx::statement_context& ctx, vx::fstr errmes);
