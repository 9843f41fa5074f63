// The extra TRANSFER statement (behind the keyword xtransfer):
//   TRANSFER [ ( IFHEADEREXISTS ) ] ( "hhhh" | UNREAD | UNWRITTEN )
//            FROM FILE old-file TO ( FILE new-file | UPDATED FILE ) ;
// copies one header, every header not read or every header not written from
// a Header Array file to a new one or to the updated version of the same
// file.  With it, the check that a header goes to a file only once, and the
// look-up of a name among the coefficients and variables.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "statement_parser/reader.h"

// The headers of the transfers of all unread and of all unwritten headers.
inline constexpr std::string_view all_unread = " % r";
inline constexpr std::string_view all_unwritten = " % w";

// The tables that tell where headers go: the transfers (a new transfer
// being checked is entry NUMTR + 1), the writes and the reads.
struct header_uses {
  int32_t numtr;
  const vx::TextArr& trhd;
  const vx::Arr1<int32_t>&trfln1, &trfln2;
  int32_t numwr;
  const vx::Arr1<int32_t>& wrfln;
  const vx::TextArr& wrhd;
  int32_t numrd;
  const vx::Arr1<int32_t>& rdfln;
  const vx::TextArr& rdhd;
  const vx::TextArr& fllnam;
};

// Parses one TRANSFER statement into entry NUMTR + 1 of the transfer tables;
// when the statement has no error NUMTR grows by 1 and NEWTR is its number
// (else 0).  EOS is set when the statement ended before its ";".
void zpstr(int32_t& eos, int32_t mmntr, int32_t& numtr, vx::TextArr& trhd, vx::Arr1<int32_t>& trfln1,
           vx::Arr1<int32_t>& trfln2, vx::TextArr& trifheaderexists, int32_t numfl, const vx::TextArr& fllnam,
           const vx::TextArr& fltyp, const vx::TextArr& flfm, int32_t numwr, const vx::Arr1<int32_t>& wrfln,
           const vx::TextArr& wrhd, int32_t numrd, const vx::Arr1<int32_t>& rdfln, const vx::TextArr& rdhd,
           int32_t& newtr, const vx::statement_context& ctx, vx::fstr errmes);

// zpstr over the tables of the model (kxinc5, kxinc1).
void zpstr_model(int32_t& eos, int32_t numfl, int32_t& newtr, const vx::statement_context& ctx, vx::fstr errmes);

// Does header HEADER going to file FILENO clash with an earlier WRITE,
// TRANSFER or READ?  MODE "w": to the (new) file itself; "u": to the
// updated version of the file.  A clash is a semantic error at POS with its
// message, and CLASH 1.
void zpswtr(int32_t fileno, std::string_view header, char mode, const header_uses& uses, int32_t pos, int32_t& clash,
            const vx::statement_context& ctx, vx::fstr errmes);

// NAME (ignoring case) among the coefficients, then the variables: FOUND,
// KIND "c", "v" or blank, NUMBER (0 when neither) and, for a coefficient,
// its postsim flag (else blank).
void zpsmcv(std::string_view name, int32_t& found, char& kind, int32_t& number, int32_t numcs, const vx::TextArr& csnam,
            int32_t numvc, const vx::TextArr& vcnam, char& postsim, vx::fstr errmes);
