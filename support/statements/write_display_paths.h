// The WRITE and DISPLAY paths of the read, write and display executor: what
// zgscrs does with a WRITE or DISPLAY action once it has read its records,
// decided that it is due, found its destination, made its values reachable
// and set its argument ranges.  A due WRITE may still be left out (later
// passes, complementarity runs, the last pass of an update-mode write); a
// WRITE to a Header Array file without a long name gets a default one; text
// output gets its comment lines; then the values go to the writer of their
// type and destination.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "header_arrays/ha_format.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"
#include "statements/run_values.h"
#include "statements/rwd_action.h"
#include "statements/value_writer.h"

// Carries out the WRITE or DISPLAY action A.  An error ends with the trace
// entry "ZGSCRS" made.
void zgscrs_write_display(vx::rwd_action& a, vx::run_values& rv, vx::fstr errmes);

namespace zgscrs_writer_links {

// The value writer (zgwcvva and its short form zgwcvv).
using zgwcvva_fn = void (*)(std::string_view caller, std::string_view csvctp, int32_t csvcno,
                            int32_t writeupdatedvalues, std::string_view writeto, int32_t unit, std::string_view header,
                            std::string_view longname, int32_t writetexthead, int32_t integersasreals,
                            int32_t dimoutarray, std::span<float> outarray, int32_t outarraystartpos,
                            int32_t usearginfo, const ha::dims7& argsetno, const ha::dims7& eltno,
                            int32_t skippostsimsubsets, int32_t subsetcount, vx::fstr errmes);
using zgwcvv_fn = void (*)(std::string_view caller, std::string_view csvctp, int32_t csvcno, std::string_view writeto,
                           int32_t unit, std::string_view header, std::string_view longname, int32_t writetexthead,
                           int32_t integersasreals, vx::fstr errmes);

// The value writer the paths call: the library's own, unless a test puts a
// recorder in its place.
struct state {
  zgwcvva_fn zgwcvva = ::zgwcvva;
  zgwcvv_fn zgwcvv = ::zgwcvv;
};
inline vx::module_state<state> st{"zgscrs_writer_links"};
inline void reset() { st.reset(); }

}  // namespace zgscrs_writer_links
