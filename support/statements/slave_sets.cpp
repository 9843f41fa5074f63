/*
 * Loads set sizes, element names and subset tables from the Slave Set file into the shared model
 * tables. zgrssl obtains a unit, opens the file, lets read_tables do the reading, and then closes
 * the file. The numbers of sets, subsets and RDTX entries, and the set numbers in ssltsn, are not
 * read here, so they must be in the shared state before the call. read_tables works in a fixed
 * order because later checks use the lengths and sizes read earlier. An error part way leaves the
 * tables already stored in place.
 */
#include "statements/slave_sets.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "header_arrays/copy_close.h"
#include "header_arrays/file_opening.h"
#include "header_arrays/matrices_read.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/model_records.h"
#include "model_tables/kxinc1.h"
#include "model_tables/kxinc3.h"
#include "model_tables/kxinc5.h"
#include "model_tables/kxinc6.h"
#include "model_tables/mslave.h"
#include "model_tables/pass_state.h"
#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/unit_pool.h"
#include "statements/grow_arrays.h"

using vx::fstr;

namespace {

constexpr std::string_view zgrssl_name = "ZGRSSL";

// An entry of HEADER that points outside the table it indexes.
void bad_entry(std::string_view header, int32_t entry, int32_t value, fstr errmes) {
  const std::string first = "\\n \\%\\% Slave Set file header " + std::string(header) + ": entry %i";
  vxto2i(first, " is %i, outside the table.", entry, value, errmes);
  if (vx::passup(errmes, zgrssl_name)) return;
  vx::interr(errmes, "E-Bad index in Slave Set file header " + std::string(vx::rtrim(header)), zgrssl_name);
}

// Steps 3 to 7 on the open file.
void read_tables(int32_t unit, fstr errmes) {
  auto& k5 = kxinc5::st;
  const int32_t numst = k5.numst, numss = k5.numss, numrd = kxinc1::st.numrd;
  // The counts are checked against the declared capacity and also against the real size of each
  // array, as both are relied on below.
  if (numst > k5.mmnst || numst > k5.ssz.size() || numst > k5.elad.size())
    return vx::interr(errmes, "E-Unexpected NUMST", zgrssl_name);
  // ssmpst takes one entry more than there are subsets, hence the extra 1.
  if (numss > k5.mmnss || numss + 1 > k5.ssmpst.size() || numss > k5.ssios.size() || numss > k5.ssltsn.size())
    return vx::interr(errmes, "E-Unexpected NUMSS", zgrssl_name);
  if (numrd > kxinc1::st.mmnrd || numrd > kxinc1::st.rdtxor.size())
    return vx::interr(errmes, "E-Unexpected NUMRD", zgrssl_name);

  // The sizes and first positions are checked against the names before
  // they are stored: they are used as positions in STEL later.
  vx::ftext longname(70);
  // At least one entry is kept, so the buffers are not empty when there are no sets.
  std::vector<int32_t> ssz(static_cast<std::size_t>(std::max(numst, 1))), elad(ssz.size());
  getimc(unit, "SSZ ", ssz, std::max(numst, 1), 1, numst, 1, longname, errmes);
  if (vx::passup(errmes, zgrssl_name)) return;
  getimc(unit, "ELAD", elad, std::max(numst, 1), 1, numst, 1, longname, errmes);
  if (vx::passup(errmes, zgrssl_name)) return;
  int32_t nstel = 0;
  // Only the length of STEL is needed at this point: it is the upper bound for the positions
  // checked next, before the names themselves are read.
  hahmd1(unit, "STEL", nstel, errmes);
  if (vx::passup(errmes, zgrssl_name)) return;
  for (int32_t s = 1; s <= numst; ++s) {
    const int32_t size = vx::at1(ssz, s), first = vx::at1(elad, s);
    if (size < 0) return bad_entry("SSZ ", s, size, errmes);
    // With 10 names, a set of 3 may start at 8 (last position 10) but not at 9 (last position 11).
    // The sum is taken in 64 bits so that a huge first position cannot wrap round and pass. An
    // empty set uses no position, so its ELAD entry is not checked.
    if (size > 0 && (first < 1 || int64_t{first} + size - 1 > nstel)) return bad_entry("ELAD", s, first, errmes);
  }
  // A separate loop, so that one bad entry leaves the shared sizes and positions of all sets
  // unchanged.
  for (int32_t s = 1; s <= numst; ++s) {
    k5.ssz(s) = vx::at1(ssz, s);
    k5.elad(s) = vx::at1(elad, s);
  }

  zgtpei::st.tpstel() = nstel;
  // Room for NSTEL names has to be arranged before getcvc, which is given MMEL as the capacity of
  // STEL.
  zgincp(nstel, kxinc3::st.mmel, "MMEL", errmes);
  if (vx::passup(errmes, zgrssl_name)) return;
  getcvc(unit, "STEL", kxinc3::st.stel, kxinc3::st.mmel, 1, nstel, 12, longname, errmes);
  if (vx::passup(errmes, zgrssl_name)) return;

  int32_t found = 0, nssmp = 0;
  rhmdv2(unit, "ha", "SSMP", 1, found, nssmp, errmes);
  if (vx::passup(errmes, zgrssl_name)) return;
  nssmp = std::max(nssmp, 0);
  zgtpsi::st.nssmp() = nssmp;
  // At least one entry is requested even when SSMP is empty, while the read below still asks for
  // NSSMP entries.
  kxinc6::allssm("d", std::max(nssmp, 1), errmes);
  if (vx::passup(errmes, zgrssl_name)) return;
  getimc(unit, "SSMP", kxinc6::st.ssmp.span(), kxinc6::st.dssmp, 1, nssmp, 1, longname, errmes);
  if (vx::passup(errmes, zgrssl_name)) return;

  getimc(unit, "SSIO", k5.ssios.span(), k5.mmnss, 1, numss, 1, longname, errmes);
  if (vx::passup(errmes, zgrssl_name)) return;
  std::vector<int32_t> ssms(static_cast<std::size_t>(numss + 1));
  getimc(unit, "SSMS", ssms, numss + 1, 1, numss + 1, 1, longname, errmes);
  if (vx::passup(errmes, zgrssl_name)) return;
  for (int32_t j = 1; j <= numss; ++j) {
    const int32_t small = k5.ssltsn(j);
    // This uses the sizes stored above, so SSZ must have been read first. An ssltsn entry outside
    // 1..NUMST counts as size 0, which keeps it from being used as an index and skips the check of
    // the start.
    const int32_t size = small >= 1 && small <= numst ? k5.ssz(small) : 0;
    const int32_t start = vx::at1(ssms, j);
    // A subset needs as many consecutive SSMP entries as its smaller set has elements: with size 4
    // and 20 entries, the last valid start is 17.
    if (size > 0 && (start < 1 || int64_t{start} + size - 1 > nssmp)) return bad_entry("SSMS", j, start, errmes);
  }
  for (int32_t j = 1; j <= numss + 1; ++j) k5.ssmpst(j) = vx::at1(ssms, j);

  getcvc(unit, "RDTX", kxinc1::st.rdtxor, kxinc1::st.mmnrd, 1, numrd, 1, longname, errmes);
  if (vx::passup(errmes, zgrssl_name)) return;
}

}  // namespace

void zgrssl(fstr errmes) {
  int32_t unit = 0;
  vx::ftext desc(14, "Slave Set file");
  vxuni2("new", unit, desc, errmes);
  if (vx::passup(errmes, zgrssl_name)) return;
  int32_t ok = 0;
  opflpn(unit, vx::rtrim(mslave::st.thisslavesetinfofile), "old", "header", ok, errmes);
  if (vx::isE(errmes) || !ok) {
    // The unit is released with a message area of its own, so that the reason for the failed
    // opening stays in ERRMES. When the opening gave no error but OK is 0, the message is set
    // below.
    vx::ftext e2(70);
    vxunit("end", unit, e2);
    if (vx::passup(errmes, zgrssl_name)) return;
    return vx::fail(errmes, "E-Unable to open Slave Set file", zgrssl_name);
  }
  // The outcome is left in ERRMES and not tested at once, because the file has to be closed in
  // either case.
  read_tables(unit, errmes);
  // The file is closed and the unit handed back whatever the reading gave;
  // an error of the reading is the one reported.
  vx::ftext e2(70);
  clnwhf(unit, "keep", e2);
  if (!vx::isE(errmes) && vx::isE(e2)) {
    errmes.set(e2);
    if (vx::passup(errmes, zgrssl_name)) return;
  }
  vxunit("end", unit, e2);
  if (!vx::isE(errmes) && vx::isE(e2)) {
    errmes.set(e2);
    vx::passup(errmes, zgrssl_name);
  }
}
