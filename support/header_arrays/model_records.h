// The records that identify and describe a model file (a binary file that
// carries a model's tables and results), and a few arrays of such files.
//
// A model file is written in one of two write types, a 2-character text:
//   "ha"  every array is a header of a Header Array file;
//   "4b"  every array is a label record (a record holding only its
//         4-character label) followed by the array's data records, as a
//         rule counted records with lead fields of four blanks.
// In both write types the system headers XXWT (the write type), XXNB (the
// lead-field length), XXCR, XXCD and XXCP (creation information) are Header
// Array headers.  A file whose first six header or label records do not
// include XXWT counts as "4b".  Write types are compared exactly: "HA" is
// not a write type.
//
// Files of write type "4b" are read on units without the Header Array mark
// (opened as "unformatted"), so that the header search steps from label to
// label.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "run_frame/fixed_text.h"

// Write type, lead-field length and model identification.

// ACTION "wr" writes header XXWT with the write type; "rd" reads it from the
// first six header or label records ("4b" without it) and leaves the file
// rewound.  A write type other than "4b" and "ha" is an internal error
// (after writing it, for "wr").
void vxflwt(std::string_view action, int32_t unit, vx::fstr wtype, vx::fstr errmes);
// ACTION "wr" writes header XXNB (a 1x1 integer matrix) with the value;
// "rd" reads it (4 when the file has no XXNB).
void vxflnb(std::string_view action, int32_t unit, int32_t& value, vx::fstr errmes);
// Writes MODL: for "4b" the label record and one record of four blanks, the
// model name and identifier at their declared lengths and the version
// number; for "ha" a 1C header of 3 strings of 60 (name, version as
// digits, identifier).  Another write type writes nothing.
void wmodel(int32_t unit, std::string_view wtype, std::string_view mname, int32_t version, std::string_view ident,
            vx::fstr errmes);
// Writes header "XXPR" (program and release version integers) to the
// Header Array file open on the unit.
void vxwpri(int32_t unit, vx::fstr errmes);
// Reads MODL.  With KNOWN 0 the write type is read from the file.  In "4b"
// the declared lengths of MNAME and IDENT must be those of the writer.
void rmodel(int32_t unit, int32_t known, std::string_view wtype, vx::fstr mname, int32_t& version, vx::fstr ident,
            vx::fstr errmes);

// Creation information and time/date texts.

// Writes the creation information for a file of type FILETYPE ("header",
// "formatted", "unformatted" or "print", letter case ignored, at exactly
// their length): headers XXCR, XXCD and XXCP; three lines "CREI", program,
// release; a label record "CREI" and one record of the three texts; or four
// comment lines.
void wrcref(int32_t unit, std::string_view program, std::string_view filetype, vx::fstr errmes);
// Writes the 40-character text TMDATE as 1C header HEADER ("unformatted")
// or as two lines, the header and the text ("formatted").
void wrtmdt(int32_t unit, std::string_view filetype, std::string_view tmdate, std::string_view header,
            std::string_view longname, vx::fstr errmes);
// Reads a text written by wrtmdt.  Not found: FOUND 0, the text "??" and the
// long name "?".
void rdtmdt(int32_t unit, std::string_view filetype, std::string_view header, int32_t& found, vx::fstr tmdate,
            vx::fstr longname, vx::fstr errmes);

// Arrays of model files.

// The set elements of a model file.  With GIVEN 0 the write type is read
// from the file.  NUMST is the number of sets (in "ha" taken from the file);
// STSZ their sizes (at least MMNST entries, as ELAD); ELAD receives the
// element addresses (from header ELAD, or derived from the sizes and
// statuses), ELADFOUND 1 when ELAD was on the file; STELST the status
// letters; STEL (MMEL names) the element names, NSTEL how many; ELTREAD 1
// when the element names were read (0 when a "4b" file lacks ELST or a
// per-set block).
void rdste2(int32_t unit, int32_t given, std::string_view wtype, int32_t mmnst, std::string_view mmnstname,
            int32_t& numst, std::span<const int32_t> stsz, std::span<int32_t> elad, int32_t& eladfound,
            int32_t& eltread, vx::TextArr& stelst, int32_t mmel, std::string_view mmelname, vx::TextArr& stel,
            int32_t& nstel, vx::fstr errmes);
// The 1C header read whole into STRINGS(START..) (DIM declared): N and L
// receive the number and length of its strings.
void getcvn(int32_t unit, std::string_view header, vx::TextArr& strings, int32_t dim, int32_t start, int32_t& n,
            int32_t& l, vx::fstr longname, vx::fstr errmes);
// The size of the array at a header ("ha") or label ("4b"); -1 when it is
// not on the file (an internal error when MUSTEXIST).  Afterwards the unit
// stands before the header record ("ha"), after the whole array ("4b"), or
// rewound (not found).
void rhmdv2(int32_t unit, std::string_view style, std::string_view header, int32_t mustexist, int32_t& found,
            int32_t& size, vx::fstr errmes);
// rhmdv2 with the file's own write type and the header required.
void rhmd1h(int32_t unit, std::string_view header, int32_t& size, vx::fstr errmes);
// The size of a counted-record array from its first record (with lead
// fields when LEADS).  With BACKSPACE the unit steps back over that record;
// without, it is left after the whole array.
void rhmd1v2(int32_t unit, int32_t leads, int32_t backspace, int32_t& size, vx::fstr errmes);
void rhmd1(int32_t unit, int32_t leads, int32_t& size, vx::fstr errmes);
// The history records HIST(1..N) (60 characters each) as header XXHS.
void wrhist(int32_t unit, int32_t dim, const vx::TextArr& hist, int32_t n, vx::fstr errmes);
// The argument counts (VCNA), arguments (VCAR, MMARG declared) and labels
// (VCLB) of NV variables of KIND "c" (condensed), "b" (condensed and
// backsolved) or "?".
void wrvcal(int32_t unit, std::string_view wtype, std::string_view kind, int32_t nv, std::span<const int32_t> narg,
            int32_t mmarg, std::span<const int32_t> args, const vx::TextArr& labels, vx::fstr errmes);
// The status letters of NV variables (VCST).
void wrvcst(int32_t unit, std::string_view wtype, int32_t nv, const vx::TextArr& status, vx::fstr errmes);

namespace ha {
// Is the write type, trailing blanks aside, exactly W?
bool is_wt(std::string_view wtype, std::string_view w);
// The write type to use into WT: the first two characters of WTYPE when
// GIVEN, else the file's (vxflwt "rd", which leaves the file rewound).
// Answers false after an error, the trace continued with NAME.
bool write_type(int32_t unit, int32_t given, std::string_view wtype, vx::ftext& wt, std::string_view name,
                vx::fstr errmes);
// The header of the element names of a set in a "4b" file: "E" and the set
// number (1 to 999) in three digits, "E001" to "E999".  A larger set number
// has no such header: that is reported as an internal error, the trace
// begun with NAME, and the answer is false.
bool element_header(int32_t set, std::string& label, std::string_view name, vx::fstr errmes);
// Can the rest of the file on the unit, from its position, hold N items of
// WIDTH bytes each?  Counts read from a file are checked so before memory is
// asked for them.
bool file_can_hold(int32_t unit, int64_t n, int64_t width);
// Can the whole file on the unit hold N items of WIDTH bytes?  When it
// cannot (or N is negative) the file ends before the data: that is
// reported (vxeofe), the trace begun with NAME, and the answer is false.
bool file_holds(int32_t unit, int64_t n, int64_t width, std::string_view name, vx::fstr errmes);
}  // namespace ha
