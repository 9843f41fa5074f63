/*
 * Builds the history as a list of lines and only then writes it, so an unknown file kind or method
 * is refused before anything reaches the unit. The kind selects the wording, whether a solution
 * line is added, and the output form: comment lines for "text", one header record for the others.
 * After a call that can fail, passup adds the trace name and ends the routine.
 */
#include "statements/history_text.h"

#include <string>
#include <vector>

#include "header_arrays/model_records.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

constexpr int32_t mmhist = 20;
constexpr std::size_t width = 60;

// Cuts the padding of fixed-length text, so that words and punctuation can follow directly.
std::string significant(std::string_view s) { return std::string(s.substr(0, static_cast<std::size_t>(zpsll(s)))); }

}  // namespace

void zgwhs(int32_t unit, std::string_view ftype, std::string_view program, int32_t, std::span<const int32_t> steps,
           std::string_view method, vx::fstr errmes) {
  constexpr std::string_view name = "ZGWHS";
  vx::ftext stamp(40);
  vxtdc(stamp, errmes);
  if (vx::passup(errmes, name)) return;

  const std::string_view kind = vx::rtrim(ftype);
  std::string word;
  bool solution = true;
  if (kind == "header" || kind == "text") {
    word = "updated data";
  } else if (kind == "eq4") {
    word = "Equations";
    solution = false;
  } else if (kind == "slc") {
    word = "SLC";
    solution = false;
  } else if (kind == "sl4") {
    word = "Solution";
  } else {
    return vx::interr(errmes, "E-Unexpected FTYPE: " + std::string(ftype), name);
  }

  std::vector<std::string> lines;
  lines.push_back("This " + word + " file was created ");
  lines.push_back(" " + significant(stamp.view()) + " by the program");
  lines.push_back("  " + significant(program) + ".");
  if (solution) {
    // A single one-step calculation is reported without looking at METHOD, which may then hold
    // anything. An empty STEPS goes to the other branch and needs a valid method.
    if (steps.size() == 1 && steps[0] == 1) {
      lines.push_back("Simulation used Johansen's method.");
    } else {
      const std::string_view m = vx::rtrim(method);
      std::string how;
      if (m == "euler")
        how = "Euler's method.";
      else if (m == "midpt")
        how = "the midpoint method.";
      else if (m == "gragg")
        how = "Gragg's method.";
      else
        return vx::interr(errmes, "E-Unexpected METHOD", name);
      std::string counts;
      // The comma goes before each count but the first: 2, 4, 6 gives "2,4,6".
      for (std::size_t k = 0; k < steps.size(); ++k) counts += (k ? "," : "") + vx::itoa(steps[k]);
      lines.push_back("A " + counts + "-step simulation using " + how);
    }
  }
  const int32_t cmf = vxcmdf(errmes);
  if (vx::passup(errmes, name)) return;
  if (cmf) {
    const std::string file = significant(vxbas1::st.cmdfil.view());
    // The words and two quotes around the name take 19 characters, so 41 is the longest name that
    // fits a line of 60.
    if (file.size() <= 41) {
      lines.push_back("Command file was \"" + file + "\"");
    } else {
      lines.push_back("Command file was:");
      for (std::size_t at = 0; at < file.size(); at += width) {
        // Checks room for the line about to be added, before it is added; hist below has just
        // mmhist elements.
        incpar(static_cast<int32_t>(lines.size()) + 1, mmhist, "MMHIST in ZGWHS ", errmes);
        if (vx::passup(errmes, name)) return;
        lines.push_back(file.substr(at, width));
      }
    }
  }

  if (kind == "text") {
    vxtog("f", unit, " ", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    for (const auto& l : lines) {
      // Tests the write made before this pass, the opening blank line included; the last one is
      // tested after the loop.
      if (vx::passup(errmes, name)) return;
      vxtog("f", unit, " ! %t", "\\x", "\\x", l.substr(0, width), " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    }
    if (vx::passup(errmes, name)) return;
    vxtog("f", unit, " ", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    vx::passup(errmes, name);
    return;
  }
  vx::TextArr hist(mmhist, width);
  hist.fill(' ');
  for (std::size_t k = 0; k < lines.size(); ++k) hist(static_cast<int64_t>(k) + 1).set(lines[k]);
  wrhist(unit, mmhist, hist, static_cast<int32_t>(lines.size()), errmes);
  vx::passup(errmes, name);
}
