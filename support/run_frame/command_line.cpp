/*
 * Turns the program's arguments into settings of the run. The stored arguments are joined into one
 * line and cut into words again, and each word is filed in the shared state vxbas1::st: flags and
 * names for the log, Stored-input and Command files, the lists of input and output files, and the
 * other words meant for the driver. The batch options are settled afterwards from those flags,
 * from a menu dialogue or from both. The arguments must therefore be stored first, then analysed,
 * and only then may the options be chosen. Helpers that return false have already printed the
 * reason and set the error text, and their callers just return.
 */
#include "run_frame/command_line.h"

#include <algorithm>

#include "run_frame/basic_options.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/option_help.h"
#include "run_frame/strings.h"
#include "run_frame/terminal_input.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace vxcmdarg {
// Leaves out argv[0], the program's own name, and replaces the arguments of an earlier call. A
// null pointer becomes an empty argument, since a string cannot be built from null.
void set(int argc, const char* const* argv) {
  st.args.clear();
  for (int k = 1; k < argc; ++k) st.args.emplace_back(argv[k] ? argv[k] : "");
}
}  // namespace vxcmdarg

namespace {

constexpr std::size_t linelen = 1024;  // the command line
constexpr std::size_t arglen = 512;    // one argument as taken
constexpr std::size_t keptlen = 512;   // names and other words as kept

// Keeps the length, so a position found in the lowered text is also valid in the text as typed.
std::string lower(std::string_view s) {
  std::string t(s);
  for (char& c : t) c = vx::to_lower(c);
  return t;
}

// The text without one pair of surrounding double quotes, cut to the kept
// length.
std::string without_quotes(std::string_view s, fstr errmes) {
  // The buffer grows with the text, so nothing is lost before the quotes are removed; the cut to
  // 512 characters comes after that and does not count the quotes.
  vx::ftext t(std::max(linelen, s.size()), s);
  vxomq(t, errmes);
  return std::string(vx::rtrim(t.view().substr(0, keptlen)));
}

// The kinds of word on the command line.
enum class word_kind { other, log, lon, sti, cmf, in, out };

// The letter case of the key does not matter. The file keys must match as a whole word, while
// "-in=" and "-out=" are prefixes: "-in=a.har" is an input file, but "-login" is an other word.
// "-los" shares its kind with "-lon", and vxpcml tells the two apart.
word_kind kind_of(std::string_view key) {
  const std::string k = lower(key);
  if (k.empty() || k[0] != '-') return word_kind::other;
  const std::string_view rest = std::string_view(k).substr(1);
  if (rest == "log") return word_kind::log;
  if (rest == "lon" || rest == "los") return word_kind::lon;
  if (rest == "sti") return word_kind::sti;
  if (rest == "cmf") return word_kind::cmf;
  if (rest.substr(0, 3) == "in=") return word_kind::in;
  if (rest.substr(0, 4) == "out=") return word_kind::out;
  return word_kind::other;
}

// Every refusal of the analysis: the message has been printed.
void refuse(fstr errmes, std::string_view message) { vx::fail(errmes, message, "VXPCML"); }

// An other word for the driver; false after a refusal.
bool keep_other_word(std::string word, int32_t len, fstr errmes) {
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
    // The length is kept beside the text because the text loses its trailing blanks: a word typed
    // as "a" and two blanks within quotes has length 5 - 2 = 3, though only the "a" is stored.
    len -= 2;
    vxto2("VXPCML. OrigWord='%t', LenThisWord=%i", "\\x", word, " ", len, 0, errmes);
    if (vx::passup(errmes, "VXPCML")) return false;
  }
  word = without_quotes(word, errmes);
  if (vx::passup(errmes, "VXPCML")) return false;
  using namespace vxbas1;
  ++st.pgnumotherwordscommandline;
  // The smaller of the number allowed and the size of the table, so that a generous allowance
  // cannot lead to a write past the table. The counter has gone up before the test, so a refused
  // word is counted too.
  const int32_t room =
      static_cast<int32_t>(std::min<int64_t>(st.pgmaxotherwordscommandline, st.pgotherwordscommandline.size()));
  if (st.pgnumotherwordscommandline <= room) {
    st.pgotherwordscommandline(st.pgnumotherwordscommandline).set(word);
    st.lenpgotherwordscmdline(st.pgnumotherwordscommandline) = std::min<int32_t>(len, static_cast<int32_t>(keptlen));
    return true;
  }
  if (st.pgmaxotherwordscommandline == 0) {
    vxto1(" \\%\\% Found unexpected word %t on the Command line.", word, 0, errmes);
    if (vx::passup(errmes, "VXPCML")) return false;
    refuse(errmes, "E-No extra words allowed on the Command line");
  } else {
    vxto1(" \\%\\% Found %t on the Command line", word, 0, errmes);
    if (vx::passup(errmes, "VXPCML")) return false;
    refuse(errmes, "E-Too many extra words on the Command line");
  }
  return false;
}

// A -in= or -out= word; false after a refusal.
bool keep_file_list_word(bool in, std::string_view typed, std::string_view key, fstr errmes) {
  // Everything after the first "=" is the name; a word of this kind has one, because kind_of has
  // matched it as part of the prefix.
  const std::string name = without_quotes(key.substr(key.find('=') + 1), errmes);
  if (vx::passup(errmes, "VXPCML")) return false;
  using namespace vxbas1;
  // References, so that one piece of code counts and stores for whichever list applies.
  int32_t& count = in ? st.pgnuminfiles : st.pgnumoutfiles;
  const int32_t allowed = in ? st.pgmaxallowedinfiles : st.pgmaxallowedoutfiles;
  vx::TextArr& list = in ? st.pginfiles : st.pgoutfiles;
  ++count;
  // Bounded by the allowance and by the size of the list, as for the other words.
  if (count <= std::min<int64_t>(allowed, list.size())) {
    list(count).set(name);
    return true;
  }
  vxto1(" \\%\\% Found %t on the Command line", typed, 0, errmes);
  if (vx::passup(errmes, "VXPCML")) return false;
  if (allowed == 0)
    refuse(errmes, in ? "E-No -in=<filename> allowed on the Command line here"
                      : "E-No -out=<filename> allowed on the Command line here");
  else
    refuse(errmes,
           in ? "E-Too many -in=<filename> on the Command line" : "E-Too many -out=<filename> on the Command line");
  return false;
}

// A log name that stands for the Stored-input or Command file's name:
// "%sti" gives that name with the suffix ".log", "#sti..." that name with
// the rest of the log name as its suffix.  false after a refusal.
bool derived_log_name(std::string_view name, fstr errmes) {
  // A name too short for the four-character marks is an ordinary name and stays as file_word
  // stored it.
  if (name.size() < 4) return true;
  const std::string head = lower(name.substr(0, 4));
  const bool sti = head == "%sti" || head == "#sti";
  const bool cmf = head == "%cmf" || head == "#cmf";
  if (!sti && !cmf) return true;
  // The flag is set only once "-sti" or "-cmf" has been read, so the order on the command line
  // matters: "-sti a.sti -log %sti" is accepted, "-log %sti -sti a.sti" is refused.
  const int32_t given = sti ? vxbas1::st.sticml : vxbas1::st.cmfcml;
  if (!given) {
    vxto2(sti ? "\\n \\%\\% \"-log %t\" can only appear after \"-sti\" part of "
              : "\\n \\%\\% \"-log %t\" can only appear after \"-cmf\" part of ",
          "the command line.", name, " ", 0, 0, errmes);
    if (vx::passup(errmes, "VXPCML")) return false;
    refuse(errmes, sti ? "E-Need \"-sti\" first" : "E-Need \"-cmf\" first");
    return false;
  }
  // The mark is compared without regard to letter case, but the suffix keeps its case:
  // "#STI_Two.log" gives "_Two.log".
  const std::string suffix = head[0] == '%' ? std::string(".log") : std::string(vx::rtrim(name.substr(4)));
  // Overwrites the log name, which until now held the mark itself.
  vxcfe(vx::rtrim(sti ? vxbas1::st.stifil.view() : vxbas1::st.cmdfil.view()), suffix, vxbas1::st.logfil, errmes);
  return !vx::passup(errmes, "VXPCML");
}

bool kind_takes_cmf(std::string_view progkind) {
  // Padding to six characters lets a shorter kind be compared too. The letter case counts, and
  // BELUQ is matched on five letters, whatever the sixth is.
  const std::string k = vx::padded(progkind, 6);
  return k.substr(0, 6) == "KORTIX" || k.substr(0, 5) == "BELUQ" || k.substr(0, 6) == "ZGPROG";
}

// A word of the command line that ends in a value in double quotes after
// "=": the quotes go, the blanks in it stay.  TYPED is the word from WS
// (1-based in LINE); the word, its length LEN and the position NEXT after
// it are set again when the value runs on past the word.
bool quoted_value(std::string_view line, int32_t ws, std::size_t eq, std::string& typed, int32_t& len, int32_t& next,
                  fstr errmes) {
  // EQ is the place of the "=" in the word, counted from 0, so the opening quote stands one
  // further on.
  const std::size_t open = eq + 1;
  const std::size_t close = typed.find('"', open + 1);
  // The closing quote is in the same word, so the position after the word stays as it was.
  // Anything between that quote and the end of the word is dropped.
  if (close != std::string::npos) {
    typed = typed.substr(0, open) + typed.substr(open + 1, close - open - 1);
    len = static_cast<int32_t>(typed.size());
    return true;
  }
  // The value holds a blank and the word stops short of its closing quote, so the search goes on
  // in the whole line. WS counts from 1, hence the 1 taken off.
  const std::size_t openpos = static_cast<std::size_t>(ws - 1) + open;  // 0-based in the line
  const std::size_t q = line.find('"', openpos + 1);
  if (q == std::string_view::npos) {
    vxto2("\\n \\%\\% Processing command line. Did %t \" after %t.", "\\x", "not find matching", typed, 0, 0, errmes);
    if (vx::passup(errmes, "VXPCML")) return false;
    refuse(errmes, "E-Did not find matching \" after " + typed);
    return false;
  }
  // For a line of one blank and then -in="a b", WS is 2, the opening quote is at 5 and the closing
  // one at 9, both counted from 0. The four characters -in= and the 9 - 5 - 1 = 3 characters of
  // the value give a word of length 7.
  typed = std::string(line.substr(static_cast<std::size_t>(ws - 1), open)) +
          std::string(line.substr(openpos + 1, q - openpos - 1));
  len = static_cast<int32_t>(typed.size());
  // One is added to count from 1 and one to step past the quote: 9 becomes 11. Otherwise the rest
  // of the value would be read as further words.
  next = static_cast<int32_t>(q) + 2;
  vxto2("LenThisWord for word '%t' is %i [2]", "\\x", typed, " ", len, 0, errmes);
  return !vx::passup(errmes, "VXPCML");
}

// -sti, -cmf, -log or -lon (KEY, of KIND) with the file NAME that follows
// it: each at most once, -sti not with -cmf, -log not with -lon.
bool file_word(word_kind kind, const std::string& key, const std::string& name, std::string_view progkind,
               fstr errmes) {
  using namespace vxbas1;
  const auto repeated = [&] {
    // Shows the key without its dash. A repeated "-los" is reported as "-lon", since vxpcml has
    // renamed it.
    vxto1("\\n \\%\\% \"-%t\" appears twice on the command line.", key.substr(1, 3), 0, errmes);
    if (vx::passup(errmes, "VXPCML")) return false;
    refuse(errmes, "E-Repeated key on command line");
    return false;
  };
  const auto both = [&](std::string_view message, std::string_view error) {
    vxto(message, errmes);
    if (vx::passup(errmes, "VXPCML")) return false;
    refuse(errmes, error);
    return false;
  };
  constexpr std::string_view sti_cmf = "\\n \\%\\% Both \"-sti\" and \"-cmf\" appear on the command line.";
  constexpr std::string_view log_lon = "\\n \\%\\% Both \"-log\" and \"-lon\" appear on the command line.";

  switch (kind) {
    case word_kind::sti:
      if (st.sticml) return repeated();
      if (st.cmfcml) return both(sti_cmf, "E-sti and cmf both on command line");
      st.sticml = 1;
      st.stifil = name;
      break;
    case word_kind::cmf:
      if (st.cmfcml) return repeated();
      if (st.sticml) return both(sti_cmf, "E-sti and cmf both on command line");
      // Tested after the repeat and the clash with "-sti", so those are the errors reported when
      // several apply.
      if (!kind_takes_cmf(progkind)) {
        vxto1("\\n \\%\\% \"-cmf\" cannot appear on the command line %s.", "with this program", 0, errmes);
        if (vx::passup(errmes, "VXPCML")) return false;
        refuse(errmes, "E-\"-cmf\" not allowed here on command line");
        return false;
      }
      st.cmfcml = 1;
      st.cmdfil = name;
      break;
    case word_kind::log:
      if (st.logcml) return repeated();
      if (st.loncml) return both(log_lon, "E-log and lon both on command line");
      st.logcml = 1;
      break;
    case word_kind::lon:
      if (st.logcml) return both(log_lon, "E-log and lon both on command line");
      if (st.loncml) return repeated();
      st.loncml = 1;
      break;
    default:
      break;
  }
  if (kind == word_kind::log || kind == word_kind::lon) {
    // The name must be stored before the marks are looked at, because derived_log_name replaces it
    // only when it finds one.
    st.logfil = name;
    if (!derived_log_name(name, errmes)) return false;
  }
  return true;
}

}  // namespace

// Rebuilds one command line from the stored arguments, each cut to 512 characters. An argument
// with a blank inside gets double quotes around it, because its bounds would otherwise be lost:
// the arguments -sti and my file.sti become -sti "my file.sti".
void vxcml(fstr line, fstr errmes) {
  line.fill();
  std::string joined = " ";
  for (const std::string& a : vxcmdarg::st.args) {
    const std::string arg = vx::padded(std::string_view(a).substr(0, std::min(a.size(), arglen)), arglen);
    const int32_t l = zpsll(arg);
    const std::string_view used = std::string_view(arg).substr(0, static_cast<std::size_t>(l));
    if (used.find(' ') != std::string_view::npos)
      joined += " \"" + std::string(used) + "\"";
    else
      joined += " " + std::string(used);
    // The line is full, so further arguments could not be stored in it.
    if (joined.size() >= line.size()) break;
  }
  line.set(joined);
  vx::passup(errmes, "VXCML ");
}

void vxpcml(std::string_view progkind, fstr errmes) {
  using namespace vxbas1;
  // The terminal is not silent unless -los says so: a refusal below leaves
  // the column defined for the stop that follows.
  vxssil(0);
  // During the analysis these flags mean "read so far"; the tests for repeats, clashes and log
  // marks rely on their starting at 0.
  st.logcml = st.loncml = st.sticml = st.cmfcml = 0;
  st.logfil.fill();
  st.stifil.fill();
  st.cmdfil.fill();
  bool silent = false;

  vx::ftext text(linelen);
  vxcml(text, errmes);
  if (vx::passup(errmes, "VXPCML")) return;
  st.vxcommandline = text.view();
  // The driver reads the line itself: the text has been stored for it, the flags stay clear and no
  // log is opened here.
  if (st.donovxparsecommandline) return;
  if (vx::rtrim(text).empty()) {
    vxssil(0);
    return;
  }

  const std::string_view line = text.view();
  // Positions in the line count from 1, and WS and WE both lie within the word. Each pass must
  // move this position past the words it has used, or the same word would be found again.
  int32_t pos = 1;
  while (true) {
    int32_t found = 0, ws = 0, we = 0;
    vxgnw3(line, pos, 0, " ", 1, found, ws, we, errmes);
    if (vx::passup(errmes, "VXPCML")) return;
    if (!found) break;
    std::string typed(line.substr(static_cast<std::size_t>(ws - 1), static_cast<std::size_t>(we - ws + 1)));
    std::string key = lower(typed);
    int32_t len = we - ws + 1;
    int32_t next = we + 1;
    bool unquoted = false;

    // A value in double quotes after "=": the quotes go, the blanks in it stay.
    const std::size_t eq = key[0] == '-' ? key.find("=\"") : std::string::npos;
    // Only a word that begins with a dash can carry a quoted value; in other words a quote after
    // "=" is left as typed.
    if (eq != std::string::npos) {
      if (!quoted_value(line, ws, eq, typed, len, next, errmes)) return;
      key = typed;
      unquoted = true;
    }
    pos = next;

    word_kind kind = kind_of(key);
    // "-los" is "-lon" with a silent terminal. Renaming it makes the two count as one key in the
    // tests for repeats and clashes.
    if (kind == word_kind::lon && lower(key) == "-los") {
      silent = true;
      key = "-lon";
    }
    if (kind == word_kind::other) {
      if (!keep_other_word(typed, len, errmes)) return;
      continue;
    }
    if (kind == word_kind::in || kind == word_kind::out) {
      // A name typed without quotes is taken in lower case, a quoted one as typed: -in=Data.HAR
      // gives data.har, -in="Data.HAR" gives Data.HAR. Messages show the typed form of the word.
      if (!keep_file_list_word(kind == word_kind::in, typed, unquoted ? key : lower(key), errmes)) return;
      continue;
    }

    // -sti, -cmf, -log, -lon: the next word names the file.
    key = lower(key);
    // FOUND, WS and WE now describe the file name and no longer the key, whose text has been
    // copied already.
    vxgnw3(line, pos, 0, " ", 1, found, ws, we, errmes);
    if (vx::passup(errmes, "VXPCML")) return;
    if (!found) {
      vxto2("\\n \\%\\% Expected a file name to follow '%t' %s.", "\\x", key, "on the command line", 0, 0, errmes);
      if (vx::passup(errmes, "VXPCML")) return;
      refuse(errmes, "E-File name missing on command line");
      return;
    }
    const std::string name =
        without_quotes(line.substr(static_cast<std::size_t>(ws - 1), static_cast<std::size_t>(we - ws + 1)), errmes);
    if (vx::passup(errmes, "VXPCML")) return;
    pos = we + 1;

    if (!file_word(kind, key, name, progkind, errmes)) return;
  }

  char mode = 'n';
  int32_t unit = 0;
  // Called after the last word, when the flags and the log name are final; it also gives the unit
  // that the silent case below needs.
  vxlog(mode, unit, errmes);
  if (vx::passup(errmes, "VXPCML")) return;
  if (silent) {
    // "-los" has set the "-lon" flag, for which 'b' is the one answer accepted here. Another
    // letter means that the flags and the log do not agree, which is an internal error.
    if (mode != 'b') {
      vx::interr(errmes, "E-Unexpected TLOGCH", "VXPCML");
      return;
    }
    vxslog(1, unit, "l", errmes);
    if (vx::passup(errmes, "VXPCML")) return;
  }
  vxssil(silent ? 1 : 0);
}

// Settles the batch options and the log. APPLY lets the flags left by vxpcml count; NOMENU leaves
// the menu out, but only when such flags were applied, so without them the menu appears all the
// same.
void vxcbop(std::string_view banner, int32_t apply, int32_t nomenu, fstr errmes) {
  using namespace vxbas1;
  int32_t batch = 0, bprompt = 0, sif = 0, logf = 0, rpt = 0, klg = 0, templog = 1;
  char stiletter = 'n';
  vx::ftext desc(70);
  // Switches one option on or off and prints its description. The locals above hold the choices
  // made so far and are handed on only at the end, so a failure on the way returns before vxsbop
  // is called.
  const auto choose = [&](std::string_view onoff, std::string_view code) {
    vxpbop(onoff, code, batch, bprompt, stiletter, sif, logf, desc, banner, templog, rpt, klg, errmes);
    if (vx::passup(errmes, "VXCBOP")) return false;
    vxto1("%t\\n", desc, 0, errmes);
    return !vx::passup(errmes, "VXCBOP");
  };

  const bool from_command_line = apply && (st.sticml || st.cmfcml || st.logcml || st.loncml);
  if (from_command_line) {
    vxto("\\n (Processing command line options.)\\n", errmes);
    if (vx::passup(errmes, "VXCBOP")) return;
    // A Stored-input or a Command file makes the run a batch run. Only "-sti" is also chosen as an
    // option below.
    batch = st.sticml || st.cmfcml ? 1 : 0;
    if ((st.logcml || st.loncml) && !choose("+", "log")) return;
    if (st.sticml && !choose("+", "sti")) return;
  }

  if (!from_command_line || !nomenu) {
    const auto show_menu = [&] {
      vxdbop("VORANEX", "top", batch, bprompt, stiletter, sif, logf, errmes);
      if (!vx::isE(errmes)) vxdbop("VORANEX", "bot", batch, bprompt, stiletter, sif, logf, errmes);
      return !vx::passup(errmes, "VXCBOP");
    };
    if (!show_menu()) return;
    while (true) {
      vxto("Your selection >", errmes);
      if (vx::passup(errmes, "VXCBOP")) return;
      vx::ftext answer(70);
      vxincs(answer, errmes);
      if (vx::passup(errmes, "VXCBOP")) return;
      zptrcs(answer, "LOWER", errmes);
      if (vx::passup(errmes, "VXCBOP")) return;
      const std::string_view a = answer.view();
      // An empty answer is the only way out of the dialogue apart from an error.
      if (vx::rtrim(a).empty()) break;
      if (a[0] == '/') {
        if (!show_menu()) return;
      } else if (a[0] == '?') {
        vx::ftext code(3);
        vxhop(a.substr(1), 3, code, errmes);
        if (vx::passup(errmes, "VXCBOP")) return;
      } else if (a[0] == '-') {
        // The code is the three characters after the dash: "-log" switches off what "log" switches
        // on.
        if (!choose("-", a.substr(1, 3))) return;
      } else {
        if (!choose("+", a.substr(0, 3))) return;
      }
    }
  }

  vxsbop(batch, bprompt, errmes);
  if (vx::passup(errmes, "VXCBOP")) return;
  // Without a menu, the log is settled only if the command line asked for one.
  if (nomenu && !st.logcml && !st.loncml) return;
  vxtlg(templog, klg, errmes);
  vx::passup(errmes, "VXCBOP");
}
