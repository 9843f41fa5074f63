// The generator's statement record groups, read back with an independent
// parse: the records are split with recdump, each group is taken apart by
// the statement kind the .axt lists (IGTP) and by the lengths and letters
// the layouts fix, and the values the groups share with the .axt tables are
// compared with those tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "description.h"
#include "drabe_kint_model.h"
#include "pilvastu_model.h"
#include "recdump.h"
#include "run_frame/fixed_text.h"
#include "statement_records/token_records.h"
#include "tiny_model.h"
#include "tunderal_model.h"

namespace {

using recdump::i32;

// Cuts a fixed-width field and drops its trailing blanks, so a field of nothing but blanks comes
// back as an empty string. Leading blanks stay. An offset past the record's end makes substr
// throw; a field that runs over the end is cut short.
std::string text(const std::string& r, std::size_t at, std::size_t n) {
  std::string t = r.substr(at, n);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// The .axt as a map from header name to its values: strings of a 1C header,
// integers (column by column) of a 2I header.
struct axt_tables {
  // Both maps use the untrimmed four characters as key and keep the values in file order. A 1C
  // header that lists no strings gets no key here, so looking it up throws.
  std::map<std::string, std::vector<std::string>> strings;
  std::map<std::string, std::vector<int32_t>> ints;
  // Reads the records in threes: one that starts with the name, one with the type at offset 4, one
  // with the data. A header whose data took more than one record would put all later names out of
  // step. One or two records left over at the end are ignored.
  explicit axt_tables(const std::string& bytes) {
    bool ok = false;
    const std::vector<std::string> r = recdump::split(bytes, &ok);
    EXPECT_TRUE(ok);
    for (std::size_t k = 0; k + 2 < r.size(); k += 3) {
      const std::string name = r[k].substr(0, 4), type = r[k + 1].substr(4, 2);
      const std::string& v = r[k + 2];
      if (type == "1C") {
        // The number of strings stands in the data record, but their width stands in the type
        // record at offset 88. String j, counted from 0, therefore starts at 16 + j * len.
        const int32_t n = i32(v, 8), len = i32(r[k + 1], 88);
        for (int32_t j = 0; j < n; ++j)
          strings[name].push_back(text(v, 16 + static_cast<std::size_t>(j * len), static_cast<std::size_t>(len)));
      } else {
        // Whatever is not 1C lands here and is read as integers from offset 32, so a further
        // header type would need a branch of its own.
        ints[name] = recdump::ints(v, 32);
      }
    }
  }
  // Table numbers count from 1, as in the file. A k of 0 wraps to a huge index, so at() throws
  // instead of handing back a neighbouring value.
  std::string s(const std::string& h, int32_t k) const { return strings.at(h).at(static_cast<std::size_t>(k - 1)); }
  int32_t i(const std::string& h, int32_t k) const { return ints.at(h).at(static_cast<std::size_t>(k - 1)); }
};

// The main record's fields at their offsets (o = 13 + 4 NIND).
struct main_fields {
  // Decides which argument record follows the main record: "s" has none, "c" has one of 8 + 4 NIND
  // bytes, "S" a longer one with three integers for each argument and a counted list.
  std::string argknd;
  int32_t csno, nind;
  std::vector<int32_t> argset;
  int32_t flno, nwflno;
  std::string flform, header, nwhead;
  // Length of the text in the long name record. Writes have that record even when this is 0.
  int32_t lnlen;
  std::string cstp;
  int32_t csow;
  std::string cvname;
  int32_t updmod;
  std::string prelrd, txoo, sepch;
  int32_t readno;
  std::string csiufm, cmtxt, unused;
  int32_t isvc;
  std::string ifhex;
};

// Expects a record whose size was already checked against 154 + 4 NIND. One-letter fields and the
// comment text keep their blanks, while header and coefficient names are trimmed so that they
// compare equal to the trimmed table strings.
main_fields parse_main(const std::string& m) {
  main_fields f{};
  f.argknd = m.substr(4, 1);
  f.csno = i32(m, 5);
  f.nind = i32(m, 9);
  f.argset = recdump::ints(m, 13, static_cast<std::size_t>(f.nind));
  // The set list has a variable length and moves everything behind it. With two sets o is 21, the
  // last field sits at 21 + 140 = 161, and the record has 162 bytes.
  const std::size_t o = 13 + 4 * static_cast<std::size_t>(f.nind);
  f.flno = i32(m, o);
  f.nwflno = i32(m, o + 4);
  f.flform = m.substr(o + 8, 1);
  f.header = text(m, o + 9, 4);
  f.nwhead = text(m, o + 13, 4);
  f.lnlen = i32(m, o + 17);
  f.cstp = m.substr(o + 21, 1);
  f.csow = i32(m, o + 22);
  f.cvname = text(m, o + 26, 15);
  f.updmod = i32(m, o + 41);
  f.prelrd = m.substr(o + 45, 1);
  f.txoo = m.substr(o + 46, 3);
  f.sepch = m.substr(o + 49, 1);
  f.readno = i32(m, o + 50);
  f.csiufm = m.substr(o + 54, 1);
  f.cmtxt = m.substr(o + 55, 80);
  f.unused = m.substr(o + 135, 1);
  f.isvc = i32(m, o + 136);
  f.ifhex = m.substr(o + 140, 1);
  return f;
}

// One statement's group as the parse found it.
struct group {
  // Counts from 1 over all statements, including those without a group, so it is not the group's
  // position in the parse result.
  int32_t statement = 0;
  std::string kind;  // IGTP
  // In file order. The first is the tag, except for a formula, which has no tag and begins
  // directly with its counted array.
  std::vector<std::string> recs;
};

// Takes the .axs apart after "BCBC" statement by statement; a failure of
// the layout is a test failure and ends the parse.
std::vector<group> parse_groups(const std::string& axs, const axt_tables& t) {
  // The checks in this function are EXPECTs because ASSERT needs a void function. Each one that
  // matters for going on is therefore followed by a plain test of the same condition.
  bool ok = false;
  const std::vector<std::string> r = recdump::split(axs, &ok);
  EXPECT_TRUE(ok);
  // Everything before the marker is skipped. Without a marker k ends beyond the last record, and
  // the first take() then stops the parse.
  std::size_t k = 0;
  while (k < r.size() && r[k] != "BCBC") ++k;
  EXPECT_LT(k, r.size()) << "no BCBC marker";
  ++k;
  std::vector<group> out;
  const std::vector<std::string>& igtp = t.strings.at("IGTP");
  // Moves the next record into the group if it has exactly the wanted size. On a failure k stays
  // where it is and false comes back, which the callers carry in good so that no later record of
  // the group is tried.
  auto take = [&](group& g, std::size_t size, const char* what) {
    EXPECT_LT(k, r.size()) << "statement " << g.statement << ": file ends before its " << what;
    if (k >= r.size()) return false;
    EXPECT_EQ(r[k].size(), size) << "statement " << g.statement << ": " << what;
    if (r[k].size() != size) return false;
    g.recs.push_back(r[k++]);
    return true;
  };
  for (std::size_t s = 0; s < igtp.size(); ++s) {
    group g;
    g.statement = static_cast<int32_t>(s + 1);
    g.kind = igtp[s];
    // These kinds own no records, so they must be passed over without moving k. They leave gaps in
    // the numbering: in the tiny model the fourth group belongs to statement 8.
    if (g.kind == "fl" || g.kind == "cs" || g.kind == "zd") continue;
    bool good = true;
    if (g.kind == "st" || g.kind == "ss" || g.kind == "tr") {
      // The order inside the && matters: recs[0] exists only after take() has succeeded.
      good = take(g, 6, "tag") && g.recs[0].substr(4, 2) == g.kind;
      EXPECT_TRUE(good) << "statement " << g.statement << ": tag of " << g.kind;
      if (good && g.kind == "st") good = take(g, 75, "set record");
      if (good && g.kind == "tr") good = take(g, 17, "transfer record");
      if (good && g.kind == "ss") {
        // Ordinary 50 bytes, intertemporal 42, complement 40 + 4K.
        const std::size_t n = k < r.size() ? r[k].size() : 0;
        // The two fixed lengths cannot be mistaken for a complement, since 40 + 4K is a multiple
        // of 4 and neither 50 nor 42 is. K is read from the record itself, so K = 1 asks for 44
        // bytes. A record under 16 bytes gives K = 0, asks for 40 and fails.
        const std::size_t want =
            n == 50 || n == 42 ? n : 40 + 4 * static_cast<std::size_t>(n >= 16 ? i32(r[k], 12) : 0);
        good = take(g, want, "subset record");
      }
    } else if (g.kind == "rd" || g.kind == "wr" || g.kind == "ds") {
      good = take(g, 10, "tag");
      // The tag's letters, not IGTP, tell a mapping write from an ordinary one: IGTP says "wr" for
      // both and the tag says "wm" for the first.
      const std::string actp = good ? g.recs[0].substr(4, 2) : "";
      if (good) {
        EXPECT_TRUE(actp == g.kind || (g.kind == "wr" && actp == "wm")) << "statement " << g.statement << ": " << actp;
        EXPECT_EQ(i32(g.recs[0], 6), g.statement);
      }
      if (good && actp == "wm") good = take(g, 33, "mapping record");
      // Has to come after the mapping record is taken, because it looks ahead at the record k
      // points to and needs that to be the main record. The count is needed before the size can be
      // checked, hence the guard for 13 bytes.
      const int32_t nind = k < r.size() && r[k].size() >= 13 ? i32(r[k], 9) : 0;
      if (good) good = take(g, 154 + 4 * static_cast<std::size_t>(nind), "main record");
      // After a failure the fields are empty, so the argument kind matches neither letter below.
      const main_fields m = good ? parse_main(g.recs.back()) : main_fields{};
      // Reads and displays have no long name record. A write without a long name still has one, of
      // just the four leading bytes.
      if (good && (actp == "wr" || actp == "wm")) good = take(g, 4 + static_cast<std::size_t>(m.lnlen), "long name");
      const std::size_t n = static_cast<std::size_t>(nind);
      if (good && m.argknd == "c") good = take(g, 8 + 4 * n, "argument record");
      if (good && m.argknd == "S") {
        // The length of the list stands behind three runs of NIND integers. For two arguments it
        // is at 4 + 24 = 28, and a list of one entry gives 12 + 24 + 4 = 40 bytes in all.
        const int32_t nmpsk = k < r.size() && r[k].size() >= 8 + 12 * n ? i32(r[k], 4 + 12 * n) : 0;
        good = take(g, 12 + 12 * n + 4 * static_cast<std::size_t>(nmpsk), "argument record");
      }
    } else if (g.kind == "fm") {
      // Records of the counted array until the one whose records-left
      // count is 1.
      for (int32_t left = 2; good && left > 1;) {
        const std::size_t n = k < r.size() && r[k].size() >= 16 ? static_cast<std::size_t>(i32(r[k], 12)) : 0;
        left = k < r.size() && r[k].size() >= 16 ? i32(r[k], 4) : 0;
        good = take(g, 16 + 4 * n, "counted array");
      }
    } else {
      ADD_FAILURE() << "statement kind " << g.kind;
      good = false;
    }
    // The broken group is stored too, with the records that did fit. Callers that reach for a
    // missing one through at() get an exception, not a wild read.
    out.push_back(g);
    if (!good) return out;
  }
  // Reached when all groups were well formed. It catches records that belong to no statement,
  // which the size checks alone would not notice.
  EXPECT_EQ(k, r.size()) << "records after the last group";
  return out;
}

// Every group against the .axt tables it shares values with.
void expect_agrees_with_tables(const axgen::model& model) {
  const axt_tables t(model.axt().bytes);
  const std::vector<group> groups = parse_groups(model.axs().bytes, t);
  const std::vector<int32_t>& ncsr = t.ints.at("NCSR");
  // Counts from 1, with index 0 unused. NCSR values 0, 1, 2, 1 give 1, 1, 2, 4: a statement
  // without entries shares the position of the next one.
  std::vector<int32_t> first_entry(ncsr.size() + 1, 0);  // CSRIG position of each statement's entries
  for (std::size_t s = 0, at = 0; s < ncsr.size(); at += static_cast<std::size_t>(ncsr[s]), ++s)
    first_entry[s + 1] = static_cast<int32_t>(at) + 1;
  // Filled while set groups are visited and asked when subset groups are, so a condition set must
  // come before the subset that holds its flags.
  std::set<int32_t> flag_subsets;
  for (const group& g : groups) {
    SCOPED_TRACE("statement " + std::to_string(g.statement) + " " + g.kind);
    // The statement's number within the tables of its own kind: n indexes STNM for a set, SSLS for
    // a subset, RDFN for a read.
    const int32_t n = t.i("IGTN", g.statement);
    const int32_t entry = first_entry[static_cast<std::size_t>(g.statement)];
    if (g.kind == "st") {
      const std::string& d = g.recs.at(1);
      EXPECT_EQ(i32(d, 4), n);
      EXPECT_EQ(text(d, 8, 12), t.s("STNM", n));
      EXPECT_EQ(i32(d, 20), t.i("SZUB", n));
      // The letter is compared untrimmed while the table string is trimmed, so a blank letter
      // would not match its blank table entry.
      EXPECT_EQ(d.substr(24, 1), t.s("STTP", n));
      EXPECT_EQ(d.substr(26, 1), t.s("ELST", n));
      EXPECT_EQ(i32(d, 27), t.i("STEF", n));
      EXPECT_EQ(text(d, 31, 4), t.s("STEH", n));
      EXPECT_EQ(d.substr(74, 1), t.s("STPS", n));
      // A condition set: the big set it picks from and the subset whose
      // map holds the flags.
      EXPECT_EQ(i32(d, 70) != 0, t.s("ELST", n) == "F");
      // The integer at 70 is nonzero exactly for sets with ELST "F"; the one at 66 is then a
      // subset number to remember for the subset groups.
      if (i32(d, 70) != 0) flag_subsets.insert(i32(d, 66));
    } else if (g.kind == "ss") {
      const std::string& d = g.recs.at(1);
      const int32_t small = t.i("SSLS", n), big = t.i("SSBS", n);
      // The record's size tells the three forms apart here as it does in parse_groups. They place
      // their numbers and names differently, so a field offset from one form must not be reused in
      // another.
      if (d.size() == 50) {
        EXPECT_EQ(i32(d, 4), n);
        EXPECT_EQ(i32(d, 8), small);
        EXPECT_EQ(i32(d, 12), big);
        EXPECT_EQ(i32(d, 17), t.i("SSEF", n));
        EXPECT_EQ(text(d, 21, 4), t.s("SSEH", n));
        // The subset that holds a set formula's flags builds no map.
        const std::string sstp = flag_subsets.count(n) ? "f" : t.s("SSEH", n).empty() ? "e" : "n";
        // Flags win over the header test. Otherwise no element header means "e" and a header means
        // "n": TRAD taken from COM by names gives "e", the subset read from header TNUM gives "n".
        EXPECT_EQ(d.substr(16, 1), sstp);
        EXPECT_EQ(text(d, 25, 12), t.s("STNM", small));
        EXPECT_EQ(text(d, 37, 12), t.s("STNM", big));
        EXPECT_EQ(d.substr(49, 1), t.s("SSPS", n));
      } else if (d.size() == 42) {
        EXPECT_EQ(i32(d, 4), n);
        EXPECT_EQ(i32(d, 8), small);
        EXPECT_EQ(i32(d, 12), big);
        EXPECT_EQ(text(d, 17, 12), t.s("STNM", small));
        EXPECT_EQ(text(d, 29, 12), t.s("STNM", big));
        EXPECT_EQ(d.substr(41, 1), t.s("SSPS", n));
      } else {
        // This form does not carry its own subset number; the big set stands where the other two
        // have it.
        EXPECT_EQ(i32(d, 4), big);
        // The chain of K integers lies before the names. With K = 1 the names start at 20 and 32,
        // and the record ends at 44.
        const std::size_t o = 16 + 4 * static_cast<std::size_t>(i32(d, 12));
        EXPECT_EQ(text(d, o, 12), t.s("STNM", small));
        EXPECT_EQ(text(d, o + 12, 12), t.s("STNM", big));
      }
    } else if (g.kind == "tr") {
      const std::string& d = g.recs.at(1);
      EXPECT_EQ(text(d, 4, 4), t.s("TRHD", n));
      EXPECT_EQ(i32(d, 8), t.i("TRF1", n));
      EXPECT_EQ(i32(d, 12), t.i("TRF2", n));
      EXPECT_EQ(d.substr(16, 1), t.s("TRIH", n));
    } else if (g.kind == "rd" || g.kind == "wr" || g.kind == "ds") {
      const bool wm = g.recs[0].substr(4, 2) == "wm";
      // A mapping record sits between the tag and the main record, which shifts the main record
      // from index 1 to 2.
      const main_fields m = parse_main(g.recs.at(wm ? 2 : 1));
      EXPECT_TRUE(m.argknd == "s" || m.argknd == "c" || m.argknd == "S") << m.argknd;
      EXPECT_EQ(m.nwflno, 0);
      EXPECT_EQ(m.csow, 0);
      EXPECT_EQ(m.updmod, 0);
      EXPECT_EQ(m.isvc, 0);
      EXPECT_EQ(m.cmtxt, std::string(80, ' '));
      EXPECT_EQ(m.unused, " ");
      EXPECT_TRUE(m.txoo == "row" || m.txoo == "col" || m.txoo == "sso") << m.txoo;
      // The write of a set's elements has -1 here and no declared sets, so there is no coefficient
      // row to compare it with.
      if (m.csno > 0) {
        EXPECT_EQ(m.cvname, t.s("CSNM", m.csno));
        EXPECT_EQ(m.cstp, t.s("CSTP", m.csno));
        EXPECT_EQ(m.csiufm, t.s("CSIU", m.csno));
        // The declared sets are the coefficient's argument sets.
        int32_t from = 1;
        // CSTN strings the argument sets of all coefficients together, so the start is 1 plus the
        // set counts of the earlier ones. If coefficients 1 and 2 have one set each, those of
        // coefficient 3 start at 3.
        for (int32_t c = 1; c < m.csno; ++c) from += t.i("CNIN", c);
        // Must stop here on a difference, since the loop below indexes argset by this count. The
        // ASSERT leaves this function but not the test that called it.
        ASSERT_EQ(m.nind, t.i("CNIN", m.csno));
        for (int32_t j = 0; j < m.nind; ++j) EXPECT_EQ(m.argset[static_cast<std::size_t>(j)], t.i("CSTN", from + j));
        EXPECT_EQ(m.csno, t.i("CSRI", entry)) << "the statement's coefficient entry";
      }
      if (g.kind == "rd") {
        EXPECT_EQ(m.flno, t.i("RDFN", n));
        EXPECT_EQ(m.header, t.s("RDHD", n));
        EXPECT_EQ(m.nwhead, m.header);
        EXPECT_EQ(m.prelrd, "y");
        EXPECT_EQ(m.readno, n);
        EXPECT_EQ(m.lnlen, 0);
        // RDAG: the set run over, or the negated fixed element.
        const int32_t numrd = static_cast<int32_t>(t.strings.at("RDHD").size());
        // Fixed element numbers, 0 where the argument runs over a set. Kind "s" has no argument
        // record to read them from, so zeros stand in.
        const std::vector<int32_t> ieint = m.argknd == "s"
                                               ? std::vector<int32_t>(static_cast<std::size_t>(m.nind), 0)
                                               : recdump::ints(g.recs.at(2), 4, static_cast<std::size_t>(m.nind));
        // Kind "S" lists the sets actually run over as the second run of its argument record. For
        // the other kinds these are the declared sets.
        const std::vector<int32_t> argss = m.argknd == "S"
                                               ? recdump::ints(g.recs.at(2), 4 + 4 * static_cast<std::size_t>(m.nind),
                                                               static_cast<std::size_t>(m.nind))
                                               : m.argset;
        for (int32_t j = 0; j < 7; ++j) {
          const std::size_t u = static_cast<std::size_t>(j);
          // A fixed element takes precedence over the set. PAIRS read with elements 0 and 2 gives
          // 1 for its first argument, set COM, then -2, then 0 for the five unused places.
          const int32_t want = j >= m.nind ? 0 : ieint[u] > 0 ? -ieint[u] : argss[u];
          EXPECT_EQ(t.i("RDAG", n + j * numrd), want) << "argument " << j + 1;
        }
        // The terminal has file number -1 and so no entry in the file tables.
        if (m.flno >= 1) {
          EXPECT_EQ(m.flform, t.s("FLFM", m.flno));
        }
      } else if (g.kind == "wr") {
        EXPECT_EQ(m.flno, t.i("WRFN", n));
        EXPECT_EQ(m.header, t.s("WRHD", n));
        EXPECT_EQ(m.prelrd, "n");
        if (m.flno >= 1) {
          EXPECT_EQ(m.flform, t.s("FLFM", m.flno));
        }
        if (wm) {
          EXPECT_EQ(i32(g.recs[1], 29), m.lnlen) << "the mapping record repeats LNLEN";
        }
      } else {
        EXPECT_EQ(m.lnlen, 0);
        EXPECT_EQ(m.prelrd, "n");
      }
    } else if (g.kind == "fm") {
      // The token records, read back with the programs' own token reader:
      // a formula from BFM to EFM whose left-hand side is the statement's
      // first coefficient entry and whose right-hand side uses exactly the
      // other entries.
      vx::TextArr rec(1000, 4);
      // Counts the four-character pieces gathered from all records of the group. The array above
      // and the call of zpnxpt2 both state a size of 1000, so a longer test formula needs both
      // changed together.
      int32_t nrec = 0;
      for (const std::string& x : g.recs) {
        EXPECT_EQ(i32(x, 8), i32(g.recs[0], 8)) << "every record repeats the total";
        // Joins the pieces across record borders before any token is read, since a token may take
        // several pieces and could be split between two records.
        for (int32_t j = 0; j < i32(x, 12); ++j) rec(++nrec).set(x.substr(16 + 4 * static_cast<std::size_t>(j), 4));
      }
      // The reader below runs up to nrec, so a total that disagrees with the pieces found ends the
      // check here.
      ASSERT_EQ(nrec, i32(g.recs[0], 8));
      std::vector<std::string> ops;
      std::set<int32_t> lhs, rhs;
      bool assigned = false;
      // The step is whatever the reader returns in next, as tokens differ in length. The check of
      // its message comes before next is used, so a reported error cannot steer the loop.
      for (int32_t pos = 1; pos <= nrec;) {
        vx::ftext tktp(2), tkop(6), tkcha(128), e(200);
        int32_t next = 0, tkint = 0, tkoff = 0, tkchal = 0;
        zpnxpt2(0, 1000, rec, pos, nrec, next, tktp, tkint, tkop, tkoff, tkcha, tkchal, e);
        ASSERT_EQ(vx::rtrim(e.view()), "") << "at record " << pos;
        if (tktp.view() == "op") ops.push_back(std::string(vx::rtrim(tkop.view())));
        if (tktp.view() == "op" && vx::rtrim(tkop.view()) == ":=") assigned = true;
        // References before ":=" are the left-hand side and later ones the right. They are kept as
        // sets, so a coefficient used 150 times counts once, as it does in the table entries.
        if (tktp.view() == "rv") (assigned ? rhs : lhs).insert(tkint);
        pos = next;
      }
      // front() and back() below need at least one operator.
      ASSERT_FALSE(ops.empty());
      EXPECT_EQ(ops.front(), "BFM");
      EXPECT_EQ(ops.back(), "EFM");
      EXPECT_EQ(std::count(ops.begin(), ops.end(), "ALL"), std::count(ops.begin(), ops.end(), "EALL"));
      EXPECT_EQ(std::count(ops.begin(), ops.end(), "RSUM"), std::count(ops.begin(), ops.end(), "ESUM"));
      const std::vector<int32_t>& csri = t.ints.at("CSRI");
      const int32_t ncs = ncsr[static_cast<std::size_t>(g.statement - 1)];
      ASSERT_GE(ncs, 1);
      // A set formula (first entry -1) assigns no coefficient.
      const int32_t first = csri[static_cast<std::size_t>(entry - 1)];
      EXPECT_EQ(lhs, first == -1 ? std::set<int32_t>{} : std::set<int32_t>{first});
      // entry counts from 1, so begin() + entry is already the second entry. With entry 1 and ncs
      // 2 the range holds just that one; with ncs 1 it is empty.
      EXPECT_EQ(rhs, std::set<int32_t>(csri.begin() + entry, csri.begin() + entry - 1 + ncs));
    }
  }
}

TEST(axgen_groups, TinyModelGroupsFieldByField) {
  const axgen::model model = axgen::tiny_model();
  const axt_tables t(model.axt().bytes);
  const std::vector<group> g = parse_groups(model.axs().bytes, t);
  // Later lines index up to g[5], so a wrong count must end the test.
  ASSERT_EQ(g.size(), 6u);  // 2 sets, a subset, a read, a formula, a write

  // The sets: COM fixed, TRAD = COM - 'svces'.
  struct set_case {
    int32_t n, szub;
    const char *name, *szst, *elst, *iscomp;
  };
  // Both sets have three as szub. They differ in the letters: TRAD is given by an expression,
  // which shows as "E" in the element letter and "e" at offset 61.
  for (const set_case& c : {set_case{1, 3, "COM", "f", "f", " "}, set_case{2, 3, "TRAD", "f", "E", "e"}}) {
    const std::string& d = g[static_cast<std::size_t>(c.n - 1)].recs.at(1);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(g[static_cast<std::size_t>(c.n - 1)].recs[0], std::string("    st"));
    EXPECT_EQ(i32(d, 4), c.n);
    EXPECT_EQ(text(d, 8, 12), c.name);
    EXPECT_EQ(i32(d, 20), c.szub);
    EXPECT_EQ(d.substr(24, 3), std::string("n") + c.szst + c.elst);
    EXPECT_EQ(recdump::ints(d, 27, 1), std::vector<int32_t>{0});
    EXPECT_EQ(d.substr(31, 4), "    ");
    EXPECT_EQ(recdump::ints(d, 35, 5), std::vector<int32_t>(5, 0));
    EXPECT_EQ(d.substr(55, 7), std::string("      ") + c.iscomp);
    // The three integers are the operand of a set copied from another, the flag subset and the big
    // set of a condition set. All are 0, as neither set is of those kinds.
    EXPECT_EQ(recdump::ints(d, 62, 3), std::vector<int32_t>(3, 0));
    EXPECT_EQ(d.substr(74, 1), "n");
  }
  EXPECT_EQ(
      g[2].recs[1],
      std::string(
          recdump::rec().t("    ").i(1).i(2).i(1).t("e").i(0).t("    ").t("TRAD        ").t("COM         ").t("n")));

  const main_fields rd = parse_main(g[3].recs.at(1));
  EXPECT_EQ(g[3].recs.size(), 2u);
  EXPECT_EQ(g[3].recs[0], std::string(recdump::rec().t("    rd").i(8)));
  EXPECT_EQ(rd.argknd, "s");
  EXPECT_EQ(rd.csno, 1);
  EXPECT_EQ(rd.argset, std::vector<int32_t>{1});
  EXPECT_EQ(rd.flno, 1);
  // Several fields are joined into one comparison; the bar marks where a trimmed name ends, so
  // text cannot slip unnoticed from one name into the next.
  EXPECT_EQ(rd.flform + rd.header + "|" + rd.nwhead, "hFLOW|FLOW");
  EXPECT_EQ(rd.cstp + rd.cvname + "|" + rd.prelrd + rd.txoo + rd.sepch, "rFLOW|yrow,");
  EXPECT_EQ(rd.readno, 1);
  EXPECT_EQ(rd.csiufm + rd.ifhex, "nn");

  // (ALL,c,TRAD) TFLOW(c) := FLOW(c)
  EXPECT_EQ(g[4].recs, std::vector<std::string>{recdump::rec().t("    ").i(1).i(11).i(11).t(
                           "OBFMOALLI1  S2  C2  I1  O:= C1  I1  XEALOEFM")});

  // Tag, main record and long name; kind "s" adds no argument record.
  ASSERT_EQ(g[5].recs.size(), 3u);
  EXPECT_EQ(g[5].recs[0], std::string(recdump::rec().t("    wr").i(10)));
  const main_fields wr = parse_main(g[5].recs[1]);
  EXPECT_EQ(wr.csno, 2);
  EXPECT_EQ(wr.argset, std::vector<int32_t>{2});
  EXPECT_EQ(wr.flno, 2);
  EXPECT_EQ(wr.header + wr.cvname + wr.prelrd, "TFLWTFLOWn");
  EXPECT_EQ(wr.readno, 0);
  EXPECT_EQ(wr.lnlen, 0);
  EXPECT_EQ(g[5].recs[2], "    ") << "no long name given";

  expect_agrees_with_tables(model);
}

// The tiny model with a statement of every other shape at its end.
axgen::description tiny_all_shapes() {
  // Adds to the tiny description in a fixed order. The numbers of the new sets, coefficients and
  // files and the positions in the next test's table follow from that order, so a new statement
  // belongs at the end or the expectations must move with it.
  axgen::description d = axgen::tiny_description();
  const int32_t in = 1, out = 2, com = 1, trad = 2, flow = 1;
  const int32_t text_out = d.file({.lname = "textout", .type = "new", .form = "t", .too = "col", .sep = " "});
  // Two argument sets, so that one can be fixed while the other runs over its set. Main records of
  // this coefficient have 154 + 4 * 2 = 162 bytes.
  const int32_t pairs = d.coefficient({.name = "PAIRS", .label = "Pairs", .sets = {com, com}});
  const int32_t map = d.coefficient({.name = "MAPC", .sets = {com}, .type = "i"});
  const int32_t year =
      d.set({.name = "YEAR", .szub = 4, .type = "i", .iscn = 0, .iecn = 0, .isin = 1, .iein = 4, .stem = "y"});
  // Covers positions 2 to 3 of YEAR's 1 to 4, which makes it a proper part of the set it is
  // declared a subset of.
  const int32_t year2 = d.set({.name = "YEAR2", .szub = 2, .type = "i", .isin = 2, .iein = 3, .stem = "y"});
  d.subset({.small = year2, .big = year, .kind = "i"});
  const int32_t rest = d.set({.name = "REST", .szub = 1, .elst = "u"});
  // REST is COM without TRAD. One link in the chain makes the record 40 + 4 = 44 bytes.
  d.subset({.small = rest, .big = com, .kind = "C", .without = trad, .chain = {1}});
  d.subset({.small = trad, .big = com, .enfn = in, .enhd = "TNUM"});
  d.set({.name = "COM2", .szub = 3, .elst = "=", .opno1 = com});
  d.set({.name = "REG", .szub = 5, .elhd = "REG", .elfn = in});
  d.read({.coef = pairs, .file = in, .header = "PAIR", .args = {.ieint = {0, 2}}, .ifhex = "y"});
  // Runs over TRAD where COM is declared, which calls for the longer argument record of kind "S".
  // File -1 is the terminal, so no header is given.
  d.read({.coef = pairs, .file = -1, .args = {.argss = {trad, com}, .nssmap = {1, 0}, .mpsk = {1}}});
  d.display({.coef = pairs, .args = {.ieint = {3, 0}}});
  d.display(flow);
  d.write({.coef = pairs,
           .file = text_out,
           .header = "PR",
           .longname = "Pairs over traded",
           .args = {.argss = {trad, com}, .nssmap = {1, 0}, .mpsk = {1}}});
  // The special long name is stored as ordinary text of 20 characters, hence a record of 24 bytes.
  d.write({.coef = flow, .file = out, .header = "FLB", .longname = std::string(axgen::blank_long_name)});
  d.write({.coef = map, .file = out, .header = "MAPC", .mapping = "MAPC", .mpdom = com, .mpcod = trad});
  d.write({.coef = map,
           .file = out,
           .header = "MAPX",
           .args = {.ieint = {1}},
           .mapping = "MAPX",
           .mpdom = com,
           .mpcod = trad});
  // No coefficient takes part, so the main record lists no sets and shrinks to 154 bytes.
  d.write({.file = out, .header = "SCOM", .set = com});
  d.transfer({.from = in, .to = out, .header = std::string(axgen::transfer_unread)});
  // The negated file number is written to the record and to TRF2 as it is.
  d.transfer({.from = in, .to = -in, .header = "XTRA", .ifexists = "y"});
  return d;
}

TEST(axgen_groups, EveryShapeHasItsRecords) {
  const axgen::model model = tiny_all_shapes().build();
  const axt_tables t(model.axt().bytes);
  const std::vector<group> g = parse_groups(model.axs().bytes, t);
  // The groups after tiny's six, in order: the tag's code and the record
  // lengths.
  struct shape {
    const char* what;
    std::string actp;
    std::vector<std::size_t> sizes;
  };
  // Lengths follow from the layouts: main records have 154, 158 or 162 bytes for no, one or two
  // sets; a fixed element adds 8 + 4 per argument, so 12 or 16; a run over a subset adds 12 + 24 +
  // 4 = 40.
  const std::vector<shape> want = {
      {"intertemporal set", "st", {6, 75}},
      {"intertemporal set", "st", {6, 75}},
      {"intertemporal subset", "ss", {6, 42}},
      {"set of unknown names", "st", {6, 75}},
      {"complement, chain of one", "ss", {6, 44}},
      {"subset by numbers", "ss", {6, 50}},
      {"copy of a set", "st", {6, 75}},
      {"names read", "st", {6, 75}},
      {"read, one fixed element", "rd", {10, 162, 16}},
      {"read over a subset", "rd", {10, 162, 40}},
      {"display, one fixed element", "ds", {10, 162, 16}},
      {"display of the whole", "ds", {10, 158}},
      {"write over a subset", "wr", {10, 162, 4 + 17, 40}},
      {"write, blank long name", "wr", {10, 158, 24}},
      {"write of a mapping", "wm", {10, 33, 158, 4}},
      {"write of a mapping, fixed element", "wm", {10, 33, 158, 4, 12}},
      {"write of a set's elements", "wr", {10, 154, 4}},
      {"transfer of the unread", "tr", {6, 17}},
      {"transfer to the update", "tr", {6, 17}},
  };
  // The loop and the lookups below index by position after the first six groups, so the count has
  // to be right first.
  ASSERT_EQ(g.size(), 6 + want.size());
  for (std::size_t j = 0; j < want.size(); ++j) {
    const group& x = g[6 + j];
    SCOPED_TRACE(want[j].what);
    EXPECT_EQ(x.recs.at(0).substr(4, 2), want[j].actp);
    std::vector<std::size_t> sizes;
    for (const std::string& r : x.recs) sizes.push_back(r.size());
    EXPECT_EQ(sizes, want[j].sizes);
  }
  // Uses the same index as the table above: at(8) is the read with one fixed element. Index 0 of
  // the result is the tag.
  auto at = [&](std::size_t j) -> const std::vector<std::string>& { return g[6 + j].recs; };
  // Set letters: intertemporal names, unknown, a copy, names read.
  EXPECT_EQ(at(0)[1].substr(24, 3), "ifi");
  EXPECT_EQ(text(at(0)[1], 55, 6), "y");
  // First and last position of the intertemporal set, as given by isin and iein.
  EXPECT_EQ(recdump::ints(at(0)[1], 35, 2), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(at(3)[1].substr(24, 3), "nfu");
  EXPECT_EQ(at(6)[1].substr(24, 3) + at(6)[1].substr(61, 1), "nf==");
  // The copied set is named by its number, 1 for COM.
  EXPECT_EQ(i32(at(6)[1], 62), 1);
  EXPECT_EQ(at(7)[1].substr(24, 3), "ner");
  // The comparison with the tables does not look at this byte for the 42-byte form, so it is
  // checked here.
  EXPECT_EQ(at(2)[1].substr(16, 1), "i") << "the small set's letter";
  EXPECT_EQ(recdump::ints(at(4)[1], 4, 4), (std::vector<int32_t>{1, 2, 1, 1})) << "A, B, K, chain";
  // Argument records.
  EXPECT_EQ(recdump::ints(at(8)[2], 4), (std::vector<int32_t>{0, 2, 0}));
  EXPECT_EQ(parse_main(at(8)[1]).ifhex, "y");
  // Two fixed elements (none), the sets run over (2, 1), which arguments need a map (1, 0), the
  // length of the map list (1), its one entry (1) and a closing 0.
  EXPECT_EQ(recdump::ints(at(9)[2], 4), (std::vector<int32_t>{0, 0, 2, 1, 1, 0, 1, 1, 0}));
  const main_fields terminal = parse_main(at(9)[1]);
  EXPECT_EQ(terminal.flno, -1);
  EXPECT_EQ(terminal.flform, "t");
  EXPECT_EQ(terminal.argknd, "S");
  const main_fields text_write = parse_main(at(12)[1]);
  EXPECT_EQ(text_write.txoo + text_write.flform, "colt") << "the file's own order";
  EXPECT_EQ(at(12)[2], "    Pairs over traded");
  EXPECT_EQ(at(13)[2], "     % Blank long name %");
  // The 20 characters include the leading blank; the record's four leading bytes are not counted.
  EXPECT_EQ(parse_main(at(13)[1]).lnlen, 20);
  // The mapping record: style, coefficient, name, domain, codomain, LNLEN.
  EXPECT_EQ(at(14)[1], std::string(recdump::rec().t("    c").i(4).t("MAPC        ").i(1).i(2).i(0)));
  EXPECT_EQ(parse_main(at(14)[2]).csno, 4);
  const main_fields set_write = parse_main(at(16)[1]);
  // With -1 in place of a coefficient number, the name field carries the set's name and the type
  // letter is "s".
  EXPECT_EQ(set_write.csno, -1);
  EXPECT_EQ(set_write.cstp + set_write.cvname, "sCOM");
  EXPECT_EQ(set_write.nind, 0);
  EXPECT_EQ(at(17)[1], std::string(recdump::rec().t("     % r").i(1).i(2).t("n")));
  EXPECT_EQ(at(18)[1], std::string(recdump::rec().t("    XTRA").i(1).i(-1).t("y")));

  expect_agrees_with_tables(model);
}

TEST(axgen_groups, PilvastuGroupsAgreeWithItsTables) {
  const axgen::model model = axgen::pilvastu_model();
  expect_agrees_with_tables(model);

  const axt_tables t(model.axt().bytes);
  const std::vector<std::string>& names = t.strings.at("STNM");
  const std::vector<std::string>& elst = t.strings.at("ELST");
  ASSERT_EQ(names.size(), elst.size());
  for (std::size_t s = 0; s < names.size(); ++s) {
    SCOPED_TRACE(names[s]);
    // NTSE above 0 marks a set given by an expression. REG is tested first because its elements
    // are read from a file, whatever NTSE says.
    const bool expr = t.i("NTSE", static_cast<int32_t>(s + 1)) > 0;
    EXPECT_EQ(elst[s], names[s] == "REG" ? "r" : expr ? "E" : "f");
  }
}

// drabe_kint: condition sets, SUBSETs of kind "f", set formulas and
// statements with no record group among the others.
TEST(axgen_groups, DrabeKintGroupsAgreeWithItsTables) {
  const axgen::model model = axgen::drabe_kint_model();
  expect_agrees_with_tables(model);

  const axt_tables t(model.axt().bytes);
  const std::vector<std::string>& igtp = t.strings.at("IGTP");
  ASSERT_EQ(igtp.size(), 169u);
  // Placeholders: no group, table number 0; the prelude counts only the
  // statements that have a group.
  int32_t placeholders = 0;
  for (std::size_t k = 0; k < igtp.size(); ++k)
    if (igtp[k] == "cs") {
      ++placeholders;
      EXPECT_EQ(t.i("IGTN", static_cast<int32_t>(k + 1)), 0);
    }
  // The 4 covers the statements that have no group and are not placeholders either.
  EXPECT_EQ(static_cast<std::size_t>(placeholders) + model.groups.size() + 4, igtp.size());
  // The condition sets pick from sets 3 and 8.
  const std::vector<std::string>& names = t.strings.at("STNM");
  const std::vector<std::string>& elst = t.strings.at("ELST");
  // Set numbers count from 1 and the vectors from 0, hence s - 1.
  for (const int32_t s : {11, 12, 17, 18}) EXPECT_EQ(elst[static_cast<std::size_t>(s - 1)], "F") << names[s - 1];
  // A set formula's group: BFM, the assignment of its condition's
  // coefficient, EFM.
  axgen::description d = axgen::drabe_kint_description();
  const axgen::statement_group g = d.group_of(24);
  ASSERT_EQ(g.records.size(), 1u);
  // The first 16 bytes are the record's head: four blanks, records left, total and count. The rest
  // is four pieces of four characters each.
  EXPECT_EQ(g.records[0].substr(16), "OBFMO:= C1  OEFM");
  // A statement number already taken cannot be filled to.
  EXPECT_THROW(d.fill_to(24), std::invalid_argument);
}

// tunderal: two zero-divide default statements, with no record group, no
// table number and DEFSHR as their one coefficient entry.
TEST(axgen_groups, TunderalGroupsAgreeWithItsTables) {
  const axgen::model model = axgen::tunderal_model();
  expect_agrees_with_tables(model);

  const axt_tables t(model.axt().bytes);
  const std::vector<std::string>& igtp = t.strings.at("IGTP");
  ASSERT_EQ(igtp.size(), 110u);
  // The other 30 of the 110 statements have no records of their own.
  EXPECT_EQ(model.groups.size(), 80u);
  std::vector<int32_t> zd;
  int32_t entry = 0;  // CSRI entries before statement k
  for (int32_t k = 1; k <= 110; ++k) {
    if (igtp[static_cast<std::size_t>(k - 1)] == "zd") {
      zd.push_back(k);
      EXPECT_EQ(t.i("IGTN", k), 0);
      ASSERT_EQ(t.i("NCSR", k), 1);
      // entry holds the entries of the earlier statements, so this statement's first one is at
      // entry + 1. Its own count is added only after the check, at the end of the pass.
      EXPECT_EQ(t.i("CSRI", entry + 1), 3);
    }
    entry += t.i("NCSR", k);
  }
  EXPECT_EQ(zd, (std::vector<int32_t>{46, 81}));
}

TEST(axgen_groups, LongFormulaSpansRecords) {
  // 150 terms of two records each, 149 operators and the nine records of
  // the frame: 458 records, in two records of the array.
  axgen::description d = axgen::tiny_description();
  std::string text = "(all,c,TRAD) TFLOW(c) = FLOW(c)";
  // Starts at 1 because the text already holds the first term; 149 more make 150.
  for (int k = 1; k < 150; ++k) text += " + FLOW(c)";
  d.formula(2, {1}, 13, text);
  const axgen::model model = d.build();
  expect_agrees_with_tables(model);
  const axt_tables t(model.axt().bytes);
  const std::vector<group> groups = parse_groups(model.axs().bytes, t);
  // The formula was added last, so its group is the last one.
  const group& g = groups.back();
  ASSERT_EQ(g.recs.size(), 2u);
  // The total of 458 is repeated in both records while the records-left count falls from 2 to 1.
  // The first is filled with 255 pieces and the second takes the remaining 203.
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(i32(g.recs[k], 4), 2 - k);
    EXPECT_EQ(i32(g.recs[k], 8), 9 + 150 * 2 + 149);
    EXPECT_EQ(i32(g.recs[k], 12), k == 0 ? 255 : 9 + 150 * 2 + 149 - 255);
  }
}

TEST(axgen_groups, ListingShowsTheGroups) {
  std::ostringstream o;
  axgen::dump_axs(o, axgen::tiny_model().axs().bytes);
  const std::string s = o.str();
  // Looks for pieces of the listing anywhere in it, without checking their order. On a failure the
  // whole listing is printed with the piece that was not found.
  for (const char* line : {"lead \"BCBC\"", "  group 1: st\n    set 1 \"COM\" szub 3 type \"n\" szst \"f\" elst \"f\"",
                           "  group 3: ss\n    subset 1: 2 \"TRAD\" in 1 \"COM\" kind \"e\"",
                           "  group 4: rd statement 8\n    main: argknd \"s\" object 1 sets (1) file 1",
                           "  group 5: token records (11) \"OBFM\" \"OALL\" \"I1  \" \"S2  \" \"C2  \" \"I1  \" \"O:= "
                           "\" \"C1  \" \"I1  \" \"XEAL\" \"OEFM\"\n",
                           "  group 6: wr statement 10\n", "    long name \"\"\n"})
    EXPECT_NE(s.find(line), std::string::npos) << line << "\n" << s;
  // The phrase must be absent, so this check would pass unnoticed if the listing's wording for it
  // were changed.
  EXPECT_EQ(s.find("not of the layout"), std::string::npos) << s;
}

}  // namespace
