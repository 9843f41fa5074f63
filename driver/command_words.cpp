/*
 * Turns the words that start-up left in vxbas1 into settings in the modules zgcml, zgbas1, zgdebg,
 * zgdrv and mslave. read_driver_words copies the words, splits them into command_word records,
 * hands those beginning with "-" to recognise in typed order, and writes the rest back to the
 * front of the same array. An entry other than none ends the work there, with ERRMES set and the
 * settings of earlier words left in place. A -servantK=dir word goes on to servant_option, which
 * also switches the run to the servant's own Command file.
 */
#include "driver/command_words.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "command_file/zgbas1.h"
#include "driver/run_state.h"
#include "model_tables/mslave.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "run_frame/zgdebg.h"
#include "simulation_steps/mslave.h"

namespace {

using vx::exit_entry;

// One word of the command line after splitting.
struct command_word {
  std::string typed;     // as typed
  bool option = false;   // begins with "-"
  std::string name;      // without "-"; lower-cased before an "="
  bool equals = false;   // holds "="
  std::string value;     // after the first "=" (at most 512 characters)
  bool integer = false;  // the value is a non-negative integer
  int32_t ival = -1;     // that integer, else -1
};

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = vx::to_lower(c);
  return r;
}

// Cuts a word at its first "="; a later one stays in the value. In -deb=7 the "=" is at index 4,
// so the name is the 3 characters from index 1. Without "=" the name keeps its case, so -TR is not
// taken for tr, while -DEB=7 becomes deb. A word without "-" comes back with only typed set. The
// caller checks ERRMES after each word.
command_word split(std::string_view typed, vx::fstr errmes) {
  command_word w;
  w.typed = typed;
  if (typed.empty() || typed[0] != '-') return w;
  w.option = true;
  w.name = typed.substr(1);
  const auto eq = typed.find('=');
  if (eq == std::string_view::npos) return w;
  w.equals = true;
  w.name = lower(typed.substr(1, eq - 1));
  w.value = typed.substr(eq + 1, 512);
  int32_t valid = 0;
  vxctip(w.value.empty() ? std::string_view(" ") : std::string_view(w.value), valid, w.ival, errmes);
  w.integer = valid == 1;
  if (!w.integer) w.ival = -1;
  return w;
}

// The driver's own failure: ERRMES set, reported later by the error exit.
exit_entry refuse(vx::fstr errmes, std::string_view message, exit_entry entry = exit_entry::e3) {
  errmes.set(message);
  return entry;
}

// A checked echo line; a failure of the message engine is a called
// routine's error.
bool echo(std::string_view fmt, std::string_view text, int32_t i, vx::fstr errmes) {
  // An empty text is replaced by one blank, so -p3= is echoed with a blank between the quotes.
  vxto1(fmt, text.empty() ? std::string_view(" ") : text, i, errmes);
  return !vx::isE(errmes);
}

// The servant set-up of -servantK=dir.
exit_entry servant_option(const command_word& w, vx::fstr errmes) {
  // The order of the steps matters. The number and directory are stored first, slaveshortnames
  // runs before the table below reads the short names, and the running file is named and written
  // before the other names are built. A badly formed word gives e3, an error in a called routine
  // e2.
  auto& ms = mslave::st;
  // servant2 has its digit at index 7. A bare servant has only 7 characters and gets a blank,
  // which the next test refuses.
  const char k = w.name.size() >= 8 ? w.name[7] : ' ';
  if (k != '1' && k != '2' && k != '3') return refuse(errmes, "E-Unexpected -servantx on command line");
  ms.thisslavekmstsl = k - '0';
  ms.isslave = 1;
  if (!w.equals) return refuse(errmes, "E-Expect \"=\" after -servantx on command line");
  ms.thisslaveworkdir = w.value;
  mslave::slaveshortnames(errmes);
  if (vx::isE(errmes)) return exit_entry::e2;
  const std::string_view dir = vx::rtrim(ms.thisslaveworkdir);
  auto in_dir = [&](std::string_view shortname, vx::fstr full) {
    vxflfn(dir, vx::rtrim(shortname), full, errmes);
    return !vx::isE(errmes);
  };
  if (!in_dir("servant-running.ms0", ms.thisslaverunningfile)) return exit_entry::e2;
  mslave::writeslaverunningfile(errmes);
  if (vx::isE(errmes)) return exit_entry::e2;
  vx::ftext stamp(40);
  vxtdc(stamp, errmes);
  if (vx::isE(errmes) || !echo(" [Servant Running file created %t.]", vx::rtrim(stamp), 0, errmes)) {
    return exit_entry::e2;
  }
  // Pairs each short name with the field that takes its full path. Pointers let one loop fill
  // fields of two modules, since the zgmnz work file belongs to vxbas1.
  const std::pair<std::string_view, vx::ftext*> names[] = {
      {"servant-set.ms0", &ms.thisslavesetinfofile},
      {"servant-slc.ms0", &ms.thisslaveslcinfofile},
      {"servant-topsol.ms0", &ms.thisslavetopsolfile},
      {"servant-output", &ms.thisslaveoutputfile},
      {"servant-job.ms0", &ms.thisslavejobinfofile},
      {"servant-log.ms0", &ms.thisslavelogfile},
      {"servant-cmf.cmf", &ms.thisslavecmffile},
      {"servant-xs", &ms.thisslavexsfile},
      {"servant-xt", &ms.thisslavextfile},
      {ms.slaveswkshortname, &ms.thisslaveswkfile},
      {ms.slavepwkshortname, &ms.thisslavepwkfile},
      {ms.slavesbtshortname, &ms.thisslavesbtfile},
      {ms.slavebcvshortname, &ms.thisslavebcvfile},
      {ms.slaveiwkshortname, &ms.thisslaveiwkfile},
      {ms.slaveensshortname, &ms.thisslaveensfile},
      {ms.slavepnsshortname, &ms.thisslavepnsfile},
      {ms.slavezgmnzworkshortname, &vxbas1::st.zgmnzworkfile},
      {"servant-stop", &ms.thisslave_slavestopfile},
      {"master-stop", &ms.thisslave_masterstopfile},
      {"servant-finished.ms0", &ms.thisslavefinishedfile},
      {"servant-running.ms0", &ms.thisslaverunningfile},
  };
  for (const auto& [shortname, full] : names) {
    if (!in_dir(shortname, *full)) return exit_entry::e2;
  }
  // From here the run counts as one started with -cmf. read_driver_words has already tested cmfcml
  // by now, so this does not affect that test.
  vxbas1::st.cmfcml = 1;
  vxbas1::st.cmdfil = ms.thisslavecmffile.view();
  vxsrec(0);
  return exit_entry::none;
}

// A text value kept to its first n characters.
void keep(vx::ftext& to, const std::string& value) { to = std::string_view(value).substr(0, to.size()); }

// Recognises one option word, checks it and stores it.
exit_entry recognise(const command_word& w, vx::fstr errmes) {
  // Each branch returns, so one branch handles a word. A repeated word goes through its branch
  // again and overwrites the earlier value.
  auto& c = zgcml::st;
  auto& b = zgbas1::st;
  const std::string& n = w.name;
  const auto is = [&](std::string_view s) { return n == s; };
  if (n.size() == 2 && n[0] == 'p' && vx::is_digit(n[1])) {
    // The 4 stands for the characters of "-pN=". So -p3=abc gives 7 - 4 = 3, -p3= gives 0, and -p3
    // gives -1 and is refused with e4. The length is stored beside the text because blank padding
    // would hide where the value ends.
    const int32_t len = static_cast<int32_t>(w.typed.size()) - 4;
    if (len < 0) return refuse(errmes, "E-bad value for LenCMFParam", exit_entry::e4);
    const int32_t d = n[1] - '0';
    b.cmfparam[d] = w.value;
    b.cmfparamset[d] = 1;
    b.lencmfparam[d] = len;
    return echo("Set CMFParam(%i)=\"%t\"", w.value, d, errmes) ? exit_entry::none : exit_entry::e2;
  }
  if (is("newcmf")) {
    b.newcmfsetcommandline = 1;
    b.newcmfnamecommandline = w.value;
    return echo("NewCMFNameCommandLine=\"%t\"", w.value, 0, errmes) ? exit_entry::none : exit_entry::e2;
  }
  // An integer value, else the message "E-<name> string not a positive
  // integer".
  const auto need_integer = [&](std::string_view name) {
    // A word without "=" is refused too, because split leaves integer false for it.
    if (w.integer) return exit_entry::none;
    return refuse(errmes, "E-" + std::string(name) + " string not a positive integer");
  };
  if (is("si")) {
    if (auto e = need_integer("si"); e != exit_entry::none) return e;
    c.si = 1;
    c.sival = w.ival;
    return exit_entry::none;
  }
  if (is("meth")) {
    c.meth = 1;
    keep(c.methval, w.value);
    return exit_entry::none;
  }
  if (is("shm")) return c.shm = 1, exit_entry::none;
  if (is("nrp")) return c.nrp = 1, exit_entry::none;
  if (is("aa")) return c.aa = 1, exit_entry::none;
  if (is("ap")) {
    int32_t valid = 0;
    float r = 0;
    // A real is wanted, so the text is read anew instead of using w.ival.
    const std::string_view text = vx::rtrim(w.value);
    vxchtr(text.empty() ? std::string_view(" ") : text, valid, r, errmes);
    if (vx::isE(errmes)) return exit_entry::e2;
    if (valid != 1) return refuse(errmes, "E-ap string not a positive integer");
    c.ap = 1;
    c.apval = r;
    return exit_entry::none;
  }
  if (is("af")) {
    if (auto e = need_integer("af"); e != exit_entry::none) return e;
    c.af = 1;
    c.afval = w.ival;
    return exit_entry::none;
  }
  if (is("ac")) {
    c.ac = 1;
    keep(c.acval, w.value);
    return exit_entry::none;
  }
  struct face {
    std::string_view name, label;
    int32_t &value, &set;
  };
  const face faces[] = {
      {"minvf", "MinVFaceInt", b.minvfaceintcommandline, b.minvfacesetcommandline},
      {"mindf", "MinDFaceInt", b.mindfaceintcommandline, b.mindfacesetcommandline},
      {"minoallvf", "MinOALLVFaceInt", b.minoallvfaceintcommandline, b.minoallvfacesetcommandline},
      {"minoalldf", "MinOALLDFaceInt", b.minoalldfaceintcommandline, b.minoalldfacesetcommandline},
  };
  for (const auto& f : faces) {
    if (!is(f.name)) continue;
    // No integer is demanded here: -minvf=x stores and echoes the -1 that split left, and the set
    // flag still becomes 1.
    f.value = w.ival;
    f.set = 1;
    const std::string fmt = " [Set " + std::string(f.label) + "=%i on command line]";
    return echo(fmt, " ", w.ival, errmes) ? exit_entry::none : exit_entry::e2;
  }
  if (n.starts_with("aaflsi")) {
    // The prefix test gives a wrong ending such as aaflsiz its own message. The number is tested
    // first, so aaflsiz without one is refused for the number. An accepted value is not stored
    // here.
    if (auto e = need_integer("aaflsi"); e != exit_entry::none) return e;
    if (!is("aaflsi") && !is("aaflsia")) return refuse(errmes, "E-Unexpected AAFLSI word:" + n);
    return exit_entry::none;
  }
  if (is("aafllast")) return exit_entry::none;
  if (is("csifludexsi")) {
    if (auto e = need_integer("csifludexsi"); e != exit_entry::none) return e;
    return echo(" [CSIFLUDEXSI set to %i (command line)]", " ", w.ival, errmes) ? exit_entry::none : exit_entry::e2;
  }
  if (is("csiflud")) {
    vx::Arr1<int32_t> values;
    values.allocate(20);
    // Both start at 0, so a text that is not passed to vxpli is refused below. 2,1 has one comma
    // and is read; 1,2,3 has two and is refused unread.
    int32_t count = 0, valid = 0;
    // Two numbers and one comma, in a text that the list reader takes: a
    // longer list is the user's error, not the reader's.
    const std::string_view text = vx::rtrim(w.value);
    if (!text.empty() && text.size() <= 128 && std::ranges::count(text, ',') == 1) {
      vxpli(text, 20, count, values, valid, errmes);
    }
    if (vx::isE(errmes)) return exit_entry::e2;
    if (valid != 1 || count != 2) return refuse(errmes, "E-Expect two integers after \"-csiflud=\"");
    vxto2i(" [CSIFLUD set to KSINT=%i, KMSTSL=%i (command line)]", " ", values(1), values(2), errmes);
    return vx::isE(errmes) ? exit_entry::e2 : exit_entry::none;
  }
  if (is("tr")) return c.tr = 1, exit_entry::none;
  if (is("m28")) return c.m28 = 1, exit_entry::none;
  if (is("nosim")) return c.nosim = 1, exit_entry::none;
  if (is("nps")) return c.nps = 1, exit_entry::none;
  if (is("udc")) return c.udc = 1, exit_entry::none;
  if (is("steps")) {
    c.steps = 1;
    keep(c.stepsval, w.value);
    return exit_entry::none;
  }
  if (is("msc")) {
    c.msc = 1;
    keep(c.mscval, w.value);
    return exit_entry::none;
  }
  if (is("deb")) {
    if (auto e = need_integer("deb"); e != exit_entry::none) return e;
    // Must come before debg is indexed; 1 and 400 are accepted, 0 and 401 are not.
    if (w.ival < 1 || w.ival > 400) return refuse(errmes, "E-\"-deb=\" value out of range");
    zgdebg::st.debg(w.ival) = 1;
    return echo("[DEBG(%i) set (from command line)]", " ", w.ival, errmes) ? exit_entry::none : exit_entry::e2;
  }
  if (is("serv1") || is("serv2")) {
    zgdrv::st.servcml = 1;
    zgdrv::st.servcount = n[4] - '0';
    return exit_entry::none;
  }
  if (is("likeserv1") || is("likeserv2")) return exit_entry::none;
  if (n.starts_with("servant")) return servant_option(w, errmes);
  return refuse(errmes, "E-Unexpected option on command line: " + n);
}

}  // namespace

namespace vx {

exit_entry read_driver_words(vx::fstr errmes) {
  auto& b = vxbas1::st;
  const int32_t count = std::min(b.pgnumotherwordscommandline, static_cast<int32_t>(b.pgotherwordscommandline.size()));
  if (count <= 0) return exit_entry::none;
  std::vector<std::string> typed;
  for (int32_t j = 1; j <= count; ++j) {
    // The stored length ends the word, not the blank padding of its slot.
    const int32_t len = std::clamp<int32_t>(b.lenpgotherwordscmdline(j), 0, 512);
    typed.emplace_back(std::string_view(b.pgotherwordscommandline(j)).substr(0, len));
  }
  // Without -cmf only a servant may have words of its own.
  if (b.cmfcml == 0 && !lower(typed[0]).starts_with("-servant")) {
    // Comes before any word is stored, so the settings keep their values. Only the first word is
    // tested, so without -cmf the servant option has to lead.
    return refuse(errmes, "E-Options on command line allowed only if also have \"-cmf\"");
  }
  // All words are split before the first is stored, so a failure in split leaves the settings
  // untouched. The records own their text, which matters because the array it came from is
  // overwritten below.
  std::vector<command_word> words;
  for (const auto& t : typed) {
    words.push_back(split(t, errmes));
    if (vx::isE(errmes)) return exit_entry::e2;
  }
  for (const auto& w : words) {
    if (!w.option) continue;
    if (const exit_entry e = recognise(w, errmes); e != exit_entry::none) return e;
  }
  // The other words, in their order, at the front.
  int32_t others = 0;
  for (const auto& w : words) {
    if (w.option) continue;
    // Raised before use, as the slots count from 1. With -servant3=sv 2> errors.txt, the last two
    // words move to slots 1 and 2.
    ++others;
    b.pgotherwordscommandline(others).set(w.typed);
    b.lenpgotherwordscmdline(others) = static_cast<int32_t>(w.typed.size());
  }
  b.pgnumotherwordscommandline = others;
  if (others == 0) return exit_entry::none;
  // A servant's standard error may be redirected: "2>" and a file name.
  if (mslave::st.isslave == 1 && others == 2 && vx::rtrim(b.pgotherwordscommandline(1)) == "2>") {
    return exit_entry::none;
  }
  return refuse(errmes, "E-Found unknown options on command line");
}

}  // namespace vx
