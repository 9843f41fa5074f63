/*
 * Prints a plain real array by handing it to the general number writer with the label and set
 * arguments empty, blank or zero, then passes ERRMES on under its own name.
 */
#include "header_arrays/array_print.h"

#include "header_arrays/number_output.h"

#include <algorithm>
#include <string>

#include "run_frame/arrays.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"

void vxtoar(std::string_view dest, int32_t unit, int32_t dim, std::span<const float> arr, int32_t start, int32_t count,
            int32_t stride, vx::fstr errmes) {
  // The unlabelled form of the number writer: no labels, no sets.
  static const vx::TextArr no_texts;
  // Built on the first call and kept for later ones.
  static const vx::Arr1<int32_t> no_elad;
  vxoare(dest, unit, dim, arr, start, count, stride, 0, 0, 0, ' ', ' ', 0, 0, 0, 0, no_texts, no_elad, 0, no_texts,
         errmes);
  vx::passup(errmes, "VXTOAR");
}
