// A tiny synthetic model for tests and examples: an input and an output
// file, a set of fixed elements and a set defined from it by an expression,
// one subset, two coefficients, a read, a formula that depends on it and a
// write.
#pragma once

#include <string>
#include <string_view>

#include "description.h"

namespace axgen {

inline constexpr std::string_view tiny_stamp = "at 09:30:00 on 01-MAR-2026";

inline description tiny_description(std::string_view stamp = tiny_stamp) {
  description d;
  d.id.stamp = std::string(stamp);
  d.id.zep = "tiny.zep";
  d.id.infofile = "tiny.inf";
  d.indexes = {"c"};

  const int32_t in = d.file({.lname = "tinydata"});
  const int32_t out = d.file({.lname = "tinyout", .type = "new"});
  const int32_t com = d.set({.name = "COM", .label = "Commodities", .elements = {"food", "goods", "svces"}});
  // TRAD = COM - 'svces'
  const int32_t trad = d.set(
      {.name = "TRAD", .label = "Traded commodities", .szub = 3, .expr = {com, -6, -21}, .singletons = {"svces"}});
  d.subset({.small = trad, .big = com});
  const int32_t flow = d.coefficient({.name = "FLOW", .label = "Flows", .sets = {com}});
  const int32_t tflow = d.coefficient({.name = "TFLOW", .label = "Traded flows", .sets = {trad}, .dif = 1});
  d.read({.coef = flow, .file = in, .header = "FLOW", .longname = "Flows"});
  d.formula(tflow, {flow}, 12, "(all,c,TRAD) TFLOW(c) = FLOW(c)");
  d.write({.coef = tflow, .file = out, .header = "TFLW"});
  return d;
}

inline model tiny_model(std::string_view stamp = tiny_stamp) { return tiny_description(stamp).build(); }

}  // namespace axgen
