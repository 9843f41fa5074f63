/*
 * Moves simulation state between unformatted work files and tables in memory through three entry
 * points that do not call one another. The first reads closure lists and shocks, where the
 * component counts it reads first fix how many shock values must follow. The second walks the
 * variables with one running position in the source and another in the target, and the third
 * passes one block at a time through a single buffer. All three stop at the first error reported
 * in ERRMES, so tables or files filled up to that point stay partly updated.
 */
#include "simulation_setup/readback.h"

#include <algorithm>
#include <array>
#include <string>

#include "command_file/zgbas1.h"
#include "header_arrays/counted_records.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/record_runs.h"
#include "header_arrays/variable_lists.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc5.h"
#include "model_tables/zgcvsiz.h"
#include "run_frame/binary_fields.h"
#include "run_frame/close_files.h"
#include "run_frame/constants.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/vxrun.h"
#include "statements/coefficient_values.h"

using vx::fstr;

namespace {

constexpr std::string_view readback_blanks4 = "    ";

// One closure list of the shock work file; the reader's warning about the
// order of a variable's entries is not an error here.
bool read_closure_list(int32_t unit, std::string_view header, vx::Arr1<int32_t>& count, int32_t& total,
                       vx::Arr1<int32_t>& list, fstr errmes) {
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  // The capacity passed is the smaller of MMLIST and the real size of the list, so the reader's
  // limit cannot exceed the storage behind the span.
  rptrd(unit, header, 1, "ha", c.numcvc, c.cvcncp.span(), count.span(), total,
        static_cast<int32_t>(std::min<int64_t>(t.mmlist, list.size())), "MMLIST", list.span(), errmes);
  // The warning is blanked before passup looks at the message, so the caller goes on to the next
  // list.
  if (errmes[0] == 'W') errmes.fill();
  return !vx::passup(errmes, "ZGRESL");
}

void zgresl_body(int32_t swunit, float& uval, fstr errmes) {
  constexpr std::string_view name = "ZGRESL";
  auto& c = kxinc1::st;
  auto& t = kxinc5::st;
  // The three count tables are indexed up to NUMCVC by the reads below, so their sizes are checked
  // before the file is touched.
  if (c.excmp.size() < c.numcvc || c.endcmp.size() < c.numcvc || c.shcomp.size() < c.numcvc)
    return vx::interr(errmes, "E-NUMCVC " + std::to_string(c.numcvc) + " beyond the condensed tables", name);
  vxrew(swunit, errmes);
  if (vx::passup(errmes, name)) return;
  if (!read_closure_list(swunit, "OREX", c.excmp, t.texlst, t.exlst, errmes) ||
      !read_closure_list(swunit, "ORND", c.endcmp, t.tndlst, t.endlst, errmes) ||
      !read_closure_list(swunit, "SHCK", c.shcomp, t.tshlst, t.shlst, errmes))
    return;
  // The sum goes into a local first, so a failed inttot leaves the old TSHOCK in the table. Counts
  // of 1, 2 and 1 shocked components give TSHOCK 4, and four values must then follow "SHOC".
  int32_t tshock = 0;
  inttot(c.numcvc, c.numcvc, c.shcomp.span(), tshock, errmes);
  if (vx::passup(errmes, name)) return;
  t.tshock = tshock;
  // The search for "SHOC" starts from the top of the file again, wherever the list reads left the
  // position.
  vxrew(swunit, errmes);
  if (vx::passup(errmes, name)) return;
  vx::ftext lead(4);
  posfil(swunit, "SHOC", lead, errmes);
  if (vx::passup(errmes, name)) return;
  int32_t n = 0;
  // The reader refuses a run longer than SHOCK before it stores.
  r1r1bd(swunit, static_cast<int32_t>(std::min<int64_t>(t.mmshk, t.shock.size())), "MMSHK", t.shock.span(), 1, n,
         readback_blanks4, lead, errmes);
  if (vx::passup(errmes, name)) return;
  if (n != t.tshock) return vx::interr(errmes, "E-N1/TSHOCK problem", name);
  // UVAL is read into a one-element array and handed to the caller only after the read succeeded,
  // so an error leaves the caller's value alone.
  std::array<float, 1> u{0.0f};
  vx::ftext longname(70);
  getrmc(swunit, "UVAL", u, 1, 1, 1, 1, longname, errmes);
  if (vx::passup(errmes, name)) return;
  uval = u[0];
}

// One ENSUN block's first record: its label.
bool read_label(int32_t unit, int32_t& label, fstr errmes) {
  std::string rec;
  if (!vx::runs::read(unit, rec, vx::runs::read_report::common, "ZGCEPS", errmes)) return false;
  // Eight bytes are the least that hold the four-byte lead field and the four-byte label. The lead
  // is skipped without being compared with anything.
  if (rec.size() < 8) {
    vx::runs::short_record(unit, vx::runs::read_report::common, "ZGCEPS", errmes);
    return false;
  }
  label = vx::le_i32(rec.data() + 4);
  return true;
}

// One PNSUN block: its first record, then PNDSOL(1..TBCOL).
bool write_block(int32_t unit, int32_t label, int32_t subint, int32_t dim, std::span<const float> values, int32_t tbcol,
                 int32_t mmrlr, fstr errmes) {
  // The record is exactly 12 bytes: blanks in bytes 0 to 3, the label from byte 4 and the
  // subinterval from byte 8, both little-endian. read_label finds the label of an ENSUN block at
  // the same offset.
  char b[12] = {' ', ' ', ' ', ' '};
  vx::put_le_i32(b + 4, label);
  vx::put_le_i32(b + 8, subint);
  if (!vx::runs::write(unit, std::string_view(b, 12), "ZGCEPS", errmes)) return false;
  wr1r1b(unit, dim, values, 1, tbcol, mmrlr, readback_blanks4, errmes);
  return !vx::passup(errmes, "ZGCEPS");
}

}  // namespace

// Keeps the setting returned by vxeha, switches it off while the body reads, and puts it back
// whether or not the body failed.
void zgresl(int32_t swunit, float& uval, fstr errmes) {
  constexpr std::string_view name = "ZGRESL";
  vxto(" [Reading closure and shock information.]", errmes);
  if (vx::passup(errmes, name)) return;
  vx::ftext echo(5);
  vxeha(echo, errmes);
  if (vx::passup(errmes, name)) return;
  vxseha("off", errmes);
  if (vx::passup(errmes, name)) return;
  zgresl_body(swunit, uval, errmes);
  vx::ftext e2(70);
  // After an error the restoring call gets a scratch message, so it cannot overwrite the error
  // that the body reported.
  vxseha(echo.view(), vx::isE(errmes) ? fstr(e2) : errmes);
  vx::passup(errmes, name);
}

void zgetsp(int32_t numvc, const vx::TextArr& vcstat, std::span<const int32_t> vcwkst, int32_t mbncol,
            std::span<const float> endsol, std::span<float> simres, fstr errmes) {
  constexpr std::string_view name = "ZGETSP";
  if (numvc < 0 || numvc > vcstat.size() || static_cast<std::size_t>(numvc) > vcwkst.size())
    return vx::interr(errmes, "E-NUMVC " + std::to_string(numvc) + " beyond VCSTAT or VCWKST", name);
  const bool generated = zgbas1::st.iszgprog != 0;
  // Both the stated capacity MBNCOL and the real length of ENDSOL limit the reads.
  const int64_t endroom = std::min<int64_t>(mbncol, static_cast<int64_t>(endsol.size()));
  // A is the next start among the variables' values and E the next unread place in ENDSOL, both
  // counted from 1. With "c" of 2, "B" of 3 and "b" of 3 values, A runs 1, 3, 6, 9, while E runs
  // 1, 3, 3, 6 because "B" takes nothing from ENDSOL.
  int64_t a = 1, e = 1;
  for (int32_t k = 1; k <= numvc; ++k) {
    const char s = vcstat(k)[0];
    // Variables with another status are skipped before the VCWKST test, so their entry there may
    // hold anything.
    if (s != 'c' && s != 'b' && s != 'B') continue;
    int32_t n = 0;
    zgcvsiz("vc", k, n, errmes);
    if (vx::passup(errmes, name)) return;
    if (vx::at1(vcwkst, k) != a) return vx::interr(errmes, "E-VCWKST/SimResStart problem", name);
    // Every run of values is checked against its array before it is copied.
    if (!generated && a - 1 + n > static_cast<int64_t>(simres.size()))
      return vx::interr(errmes,
                        "E-Variable " + std::to_string(k) + " ends at " + std::to_string(a - 1 + n) +
                            " beyond SIMRES of " + std::to_string(simres.size()),
                        name);
    if (s == 'B') {
      if (!generated)
        for (int64_t j = 0; j < n; ++j) vx::at1(simres, a + j) = 0.0f;
    } else {
      if (e - 1 + n > endroom)
        return vx::interr(errmes,
                          "E-Variable " + std::to_string(k) + " ends at " + std::to_string(e - 1 + n) +
                              " beyond ENDSOL of " + std::to_string(endroom),
                          name);
      if (generated) {
        zg1datcv("zg", "vc", k, mbncol, endsol, static_cast<int32_t>(e), 0, {}, 0, errmes);
        if (vx::passup(errmes, name)) return;
      } else {
        for (int64_t j = 0; j < n; ++j) vx::at1(simres, a + j) = vx::at1(endsol, e + j);
      }
      // Only this branch moves E; A below moves for "B" as well.
      e += n;
    }
    a += n;
  }
}

void zgceps(int32_t mbncol, std::span<float> pndsol, int32_t ensununit, int32_t pnsununit, int32_t ensunopen,
            int32_t pnsunopen, int32_t tbcol, int32_t nsubto, int32_t autoacc, int32_t force, int32_t ksint,
            fstr errmes) {
  constexpr std::string_view name = "ZGCEPS";
  if (ensunopen == 0 || pnsunopen == 0) return vx::fail(errmes, "E - ENSUN,PNSUN not open", name);
  // DIM is the usable size of the buffer, and TBCOL must fit into it before a block is cleared,
  // read or written.
  const int32_t dim = static_cast<int32_t>(std::min<int64_t>(mbncol, static_cast<int64_t>(pndsol.size())));
  if (tbcol < 0 || tbcol > dim || nsubto < 0)
    return vx::interr(errmes,
                      "E-TBCOL " + std::to_string(tbcol) + " beyond PNDSOL of " + std::to_string(dim) + " or NSUBTO " +
                          std::to_string(nsubto),
                      name);
  int32_t mmrlr = 0;
  vxbnf1("mmrlr", mmrlr, errmes);
  if (vx::passup(errmes, name)) return;
  // This case never reads ENSUN. Only the first TBCOL places of the buffer are cleared, and the
  // same zeros are written for each label; NSUBTO 2 gives labels 1, 2, 0.
  if (ksint == 1 && force == 0) {
    for (int32_t j = 1; j <= tbcol; ++j) vx::at1(pndsol, j) = 0.0f;
    vxrew(pnsununit, errmes);
    if (vx::passup(errmes, name)) return;
    for (int32_t b = 1; b <= nsubto + 1; ++b)
      if (!write_block(pnsununit, b <= nsubto ? b : 0, 0, dim, pndsol, tbcol, mmrlr, errmes)) return;
    return;
  }
  // Nothing is rewound or written here, so PNSUN keeps its contents.
  if (autoacc != 0 && force == 0) return;
  vxrew(ensununit, errmes);
  if (!vx::isE(errmes)) vxrew(pnsununit, errmes);
  if (vx::passup(errmes, name)) return;
  // For KSINT 3 without AUTOACC the blocks are labelled 2; forced with AUTOACC, KSINT 2 gives 2.
  const int32_t subint = autoacc != 0 ? ksint : ksint - 1;
  for (int32_t b = 1; b <= nsubto + 1; ++b) {
    // The blocks of ENSUN must come in exactly this order, since they are read in sequence and not
    // searched for. A wrong label stops the copy with the earlier blocks already on PNSUN.
    const int32_t want = b <= nsubto ? b : 0;
    int32_t label = 0;
    if (!read_label(ensununit, label, errmes)) return;
    if (label != want) return vx::interr(errmes, "E-Unexepcted SubtNoRead (ENSUN)", name);
    int32_t n = 0;
    vx::ftext lead(4);
    // The reader refuses a run longer than PNDSOL before it stores.
    r1r1bd(ensununit, dim, "MBNCOL", pndsol, 1, n, readback_blanks4, lead, errmes);
    if (vx::passup(errmes, name)) return;
    if (n != tbcol) return vx::interr(errmes, "E-Expect TBCOL values on ENSUN", name);
    if (!write_block(pnsununit, want, subint, dim, pndsol, tbcol, mmrlr, errmes)) return;
  }
}
