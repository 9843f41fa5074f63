// The model tables of the Auxiliary Table file, loaded from files that the
// generator writes from a model description: what the families hold after
// zgrxt1 and zgrxt2 is compared with the description itself, and damaged
// files are refused.
#include "model_tables/aux_tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "description.h"
#include "header_arrays/matrix_readers.h"
#include "model_tables/aux_prelude.h"
#include "model_tables/aux_test_files.h"
#include "model_tables/kxcomp.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/set_expressions.h"
#include "pilvastu_model.h"
#include "run_frame/arrays.h"
#include "run_frame/errors.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"
#include "tiny_model.h"
#include "vxtest.h"

namespace {

using vxtest::trimmed;

// Fixture for the load tests. A test passes a generated model to load, which fills the global
// families kxinc1, kxinc5 and zgbas1, and then compares these with the description through
// expect_as_described. load leaves the table file connected because stel reads STEL from it
// afterwards, so each test disconnects axtunit itself when it is done, also after a refused load.
class axtables : public vxtest::in_temp_dir {
 protected:
  axsprelude p;
  // Starts at a value that is no valid count, so that the 0 expected of a model without
  // coefficients shows that zgrxt1 really set it.
  int32_t nucs = -1;
  // The unit of the latest load's table file; stel depends on it still being connected.
  int32_t axtunit = 0;

  int32_t open_bytes(const std::string& name, const std::string& bytes, bool ha) {
    return auxtest::open_bytes(name, bytes, ha, e);
  }

  // Reads the prelude, allocates the families as the driver does and reads
  // the tables; answers ERRMES.
  std::string load(const axgen::model& m, int32_t debug211 = 0) {
    // The families are module data that outlive a load, and several tests load more than once, so
    // every load begins by resetting them.
    kxinc1::reset();
    kxinc5::reset();
    kxcomp::reset();
    zgbas1::reset();
    // Must be set before zgrxt1, which picks the size of the set-expression stacks from it. The
    // default argument also clears a value left by an earlier load.
    zgdebg::st.debg(211) = debug211;
    // In the test of damaged tables each load follows one that ended in an error, so ERRMES is
    // refilled before anything examines it.
    e.fill();
    // Both files come from the same model, so the prelude's counts and the tables agree unless a
    // test has changed one of them.
    const int32_t axs = open_bytes("m.axs", m.axs().bytes, false);
    axtunit = open_bytes("m.axt", m.axt().bytes, true);
    int32_t cp = 0;
    // The prelude has to come first: p supplies the counts from which allocate_families sizes the
    // families and against which the table readers check the file.
    zgraxs(axs, 62, p, cp, e);
    if (vx::isE(e)) return err();
    vxfiles::disconnect(axs);
    auxtest::allocate_families(p, e);
    // ASSERT_EQ cannot be used in a function that returns a value, so an allocation error is
    // recorded here and the load carries on.
    EXPECT_EQ(err(), "") << "allocation";
    vx::ftext stamp(40);
    zgrxt1(axtunit, "zg", p, stamp, nucs, e);
    // A refusal is handed back for the test to compare. The stamp is not examined then, and zgrxt2
    // is not called.
    if (vx::isE(e)) return err();
    // DTXT is the first header the generator writes, hence table[0]. The expected text is brought
    // to the same 40 characters as the stamp, so the comparison covers the full length.
    EXPECT_EQ(std::string_view(stamp), vx::ftext(40, m.table[0].strings[0]).view());
    // The prelude's flag 5 serves as PGDSIM, which decides whether CVTP and BVTP are looked for.
    zgrxt2(axtunit, "zg", p, p.pf(5), e);
    return err();
  }

  // The fixed elements as the file holds them, by their ELAD positions.
  std::vector<std::string> stel(int32_t total) {
    // A total of 0 still gets an array of one element; getcvc is then asked for no items and the
    // loop below copies none.
    vx::TextArr a(total < 1 ? 1 : total, 12);
    vx::ftext ln(70);
    getcvc(axtunit, "STEL", a, static_cast<int32_t>(a.size()), 1, total, 12, ln, e);
    EXPECT_EQ(err(), "");
    std::vector<std::string> v;
    // Position n of the file lands in v[n - 1], which is why the caller subtracts 1 from ELAD. The
    // cast selects the const element access of the array.
    for (int32_t k = 1; k <= total; ++k) v.push_back(trimmed(static_cast<const vx::TextArr&>(a)(k)));
    return v;
  }

  // Every table loaded equals the description it was generated from.
  void expect_as_described(const axgen::description& d) {
    // Family texts have a fixed length while the description holds plain strings, so both sides
    // can be compared only after trimming. Here k counts from 1, as in all the families.
    auto t = [](const vx::TextArr& a, int64_t k) { return trimmed(a(k)); };
    // Statement list.
    ASSERT_EQ(p.numig, static_cast<int32_t>(d.stmts.size()));
    // CSRIG holds the entries of all statements end to end, and NCSRIG says how many belong to
    // each. pos therefore runs on across statements and is not reset inside the loop.
    int64_t pos = 1;
    for (std::size_t i = 0; i < d.stmts.size(); ++i) {
      const axgen::stmt_d& s = d.stmts[i];
      const int64_t k = static_cast<int64_t>(i) + 1;
      SCOPED_TRACE("statement " + std::to_string(k));
      EXPECT_EQ(t(kxinc5::st.igtp, k), s.kind);
      EXPECT_EQ(kxinc5::st.iglno(k), s.line);
      EXPECT_EQ(t(kxinc5::st.igpostsim, k), s.postsim);
      EXPECT_EQ(kxinc5::st.igtbn(k), s.tbn);
      // Stops the helper on a wrong count, since pos would then be shifted for every later
      // statement and the failures that followed would say nothing.
      ASSERT_EQ(kxinc5::st.ncsrig(k), static_cast<int32_t>(s.csrig.size()));
      for (int32_t v : s.csrig) EXPECT_EQ(kxinc5::st.csrig(pos++), v);
    }
    for (std::size_t f = 0; f < d.formulas.size(); ++f) EXPECT_EQ(t(kxinc5::st.fmhasras, f + 1), d.formulas[f]);
    for (std::size_t k = 0; k < d.indexes.size(); ++k) EXPECT_EQ(t(kxinc5::st.innam, k + 1), d.indexes[k]);

    // Coefficients and their argument sets.
    EXPECT_EQ(nucs, d.coefs.empty() ? 0 : (d.nucs >= 0 ? d.nucs : static_cast<int32_t>(d.coefs.size())));
    // The descriptions count from 0 and the families from 1, so entry i is compared with k = i + 1
    // here and in the loops that follow.
    for (std::size_t i = 0; i < d.coefs.size(); ++i) {
      const axgen::coef_d& c = d.coefs[i];
      const int64_t k = static_cast<int64_t>(i) + 1;
      SCOPED_TRACE("coefficient " + c.name);
      EXPECT_EQ(t(kxinc1::st.csnam, k), c.name);
      EXPECT_EQ(t(kxinc1::st.cslb, k), c.label);
      ASSERT_EQ(kxinc1::st.csnind(k), static_cast<int32_t>(c.sets.size()));
      // CSSTNP gives the position in CSSTN of a coefficient's first argument set. Lists such as
      // {5, 1}, {1} and {2, 1} laid end to end would start at 1, 3 and 4. The check goes through
      // the pointer, so a wrong pointer shows up as wrong sets.
      for (std::size_t j = 0; j < c.sets.size(); ++j)
        EXPECT_EQ(kxinc1::st.csstn(kxinc1::st.csstnp(k) + static_cast<int64_t>(j)), c.sets[j]) << "argument " << j + 1;
      // The file's letter becomes a number on loading. Other letters than y and n, such as "Y",
      // are refused for CSOW, whereas FLSM accepts them as no.
      EXPECT_EQ(kxinc1::st.csow(k), c.ow == "y" ? 1 : 0);
      EXPECT_EQ(t(kxinc1::st.cstp, k), c.type);
      EXPECT_EQ(t(kxinc1::st.cssmch, k), c.sm);
      EXPECT_EQ(t(kxinc1::st.csas, k), c.as);
      EXPECT_EQ(t(kxinc1::st.csnud, k), c.nud);
      EXPECT_EQ(t(kxinc1::st.csiufm, k), c.iufm);
      EXPECT_EQ(t(kxinc1::st.cspostsim, k), c.postsim);
      EXPECT_EQ(std::string(kxinc1::st.csmptp(k)), c.mptp);
      EXPECT_EQ(kxinc1::st.csmpdm(k), c.mpdm);
      EXPECT_EQ(kxinc1::st.csmpcd(k), c.mpcd);
      EXPECT_EQ(kxinc1::st.csdif(k), c.dif);
      EXPECT_EQ(kxinc1::st.csvrp(k), c.vrp);
    }

    // Sets, their fixed elements and their expressions.
    int32_t nfixed = 0;
    // Only sets with fixed elements have names in STEL, so the sum of their sizes is the number of
    // strings to read from it.
    for (const axgen::set_d& s : d.sets) nfixed += s.fixed() ? static_cast<int32_t>(s.elements.size()) : 0;
    const std::vector<std::string> names = stel(nfixed);
    // Expression terms and singleton names are each stored in one array for all sets, so these two
    // positions run on from set to set like pos above.
    int64_t item = 1, single = 1;
    for (std::size_t i = 0; i < d.sets.size(); ++i) {
      const axgen::set_d& s = d.sets[i];
      const int64_t k = static_cast<int64_t>(i) + 1;
      SCOPED_TRACE("set " + s.name);
      EXPECT_EQ(t(kxinc5::st.stnm, k), s.name);
      EXPECT_EQ(t(kxinc5::st.stlb, k), s.label);
      EXPECT_EQ(kxinc5::st.szub(k), s.bound());
      EXPECT_EQ(t(kxinc5::st.stelst, k), s.source());
      if (s.fixed()) {
        // Has to hold before the loop: an ELAD of 0 or less would wrap round when converted to an
        // unsigned index. An ELAD of 1 points to names[0].
        ASSERT_GE(kxinc5::st.elad(k), 1);
        for (std::size_t j = 0; j < s.elements.size(); ++j)
          EXPECT_EQ(names.at(static_cast<std::size_t>(kxinc5::st.elad(k)) - 1 + j), s.elements[j]);
      } else {
        // A set whose elements are not fixed has no place in STEL, and the loader marks this with
        // an ELAD that is not positive.
        EXPECT_LE(kxinc5::st.elad(k), 0);
      }
      EXPECT_EQ(t(kxinc5::st.stelhd, k), s.elhd);
      EXPECT_EQ(kxinc5::st.stelfn(k), s.elfn);
      EXPECT_EQ(t(kxinc5::st.sttp, k), s.type);
      EXPECT_EQ(kxinc5::st.stiscn(k), s.iscn);
      EXPECT_EQ(kxinc5::st.stiecn(k), s.iecn);
      EXPECT_EQ(kxinc5::st.stisin(k), s.isin);
      EXPECT_EQ(kxinc5::st.stiein(k), s.iein);
      EXPECT_EQ(t(kxinc5::st.stistm, k), s.stem);
      EXPECT_EQ(t(kxinc5::st.stpostsim, k), s.postsim);
      // As with NCSRIG, a wrong number of terms would put item out of step for all later sets, so
      // the helper stops here.
      ASSERT_EQ(zgbas1::st.ntermssetexp(k), static_cast<int32_t>(s.expr.size()));
      for (int32_t v : s.expr) EXPECT_EQ(zgbas1::st.setexparray(item++), v);
      ASSERT_EQ(zgbas1::st.numsetsingleton(k), static_cast<int32_t>(s.singletons.size()));
      for (const std::string& n : s.singletons) EXPECT_EQ(t(zgbas1::st.setsingletonarray, single++), n);
    }
    // The arrays may be larger than the number of sets. Entries above it, up to the capacity
    // MMNST, must carry "?" and not stay unset.
    for (int64_t k = static_cast<int64_t>(d.sets.size()) + 1; k <= kxinc5::st.mmnst; ++k)
      EXPECT_EQ(t(kxinc5::st.stpostsim, k), "?");

    // Subsets.
    for (std::size_t i = 0; i < d.subsets.size(); ++i) {
      const axgen::subset_d& s = d.subsets[i];
      const int64_t k = static_cast<int64_t>(i) + 1;
      SCOPED_TRACE("subset " + std::to_string(k));
      EXPECT_EQ(kxinc5::st.ssltsn(k), s.small);
      EXPECT_EQ(kxinc5::st.ssbgsn(k), s.big);
      EXPECT_EQ(kxinc5::st.ssenfn(k), s.enfn);
      EXPECT_EQ(t(kxinc5::st.ssenhd, k), s.enhd);
      EXPECT_EQ(t(kxinc5::st.sspostsim, k), s.postsim);
    }
    // Spare subset entries are marked in the same way, and their element header and file must also
    // be blank and 0.
    for (int64_t k = static_cast<int64_t>(d.subsets.size()) + 1; k <= kxinc5::st.mmnss; ++k) {
      EXPECT_EQ(t(kxinc5::st.sspostsim, k), "?");
      EXPECT_EQ(t(kxinc5::st.ssenhd, k), "");
      EXPECT_EQ(kxinc5::st.ssenfn(k), 0);
    }

    // Logical files, then the letter of the terminal's data.
    for (std::size_t i = 0; i < d.files.size(); ++i) {
      const axgen::file_d& f = d.files[i];
      const int64_t k = static_cast<int64_t>(i) + 1;
      SCOPED_TRACE("file " + f.lname);
      EXPECT_EQ(t(kxinc5::st.fllnam, k), f.lname);
      EXPECT_EQ(t(kxinc5::st.fltyp, k), f.type);
      EXPECT_EQ(t(kxinc5::st.flfm, k), f.form);
      EXPECT_EQ(t(kxinc5::st.flstat, k), f.stat);
      EXPECT_EQ(t(kxinc5::st.flanam, k), f.aname);
      EXPECT_EQ(std::string(kxinc5::st.fltoo(k)), f.too);
      EXPECT_EQ(std::string(kxinc5::st.flspsp(k)), f.sep);
      // Only "y" gives 1; any other letter counts as 0 and is not an error.
      EXPECT_EQ(kxinc5::st.flsm(k), f.sm == "y" ? 1 : 0);
      EXPECT_EQ(t(kxinc5::st.fludst, k), f.upd);
    }
    // FLUS holds one letter more than there are files, and the last is the terminal's. With the
    // tiny model's two files it is entry 3.
    EXPECT_EQ(t(kxinc5::st.fludst, static_cast<int64_t>(d.files.size()) + 1), "n");

    // Reads, with the coefficient of each read statement.
    for (std::size_t i = 0; i < d.reads.size(); ++i) {
      const axgen::read_d& r = d.reads[i];
      const int64_t k = static_cast<int64_t>(i) + 1;
      SCOPED_TRACE("read " + r.header);
      EXPECT_EQ(kxinc1::st.rdfln(k), r.file);
      EXPECT_EQ(t(kxinc1::st.rdhd, k), r.header);
      EXPECT_EQ(t(kxinc1::st.rdlnm, k), r.longname);
      EXPECT_EQ(t(kxinc1::st.rdinit, k), r.init);
      EXPECT_EQ(kxinc1::st.rdcsn(k), r.coef);
      // r.coef counts from 1, so at1 is used. RDARG is not in the description; its expected values
      // follow from the argument sets of the coefficient that is read.
      const std::vector<int32_t>& sets = vx::at1(d.coefs, r.coef).sets;
      // Each read has seven argument columns, filled from the left and padded with 0. A
      // coefficient over sets {2, 1} must give 2 1 0 0 0 0 0.
      for (int32_t j = 1; j <= 7; ++j)
        EXPECT_EQ(kxinc1::st.rdarg(k, j), j <= static_cast<int32_t>(sets.size()) ? vx::at1(sets, j) : 0);
    }
    for (std::size_t i = 0; i < d.writes.size(); ++i) {
      const int64_t k = static_cast<int64_t>(i) + 1;
      EXPECT_EQ(kxinc5::st.wrfln(k), d.writes[i].file);
      EXPECT_EQ(t(kxinc5::st.wrhd, k), d.writes[i].header);
      EXPECT_EQ(t(kxinc5::st.wrvltp, k), d.writes[i].vltp);
    }
    // Transfers name two files, the source in TRFLN1 and the destination in TRFLN2, so swapping
    // them on loading would be noticed here.
    for (std::size_t i = 0; i < d.transfers.size(); ++i) {
      const int64_t k = static_cast<int64_t>(i) + 1;
      EXPECT_EQ(kxinc5::st.trfln1(k), d.transfers[i].from);
      EXPECT_EQ(kxinc5::st.trfln2(k), d.transfers[i].to);
      EXPECT_EQ(t(kxinc5::st.trhd, k), d.transfers[i].header);
      EXPECT_EQ(t(kxinc5::st.trifheaderexists, k), d.transfers[i].ifexists);
    }
  }
};

// The tiny model with a display and a transfer as well.
axgen::description tiny_plus() {
  // The tiny model's statements are of the kinds fl, st, ss, cs, rd, fm and wr. Without the
  // transfer added here, the transfer checks of expect_as_described would have nothing to compare.
  axgen::description d = axgen::tiny_description();
  d.display(1);
  d.transfer({.from = 1, .to = 2, .header = "XTRA", .ifexists = "y"});
  return d;
}

TEST_F(axtables, TinyModelLoadsAsDescribed) {
  for (const axgen::description& d : {axgen::tiny_description(), tiny_plus()}) {
    // The two descriptions differ in their number of statements, so this number tells which of
    // them failed.
    SCOPED_TRACE(d.stmts.size());
    ASSERT_EQ(load(d.build()), "");
    expect_as_described(d);
    // The normal stack size, for loads without debug option 211; with the option it is 2.
    EXPECT_EQ(zgbas1::st.dimsetexpstack, 100);
    // The next round writes and opens files of the same names, so the unit is given up first.
    vxfiles::disconnect(axtunit);
  }
}

TEST_F(axtables, PilvastuLoadsAsDescribed) {
  // With 209 statements and coefficients of up to five argument sets, this model puts far more
  // strain on the running positions in the packed lists than the tiny one does.
  const axgen::description d = axgen::pilvastu_description();
  ASSERT_EQ(load(d.build()), "");
  expect_as_described(d);
  vxfiles::disconnect(axtunit);
}

// pilvastu's description against the program: counts, the statement number
// and line of every formula with the coefficients it uses, and the argument
// sets of every coefficient.
TEST(pilvastu_description, MatchesTheProgram) {
  // No file is written or read here. The test guards the description itself, because a wrong
  // description would pass the loading test above as long as file and description agreed.
  const axgen::description d = axgen::pilvastu_description();
  EXPECT_EQ(d.stmts.size(), 209u);
  EXPECT_EQ(d.coefs.size(), 41u);
  EXPECT_EQ(d.sets.size(), 29u);
  EXPECT_EQ(d.subsets.size(), 31u);
  EXPECT_EQ(d.formulas.size(), 54u);
  int32_t rwd = 0;
  // Each comparison adds 0 or 1, so rwd counts the reads, writes and displays together.
  for (const axgen::stmt_d& s : d.stmts) rwd += s.kind == "rd" || s.kind == "wr" || s.kind == "ds";
  EXPECT_EQ(rwd, 50);
  for (const axgen::pilvastu_formula& f : axgen::pilvastu_formulas()) {
    // Statement numbers count from 1, so statement 107 is d.stmts[106]; at() throws if the number
    // lies beyond the list.
    const axgen::stmt_d& s = d.stmts.at(static_cast<std::size_t>(f.statement - 1));
    SCOPED_TRACE(f.statement);
    EXPECT_EQ(s.kind, "fm");
    EXPECT_EQ(s.line, f.line);
    // Guards the access to csrig[0], which for a formula is the coefficient on its left-hand side.
    ASSERT_FALSE(s.csrig.empty());
    EXPECT_EQ(s.csrig[0], f.lhs);
  }
  // Numbers of the coefficients, sets and subsets whose statement the
  // program places: the first of each kind after the formula before it.
  const struct {
    int32_t statement;
    std::string kind;
    // The number of the object within the table of its own kind, compared with the statement's
    // tbn. The row {107, "st", 20} says that statement 107 is a set statement and defines set 20.
    int32_t object;
  } placed[] = {{107, "st", 20}, {108, "ss", 24}, {112, "st", 21}, {113, "ss", 25}, {116, "st", 22},
                {117, "ss", 26}, {131, "st", 24}, {136, "st", 25}, {137, "ss", 29}, {139, "st", 26},
                {140, "ss", 30}, {143, "st", 27}, {144, "ss", 31}, {146, "cs", 28}, {152, "cs", 30},
                {155, "cs", 31}, {157, "cs", 32}, {162, "cs", 33}, {171, "st", 28}, {172, "cs", 34},
                {192, "st", 29}, {193, "cs", 38}, {194, "cs", 39}, {204, "cs", 41}, {209, "wr", 15}};
  for (const auto& r : placed) {
    const axgen::stmt_d& s = d.stmts.at(static_cast<std::size_t>(r.statement - 1));
    EXPECT_EQ(s.kind, r.kind) << r.statement;
    EXPECT_EQ(s.tbn, r.object) << r.statement;
  }
  // One row per coefficient, in order, each listing set numbers. Row 34 ends in set 28, which
  // statement 171 defines just before coefficient 34 at statement 172.
  const std::vector<std::vector<int32_t>> dims = {{5, 1},
                                                  {1},
                                                  {2, 1},
                                                  {2, 1},
                                                  {2, 1},
                                                  {2, 1},
                                                  {2, 1},
                                                  {2, 1},
                                                  {2, 1},
                                                  {2, 1},
                                                  {5, 6, 1},
                                                  {2, 6, 1},
                                                  {2, 6, 1},
                                                  {5, 6, 1},
                                                  {2, 6, 1},
                                                  {2, 6, 1},
                                                  {1},
                                                  {2, 1, 1},
                                                  {2, 1, 1},
                                                  {2, 1, 1},
                                                  {2, 1, 1},
                                                  {3, 1},
                                                  {3, 2, 1, 1},
                                                  {19, 16, 15, 1},
                                                  {19, 16, 15, 1},
                                                  {19, 16, 15, 1},
                                                  {24, 11, 1, 1},
                                                  {2, 1, 1},
                                                  {7, 6, 1},
                                                  {8, 1},
                                                  {2, 1},
                                                  {8, 1},
                                                  {8, 1},
                                                  {19, 16, 15, 1, 28},
                                                  {1},
                                                  {1},
                                                  {2, 1},
                                                  {2, 1, 29},
                                                  {2, 1},
                                                  {2, 1},
                                                  {2, 1, 29}};
  for (std::size_t c = 0; c < dims.size(); ++c) EXPECT_EQ(d.coefs[c].sets, dims[c]) << "coefficient " << c + 1;
  // Entry k is the smaller set of subset k + 1. The values tie in with the placed rows: subset 24
  // has set 20 as its smaller set, and statements 107 and 108 define these two in turn. The loop
  // runs over the description's subsets, so a subset added there needs an entry here.
  const int32_t small[] = {2,  4, 5,  2, 7,  4, 6,  3,  9,  2,  10, 2, 11, 5,  12, 3,
                           13, 2, 14, 5, 17, 2, 18, 20, 21, 22, 23, 3, 25, 26, 27};
  for (std::size_t k = 0; k < d.subsets.size(); ++k) EXPECT_EQ(d.subsets[k].small, small[k]) << "subset " << k + 1;
  // Sets whose elements the store counts on.
  EXPECT_EQ(d.sets[15].elements.size(), 2u);
  // Indexes 27 and 28 are sets 28 and 29, the last arguments of coefficient 34 and of coefficients
  // 38 and 41.
  EXPECT_EQ(d.sets[27].elements.size(), 2u);
  EXPECT_EQ(d.sets[28].elements.size(), 3u);
}

// The coefficient list entries that the per-pass analysis relies on.
TEST(pilvastu_description, StatementEntries) {
  const axgen::description d = axgen::pilvastu_description();
  for (std::size_t k = 0; k < d.stmts.size(); ++k) {
    const axgen::stmt_d& s = d.stmts[k];
    SCOPED_TRACE(k + 1);
    if (s.kind == "wr" || s.kind == "ds") {
      EXPECT_EQ(s.csrig.size(), 1u);
    }
    if (s.kind == "rd") {
      // A read lists its coefficient, optionally followed by -1. Code that walks CSRIG must
      // therefore not take every entry for a coefficient number.
      EXPECT_TRUE(s.csrig.size() == 1 || (s.csrig.size() == 2 && s.csrig[1] == -1));
    }
    if (s.kind == "fl" || s.kind == "cs" || s.kind == "ss") {
      // Statements of these kinds list no coefficients, so they take up no room in CSRIG. Kinds
      // not named in this test, such as "st", are left unchecked.
      EXPECT_TRUE(s.csrig.empty());
    }
    EXPECT_EQ(s.has_group, s.kind != "fl" && s.kind != "cs");
  }
}

// The review listing of a table file names every header with its type and
// sizes and shows its values.
TEST(axgen_listing, ListsHeadersWithTheirValues) {
  std::ostringstream o;
  // The listing is made straight from the generated bytes, without a file on disk.
  axgen::dump_headers(o, axgen::tiny_model().axt().bytes);
  const std::string s = o.str();
  for (const char* want : {"1. DTXT  1C 1 x 40  \"Creation stamp\"", "IGTP  1C 10 x 2  \"Statement kinds\"",
                           "1: \"fl\" \"fl\" \"st\" \"st\" \"ss\" \"cs\" \"cs\" \"rd\" \"fm\" \"wr\"", "CSRI  2I 4 x 1",
                           "      1 2 1 2", "STEL  1C 3 x 12", "CPIN  2I 11 x 0"})
    EXPECT_NE(s.find(want), std::string::npos) << want;
  // The loop above can only show that expected text is present; this check makes sure that no
  // record was listed outside a header.
  EXPECT_EQ(s.find("record "), std::string::npos) << "every record belongs to a header";
}

// Damaged tables: each row changes the generated file and names the error.
TEST_F(axtables, DamagedTablesAreRefused) {
  using edit = std::function<void(axgen::model&)>;
  // One damaged file. The change is applied to the finished model before its bytes are written, so
  // the prelude keeps the old counts. Setting the first NCSR count to 5, for example, asks for
  // more than the four entries of CSRI.
  struct row {
    const char* what;
    edit change;
    // The complete ERRMES that load must answer, not just a part of it.
    const char* want;
  } const rows[] = {
      {"missing coefficient names", [](axgen::model& m) { m.drop("CSNM"); }, "E-HEADER NOT FOUND"},
      {"missing subset header", [](axgen::model& m) { m.drop("SSPS"); }, "E-HEADER NOT FOUND"},
      {"missing complementarity header", [](axgen::model& m) { m.drop("CPCH"); }, "E-HEADER NOT FOUND"},
      {"statement kinds one short", [](axgen::model& m) { m.find("IGTP")->strings.pop_back(); },
       "E-UNEXPECTED NUMBER OF STRINGS"},
      {"FLUS without the terminal's letter", [](axgen::model& m) { m.find("FLUS")->strings.pop_back(); },
       "E-UNEXPECTED NUMBER OF STRINGS"},
      {"CSOW neither y nor n", [](axgen::model& m) { m.find("CSOW")->strings[1] = "Y"; }, "E-Unexpected CSOW"},
      {"argument set beyond the sets", [](axgen::model& m) { m.find("CSTN")->ints[0] = 3; },
       "E-Bad index in AXT header CSTN"},
      {"argument count above 7", [](axgen::model& m) { m.find("CNIN")->ints[0] = 8; },
       "E-Bad index in AXT header CNIN"},
      {"argument counts beyond the list", [](axgen::model& m) { m.find("CNIN")->ints[1] = 2; },
       "E-Bad index in AXT header CNIN"},
      {"negative argument count", [](axgen::model& m) { m.find("CNIN")->ints[1] = -1; },
       "E-Incompatible Auxiliary files"},
      {"coefficient entries beyond the list", [](axgen::model& m) { m.find("NCSR")->ints[0] = 5; },
       "E-Bad index in AXT header NCSR"},
      {"negative coefficient entry count", [](axgen::model& m) { m.find("NCSR")->ints[0] = -1; },
       "E-Incompatible Auxiliary files"},
      {"statement entry beyond the coefficients", [](axgen::model& m) { m.find("CSRI")->ints[1] = 3; },
       "E-Bad index in AXT header CSRI"},
      {"formula number beyond the formulas", [](axgen::model& m) { m.find("IGTN")->ints[8] = 2; },
       "E-Bad index in AXT header IGTN"},
      // One read more than the prelude counts.
      {"a second read statement", [](axgen::model& m) { m.find("IGTP")->strings[8] = "rd"; },
       "E-Incompatible Auxiliary files"},
      {"read file beyond the files", [](axgen::model& m) { m.find("RDFN")->ints[0] = 3; },
       "E-Bad index in AXT header RDFN"},
      {"write file beyond the files", [](axgen::model& m) { m.find("WRFN")->ints[0] = 3; },
       "E-Bad index in AXT header WRFN"},
      {"subset of no set", [](axgen::model& m) { m.find("SSLS")->ints[0] = 0; }, "E-Bad index in AXT header SSLS"},
      {"element file beyond the files", [](axgen::model& m) { m.find("STEF")->ints[1] = 9; },
       "E-Bad index in AXT header STEF"},
      {"negative value-range count", [](axgen::model& m) { m.find("TPCR")->ints[0] = -2; },
       "E-Incompatible Auxiliary files"},
      {"NUCS above NUMCS", [](axgen::model& m) { m.find("NUCS")->ints[0] = 3; }, "E-Bad index in AXT header NUCS"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // A fresh model for every row keeps the changes from adding up.
    axgen::model m = axgen::tiny_model();
    r.change(m);
    // A mismatch does not end the loop, so the unit below is still disconnected and the remaining
    // rows still run.
    EXPECT_EQ(load(m), r.want);
    vxfiles::disconnect(axtunit);
  }
  // ERRMES names only the header; the entry and its value go to the printed output. Entries are
  // counted from 1 there, so the change to ints[1] is reported as entry 2. The output of all rows
  // is searched once, after the loop.
  EXPECT_NE(out().find("Auxiliary Table file header CNIN: entry 2 is the count -1."), std::string::npos);
  EXPECT_NE(out().find("Auxiliary Table file header CSTN: entry 1 is 3, outside the table."), std::string::npos);
}

// Models without coefficients, sets or files need none of their headers;
// entries above the counts are marked all the same.
TEST_F(axtables, EmptyGroups) {
  axgen::description d;
  // load compares the stamp with DTXT, so even an otherwise empty description gives one.
  d.id.stamp = "at 10:00:00 on 02-MAR-2026";
  ASSERT_EQ(load(d.build()), "");
  EXPECT_EQ(nucs, 0);
  for (int64_t k = 1; k <= kxinc5::st.mmnst; ++k) EXPECT_EQ(trimmed(kxinc5::st.stpostsim(k)), "?");
  for (int64_t k = 1; k <= kxinc5::st.mmnss; ++k) EXPECT_EQ(trimmed(kxinc5::st.sspostsim(k)), "?");
  // With no files the terminal's letter is the first entry.
  EXPECT_EQ(trimmed(kxinc5::st.fludst(1)), "n");
  vxfiles::disconnect(axtunit);
}

// FLSM letters: only a lower-case "y" makes the flag; a file without set
// expressions has none; debug option 211 gives the small stacks.
TEST_F(axtables, FileFlagsExpressionsAndStacks) {
  axgen::model m = axgen::tiny_model();
  // One letter for each of the tiny model's two files: the capital must give 0 and the small
  // letter 1.
  m.find("FLSM")->strings = {"Y", "y"};
  // NTSE is optional, unlike a header such as SSPS, whose absence is refused. All term counts are
  // then 0.
  m.drop("NTSE");
  ASSERT_EQ(load(m, 1), "");
  // The stacks were sized during load, so the option can be cleared before their size is checked.
  zgdebg::st.debg(211) = 0;
  EXPECT_EQ(kxinc5::st.flsm(1), 0);
  EXPECT_EQ(kxinc5::st.flsm(2), 1);
  EXPECT_EQ(trimmed(kxinc5::st.flstat(1)), "u") << "FLST overwrites the FLSM letters";
  EXPECT_EQ(zgbas1::st.ntermssetexp(2), 0) << "no NTSE: no expressions";
  EXPECT_EQ(zgbas1::st.dimsetexpstack, 2);
  vxfiles::disconnect(axtunit);
}

// The variable and equation tables, when the model has them.
TEST_F(axtables, VariablesAndEquations) {
  axgen::model m = axgen::tiny_model();
  // pflag counts from 0, so this is PFLAG(2), without which zgrxt2 skips the variable and equation
  // tables whatever their counts are.
  m.pre.pflag[1] = 1;
  m.pre.counts13[1] = 1;   // NUMVC
  m.pre.counts13[2] = 1;   // NUMEQ
  m.pre.counts13[9] = 1;   // NVCSTN
  m.pre.counts13[10] = 2;  // NEQSTN
  // These totals must agree with the headers added below: 2 for the CSMV values, 3 for EOIN, and 1
  // for both VOIN and VOSI. In the same way NVCSTN is the length of VSTN and NEQSTN that of ESTN.
  m.pre.dcsmvc = 2;
  m.pre.topeqoccinfo = 3;
  m.pre.topvcoccinfo = 1;
  using axgen::ints;
  using axgen::strings;
  // One variable and one equation with all the headers that zgrxt2 asks for. A model with PGDSIM
  // set would need CVTP and BVTP as well.
  m.add(strings("VCNM", 15, {"xflow"}));
  m.add(strings("VCST", 1, {"c"}));
  m.add(ints("VNIN", {1}));
  m.add(ints("VSTN", {2}));
  m.add(strings("VCPG", 1, {"n"}));
  m.add(strings("VCLB", 80, {"Flow change"}));
  m.add(ints("NCSV", {2}));
  m.add(ints("CSMV", {2, 1}));
  m.add(ints("VCLV", {0}));
  m.add(strings("VCLC", 16, {""}));
  m.add(strings("VCTP", 1, {"p"}));
  m.add(strings("EQNM", 20, {"e_flow"}));
  m.add(strings("EQLB", 80, {"Flows"}));
  m.add(strings("EQST", 1, {"c"}));
  m.add(ints("ENIN", {2}));
  m.add(ints("ESTN", {1, 2}));
  m.add(strings("EQPG", 1, {"n"}));
  m.add(ints("ENSB", {1}));
  m.add(ints("EOIN", {7, 8, 9}));
  m.add(ints("VOIN", {4}));
  m.add(ints("VOSI", {5}));
  ASSERT_EQ(load(m), "");
  EXPECT_EQ(trimmed(kxinc1::st.vcnam(1)), "xflow");
  EXPECT_EQ(kxinc1::st.vcstnp(1), 1);
  EXPECT_EQ(kxinc1::st.vcstn(1), 2);
  EXPECT_EQ(kxinc1::st.csmvc(2), 1);
  EXPECT_EQ(trimmed(kxinc1::st.vctp(1)), "p");
  EXPECT_EQ(trimmed(kxinc1::st.eqnam(1)), "e_flow");
  // The equation has two argument sets starting at position 1, so ESTN's values 1 and 2 belong to
  // it, and the second of them is checked next.
  EXPECT_EQ(kxinc1::st.eqstnp(1), 1);
  EXPECT_EQ(kxinc1::st.eqstn(2), 2);
  EXPECT_EQ(kxinc1::st.eqoccinfo(3), 9);
  EXPECT_EQ(kxinc1::st.vcoccsinfo(1), 5);
  vxfiles::disconnect(axtunit);

  // Variable lists longer than the prelude says.
  m.find("NCSV")->ints[0] = 3;
  EXPECT_EQ(load(m), "E-Bad index in AXT header NCSV");
  vxfiles::disconnect(axtunit);
}

}  // namespace
