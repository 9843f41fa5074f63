// The allocators and entry initialisers of the symbol tables.
#include "statement_records/table.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "fault_loop.h"
#include "run_frame/fault_points.h"
#include "run_frame/vxbas1.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;
using table_alloc_fn = std::function<void(std::string_view, int32_t, int32_t, vx::fstr)>;

// An allocator with its capacity and one array of its group to look at.
struct group_probe {
  // Compared with the name in the printed error return, so its letter case matters.
  const char* trace;
  table_alloc_fn alloc;
  // Address of the live capacity variable, read again after the call under test.
  int32_t* cap;
  // Exactly one of ints and texts is set by probe; the members below test ints first and otherwise
  // use texts without a further check.
  vx::Arr1<int32_t>* ints = nullptr;
  vx::TextArr* texts = nullptr;

  bool allocated() const { return ints ? ints->allocated() : texts->allocated(); }
  int64_t size() const { return ints ? ints->size() : texts->size(); }
  // Entry k as text ("" for zero or blank).
  std::string get(int64_t k) const {
    // Zero becomes an empty string so that a new integer entry and a blank text entry can be
    // compared with the same expected value.
    if (ints) return (*ints)(k) == 0 ? "" : std::to_string((*ints)(k));
    // Reads through the const access of the array, as nothing is to be changed here.
    return trimmed(std::as_const(*texts)(k));
  }
  // Entry k of an integer array gets 10 + k, so entry 1 holds 11, which is never the zero of a new
  // entry. A text entry gets k alone, because CSVRST is one character wide and "11" would not fit.
  void mark(int64_t k) const {
    if (ints)
      (*ints)(k) = static_cast<int32_t>(10 + k);
    else
      (*texts)(k).set(std::to_string(k));
  }
  // Must follow mark exactly: it gives the text that get returns for a marked entry.
  std::string marked(int64_t k) const { return ints ? std::to_string(10 + k) : std::to_string(k); }
  // Where the integers are held (not told for short texts, which a string
  // may hold within itself).
  const void* storage() const { return ints && size() > 0 ? ints->data() : nullptr; }
};

// Gives a plain allocator the signature of the keeping ones by dropping NMIN. The function pointer
// is captured by value, so the result stays valid after this call returns.
table_alloc_fn plain_fn(void (*f)(std::string_view, int32_t, vx::fstr)) {
  return [f](std::string_view a, int32_t n, int32_t, vx::fstr e) { f(a, n, e); };
}

using namespace table;

// Representatives of the allocator kinds.
enum which { st_, ss_, vo_, vr_, cs_, zd_ };
// The array looked at is seldom the first of its group: CSOW is the last of the coefficient
// arrays, so seeing it changed shows that the allocator got to the end of the list.
group_probe probe(which w) {
  switch (w) {
    case st_:
      return {"ZPALST", zpalst, &st.mmnst, &st.stszub};
    case ss_:
      return {"ZPALSS", zpalss, &st.mmnss, &st.ssltsn};
    case vo_:
      return {"ZPALVcOccInfo", zpalvcoccinfo, &st.dimvcoccinfo, &st.vcoccsinfo};
    case vr_:
      return {"ZPAVRS", zpavrs, &st.dcsvrs, nullptr, &st.csvrst};
    case cs_:
      return {"ZPALCS", zpalcs, &st.mmncs, &st.csow};
    case zd_:
      return {"ZPALZD", plain_fn(zpalzd), &st.mmnzd, &st.zdcsn};
  }
  // Reached only by a value outside the enumerators; no row has one.
  return {};
}

// What became of the group: nothing done; entries 1..3 kept in new arrays;
// new arrays without them; allocated from nothing; still not allocated.
enum outcome { same, kept, dropped, made_new, unalloc };

// A name for the group of tests; it adds nothing to the common fixture.
class symbol_tables : public vxtest::fresh {};

// The truth table of the allocators.  A group "alloc" holds capacity 3 with
// entries 1..3 marked; NMIN is 4 throughout; "fault" fails the first
// allocation of the call (the second try then gets NMIN where the kind has
// one).
TEST_F(symbol_tables, AllocatorTruthTable) {
  const char* nomem = "E-Insufficient memory";
  const char* unexp = "E-Unexpected ACTION";
  const char* dealloc = "E-Deallocation error";
  // Short names that keep the rows below in columns.
  const bool A = true, U = false;
  struct row {
    which w;
    bool allocated;
    const char* action;
    int32_t n;
    // For example, "d" with N = 7 and a fault ends ZPALST at capacity 4 with its entries kept,
    // while ZPALSS, which has no second try, stays at 3 with "E-Insufficient memory".
    bool fault;
    const char* want;
    // The capacity after the call, also used as the expected extent of the array.
    int32_t cap;
    outcome out;
  } const rows[] = {
      // Keeping, nothing done when large enough unless "p", second try.
      {st_, A, "d", 3, false, "", 3, same},
      {st_, A, "d", 2, false, "", 3, same},
      {st_, A, "dnc", 3, false, "", 3, same},
      {st_, A, "x", 3, false, "", 3, same},
      {st_, A, "x", 7, false, unexp, 3, same},
      {st_, U, "p", 0, false, "", 0, made_new},
      {st_, U, "p", 5, false, "", 5, made_new},
      {st_, A, "p", 3, false, nomem, 3, same},
      {st_, A, "d", 7, false, "", 7, kept},
      {st_, A, "dnc", 7, false, "", 7, dropped},
      {st_, U, "d", 5, false, dealloc, 0, unalloc},
      {st_, A, "d", 7, true, "", 4, kept},
      {st_, U, "p", 5, true, nomem, 0, unalloc},
      // The same without a second try.
      {ss_, A, "d", 7, false, "", 7, kept},
      {ss_, A, "x", 2, false, "", 3, same},
      {ss_, U, "d", 1, false, dealloc, 0, unalloc},
      {ss_, A, "d", 7, true, nomem, 3, same},
      {ss_, A, "dnc", 7, true, nomem, 3, same},
      // Occurrence information: "p" and "d" only.
      {vo_, A, "d", 7, false, "", 7, kept},
      {vo_, A, "dnc", 3, false, "", 3, same},
      {vo_, A, "dnc", 7, false, unexp, 3, same},
      {vo_, A, "d", 7, true, nomem, 3, same},
      // CSVRST: nothing done when large enough for "d" and "dnc" only.
      {vr_, A, "d", 3, false, "", 3, same},
      {vr_, A, "dnc", 2, false, "", 3, same},
      {vr_, A, "x", 2, false, unexp, 3, same},
      {vr_, A, "p", 3, false, nomem, 3, same},
      {vr_, A, "d", 7, false, "", 7, kept},
      {vr_, A, "dnc", 7, true, "", 4, dropped},
      // The other keeping allocators: no early return.
      {cs_, A, "d", 3, false, "", 3, kept},
      {cs_, A, "dnc", 3, false, "", 3, dropped},
      {cs_, A, "x", 1, false, unexp, 3, same},
      {cs_, U, "d", 5, false, dealloc, 0, unalloc},
      {cs_, U, "dnc", 5, false, dealloc, 0, unalloc},
      {cs_, A, "d", 7, false, "", 7, kept},
      {cs_, A, "d", 7, true, "", 4, kept},
      {cs_, A, "p", 7, true, nomem, 3, same},
      // Plain: "d" replaces, any other letter allocates.
      {zd_, A, "dnc", 3, false, nomem, 3, same},
      {zd_, U, "dnc", 4, false, "", 4, made_new},
      {zd_, U, "x", 2, false, "", 2, made_new},
      {zd_, A, "p", 5, false, nomem, 3, same},
      {zd_, A, "d", 7, false, "", 7, dropped},
      {zd_, A, "d", 2, false, "", 2, dropped},
      {zd_, U, "d", 4, false, dealloc, 0, unalloc},
      {zd_, A, "d", 7, true, nomem, 3, same},
  };
  for (const row& r : rows) {
    const group_probe g = probe(r.w);
    SCOPED_TRACE(std::string(g.trace) + " " + (r.allocated ? "allocated" : "unallocated") + " \"" + r.action +
                 "\" N=" + std::to_string(r.n) + (r.fault ? " with a failed allocation" : ""));
    // The framework sets up once per test, not once per row. Calling it here starts each row from
    // fresh state, which the unallocated rows and the check of the error flag depend on.
    fresh::SetUp();
    term.clear();
    e.fill();
    if (r.allocated) {
      // Builds the group with the allocator under test; a failure here ends the test, since the
      // row would then prove nothing.
      g.alloc("p", 3, 3, e);
      ASSERT_EQ(err(), "");
      for (int64_t k = 1; k <= 3; ++k) g.mark(k);
    }
    // Null for an unallocated group and for CSVRST, whose storage is not told; the address checks
    // below then say nothing.
    const void* before = g.storage();
    // Armed only after the group has been built and marked, so that the first allocation counted
    // belongs to the call under test.
    if (r.fault) vxfault::arm(1);
    g.alloc(r.action, r.n, 4, e);
    // Disarmed before the checks, also for a call that returned before allocating anything.
    vxfault::disarm();

    EXPECT_EQ(err(), r.want);
    EXPECT_EQ(*g.cap, r.cap);
    // Only an unexpected action counts as an internal error; running out of memory or releasing
    // what is not there leaves the flag at 0. The conversion to string makes this a comparison of
    // text, not of addresses.
    EXPECT_EQ(vxbas1::st.vxinternalerroroccurred, std::string(r.want) == unexp ? 1 : 0);
    // True for a non-empty message: every refusal also prints a trace with the allocator's name.
    if (*r.want) {
      EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: " + std::string(g.trace) + ")"), std::string::npos) << out();
    }
    if (r.out == unalloc) {
      EXPECT_FALSE(g.allocated());
      // There are no entries to look at, so the remaining checks are skipped.
      continue;
    }
    ASSERT_TRUE(g.allocated());
    // Ends the test on a mismatch, because the loop below reads entries up to the expected
    // capacity.
    ASSERT_EQ(g.size(), r.cap) << "every array has the capacity as its extent";
    if (r.out == same) {
      EXPECT_EQ(g.storage(), before) << "the arrays stay";
    } else if (r.cap > 0 && before) {
      // Old and new arrays exist at the same time during a replacement, so their addresses must
      // differ, even when the size does not change as with ZPALCS "d" and N = 3.
      EXPECT_NE(g.storage(), before) << "new arrays";
    }
    for (int64_t k = 1; k <= r.cap; ++k) {
      // For ZPALCS "d" with N = 7, entries 1 to 3 read "11", "12" and "13" and entries 4 to 7 are
      // empty. After "dnc" all of them are empty.
      const bool mark = (r.out == same || r.out == kept) && k <= 3;
      EXPECT_EQ(g.get(k), mark ? g.marked(k) : "") << "entry " << k;
    }
  }
}

// Every allocator by its trace name: "p" sets the capacity, "d" on a group
// that is not allocated is a release failure.
TEST_F(symbol_tables, EveryAllocatorWithItsTraceName) {
  struct row {
    const char* trace;
    table_alloc_fn alloc;
    // A reference to the module variable, so the checks see what the call just stored.
    int32_t& cap;
  } const rows[] = {
      {"ZPALST", zpalst, st.mmnst},
      {"ZPALSS", zpalss, st.mmnss},
      {"ZPALCS", zpalcs, st.mmncs},
      {"ZPACST", zpacst, st.mmcstn},
      {"ZPAVRS", zpavrs, st.dcsvrs},
      {"ZPASMV", zpasmv, st.dcsmvc},
      {"ZPACRG", zpacrg, st.dcsrig},
      {"ZPAEST", zpaest, st.mmestn},
      {"ZPALFM", zpalfm, st.mmnfm},
      {"ZPACSF", zpacsf, st.mmncsf},
      {"ZPACVU", zpacvu, st.mmncvu},
      {"ZPANIN", zpanin, st.mmnin},
      {"ZPABST", zpabst, st.mmnbst},
      {"ZPAOMT", zpaomt, st.mmnomt},
      {"ZPALIG", zpalig, st.mmnig},
      {"ZPALVcOccInfo", zpalvcoccinfo, st.dimvcoccinfo},
      {"ZPALEqOccInfo", zpaleqoccinfo, st.dimeqoccinfo},
      {"ZPALVC", plain_fn(zpalvc), st.mmnvc},
      {"ZPAVST", plain_fn(zpavst), st.mmvstn},
      {"ZPALEQ", plain_fn(zpaleq), st.mmneq},
      {"ZPALUD", plain_fn(zpalud), st.mmnud},
      {"ZPALRD", plain_fn(zpalrd), st.mmnrd},
      {"ZPALWR", plain_fn(zpalwr), st.mmnwr},
      {"ZPALDS", plain_fn(zpalds), st.mmnds},
      {"ZPALZD", plain_fn(zpalzd), st.mmnzd},
      {"ZPALTR", plain_fn(zpaltr), st.mmntr},
      {"ZPALFL", plain_fn(zpalfl), st.mmnfl},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.trace);
    // The rows print alike apart from the name, so old output is dropped before each one.
    term.clear();
    e.fill();
    // N = 2 is above the capacity of 0, so the allocators that return early when large enough
    // still reach the check for an unallocated group.
    r.alloc("d", 2, 2, e);
    EXPECT_EQ(err(), "E-Deallocation error");
    // The refused release must not have set a capacity; the "p" that follows relies on the group
    // being still unallocated.
    EXPECT_EQ(r.cap, 0);
    EXPECT_NE(out().find("(ERROR RETURN FROM ROUTINE: " + std::string(r.trace) + ")"), std::string::npos);
    e.fill();
    r.alloc("p", 2, 2, e);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(r.cap, 2);
  }
  // RDARG is looked at separately because the probes and rows know only the capacity, not the
  // second dimension.
  EXPECT_EQ(st.rdarg.size1(), 2);
  EXPECT_EQ(st.rdarg.size2(), 7) << "RDARG: seven arguments per READ";
}

// A grow that fails at any array of the group, also at the second try,
// leaves every array of the group, its capacity and its contents.
TEST_F(symbol_tables, FailedGrowLeavesTheGroupWhole) {
  zpalcs("p", 3, 3, e);
  ASSERT_EQ(err(), "");
  // Marks the first array, the last one and one in between, so that a group replaced only in part
  // would show.
  for (int32_t k = 1; k <= 3; ++k) {
    st.csnam(k).set("C" + std::to_string(k));
    st.csow(k) = 1;
    st.csmptp(k).set("ab");
  }
  // The grow is repeated with the failure moved along its allocations until a run completes
  // without one; the result is the number of places where it could fail.
  const int64_t points = vxtest::each_fault_point(
      true, [&] { zpalcs("d", 7, 5, e); },
      [&](int64_t, bool fired) {
        // The run without a failure is the one that succeeds. It gets the wanted 7 entries, not
        // the 5 of the second try.
        if (!fired) {
          EXPECT_EQ(err(), "");
          EXPECT_EQ(st.mmncs, 7);
          return;
        }
        // A second try that succeeded would give no message and capacity 5, so this message shows
        // that NMIN was refused too.
        EXPECT_EQ(err(), "E-Insufficient memory");
        EXPECT_EQ(st.mmncs, 3);
        EXPECT_EQ(st.csnam.size(), 3);
        EXPECT_EQ(st.csow.size(), 3);
        // These entries are also the starting point of the next run, which needs the group
        // unchanged by this one.
        for (int32_t k = 1; k <= 3; ++k) {
          EXPECT_EQ(trimmed(st.csnam(k)), "C" + std::to_string(k));
          EXPECT_EQ(st.csow(k), 1);
          EXPECT_EQ(trimmed(st.csmptp(k)), "ab");
        }
        // Blanked so that the run that succeeds is not judged by the message of the one before.
        e.fill();
      });
  EXPECT_EQ(points, 17) << "one allocation per array of the coefficient table";
  for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(trimmed(st.csnam(k)), "C" + std::to_string(k));
}

// One field of an entry initialiser: its array and its default (none: the
// initialiser leaves it alone).
struct field {
  const char* name;
  // Holds the address of either an integer or a text array; RDARG has two dimensions, does not fit
  // and is checked apart.
  std::variant<vx::Arr1<int32_t>*, vx::TextArr*> a;
  // An empty string asks for a blank entry, whereas no value at all asks for an entry that was not
  // touched.
  std::optional<std::string> want;
};

// The entry initialisers give entry 2 of a group of 3 its defaults and leave
// entries 1 and 3 (and the fields without a default) as they were.
TEST_F(symbol_tables, EntryInitialisersSetTheDefaultsOfOneEntry) {
  const std::string none;  // zero or blank
  struct row {
    const char* name;
    table_alloc_fn alloc;
    void (*init)(int32_t);
    std::vector<field> fields;
  } const rows[] = {
      {"zpnewcs",
       zpalcs,
       zpnewcs,
       {{"CSNAM", &st.csnam, ""},
        {"CSLSBN", &st.cslsbn, "0"},
        {"CSLMDN", &st.cslmdn, "0"},
        {"CSNIND", &st.csnind, "0"},
        {"CSSTNP", &st.csstnp, "0"},
        {"CSLB", &st.cslb, ""},
        {"CSTP", &st.cstp, " "},
        {"CSIUFM", &st.csiufm, "n"},
        {"CSMPDM", &st.csmpdm, "0"},
        {"CSMPCD", &st.csmpcd, "0"},
        {"CSMPTP", &st.csmptp, "? "},
        {"CSPOSTSIM", &st.cspostsim, "n"},
        {"CSAS", &st.csas, "n"},
        {"CSVRP", &st.csvrp, "0"},
        {"CSSM", &st.cssm, "0"},
        {"CSDIF", &st.csdif, "0"},
        {"CSOW", &st.csow, "0"}}},
      {"zpnewvc",
       plain_fn(zpalvc),
       zpnewvc,
       {{"VCNAM", &st.vcnam, ""},
        {"VCNIND", &st.vcnind, "0"},
        {"VCTP", &st.vctp, "p"},
        {"VCLSBN", &st.vclsbn, "0"},
        {"VCSTNP", &st.vcstnp, "0"},
        {"VCBSEQ", &st.vcbseq, "0"},
        {"VCBSOR", &st.vcbsor, "0"},
        {"VCSTAT", &st.vcstat, "c"},
        {"VCLB", &st.vclb, ""},
        {"NCSMVC", &st.ncsmvc, "0"},
        {"VCSM", &st.vcsm, "0"},
        {"VCLEV", &st.vclev, "0"},
        {"VCLEVC", &st.vclevc, ""}}},
      {"zpneweq",
       plain_fn(zpaleq),
       zpneweq,
       {{"EQNAM", &st.eqnam, ""},
        {"EQNIND", &st.eqnind, "0"},
        {"EQSTNP", &st.eqstnp, "0"},
        {"EQIGN", &st.eqign, "0"},
        {"EQSTAT", &st.eqstat, "c"},
        {"EQLB", &st.eqlb, ""},
        {"EQSM", &st.eqsm, "0"},
        {"EQNSUBMAT", &st.eqnsubmat, std::nullopt},
        {"EQORIG", &st.eqorig, ""},
        {"EQENDENAME_LNO", &st.eqendename_lno, "-1"},
        {"EQENDENAME_CNO", &st.eqendename_cno, "-1"},
        {"EQENDFORMULA_LNO", &st.eqendformula_lno, "-1"},
        {"EQENDFORMULA_CNO", &st.eqendformula_cno, "-1"},
        {"EQHOMOTOPYCSNO", &st.eqhomotopycsno, "0"}}},
      {"zpnewfm",
       zpalfm,
       zpnewfm,
       {{"FMLSCS", &st.fmlscs, ""},
        {"FMLSCN", &st.fmlscn, "0"},
        {"FMNCSI", &st.fmncsi, "0"},
        {"FMCSIP", &st.fmcsip, "0"},
        {"FMINIT", &st.fminit, "n"},
        {"FMASTP", &st.fmastp, " "},
        {"FMTP", &st.fmtp, "u"},
        {"FMLB", &st.fmlb, ""},
        {"FMSM", &st.fmsm, "0"},
        {"FMHASRAS", &st.fmhasras, "n"}}},
      {"zpnewud",
       plain_fn(zpalud),
       zpnewud,
       {{"UDLSCN", &st.udlscn, "0"},
        {"UDNCVI", &st.udncvi, "0"},
        {"UDCVIP", &st.udcvip, "0"},
        {"UDTP", &st.udtp, "p"},
        {"UDASTP", &st.udastp, "n"},
        {"UDLSCS", &st.udlscs, ""}}},
      {"zpnewrd",
       plain_fn(zpalrd),
       zpnewrd,
       {{"RDCSN", &st.rdcsn, "0"},
        {"RDFLN", &st.rdfln, "0"},
        {"RDINIT", &st.rdinit, "n"},
        {"RDUD", &st.rdud, "n"},
        {"RDTP", &st.rdtp, " "},
        {"RDASTP", &st.rdastp, "n"},
        {"RDIFHEADEREXISTS", &st.rdifheaderexists, "n"},
        {"RDHD", &st.rdhd, ""},
        {"RDSM", &st.rdsm, "0"},
        {"RDLNM", &st.rdlnm, ""}}},
      {"zpnewig",
       zpalig,
       zpnewig,
       {{"IGTP", &st.igtp, "  "},
        {"IGLNO", &st.iglno, "-1"},
        {"IGSC", &st.igsc, "-1"},
        {"IGEC", &st.igec, "-1"},
        {"IGPOSTSIM", &st.igpostsim, "n"},
        {"IGTBN", &st.igtbn, "-1"},
        {"IGCNO", &st.igcno, "-1"},
        {"NCSRIG", &st.ncsrig, "-1"},
        {"IGSYER", &st.igsyer, "n"},
        {"IGSMER", &st.igsmer, "n"},
        {"IGISKW", &st.igiskw, "n"},
        {"IGENDLNO", &st.igendlno, "-1"},
        {"IGENDCNO", &st.igendcno, "-1"},
        {"IGSLINEQN", &st.igslineqn, "-1"},
        {"IGELINEQN", &st.igelineqn, "-1"}}},
  };
  // Every field as text of its full width; the marks fill whole entries.
  auto value = [](const field& f, int64_t k) {
    // get_if is given the address of the variant and returns a pointer to the stored pointer,
    // hence the two dereferences.
    if (auto* a = std::get_if<vx::Arr1<int32_t>*>(&f.a)) return std::to_string((**a)(k));
    // Not trimmed, so a default that overwrote only part of the marked width would be noticed.
    return std::string(std::as_const(*std::get<vx::TextArr*>(f.a))(k));
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Leaves every table unallocated again before the "p" below.
    fresh::SetUp();
    r.alloc("p", 3, 3, e);
    ASSERT_EQ(err(), "");
    // 77 and '#' are not among the defaults, so a field that the initialiser forgets cannot pass
    // by chance.
    for (const field& f : r.fields) {
      if (auto* a = std::get_if<vx::Arr1<int32_t>*>(&f.a))
        (*a)->fill(77);
      else
        std::get<vx::TextArr*>(f.a)->fill('#');
    }
    // The comparison of function pointers picks out the READ row, the only one with an array
    // outside the field list.
    if (r.init == zpnewrd) st.rdarg.fill(77);
    // Entry 2 has a neighbour on either side, so a write that is off by one in either direction is
    // caught.
    r.init(2);
    for (const field& f : r.fields) {
      SCOPED_TRACE(f.name);
      // Entry 1 serves as the sample of an untouched entry, against which entry 3 and fields
      // without a default are compared.
      const std::string mark = value(f, 1);
      EXPECT_EQ(value(f, 3), mark) << "other entries stay";
      const std::string got = value(f, 2);
      // Applies to EQNSUBMAT, which must still hold its 77.
      if (!f.want) {
        EXPECT_EQ(got, mark) << "left alone";
      } else if (std::holds_alternative<vx::TextArr*>(f.a)) {
        // The default is widened to the whole entry: for CSNAM an empty default means 12 blanks
        // with no '#' left over.
        EXPECT_EQ(got, vx::padded(*f.want, got.size()));
      } else {
        EXPECT_EQ(got, *f.want);
      }
    }
    // Row 2 must be cleared in all seven columns while rows 1 and 3 keep their 77, which also
    // catches a loop that mixes up the two indexes.
    if (r.init == zpnewrd)
      for (int32_t j = 1; j <= 7; ++j) {
        EXPECT_EQ(st.rdarg(2, j), 0) << "RDARG " << j;
        EXPECT_EQ(st.rdarg(1, j), 77);
        EXPECT_EQ(st.rdarg(3, j), 77);
      }
  }
}

}  // namespace
