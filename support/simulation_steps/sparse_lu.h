// The sparse solve layer: the LU factorisation of a square sparse matrix
// given as triplets, and solves with its factors, in the roles and with the
// return flags of the two sparse packages of the solve chain:
//   MA48 form  ma48a (analyse and factorise), ma48b (factorise new values on
//              the same pattern), ma48c (solve, with refinement for JOB 4);
//              the flag is INFO(1);
//   MA28 form  ma28a (analyse and factorise), ma28c (solve); the flag is
//              IFLAG.
// The LU work itself is done by the KLU library (package
// libsuitesparse-dev).  This layer checks every argument before use, keeps
// the matrix's entries beside the factors (for the residual checks and the
// refinement), and turns the library's outcome into the flags.  Reals are
// single precision at the interface and double precision inside.
// docs/sparse_solve.md states the contract.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "run_frame/arrays.h"
#include "run_frame/module_state.h"

// MA28's shared control block; the solve with refinement uses it for both
// forms.  ma48c with JOB 4 leaves its own counts in NOITER and ERRMAX.
namespace ma28ctl {
struct state {
  int32_t maxit = 10;   // most refinement steps
  int32_t noiter = 0;   // refinement steps done
  float errmax = 0.0f;  // largest correction of the last step
  int32_t istart = 0;   // 1: X already holds a starting estimate
};
inline vx::module_state<state> st{"ma28ctl"};
inline void reset() { st.reset(); }
}  // namespace ma28ctl

namespace vx {

// The flags of a call that is refused (both forms, in INFO(1) or IFLAG).
// Such a call changes nothing but the flag.
namespace sparse_flag {
inline constexpr int32_t bad_n = -11;           // N below 1, or not the N of the factors
inline constexpr int32_t bad_count = -12;       // a negative count or length, an array shorter than
                                                // its count or than N, a JOB other than 2 or 4
inline constexpr int32_t bad_index = -13;       // a row or column number outside 1..N
inline constexpr int32_t other_pattern = -14;   // ma48b: entries other than those of the factors
inline constexpr int32_t no_factors = -15;      // no usable factors of this form
inline constexpr int32_t library_failed = -16;  // no memory for the factors, or a failure the library reports
}  // namespace sparse_flag

// INFO of the MA48 form.  INFO(1) the flag; INFO(3) the length the factors
// need, set by ma48a; INFO(4) the same, set by ma48a and ma48b; INFO(5) the
// numerical rank; INFO(10) the structural rank.
using sparse_info = FixArr1<int32_t, 20>;

// Entries kept beside the factors, column by column: column j holds the
// positions start(j) .. start(j + 1) - 1 (1-based, vx::at1) of index and
// value.  index holds row numbers; in the transposed view (the columns of
// the transposed matrix, that is the matrix row by row) column numbers.
// Within a column the entries stand in increasing index, duplicates summed.
struct kept_view {
  int32_t n = 0;
  std::span<const int32_t> start;  // n + 1 positions
  std::span<const int32_t> index;
  std::span<const float> value;
};

// The factors and everything that goes with them: N, the kept entries, the
// library's objects and the lengths the caller gave.  Made empty; filled by
// ma48a or ma28a.  A failed factorisation leaves it without usable factors.
class sparse_factors {
 public:
  sparse_factors();
  ~sparse_factors();
  sparse_factors(const sparse_factors&) = delete;
  sparse_factors& operator=(const sparse_factors&) = delete;

  // Controls read by the solves.  ICNTL(9): MAXIT, the most refinement
  // steps of ma48c with JOB 4 (10 at creation).
  FixArr1<int32_t, 20> icntl;
  // ma48c with JOB 4 has converged when its last correction is at most this
  // times the largest |x| (a change the single-precision solution cannot
  // show); 0 asks for an exact solution.
  double refine_tolerance = 0x1p-24;

  int32_t n() const;
  // The factors can be used by the solve of their form.
  bool usable() const;
  // The form that made them: '4' (MA48), '2' (MA28), blank when empty.
  char form() const;
  // The kept entries (empty view when there are none).
  kept_view kept(bool transposed) const;

  struct impl;

 private:
  std::unique_ptr<impl> p_;
  friend impl* guts(sparse_factors&);
};

}  // namespace vx

// MA48 form.  Analyses and factorises the N x N matrix of the NE triplets
// (IRN(k), JCN(k), A(k)); LA is the length of the caller's LU arrays, which
// must hold the kept entries and the factors.  INFO(1): 0; -4 structurally
// singular (rank in INFO(10)); 2 numerically singular (rank in INFO(5)); -3
// LA below the length needed (INFO(3)); or a refusal (vx::sparse_flag).
void ma48a(int32_t n, int32_t ne, std::span<const int32_t> irn, std::span<const int32_t> jcn, std::span<const float> a,
           int32_t la, vx::sparse_factors& f, vx::sparse_info& info);

// MA48 form.  Factorises new values on the pattern of the factors made by
// ma48a (the same N, and the same entries once duplicates are summed; else
// refused with -11 or -14).  INFO(1): 0; 2 numerically singular (INFO(5));
// -3 LA below the length needed (INFO(4)); or a refusal.
void ma48b(int32_t n, int32_t ne, std::span<const int32_t> irn, std::span<const int32_t> jcn, std::span<const float> a,
           int32_t la, vx::sparse_factors& f, vx::sparse_info& info);

// MA48 form.  Solves A x = RHS (TRANS 0) or A' x = RHS (TRANS nonzero) into
// X.  JOB 2: a plain solve.  JOB 4: then iterative refinement against the
// kept entries, at most ICNTL(9) steps; INFO(1) -8 when it has not
// converged (X holds the last iterate); NOITER and ERRMAX of ma28ctl count
// the steps.  RHS is not changed and may be X itself.
void ma48c(int32_t n, int32_t trans, int32_t job, vx::sparse_factors& f, std::span<const float> rhs, std::span<float> x,
           vx::sparse_info& info);

// MA28 form.  Analyses and factorises as ma48a.  LICN is the length of the
// caller's arrays for the values (the kept entries and the factors), LIRN of
// its row-number array (the kept entries).  IFLAG: 0; -1 structurally
// singular; -2 numerically singular; -3 LIRN short (both needs given); -5
// LICN short; or a refusal.  MINICN and MINIRN: the lengths needed, set
// whenever the factors were made.
void ma28a(int32_t n, int32_t ne, std::span<const int32_t> irn, std::span<const int32_t> icn, std::span<const float> a,
           int32_t licn, int32_t lirn, vx::sparse_factors& f, int32_t& iflag, int32_t& minicn, int32_t& minirn);

// MA28 form.  Solves in place: RHS holds b on entry and x on return; MTYPE
// 1 solves A x = b, any other A' x = b.  LICN (not negative) is the caller's
// length of the factor arrays, which the layer holds itself; W, a work array
// of at least N values, is not used.  Returns 0 or a refusal.
[[nodiscard]] int32_t ma28c(int32_t n, vx::sparse_factors& f, int32_t licn, std::span<float> rhs, std::span<float> w,
                            int32_t mtype);
