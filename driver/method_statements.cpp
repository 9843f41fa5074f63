/*
 * Settles how a simulation is solved: the method, the step count of one, two or three
 * calculations, and the number of subintervals. The results go into shared module state, not back
 * to the caller, and each stage reads what earlier ones stored, so the order of calls matters. The
 * method name and Newton flag come first, then the counts from the Command file, then the
 * command-line override, then the checks and the report. A false return from a helper is passed
 * straight up and ends the whole run of statements.
 */
#include "driver/method_statements.h"

#include <cstdlib>
#include <string>

#include "command_file/option_blocks.h"
#include "driver/run_blocks.h"
#include "driver/run_state.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/pass_state.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"

namespace {

using vx::ondf_context;

// The number of step counts in use. It returns a reference, so an assignment to the call writes
// into zgpf1.
int32_t& nmstsl() { return zgpf1::st.nmstsl(); }
// The k-th step count, with k from 1; only entries 1 to nmstsl() have a meaning.
int32_t& mstsl(int32_t k) { return kxinc5::st.mstsl(k); }
bool newton() { return newtl::st.newton() != 0; }
bool method_automatic_accuracy() { return zgrcw1::st.autoacc() != 0; }
std::string_view method() { return vx::rtrim(kxinc1::st.method); }
// Goes by the stored method name, so it holds only after method_letter has run. For these two
// methods the step counts must share one parity.
bool even_odd_method() { return method() == "gragg" || method() == "midpt"; }

// Shows the steps statement (when there is one) with the marker at its
// statement position pos.
bool show_steps(ondf_context& c, int32_t pos = 1) {
  // With no statement to point at, as for default counts or the path method, it reports success so
  // that the caller still prints its message.
  if (!c.stepsstat) return true;
  // A consumed statement has its start position negated, hence the absolute value. pos counts from
  // 1: a start of 40 and pos 9 put the marker at 48.
  return c.q.show(c.stepsstat, std::abs(c.q.cmst(c.stepsstat)) + pos - 1);
}

// The method letter: from -meth= or "method =", g when absent.
bool method_letter(ondf_context& c) {
  auto& q = c.q;
  char letter = 'g';
  // A command-line method wins, and the "method =" statement is then not looked up here at all.
  if (c.run.cl.meth_given) {
    if (!q.say1("[Method is \"%t\" (command line)]", vx::rtrim(c.run.cl.meth))) return false;
    // Only the first character counts, in either case, so "Newton" and "n" choose the same branch.
    letter = vx::to_lower(c.run.cl.meth[0]);
  } else {
    int32_t found = 0;
    if (!q.letter("method =", 3, "jemgpn", found, letter)) return false;
    if (!found) letter = 'g';
  }
  auto& m = kxinc1::st.method;
  switch (letter) {
    case 'g':
    // A blank command-line value ends up with the default method.
    case ' ':
      m = "gragg";
      break;
    case 'e':
      m = "euler";
      break;
    case 'm':
      m = "midpt";
      break;
    case 'p':
      m = "path";
      break;
    case 'n':
      // Newton is stored as euler plus a flag. Code that compares the name sees euler, so newton()
      // is what tells the two apart.
      m = "euler";
      newtl::st.newton() = 1;
      zgdrv::st.newton = 1;
      newtl::st.asknewton() = 0;
      break;
    case 'j':
      // This is not one of the names that method_statements accepts, which sends it to the
      // Johansen branch there.
      m = "j";
      break;
    default:
      m.fill();
  }
  return true;
}

// Prints the offending statement and the required method before refusing; its result is passed on
// as the caller's own.
bool wrong_method(ondf_context& c, std::string_view statement, std::string_view message) {
  if (!c.q.say2(statement, "     method must be newton.")) return false;
  return c.q.refuse(message);
}

// Looks up all three Newton statements whatever the method is, so that one given with another
// method is refused and not silently passed over. When a statement is absent, the value already in
// newti stands as the default.
bool newton_statements(ondf_context& c) {
  auto& q = c.q;
  int32_t found = 0;
  vx::ftext v(80);
  if (!q.text("Newton shock =", 4, found, v)) return false;
  if (found) {
    if (!newton())
      return wrong_method(c, "\\n \\%\\% For Command file statement \"newton shock =...\"",
                          "E - wrong method for newton shock command");
    const char first = vx::to_lower(v[0]);
    if (first == 'y') {
      newtc::st.w1 = 'c';
      if (!q.say("   (Newton correction added to shocks for each euler step.)")) return false;
    } else if (first == 'n') {
      newtc::st.w1 = 'u';
      if (!q.say("   (Usual shocks for each euler step.)")) return false;
    } else {
      if (!q.say("\\n \\%\\% Expect yes or no after \"newton shock =\" ")) return false;
      return q.refuse("E-Newton shock not = yes/no");
    }
  }

  int32_t value = 0;
  if (!q.integer("Newton steps-per-euler =", 4, found, value)) return false;
  if (found) {
    if (!newton())
      return wrong_method(c, "\\n \\%\\% For Command file statement \"newton steps-per-euler =...\"",
                          "E - wrong method for newton step-per-euler command");
    newti::st.w1 = value;
    if (value < 0) {
      if (!q.say("\\n \\%\\% Newton steps-per-euler must > or = 0.")) return false;
      return q.refuse("E-Unexpected Newton steps-per-euler");
    }
    if (!q.say_int("   (Newton steps-per-euler set at %i.)", value)) return false;
  } else if (newton() && !q.say_int("   (Using default Newton steps-per-euler of %i.)", newti::st.w1)) {
    return false;
  }

  if (!q.integer("Newton extra-steps-at-end =", 4, found, value)) return false;
  if (found) {
    if (!newton())
      return wrong_method(c, "\\n \\%\\% For CMF statement \"newton extra-steps-at-end =...\"",
                          "E - wrong method for \"newton extra-steps-at-end\" command");
    newti::st.w2 = value;
    // The extra steps may be negative as long as the total after the last step is not: with 2
    // steps per euler, -2 passes and -3 is refused. This is why steps-per-euler must be read
    // first.
    if (value + newti::st.w1 < 0) {
      if (!q.say("\\n \\%\\% Newton steps after final step must be > or = 0.")) return false;
      return q.refuse("E-Unexpected Newton extra-steps-at-end");
    }
    if (!q.say_int("   (Newton extra-steps-at-end set at %i.)", value)) return false;
  } else if (newton() && !q.say_int("   (Using default Newton extra-steps-at-end of %i.)", newti::st.w2)) {
    return false;
  }

  if (newton() && (newtl::st.nwtset() || newtl::st.nwt())) {
    if (!q.say("\\n \\%\\% NWT = yes ; or NWT option can not be used with \"method = newton\" statement."))
      return false;
    return q.refuse("E-NWT not needed with method=newton");
  }
  return true;
}

// The first unconsumed "steps =" statement.
bool steps_statement(ondf_context& c) {
  auto& q = c.q;
  // Kept in the context because show_steps needs it for messages in later stages too.
  c.stepsstat = q.find("steps =");
  const int32_t istat = c.stepsstat;
  if (!istat) {
    // Automatic accuracy supplies 2, 4 and 6 itself. They are three, increasing and all even, so
    // they pass the later checks for every method that allows extrapolation.
    if (!method_automatic_accuracy()) {
      if (!q.say("\\n \\%\\% Number of steps has not been specified.\\n (Put a statement of the form\\n  "
                 "\"steps = ... ;\"\\n in your Command file.)"))
        return false;
      return q.refuse("E-Number of steps not specified");
    }
    nmstsl() = 3;
    mstsl(1) = 2;
    mstsl(2) = 4;
    mstsl(3) = 6;
    return true;
  }
  nmstsl() = 0;
  vx::ftext word(512);
  // Takes one word per turn and ends at the ";" word, at a read error or at a refusal; the fourth
  // number is refused, so the loop is bounded.
  for (int32_t k = 2;; ++k) {
    int32_t endpos = 0;
    cmgnwc(word, istat, 1, endpos, k, q.mmcmch, q.cmch, q.mmcm, q.cmst, q.cmen, q.ncm, q.e);
    if (!c.ok()) return false;
    // Steps back from the end position by the word's trimmed length, at least one, to place the
    // marker: end 10 and word "12" give 8.
    const int32_t at = endpos - std::max(zpsll(word), 1);
    if (vx::rtrim(word) == ";") {
      if (nmstsl() > 0) return true;
      if (!show_steps(c, at) || !q.say(" \\%\\% No step numbers present.")) return false;
      return q.refuse("E-No step numbers");
    }
    // Counts before storing, so a fourth number is refused before mstsl is written and the index
    // stays within 1 to 3.
    if (++nmstsl() > 3) {
      if (!show_steps(c, at) || !q.say(" \\%\\% At most 3 separate solutions are allowed.")) return false;
      return q.refuse("E-Too many solutions requested");
    }
    int32_t valid = 0, value = 0;
    vxctip(vx::rtrim(word), valid, value, q.e);
    if (!c.ok()) return false;
    if (!valid) {
      if (!show_steps(c, at) || !q.say(" \\%\\% Integer number of steps expected but not found.")) return false;
      return q.refuse("E-integer steps expected");
    }
    mstsl(nmstsl()) = value;
  }
}

bool msc_refused(ondf_context& c) {
  return c.q.refuse("E-Unexpected value after \"msc=\" on command line:" + std::string(vx::rtrim(c.run.cl.msc)));
}

// The step counts from the command line: -steps= wins over -msc=.
bool command_line_steps(ondf_context& c, bool use_steps) {
  // Must follow the setting of the counts, because -msc= holds no counts itself: its digits select
  // among those already stored. When use_steps is false a given -steps= is skipped and -msc=, if
  // present, is still applied.
  auto& q = c.q;
  const auto& cl = c.run.cl;
  if (cl.steps_given && use_steps) {
    vx::Arr1<int32_t> values;
    // Room for more values than are allowed, so that a list that is too long shows up in count and
    // is refused below.
    if (values.allocate(20) != 0) return q.refuse("E-Insufficient memory");
    int32_t count = 0, valid = 0;
    vxpli(vx::rtrim(cl.steps), 20, count, values, valid, q.e);
    if (!c.ok()) return false;
    if (!valid || count > 3 || count < 1)
      return q.refuse("E-Expect up to 3 integers after \"-steps=\" on command line");
    nmstsl() = count;
    for (int32_t k = 1; k <= count; ++k) mstsl(k) = values(k);
    return q.say1(" [Steps set as %t (from command line).]", vx::rtrim(cl.steps));
  }
  if (!cl.msc_given) return true;
  const std::string_view v = vx::rtrim(cl.msc);
  if (v.empty()) return q.refuse("E-No values after -msc= on command line");
  // The calculation named by digit d, when there is one.
  auto pick = [&](char d, int32_t& k) {
    // Turns the digit into an index and accepts it only if that calculation exists: with two
    // counts stored, '3' fails, and '0' fails in any case. It tests against nmstsl(), so it must
    // run before that is reduced.
    k = d - '0';
    return k >= 1 && k <= 3 && k <= nmstsl();
  };
  int32_t a = 0, b = 0;
  if (v.size() == 1) {
    if (!pick(v[0], a)) return msc_refused(c);
    nmstsl() = 1;
    // With counts 2 4 6, -msc=3 leaves the single count 6.
    mstsl(1) = mstsl(a);
    return q.say_int(" [Doing a single %i-step solution (from command line).]", mstsl(1));
  }
  // Only pairs in rising order are taken, so the chosen counts keep the order they had; "21" and
  // "22" are refused.
  if (v.size() != 2 || nmstsl() <= 1 || !(v == "12" || v == "13" || v == "23") || !pick(v[0], a) || !pick(v[1], b))
    return msc_refused(c);
  // With counts 2 4 6, -msc=23 leaves 4 and 6. The third entry keeps its old value but is no
  // longer read, as the number is now 2.
  nmstsl() = 2;
  const int32_t first = mstsl(a), second = mstsl(b);
  mstsl(1) = first;
  mstsl(2) = second;
  vxto2(" [Doing %i and %i-step solutions (from command line).]", "\\x", " ", " ", first, second, q.e);
  return c.ok();
}

// Checks the counts against each other, after any command-line override; a single count has
// nothing to be compared with and passes.
bool order_and_parity(ondf_context& c) {
  auto& q = c.q;
  if (nmstsl() <= 1) return true;
  if (newton()) {
    if (!show_steps(c) ||
        !q.say_int(" \\%\\% For Newton's method, only one number after steps is allowed, not %i.", nmstsl()))
      return false;
    return q.refuse("E-Newton's method and nmstsl > 1");
  }
  for (int32_t k = 2; k <= nmstsl(); ++k) {
    // The increase must be strict, so 4 4 is refused as well as 4 2.
    if (mstsl(k) > mstsl(k - 1)) continue;
    if (!show_steps(c) || !q.say(" \\%\\% Numbers of steps must be in increasing order.")) return false;
    return q.refuse("E-Step numbers not in increasing order");
  }
  if (!even_odd_method()) return true;
  for (int32_t k = 2; k <= nmstsl(); ++k) {
    // Comparing with the first count is enough to show that all agree: 2 4 6 passes, while 2 5 8
    // stops at the second.
    if (mstsl(k) % 2 == mstsl(1) % 2) continue;
    if (!show_steps(c) || !q.say(" \\%\\% For this method, all step numbers must be even or all must be odd."))
      return false;
    return q.refuse("E-Step numbers inconsistent");
  }
  return true;
}

bool report(ondf_context& c) {
  auto& q = c.q;
  // The first count is passed as text for %s, and the other two as the integers.
  if (nmstsl() == 3) {
    vxtog("t", 0, " (Extrapolating from %s, %i and %i-step solutions.)", "\\x", "\\x", vx::itoa(mstsl(1)), " ", " ",
          mstsl(2), mstsl(3), 0.0f, 0.0f, q.e);
    return c.ok();
  }
  if (nmstsl() == 2) {
    vxto2(" (Extrapolating from %i and %i-step solutions.)", "\\x", " ", " ", mstsl(1), mstsl(2), q.e);
    return c.ok();
  }
  // The text argument comes before the number in the call although the message shows the number
  // first.
  if (!q.say1(" (Doing a single %i-step %t solution.)", method(), mstsl(1))) return false;
  // For Newton the line above has said "euler", so these two lines add the corrections.
  if (!newton()) return true;
  return q.say_int(" (Each euler step followed by %i newton corrections,", newti::st.w1) &&
         q.say_int("  with %i extra newton corrections after the last step.)", newti::st.w2);
}

// Relies on the extrapolating flag, which the caller must have set from the final number of step
// counts.
bool subintervals(ondf_context& c) {
  auto& q = c.q;
  int32_t found = 0, value = 0;
  // The command-line value replaces the statement, which is then not looked up, but goes through
  // the same range checks.
  if (c.run.cl.si_given) {
    found = 1;
    value = c.run.cl.si;
    if (!q.say_int("[Using %i subintervals (command line)]", value)) return false;
  } else if (!q.integer("subintervals =", 3, found, value)) {
    return false;
  }
  if (!found) {
    // Without automatic accuracy an absent value leaves NSUBINT as it was.
    if (!method_automatic_accuracy()) return true;
    zgpf1::st.nsubint() = 2;
    return q.say("(Setting 2 subintervals initially, by default.)");
  }
  if (value < 1) {
    if (!q.say2("\\n \\%\\% Error in \"subintervals =\" statement in Command file:",
                "\\n  Number of subintervals must be at least 1."))
      return false;
    return q.refuse("E-Subinterval number problem");
  }
  zgpf1::st.nsubint() = value;
  // More than one subinterval needs extrapolation or the path method. Otherwise a value of 1
  // passes without a message and 2 or more is refused.
  if (zgmeth::st.extrap || method() == "path") return q.say_int("\\n (Number of subintervals is %i.)", value);
  if (value <= 1) return true;
  if (!q.say_int("\\n \\%\\% You have specified %i subintervals but are only\\n    doing a single multi-step "
                 "calculation.\\n  You must extrapolate from 2 or 3 multi-step \\n   calculations when you specify "
                 "more than one subinterval.",
                 value))
    return false;
  return q.refuse("E-Subinterval/steps problem");
}

// The final check of the step counts; blank when they pass, else the
// message.
std::string_view final_check() {
  // This test does the work that order_and_parity leaves: steps = 0 2 4 is increasing and all
  // even, yet fails here on the 0. The result is a view of a literal, so it stays valid after the
  // return.
  for (int32_t k = 1; k <= nmstsl(); ++k)
    if (mstsl(k) < 1) return " Each answer must be at least one.";
  if (nmstsl() <= 1) return {};
  for (int32_t k = 2; k <= nmstsl(); ++k)
    if (even_odd_method() && mstsl(k) % 2 != mstsl(1) % 2)
      return " For this method, all must be even or all must be odd.";
  for (int32_t k = 2; k <= nmstsl(); ++k)
    if (mstsl(k) <= mstsl(k - 1)) return "\\n Numbers of steps must be in increasing order.";
  return {};
}

}  // namespace

bool vx::method_statements(ondf_context& c) {
  auto& q = c.q;
  if (!method_letter(c)) return false;
  const std::string_view m = method();
  if (m != "gragg" && m != "midpt" && m != "euler" && m != "path") {
    // Johansen's method is held as one euler calculation of one step without extrapolation. The
    // Newton, steps and subintervals statements are not read on this way out.
    nmstsl() = 1;
    mstsl(1) = 1;
    kxinc1::st.method = "euler";
    zgmeth::st.extrap = 0;
    if (!q.say("\\n (Using Johansen's method.)")) return false;
    if (!method_automatic_accuracy()) return true;
    if (!q.say(" \\%\\% Automatic accuracy cannot be used with Johansen's method")) return false;
    return q.refuse("E-Johansen and auto accuracy inconsistent");
  }
  const bool path = m == "path";
  // A second try after a failed final check takes the statements already
  // consumed as absent; the -steps= value, which would fail the same way
  // again, counts as used.
  for (bool first = true;; first = false) {
    // The path method reads no steps statement, so clearing this keeps show_steps from pointing at
    // one.
    c.stepsstat = 0;
    // Path starts from a single count of 1, which the command-line options below can still
    // replace.
    if (path) {
      nmstsl() = 1;
      mstsl(1) = 1;
    } else if (!newton_statements(c) || !steps_statement(c)) {
      return false;
    }
    // Only the first round passes true.
    if (!command_line_steps(c, first)) return false;
    if (!path) {
      // Tested after the override, so automatic accuracy with -msc=12 is refused even when the
      // statement gave three counts.
      if (method_automatic_accuracy() && nmstsl() != 3) {
        if (!show_steps(c) || !q.say(" \\%\\% Three different step numbers are required if \\n  you specify step "
                                     "numbers and automatic accuracy."))
          return false;
        return q.refuse("E-Unexpected number of steps specified");
      }
      // The statement read above is consumed by now, so a hit here is a further one.
      if (q.find("steps =")) {
        if (!q.say("\\n \\%\\% Only one \"steps = ... ;\" statement is allowed in a Command file.")) return false;
        return q.refuse("E-Two 'STEPS =' statements");
      }
    }
    // Must be set before subintervals reads it, and after the override: three counts cut to one by
    // -msc=2 give 0.
    zgmeth::st.extrap = nmstsl() != 1 ? 1 : 0;
    if (newton() ? !q.say("\\n (Method is newton.)") : !q.say1("\\n (Method is %t.)", method())) return false;
    if (!order_and_parity(c) || !report(c) || !subintervals(c)) return false;
    const std::string_view problem = final_check();
    if (problem.empty()) return true;
    if (!q.say(problem)) return false;
    // Only recovery mode goes round again; otherwise a failed final check ends in a refusal.
    if (!c.recover) return q.refuse("E-Unexpected input in non-recovery mode");
    if (!q.say("  Please enter the information again.")) return false;
  }
}
