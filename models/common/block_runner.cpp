/*
 * Carries out a model's statements from tables of rows, dispatching on each row's kind to an
 * executor, a formula routine or a hook. statement_blocks() wraps each table in a callable that
 * builds a context over the shared store and calls run_block(). Pass flags, set sizes and do-flags
 * come from the library's global state at the moment a row is reached, so earlier rows can affect
 * later ones. An error ends the block with its name in the trace.
 */
#include "models/common/block_runner.h"

#include <string>

#include "header_arrays/counted_records.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/vxbas1.h"
#include "statements/data_actions.h"
#include "statements/grow_arrays.h"
#include "statements/set_executor.h"
#include "statements/subsets.h"
#include "statements/transfers.h"

namespace vx {

namespace {

// kxinc1's zdzval := element 1 of real coefficient CSNO, which must be
// allocated and hold that element.
void zero_divide_default(table_store& store, int32_t csno, std::string_view trace, vx::fstr errmes) {
  // The number is checked first, since the lookups after it take it as an index.
  if (csno < 1 || csno > store.count()) return vx::interr(errmes, "E-Unexpected CSNO", trace);
  if (!store.allocated(csno)) return vx::interr(errmes, "E-Coefficient not allocated", trace);
  const coef_shape& s = store.shape(csno);
  if (s.type != 'r') return vx::interr(errmes, "E-Unexpected coefficient shape", trace);
  // An extent of 0 would leave no element 1 to read. A coefficient without dimensions skips this
  // loop.
  for (int32_t d = 1; d <= s.rank; ++d)
    if (store.extent(csno, d) < 1) return vx::interr(errmes, "E-Unexpected coefficient shape", trace);
  kxinc1::st.zdzval = store.real_data(csno)[0];
}

}  // namespace

block_executors library_executors(table_store& store) {
  block_executors ex;
  ex.zgst = ::zgst;
  ex.subset_slot = vx::give_subset_slot;
  ex.zgniss = ::zgniss;
  ex.zgscrs = ::zgscrs;
  ex.zgtrhd = ::zgtrhd;
  // Captures the store by reference, so the store must outlive the executors.
  ex.ssal1c = [&store](int32_t csno, int32_t mmnst, const vx::Arr1<int32_t>& ssz, vx::fstr errmes) {
    store.ssal1c(csno, mmnst, ssz, errmes);
  };
  ex.skarb = ::skarb;
  ex.zgincp = ::zgincp;
  return ex;
}

void run_block(model_context& cx, std::span<const block_row> rows, std::string_view trace, vx::fstr errmes) {
  for (const block_row& r : rows) {
    switch (r.kind) {
      case row_kind::set: {
        int32_t setno = 0;  // the executor's, not read here
        cx.ex.zgst("zg", setno, cx.rv, errmes);
        break;
      }
      case row_kind::alloc:
        // Coefficients are allocated in the preliminary pass only; the flag
        // is tested again at every allocation.
        if (zgprei::st.prelim() != 0) cx.ex.ssal1c(r.object, kxinc5::st.mmnst, kxinc5::st.ssz, errmes);
        break;
      case row_kind::subset:
        cx.ex.subset_slot(r.object, r.small, errmes);
        // Returns before zgniss, so that a subset whose map space was not obtained is not
        // processed.
        if (vx::passup(errmes, trace)) return;
        cx.ex.zgniss("zg", r.object, cx.rv, errmes);
        break;
      case row_kind::rwd:
        cx.ex.zgscrs("zg", 1, cx.rv, errmes);
        break;
      case row_kind::transfer:
        cx.ex.zgtrhd("zg", cx.rv, errmes);
        break;
      case row_kind::zero_divide:
        // An error here has begun the trace with the block's name.
        if (zgpostsim1::st.postsimpass2() == 0 && zgpostsim1::st.postsimpass3() == 0)
          zero_divide_default(cx.store, r.object, trace, errmes);
        // Not passup here: it would add the block's name to the trace a second time.
        if (vx::isE(errmes)) return;
        break;
      case row_kind::hook:
        r.hook(cx, errmes);
        break;
      case row_kind::formula:
      case row_kind::set_formula: {
        const vx::TextArr& doig = kxinc5::st.doig;
        if (r.object < 1 || r.object > doig.size()) return vx::interr(errmes, "E-Unexpected statement number", trace);
        const char doflag = doig(r.object)[0];
        // The echo needs 'y', whereas the routine below is called for any flag but 'n'.
        if (kxinc1::st.echo1 != 0 && doflag == 'y') {
          vxto1(r.kind == row_kind::formula ? " Formula for '%t'" : " Formula for set '%t'", r.lhs, 0, errmes);
          if (vx::passup(errmes, trace)) return;
        }
        // A formula not carried out still consumes its record group.
        if (doflag == 'n')
          cx.ex.skarb(cx.rv.axsun, 1, "    ", vxbas1::st.tfilpb, errmes);
        else
          r.routine(cx, doflag, errmes);
        break;
      }
    }
    // The common check for kinds that did not return above; the next row starts only if it passes.
    if (vx::passup(errmes, trace)) return;
  }
}

std::vector<std::function<void(vx::run_values&, vx::fstr)>> statement_blocks(
    table_store& store, std::initializer_list<std::span<const block_row>> blocks) {
  std::vector<std::function<void(vx::run_values&, vx::fstr)>> out;
  for (const std::span<const block_row> rows : blocks) {
    std::string trace = std::to_string(out.size() + 1);
    // Pads to six characters, the first of which becomes the M: block 1 goes from "1" to "000001"
    // to "M00001", and block 12 gives "M00012".
    trace.insert(0, 6 - trace.size(), '0');
    trace[0] = 'M';
    // rows is a view and store a reference, so neither is copied; trace is. The context and its
    // executors are made anew at each call.
    out.push_back([&store, rows, trace](vx::run_values& rv, vx::fstr errmes) {
      model_context cx{rv, store, library_executors(store)};
      run_block(cx, rows, trace, errmes);
    });
  }
  return out;
}

}  // namespace vx
