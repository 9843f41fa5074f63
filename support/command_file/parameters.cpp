#include "command_file/parameters.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "command_file/statement_queries.h"
#include "command_file/vxcm.h"
#include "command_file/zgbas1.h"
#include "header_arrays/file_opening.h"
#include "manual_refs/vxmanref.h"
#include "run_frame/arrays.h"
#include "run_frame/basic_options.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"

namespace {

constexpr int32_t parameters_max_line_length = 500;  // characters before the comment
constexpr std::size_t linelen = vxcm::linelen;

// The length of positions 1..l of the line once its comment is removed.
int32_t before_comment(std::string_view line, int32_t l, vx::fstr errmes) {
  std::string copy(line.substr(0, static_cast<std::size_t>(std::max(l, 0))));
  int32_t r = 0;
  vxisex(vx::fstr(copy), r, errmes);
  return r;
}

// The position where the comment of positions 1..l begins ("!!" stands for
// one "!"), or l + 1 when there is none.
int32_t comment_position(std::string_view line, int32_t l) {
  for (int32_t i = 1; i <= l; ++i) {
    if (vx::at1(line, i) != '!') continue;
    if (i < l && line[static_cast<std::size_t>(i)] == '!') {
      ++i;
      continue;
    }
    return i;
  }
  return l + 1;
}

// The position of the last parameter token "<pD>" in positions 1..l, or 0.
int32_t last_token(std::string_view line, int32_t l) {
  for (int32_t k = l - 3; k >= 1; --k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    if (line[i] == '<' && line[i + 1] == 'p' && vx::is_digit(line[i + 2]) && line[i + 3] == '>') return k;
  }
  return 0;
}

// Closes a file left open and gives the unit back to the pool, after an
// error as after success.  A file that cannot be closed is let go all the
// same (and, to be deleted, deleted by its name): no file stays open on a
// unit given back.
void release(int32_t& unit, bool del = false) {
  if (unit == 0) return;
  vx::ftext st(70);
  if (vxfiles::connected(unit)) clseq(unit, del ? "delete" : "keep", st);
  if (vxfiles::connected(unit)) {
    std::string name;
    vxfiles::name_of(unit, name);
    vxfiles::disconnect(unit);
    st.fill();
    if (del) vxd1fl(name, 0, st);
  }
  st.fill();
  vxunit("end", unit, st);
  unit = 0;
}

// The report of a line longer than the limit before its comment.
void line_too_long(std::string_view line, vx::fstr errmes) {
  vxtog("t", 0, "\\n \\%\\% This line of the new Command file is too long.",
        "\\n  At most %i characters are allowed in each line.", "\\n The line in question begins with:", " ", " ", " ",
        parameters_max_line_length, 0, 0.0f, 0.0f, errmes);
  if (vx::isE(errmes)) return;
  vxto1("  %t", line.substr(0, static_cast<std::size_t>(parameters_max_line_length)), 0, errmes);
}

// The Command file read with its parameters <p0> to <p9> replaced, and the
// new Command file written from it: the two units and what was found.
struct cmf_translation {
  std::string_view cmfname;
  vx::fstr errmes;
  int32_t unit = 0, newunit = 0;
  bool found_any = false, found_noncomment = false;

  void fail_here(std::string_view message) {
    release(newunit, true);
    release(unit);
    vx::fail(errmes, message, "ZGRWCMF");
  }
  bool passup_here() {
    if (!vx::isE(errmes)) return false;
    peret("ZGRWCMF");
    release(newunit, true);
    release(unit);
    return true;
  }
  bool open_given();
  bool make_room();
  bool translate_lines();
  bool replace_tokens(vx::ftext& line, int32_t& l, int32_t lineno, int32_t& replacements);
  bool new_line_checked(const vx::ftext& line, int32_t l);
  bool write_new(vx::ftext& newcmf);
  bool report(const vx::ftext& newcmf);
};

// Opens the given Command file, guarded against replacement.
bool cmf_translation::open_given() {
  vx::ftext desc(6, "CMFUN ");
  vxuni2("new", unit, desc, errmes);
  if (vx::passup(errmes, "ZGRWCMF")) return false;
  int32_t ok = 0;
  opflpn(unit, cmfname, "old", "formatted", ok, errmes);
  if (vx::isE(errmes)) {
    peret("ZGRWCMF");
    release(unit);
    return false;
  }
  if (!ok) {
    release(unit);
    vx::fail(errmes, "E-Could not open original Command file", "ZGRWCMF");
    return false;
  }
  // No new file of the run may replace its Command file.
  vxfiles::guard_unit(unit, "the Command file");
  return true;
}

// Room for its lines, counted from the top (the opening may have read
// lines that look like creation information).
bool cmf_translation::make_room() {
  vxrew(unit, errmes);
  if (passup_here()) return false;
  std::string record;
  int32_t nlines = 0;
  int64_t nchars = 0;  // what the lines keep of the file's characters
  while (true) {
    const int32_t ios = vxfiles::read_line(unit, record);
    if (ios == vxfiles::ios_eof) break;
    if (ios != 0) {
      vxrerr(unit, ios, errmes);
      passup_here();
      return false;
    }
    if (nlines == INT32_MAX) {
      fail_here("E-Command file has too many lines");
      return false;
    }
    ++nlines;
    nchars += std::min<int64_t>(static_cast<int64_t>(vx::rtrim(record).size()), static_cast<int64_t>(linelen));
  }
  vxrew(unit, errmes);
  if (passup_here()) return false;
  vxcm::vxalcmfl(nlines, nchars, errmes);
  if (passup_here()) return false;
  vxcm::st.numcmflines = 0;
  return true;
}

// Replaces the last token <px> of LINE (of length L) until none is left.
bool cmf_translation::replace_tokens(vx::ftext& line, int32_t& l, int32_t lineno, int32_t& replacements) {
  for (int32_t k = last_token(line, l); k != 0; k = last_token(line, l)) {
    if (++replacements > max_param_replacements) {
      vxto2("\\n \\%\\% The parameters in line number %i of the Command file", "\\n    are replaced without end.", " ",
            " ", lineno, 0, errmes);
      if (passup_here()) return false;
      vxto("   (A value given by -p0= to -p9= contains its own token <px>,\\n    directly or through other values.)",
           errmes);
      if (passup_here()) return false;
      fail_here("E-Endless parameter replacement in line " + vx::itoa(lineno) + " of Command file");
      return false;
    }
    found_any = true;
    if (k < comment_position(line, l)) found_noncomment = true;
    const int32_t d = line[static_cast<std::size_t>(k + 1)] - '0';
    std::string value;
    if (zgbas1::st.cmfparamset[d] && zgbas1::st.lencmfparam[d] >= 1)
      value = zgbas1::st.cmfparam[d].view().substr(
          0, static_cast<std::size_t>(std::min<int32_t>(zgbas1::st.lencmfparam[d], linelen)));
    const std::string changed = std::string(line.view().substr(0, static_cast<std::size_t>(k - 1))) + value +
                                std::string(line.view().substr(static_cast<std::size_t>(k + 3)));
    line = changed;
    l = zpsll(line);
  }
  return true;
}

// A line made too long by the replacement stops the run.
bool cmf_translation::new_line_checked(const vx::ftext& line, int32_t l) {
  const int32_t r = before_comment(line, l, errmes);
  if (passup_here()) return false;
  if (r <= parameters_max_line_length) return true;
  line_too_long(line, errmes);
  if (passup_here()) return false;
  vxto2("\\n [This new Command file was produced by inserting %t", "    into the original Command file\\b \"%t\".]",
        "command-line parameter values", cmfname, 0, 0, errmes);
  if (passup_here()) return false;
  vxto2(" \\n It is your responsibilty to modify the original \\n%t",
        "\\n Remember that each statement (ending with \";\") can \\n%t", "  Command file so that this does not happen",
        "  be split over several lines of the file.", 0, 0, errmes);
  if (passup_here()) return false;
  vxmanref::manreftt("cmfparm", " ", errmes);
  if (passup_here()) return false;
  fail_here("E-New Line too long after command-line parameter substitution");
  return false;
}

// Each line with its parameters replaced, kept in the lines of the run.
bool cmf_translation::translate_lines() {
  std::string record;
  vx::ftext line(linelen);
  for (int32_t lineno = 1;; ++lineno) {
    const int32_t ios = vxfiles::read_line(unit, record);
    if (ios == vxfiles::ios_eof) return true;
    if (ios != 0) {
      vxrerr(unit, ios, errmes);
      passup_here();
      return false;
    }
    line = record;
    int32_t l = zpsll(line);
    // The limit is checked on the line as read, before it is cut to the
    // store's length: a line whose statement goes on past that length is
    // refused, not shortened.
    const int32_t r = before_comment(record, zpsll(record), errmes);
    if (passup_here()) return false;
    if (r > parameters_max_line_length) {
      line_too_long(line, errmes);
      if (passup_here()) return false;
      vxmanref::manreftt("vxk3.2.7", " ", errmes);
      if (passup_here()) return false;
      vxcm::name_line(lineno);
      fail_here("E-Line too long");
      return false;
    }
    int32_t replacements = 0;
    if (!replace_tokens(line, l, lineno, replacements)) return false;
    if (!new_line_checked(line, l)) return false;
    vxcm::add_line(line.view().substr(0, static_cast<std::size_t>(l)), errmes);
    if (passup_here()) return false;
    if (replacements > 0) {
      vxto1("ZGRWCMF. Translated line=\"%t\"", line.view().substr(0, static_cast<std::size_t>(l)), 0, errmes);
      if (passup_here()) return false;
    }
  }
}

bool cmf_translation::write_new(vx::ftext& newcmf) {
  const std::string_view given = zgbas1::st.newcmfnamecommandline.view();
  const int32_t n = zpsll(given);
  int32_t endscmf = 0;
  if (n >= 4) icceq2(given.substr(static_cast<std::size_t>(n - 4), 4), ".cmf", endscmf, errmes);
  if (endscmf) {
    newcmf = given.substr(0, static_cast<std::size_t>(n));
  } else if (n > static_cast<int32_t>(linelen) - 4) {
    vxto("\\n \\%\\% Command-line -newcmf=filename too long, cannot add \".cmf\" file extension.", errmes);
    if (passup_here()) return false;
    vxmanref::manreftt("newcmf", " ", errmes);
    if (passup_here()) return false;
    fail_here("E-newcmf=filename too long");
    return false;
  } else {
    newcmf = std::string(given.substr(0, static_cast<std::size_t>(n))) + ".cmf";
  }
  // The new Command file refused before it is made: WHY (with %t for
  // OTHER) says which file of the run it would be.
  const auto refuse_new = [&](std::string_view why, std::string_view other) {
    vxto1("\\n \\%\\% UNABLE TO CREATE NEW FILE \\b'%t'.", vx::rtrim(newcmf), 0, errmes);
    if (!vx::isE(errmes)) vxto1(why, other, 0, errmes);
    if (!vx::isE(errmes)) vxto("  which the run must not write over: give the new file another name.", errmes);
    if (passup_here()) return false;
    fail_here("E-Could not open new Command file");
    return false;
  };
  // A file that the Command file names (a data file, an xfile) is never
  // replaced by the new one: the run would read its own Command file there.
  if (const std::string named = vx::named_in_lines(vx::rtrim(newcmf)); !named.empty())
    return refuse_new(" The Command file names this file as '%t',", named);
  // Nor is it another name of the log file named on the command line,
  // which is made later.
  if (const std::string& log = vxbopts::st.pending_log; vxfiles::linked_names(vx::rtrim(newcmf), log))
    return refuse_new(" This is the log file '%t' of this run,", log);
  // Nor another name of a file that the run makes after it under a name
  // of its own (a symbolic link to it, made or not, or a hard link of it):
  // the run would stop there with the new Command file written.
  const std::string_view made = vx::rtrim(newcmf);
  if (const std::string other = vx::linked_in_run(made, made.substr(0, made.size() - 4)); !other.empty())
    return refuse_new(" This is another name of '%t', a file that this run writes,", other);
  vx::ftext ndesc(6, "NWCMF ");
  vxuni2("new", newunit, ndesc, errmes);
  if (passup_here()) return false;
  int32_t ok = 0;
  opflpn(newunit, newcmf, "new", "formatted", ok, errmes);
  if (passup_here()) return false;
  if (!ok) {
    fail_here("E-Could not open new Command file");
    return false;
  }
  for (int32_t i = 1; i <= vxcm::st.numcmflines; ++i) {
    const int32_t ios = vxfiles::write_line(newunit, vxcm::cmfline(i));
    if (ios != 0) {
      vxwerr(newunit, ios, errmes);
      passup_here();
      return false;
    }
  }
  clseq(newunit, "keep", errmes);
  if (passup_here()) return false;
  // The run goes on from it: no new file of the run may replace it.
  vxfiles::guard(vx::rtrim(newcmf), "the Command file");
  return true;
}

// What was translated and where the run goes on.
bool cmf_translation::report(const vx::ftext& newcmf) {
  if (found_any) {
    vxto2("\\n [Have translated parameters <px> occurring in the", " original Command file \\b\"%t\".]\\n", cmfname,
          " ", 0, 0, errmes);
    if (passup_here()) return false;
    if (!found_noncomment) {
      vxto1(" [No such parameters were found in non-comment %t.]", "parts of the file", 0, errmes);
      if (passup_here()) return false;
    }
  }
  if (zgbas1::st.newcmffilewritten) {
    vxto2("New Command file %t is: \\b   %t", "\\x", "(contains translated parameters passed in)", newcmf, 0, 0,
          errmes);
    if (passup_here()) return false;
    vxto(" [Will now proceed as if this were the original CMF file.]", errmes);
    if (passup_here()) return false;
    if (!found_any) {
      vxto2(" \\%\\%INFORMATION. Did not find any parameters <px> in", "\\n     the original Command file \\b\"%t\".",
            cmfname, " ", 0, 0, errmes);
      if (passup_here()) return false;
    }
  }
  return true;
}

}  // namespace

std::string vx::named_in_lines(std::string_view name, std::string* in_line) {
  std::error_code ec;
  // A symbolic link of the name, to a file not made yet too, is replaced
  // by the new file: a name of the Command file that the link leads to
  // would be a second name of the new file.
  const bool link = std::filesystem::is_symlink(std::string(name), ec);
  if (!std::filesystem::exists(std::string(name), ec) && !link) return {};
  for (int32_t i = 1; i <= vxcm::st.numcmflines; ++i) {
    std::string line(vxcm::cmfline(i));
    if (const std::size_t bang = line.find('!'); bang != std::string::npos) line.erase(bang);
    std::size_t at = 0;
    while (at < line.size()) {
      const std::size_t end = line.find_first_of(" \t=;\"(),", at);
      const std::string word = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
      if (!word.empty() && ((vx::same_file(word, name, 1) && std::filesystem::exists(word, ec)) ||
                            (link && vxfiles::linked_names(word, name)))) {
        if (in_line) *in_line = line;
        return word;
      }
      if (end == std::string::npos) break;
      at = end + 1;
    }
  }
  return {};
}

std::string vx::linked_in_run(std::string_view name, std::string_view root) {
  // The lines, or once they are stored as statements (and the lines
  // freed), the statements' texts.
  std::vector<std::string> texts;
  for (int32_t i = 1; i <= vxcm::st.numcmflines; ++i) {
    std::string line(vxcm::cmfline(i));
    if (const std::size_t bang = line.find('!'); bang != std::string::npos) line.erase(bang);
    texts.push_back(std::move(line));
  }
  const auto& s = vxcm::st;
  const bool from_lines = !texts.empty();
  for (int32_t i = 1; !from_lines && i <= s.ncm && i <= s.cmst.size() && i <= s.cmen.size(); ++i) {
    const int32_t from = std::abs(s.cmst(i)), to = s.cmen(i);
    if (from < 1 || to < from || to > s.cmch.size()) continue;
    std::string t;
    for (int32_t k = from; k <= to; ++k) t += s.cmch(k);
    texts.push_back(std::move(t));
  }
  for (const std::string& line : texts) {
    std::size_t at = 0;
    while (at < line.size()) {
      const std::size_t end = line.find_first_of(" \t=;\"(),", at);
      const std::string word = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
      if (!word.empty() && vxfiles::linked_names(word, name)) return word;
      if (end == std::string::npos) break;
      at = end + 1;
    }
  }
  if (root.empty()) return {};
  // The files named after the Command file: each kind's suffix, and the
  // Display, CVL, results-table and SLC files'.
  std::vector<std::string> suffixes = {".dis", ".cvl", ".rdt", ".slc"};
  for (const vx::file_kind& k : vx::file_kinds()) suffixes.emplace_back(k.suffix);
  for (const std::string& suffix : suffixes)
    if (const std::string other = std::string(root) + suffix; vxfiles::linked_names(other, name)) return other;
  return {};
}

std::string vx::new_command_file_name() {
  const std::string_view given = vx::rtrim(zgbas1::st.newcmfnamecommandline.view());
  vx::ftext e(70);
  int32_t endscmf = 0;
  if (given.size() >= 4) icceq2(given.substr(given.size() - 4, 4), ".cmf", endscmf, e);
  if (endscmf) return std::string(given);
  if (given.size() > linelen - 4) return {};
  return std::string(given) + ".cmf";
}

void zgrwcmf(std::string_view cmfname, vx::fstr newname, vx::fstr errmes,
             const std::function<void(vx::fstr)>& lines_read) {
  zgbas1::st.newcmffilewritten = 0;
  newname.fill();
  cmf_translation t{cmfname, errmes};
  // The reports of errors in its lines and statements name the file.
  vxcm::st.source = vx::rtrim(cmfname);
  if (!t.open_given() || !t.make_room() || !t.translate_lines()) return;
  if (lines_read) {
    lines_read(errmes);
    if (vx::isE(errmes)) return;
  }
  vx::ftext newcmf(linelen);
  if (zgbas1::st.newcmfsetcommandline && !t.write_new(newcmf)) return;
  // The given file is done with.
  clseq(t.unit, "keep", errmes);
  if (t.passup_here()) return;
  zgbas1::st.newcmffilewritten = zgbas1::st.newcmfsetcommandline ? 1 : 0;
  if (zgbas1::st.newcmffilewritten) newname.set(newcmf);
  if (!t.report(newcmf)) return;
  // The units back to the pool.
  release(t.newunit);
  release(t.unit);
}

void zgcmrt2(std::string_view name, int32_t& endscmf, vx::fstr root, int32_t& rootlen, vx::fstr errmes) {
  endscmf = 0;
  root.fill();
  rootlen = 0;
  const int32_t l = nlfnam(name, 0, errmes);
  if (vx::passup(errmes, "ZGCMRT2")) return;
  if (l <= 4) return;
  int32_t equal = 0;
  icceq2(name.substr(static_cast<std::size_t>(l - 4), 4), ".cmf", equal, errmes);
  if (!equal) return;
  if (root.len() < l - 4) {
    vx::interr(errmes, "E-CMROOT not long enough", "ZGCMRT2");
    return;
  }
  endscmf = 1;
  root.set(name.substr(0, static_cast<std::size_t>(l - 4)));
  rootlen = l - 4;
}

void zgcmrt(int32_t& endscmf, vx::fstr root, int32_t& rootlen, vx::fstr errmes) {
  zgcmrt2(vxbas1::st.cmdfil, endscmf, root, rootlen, errmes);
  vx::passup(errmes, "ZGCMRT");
}

void vxreps(std::string_view key, int32_t allowed, std::string_view replacement, vx::fstr name, vx::fstr errmes) {
  constexpr std::size_t newstr_len = 1024;
  vxomq(name, errmes);
  if (vx::passup(errmes, "VXREPS")) return;
  const std::string_view n = name.view().substr(0, static_cast<std::size_t>(zpsll(name)));
  if (n.find('<') == std::string_view::npos) return;
  const std::string_view rep = replacement.substr(0, static_cast<std::size_t>(zpsll(replacement)));
  std::string result;
  std::size_t i = 0;
  while (i < n.size()) {
    if (n[i] == '<' && i + key.size() + 1 < n.size() && n[i + key.size() + 1] == '>' &&
        iccheq(n.substr(i + 1, key.size()), key)) {
      if (!allowed) {
        if (vx::same(key, "cmf")) {
          vxto2("\\n \\%\\% You are not allowed to use \"<cmf>\" as a %s",
                "\\n  Command file since its name does not end with \".cmf\"\\n", "replacement string in your", " ", 0,
                0, errmes);
          if (vx::passup(errmes, "VXREPS")) return;
          vx::fail(errmes, "E-<cmf> replacement not allowed here", "VXREPS");
        } else {
          vx::fail(errmes, "E-REPOK is false", "VXREPS");
        }
        return;
      }
      result += rep;
      i += key.size() + 2;
    } else {
      result += n[i++];
    }
  }
  const std::size_t needed = vx::rtrim(result).size();
  if (needed > name.size()) {
    // A cut name would name another file.
    if (needed > newstr_len) {
      incpar(static_cast<int32_t>(std::min<std::size_t>(needed, INT32_MAX)), static_cast<int32_t>(newstr_len),
             "SIZE OF NEWSTR IN VXREPS", errmes);
      vx::passup(errmes, "VXREPS");
      return;
    }
    vxto1("\\n \\%\\% The file name is too long once \"<%t>\" is replaced:", key, 0, errmes);
    if (vx::passup(errmes, "VXREPS")) return;
    vxto1("  %t", result, 0, errmes);
    if (vx::passup(errmes, "VXREPS")) return;
    vx::fail(errmes, "E-File name too long after replacement", "VXREPS");
    return;
  }
  name.set(result);
}

void zgecmf(vx::fstr name, vx::fstr errmes) {
  int32_t endscmf = 0, rootlen = 0;
  vx::ftext root(linelen);
  zgcmrt(endscmf, root, rootlen, errmes);
  if (vx::passup(errmes, "ZGECMF")) return;
  vxreps("cmf", endscmf, root.view().substr(0, static_cast<std::size_t>(std::max(rootlen, 1))), name, errmes);
  vx::passup(errmes, "ZGECMF");
}

void vxomsf(vx::fstr name, std::string_view suffix, vx::fstr errmes) {
  vxomq(name, errmes);
  if (vx::passup(errmes, "VXOMSF")) return;
  const int32_t s = zpsll(suffix);
  const int32_t n = zpsll(name);
  if (n > 1024) {
    vx::interr(errmes, "E-STR2 too short", "VXOMSF");
    return;
  }
  if (s >= n) return;
  if (!iccheq(name.view().substr(static_cast<std::size_t>(n - s), static_cast<std::size_t>(s)),
              suffix.substr(0, static_cast<std::size_t>(s))))
    return;
  const std::string kept(name.view().substr(0, static_cast<std::size_t>(n - s)));
  name.set(kept);
}
