/*
 * Orders the statements of the model's second and third blocks. Each family of weight arrays is
 * built step by step, as in ROWC, ROWB, ROWA, ROWWGT, so a formula row must stay behind the rows
 * that fill what it reads. The hook row puts check_and_store_umap between ROWA and ROWWGT, because
 * ROWWGT uses UMAP's values as positions in set 20.
 */
#include <array>

#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "model_tables/smvlst0.h"
#include "models/morlak/blocks.h"
#include "models/morlak/coefficients.h"
#include "run_frame/errors.h"
#include "statements/set_mappings.h"

namespace morlak {

namespace {

using namespace vx::rows;

// The passes that compute UMAP check and store it: the preliminary pass
// and the first pass.
bool mapping_pass(const vx::model_context& cx) { return cx.rv.fstpas != 0 || zgprei::st.prelim() != 0; }

}  // namespace

void check_and_store_umap(vx::model_context& cx, vx::fstr errmes) {
  if (!mapping_pass(cx)) return;
  const auto& t5 = kxinc5::st;
  const auto& t3 = kxinc3::st;
  vx::table_store& store = cx.store;
  // The store is asked for UMAP's data and extent only when the array is allocated; otherwise the
  // check below gets an empty span.
  const int32_t* values = store.allocated(coef::umap) ? store.integer_data(coef::umap) : nullptr;
  const std::span<const int32_t> umap =
      values ? std::span<const int32_t>(values, static_cast<std::size_t>(store.extent(coef::umap, 1)))
             : std::span<const int32_t>{};
  // The names go in as blank-padded 12-character fields, and 18 and 20 are the sets UMAP maps from
  // and to, so they must agree with the formulas that fill it.
  zgchmr(1, "UMAP        ", 18, 20, t5.mmnst, t5.ssz, t5.ssz(18), umap, 1, "o", "USER1       ", "AGGUSER     ", t3.mmel,
         t3.stel, t5.elad(20) - 1, errmes);
  // A mapping that fails the check is not stored, and errmes goes back to the caller as zgchmr
  // left it.
  if (vx::isE(errmes)) return;
  if (!mapping_pass(cx)) return;
  zgrsmv(1, 18, t5.mmnst, t5.ssz, kxinc1::st.mmncs, smvlst0::st.smvlst, errmes);
}

namespace {

// Each formula is followed by the READ, WRITE or DISPLAY statements behind
// it; UMAP is checked and stored before ROWWGT, the first formula that
// reads through it.
constexpr std::array<vx::block_row, 51> block2_table = {
    formula(63, s00009, "TRADEFOB"),
    rwd(),
    rwd(),
    formula(67, s00010, "TRADEWGT"),
    rwd(),
    rwd(),
    rwd(),
    formula(72, s00011, "ROWC"),
    rwd(),
    rwd(),
    formula(76, s00012, "ROWB"),
    rwd(),
    rwd(),
    formula(80, s00013, "ROWA"),
    rwd(),
    rwd(),
    hook(check_and_store_umap),
    formula(84, s00014, "ROWWGT"),
    rwd(),
    rwd(),
    formula(88, s00015, "COLD"),
    rwd(),
    rwd(),
    formula(92, s00016, "COLC"),
    rwd(),
    rwd(),
    formula(96, s00017, "COLB"),
    rwd(),
    rwd(),
    formula(100, s00018, "COLA"),
    rwd(),
    rwd(),
    formula(104, s00019, "COLWGT"),
    rwd(),
    rwd(),
    formula(108, s00020, "CROSSC"),
    rwd(),
    rwd(),
    formula(112, s00021, "CROSSB"),
    rwd(),
    rwd(),
    formula(116, s00022, "CROSSA"),
    rwd(),
    rwd(),
    formula(120, s00023, "CROSSWGT"),
    rwd(),
    rwd(),
    formula(124, s00024, "TRADESCAL"),
    rwd(),
    rwd(),
    rwd(),
};

// Block 3 has no formulas, only three READ, WRITE or DISPLAY rows.
constexpr std::array<vx::block_row, 3> block3_table = {rwd(), rwd(), rwd()};

}  // namespace

const std::span<const vx::block_row> block2 = block2_table;
const std::span<const vx::block_row> block3 = block3_table;

}  // namespace morlak
