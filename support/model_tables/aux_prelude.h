// The Auxiliary Statement file prelude, and the checks that the auxiliary
// files, the program and the library belong together.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

// The values of the prelude.  The copies the driver keeps of some of them
// (NCOUNT9, NUMWR, NUMASSERT, NUMIG, NUMFL, NUMTR, PFLAG(1), PFLAG(8),
// PFLAG(16)) are taken from these fields.
struct axsprelude {
  int32_t numcvc = 0, dcvcsn = 0, numbvc = 0, dbvcsn = 0;
  int32_t numig = 0, dcsrigm = 0, dcsmvc = 0;
  int32_t numin = 0, numfm = 0, topeqoccinfo = 0, topvcoccinfo = 0;
  // MXKXRS MXKXIS MXKXLG MXKXOP MXKXIN MXKXRC MXKXIC MXKXNS
  std::array<int32_t, 8> mxkx{};
  std::array<int32_t, 17> pflag{};  // PFLAG(k) is pflag[k-1]; 0/1
  int32_t numcs = 0, numvc = 0, numeq = 0, numfl = 0, numst = 0, numss = 0, numrd = 0, numwr = 0;
  int32_t ncount9 = 0, nvcstn = 0, neqstn = 0, ncsstn = 0, numassert = 0, numtr = 0, numcp = 0;
  int32_t neqfile = 0, ndisplays = 0, nwrites = 0, neqcond = 0, ncount5 = 0;
  vx::ftext infofile{512};
  vx::ftext axsstamp{40};
  int32_t pf(int k) const { return vx::at1(pflag, k); }
};

// Reads the prelude from the Auxiliary Statement file on UNIT (searching
// for its XSVN marker from the current position, then from the top).
// RQVNO is the layout version required.  CPFLAG, the complementarity flag,
// is set false when the model has no complementarities.  Counts below 0
// are refused as incompatible files.  The file is left after the stamp.
void zgraxs(int32_t unit, int32_t rqvno, axsprelude& p, int32_t& cpflag, vx::fstr errmes);

// The prelude's counts that size the model's tables (NUMIN, NUMFM, NUMCS,
// NUMST, NUMRD, NUMWR, NUMTR, NUMCP, DCSMVC, NUMFL, NUMIG, DCSRIGM, NUMSS,
// NCSSTN) against the Auxiliary Table file on AXTUNIT, before any table is
// taken: each must be the extent of the header that holds its table, 0
// when the file has no such header.  A count that disagrees is damage of
// the Auxiliary Statement file on AXSUNIT.
void zgcaxc(int32_t axsunit, int32_t axtunit, const axsprelude& p, vx::fstr errmes);

namespace vx {
// The extent EXTENT (1 the rows, 2 the columns) of HEADER on the Auxiliary
// Table file on AXTUNIT in HELD, with FOUND; 0 when the file has no such
// header.  False after an error of the search (traced under NAME).
bool aux_header_holds(int32_t axtunit, std::string_view header, int32_t extent, int64_t& held, bool& found,
                      std::string_view name, vx::fstr errmes);
// A count of the Auxiliary Table file on AXTUNIT, shown as COUNT and kept
// in header IN, before memory is taken for its table: VALUE must be the
// extent EXTENT of HEADER, which holds the table (0 when there is no such
// header).  Otherwise the file is damaged: "E-Incompatible Auxiliary
// files" under NAME after lines that give the count and what the header
// holds and name the file.
bool aux_count_held(int32_t axtunit, std::string_view count, std::string_view in, int32_t value,
                    std::string_view header, int32_t extent, std::string_view name, vx::fstr errmes);
}  // namespace vx

// Keeps the model's counts of the prelude in the model tables, as a run
// keeps them for the statements: the numbers of statements, sets, subsets,
// WRITEs and TRANSFERs (kxinc5), of coefficients, READs and coefficient
// statements (kxinc1).
void keep_prelude_counts(const axsprelude& p);

// The creation stamps of the two files and of the program must be equal
// (AXSSTAMP was read from the Auxiliary Statement file on AXSUNIT, which a
// mismatch names with the Auxiliary Table file; 0 when it is not open);
// for "zg" the 90CD header must say the program is of the current code kind.
void zgcaxd(std::string_view caller, int32_t axsunit, std::string_view axsstamp, vx::fstr axtstamp, int32_t axtunit,
            std::string_view pgstamp, vx::fstr errmes);

// The release in XXPR and the compiler code in XXCP must be this library's.
void zgcgrn(int32_t axtunit, vx::fstr errmes);
