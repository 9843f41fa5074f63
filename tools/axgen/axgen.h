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

// One statement's record group: arrays stored as counted records of
// 4-byte integers (each array one record).
struct statement_group {
  std::vector<std::vector<int32_t>> arrays;
};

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
    for (const std::vector<int32_t>& a : g.arrays) {
      rec r;
      r.lead("    ").i32(1).i32(static_cast<int32_t>(a.size())).i32(static_cast<int32_t>(a.size()));
      for (int32_t v : a) r.i32(v);
      f.put(r);
    }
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
