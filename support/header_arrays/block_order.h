// The order of the blocks of one array on a file.
//
// The writers cut an array into blocks that are each one run of the array in
// column-major order (dimension 1 fastest), written one after another from
// the first position to the last.  "FULL" data are held to that order: a
// block that overlaps an earlier one, leaves a gap, goes backwards or is not
// one run is refused, as is a run that ends before the last position.  The
// blocks of "2R" data may come in any order and shape, each value placed
// where the block's extents say, but every position of the matrix must be
// covered exactly once.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "header_arrays/ha_read.h"
#include "run_frame/errors.h"
#include "run_frame/memory_status.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"

namespace ha {

// The refusal of a block out of order, as ERRMES holds it.
inline constexpr std::string_view blocks_out_of_order =
    "E-Blocks of the array overlap, leave a gap or are out of order";

class block_order {
 public:
  enum class rule { in_order, any_order };

  // An array of extents f (n of them, up to 7; missing ones are 1).
  block_order(const int32_t* f, int n, rule r = rule::in_order) : rule_(r), n_(n) {
    int64_t st = 1;
    for (int k = 0; k < 7; ++k) {
      stride_[k] = st;
      st = mul_sat(st, k < n ? (f[k] > 0 ? f[k] : 0) : 1);
    }
    total_ = st;
  }

  // Takes the block s..e (n_ extents each, none empty) of count values.
  // False, with the block shown on the terminal and ERRMES set, when the
  // rule refuses it; nothing of a refused block counts as placed.
  bool next(const int32_t* s, const int32_t* e, int64_t count, std::string_view name, vx::fstr errmes) {
    const int64_t first = linear(s), last = linear(e);
    if (seen_.empty() && first == end_ + 1 && last - first + 1 == count) {
      end_ = last;  // the blocks so far are one run from position 1
      return true;
    }
    if (rule_ == rule::in_order)
      return refuse(s, e,
                    end_ == 0 ? " does not begin at the first position of the array."
                              : " does not follow the block that ended at position " + vx::itoa(end_) + ".",
                    name, errmes);
    if (seen_.empty() && vx::memory_status([&] { seen_.assign(static_cast<std::size_t>(total_), false); })) {
      vxaerr(5014, errmes);
      peretm(name, errmes);
      return false;
    }
    if (!seen_.empty() && end_ > 0) {
      std::fill(seen_.begin(), seen_.begin() + end_, true);
      placed_ = end_;
      end_ = -1;  // no longer one run
    }
    // The positions of the block, a row of dimension 1 at a time: all must
    // be free before any is taken.
    for (int pass = 0; pass < 2; ++pass) {
      int32_t x[7];
      for (int k = 0; k < n_; ++k) x[k] = s[k];
      for (;;) {
        const int64_t at = linear(x) - 1;
        for (int64_t i = 0; i <= int64_t{e[0]} - s[0]; ++i) {
          const auto p = static_cast<std::size_t>(at + i);
          if (pass == 0 && seen_[p]) return refuse(s, e, " overlaps an earlier block.", name, errmes);
          if (pass == 1) seen_[p] = true;
        }
        int k = 1;
        while (k < n_ && x[k] == e[k]) x[k] = s[k], ++k;
        if (k >= n_) break;
        ++x[k];
      }
    }
    placed_ += count;
    return true;
  }

  // At the last block: false, with ERRMES set, when positions of the array
  // are left without a value.
  bool complete(std::string_view name, vx::fstr errmes) const {
    const int64_t covered = seen_.empty() ? end_ : placed_;
    if (covered == total_) return true;
    vxtowe(
        "t", 0, "x",
        " The blocks give values to " + vx::itoa(covered) + " of the " + vx::itoa(total_) + " positions of the array.");
    vx::fail(errmes, blocks_out_of_order, name);
    return false;
  }

 private:
  int64_t linear(const int32_t* x) const {
    int64_t p = 1;
    for (int k = 0; k < n_; ++k) p += (int64_t{x[k]} - 1) * stride_[k];
    return p;
  }
  bool refuse(const int32_t* s, const int32_t* e, const std::string& why, std::string_view name,
              vx::fstr errmes) const {
    std::string line = " Block from position";
    for (int k = 0; k < n_; ++k) line += (k ? "," : " (") + vx::itoa(s[k]);
    line += ") to";
    for (int k = 0; k < n_; ++k) line += (k ? "," : " (") + vx::itoa(e[k]);
    vxtowe("t", 0, "x", line + ")");
    vxtowe("t", 0, "x", why);
    vx::fail(errmes, blocks_out_of_order, name);
    return false;
  }

  rule rule_;
  int n_;
  int64_t stride_[7] = {};
  int64_t total_ = 0;
  int64_t end_ = 0;         // last position of the run from position 1 (blocks so far in order)
  int64_t placed_ = 0;      // positions covered, once the blocks left that order
  std::vector<bool> seen_;  // the positions covered, once the blocks left that order
};

// When ERRMES holds the refusal above, names the header whose values were
// being read (the block readers are not told the header).
inline void name_header_of_blocks(std::string_view header, vx::fstr errmes) {
  if (vx::rtrim(errmes.view()).substr(0, blocks_out_of_order.size()) == blocks_out_of_order)
    vxtowe("t", 0, "x", " (The values of header '" + std::string(vx::rtrim(header)) + "'.)");
}

}  // namespace ha
