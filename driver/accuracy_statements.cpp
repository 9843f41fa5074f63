/*
 * Reads the accuracy and range-test settings of a run from the Command file and leaves them in
 * zgacc, zgrcw1 and zgrcw2 for later code. accuracy_defaults has to run first, because an absent
 * statement mostly leaves the stored value as it is. accuracy_statements then settles the
 * automatic-accuracy flag, and range_test_statements reads that flag to choose its own default, so
 * it belongs after it. Each setting is echoed as it is decided, and a false result from a helper
 * is passed straight up, so nothing after it is read.
 */
#include "driver/accuracy_statements.h"

#include <string>

#include "driver/run_blocks.h"
#include "model_tables/pass_state.h"
#include "run_frame/constants.h"
#include "run_frame/strings.h"

namespace {

// The value of a text statement (word wordno) in lower case, blank when
// absent.
bool lower_text(vx::ondf_context& c, std::string_view keyword, int32_t wordno, int32_t& found, vx::ftext& value) {
  // Absence is not a failure: the function still returns true with found at 0, so callers must
  // test found before they use value.
  if (!c.q.text(keyword, wordno, found, value)) return false;
  zptrcs(value, "lower", c.q.e);
  return c.ok();
}

// The command line takes precedence over the statement, which is then not looked up. The stored
// figures change only after the range check.
bool figures(vx::ondf_context& c) {
  auto& q = c.q;
  int32_t machf = 0, found = 0, v = 0;
  vxbnf1("machf", machf, q.e);
  if (!c.ok()) return false;
  if (c.run.cl.af_given) {
    found = 1;
    v = c.run.cl.af;
    if (!q.say_int("[Automatic accuracy figures set to %i (command line).]", v)) return false;
  } else if (!q.integer("accuracy figures =", 4, found, v)) {
    return false;
  }
  if (!found) return q.say_int("(Using default accuracy figures value of %i.)", zgacc::st.figures);
  // The upper limit comes from vxbnf1 and applies to a command-line value too. With machf at 6,
  // the values 1 and 6 pass while 0 and 7 are refused.
  if (v < 1 || v > machf) {
    if (!q.say_int("\\n \\%\\% Accuracy figures must be between 1 and %i", machf)) return false;
    return q.refuse("E-Unexpected Accuracy figures");
  }
  zgacc::st.figures = v;
  return q.say_int("(Accuracy figures set at %i.)", v);
}

bool percent(vx::ondf_context& c) {
  auto& q = c.q;
  int32_t found = 0;
  float v = 0.0f;
  if (c.run.cl.ap_given) {
    found = 1;
    v = c.run.cl.ap;
    if (!q.say_real("[Automatic accuracy percent set to %r (command line).]", " ", v)) return false;
  } else if (!q.real("accuracy percent =", 4, found, v)) {
    return false;
  }
  if (!found) return q.say_real("(Using default accuracy percent value of %r.)", " ", zgacc::st.percent);
  // Both ends are allowed: 0 and 100 pass, 100.5 is refused.
  if (v < 0.0f || v > 100.0f) {
    if (!q.say("\\n \\%\\% Accuracy percent must be positive and not more than 100.")) return false;
    return q.refuse("E-Unexpected Accuracy percent");
  }
  zgacc::st.percent = v;
  return q.say_real("(Accuracy percent set at %r.)", " ", v);
}

bool criterion(vx::ondf_context& c) {
  auto& q = c.q;
  int32_t found = 0;
  vx::ftext v(80);
  if (c.run.cl.ac_given) {
    found = 1;
    v = c.run.cl.ac.view();
    if (!q.say1("[Automatic accuracy criterion set to %t (command line).]", vx::rtrim(c.run.cl.ac))) return false;
    // The command-line word is echoed as given and only then put in lower case, since the
    // comparisons below are exact. A word from the Command file has already been lowered by
    // lower_text.
    zptrcs(v, "lower", q.e);
    if (!c.ok()) return false;
  } else if (!lower_text(c, "accuracy criterion =", 4, found, v)) {
    return false;
  }
  if (!found) return q.say("(Using default accuracy criterion DATA.)");
  const std::string_view w = vx::rtrim(v);
  if (w == "data") {
    zgacc::st.criterion = 'd';
    return q.say("(Accuracy criterion is DATA.)");
  }
  if (w == "solution") {
    zgacc::st.criterion = 's';
    return q.say("(Accuracy criterion is the SOLUTION.)");
  }
  if (w == "both") {
    zgacc::st.criterion = 'b';
    return q.say("(Accuracy criterion is both DATA and the SOLUTION.)");
  }
  if (!q.say(" \\%\\% Unexpected accuracy criterion - expect 'data', 'solution' or 'both'.")) return false;
  return q.refuse("E-Unexpected accuracy criterion");
}

// Handles two statements in turn. An absent or accepted length goes on to the "fails" statement,
// while a refused length returns before that one is read. A length of exactly 0 is accepted.
bool minimum_subinterval(vx::ondf_context& c) {
  auto& q = c.q;
  int32_t found = 0;
  float v = 0.0f;
  if (!q.real("minimum subinterval length =", 5, found, v)) return false;
  if (!found) {
    if (!q.say_real("(Using default minimum subinterval length of %r.)", " ", zgacc::st.minsub)) return false;
  } else if (v < 0.0f) {
    if (!q.say("\\n \\%\\% Minimum subinterval length must be positive.")) return false;
    return q.refuse("E-Unexpected Min subinterval length");
  } else {
    zgacc::st.minsub = v;
    if (!q.say_real("(Minimum subinterval length set at %r.)", " ", v)) return false;
  }

  vx::ftext w(80);
  if (!lower_text(c, "minimum subinterval fails =", 5, found, w)) return false;
  if (!found) {
    zgacc::st.minsubfails = 's';
    return q.say("(Will STOP - the default - if minimum subinterval length fails.)");
  }
  if (vx::rtrim(w) == "stop") {
    zgacc::st.minsubfails = 's';
    return q.say("(Will STOP if minimum subinterval length fails.)");
  }
  if (vx::rtrim(w) == "continue") {
    zgacc::st.minsubfails = 'c';
    return q.say("(Will CONTINUE if minimum subinterval length fails.)");
  }
  if (!q.say(" \\%\\% Unexpected \"minimum subinterval fails =\" value - expect 'stop' or 'continue'.")) return false;
  return q.refuse("E-Unexpected min subint fails value");
}

// The default depends on automatic accuracy, so the flag in zgrcw1 must be final before this is
// called.
bool updated_values(vx::ondf_context& c) {
  auto& q = c.q;
  const bool aa = zgrcw1::st.autoacc() != 0;
  int32_t found = 0;
  vx::ftext w(80);
  if (!lower_text(c, "range test updated values =", 6, found, w)) return false;
  // The order of the rows matters: the default below is taken by index, 2 for "both" and 4 for
  // "warn". A row inserted ahead of them would silently change the default.
  static constexpr struct {
    std::string_view word;
    char letter;
    std::string_view echo;
  } choices[] = {
      {"updated", 'u', "(Will only range test updated values.)"},
      {"extrapolated", 'e', "(Will only range test extrapolated updated values.)"},
      {"both", 'b', "(Will range test both updated and extrapolated values.)"},
      {"no", 'n', "(Will range test neither updated nor extrapolated values.)"},
      {"warn", 'w', "(Range test of updated or extrapolated values will produce warnings.)"},
  };
  if (!found) {
    const auto& d = aa ? choices[2] : choices[4];
    // The view covers exactly one character, as letter is a single char with no terminator after
    // it.
    zgrcw2::st.w2 = std::string_view(&d.letter, 1);
    return q.say(d.echo);
  }
  for (const auto& ch : choices) {
    if (vx::rtrim(w) != ch.word) continue;
    zgrcw2::st.w2 = std::string_view(&ch.letter, 1);
    return q.say(ch.echo);
  }
  if (!q.say2(" \\%\\% Unexpected \"range test updated values =\" value.",
              "\\n   Expect 'updated', 'extrapolated', 'both', 'none' or 'warn'."))
    return false;
  return q.refuse("E-Unexpected range test upd values");
}

}  // namespace

// The "Using default" messages print whatever zgacc holds at that moment, so they are true only
// when this has run before the statements are read.
void vx::accuracy_defaults() {
  zgacc::reset();
  zgrcw1::st.autoacc() = 0;
  zgrcw2::st.w1 = "y";
  zgrcw2::st.w2 = "w";
}

bool vx::accuracy_statements(ondf_context& c) {
  auto& q = c.q;
  if (!q.yn("scale equations", zgacc::st.scale, "The equations will be scaled before solving",
            "The equations will not be scaled before solving"))
    return false;
  // A reference into zgrcw1, so q.yn and the command-line branch both set the shared flag
  // directly.
  int32_t& aa = zgrcw1::st.autoacc();
  // The command-line option can only switch automatic accuracy on. When it is given, the
  // "automatic accuracy" statement is not consulted.
  if (c.run.cl.aa) {
    aa = 1;
    if (!q.say("[Doing automatic accuracy (command line)]")) return false;
  } else if (!q.yn("automatic accuracy", aa, "Automatic accuracy testing will be done",
                   "Automatic accuracy testing will not be done")) {
    return false;
  }
  if (aa) {
    if (!figures(c) || !percent(c) || !criterion(c) || !minimum_subinterval(c)) return false;
  }
  // Called with automatic accuracy off as well, because the range-test letter is needed either way
  // and only its default differs.
  return updated_values(c);
}

bool vx::range_test_statements(ondf_context& c) {
  auto& q = c.q;
  const bool aa = zgrcw1::st.autoacc() != 0;
  // accuracy_defaults leaves this letter at "y", which is right only with automatic accuracy.
  // Lowering it to "w" here lets the absent case below just echo the default without storing
  // anything.
  if (!aa) zgrcw2::st.w1 = "w";
  int32_t found = 0;
  vx::ftext w(80);
  if (!lower_text(c, "range test initial values =", 6, found, w)) return false;
  if (!found) {
    if (!q.say(aa ? "(Will range test initial values.)" : "(Range test of initial values will produce warnings.)"))
      return false;
  } else if (vx::rtrim(w) == "yes") {
    zgrcw2::st.w1 = "y";
    if (!q.say("(Will range test initial values.)")) return false;
  } else if (vx::rtrim(w) == "no") {
    zgrcw2::st.w1 = "n";
    if (!q.say("(Will not range test initial values.)")) return false;
  } else if (vx::rtrim(w) == "warn") {
    zgrcw2::st.w1 = "w";
    if (!q.say("(Range test of initial values will produce warnings.)")) return false;
  } else {
    if (!q.say(" \\%\\% Unexpected \"range test initial values =\" value.\\n    Expect 'yes' or 'no' or 'warn'."))
      return false;
    return q.refuse("E-Unexpected range test initial values");
  }

  if (q.find("BCV file =") == 0) return true;
  if (!q.say("\\%\\% BCV files are no longer produced so \"BCV file =\"\\n    statements are no lonber allowed on a "
             "Command file.\\n     Please delete that statement."))
    return false;
  return q.refuse("E-BCV files no longer produced");
}
