/*
 * Checks the statement record readers against hand-built records. Each case lays its records out
 * as payload strings, which recdump::frame and unit_on turn into a unit that a reader takes
 * through a record_source; the result is compared with an expected structure. A TRANSFER group
 * follows every successful group, so a reader that takes one record too many or too few fails on
 * what comes next. The failure tests shorten or alter the same payloads and look at the messages
 * and at the refusal itself. The readers and the tests share vxbas1::st, which holds the last lead
 * field and the internal error flag; the tests that provoke internal errors reset that flag for
 * each case.
 */
#include "statements/statement_records.h"

#include <functional>
#include <string>
#include <vector>

#include "recdump.h"
#include "run_frame/vxbas1.h"

namespace {

using recdump::rec;
using vx::runs::read_report;

std::string records_c1(char c) { return std::string(1, c); }

// ---- READ, WRITE and DISPLAY groups, built field by field ----

// A main record whose fields all differ, from a few choices.
vx::main_record main_of(char argknd, int32_t csno, const std::vector<int32_t>& argset, int32_t lnlen) {
  // FLNO, NWFLNO and READNO are CSNO plus 100, 200 and 300, so a reader that swaps two of them or
  // reads at a shifted offset gives a visibly wrong number. For CSNO 5 they are 105, 205 and 305.
  vx::main_record m;
  m.argknd = argknd;
  m.csno = csno;
  m.nind = static_cast<int32_t>(argset.size());
  // ARGSET counts from 1 while the vector counts from 0, hence the shift. NIND is taken from the
  // vector's size, so the count and the list agree here; a test that wants them to disagree has to
  // patch the payload afterwards.
  for (std::size_t i = 0; i < argset.size(); ++i) m.argset(static_cast<int64_t>(i + 1)) = argset[i];
  m.flno = csno + 100;
  m.nwflno = csno + 200;
  m.flform = 'h';
  m.header = "H" + std::to_string(csno);
  m.nwhead = "N" + std::to_string(csno);
  m.lnlen = lnlen;
  m.cstp = 'r';
  m.csow = 0;
  m.cvname = "COEF" + std::to_string(csno) + "_name";
  m.updmod = 7;  // any nonzero value is true
  m.prelrd = 'y';
  m.txoo = "sso";
  m.sepch = ',';
  m.readno = csno + 300;
  m.csiufm = 'n';
  m.cmtxt = "comment of " + std::to_string(csno) + " running on to the end of its eighty characters ....";
  m.unused = 'u';
  m.isvc = -1;
  m.ifhex = 'y';
  return m;
}

// Lays the main record out from the structure's own fixed-width texts, so short values such as the
// header "H5" go out at the full width of their field. The order of the calls is the layout
// itself: moving one shifts every later offset. Logical fields are written as the raw integers
// held in the structure, not as 0 or 1.
std::string main_payload(const vx::main_record& m) {
  rec r;
  r.t("MAIN").t(records_c1(m.argknd)).i(m.csno).i(m.nind);
  // The list has no fixed size in the record: it takes 4 bytes for each of NIND entries, and all
  // the fields after it move by that much.
  for (int32_t i = 1; i <= m.nind; ++i) r.i(m.argset(i));
  r.i(m.flno).i(m.nwflno).t(records_c1(m.flform)).t(m.header).t(m.nwhead).i(m.lnlen).t(records_c1(m.cstp)).i(m.csow);
  r.t(m.cvname)
      .i(m.updmod)
      .t(records_c1(m.prelrd))
      .t(m.txoo)
      .t(records_c1(m.sepch))
      .i(m.readno)
      .t(records_c1(m.csiufm))
      .t(m.cmtxt);
  r.t(records_c1(m.unused)).i(m.isvc).t(records_c1(m.ifhex));
  return r;
}

// Holds the argument record's lists as they are to be written. IEINT, and for kind 'S' also ARGSS
// and NSSMAP, must have as many entries as the main record's ARGSET, because no separate count is
// written for them; only MPSK gets a count of its own.
struct args_in {
  std::vector<int32_t> ieint, argss, nssmap, mpsk;
  int32_t flag = 0;
};

// Keeps the written records and the expected result side by side, both filled by rwd from the same
// arguments. The count leaves out the EXS tag, since that tag is read before the group reader is
// called.
struct group_case {
  std::string name;
  std::vector<std::string> records;  // the group, after an EXS tag "3t" when exs
  bool exs = false;
  int32_t count = 0;  // records of the group
  vx::rwd_group want;
};

// The group of a statement as the record writers lay it out, and what the
// reader must give for it.
group_case rwd(std::string name, std::string actp, int32_t k, vx::main_record m, std::string long_text,
               const args_in& a, int32_t count, bool exs = false) {
  // The action code and the argument kind pick the records, in the order tag, mapping, main, long
  // name, arguments. "wm" with kind 'S' gives all five, while "rd" with kind 's' gives only the
  // tag and the main record.
  group_case g{std::move(name), {}, exs, count, {}};
  vx::rwd_group& w = g.want;
  if (exs) g.records.push_back(rec().t("EXS ").t("3t"));
  g.records.push_back(rec().t("TAG ").t(actp).i(k));
  w.tag.actp = actp;
  w.tag.k = k;
  if (actp == "wm") {
    // The mapping record is 4 + 1 + 4 + 12 + 4 + 4 + 4 = 33 bytes. Its closing LNLEN has no
    // counterpart in the expected mapping, which holds only the five fields set below.
    g.records.push_back(
        rec().t("MAPR").t("c").i(m.csno + 1).t(vx::padded("MAP" + std::to_string(k), 12)).i(k + 1).i(k + 2).i(m.lnlen));
    w.has_mapping = 1;
    w.mapping.mpstyl = 'c';
    w.mapping.csno = m.csno + 1;
    w.mapping.mpname = "MAP" + std::to_string(k);
    w.mapping.mpdom = k + 1;
    w.mapping.mpcod = k + 2;
  }
  g.records.push_back(main_payload(m));
  w.main = m;
  // The three logical fields are expected as 0 or 1 whatever nonzero integer was written: UPDMOD 7
  // and ISVC -1 must both come back as 1.
  w.main.csow = m.csow != 0;
  w.main.updmod = m.updmod != 0;
  w.main.isvc = m.isvc != 0;
  // The long name record belongs to "wr" and "wm" alone and is there even when the text is empty.
  // For "rd" and "ds" a nonzero LNLEN in the main record brings no such record with it.
  if (actp == "wr" || actp == "wm") {
    g.records.push_back(rec().t("LONG").t(long_text));
    w.has_long_name = 1;
    w.long_name = long_text;
  }
  // Kind 's' has no argument record. Kind 'c' writes only IEINT and the flag, and kind 'S' puts
  // ARGSS, NSSMAP and the counted MPSK list between the two. With NIND 0 the record still exists,
  // so the reader must not skip it.
  if (m.argknd == 'c' || m.argknd == 'S') {
    rec r;
    r.t("ARGS");
    for (int32_t v : a.ieint) r.i(v);
    if (m.argknd == 'S') {
      for (int32_t v : a.argss) r.i(v);
      for (int32_t v : a.nssmap) r.i(v);
      r.i(static_cast<int32_t>(a.mpsk.size()));
      for (int32_t v : a.mpsk) r.i(v);
    }
    r.i(a.flag);
    g.records.push_back(r);
    w.has_arguments = 1;
    for (std::size_t i = 0; i < a.ieint.size(); ++i) w.args.ieint(static_cast<int64_t>(i + 1)) = a.ieint[i];
    if (m.argknd == 'S') {
      for (std::size_t i = 0; i < a.argss.size(); ++i) w.args.argss(static_cast<int64_t>(i + 1)) = a.argss[i];
      for (std::size_t i = 0; i < a.nssmap.size(); ++i) w.args.nssmap(static_cast<int64_t>(i + 1)) = a.nssmap[i];
      w.args.nmpsk = static_cast<int32_t>(a.mpsk.size());
      // At most 60 MPSK entries are expected back, while NMPSK keeps the number written. With 61
      // entries the last one, 1060, has to be passed over: taken for the flag that follows, it
      // would turn the expected 0 into 1.
      for (std::size_t i = 0; i < a.mpsk.size() && i < 60; ++i) w.args.mpsk(static_cast<int64_t>(i + 1)) = a.mpsk[i];
    }
    // Any nonzero flag is expected as 1, so the 5 written by the "wr c" case comes back as 1.
    w.args.flag = a.flag != 0;
  }
  w.records = count;
  return g;
}

// Compares all N places rather than just the filled ones, so entries beyond the count in the
// record must still hold the values of a fresh structure.
template <int64_t N>
void same_list(const vx::FixArr1<int32_t, N>& got, const vx::FixArr1<int32_t, N>& want, const char* what) {
  for (int64_t i = 1; i <= N; ++i) EXPECT_EQ(got(i), want(i)) << what << "(" << i << ")";
}

// Compares the parts of absent records as well. For a group without a mapping or arguments the
// expected side was never filled, so the reader must leave those members as a new rwd_group has
// them.
void same(const vx::rwd_group& g, const vx::rwd_group& w) {
  EXPECT_EQ(g.tag.actp.view(), w.tag.actp.view());
  EXPECT_EQ(g.tag.k, w.tag.k);
  EXPECT_EQ(g.has_mapping, w.has_mapping);
  EXPECT_EQ(g.mapping.mpstyl, w.mapping.mpstyl);
  EXPECT_EQ(g.mapping.csno, w.mapping.csno);
  EXPECT_EQ(g.mapping.mpname.view(), w.mapping.mpname.view());
  EXPECT_EQ(g.mapping.mpdom, w.mapping.mpdom);
  EXPECT_EQ(g.mapping.mpcod, w.mapping.mpcod);
  const vx::main_record &a = g.main, &b = w.main;
  EXPECT_EQ(a.argknd, b.argknd);
  EXPECT_EQ(a.csno, b.csno);
  EXPECT_EQ(a.nind, b.nind);
  same_list(a.argset, b.argset, "ARGSET");
  EXPECT_EQ(a.flno, b.flno);
  EXPECT_EQ(a.nwflno, b.nwflno);
  EXPECT_EQ(a.flform, b.flform);
  EXPECT_EQ(a.header.view(), b.header.view());
  EXPECT_EQ(a.nwhead.view(), b.nwhead.view());
  EXPECT_EQ(a.lnlen, b.lnlen);
  EXPECT_EQ(a.cstp, b.cstp);
  EXPECT_EQ(a.csow, b.csow);
  EXPECT_EQ(a.cvname.view(), b.cvname.view());
  EXPECT_EQ(a.updmod, b.updmod);
  EXPECT_EQ(a.prelrd, b.prelrd);
  EXPECT_EQ(a.txoo.view(), b.txoo.view());
  EXPECT_EQ(a.sepch, b.sepch);
  EXPECT_EQ(a.readno, b.readno);
  EXPECT_EQ(a.csiufm, b.csiufm);
  EXPECT_EQ(a.cmtxt.view(), b.cmtxt.view());
  EXPECT_EQ(a.unused, b.unused);
  EXPECT_EQ(a.isvc, b.isvc);
  EXPECT_EQ(a.ifhex, b.ifhex);
  EXPECT_EQ(g.has_long_name, w.has_long_name);
  EXPECT_EQ(g.long_name.view(), w.long_name.view());
  EXPECT_EQ(g.has_arguments, w.has_arguments);
  same_list(g.args.ieint, w.args.ieint, "IEINT");
  same_list(g.args.argss, w.args.argss, "ARGSS");
  same_list(g.args.nssmap, w.args.nssmap, "NSSMAP");
  EXPECT_EQ(g.args.nmpsk, w.args.nmpsk);
  same_list(g.args.mpsk, w.args.mpsk, "MPSK");
  EXPECT_EQ(g.args.flag, w.args.flag);
  EXPECT_EQ(g.records, w.records);
}

// The group that follows every case: a TRANSFER, read after the case.
const std::vector<std::string> next_group = {rec().t("NEXT").t("tr"), rec().t("NEXT").t(" % w").i(8).i(-8).t("n")};

// Succeeds only if the reader before it stopped exactly at the end of its group. Both records
// carry the lead "NEXT" instead of the usual "TAG " and "TRR ", so the readers must accept them
// without insisting on a particular lead field.
void next_group_follows(const vx::record_source& src, vx::fstr errmes) {
  vx::ftext actp{2};
  ASSERT_TRUE(vx::read_tag(src, actp, errmes));
  EXPECT_EQ(actp.view(), "tr");
  vx::transfer_record t;
  ASSERT_TRUE(vx::read_transfer_record(src, t, errmes));
  EXPECT_EQ(t.trhead.view(), " % w");
  EXPECT_EQ(t.fln1, 8);
  EXPECT_EQ(t.fln2, -8);
  EXPECT_EQ(t.ifheaderexists, 'n');
}

// Takes the records by value, so the case's own list stays as it was and its last record can still
// be looked up after the read.
std::vector<std::string> then_next(std::vector<std::string> records) {
  records.insert(records.end(), next_group.begin(), next_group.end());
  return records;
}

struct Records : recdump::files {};

// The test's layout of the main record against the field offsets with
// o = 13 + 4N, so that the cases below are written as the writers lay out.
TEST_F(Records, TheMainRecordLayoutOfTheCases) {
  // Takes both ends of the NIND range and a value between them. For 3 entries o is 25, the record
  // is 166 bytes long and READNO stands at offset 75.
  for (int32_t n : {0, 3, 7}) {
    const vx::main_record m = main_of('S', 9, std::vector<int32_t>(static_cast<std::size_t>(n), 4), 20);
    const std::string p = main_payload(m);
    const std::size_t o = 13 + 4 * static_cast<std::size_t>(n);
    ASSERT_EQ(p.size(), 154 + 4 * static_cast<std::size_t>(n));
    // NIND stands at offset 9, after the 4-byte lead, the one-character kind and the 4-byte CSNO.
    // The test of refused counts overwrites the same four bytes.
    EXPECT_EQ(recdump::i32(p, 9), n);
    EXPECT_EQ(recdump::i32(p, o), m.flno);
    EXPECT_EQ(recdump::i32(p, o + 17), 20);
    EXPECT_EQ(p.substr(o + 26, 15), m.cvname.view());
    EXPECT_EQ(recdump::i32(p, o + 50), m.readno);
    EXPECT_EQ(p.substr(o + 55, 80), m.cmtxt.view());
    EXPECT_EQ(recdump::i32(p, o + 136), -1);
    EXPECT_EQ(p[o + 140], 'y');
  }
}

TEST_F(Records, ReadWriteAndDisplayGroupsAreReadFieldForField) {
  // One entry more than the 60 that are kept, with values from 1000 to 1060 so that each place can
  // be told from the others.
  std::vector<int32_t> mpsk61(61);
  for (std::size_t i = 0; i < mpsk61.size(); ++i) mpsk61[i] = static_cast<int32_t>(i) + 1000;
  const std::string lname = "Long name of the coefficient";
  const std::vector<group_case> cases = {
      rwd("rd s", "rd", 11, main_of('s', 5, {2, 3}, 0), "", {}, 2),
      rwd("rd s lnlen", "rd", 12, main_of('s', 6, {1}, 9), "", {}, 2),
      rwd("wr c", "wr", 13, main_of('c', 7, {1, 2, 3}, 28), lname, {{0, 4, 0}, {}, {}, {}, 5}, 4),
      rwd("wr blank long name", "wr", 14, main_of('s', 8, {1}, 20), " % Blank long name %", {}, 3),
      rwd("wr no long name", "wr", 15, main_of('s', 9, {}, 0), "", {}, 3),
      rwd("wm s", "wm", 16, main_of('s', 10, {2}, 4), "Map!", {}, 4),
      rwd("wm c", "wm", 17, main_of('c', 11, {2, 5}, 0), "", {{0, 3}, {}, {}, {}, 0}, 5),
      rwd("wm S NMPSK 2", "wm", 18, main_of('S', 12, {2, 5}, 70), std::string(70, 'L'),
          {{0, 0}, {7, 8}, {1, -1}, {21, 22}, 1}, 5),
      rwd("ds NIND 0", "ds", 19, main_of('c', -13, {}, 33), "", {{}, {}, {}, {}, 0}, 3),
      rwd("ds S NIND 0", "ds", 20, main_of('S', 14, {}, 0), "", {{}, {}, {}, {}, 1}, 3),
      rwd("rd S NMPSK 61", "rd", 21, main_of('S', 15, {1, 2, 3, 4, 5, 6, 7}, 0), "",
          {{0, 0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 7}, {61, 0, 0, 0, 0, 0, 0}, mpsk61, 0}, 3),
      rwd("exs 3t ds", "ds", 22, main_of('s', 16, {3}, 5), "", {}, 2, true),
      rwd("exs 3t wr S", "wr", 23, main_of('S', 17, {3, 4}, 4), "Name", {{0, 2}, {9, 4}, {2, 0}, {5, 6}, 0}, 4, true),
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e = "";
    const int32_t u = unit_on(recdump::frame(then_next(c.records)));
    const vx::record_source src{u, read_report::own, "ZGSCRS"};
    // The EXS tag has only a code and no statement number, so it is read with read_tag first. The
    // group reader then starts at the group's own three-field tag.
    if (c.exs) {
      vx::ftext actp{2};
      ASSERT_TRUE(vx::read_tag(src, actp, e));
      EXPECT_EQ(actp.view(), "3t");
    }
    vx::rwd_group g;
    ASSERT_TRUE(vx::read_rwd_group(src, g, e)) << err();
    EXPECT_EQ(g.records, c.count);
    same(g, c.want);
    // The shared lead field must be left holding that of the group's last record: "MAIN" for a
    // plain read, "LONG" for a write of kind 's', "ARGS" when arguments close the group.
    EXPECT_EQ(vxbas1::st.tfilpb.str(), c.records.back().substr(0, 4));
    next_group_follows(src, e);
    EXPECT_EQ(err(), "");
  }
}

// ---- SET, SUBSET and TRANSFER groups ----

struct set_in {
  int32_t n1;
  std::string stnm;
  int32_t szub0;
  char type, szst, elst;
  int32_t stelfn;
  std::string stelhd;
  int32_t isin, iein, szcn, iscn, iecn;
  std::string istem;
  char iscomp;
  int32_t opno1, opno2, setcnd;
  char stpostsim;
};

// Pads the three texts to 12, 4 and 6 characters, so that a short name such as "COM" does not pull
// the following fields forward.
std::string set_payload(const set_in& s) {
  return rec()
      .t("SETR")
      .i(s.n1)
      .t(vx::padded(s.stnm, 12))
      .i(s.szub0)
      .t(records_c1(s.type))
      .t(records_c1(s.szst))
      .t(records_c1(s.elst))
      .i(s.stelfn)
      .t(vx::padded(s.stelhd, 4))
      .i(s.isin)
      .i(s.iein)
      .i(s.szcn)
      .i(s.iscn)
      .i(s.iecn)
      .t(vx::padded(s.istem, 6))
      .t(records_c1(s.iscomp))
      .i(s.opno1)
      .i(s.opno2)
      .i(s.setcnd)
      .t(records_c1(s.stpostsim));
}

// Names are compared at full width, trailing blanks included, and SETCND is compared as a logical
// value.
void same_set(const vx::set_record& r, const set_in& s) {
  EXPECT_EQ(r.n1, s.n1);
  EXPECT_EQ(r.stnm.view(), vx::padded(s.stnm, 12));
  EXPECT_EQ(r.szub0, s.szub0);
  EXPECT_EQ(r.type, s.type);
  EXPECT_EQ(r.szst, s.szst);
  EXPECT_EQ(r.elst, s.elst);
  EXPECT_EQ(r.stelfn, s.stelfn);
  EXPECT_EQ(r.stelhd.view(), vx::padded(s.stelhd, 4));
  EXPECT_EQ(r.isin, s.isin);
  EXPECT_EQ(r.iein, s.iein);
  EXPECT_EQ(r.szcn, s.szcn);
  EXPECT_EQ(r.iscn, s.iscn);
  EXPECT_EQ(r.iecn, s.iecn);
  EXPECT_EQ(r.istem.view(), vx::padded(s.istem, 6));
  EXPECT_EQ(r.iscomp, s.iscomp);
  EXPECT_EQ(r.opno1, s.opno1);
  EXPECT_EQ(r.opno2, s.opno2);
  EXPECT_EQ(r.setcnd, s.setcnd != 0);
  EXPECT_EQ(r.stpostsim, s.stpostsim);
}

// Lets each case bring its own sequence of reads, since the subset forms need different readers
// after the tag. The function must consume every record of its case, because the following group
// is read straight after it.
struct other_case {
  std::string name;
  std::vector<std::string> records;
  std::function<void(const vx::record_source&, vx::fstr)> read;
};

// Reads a two-field tag and checks its code.
void tag_is(const vx::record_source& src, std::string_view want, vx::fstr errmes) {
  vx::ftext actp{2};
  ASSERT_TRUE(vx::read_tag(src, actp, errmes));
  EXPECT_EQ(actp.view(), want);
}

// The lambda keeps its own copy of the set, as the caller's temporary is gone by the time the case
// is run.
other_case set_case(std::string name, const set_in& s) {
  return {std::move(name), {rec().t("TAG ").t("st"), set_payload(s)}, [s](const vx::record_source& src, vx::fstr em) {
            tag_is(src, "st", em);
            vx::set_record r;
            ASSERT_TRUE(vx::read_set_record(src, r, em));
            same_set(r, s);
          }};
}

TEST_F(Records, SetSubsetAndTransferGroupsAreReadFieldForField) {
  // Says 'e' for the subset type where the subset record after it says 'n', so a reader that
  // carried the value over from one to the other would be caught.
  const std::string prerec_n = rec().t("PRE ").i(4).t("n").i(6).t("e");
  const std::vector<other_case> cases = {
      set_case("st fixed", {1, "COM", 3, 'n', 'f', 'f', 0, "", 0, 0, 0, 0, 0, "", ' ', 0, 0, 0, 'n'}),
      set_case("st read from a header", {2, "REG", 40, 'n', 'e', 'r', 3, "REGS", 0, 0, 0, 0, 0, "", ' ', 0, 0, 0, 'y'}),
      set_case("st expression", {5, "TRAD_COMM", 12, 'n', 'f', 'E', 0, "", 1, 2, 0, -150, -150, "", 'e', 1, 2, 1, 'n'}),
      set_case("st intertemporal", {7, "ALLTIME", 20, 'i', 'c', 'i', 0, "", -1, 3, 9, 10, 11, "t", ' ', 0, 0, 0, 'n'}),
      {"ss by elements",
       {rec().t("TAG ").t("ss"),
        rec().t("SSR ").i(4).i(6).i(2).t("e").i(0).t("    ").t("SMALL       ").t("BIG         ").t("n")},
       [](const vx::record_source& src, vx::fstr em) {
         tag_is(src, "ss", em);
         vx::subset_record r;
         ASSERT_TRUE(vx::read_subset_record(src, r, em));
         EXPECT_EQ(r.n1, 4);
         EXPECT_EQ(r.litsn, 6);
         EXPECT_EQ(r.bigsn, 2);
         EXPECT_EQ(r.sstp, 'e');
         EXPECT_EQ(r.ssenfn, 0);
         EXPECT_EQ(r.ssenhd.view(), "    ");
         EXPECT_EQ(r.small_name.view(), "SMALL       ");
         EXPECT_EQ(r.big_name.view(), "BIG         ");
         EXPECT_EQ(r.sspostsim, 'n');
       }},
      {"ss by numbers, EXS with pre-record",
       {rec().t("TAG ").t("ss"), prerec_n,
        rec().t("SSR ").i(4).i(6).i(2).t("n").i(3).t("SSNB").t("SMALLER     ").t("BIGGER      ").t("y")},
       [](const vx::record_source& src, vx::fstr em) {
         tag_is(src, "ss", em);
         vx::subset_prerecord p;
         ASSERT_TRUE(vx::read_subset_prerecord(src, p, em));
         EXPECT_EQ(p.ssno, 4);
         EXPECT_EQ(p.settp, 'n');
         EXPECT_EQ(p.litsn, 6);
         EXPECT_EQ(p.sstp, 'e');
         vx::subset_record r;
         ASSERT_TRUE(vx::read_subset_record(src, r, em));
         EXPECT_EQ(r.sstp, 'n');
         EXPECT_EQ(r.ssenfn, 3);
         EXPECT_EQ(r.ssenhd.view(), "SSNB");
         EXPECT_EQ(r.small_name.view(), "SMALLER     ");
         EXPECT_EQ(r.big_name.view(), "BIGGER      ");
         EXPECT_EQ(r.sspostsim, 'y');
       }},
      {"ss intertemporal",
       {rec().t("TAG ").t("ss"), rec().t("PRE ").i(8).t("i").i(9).t("f"),
        rec().t("SSI ").i(8).i(9).i(7).t("i").t("FWDTIME     ").t("ALLTIME     ").t("n")},
       [](const vx::record_source& src, vx::fstr em) {
         tag_is(src, "ss", em);
         vx::subset_prerecord p;
         ASSERT_TRUE(vx::read_subset_prerecord(src, p, em));
         EXPECT_EQ(p.settp, 'i');
         vx::intertemporal_subset_record r;
         ASSERT_TRUE(vx::read_intertemporal_subset_record(src, r, em));
         EXPECT_EQ(r.n1, 8);
         EXPECT_EQ(r.litsn, 9);
         EXPECT_EQ(r.bigsn, 7);
         EXPECT_EQ(r.elst, 'i');
         EXPECT_EQ(r.small_name.view(), "FWDTIME     ");
         EXPECT_EQ(r.big_name.view(), "ALLTIME     ");
         EXPECT_EQ(r.sspostsim, 'n');
       }},
      {"ss complement, chain of 2",
       {rec().t("TAG ").t("ss"), rec().t("PRE ").i(10).t("n").i(11).t("C"),
        rec().t("CPL ").i(5).i(3).i(2).i(14).i(15).t("COMPL       ").t("AAA         ")},
       [](const vx::record_source& src, vx::fstr em) {
         tag_is(src, "ss", em);
         vx::subset_prerecord p;
         ASSERT_TRUE(vx::read_subset_prerecord(src, p, em));
         EXPECT_EQ(p.sstp, 'C');
         // Remembers the lead field left by the reads so far, to show that the complement reader
         // does not replace it as the transfer reader does.
         const std::string lead = vxbas1::st.tfilpb.str();
         vx::complement_subset_record r;
         ASSERT_TRUE(vx::read_complement_subset_record(src, r, em));
         EXPECT_EQ(vxbas1::st.tfilpb.str(), lead) << "the complement's lead field goes nowhere";
         EXPECT_EQ(r.a, 5);
         EXPECT_EQ(r.b, 3);
         // The chain is sized by the count in the record, so the count is checked before any entry
         // is looked at; a mismatch ends the case here.
         ASSERT_EQ(r.nssmap, 2);
         EXPECT_EQ(r.chain(1), 14);
         EXPECT_EQ(r.chain(2), 15);
         EXPECT_EQ(r.small_name.view(), "COMPL       ");
         EXPECT_EQ(r.big_name.view(), "AAA         ");
       }},
      {"tr % r",
       {rec().t("TAG ").t("tr"), rec().t("TRR ").t(" % r").i(2).i(5).t("y")},
       [](const vx::record_source& src, vx::fstr em) {
         tag_is(src, "tr", em);
         vx::transfer_record r;
         ASSERT_TRUE(vx::read_transfer_record(src, r, em));
         EXPECT_EQ(vxbas1::st.tfilpb.view(), "TRR ");
         EXPECT_EQ(r.trhead.view(), " % r");
         EXPECT_EQ(r.fln1, 2);
         EXPECT_EQ(r.fln2, 5);
         EXPECT_EQ(r.ifheaderexists, 'y');
       }},
      {"EXS end", {rec().t("EXS ").t("dn")}, [](const vx::record_source& src, vx::fstr em) { tag_is(src, "dn", em); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e = "";
    const int32_t u = unit_on(recdump::frame(then_next(c.records)));
    const vx::record_source src{u, read_report::own, "ZGST"};
    c.read(src, e);
    EXPECT_EQ(err(), "");
    next_group_follows(src, e);
    EXPECT_EQ(err(), "");
  }
}

// The record sizes of the layouts, against what the cases above write.
TEST_F(Records, RecordSizesOfTheLayouts) {
  // The 75 bytes are the lead of 4, eleven integers of 4, texts of 12, 4 and 6, and five single
  // characters.
  EXPECT_EQ(set_payload({1, "A", 1, 'n', 'f', 'f', 0, "", 0, 0, 0, 0, 0, "", ' ', 0, 0, 0, 'n'}).size(), 75u);
  const group_case g = rwd("wm", "wm", 1, main_of('S', 1, {1, 2}, 0), "", {{0, 0}, {1, 2}, {1, 1}, {3, 4}, 0}, 5);
  ASSERT_EQ(g.records.size(), 5u);
  EXPECT_EQ(g.records[1].size(), 33u);             // mapping
  EXPECT_EQ(g.records[4].size(), 12u + 24u + 8u);  // arguments: 12 + 12N + 4M
}

// ---- failures ----

// The end of the file inside a group and a field past the end of its
// record: the executors' own lines and messages, or the common ones.
TEST_F(Records, EndOfFileAndShortRecordsInsideAGroup) {
  // Holds all five records, so the indices used below are 0 for the tag, 1 for the mapping, 2 for
  // the main record, 3 for the long name and 4 for the arguments.
  const group_case wm = rwd("wm", "wm", 3, main_of('S', 4, {1}, 4), "Abcd", {{0}, {1}, {1}, {9}, 0}, 5);
  const group_case wr = rwd("wr", "wr", 3, main_of('s', 4, {1}, 10), "Ten chars!", {}, 3);
  auto cut = [](std::vector<std::string> r, std::size_t keep) {
    r.resize(keep);
    return r;
  };
  auto shorten = [](std::vector<std::string> r, std::size_t k, std::size_t by) {
    r[k].resize(r[k].size() - by);
    return r;
  };
  struct fail_case {
    std::string name;
    std::vector<std::string> records;
    bool eof;
  };
  // Dropping whole records gives an end of file, while trimming bytes gives a read error. Taking 8
  // bytes off the argument record removes the single MPSK entry and the flag, so the record ends
  // right after an NMPSK of 1.
  const std::vector<fail_case> cases = {
      {"tag only", cut(wm.records, 1), true},
      {"no argument record", cut(wm.records, 4), true},
      {"main record one byte short", shorten(wm.records, 2, 1), false},
      {"tag without its statement number", shorten(wm.records, 0, 4), false},
      {"long name shorter than LNLEN", shorten(wr.records, 2, 1), false},
      {"MPSK shorter than NMPSK", shorten(wm.records, 4, 8), false},
  };
  for (const auto& c : cases) {
    // Both report forms must fail alike. The end of file message is the same in the two, but a
    // short record gives "E--READ ERROR" in the own form and "E-Read error" in the common one.
    for (const read_report how : {read_report::own, read_report::common}) {
      SCOPED_TRACE(c.name + (how == read_report::own ? " (own)" : " (common)"));
      e = "";
      term.clear();
      const int32_t u = unit_on(recdump::frame(c.records));
      vx::rwd_group g;
      // A marker value: the tag is read well before most of these failures, yet it may not reach
      // the caller's group until the whole group has been read.
      g.tag.k = -5;
      EXPECT_FALSE(vx::read_rwd_group({u, how, "ZGSCRS"}, g, e));
      EXPECT_EQ(g.tag.k, -5) << "nothing handed over";
      const std::string unit = std::to_string(u) + ".";
      if (c.eof) {
        EXPECT_EQ(err(), "E--END OF FILE DURING READ");
        if (how == read_report::own) {
          const auto at = out().find("  **STOP since end of file reached during");
          ASSERT_NE(at, std::string::npos) << out();
          EXPECT_NE(out().find("    a read statement from unit number " + unit, at), std::string::npos) << out();
        }
      } else {
        EXPECT_EQ(err(), how == read_report::own ? "E--READ ERROR" : "E-Read error");
        if (how == read_report::own) {
          const auto at = out().find("  **STOP since error during read from unit number " + unit);
          ASSERT_NE(at, std::string::npos) << out();
          EXPECT_NE(out().find("     (IOSTAT value is 5016.)", at), std::string::npos) << out();
        }
      }
      EXPECT_NE(out().find("ZGSCRS"), std::string::npos) << out();
      // A truncated file or record is an ordinary read failure and must not raise the internal
      // error flag, unlike the bad counts of the next test.
      EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 0);
    }
  }

  // The TRANSFER reports in the common form, the short record as vxrerr does.
  e = "";
  // The record stops before its last one-character field.
  const int32_t u = unit_on(recdump::frame({rec().t("TRR ").t(" % r").i(2).i(5)}));
  vx::transfer_record t;
  EXPECT_FALSE(vx::read_transfer_record({u, read_report::common, "ZGTRHD"}, t, e));
  EXPECT_EQ(err(), "E-Read error");
}

// Counts that size the lists read after them are checked first: out of
// range they are internal errors, and nothing is handed over.
TEST_F(Records, CountsOutOfRangeAreRefusedBeforeTheListsAreRead) {
  // Builds a "wr" group of kind 'S' in which only the tested count is wrong. Starting from NIND 0,
  // the argument record needs no lists and is just NMPSK and the flag.
  auto group_with = [](int32_t nind, int32_t lnlen, int32_t nmpsk) {
    vx::main_record m = main_of('S', 4, {}, lnlen);
    std::vector<std::string> r = {rec().t("TAG ").t("wr").i(3)};
    std::string p = main_payload(m);
    // NIND as written, with as many ARGSET entries as fit the claim (none
    // when negative).
    p.replace(9, 4, rec().i(nind).str());
    // Offset 13 is where ARGSET begins. A claim of 8 gets 32 bytes, so the record is long enough
    // and the refusal has to come from the count itself, not from running out of data.
    p.insert(13, std::string(4 * static_cast<std::size_t>(nind > 0 ? nind : 0), '\1'));
    r.push_back(p);
    r.push_back(rec().t("LONG").t(std::string(static_cast<std::size_t>(lnlen > 0 ? lnlen : 0), 'x')));
    r.push_back(rec().t("ARGS").i(nmpsk).i(0));
    return r;
  };
  struct refusal {
    std::string name;
    std::vector<std::string> records;
    std::string message;
    bool group = true;  // else a complement subset record
  };
  // NIND 8 and LNLEN 71 are each one above the largest value read successfully earlier, 7 and 70.
  // The last two chains claim more entries than their record holds and must be reported as a chain
  // problem, not as a read error; a count of 2147483647 must be refused without making room for
  // it.
  const std::vector<refusal> cases = {
      {"NIND 8", group_with(8, 0, 0), "E-Unexpected NIND"},
      {"NIND -1", group_with(-1, 0, 0), "E-Unexpected NIND"},
      {"LNLEN 71", group_with(0, 71, 0), "E-Unexpected LNLEN"},
      {"LNLEN -1", group_with(0, -1, 0), "E-Unexpected LNLEN"},
      {"NMPSK -1", group_with(0, 0, -1), "E-Unexpected NMPSK"},
      {"chain count -1",
       {rec().t("CPL ").i(5).i(3).i(-1).t("COMPL       ").t("AAA         ")},
       "E-NSSMAP problem",
       false},
      {"chain longer than its record", {rec().t("CPL ").i(5).i(3).i(3).i(14).i(15)}, "E-NSSMAP problem", false},
      {"chain count far beyond its record", {rec().t("CPL ").i(5).i(3).i(2147483647).i(1)}, "E-NSSMAP problem", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e = "";
    term.clear();
    // Reset for each case, so that the 1 expected below can only come from this read.
    vxbas1::st.vxinternalerroroccurred = 0;
    const int32_t u = unit_on(recdump::frame(c.records));
    if (c.group) {
      vx::rwd_group g;
      // Marks a list entry as well as the tag, so that a reader filling the caller's group piece
      // by piece would be noticed.
      g.main.argset(1) = -9;
      g.tag.k = -5;
      EXPECT_FALSE(vx::read_rwd_group({u, read_report::own, "ZGSCRS"}, g, e));
      EXPECT_EQ(g.main.argset(1), -9);
      EXPECT_EQ(g.tag.k, -5);
    } else {
      vx::complement_subset_record r;
      r.a = -9;
      EXPECT_FALSE(vx::read_complement_subset_record({u, read_report::own, "ZGSSC"}, r, e));
      EXPECT_EQ(r.a, -9);
      // The refusal must come before the caller's chain is given any storage.
      EXPECT_FALSE(r.chain.allocated());
    }
    EXPECT_EQ(err(), c.message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
    const auto box = out().find("internal program error");
    ASSERT_NE(box, std::string::npos) << out();
    EXPECT_LT(box, out().find(c.message)) << out();
  }
}

// The action code and the argument kind decide which records follow; codes
// outside the layout are refused where they are met.
TEST_F(Records, UnknownActionCodesAndArgumentKindsAreRefused) {
  const group_case rd = rwd("rd", "rd", 3, main_of('s', 4, {1}, 0), "", {}, 2);
  std::vector<std::string> bad_code = rd.records;
  // "3t" is a valid code for an EXS tag, as the earlier cases show, but not for the tag that opens
  // a read or write group. The message must name the code that was met.
  bad_code[0] = rec().t("TAG ").t("3t").i(3);
  std::vector<std::string> bad_kind = rd.records;
  // Index 4 is the argument kind, the first byte after the "MAIN" lead. The tag stays valid, so
  // this refusal comes one record later than the other.
  bad_kind[1][4] = 'x';
  for (const auto& [records, message] :
       {std::pair{bad_code, "E-Unexpected IGTYPE:3t"}, std::pair{bad_kind, "E-Unexpected ACTP"}}) {
    e = "";
    vxbas1::st.vxinternalerroroccurred = 0;
    const int32_t u = unit_on(recdump::frame(records));
    vx::rwd_group g;
    EXPECT_FALSE(vx::read_rwd_group({u, read_report::own, "ZGSCRS"}, g, e));
    EXPECT_EQ(err(), message);
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, 1);
  }
}

}  // namespace
