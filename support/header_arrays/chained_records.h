// Chained records of work files: counted records without the lead field,
//     records left, total, count, count items
// MAXREC-3 numbers or (MAXREC-3) div ELEN strings per record.  An empty
// array is the single record 1, 0, 0, and the next array on the file begins
// with the record after the one whose records left is 1.
//
// Arrays are addressed by their declared size DIM and a start position as in
// counted_records.h; readers never store outside positions 1..DIM.
#pragma once

#include <cstdint>
#include <span>

#include "run_frame/fixed_text.h"

void wr1r1(int32_t unit, int32_t dim, std::span<const float> arr, int32_t start, int32_t total, int32_t maxrec,
           vx::fstr errmes);
void wr1i1(int32_t unit, int32_t dim, std::span<const int32_t> arr, int32_t start, int32_t total, int32_t maxrec,
           vx::fstr errmes);
// Whole elements of the declared element length.
void wr1c1(int32_t unit, int32_t dim, const vx::TextArr& arr, int32_t start, int32_t total, int32_t maxrec,
           vx::fstr errmes);

void rd1r1(int32_t unit, int32_t dim, std::span<float> arr, int32_t start, int32_t& total, vx::fstr errmes);
void rd1i1(int32_t unit, int32_t dim, std::span<int32_t> arr, int32_t start, int32_t& total, vx::fstr errmes);
void rd1c1(int32_t unit, int32_t dim, vx::TextArr& arr, int32_t start, int32_t& total, vx::fstr errmes);

// The records that the values of coefficient k need when at most mmrdr - 20
// values go into one record, plus one.  The coefficient's arguments are
// csstn(csstnp(k)) .. csstn(csstnp(k) + csnind(k) - 1), their sizes from
// ssz.  Returns 0 after a failure.
int32_t zgcsmr(int32_t k, int32_t mmncs, std::span<const int32_t> csnind, std::span<const int32_t> csstnp,
               int32_t dcsstn, std::span<const int32_t> csstn, int32_t mmnst, std::span<const int32_t> ssz,
               vx::fstr errmes);
