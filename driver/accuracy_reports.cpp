/*
 * Judges how accurate a simulation came out and turns that into printed messages and, where
 * needed, a warning or error in ERRMES. zgface holds the longest path: it grades counts into face
 * numbers, compares these with the minima in zgbas1::st, and then either puts an error in ERRMES
 * or sets zglowacc::st.w so that the run can go on and meet its error in a later "veryend" call.
 * The other reports work from their arguments, except that zgwmve gets the names of components
 * through a callback. After most prints passup is asked whether the print failed, and a failure
 * ends the report early.
 */
#include "driver/accuracy_reports.h"

#include <cmath>
#include <string>

#include "command_file/zgbas1.h"
#include "driver/run_blocks.h"
#include "manual_refs/vxmanref.h"
#include "run_frame/arrays.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/zgdebg.h"
#include "simulation_setup/components.h"

// Each test returns as soon as it finds a conflict, so their order decides which error a run with
// several conflicts gets. Without a conflict ERRMES is left as it came in.
void zgcaa(int32_t newton, int32_t lmc, int32_t ecs, int32_t scs, int32_t ucs, int32_t finalupd, char sup, char ssl,
           vx::fstr errmes) {
  constexpr std::string_view name = "ZGCAA";
  // If the print itself fails, its error stays in ERRMES and the conflict's own error is not set.
  const auto conflict = [&](std::string_view format, std::string_view what, std::string_view message) {
    vxto1(format, what, 0, errmes);
    if (vx::passup(errmes, name)) return;
    vx::fail(errmes, message, name);
  };
  if (newton)
    return conflict("\\n \\%\\% Automatic accuracy cannot be used with %s", "Newton's method.",
                    "E-Aut acc and Newton incompatible");
  if (lmc || ecs || scs || ucs)
    return conflict("\\n \\%\\% Automatic accuracy cannot be used with \\n%s", " low memory options LMC,ECS,SCS,UCS.",
                    "E-Aut acc and low memory options incompatible");
  // Here 0 is the conflict, while in the tests above it is a nonzero value.
  if (!finalupd)
    return conflict("\\n \\%\\% Automatic accuracy cannot be used when %s", "not doing final updates.",
                    "E-Aut acc and NUD incompatible");
  if (sup != 'n' || ssl != 'n')
    return conflict("\\n \\%\\% Automatic accuracy cannot be used when %s", "SUP or SSL are selected.",
                    "E-Aut acc and SUP,SSL incompatible");
}

namespace {

// The helpers below report under this name too, so the trace shows zgface and not the helper.
constexpr std::string_view facename = "ZGFACE";
// The largest MMFIG the grading allows for.
constexpr int32_t lmmfig = 20;

// The face number of a score of 10 times the mean number of accurate
// figures; false (an internal error) above 60.
bool face_of_score(int32_t score, int32_t& face) {
  // The lowest score of faces 1 to 10.
  static constexpr int32_t lowest[] = {9, 17, 25, 33, 40, 46, 51, 55, 58, 60};
  // Without this test a score above 60 would reach every entry of the table and pass as face 10.
  if (score > 60) return false;
  face = 0;
  // Counting the thresholds reached works because the table rises. Score 33 reaches 9, 17, 25 and
  // 33 and gives face 4; score 8 reaches none and gives face 0.
  for (const int32_t low : lowest)
    if (score >= low) ++face;
  return true;
}

// The face number of one kind of counts (elements 0 to MACHF), -1 when
// there is nothing to grade.
bool grade(std::span<const int32_t> counts, int32_t machf, int32_t& face, vx::fstr errmes) {
  // s adds up the results and t their accurate figures, so t / s is the mean.
  float s = 0.0f, t = 0.0f;
  for (int32_t k = 0; k <= machf; ++k) {
    // vx::at1 counts from 1, so the results with k figures are in element k + 1. Those with more
    // than MACHF figures enter neither sum.
    const auto n = static_cast<float>(vx::at1(counts, k + 1));
    s += n;
    t += static_cast<float>(k) * n;
  }
  // Set before the early return, so that the caller can tell "nothing to grade" from face 0; the
  // return also keeps the division below from meeting s = 0.
  face = -1;
  if (s < 1.0f) return true;
  const float ten_t = 10.0f * t;
  // lround takes halves away from zero: 13 figures over 4 results give 130 / 4 = 32.5, hence score
  // 33.
  const auto score = static_cast<int32_t>(std::lround(ten_t / s));
  if (!face_of_score(score, face)) {
    vx::interr(errmes, "E-ScoreDeterminingFaceNo too large", facename);
    return false;
  }
  return true;
}

// A face number below its command-line minimum stops the run.
bool below_minimum(int32_t face, int32_t given, int32_t minimum, std::string_view format, std::string_view message,
                   vx::fstr errmes) {
  // A face equal to the minimum passes. The test for a negative face keeps a kind without counts
  // from failing every minimum.
  if (!given || face < 0 || face >= minimum) return false;
  vxto2i(format, "\\x", face, minimum, errmes);
  // The result is true even when the print failed, since ERRMES then holds that error and the
  // caller must stop as well.
  if (!vx::passup(errmes, facename)) vx::fail(errmes, message, facename);
  return true;
}

}  // namespace

void zgface(std::string_view whencalled, std::string_view kase, int32_t nmstsl, int32_t autoacc, int32_t ksint,
            int32_t nsubint, int32_t mmfig, std::span<const int32_t> datcnt, std::span<const int32_t> varcnt,
            vx::fstr errmes) {
  // This comes before the checks of WHENCALLED and CASE, so another NMSTSL returns quietly even
  // with unknown values in them.
  if (nmstsl != 3) return;
  const std::string_view when = vx::rtrim(whencalled);
  const bool each = zgdebg::st.debg(171) != 0;
  if (when == "veryend") {
    vxto2("\\n \\%\\% Stopping with a fatal error since accuracy", "\\n  was too low at the end of %t subinterval.",
          each ? "one" : "the final", " ", 0, 0, errmes);
    if (vx::passup(errmes, facename)) return;
    vxto2(" Check the \"face\" numbers and the accuracy summaries", "\\n  at the end of %t subinterval.",
          each ? "each" : "the final", " ", 0, 0, errmes);
    if (vx::passup(errmes, facename)) return;
    return vx::fail(errmes, "E-Accuracy too low", facename);
  }
  const std::string_view k = vx::rtrim(kase);
  if (k != "b" && k != "v") return vx::interr(errmes, "E-Unexpected CASE:" + std::string(kase), facename);
  bool last = false, mid = false;
  if (when == "endint") {
    // For "endint" exactly one of last and mid holds. Automatic accuracy makes every subinterval
    // mid, even KSINT = NSUBINT.
    last = !autoacc && ksint == nsubint;
    mid = autoacc || ksint != nsubint;
  } else if (when == "end") {
    last = true;
  } else {
    return vx::interr(errmes, "E-Unexpected WhenCalled:" + std::string(whencalled), facename);
  }
  int32_t machf = 0;
  vxbnf1("machf", machf, errmes);
  if (vx::passup(errmes, facename)) return;
  if (mmfig > lmmfig) return vx::interr(errmes, "E-LMMFIG too small", facename);
  // grade reads MACHF + 1 elements, so counts for fewer figures would be read past their end.
  if (mmfig < machf) return vx::interr(errmes, "E-MMFIG to small", facename);

  int32_t varface = -1, dataface = -1;
  if (!grade(varcnt, machf, varface, errmes)) return;
  if (k == "b" && !grade(datcnt, machf, dataface, errmes)) return;

  // This comes down to: "end" is at risk in every case, "endint" only without automatic accuracy.
  const bool atrisk = last || (mid && !autoacc);
  bool low = false;
  if (varface >= 0 && dataface >= 0) {
    vxto2i("\\n Variable accuracy \"face\" number is %i (out of 10).",
           "\\n Data accuracy \"face\" number is %i (out of 10).\\n", varface, dataface, errmes);
    low = atrisk && (varface < 4 || dataface < 4);
  } else if (varface < 0) {
    // Without a variable face low stays false, whatever the data face is.
    if (dataface >= 0) vxto1("\\n Data accuracy \"face\" number is %i (out of 10).\\n", " ", dataface, errmes);
  } else {
    vxto1("\\n Variable accuracy \"face\" number is %i (out of 10).\\n\\x", " ", varface, errmes);
    low = atrisk && varface < 4;
  }
  if (vx::passup(errmes, facename)) return;

  using zgbas1::st;
  // The minima hold with automatic accuracy too, and before debug switch 191 is looked at. The ||
  // stops at the first failure, so a data error cannot replace the one for variables.
  if (below_minimum(varface, st.minvfacesetcommandline, st.minvfaceintcommandline,
                    "VarFaceNo=%i is less than MinVFaceIntCommandLine=%i",
                    "E-VarFaceNo less than MinVFaceIntCommandLine", errmes) ||
      below_minimum(dataface, st.mindfacesetcommandline, st.mindfaceintcommandline,
                    "DataFaceNo=%i is less than MinDFaceIntCommandLine=%i",
                    "E-DataFaceNo less than MinDFaceIntCommandLine", errmes))
    return;
  // The overall minima come on top of the two above, which "end" has already passed at this point.
  if (when == "end" && (below_minimum(varface, st.minoallvfacesetcommandline, st.minoallvfaceintcommandline,
                                      "VarFaceNo=%i is less than MinOALLVFaceIntCommandLine=%i",
                                      "E-VarFaceNo less than MinOALLVFaceIntCommandLine", errmes) ||
                        below_minimum(dataface, st.minoalldfacesetcommandline, st.minoalldfaceintcommandline,
                                      "DataFaceNo=%i is less than MinOALLDFaceIntCommandLine=%i",
                                      "E-DataFaceNo less than MinOALLDFaceIntCommandLine", errmes)))
    return;

  // Debug switch 191 lets low accuracy pass without a message and without setting the flag.
  if (zgdebg::st.debg(191) || !low) return;
  if (last || each) {
    vxto2("\\n \\%\\%WARNING. Accuracy is too low - see the", "\\n    latest \"face\" number(s) and the\\n%t.",
          "  accuracy summaries just above", " ", 0, 0, errmes);
    if (vx::passup(errmes, facename)) return;
    vxto2("Since this is the last subinterval, will continue to the end",
          "\\n  to complete all files, but will then end with %t.\\n", "a fatal error", " ", 0, 0, errmes);
    if (vx::passup(errmes, facename)) return;
    // No error is set on this path; the flag alone remembers the low accuracy. It is set only
    // after both messages were printed.
    zglowacc::st.w = 1;
    return;
  }
  vxto2("\\n \\%\\% Stopping because accuracy is too low.", "\\n  Check the latest \"face\" number(s) and the\\n%t.\\n",
        "  accuracy summaries just above", " ", 0, 0, errmes);
  if (vx::passup(errmes, facename)) return;
  vx::fail(errmes, "E-Accuracy too low", facename);
}

void zgwmvn::from_tables(int32_t j, int32_t k, vx::fstr name, int32_t& namelen, vx::fstr errmes) {
  zgcvac("vb", j, 1, k, vx::FixArr1<int32_t, 7>{0}, ",", 0, name, namelen, errmes);
}

void zgwmve(int32_t numbvc, std::span<const int32_t> bvcncp, int32_t total, std::span<const int32_t> mvsint,
            vx::fstr errmes, zgwmvn::name_fn component_name) {
  constexpr std::string_view name = "ZGWMVE";
  bool reported = false;
  for (int32_t i = 1; i <= total; ++i) {
    const int32_t subint = vx::at1(mvsint, i);
    if (subint <= 0) continue;
    // The variable holding component I and the component within it.
    int32_t j = 0, before = 0;
    // Walks the variables with a running total of components. With BVCNCP 3, 2 and I = 5, the
    // first variable ends at 3 and the second at 5, so J is 2 and the component within it is 5 - 3
    // = 2.
    for (int32_t v = 1; v <= numbvc; ++v) {
      const int32_t upto = before + vx::at1(bvcncp, v);
      if (upto >= i) {
        j = v;
        break;
      }
      before = upto;
    }
    // Reached when TOTAL is larger than the sum of BVCNCP.
    if (j == 0) return vx::interr(errmes, "E-I,BVC problem", name);
    // The heading waits for the first problem, so a run without problems prints nothing.
    if (!reported) {
      vxto2("\\%\\%WARNING. One or more convergence problems have %s;",
            "\\n search for '\\%\\%Convergence problem' in your log %s.", "been reported", "file to see them", 0, 0,
            errmes);
      if (vx::passup(errmes, name)) return;
      reported = true;
    }
    vx::ftext component(128);
    int32_t len = 0;
    component_name(j, i - before, component, len, errmes);
    if (vx::passup(errmes, name)) return;
    vxto1(" \\%\\% %t in subinterval number %i.", component.view().substr(0, static_cast<std::size_t>(len)), subint,
          errmes);
    if (vx::passup(errmes, name)) return;
  }
  // Set last, because the prints above use ERRMES for their own errors.
  if (reported) errmes.set("W-Convergence problems");
}

void bqrens(int32_t nwens, int32_t autoacc, int32_t nwensok, vx::fstr errmes) {
  constexpr std::string_view name = "BQRENS";
  if (!autoacc && nwensok != 0) return vx::fail(errmes, "E-Expect NWENSAllOKSubint=0", name);
  if (nwens < 1) return;
  // Every message goes through a field of its own, blank before each: a
  // failure to print is ignored.
  vx::ftext field(70);
  // Hands out the same field each time, so a message left by one print does not reach the next.
  const auto m = [&field]() {
    field.fill();
    return field.f();
  };
  const auto closing = [&]() {
    vxto2("\\n The more of these not satisfied warnings there are,\\n%s",
          "\\n  indeed that one or more of the LHS matrices is not %s.",
          "   the more likely it is that the solution is not valid,", "really invertible", 0, 0, m());
  };
  // Here every warning lies in a subinterval that was kept. The next branch is for warnings that
  // were all redone, the last one for a mixture: 12 warnings with NWENSOK 5 are reported as 5 kept
  // and 7 redone.
  if (!autoacc || nwens == nwensok) {
    vxtog("t", 0, "\\n \\%\\%WARNING. There have been %i warnings about\\n  %s", "\\x", "\\x",
          "equations not being satisfied very accurately.", " ", " ", nwens, 0, 0.0f, 0.0f, m());
    closing();
  } else if (nwensok < 1) {
    vxto2("\\n \\%\\%INFORMATION. Although there have been %i warnings about",
          "\\n  equations not being satisfied very accurately, all\\n%t",
          "  such warnings were in subintervals which were redone.", " ", nwens, 0, m());
    vxto1(" So you can ignore all of these warnings since redone\\n%t", "  subintervals do not affect the solution.", 0,
          m());
  } else {
    vxto2("\\n \\%\\%WARNING. There have been %i warnings about",
          "\\n   equations not being satisfied very accurately in\\n%t", "   subintervals which were not redone.", " ",
          nwensok, 0, m());
    vxtog("t", 0, "\\n There were also %i such warnings in subintervals which",
          "\\n  were redone. You can ignore warnings in these\\n%t%t.", "\\x",
          "  redone subintervals since redone subintervals do not", " affect the solution", " ", nwens - nwensok, 0,
          0.0f, 0.0f, m());
    closing();
  }
  vxmanref::manreftt("vxk3.12.6.1", " ", m());
  // Only warnings that affect the solution count towards the limit: 150 warnings, all in redone
  // subintervals, give 0 and no error, while 101 kept ones are too many.
  const int32_t count = autoacc ? nwensok : nwens;
  if (count <= 100) return;
  vxto2("\\n \\%\\% Because of the large number of not satisfied\\n%s",
        "\\n  However ALL output files have been generated, so\\n%s",
        "   warnings, this program is ending with a fatal error.", "   otherwise it is as if no error occurred.", 0, 0,
        m());
  vxto2(" \\%\\% We suggest you check your results VERY CAREFULLY",
        "\\n   since it is possible (even likely) they are not %s.", "meaningful", " ", 0, 0, m());
  // This goes to ERRMES and not to the private field, so the caller does see it.
  vx::fail(errmes, "E-Too many equations not well satisfied", name);
}
