// tiny's generator description (declared in tiny_model.h), compiled once
// for the generator and every test that uses it.
#include "tiny_model.h"

#include <array>
#include <string>
#include <vector>

namespace axgen {

// Files, sets and coefficients are declared first because the numbers these calls return are what
// the later subset, read, formula and write take as arguments.
description tiny_description(std::string_view stamp) {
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
  // c runs over TRAD while FLOW is dimensioned by COM, so FLOW(c) relies on the subset declared
  // above. TFLOW gets values for food and goods, and svces has no place in it.
  d.formula(tflow, {flow}, 12, "(all,c,TRAD) TFLOW(c) = FLOW(c)");
  d.write({.coef = tflow, .file = out, .header = "TFLW"});
  return d;
}

}  // namespace axgen
