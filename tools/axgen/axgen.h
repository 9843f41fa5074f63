// The generator of auxiliary files: writes a model's Auxiliary Statement
// file (prelude, statement record groups) and Auxiliary Table file (a Header
// Array file of the model's tables) from a description built in memory.
//
// Everything here is written with the standard library alone, byte by byte:
// sequential unformatted records framed by their 4-byte little-endian
// length, version-1 Header Array descriptions, counted string records and
// 2-D block records.  Nothing is shared with the library's own writers, so
// that a fault of theirs cannot hide the matching fault of a reader.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace axgen {

// One record's bytes, built field by field.
struct rec {
  std::string b;
  rec& lead(std::string_view s) { return text(s, 4); }
  rec& i32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<char>((u >> (8 * k)) & 0xffu));
    return *this;
  }
  rec& text(std::string_view s, std::size_t n) {
    const std::size_t k = s.size() < n ? s.size() : n;
    b.append(s.data(), k);
    b.append(n - k, ' ');
    return *this;
  }
};

// A sequential unformatted file being built in memory.
struct seqfile {
  std::string bytes;
  void put(const rec& r) {
    rec frame;
    frame.i32(static_cast<int32_t>(r.b.size()));
    bytes += frame.b;
    bytes += r.b;
    bytes += frame.b;
  }
  bool save(const std::string& path) const {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
  }
};

// A header of the Auxiliary Table file: 1C strings of one length, or a 2I
// integer matrix held column by column.
struct header {
  std::string name;      // 4 characters, upper case
  std::string longname;  // up to 70 characters
  char kind = 'c';       // 'c' 1C, 'i' 2I
  int32_t len = 0;       // string length of a 1C header
  std::vector<std::string> strings;
  int32_t rows = 0, cols = 1;
  std::vector<int32_t> ints;  // rows x cols, column by column
};

inline header strings(std::string name, int32_t len, std::vector<std::string> v, std::string longname = "") {
  header h;
  h.name = std::move(name);
  h.longname = std::move(longname);
  h.kind = 'c';
  h.len = len;
  h.strings = std::move(v);
  return h;
}

inline header ints(std::string name, std::vector<int32_t> v, int32_t cols = 1, std::string longname = "") {
  header h;
  h.name = std::move(name);
  h.longname = std::move(longname);
  h.kind = 'i';
  h.cols = cols;
  h.rows = cols > 0 ? static_cast<int32_t>(v.size()) / cols : 0;
  h.ints = std::move(v);
  return h;
}

// Writes one header: header record, version-1 description, data records.
inline void put_header(seqfile& f, const header& h) {
  f.put(rec().lead(h.name));
  if (h.kind == 'c') {
    const int32_t n = static_cast<int32_t>(h.strings.size());
    f.put(rec().lead("    ").text("1C", 2).text("FULL", 4).text(h.longname, 70).i32(2).i32(n).i32(h.len));
    rec r;
    r.lead("    ").i32(1).i32(n).i32(n);
    for (const std::string& s : h.strings) r.text(s, static_cast<std::size_t>(h.len));
    f.put(r);
  } else {
    f.put(rec().lead("    ").text("2I", 2).text("FULL", 4).text(h.longname, 70).i32(2).i32(h.rows).i32(h.cols));
    rec r;
    r.lead("    ").i32(1).i32(h.rows).i32(h.cols).i32(1).i32(h.rows).i32(1).i32(h.cols);
    for (int32_t v : h.ints) r.i32(v);
    f.put(r);
  }
}

// The counts and texts of the Auxiliary Statement file prelude.
struct prelude {
  int32_t version = 62;
  int32_t numcvc = 0, dcvcsn = 0, numbvc = 0, dbvcsn = 0;
  int32_t numig = 0, dcsrigm = 0, dcsmvc = 0;
  int32_t numin = 0, numfm = 0, topeqoccinfo = 0, topvcoccinfo = 0;
  int32_t mxkx[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int32_t pflag[17] = {};
  // NUMCS NUMVC NUMEQ NUMFL NUMST NUMSS NUMRD NUMWR NCOUNT9 NVCSTN NEQSTN
  // NCSSTN NUMASSERT NUMTR NUMCP
  int32_t counts13[15] = {};
  // NEQFILE NDISPLAYS NWRITES NEQCOND NCOUNT5
  int32_t counts14[5] = {};
  std::string infofile;
  std::string stamp;       // 40 characters
  bool xsvn_first = true;  // false: a record precedes the XSVN marker
};

// One statement's record group: its records' payloads in file order.
struct statement_group {
  std::vector<std::string> records;
};

// A counted array of 4-character items (a FORMULA's token records): records
// of a lead field of four blanks, the records still to come (this one
// included), the total, the items in this record and the items, at most
// 255 to a record.
inline std::vector<std::string> counted(const std::vector<std::string>& items) {
  constexpr std::size_t per = 255;
  const std::size_t total = items.size();
  std::size_t left = total == 0 ? 1 : (total - 1) / per + 1;
  std::vector<std::string> out;
  std::size_t at = 0;
  do {
    const std::size_t n = std::min(per, total - at);
    rec r;
    r.lead("    ").i32(static_cast<int32_t>(left)).i32(static_cast<int32_t>(total)).i32(static_cast<int32_t>(n));
    for (std::size_t k = 0; k < n; ++k) r.text(items[at + k], 4);
    out.push_back(r.b);
    at += n;
    --left;
  } while (at < total);
  return out;
}

// Logicals are 4-byte integers, 1 true and 0 false.
inline int32_t logical(bool v) { return v ? 1 : 0; }

// The tag record of a statement group: SET, SUBSET and TRANSFER carry the
// action code alone, READ, WRITE and DISPLAY the statement number as well.
inline std::string tag(std::string_view actp) { return rec().lead("    ").text(actp, 2).b; }
inline std::string tag(std::string_view actp, int32_t statement) {
  return rec().lead("    ").text(actp, 2).i32(statement).b;
}

// The long name that stands for an explicitly blank one.
inline constexpr std::string_view blank_long_name = " % Blank long name %";

// The main record of a READ, WRITE or DISPLAY group (154 + 4 NIND bytes).
struct rwd_main {
  std::string argknd = "s";  // "s" whole sets, "c" fixed elements, "S" subsets
  int32_t csno = 0;
  std::vector<int32_t> argset{};  // declared set of each argument
  int32_t flno = 0, nwflno = 0;
  std::string flform = "h", header{}, nwhead{};
  int32_t lnlen = 0;
  std::string cstp = "r";
  bool csow = false;
  std::string cvname{};
  bool updmod = false;
  std::string prelrd = "n", txoo = "row", sepch = ",";
  int32_t readno = 0;
  std::string csiufm = "n", cmtxt{};
  bool isvc = false;
  std::string ifhex = "n";
};

inline std::string main_record(const rwd_main& m) {
  rec r;
  r.lead("    ").text(m.argknd, 1).i32(m.csno).i32(static_cast<int32_t>(m.argset.size()));
  for (int32_t s : m.argset) r.i32(s);
  r.i32(m.flno).i32(m.nwflno).text(m.flform, 1).text(m.header, 4).text(m.nwhead, 4).i32(m.lnlen);
  r.text(m.cstp, 1).i32(logical(m.csow)).text(m.cvname, 15).i32(logical(m.updmod)).text(m.prelrd, 1);
  r.text(m.txoo, 3).text(m.sepch, 1).i32(m.readno).text(m.csiufm, 1).text(m.cmtxt, 80).text(" ", 1);
  r.i32(logical(m.isvc)).text(m.ifhex, 1);
  return r.b;
}

// The long-name record of a WRITE: LNLEN characters after the lead.
inline std::string long_name_record(std::string_view name, int32_t lnlen) {
  return rec().lead("    ").text(name, static_cast<std::size_t>(lnlen)).b;
}

// The argument record of ARGKND "c": the fixed element of each argument.
inline std::string fixed_arguments_record(const std::vector<int32_t>& ieint) {
  rec r;
  r.lead("    ");
  for (int32_t v : ieint) r.i32(v);
  return r.i32(logical(false)).b;
}

// The argument record of ARGKND "S": fixed elements, the sets run over and
// the subset-map entries of each argument.
inline std::string subset_arguments_record(const std::vector<int32_t>& ieint, const std::vector<int32_t>& argss,
                                           const std::vector<int32_t>& nssmap, const std::vector<int32_t>& mpsk) {
  rec r;
  r.lead("    ");
  for (const std::vector<int32_t>* v : {&ieint, &argss, &nssmap})
    for (int32_t x : *v) r.i32(x);
  r.i32(static_cast<int32_t>(mpsk.size()));
  for (int32_t x : mpsk) r.i32(x);
  return r.i32(logical(false)).b;
}

// The mapping record of a "wm" group (33 bytes).
inline std::string mapping_record(std::string_view mpstyl, int32_t csno, std::string_view mpname, int32_t mpdom,
                                  int32_t mpcod, int32_t lnlen) {
  return rec().lead("    ").text(mpstyl, 1).i32(csno).text(mpname, 12).i32(mpdom).i32(mpcod).i32(lnlen).b;
}

// The data record of a SET group (75 bytes).
struct set_record_d {
  int32_t n1 = 0;
  std::string stnm{};
  int32_t szub0 = 0;
  std::string type = "n", szst = "f", elst = "f";
  int32_t stelfn = 0;
  std::string stelhd{};
  int32_t isin = 0, iein = 0, szcn = 0, iscn = 0, iecn = 0;
  std::string istem{}, iscomp = " ";
  int32_t opno1 = 0, opno2 = 0;
  bool setcnd = false;
  std::string postsim = "n";
};

inline std::string set_record(const set_record_d& s) {
  rec r;
  r.lead("    ").i32(s.n1).text(s.stnm, 12).i32(s.szub0).text(s.type, 1).text(s.szst, 1).text(s.elst, 1);
  r.i32(s.stelfn).text(s.stelhd, 4).i32(s.isin).i32(s.iein).i32(s.szcn).i32(s.iscn).i32(s.iecn);
  r.text(s.istem, 6).text(s.iscomp, 1).i32(s.opno1).i32(s.opno2).i32(logical(s.setcnd)).text(s.postsim, 1);
  return r.b;
}

// The data record of an ordinary SUBSET (50 bytes).
inline std::string subset_record(int32_t n1, int32_t litsn, int32_t bigsn, std::string_view sstp, int32_t enfn,
                                 std::string_view enhd, std::string_view small, std::string_view big,
                                 std::string_view postsim) {
  rec r;
  r.lead("    ").i32(n1).i32(litsn).i32(bigsn).text(sstp, 1).i32(enfn).text(enhd, 4);
  return r.text(small, 12).text(big, 12).text(postsim, 1).b;
}

// The data record of an intertemporal SUBSET (42 bytes).
inline std::string intertemporal_subset_record(int32_t n1, int32_t litsn, int32_t bigsn, std::string_view elst,
                                               std::string_view small, std::string_view big, std::string_view postsim) {
  rec r;
  r.lead("    ").i32(n1).i32(litsn).i32(bigsn).text(elst, 1);
  return r.text(small, 12).text(big, 12).text(postsim, 1).b;
}

// The data record of a complement SUBSET (40 + 4 K bytes): the set within
// which the complement is taken, the set left out and the chain of subset
// maps from the second up to the first.
inline std::string complement_subset_record(int32_t a, int32_t b, const std::vector<int32_t>& chain,
                                            std::string_view small, std::string_view big) {
  rec r;
  r.lead("    ").i32(a).i32(b).i32(static_cast<int32_t>(chain.size()));
  for (int32_t t : chain) r.i32(t);
  return r.text(small, 12).text(big, 12).b;
}

// The data record of a TRANSFER (17 bytes).
inline constexpr std::string_view transfer_unread = " % r";
inline constexpr std::string_view transfer_unwritten = " % w";
inline std::string transfer_record(std::string_view header, int32_t from, int32_t to, std::string_view ifexists) {
  return rec().lead("    ").text(header, 4).i32(from).i32(to).text(ifexists, 1).b;
}

inline void put_axs(seqfile& f, const prelude& p, const std::vector<statement_group>& groups) {
  if (!p.xsvn_first) f.put(rec().lead("    ").i32(0));
  f.put(rec().lead("XSVN"));
  f.put(rec().lead("    ").i32(p.version));
  f.put(rec().lead("BENF"));
  f.put(rec().lead("    ").i32(p.numcvc).i32(p.dcvcsn).i32(p.numbvc).i32(p.dbvcsn));
  f.put(rec().lead("    ").i32(p.numig).i32(p.dcsrigm).i32(p.dcsmvc));
  f.put(rec().lead("    ").i32(p.numin));
  f.put(rec().lead("    ").i32(p.numfm));
  f.put(rec().lead("    ").i32(p.topeqoccinfo).i32(p.topvcoccinfo));
  f.put(rec().lead("KXEN"));
  rec kx;
  kx.lead("    ");
  for (int32_t v : p.mxkx) kx.i32(v);
  f.put(kx);
  f.put(rec().lead("BPNF"));
  rec pf;
  pf.lead("    ");
  for (int32_t v : p.pflag) pf.i32(v ? 1 : 0);
  f.put(pf);
  rec c13;
  c13.lead("    ");
  for (int32_t v : p.counts13) c13.i32(v);
  f.put(c13);
  rec c14;
  c14.lead("    ");
  for (int32_t v : p.counts14) c14.i32(v);
  f.put(c14);
  f.put(rec().lead("    ").text(p.infofile, 512));
  f.put(rec().lead("    ").text(p.stamp, 40));
  f.put(rec().lead("BCBC"));
  for (const statement_group& g : groups)
    for (const std::string& payload : g.records) f.put(rec{payload});
}

// A whole model: its prelude, statement groups and table headers in the
// order they are written.
struct model {
  prelude pre;
  std::vector<statement_group> groups;
  std::vector<header> table;
  void add(header h) { table.push_back(std::move(h)); }
  // The header named NAME, or null.
  header* find(std::string_view name) {
    for (header& h : table)
      if (h.name == name) return &h;
    return nullptr;
  }
  // Drops the header named NAME.
  void drop(std::string_view name) {
    for (auto it = table.begin(); it != table.end(); ++it)
      if (it->name == name) {
        table.erase(it);
        return;
      }
  }
  seqfile axs() const {
    seqfile f;
    put_axs(f, pre, groups);
    return f;
  }
  seqfile axt() const {
    seqfile f;
    for (const header& h : table) put_header(f, h);
    return f;
  }
};

// The check headers of the Auxiliary Table file: DTXT, TSFN, 90CD, XXPR,
// XXCP.
inline void add_checks(model& m, std::string_view stamp, std::string_view zep, std::string_view sti, int32_t release,
                       std::string_view compiler, std::string_view ch90cd = "y", int32_t program_version = 41000) {
  m.add(strings("DTXT", 40, {std::string(stamp)}, "Creation stamp"));
  m.add(strings("TSFN", 256, {std::string(zep), std::string(sti)}, "ZEP and STI file names"));
  m.add(strings("90CD", 1, {std::string(ch90cd)}, "Code kind"));
  m.add(ints("XXPR", {program_version, release}, 1, "Program version and release"));
  m.add(strings("XXCP", 6, {std::string(compiler)}, "Compiler code"));
}

// A listing of every record of a sequential unformatted file: lead field,
// length, and the integers after the lead (texts shown when printable).
inline void dump(std::ostream& o, std::string_view bytes) {
  std::size_t p = 0;
  int32_t n = 0;
  auto rd = [&](std::size_t at) {
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    return static_cast<int32_t>(u);
  };
  while (p + 4 <= bytes.size()) {
    const int32_t len = rd(p);
    if (len < 0 || p + 8 + static_cast<std::size_t>(len) > bytes.size()) {
      o << "  damaged frame at byte " << p << "\n";
      return;
    }
    std::string_view r = bytes.substr(p + 4, static_cast<std::size_t>(len));
    ++n;
    o << "  " << n << ": len " << len;
    if (len >= 4) o << " lead \"" << r.substr(0, 4) << "\"";
    bool printable = len > 4;
    for (std::size_t k = 4; k < r.size(); ++k)
      if (static_cast<unsigned char>(r[k]) < 32 || static_cast<unsigned char>(r[k]) > 126) printable = false;
    if (printable) {
      std::string_view t = r.substr(4);
      while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
      o << " text \"" << t.substr(0, 120) << (t.size() > 120 ? "..." : "") << "\"";
    } else {
      std::size_t shown = 0;
      for (std::size_t k = 4; k + 4 <= r.size() && shown < 24; k += 4, ++shown) o << " " << rd(p + 4 + k);
      if ((r.size() - 4) / 4 > 24) o << " ...";
    }
    o << "\n";
    p += 8 + static_cast<std::size_t>(len);
  }
}

// A listing of an Auxiliary Statement file: the prelude record by record
// as dump() lists it, then after the marker "BCBC" each statement group with
// its records' fields by name.  A record that does not fit the layout its
// place in a group calls for is listed as a plain record and ends the group.
inline void dump_axs(std::ostream& o, std::string_view bytes) {
  std::vector<std::string_view> recs;
  std::size_t p = 0;
  auto word = [](std::string_view r, std::size_t at) {
    if (at + 4 > r.size()) return int32_t{0};
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(static_cast<unsigned char>(r[at + k])) << (8 * k);
    return static_cast<int32_t>(u);
  };
  while (p + 4 <= bytes.size()) {
    const int32_t len = word(bytes, p);
    if (len < 0 || p + 8 + static_cast<std::size_t>(len) > bytes.size()) break;
    recs.push_back(bytes.substr(p + 4, static_cast<std::size_t>(len)));
    p += 8 + static_cast<std::size_t>(len);
  }
  std::size_t k = 0;
  while (k < recs.size() && recs[k] != "BCBC") ++k;
  // The prelude, marker included, as plain records.
  const std::size_t prelude_end = k < recs.size() ? k + 1 : recs.size();
  {
    std::string framed;
    for (std::size_t j = 0; j < prelude_end; ++j) {
      rec r{std::string(recs[j])};
      seqfile f;
      f.put(r);
      framed += f.bytes;
    }
    dump(o, framed);
  }
  if (p != bytes.size()) o << "  damaged frame at byte " << p << "\n";
  auto txt = [](std::string_view r, std::size_t at, std::size_t n) {
    std::string_view t = at + n <= r.size() ? r.substr(at, n) : std::string_view{};
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return "\"" + std::string(t) + "\"";
  };
  auto list = [&](std::string_view r, std::size_t at, int32_t n) {
    std::string out;
    for (int32_t j = 0; j < n; ++j)
      out += (j ? " " : "") + std::to_string(word(r, at + 4 * static_cast<std::size_t>(j)));
    return "(" + out + ")";
  };
  // A record of a counted array of 4-character items.
  auto counted_record = [&](std::string_view r) {
    return r.size() >= 16 && word(r, 4) >= 1 && word(r, 12) >= 0 && word(r, 12) <= word(r, 8) &&
           r.size() == 16 + 4 * static_cast<std::size_t>(word(r, 12));
  };
  auto plain = [&](std::size_t j) {
    o << "    record " << j + 1 << ": len " << recs[j].size() << (recs[j].size() >= 4 ? " not of the layout\n" : "\n");
  };
  int32_t group = 0;
  for (k = prelude_end; k < recs.size();) {
    const std::string_view t = recs[k];
    const std::string code = t.size() == 6 || t.size() == 10 ? std::string(t.substr(4, 2)) : std::string();
    if (counted_record(t)) {
      o << "  group " << ++group << ": token records (" << word(t, 8) << ")";
      for (;;) {
        const std::string_view r = recs[k++];
        for (int32_t j = 0; j < word(r, 12); ++j)
          o << " \"" << r.substr(16 + 4 * static_cast<std::size_t>(j), 4) << "\"";
        if (word(r, 4) <= 1 || k >= recs.size() || !counted_record(recs[k])) break;
      }
      o << "\n";
      continue;
    }
    if (t.size() == 6 && (code == "st" || code == "ss" || code == "tr") && k + 1 < recs.size()) {
      const std::string_view d = recs[k + 1];
      o << "  group " << ++group << ": " << code << "\n";
      if (code == "st" && d.size() == 75)
        o << "    set " << word(d, 4) << " " << txt(d, 8, 12) << " szub " << word(d, 20) << " type " << txt(d, 24, 1)
          << " szst " << txt(d, 25, 1) << " elst " << txt(d, 26, 1) << " file " << word(d, 27) << " header "
          << txt(d, 31, 4) << " isin " << word(d, 35) << " iein " << word(d, 39) << " szcn " << word(d, 43) << " iscn "
          << word(d, 47) << " iecn " << word(d, 51) << " stem " << txt(d, 55, 6) << " comp \"" << d.substr(61, 1)
          << "\" op " << word(d, 62) << " " << word(d, 66) << " cond " << word(d, 70) << " postsim " << txt(d, 74, 1)
          << "\n";
      else if (code == "ss" && d.size() == 50)
        o << "    subset " << word(d, 4) << ": " << word(d, 8) << " " << txt(d, 25, 12) << " in " << word(d, 12) << " "
          << txt(d, 37, 12) << " kind " << txt(d, 16, 1) << " file " << word(d, 17) << " header " << txt(d, 21, 4)
          << " postsim " << txt(d, 49, 1) << "\n";
      else if (code == "ss" && d.size() == 42)
        o << "    intertemporal subset " << word(d, 4) << ": " << word(d, 8) << " " << txt(d, 17, 12) << " in "
          << word(d, 12) << " " << txt(d, 29, 12) << " elst " << txt(d, 16, 1) << " postsim " << txt(d, 41, 1) << "\n";
      else if (code == "ss" && d.size() >= 40 && d.size() == 40 + 4 * static_cast<std::size_t>(word(d, 12)))
        o << "    complement " << txt(d, 16 + 4 * static_cast<std::size_t>(word(d, 12)), 12) << " of set " << word(d, 8)
          << " in set " << word(d, 4) << " " << txt(d, 28 + 4 * static_cast<std::size_t>(word(d, 12)), 12) << " chain "
          << list(d, 16, word(d, 12)) << "\n";
      else if (code == "tr" && d.size() == 17)
        o << "    transfer " << txt(d, 4, 4) << " from " << word(d, 8) << " to " << word(d, 12) << " if exists "
          << txt(d, 16, 1) << "\n";
      else {
        plain(k + 1);
        k += 2;
        continue;
      }
      k += 2;
      continue;
    }
    if (t.size() == 10 && (code == "rd" || code == "wr" || code == "ds" || code == "wm")) {
      o << "  group " << ++group << ": " << code << " statement " << word(t, 6) << "\n";
      ++k;
      if (code == "wm") {
        if (k >= recs.size() || recs[k].size() != 33) {
          if (k < recs.size()) plain(k++);
          continue;
        }
        const std::string_view m = recs[k++];
        o << "    mapping " << txt(m, 9, 12) << " style " << txt(m, 4, 1) << " coefficient " << word(m, 5) << " from "
          << word(m, 21) << " to " << word(m, 25) << " long-name length " << word(m, 29) << "\n";
      }
      const int32_t n = k < recs.size() ? word(recs[k], 9) : -1;
      if (n < 0 || n > 7 || recs[k].size() != 154 + 4 * static_cast<std::size_t>(n)) {
        if (k < recs.size()) plain(k++);
        continue;
      }
      const std::string_view m = recs[k++];
      const std::size_t q = 13 + 4 * static_cast<std::size_t>(n);
      const char kind = m[4];
      o << "    main: argknd " << txt(m, 4, 1) << " object " << word(m, 5) << " sets " << list(m, 13, n) << " file "
        << word(m, q) << " new file " << word(m, q + 4) << " form " << txt(m, q + 8, 1) << " header "
        << txt(m, q + 9, 4) << " new header " << txt(m, q + 13, 4) << " lnlen " << word(m, q + 17) << " type "
        << txt(m, q + 21, 1) << " csow " << word(m, q + 22) << " name " << txt(m, q + 26, 15) << " updmod "
        << word(m, q + 41) << " prelrd " << txt(m, q + 45, 1) << " order " << txt(m, q + 46, 3) << " sep \""
        << m.substr(q + 49, 1) << "\" readno " << word(m, q + 50) << " csiufm " << txt(m, q + 54, 1) << " comment "
        << txt(m, q + 55, 80) << " isvc " << word(m, q + 136) << " ifhex " << txt(m, q + 140, 1) << "\n";
      if (code == "wr" || code == "wm") {
        if (k >= recs.size() || recs[k].size() != 4 + static_cast<std::size_t>(std::max(word(m, q + 17), 0))) {
          if (k < recs.size()) plain(k++);
          continue;
        }
        o << "    long name " << txt(recs[k], 4, recs[k].size() - 4) << "\n";
        ++k;
      }
      if (kind == 'c' || kind == 'S') {
        const std::size_t nn = static_cast<std::size_t>(n);
        const std::size_t nmpsk =
            k < recs.size() ? static_cast<std::size_t>(std::max(word(recs[k], 4 + 12 * nn), 0)) : 0;
        const std::size_t want = kind == 'c' ? 8 + 4 * nn : 12 + 12 * nn + 4 * nmpsk;
        if (k >= recs.size() || recs[k].size() != want) {
          if (k < recs.size()) plain(k++);
          continue;
        }
        const std::string_view a = recs[k++];
        o << "    arguments: elements " << list(a, 4, n);
        if (kind == 'S')
          o << " sets " << list(a, 4 + 4 * nn, n) << " map counts " << list(a, 4 + 8 * nn, n) << " map entries "
            << list(a, 8 + 12 * nn, static_cast<int32_t>(nmpsk));
        o << "\n";
      }
      continue;
    }
    plain(k++);
  }
}

// A listing of a Header Array file header by header: name, type, sizes and
// long name, then every value (strings one to a line, integers ten to a
// line).  Records that do not form a header as this generator writes them
// are listed as records.
inline void dump_headers(std::ostream& o, std::string_view bytes) {
  auto rd = [&](std::string_view r, std::size_t at) {
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(static_cast<unsigned char>(r[at + k])) << (8 * k);
    return static_cast<int32_t>(u);
  };
  std::vector<std::string_view> recs;
  std::size_t p = 0;
  while (p + 4 <= bytes.size()) {
    const int32_t len = rd(bytes, p);
    if (len < 0 || p + 8 + static_cast<std::size_t>(len) > bytes.size()) {
      o << "  damaged frame at byte " << p << "\n";
      return;
    }
    recs.push_back(bytes.substr(p + 4, static_cast<std::size_t>(len)));
    p += 8 + static_cast<std::size_t>(len);
  }
  auto trim = [](std::string_view t) {
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
  };
  int32_t nh = 0;
  for (std::size_t k = 0; k < recs.size();) {
    const std::string_view h = recs[k];
    const bool looks = h.size() == 4 && k + 2 < recs.size() && recs[k + 1].size() >= 4 + 2 + 4 + 70 + 4 + 8;
    if (!looks) {
      o << "  record " << k + 1 << ": len " << h.size() << "\n";
      ++k;
      continue;
    }
    const std::string_view d = recs[k + 1], v = recs[k + 2];
    const std::string_view type = d.substr(4, 2);
    const int32_t n1 = rd(d, 84), n2 = rd(d, 88);
    ++nh;
    o << "  " << nh << ". " << h << "  " << type << " " << n1 << " x " << n2 << "  \"" << trim(d.substr(10, 70))
      << "\"\n";
    if (type == "1C" && v.size() >= 16) {
      const int32_t n = rd(v, 8);
      // Short strings ten to a line, longer ones one to a line.
      const int32_t per = n2 <= 4 ? 10 : 1;
      for (int32_t j = 0; j < n && 16 + static_cast<std::size_t>(j + 1) * static_cast<std::size_t>(n2) <= v.size();
           ++j) {
        if (j % per == 0) o << (j ? "\n" : "") << "      " << j + 1 << ":";
        o << " \"" << trim(v.substr(16 + static_cast<std::size_t>(j) * n2, n2)) << "\"";
      }
      if (n > 0) o << "\n";
    } else if (type == "2I" && v.size() >= 32) {
      const std::size_t count = (v.size() - 32) / 4;
      for (std::size_t j = 0; j < count; ++j) {
        if (j % 10 == 0) o << (j ? "\n" : "") << "     ";
        o << " " << rd(v, 32 + 4 * j);
      }
      if (count) o << "\n";
    }
    k += 3;
  }
}

}  // namespace axgen
