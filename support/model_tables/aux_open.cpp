/*
 * Opens the Auxiliary Statement and Table files of a model and builds the short text that
 * identifies the program and its input files. zgoaxf takes two units, settles the file stem from
 * one of several sources, opens the Statement file before the Table file and reports the creation
 * stamp held in the latter. With the Table file open, zgipnv reads the input file names from it
 * and fits them, with the program text shortened by abtpnv, into 70 characters. The functions at
 * the end word the reports of files that disagree; they find the file names through the units
 * zgoaxf stored in vxauxunits, so zgoaxf has to run first.
 */
#include "model_tables/aux_open.h"

#include <algorithm>
#include <array>
#include <string>

#include "command_file/parameters.h"
#include "command_file/statement_queries.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_readers.h"
#include "model_tables/mslave.h"
#include "run_frame/close_files.h"
#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/file_names.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/text_place.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

using vx::fstr;

namespace {

// Shared by the helpers below and aux_stem, so their errors are reported under the name of the
// routine they serve.
constexpr std::string_view zgoaxf_name = "ZGOAXF";

// The first n characters of a text (all of it when shorter).
std::string_view aux_head(std::string_view s, int32_t n) {
  // A negative n counts as 0 and gives an empty text, so callers may pass a difference such as i -
  // 2 without testing it first.
  return s.substr(0, std::min(s.size(), static_cast<std::size_t>(std::max(n, 0))));
}

// Puts the Header Array echo setting back to what it was; a failure here
// cannot hide the caller's own outcome.
void restore_echo(std::string_view setting) {
  vx::ftext scratch(70);
  vxseha(setting, scratch);
}

// Opens an auxiliary file of the stem as an essential existing binary file.
// "Not opened" without an error is reported with the file's kind.
bool open_aux(int32_t unit, std::string_view stem, std::string_view suffix, std::string_view kind, int32_t& opened,
              fstr errmes) {
  vx::ftext used(512);
  int32_t reclused = 0, lusnam = 0;
  opsfl(unit, 1, stem, "old", "unformatted", 1, suffix, 0, " ", 0, reclused, used, lusnam, 1, opened, errmes);
  if (vx::passup(errmes, zgoaxf_name)) return false;
  // The opener can come back with no error and opened still 0, so both have to be tested.
  if (opened) {
    // No new file of the run may replace it.
    vxfiles::guard_unit(unit, "the Auxiliary " + std::string(kind) + " file");
    return true;
  }
  vxto1("\\n Unable to open Auxiliary %t file.", kind, 0, errmes);
  if (vx::passup(errmes, zgoaxf_name)) return false;
  vx::fail(errmes, "E-Unable to open Auxiliary " + std::string(kind) + " file", zgoaxf_name);
  return false;
}

// The interpreter asks for its Statement file and opens the Table file of
// the same stem.
bool prompt_kx(fstr axsstem, fstr axtstem, int32_t axsunit, int32_t axtunit, std::string_view sufs,
               std::string_view suft, int32_t& axsopened, int32_t& axtopened, fstr errmes) {
  // The 21 dashes match the length of "KORTIX STATEMENT FILE".
  vxto1("\\n KORTIX STATEMENT FILE\\n%s ", " " + std::string(21, '-'), 0, errmes);
  if (vx::passup(errmes, zgoaxf_name)) return false;
  vx::ftext used(512);
  int32_t reclused = 0, lusnam = 0;
  opsfl(axsunit, 0, " ", "old", "unformatted", 1, sufs, 0, " ", 0, reclused, used, lusnam, 0, axsopened, errmes);
  if (vx::passup(errmes, zgoaxf_name)) return false;
  if (!axsopened) {
    vx::fail(errmes, "E-KORTIX Statement file not opened", zgoaxf_name);
    return false;
  }
  const int32_t suflen = static_cast<int32_t>(sufs.size());
  // The name used must be longer than its suffix, or no stem would be left to name the Table file
  // with.
  if (lusnam <= suflen) {
    vx::fail(errmes, "E-Auxiliary file name problem", zgoaxf_name);
    return false;
  }
  // The stem is the name used less its suffix: for "m.kxs", lusnam is 5 and the suffix 4, so one
  // character, "m", is kept. The Table file is then sought under that same stem.
  axsstem.set(aux_head(used, lusnam - suflen));
  axtstem.set(axsstem.view());
  opsfl(axtunit, 1, axtstem, "old", "unformatted", 1, suft, 0, " ", 0, reclused, used, lusnam, 1, axtopened, errmes);
  if (vx::passup(errmes, zgoaxf_name)) return false;
  if (!axtopened) {
    vx::fail(errmes, "E-KORTIX Table file not opened", zgoaxf_name);
    return false;
  }
  return true;
}

}  // namespace

namespace vx {

// Turns the program's own path into the stem of its files. Under "unix" the whole path is the
// stem; under "windows" the last four characters, ".exe", come off, so "model.exe" with n = 9
// gives "model". On an error stem is left as it was.
void aux_stem(std::string_view opsys, std::string_view path, fstr stem, fstr errmes) {
  const int32_t n = zpsll(path);
  if (vx::same(opsys, "unix")) {
    stem.set(aux_head(path, n));
    return;
  }
  if (!vx::same(opsys, "windows")) {
    vx::interr(errmes, "E-Unexpected operating system: " + vx::padded(opsys, 7), zgoaxf_name);
    return;
  }
  // The length test has to come first: with n below 4 the start position n - 4 would be negative
  // and turn into a huge unsigned value. A name that is nothing but ".exe" is refused as well.
  if (n <= 4 || !iccheq(path.substr(static_cast<std::size_t>(n - 4), 4), ".exe")) {
    vxto("Name of this program does not end in \".exe\".", errmes);
    if (vx::passup(errmes, zgoaxf_name)) return;
    vx::interr(errmes, "E-Problem with program name", zgoaxf_name);
    return;
  }
  stem.set(aux_head(path, n - 4));
}

}  // namespace vx

// Both units must be obtained and the stems settled before anything is opened. On return without
// an error both files are open, axsstem and axtstem hold the stems used, and the echo setting is
// as it was on entry.
void zgoaxf(std::string_view caller, fstr axsstem, fstr axtstem, int32_t& axsunit, int32_t& axtunit, int32_t& axsopened,
            int32_t& axtopened, int32_t cmfused, int32_t mmcmch, const vx::Arr1<char>& cmch, int32_t mmcm,
            vx::Arr1<int32_t>& cmst, const vx::Arr1<int32_t>& cmen, int32_t ncm, fstr errmes) {
  constexpr std::string_view name = zgoaxf_name;
  // Cleared first, so that any early return reports the files as not opened.
  axsopened = 0;
  axtopened = 0;
  vx::ftext desc(6, "AXSUN ");
  vxuni2("new", axsunit, desc, errmes);
  if (vx::passup(errmes, name)) return;
  desc = "AXTUN ";
  vxuni2("new", axtunit, desc, errmes);
  if (vx::passup(errmes, name)) return;
  // Stored for the reports of disagreement below, which are given no units and look up the file
  // names from these.
  vxauxunits::st.axs = axsunit;
  vxauxunits::st.axt = axtunit;

  // A caller that is neither of the two gets the "kxs" and "kxt" suffixes, but no titles and no
  // line about the creation of the Table file.
  const bool zg = caller == "zg", kx = caller == "kx";
  vx::ftext sufs(4), suft(4);
  int32_t suflen = 0;
  vxsuf(zg ? "axs" : "kxs", sufs, suflen, errmes);
  if (vx::passup(errmes, name)) return;
  vxsuf(zg ? "axt" : "kxt", suft, suflen, errmes);
  if (vx::passup(errmes, name)) return;
  vx::ftext opsys(7);
  vxwopsys(opsys);
  vxseci(0);

  bool prompted = false;
  // The first source that applies wins: a slave's own file names, then for "zg" the program's path
  // when known, then the Command file, then for "kx" the terminal. When none applies, as for "zg"
  // with no path and no Command file, the stems passed in by the caller are used.
  if (mslave::st.isslave) {
    axsstem.set(mslave::st.thisslavexsfile);
    axtstem.set(mslave::st.thisslavextfile);
  } else if (zg && vxbas1::st.programfullpathnameknown) {
    vx::ftext stem(512);
    vx::aux_stem(opsys, vxbas1::st.programfullpathname, stem, errmes);
    // isE is enough here, because aux_stem has already reported under this routine's name.
    if (vx::isE(errmes)) return;
    axsstem.set(stem);
    axtstem.set(stem);
  } else if (cmfused) {
    vx::ftext stem(512);
    int32_t found = 0, intvalue = 0;
    float realvalue = 0.0f;
    cmpsc("Auxiliary files =", "c", 4, found, stem, intvalue, realvalue, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
    if (vx::passup(errmes, name)) return;
    if (found) {
      zgecmf(stem, errmes);
      if (vx::passup(errmes, name)) return;
      axsstem.set(stem);
      axtstem.set(stem);
    } else if (kx) {
      // Only the interpreter needs the statement in the Command file; for other callers its
      // absence leaves the passed stems in force.
      vxto("\\n \\%\\% Auxiliary file names not specified\\n", errmes);
      if (vx::passup(errmes, name)) return;
      vx::fail(errmes, "E-Auxiliary file names not specified", name);
      return;
    }
  } else if (kx) {
    // prompt_kx opens both files itself and sets its own errors, so the common opening below is
    // skipped.
    if (!prompt_kx(axsstem, axtstem, axsunit, axtunit, sufs, suft, axsopened, axtopened, errmes)) return;
    prompted = true;
  }

  if (!prompted) {
    if (zg || kx) {
      const std::string title = zg ? "Auxiliary Statement File" : "KORTIX Statement File";
      vxto1("\\n " + title + "\\n%t", " " + std::string(title.size(), '-'), 0, errmes);
      if (vx::passup(errmes, name)) return;
    }
    // A failure here returns before the Table file is tried, which leaves axtopened at 0.
    if (!open_aux(axsunit, axsstem, sufs, "Statement", axsopened, errmes)) return;
    if (zg || kx) {
      const std::string title = zg ? "Auxiliary Table File" : "KORTIX Table File";
      vxto1("\\n " + title + "\\n%t", " " + std::string(title.size(), '-'), 0, errmes);
      if (vx::passup(errmes, name)) return;
    }
    vxseci(1);
    if (!open_aux(axtunit, axtstem, suft, "Table", axtopened, errmes)) return;
  }

  // The terminal path skips the same call above, so it is made here for every path.
  vxseci(1);
  // The echo setting is saved and switched off while the stamp header is read. From here on, each
  // failure has to put it back before returning.
  vx::ftext echo(5);
  vxeha(echo, errmes);
  if (vx::passup(errmes, name)) return;
  vxseha("off", errmes);
  if (vx::passup(errmes, name)) return;
  vx::TextArr stamp(1, 40);
  vx::ftext longname(70);
  getcvc(axtunit, "DTXT", stamp, 1, 1, 1, 40, longname, errmes);
  // isE comes before passup so that the echo is restored first. restore_echo works with an error
  // text of its own and leaves the one in errmes untouched.
  if (vx::isE(errmes)) {
    restore_echo(echo);
    vx::passup(errmes, name);
    return;
  }
  const vx::TextArr& st = stamp;
  if (zg || kx) {
    vxto1(zg ? "[Auxiliary Table File was created by ZEPLA %t.]" : "[KORTIX Table File was created by ZEPLA %t.]",
          st(1), 0, errmes);
    if (vx::isE(errmes)) {
      restore_echo(echo);
      vx::passup(errmes, name);
      return;
    }
  }
  vxseha(echo, errmes);
  vx::passup(errmes, name);
}

// Needs the Table file open on axtunit. The result is the short program text followed by the input
// file names in brackets, such as "text [model,sti]"; when that is over 70 characters, names are
// cut, replaced by "<sti>" or dropped, but the program text is kept ahead of them.
void zgipnv(std::string_view caller, std::string_view prognv, int32_t axtunit, fstr ident, fstr errmes) {
  constexpr std::string_view name = "ZGIPNV";
  vx::ftext echo(5);
  vxeha(echo, errmes);
  if (vx::passup(errmes, name)) return;
  vxseha("off", errmes);
  if (vx::passup(errmes, name)) return;
  // Every way out puts the echo setting back.
  struct restorer {
    // A reference is enough, since echo is declared earlier and so outlives this object. The
    // destructor runs at each return below, error or not.
    const vx::ftext& setting;
    ~restorer() { restore_echo(setting); }
  } restore{echo};

  if (caller != "kx" && caller != "zg") return vx::interr(errmes, "E-Unexpected CALLER: " + std::string(caller), name);

  // At least one character wide, so that an empty prognv still gives a usable field.
  vx::ftext shortnv(std::max<std::size_t>(prognv.size(), 1));
  abtpnv(caller, prognv, shortnv, errmes);
  if (vx::passup(errmes, name)) return;
  const int32_t lp = zpsll(shortnv);
  const std::string shorttext(aux_head(shortnv, lp));

  vx::ftext lead(4);
  posfil(axtunit, "TSFN", lead, errmes);
  if (vx::passup(errmes, name)) return;
  // Row 1 is the ZEPLA file and row 2 the STI file, which is blank when none was used.
  vx::TextArr names(2, 256);
  vx::ftext longname(70);
  getcvc(axtunit, "TSFN", names, 2, 1, 2, 256, longname, errmes);
  if (vx::passup(errmes, name)) return;
  const vx::TextArr& nm = names;
  // Kept in the shared state as full names; the identification below works with the shortened
  // ones.
  zgbas1::st.zepfilename = nm(1);
  zgbas1::st.zeplastifilename = nm(2);

  vxto1("[ZEPLA file used here is \\b\"%t\".]", nm(1), 0, errmes);
  if (vx::passup(errmes, name)) return;
  if (vx::rtrim(nm(2)).empty())
    vxto("[No ZEPLA STI file used when ZEPLA was run.]", errmes);
  else
    vxto1("[ZEPLA STI file used here is \\b\"%t\".]", nm(2), 0, errmes);
  if (vx::passup(errmes, name)) return;

  vx::ftext zs(256), ss(256);
  vxshfn(nm(1), zs, errmes);
  if (vx::passup(errmes, name)) return;
  vxshfn(nm(2), ss, errmes);
  if (vx::passup(errmes, name)) return;
  const int32_t lt = zpsll(zs), ls = zpsll(ss);
  const std::string zshort(aux_head(zs, lt)), sshort(aux_head(ss, ls));
  const bool sti = !vx::rtrim(ss).empty();

  // A name cut by its "." part into a field of the width; a field left
  // blank counts as one blank.
  auto cut = [&](std::string_view text, int32_t width, std::string& result) {
    vx::ftext field(static_cast<std::size_t>(width));
    vxptcs2('l', text, field, 'd', errmes);
    if (vx::passup(errmes, name)) return false;
    result = std::string(aux_head(field, std::max(zpsll(field), 1)));
    return true;
  };

  // The brackets, blank and comma add 4 characters with an STI file and 3 without. A text of
  // exactly 70 is kept whole.
  std::string text = sti ? shorttext + " [" + zshort + "," + sshort + "]" : shorttext + " [" + zshort + "]";
  if (static_cast<int32_t>(text.size()) > 70) {
    text = shorttext;
    // A field narrower than 3 characters cannot hold a cut name: the short
    // text stands alone then.
    constexpr int32_t narrowest = 3;
    // This test matters when there is no STI file: for "zg" a short text of 61 to 64 characters
    // stands alone, while for "kx" a cut name of 6 to 3 characters is still added.
    if (caller == "zg" && lp > 60) {
      // The short text alone.
    } else if (sti) {
      // x is the length with the full ZEPLA name and "<sti>" for the other: the two lengths plus 2
      // for " [", 6 for ",<sti>" and 1 for "]".
      const int32_t x = lp + lt + 9;
      if (x <= 70) {
        // A cut STI name takes the place of the 5 characters of "<sti>", so it may have 70 - (x -
        // 5). With lp = 30 and lt = 20, x is 59 and w is 16, and 30 + 2 + 20 + 1 + 16 + 1 makes
        // 70.
        const int32_t w = 75 - x;
        if (w >= 10) {
          std::string c;
          if (!cut(sshort, w, c)) return;
          text = shorttext + " [" + zshort + "," + c + "]";
        } else {
          vxto(" ZGIPNV: index #4", errmes);
          if (vx::passup(errmes, name)) return;
          text = shorttext + " [" + zshort + ",<sti>]";
        }
      } else {
        // Even "<sti>" does not fit beside the full ZEPLA name, so that name is cut as well. With
        // lp = 40 it gets 21 characters: 40 + 2 + 21 + 7 makes 70.
        const int32_t w2 = 61 - lp;
        if (w2 >= narrowest) {
          std::string c;
          if (!cut(zshort, w2, c)) return;
          text = shorttext + " [" + c + ",<sti>]";
        }
      }
    } else {
      // Only " [" and "]" are added here, so the name gets 70 - 3 - lp characters, for example 17
      // when lp is 50.
      const int32_t w3 = 67 - lp;
      if (w3 >= narrowest) {
        std::string c;
        if (!cut(zshort, w3, c)) return;
        text = shorttext + " [" + c + "]";
      }
    }
  }
  ident.set(text);
}

// Shortens the program text in one of two ways by caller. shortnv starts as the full text, so one
// that does not have the expected form comes back unshortened and without an error.
void abtpnv(std::string_view caller, std::string_view prognv, fstr shortnv, fstr errmes) {
  constexpr std::string_view name = "ABTPNV";
  const bool zg = caller == "zg";
  if (!zg && caller != "kx") return vx::interr(errmes, "E-Unexpected CALLER: " + std::string(caller), name);
  shortnv.set(prognv);
  const int32_t last = zpsll(prognv);

  if (zg) {
    constexpr std::string_view phrase = "(a ZEPLA-generated program)";
    const std::size_t at = prognv.find(phrase);
    if (at == std::string_view::npos) return;
    const int32_t i = static_cast<int32_t>(at) + 1;  // 1-based start of the phrase
    const int32_t after = i + static_cast<int32_t>(phrase.size());
    // i - 2 also drops the blank before the phrase. In "<ABC (a ZEPLA-generated program) X>" i is
    // 6 and after is 33, so "<ABC" and " X>" are joined to "<ABC X>".
    std::string s(aux_head(prognv, i - 2));
    if (last >= after)
      s += prognv.substr(static_cast<std::size_t>(after - 1), static_cast<std::size_t>(last - after + 1));
    shortnv.set(s);
    return;
  }

  // The interpreter: <NAME Version NUMBER MONTH YEAR>, "<" and ">" being
  // words of their own.
  const std::string_view line = aux_head(prognv, last);
  std::string pname, version, month, year;
  bool havename = false, haveversionword = false, haveversion = false, havemonthword = false, haveyear = false;
  int32_t ismonth = 0;
  int32_t pos = 1, k = 0;
  // Each word is judged by its place k: "<" is 1, the name 2, "Version" 3, the number 4, the month
  // 5 and the year 6. Thus "<KX Version 2.1 September 2013>" becomes "<KX v2.1 Sep 2013>". Words
  // in other places are passed over.
  while (pos <= last) {
    int32_t found = 0, first = 0, lastc = 0;
    vxgnw3(line, pos, 1, "<>", 0, found, first, lastc, errmes);
    if (vx::passup(errmes, name)) return;
    // last is the end of the text proper, so a word is expected for as long as pos has not passed
    // it.
    if (!found) return vx::interr(errmes, "E-no word found in PROGNV", name);
    ++k;
    const std::string_view word =
        line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(lastc - first + 1));
    int32_t valid = 0;
    float value = 0.0f;
    vxchtr(word, valid, value, errmes);
    if (vx::passup(errmes, name)) return;
    const bool number = valid != 0;
    if (k == 2 && !number && word != "Version") {
      pname = word;
      havename = true;
    } else if (k == 3 && !number && word == "Version") {
      haveversionword = true;
    } else if (k == 4 && number) {
      // The word itself is kept, not its value, so the version appears with the digits it was
      // written with.
      version = word;
      haveversion = true;
    } else if (k == 5 && !number) {
      vx::ftext m(3);
      ssmnth(word, ismonth, m, errmes);
      if (vx::passup(errmes, name)) return;
      month = m.str();
      // Set for any word here that is not a number; whether it names a month is told by ismonth,
      // which the final test also needs.
      havemonthword = true;
    } else if (k == 6 && number && word.size() == 4) {
      year = word;
      haveyear = true;
    }
    pos = lastc + 1;
  }
  // One missing part is enough to leave the full text in shortnv.
  if (havename && haveversionword && haveversion && havemonthword && haveyear && ismonth)
    shortnv.set("<" + pname + " v" + version + " " + month + " " + year + ">");
}

// Only the first three characters count, in either case: "SEPTEMBER" gives "Sep" and ismonth 1.
// With no match, ismonth is 0 and month holds those three characters as written, padded with
// blanks when the word is shorter.
void ssmnth(std::string_view word, int32_t& ismonth, fstr month, fstr) {
  static constexpr std::array<std::string_view, 12> lower = {"jan", "feb", "mar", "apr", "may", "jun",
                                                             "jul", "aug", "sep", "oct", "nov", "dec"};
  // Runs parallel to lower: the index found there picks the spelling here, so both must keep the
  // same order.
  static constexpr std::array<std::string_view, 12> shown = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string first = vx::padded(aux_head(word, 3), 3);
  month.set(first);
  std::string low = first;
  for (char& c : low) c = vx::to_lower(c);
  ismonth = 0;
  for (std::size_t m = 0; m < lower.size(); ++m)
    if (low == lower[m]) {
      ismonth = 1;
      month.set(shown[m]);
      return;
    }
}

namespace {
// The name of the file on UNIT, or its unit when it has none.
std::string aux_file_on(int32_t unit) {
  std::string file;
  // The fallback reads "on unit 12", so that a report can still point to the file.
  if (!vxfiles::name_of(unit, file) || vx::rtrim(file).empty()) return "on unit " + std::to_string(unit);
  return std::string(vx::rtrim(file));
}
}  // namespace

void vx::aux_files_disagree(std::string_view what, std::string_view header, fstr errmes, std::string_view message,
                            std::string_view name) {
  // The report is printed with an error text of its own, so trouble in printing cannot replace the
  // caller's message, which goes into errmes last. The header name is built into the format, while
  // the file names go in through "%t".
  vx::ftext e(70);
  vxtog("t", 0, "\\n \\%\\% %t:", "\\n  header '" + std::string(header) + "' of file \\b'%t'",
        "\\n  and the statement records of file \\b'%t' disagree: one of them is damaged.", what,
        aux_file_on(vxauxunits::st.axt), aux_file_on(vxauxunits::st.axs), 0, 0, 0.0f, 0.0f, e);
  vx::fail(errmes, message, name);
}

// Works like aux_files_disagree but prints no heading line of its own, as it has no text for what
// was being checked.
void vx::aux_prelude_disagrees(std::string_view header, fstr errmes, std::string_view message, std::string_view name) {
  vx::ftext e(70);
  vxtog("t", 0, "\\n  Header '" + std::string(header) + "' of file \\b'%t'",
        "\\n  and the prelude of file \\b'%t' disagree: one of them is damaged,",
        "\\n  or they are not the two files of one program.", aux_file_on(vxauxunits::st.axt),
        aux_file_on(vxauxunits::st.axs), " ", 0, 0, 0.0f, 0.0f, e);
  vx::fail(errmes, message, name);
}

// Only prints: it has no errmes, so setting the error is left to the caller. The text in what
// becomes the last line of the report.
void vx::aux_command_disagrees(std::string_view header, std::string_view what) {
  vx::ftext e(70);
  vxtog("t", 0, "\\n  The Command file and header '" + std::string(header) + "' of file \\b'%t'",
        "\\n  disagree: one of them is at fault.", "\\n  %t", aux_file_on(vxauxunits::st.axt), what, " ", 0, 0, 0.0f,
        0.0f, e);
}

// Accepts a name that is not blank and has no control characters, that is, no codes 0 to 31 and no
// 127.
bool vx::aux_name_ok(std::string_view name) {
  if (vx::rtrim(name).empty()) return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
  return true;
}
