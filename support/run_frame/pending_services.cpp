#include "run_frame/pending_services.h"

#include <string>

#include "run_frame/arrays.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/terminal_input.h"
#include "run_frame/unit_files.h"
#include "run_frame/vxrun.h"

void zgier(int32_t, int32_t, vx::fstr errmes) { vx::fail(errmes, "E-Arithmetic error", "ZGIER"); }

namespace {

// Shows a wrong number line with a "?" under position pos (tabs kept in the
// marker line so that it lines up) and the problem.
void show_number_problem(std::string_view line, int32_t pos, std::string_view problem, vx::fstr errmes) {
  const std::string_view shown = line.substr(0, static_cast<std::size_t>(zpsll(line)));
  std::string marker;
  for (int32_t k = 1; k < pos && static_cast<std::size_t>(k) <= line.size(); ++k)
    marker += vx::at1(line, k) == '\t' ? '\t' : ' ';
  marker += '?';
  vxto1("\\n%t", shown, 0, errmes);
  if (vx::isE(errmes)) return;
  vxto1("%t", marker, 0, errmes);
  if (vx::isE(errmes)) return;
  vxto1("%t", problem, 0, errmes);
}

}  // namespace

void vxinia(int32_t dim, vx::Arr1<int32_t>& array, int32_t first, int32_t num, int32_t inc, vx::fstr errmes) {
  tstlei(1, first, "E 1 110", errmes);
  if (!vx::isE(errmes)) tstlei(0, num, "E 1 120", errmes);
  if (!vx::isE(errmes)) tstlei(first + (num - 1) * inc, dim, "E 1 130", errmes);
  if (vx::passup(errmes, "VXINIA")) return;
  const int32_t recover = vxrec(errmes);
  if (vx::passup(errmes, "VXINIA")) return;

  while (true) {
    int64_t count = 0;
    bool wrong = false;
    while (!wrong && count < num) {
      vx::ftext line(510);
      int32_t found = 0;
      vxinc2(0, line, found, errmes);
      if (vx::passup(errmes, "VXINIA")) return;
      if (!found) {
        vx::interr(errmes, "E-DONEOK problem", "VXINIA");
        return;
      }
      int32_t pos = 1, ws = 0, we = 0, lastend = 1;
      bool after_number = false;
      while (!wrong) {
        vxgnw2(line, pos, 1, ",", found, ws, we, errmes);
        if (vx::passup(errmes, "VXINIA")) return;
        if (!found) break;
        pos = we + 1;
        const std::string_view word =
            line.view().substr(static_cast<std::size_t>(ws - 1), static_cast<std::size_t>(we - ws + 1));
        if (word == "," && after_number) {
          after_number = false;
          continue;
        }
        lastend = we;
        int32_t repeat = 1, valid = 0, value = 0, badpos = ws;
        std::string_view text = word;
        std::string problem = "Expecting an integer.";
        const std::size_t star = word.find('*');
        if (star == 0) {
          problem = "Expecting a (positive) integer.";
        } else if (star == word.size() - 1) {
          badpos = we;
        } else {
          if (star != std::string_view::npos) {
            vxctip(word.substr(0, star), valid, repeat, errmes);
            if (vx::passup(errmes, "VXINIA")) return;
            text = word.substr(star + 1);
            if (!valid) problem = "Expecting a (positive) integer.";
          } else {
            valid = 1;
          }
          if (valid) {
            badpos = ws + static_cast<int32_t>(star == std::string_view::npos ? 0 : star + 1);
            vxctai(text, valid, value, errmes);
            if (vx::passup(errmes, "VXINIA")) return;
          }
        }
        if (!valid) {
          show_number_problem(line, badpos, problem, errmes);
          if (vx::passup(errmes, "VXINIA")) return;
          wrong = true;
          break;
        }
        for (int32_t r = 0; r < repeat && count + r < num; ++r)
          array(first + static_cast<int32_t>(count + r) * inc) = value;
        count += repeat;
        after_number = true;
      }
      if (!wrong && count > num) {
        show_number_problem(line, lastend,
                            "Expecting " + vx::itoa(num) + " integers but found (at least) " + vx::itoa(count) + ".",
                            errmes);
        if (vx::passup(errmes, "VXINIA")) return;
        wrong = true;
      }
    }
    if (!wrong) return;
    if (!recover) {
      vx::fail(errmes, "E-Unexpected input in non-recovery mode", "VXINIA");
      return;
    }
    if (num == 1)
      vxto("\\n Please input the integer again.", errmes);
    else
      vxto1("\\n Please input the %i integers again.", " ", num, errmes);
    if (vx::passup(errmes, "VXINIA")) return;
  }
}
