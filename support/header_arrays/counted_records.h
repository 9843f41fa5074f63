// Counted records: one 1-D array (reals, integers, position and value pairs
// or fixed-length strings) as a run of records, each holding
//     lead field, records left, total, count, count items
// with the records left counting down to 1 in the last record.  An empty
// array is the single record 1, 0, 0.
//
// Arrays are addressed by their declared size DIM and a start position, so
// that a run can fill or come from any slice of a larger array: element k
// (1-based) of a span is span[k-1], and DIM must not exceed the span's size.
// String arrays have the declared element length of their TextArr.
//
// Readers read each record whole, check it, and only then store its items;
// nothing is ever stored outside positions 1..DIM.  A failed read leaves the
// array partly filled (records before the failing one) and the file inside
// the run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run_frame/fixed_text.h"

// Writers: items START..START+NUM-1 as one run, MAXREC-4 numbers or
// (MAXREC-4) div ELEN strings per record.  NUM may be 0.
void wr1r1b(int32_t unit, int32_t dim, std::span<const float> arr, int32_t start, int32_t num, int32_t maxrec,
            std::string_view filpb, vx::fstr errmes);
void wr1i1b(int32_t unit, int32_t dim, std::span<const int32_t> arr, int32_t start, int32_t num, int32_t maxrec,
            std::string_view filpb, vx::fstr errmes);
void wr1c1b(int32_t unit, int32_t dim, const vx::TextArr& arr, int32_t start, int32_t num, int32_t maxrec,
            std::string_view filpb, vx::fstr errmes);
// Position and value pairs of sparse storage: lead field four blanks, then
// per record the positions, then the values; min(mmrli, mmrlr) div 2 - 4
// pairs per record.
void wr1irb(int32_t unit, int32_t dim, std::span<const int32_t> idx, std::span<const float> val, int32_t start,
            int32_t total, vx::fstr errmes);
// The first L characters of each string; (MAXREC-4) div ELEN strings per
// record, ELEN being the declared element length.
void xmpwcb(int32_t unit, int32_t dim, const vx::TextArr& strings, int32_t start, int32_t total, int32_t l,
            int32_t maxrec, std::string_view filpb, vx::fstr errmes);

// Readers: one run from the current position into the array from START on;
// TOTAL receives the run's total.  The lead-field buffer receives each
// record's lead field and must be as long as the expected one.  The r1?1bd
// members report a run longer than the array as a parameter problem naming
// the capacity; the rd1?1b members as the assertion "E 3 240".
void r1r1bd(int32_t unit, int32_t dim, std::string_view capname, std::span<float> arr, int32_t start, int32_t& total,
            std::string_view expected, vx::fstr filpb, vx::fstr errmes);
void r1i1bd(int32_t unit, int32_t dim, std::string_view capname, std::span<int32_t> arr, int32_t start, int32_t& total,
            std::string_view expected, vx::fstr filpb, vx::fstr errmes);
void r1c1bd(int32_t unit, int32_t dim, std::string_view capname, vx::TextArr& arr, int32_t start, int32_t& total,
            std::string_view expected, vx::fstr filpb, vx::fstr errmes);
void rd1i1b(int32_t unit, int32_t dim, std::span<int32_t> arr, int32_t start, int32_t& total, std::string_view expected,
            vx::fstr filpb, vx::fstr errmes);
void rd1c1b(int32_t unit, int32_t dim, vx::TextArr& arr, int32_t start, int32_t& total, std::string_view expected,
            vx::fstr filpb, vx::fstr errmes);
// Pairs of sparse storage, lead field four blanks read into vxbas1::st.tfilpb.
// TOTAL is also an input: a record is read without its items whenever TOTAL
// holds 0 just before it is read.
void rd1irb(int32_t unit, int32_t dim, std::span<int32_t> idx, std::span<float> val, int32_t start, int32_t& total,
            vx::fstr errmes);
// Strings of LENTOREAD characters into the first LENTOREAD characters of each
// element (the rest of the element is left as it was).
void xmrcbd(int32_t unit, int32_t dim, std::string_view capname, vx::TextArr& strings, int32_t start, int32_t lentoread,
            int32_t& total, std::string_view expected, vx::fstr filpb, vx::fstr errmes);

// Skips NARR arrays stored as counted records without lead fields, checking
// each record's records-left count.
void skar(int32_t unit, int32_t narr, vx::fstr errmes);
// Skips NARR arrays stored as counted records with lead fields from the
// current position, checking each record's lead field against the expected
// one and its records-left count.  The lead buffer receives each lead field
// and must be as long as the expected one.  After a failure the file stands
// after the last record read.  (The record groups of statements on the
// Auxiliary Statement file are passed over this way.)
void skarb(int32_t unit, int32_t narr, std::string_view expected, vx::fstr filpb, vx::fstr errmes);
