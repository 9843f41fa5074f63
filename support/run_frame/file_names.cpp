/*
 * Looks up the suffix of a file-kind codeword, joins, changes and compares file names, and reports
 * which file is on a unit. Results go into the caller's fixed-width texts, which cut or pad them;
 * failures go into errmes. vxcfe and vxshfn get the separator from separator(), while vxflpn looks
 * it up itself, since there a failed lookup ends the join. vxiefn finds a unit's name and leaves
 * the layout to label_file.
 */
#include "run_frame/file_names.h"

#include <filesystem>
#include <string>

#include "run_frame/constants.h"
#include "run_frame/dates.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/number_text.h"
#include "run_frame/strings.h"
#include "run_frame/unit_files.h"

namespace {

// The standard file kinds: every routine that names such a file takes its
// suffix from here.
constexpr vx::file_kind codewords[] = {
    {"sln", ".sl4"}, {"eq", ".eq4"},  {"env", ".en4"}, {"lu", ".lu4"},           {"rhs", ".rh4"}, {"lhs", ".lh4"},
    {"sbt", ".sbt"}, {"stp", ".st4"}, {"smd", ".d4t"}, {"tolvin_print", ".pi5"}, {"for", ".for"}, {"cdc", ".zpc"},
    {"cds", ".zp7"}, {"csw", ".zp8"}, {"cmw", ".zpm"}, {"axs", ".axs"},          {"axt", ".axt"}, {"kxs", ".kxs"},
    {"kxt", ".kxt"}, {"exs", ".exs"}, {"log", ".log"}, {"zep", ".zep"},          {"inf", ".inf"}, {"rec", ".zpr"},
    {"inr", ".zp0"}, {"zpl", ".zpt"}, {"elt", ".zpe"}, {"cve", ".zp5"},          {"cnw", ".zp3"}, {"bcv", ".bcv"},
    {"cwk", ".cwk"}, {"swk", ".swk"}, {"pwk", ".pwk"}, {"ewk", ".ewk"},          {"uwk", ".uwk"}, {"dwk", ".dwk"},
    {"iwk", ".iwk"}, {"xac", ".xac"}, {"ud3", ".ud3"}, {"ud4", ".ud4"},          {"ud5", ".ud5"}, {"ud6", ".ud6"},
    {"ud7", ".ud7"}, {"ud8", ".ud8"}, {"ud9", ".ud9"}, {"inx", ".inx"},
};
// A new row must raise this count, and the same number in the table's test. A codeword given twice
// would be found at its first row only.
static_assert(sizeof codewords / sizeof codewords[0] == 46);

constexpr std::size_t max_path = 512;

// The directory separator; "/" when the constant cannot be had.
char separator() {
  vx::ftext e(70);
  int32_t code = 47;
  vxbnf1("dirsep", code, e);
  return vx::isE(e) ? '/' : static_cast<char>(code);
}

// An all-blank text comes back as one blank, not empty, so vxflpn still tests its names with
// rtrim.
std::string significant_text(std::string_view s) {
  return std::string(s.substr(0, static_cast<std::size_t>(zpsll(s))));
}

}  // namespace

std::span<const vx::file_kind> vx::file_kinds() { return codewords; }

// An unknown codeword leaves suffix as it was, though suflen is already 4. Case and leading blanks
// count in the match, trailing blanks do not.
void vxsuf(std::string_view codeword, vx::fstr suffix, int32_t& suflen, vx::fstr errmes) {
  suflen = 4;
  const std::string_view key = vx::rtrim(codeword);
  for (const auto& row : codewords)
    if (key == row.codeword) {
      suffix.set(row.suffix);
      return;
    }
  vx::fail(errmes, "E-Unknown codeword", "VXSUF");
}

// Walks the relative name part by part, moving d down for a name and up for "..". With "/home/u"
// and "a/../b", d becomes "/home/u/a", then "/home/u" again, and the last part gives "/home/u/b".
void vxflpn(std::string_view directory, std::string_view relative, vx::fstr full, vx::fstr errmes) {
  int32_t code = 0;
  vxbnf1("dirsep", code, errmes);
  if (vx::passup(errmes, "VXFLPN")) return;
  const char s = static_cast<char>(code);
  vx::ftext os(7);
  vxwopsys(os);
  const bool unix_like = vx::same(os, "unix");
  if (!unix_like && !vx::same(os, "windows")) {
    vx::interr(errmes, "E-Unexpected operating system: " + os.str(), "VXFLPN");
    return;
  }

  std::string d = significant_text(directory);
  std::string r = significant_text(relative);
  // An all-blank relative name becomes empty; "/home/u" then gives "/home/u/".
  if (vx::rtrim(r).empty()) r.clear();
  std::string result;
  bool done = false;

  auto illegal = [&](const std::string& message) {
    vx::ftext e(70);
    vxto("\\n Making full path name. Illegal combination:", e);
    vxto2("\\n DirectoryName=\"%t\"", "\\n RelativeName=\"%t\"", d.empty() ? " " : d, r.empty() ? " " : r, 0, 0, e);
    vx::interr(errmes, message, "VXFLPN");
  };

  if (vx::rtrim(d).empty()) {
    // No directory: the relative name stands as it is.
    result = r;
    // Parts such as "." and ".." stay in such a name, since the loop below is skipped.
    done = true;
  }
  // The directory is kept without a trailing separator; an empty directory
  // after that is the root.
  while (!d.empty() && d.back() == s) d.pop_back();
  if (!done && unix_like && !r.empty() && r[0] == s) {
    result = r;
    done = true;
  }
  if (!done && !unix_like) {
    if (!r.empty() && r[0] == s) {
      // The name starts at the root of the directory's drive: the first two characters of d, such
      // as "C:", go before it.
      result = d.substr(0, 2) + r;
      done = true;
    } else if (r.size() >= 2 && r[1] == ':') {
      result = r;
      done = true;
    } else {
      for (char& c : d)
        if (c == '/') c = s;
      for (char& c : r)
        if (c == '/') c = s;
    }
  }
  while (!done) {
    // Repeated separators inside the relative name count as one.
    while (!r.empty() && r[0] == s) r.erase(0, 1);
    // The first part of the relative name, up to its first separator.
    const std::size_t p = r.find(s);
    const std::string part = r.substr(0, p);
    const std::string rest = p == std::string::npos ? std::string() : r.substr(p + 1);
    if (part == ".") {
      r = rest;
      if (p == std::string::npos) {
        result = d.empty() ? std::string(1, s) : d;
        done = true;
      }
      continue;
    }
    if (part == "..") {
      // At the root ".." changes nothing: "/home/u" with "../../../x" gives "/x".
      if (!d.empty()) {
        const std::size_t q = d.rfind(s);
        if (q == std::string::npos) {
          illegal("E-Expect " + std::string(1, s) + " in DirectoryName here");
          return;
        }
        d.erase(q);
      }
      r = rest;
      if (p == std::string::npos) {
        result = d.empty() ? std::string(1, s) : d;
        done = true;
      }
      continue;
    }
    if (p == std::string::npos) {
      result = d + s + r;
      break;
    }
    // The next directory would have d.size() + 1 + p characters. Stopping here fails the name even
    // if a later ".." would have shortened it.
    if (d.size() + p + 1 > max_path) {
      result = d + s + part;
      break;  // fails the length check below
    }
    d = d + s + part;
    r = rest;
    // A relative name ending in a separator keeps it: "a/" gives "/home/u/a/".
    if (r.empty()) {
      result = d + s;
      break;
    }
  }

  if (result.size() > max_path) {
    full.fill();
    vx::ftext e(70);
    vxtog("t", 0, "Length %i of output name is %t %i.", "\\x", "\\x", "larger than the allowed maximum of", " ", " ",
          static_cast<int32_t>(result.size()), static_cast<int32_t>(max_path), 0.0f, 0.0f, e);
    vx::fail(errmes, "E-Output name too long", "VXFLPN");
    return;
  }
  full.set(result);
}

void vxcfe(std::string_view fname, std::string_view newsuffix, vx::fstr newfn, vx::fstr errmes) {
  // Only a "." after the last directory separator begins a suffix.
  const std::string_view name = vx::rtrim(fname);
  const std::size_t dirend = name.rfind(separator());
  const std::size_t dot = name.rfind('.');
  // In "my.dir/run" the dot comes before the separator, so the new suffix is added and nothing is
  // cut off.
  const bool has_suffix = dot != std::string_view::npos && (dirend == std::string_view::npos || dot > dirend);
  const std::string_view kept = has_suffix ? name.substr(0, dot) : name;
  const std::string result = std::string(kept) + std::string(newsuffix);
  newfn.set(result);
  // newfn is already set, so the caller gets the cut name along with the error: "run" and ".log"
  // in 6 characters leave "run.lo".
  if (result.size() > newfn.size()) vx::interr(errmes, "E-NEWFN not long enough", "VXCFE");
}

void vxshfn(std::string_view fname, vx::fstr shortname, vx::fstr) {
  const std::size_t p = fname.rfind(separator());
  shortname.set(p == std::string_view::npos ? fname : fname.substr(p + 1));
}

int32_t nlfnam(std::string_view fname, int32_t /*unused_length*/, vx::fstr) { return zpsll(fname); }

void vxiefn(int32_t outunit, int32_t unit, std::string_view label, vx::fstr errmes) {
  // An error already in errmes on entry is kept: a file with a known name is still reported, an
  // unknown one is skipped silently.
  const bool fatal = vx::isE(errmes);
  std::string name;
  const bool known = vxfiles::name_of(unit, name);
  if (name.size() > 522) name.resize(522);
  if (!known || vx::rtrim(name).empty()) {
    if (fatal) return;
    const int32_t status = 0;
    vxtowe("t", 0, "x", " ");
    vxtowe("t", 0, "x", "   ** INQUIRE ERROR on unit number " + vx::rjust(unit, 6) + ".");
    vxtowe("t", 0, "x", "      (IOSTAT value is " + vx::rjust(status, 6) + ".)");
    vxtios(status);
    vx::fail(errmes, "E-INQUIRE ERROR", "VXIEFN");
    return;
  }
  vx::label_file(outunit, name, label, errmes);
  if (!fatal) vx::passup(errmes, "VXIEFN");
}

void vx::label_file(int32_t outunit, std::string_view name, std::string_view label, vx::fstr errmes) {
  const bool fatal = vx::isE(errmes);
  const std::string n(vx::rtrim(name));
  const bool terminal = outunit == 0;
  const std::string lead = terminal ? "(" : "! (";
  const std::string one = lead + std::string(label) + " '" + n + "'.)";
  // A label of 25 characters and a name of 40 make 71 on the terminal and fit; a name of 50 makes
  // 81 and is split over two lines.
  if (one.size() <= 77) {
    vxtowe("u", outunit, "x", one);
    return;
  }
  vxtowe("u", outunit, "x", lead + std::string(label));
  const std::string second = (terminal ? " '" : "! '") + n + "'.)";
  // vxtog is handed errmes, so with an error already there the line goes out by vxtowe instead.
  if (fatal) {
    vxtowe("u", outunit, "x", second);
    return;
  }
  vxtog("u", outunit, " %t", "\\x", "\\x", second, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
}

bool vx::same_file(std::string_view a, std::string_view b, int32_t caseflag) {
  if (caseflag ? a == b : iccheq(a, b)) return true;
  std::error_code ec;
  // Through ec a missing file gives a false answer instead of an exception, and the names are
  // compared below.
  if (std::filesystem::equivalent(std::string(a), std::string(b), ec) && !ec) return true;
  // Names of files not made yet: the same absolute name without "." and
  // "..", the directory reached by any path (a link to it too).
  namespace fs = std::filesystem;
  // Resolves links in the directory only; a link as the last part keeps its own name. A name that
  // cannot be made absolute is compared as given.
  const auto place = [](std::string_view n) {
    std::error_code e;
    const fs::path p = fs::absolute(fs::path(std::string(n)), e).lexically_normal();
    if (e) return fs::path(std::string(n));
    const fs::path dir = fs::weakly_canonical(p.parent_path(), e);
    return e ? p : dir / p.filename();
  };
  const fs::path pa = place(a), pb = place(b);
  return caseflag ? pa == pb : iccheq(pa.string(), pb.string());
}
