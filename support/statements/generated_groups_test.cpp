// The statement groups of the generated Auxiliary Statement files of the tiny
// model and of pilvastu, read in statement-list order by the library's
// readers: every group reads, gives the fields its description holds, and
// the file ends right after the last group.
#include <gtest/gtest.h>

#include <string>

#include "model_tables/aux_test_files.h"
#include "pilvastu_model.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "statements/statement_records.h"
#include "tiny_model.h"
#include "tools/axgen/axgen.h"
#include "vxtest.h"

namespace {

using GeneratedGroups = vxtest::in_temp_dir;

using vxtest::trimmed;

// Builds a model's statement file from its description, opens it and walks the description's
// statements in step with the records. The statement kind decides which reader is called, and each
// reader must stop exactly at the end of its group, because the next one starts from the unit's
// current position. Selected fields are compared with the description, and a final read must meet
// the end of the file. The unit is then closed and given back.
void read_all_groups(const axgen::description& d, const std::string& name, vx::fstr e) {
  const int32_t u = auxtest::open_bytes(name, d.build().axs().bytes, false, e);
  ASSERT_TRUE(vxfiles::connected(u));
  // The prelude, up to the marker of the statement groups.
  std::string rec;
  // The marker record is consumed too, so the next read gives the first group's tag. If the marker
  // is absent, the read fails at the end of the file and the assertion ends the loop.
  do ASSERT_EQ(vxfiles::read_record(u, rec), 0);
  while (rec.substr(0, 4) != "BCBC");

  const vx::record_source src{u, vx::runs::read_report::own, "TEST"};
  int32_t groups = 0;
  for (int32_t k = 1; k <= static_cast<int32_t>(d.stmts.size()); ++k) {
    const axgen::stmt_d& s = d.stmts[static_cast<std::size_t>(k - 1)];
    // A statement without a group has no records here but still uses up a number, since the tags
    // hold k.
    if (!s.has_group) continue;
    ++groups;
    SCOPED_TRACE(name + " statement " + std::to_string(k) + " " + s.kind);
    // tbn counts from 1 within the table for the statement's kind: a tbn of 3 is element 2 of,
    // say, d.reads.
    const std::size_t n = static_cast<std::size_t>(s.tbn - 1);
    const std::size_t records = d.group_of(k).records.size();
    // These three kinds share one reader, which takes the tag along with the rest of the group;
    // the kinds below need read_tag first.
    if (s.kind == "rd" || s.kind == "wr" || s.kind == "ds") {
      vx::rwd_group g;
      ASSERT_TRUE(vx::read_rwd_group(src, g, e)) << trimmed(vx::ftext(70, e.view()));
      EXPECT_EQ(g.tag.k, k);
      EXPECT_EQ(static_cast<std::size_t>(g.records), records);
      if (s.kind == "rd") {
        const axgen::read_d& r = d.reads[n];
        EXPECT_EQ(trimmed(g.tag.actp), "rd");
        EXPECT_EQ(g.main.csno, r.coef);
        EXPECT_EQ(g.main.flno, r.file);
        EXPECT_EQ(std::string(vx::rtrim(g.main.header.view())), r.header);
        EXPECT_EQ(g.main.prelrd, 'y');
      } else if (s.kind == "ds") {
        EXPECT_EQ(trimmed(g.tag.actp), "ds");
        EXPECT_EQ(g.main.csno, d.displays[n].coef);
        EXPECT_EQ(g.has_long_name, 0);
      } else {
        const axgen::write_d& w = d.writes[n];
        EXPECT_EQ(g.main.flno, w.file);
        EXPECT_EQ(std::string(vx::rtrim(g.main.header.view())), w.header);
        // The coefficient number is compared only for writes that name no set.
        if (w.set == 0) {
          EXPECT_EQ(g.main.csno, w.coef);
        }
      }
    } else if (s.kind == "st" || s.kind == "ss" || s.kind == "tr") {
      vx::ftext actp(2);
      // The tag must be taken off the file before the record reader is called, as that starts at
      // the following record.
      ASSERT_TRUE(vx::read_tag(src, actp, e));
      EXPECT_EQ(trimmed(actp), s.kind);
      if (s.kind == "st") {
        vx::set_record r;
        ASSERT_TRUE(vx::read_set_record(src, r, e));
        EXPECT_EQ(r.n1, s.tbn);
        EXPECT_EQ(trimmed(r.stnm), d.sets[n].name);
        EXPECT_EQ(std::string(1, r.elst), d.sets[n].source());
      } else if (s.kind == "ss") {
        const axgen::subset_d& x = d.subsets[n];
        // An empty kind is a plain subset and "i" an intertemporal one; what remains is read as a
        // complement, for which only a successful read is required.
        if (x.kind.empty()) {
          vx::subset_record r;
          ASSERT_TRUE(vx::read_subset_record(src, r, e));
          EXPECT_EQ(r.n1, s.tbn);
          EXPECT_EQ(r.litsn, x.small);
          EXPECT_EQ(r.bigsn, x.big);
        } else if (x.kind == "i") {
          vx::intertemporal_subset_record r;
          ASSERT_TRUE(vx::read_intertemporal_subset_record(src, r, e));
          EXPECT_EQ(r.litsn, x.small);
          EXPECT_EQ(r.bigsn, x.big);
        } else {
          vx::complement_subset_record r;
          ASSERT_TRUE(vx::read_complement_subset_record(src, r, e));
        }
      } else {
        const axgen::transfer_d& t = d.transfers[n];
        vx::transfer_record r;
        ASSERT_TRUE(vx::read_transfer_record(src, r, e));
        EXPECT_EQ(r.fln1, t.from);
        EXPECT_EQ(r.fln2, t.to);
      }
    } else {
      // Formula groups are passed over unread.
      for (std::size_t j = 0; j < records; ++j) ASSERT_EQ(vxfiles::read_record(u, rec), 0);
    }
    ASSERT_EQ(trimmed(vx::ftext(70, e.view())), "");
  }
  EXPECT_GT(groups, 0);
  EXPECT_EQ(vxfiles::read_record(u, rec), vxfiles::ios_eof) << "the file goes on after the last group";
  ASSERT_EQ(vxfiles::close(u, false), 0);
  // vxunit takes its unit argument as a variable, so it gets a copy of the constant u.
  int32_t unit = u;
  vxunit("end", unit, e);
}

TEST_F(GeneratedGroups, EveryGroupOfBothModelsReadsAsItsDescriptionSays) {
  vx::ftext e(70);
  read_all_groups(axgen::tiny_description(), "tiny.axs", e);
  read_all_groups(axgen::pilvastu_description(), "pilvastu.axs", e);
}

}  // namespace
