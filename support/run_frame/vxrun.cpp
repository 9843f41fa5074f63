/*
 * Holds the settings of a run as single letters in numbered columns reached through col, with
 * related unit numbers in vxruni and some names and counters in vxrun::st. Setters translate flags
 * into letters and getters translate them back, so each pair must agree on column and letters.
 * start_defaults clears the state and then calls the setters to give a new run its standard
 * settings.
 */
#include "run_frame/vxrun.h"

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"

using vx::fstr;

using vxrun::col;

namespace {
void set_col(int c, int32_t on, char yes, char no) { col(c) = on ? yes : no; }

// The compiler codes and their two-letter keys.
struct compiler_key {
  // The key is what columns 27 and 28 hold; the code is the text vxccmp returns for it.
  const char* key;
  const char* code;
};
constexpr compiler_key compiler_keys[] = {
    {"L9", "LF90"}, {"L5", "LF95"}, {"I3", "IF32"},   {"I6", "IF64"}, {"4I", "IF64IT"},
    {"UN", "Unix"}, {"??", "??"},   {"GU", "GFUnix"}, {"G3", "GF32"}, {"G6", "GF64"},
};
// The compiler code of this build.
constexpr std::string_view build_compiler_code = "GF32";
}  // namespace

void vxsrec(int32_t on) { set_col(1, on, 'r', 'n'); }
void vxsapn(std::string_view letter) { col(2) = letter.empty() ? ' ' : letter[0]; }
void vxsscc(int32_t on) { set_col(3, on, 'c', 'n'); }
void vxsfpr(int32_t full) { set_col(5, full, 'f', 'b'); }
void vxscmf(int32_t on) { set_col(7, on, 'y', 'n'); }
void vxssil(int32_t silent) { set_col(8, silent, 's', 'n'); }
void vxstlf(int32_t on) { set_col(10, on, 'y', 'n'); }
// The unit is stored just when the setting is on. Switching off leaves the old number in place,
// but vxsif does not return it then.
void vxssif(int32_t on, int32_t unit) {
  set_col(11, on, 'y', 'n');
  if (on) vxrun::st.vxruni(2) = unit;
}
// One column carries two flags: (1, 1) gives 'Y', (1, 0) gives 'y', and check 0 gives 'n' whatever
// report is.
void vxsclf(int32_t check, int32_t report) { col(12) = check ? (report ? 'Y' : 'y') : 'n'; }
void vxsefo(int32_t on) { set_col(15, on, 'y', 'n'); }
void vxseci(int32_t on) { set_col(17, on, 'y', 'n'); }
void vxsstp(int32_t on) { set_col(21, on, 'y', 'n'); }
void vxsrpt(int32_t on, int32_t unit) {
  set_col(23, on, 'y', 'n');
  if (on) vxrun::st.vxruni(5) = unit;
}
void vxswer(int32_t on) { set_col(25, on, 'y', 'n'); }
void vxspvi(int32_t version) { vxrun::st.vxruni(15) = version; }

// The letter is stored before it is checked, so an unexpected one stays in column 9 until vxsti
// finds it and puts back 'n'.
void vxssti(char state, int32_t unit, fstr errmes) {
  col(9) = state;
  if (state == 'a' || state == 'u')
    vxrun::st.vxruni(1) = unit;
  else if (state != 'n')
    vx::interr(errmes, "E-Unexpected ISSTI", "VXSSTI");
}

void vxseha(std::string_view value, fstr errmes) {
  // Five is the length of "local", the longest value accepted; trailing blanks count towards it.
  if (value.size() > 5) {
    vx::interr(errmes, "E-LEN(EHA) problem", "VXSEHA");
    return;
  }
  if (vx::same(value, "on"))
    col(13) = 'y';
  else if (vx::same(value, "off"))
    col(13) = 'n';
  else if (vx::same(value, "local"))
    col(13) = 'l';
  else
    vx::interr(errmes, "E-Unexpected EHA", "VXSEHA");
}

void vxslog(int32_t on, int32_t unit, std::string_view mode, fstr errmes) {
  // Switching off returns before mode is looked at, so mode and unit do not matter then.
  if (!on) {
    col(19) = 'n';
    return;
  }
  vxrun::st.vxruni(3) = unit;
  char m = mode.empty() ? ' ' : mode[0];
  if (m != 'l' && m != 'b') {
    vx::interr(errmes, "E-Unexpected OUTCH", "VXSLOG");
    return;
  }
  col(19) = m;
}

void vxsprn(std::string_view name, fstr errmes) {
  // Padding to 8 guarantees the final loop has a character for each of the columns 31 to 38, so a
  // shorter name also blanks out the rest of an older one.
  std::string n = vx::padded(name, 8);
  zptrcs(fstr(n), "UPPER", errmes);
  // The columns are written after this check, so a failed case change leaves the old name whole.
  if (vx::passup(errmes, "VXSPRN")) return;
  for (int i = 0; i < 8; ++i) col(31 + i) = n[static_cast<std::size_t>(i)];
}

namespace {
// A getter that finds a bad letter: reset the column, then report unless the
// run is already failing.
void bad_letter(int c, char reset_to, fstr errmes, std::string_view message, std::string_view name, bool box = true) {
  // The column is mended even when errmes already holds an error. The next call of the getter then
  // finds a valid letter, and the earlier message is not overwritten.
  col(c) = reset_to;
  if (vx::isE(errmes)) return;
  if (box)
    vx::interr(errmes, message, name);
  else
    vx::fail(errmes, message, name);
}
}  // namespace

int32_t vxrec(fstr errmes) {
  char c = col(1);
  if (c == 'r') return 1;
  if (c == 'n') return 0;
  bad_letter(1, 'n', errmes, "E-UNEXPECTED VALUE OF VXRCON(1:1)", "VXREC", false);
  return 0;
}

void vxapn(fstr letter) { letter.set(std::string_view(&col(2), 1)); }

// Unlike the getters that use bad_letter, this one leaves a bad column as it is, so each further
// call reports it again.
int32_t vxfprt(fstr errmes) {
  char c = col(5);
  if (c == 'f') return 1;
  if (c == 'b') return 0;
  vx::fail(errmes, "E-UNEXPECTED VALUE OF VXRCON(5:5)", "VXFPRT");
  return 0;
}

int32_t vxcmdf(fstr errmes) {
  char c = col(7);
  if (c == 'y') return 1;
  if (c == 'n') return 0;
  vx::interr(errmes, "E-UNEXPECTED VALUE OF VXRCON(7:7)", "VXCMDF");
  return 0;
}

int32_t vxsil(fstr errmes) {
  char c = col(8);
  if (c == 's') return 1;
  if (c == 'n') return 0;
  bad_letter(8, 'n', errmes, "E-Unexpected value in VXRCON(8:8)", "VXSIL");
  return 0;
}

// The unit is set for 'u' and 'a' alone; otherwise the caller's value stays, so state has to be
// looked at first.
void vxsti(char& state, int32_t& unit, fstr errmes) {
  char c = col(9);
  if (c == 'n') {
    state = 'n';
    return;
  }
  if (c == 'u' || c == 'a') {
    state = c;
    unit = vxrun::st.vxruni(1);
    return;
  }
  state = 'n';
  bad_letter(9, 'n', errmes, "E-Unexpected STI info in VXRCON(9:9)", "VXSTI");
}

int32_t vxtlf(fstr errmes) {
  char c = col(10);
  if (c == 'y') return 1;
  if (c == 'n') return 0;
  bad_letter(10, 'n', errmes, "E-Unexpected value in VXRCON(10:10)", "VXTLF");
  return 0;
}

int32_t vxsif(int32_t& unit, fstr errmes) {
  char c = col(11);
  if (c == 'y') {
    unit = vxrun::st.vxruni(2);
    return 1;
  }
  if (c == 'n') return 0;
  bad_letter(11, 'n', errmes, "E-Unexpected SIF info in VXRCON(11:11)", "VXSIF");
  return 0;
}

// Undoes the coding of vxsclf: 'Y' gives 1 and 1, 'y' gives 1 and 0, 'n' gives 0 and 0. A bad
// letter also gives 0 and 0, besides the error.
void vxclf(int32_t& check, int32_t& report, fstr errmes) {
  char c = col(12);
  check = report = 0;
  if (c == 'y') {
    check = 1;
  } else if (c == 'Y') {
    check = report = 1;
  } else if (c != 'n') {
    bad_letter(12, 'n', errmes, "E-Unexpected value in VXRCON(12:12)", "VXCLF");
  }
}

void vxeha(fstr value, fstr errmes) {
  // The length must be exactly 5, the room "local" needs.
  if (value.size() != 5) {
    vx::interr(errmes, "E-LLEHA problem", "VXEHA");
    return;
  }
  char c = col(13);
  if (c == 'y')
    value.set("on");
  else if (c == 'n')
    value.set("off");
  else if (c == 'l')
    value.set("local");
  else
    vx::interr(errmes, "E-UNEXPECTED VALUE OF VXRCON(13:13)", "VXEHA");
}

int32_t vxefo(fstr errmes) {
  char c = col(15);
  if (c == 'y') return 1;
  if (c == 'n') return 0;
  vx::interr(errmes, "E-UNEXPECTED VALUE OF VXRCON(15:15)", "VXEFO");
  return 0;
}

int32_t vxeci(fstr errmes) {
  char c = col(17);
  if (c == 'y') return 1;
  if (c == 'n') return 0;
  vx::interr(errmes, "E-UNEXPECTED VALUE OF VXRCON(17:17)", "VXECI");
  return 0;
}

// As in vxsti, unit is filled in just for the letters that mean a log is in use.
void vxlog(char& mode, int32_t& unit, fstr errmes) {
  char c = col(19);
  if (c == 'n') {
    mode = 'n';
    return;
  }
  if (c == 'b' || c == 'l') {
    mode = c;
    unit = vxrun::st.vxruni(3);
    return;
  }
  mode = 'n';
  bad_letter(19, 'n', errmes, "E-Unexpected LOG info in VXRCON(19:19)", "VXLOG");
}

// Any letter other than 'y' counts as no, without an error.
int32_t vxistp() { return col(21) == 'y' ? 1 : 0; }

int32_t vxrpt(int32_t& unit, fstr errmes) {
  char c = col(23);
  if (c == 'y') {
    unit = vxrun::st.vxruni(5);
    return 1;
  }
  if (c == 'n') return 0;
  bad_letter(23, 'n', errmes, "E-Unexpected Report info in VXRCON(23:23)", "VXRPT");
  return 0;
}

// Reads eight characters from the address of column 31, which relies on the columns lying next to
// each other in memory.
void vxprn(fstr name) { name.set(std::string_view(&col(31), 8)); }

// A negative version is given out as 1; zero is returned unchanged.
int32_t vxpvi() {
  int32_t v = vxrun::st.vxruni(15);
  return v < 0 ? 1 : v;
}

void vxccmp(fstr code, fstr errmes) {
  // The longest codes, such as "IF64IT", have six letters. If errmes already holds an error the
  // length is not reported and the lookup goes on.
  if (code.size() < 6 && !vx::isE(errmes)) {
    vx::interr(errmes, "E-CMPILE not long enough", "VXCCMP");
    return;
  }
  // The closing zero lets the two columns be compared as a string and added to the message.
  const char key[3] = {col(27), col(28), 0};
  for (const auto& k : compiler_keys)
    if (std::string_view(k.key) == key) {
      code.set(k.code);
      return;
    }
  vx::interr(errmes, std::string("E-Unknown compiler:") + key, "VXCCMP");
}

// Looks the table up the other way round from vxccmp: the build's code "GF32" puts 'G' in column
// 27 and '3' in column 28.
void vxscmp(fstr errmes) {
  for (const auto& k : compiler_keys)
    if (build_compiler_code == k.code) {
      col(27) = k.key[0];
      col(28) = k.key[1];
      return;
    }
  vx::interr(errmes, std::string("E-Unknown compiler:") + std::string(build_compiler_code), "VXSCMP ");
}

// Manages the duplicate-header policy in column 16 and the "has occurred" mark in column 18. Only
// the first letter of action counts: 's' sets both, 'o' records an occurrence, '?' returns both
// and 'm' prints the closing warning. An error already in errmes is kept rather than replaced.
void vxdphs(std::string_view action, fstr policy, fstr occurred, int32_t unit, fstr errmes) {
  const char a = action.empty() ? ' ' : action[0];
  const auto valid_policy = [](char c) { return c == 'd' || c == 'k' || c == 'w' || c == 'i'; };
  if (a == 's') {
    char p = policy.first();
    if (!valid_policy(p)) {
      // A bad policy falls back to 'd', one of the two that turn a duplicate into an error. The
      // remembered file name is cleared just for a valid policy.
      col(16) = 'd';
      if (!vx::isE(errmes)) vx::interr(errmes, "E-Unexpected DUPFAT value to set", "VXDPHS");
    } else {
      col(16) = p;
      vxrun::st.dupfil.fill();
    }
    // A blank occurred passes both tests and leaves column 18 as it was, so the policy can be
    // changed alone.
    if (vx::same(occurred, "y") || vx::same(occurred, "n")) {
      col(18) = occurred.first();
    } else if (!vx::rtrim(occurred.view()).empty()) {
      col(18) = 'n';
      if (!vx::isE(errmes)) vx::interr(errmes, "E-Unexpected DUPOCC value to set", "VXDPHS");
    }
  } else if (a == 'o') {
    col(18) = occurred.first();
    // The name is looked up only while none is stored, so dupfil keeps the first file with
    // duplicates, the one that 'm' reports.
    if (vx::rtrim(vxrun::st.dupfil).empty()) {
      std::string name;
      if (vxfiles::name_of(unit, name) && !vx::rtrim(name).empty()) vxrun::st.dupfil = name;
    }
    // The policy is handed back before the error is raised, so the caller has it in either case.
    // Under 'w' and 'i' no error follows.
    policy.set(std::string_view(&col(16), 1));
    if ((col(16) == 'd' || col(16) == 'k') && !vx::isE(errmes)) vx::fail(errmes, "E-Duplicate headers", "VXDPHS");
  } else if (a == '?') {
    // Both columns are mended before they are copied out, so the caller receives valid letters
    // even when an error is reported.
    if (!valid_policy(col(16))) {
      col(16) = 'd';
      if (!vx::isE(errmes)) vx::interr(errmes, "E-Unexpected value in VXRCON(16:16)", "VXDPHS");
    }
    if (col(18) != 'y' && col(18) != 'n') {
      col(18) = 'n';
      if (!vx::isE(errmes)) vx::interr(errmes, "E-Unexpected value in VXRCON(18:18)", "VXDPHS");
    }
    policy.set(std::string_view(&col(16), 1));
    occurred.set(std::string_view(&col(18), 1));
  } else if (a == 'm') {
    // Policies 'd' and 'k' are left out because 'o' has already raised an error for them.
    if (col(18) == 'y' && (col(16) == 'w' || col(16) == 'i')) {
      vxtowe("t", 0, "x", " ");
      vxtowe("t", 0, "x", "%%WARNING. There have been duplicate headers on at least one file.");
      if (!vx::rtrim(vxrun::st.dupfil).empty()) {
        vxtowe("t", 0, "x", "First such file is");
        vxtowe("t", 0, "x", vxrun::st.dupfil);
      }
      vxtowe("t", 0, "x", "See the LOG file (if is one) for details.");
      vxtowe("t", 0, "x", " ");
      int32_t one = 1;
      vxwrn("in", one);
      // The warning goes into errmes only if that is blank, so it cannot hide an earlier message.
      if (vx::rtrim(errmes.view()).empty()) errmes.set("W-Have been duplicate headers");
    }
  } else if (!vx::isE(errmes)) {
    vx::interr(errmes, std::string("E-Unexpected ACTION=") + std::string(action), "VXDPHS");
  }
}

// Keeps two separate records of a file to delete. The second letter of action picks one: 'o' uses
// column 20, slot 6 and drofl, 'e' uses column 22, slot 7 and drefl. The first letter stores ('s')
// or reads ('?') it.
void vxdfro(std::string_view action, int32_t& del, int32_t& unit, fstr filename, fstr errmes) {
  const bool ok_end = vx::same(action, "so") || vx::same(action, "?o");
  const bool err_end = vx::same(action, "se") || vx::same(action, "?e");
  if (!ok_end && !err_end) {
    if (!vx::isE(errmes)) vx::interr(errmes, std::string("E-Unexpected ACTION ") + std::string(action), "VXDFRO");
    return;
  }
  const int c = ok_end ? 20 : 22;
  const int k = ok_end ? 6 : 7;
  vx::ftext& name = ok_end ? vxrun::st.drofl : vxrun::st.drefl;
  if (action[0] == 's') {
    // With del 0 the unit and name passed in are ignored: start_defaults passes -100, yet -1000 is
    // stored.
    if (!del) {
      col(c) = 'n';
      vxrun::st.vxruni(k) = -1000;
      name.fill();
    } else {
      col(c) = 'y';
      vxrun::st.vxruni(k) = unit;
      name = filename.view();
    }
  } else {
    // When nothing is to be deleted the name comes back blank and unit is whatever the slot holds,
    // -1000 after a store with del 0.
    del = col(c) == 'y' ? 1 : 0;
    filename.set(del ? name.view() : std::string_view());
    unit = vxrun::st.vxruni(k);
  }
}

// Saves and returns a character, line and position for two sources, index 0 for 'n' and 1 for any
// other letter, with a counter for each. Which arguments are read or written depends on the
// action: 's' reads ch, line and pos, while '?' writes them and count.
void vxstil(std::string_view action, char source, char& ch, int32_t& line, int32_t& pos, int32_t& count, fstr errmes) {
  const std::size_t e = source == 'n' ? 0 : 1;
  const char a = action.empty() ? ' ' : action[0];
  switch (a) {
    // Clears both sources, whichever one is named.
    case 'b':
      vxrun::st.svech = {' ', ' '};
      vxrun::st.svelno = {};
      vxrun::st.svecno = {};
      vxrun::st.svecur = {};
      break;
    case 's':
      vxrun::st.svech[e] = ch;
      vxrun::st.svelno[e] = line;
      vxrun::st.svecno[e] = pos;
      break;
    case 'i':
      // Counts before returning, so the first call after 'b' gives 1.
      count = ++vxrun::st.svecur[e];
      break;
    case '?':
      ch = vxrun::st.svech[e];
      line = vxrun::st.svelno[e];
      pos = vxrun::st.svecno[e];
      count = vxrun::st.svecur[e];
      break;
    // Reads the counter without advancing it; the capital letter matters.
    case 'L':
      count = vxrun::st.svecur[e];
      break;
    default:
      vx::interr(errmes, std::string("E-Unexpected ACTION=") + std::string(action), "VXSTIL");
  }
}

// Turns any non-zero value into 1, so -1 and 5 both become 1.
void vxclog(int32_t& value) { value = value ? 1 : 0; }

namespace vxrun {
void start_defaults(int32_t version, std::string_view program_name, fstr errmes) {
  // Has to come first, since the calls below fill in the state it resets.
  reset();
  vxspvi(version);
  vxsapn(" ");
  char ch = ' ';
  int32_t line = 0, pos = 0, count = 0;
  // Just the "b" matters here; the other arguments are there because the parameters are
  // references.
  vxstil("b", 'n', ch, line, pos, count, errmes);
  vxsprn(program_name, errmes);
  if (vx::passup(errmes, "VXSTRT")) return;
  vxsstp(0);
  int32_t zero = 0;
  vxwrn("st", zero);
  int32_t unit = 0;
  vx::ftext desc(6);
  // Marks all units as free, so it must run before any unit of the new run is handed out.
  vxuni2("begin", unit, desc, errmes);
  if (vx::passup(errmes, "VXSTRT")) return;
  vxslog(0, 0, "n", errmes);
  vxsrec(1);
  vxsscc(0);
  vxsfpr(1);
  vxscmf(0);
  vxssti('n', 0, errmes);
  vxssif(0, 0);
  vxseha("on", errmes);
  vxsefo(1);
  vxseci(1);
  vxsrpt(0, 0);
  vxswer(0);
  vxstlf(1);
  // Stores 'Y': both check and report on.
  vxsclf(1, 1);
  int32_t off = 0, u = -100;
  vx::ftext none(1);
  vxdfro("so", off, u, none, errmes);
  vxdfro("se", off, u, none, errmes);
  vxscmp(errmes);
  // Duplicates start out as an error ('d') with none seen so far ('n').
  vx::ftext policy(1, "d"), occurred(1, "n");
  vxdphs("s", policy, occurred, 0, errmes);
  // Covers the calls since the previous check, which run on even if one of them fails.
  vx::passup(errmes, "VXSTRT");
}
}  // namespace vxrun
