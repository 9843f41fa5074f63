// The program of docs/using_the_library.md.  It starts the run frame as a
// program that uses the library does, writes a real array with its set and
// element information to a Header Array file, opens the file again, reads
// the array back and checks what came back, and then meets the warning that
// opsfpn gives for a binary file that is not a Header Array file.  It works
// in the current directory and ends through vxstop: exit status 0 when every
// check held, 1 otherwise.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "header_arrays/file_opening.h"
#include "header_arrays/header_writers.h"
#include "header_arrays/real_arrays.h"
#include "run_frame/close_files.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/stop.h"
#include "run_frame/strings.h"
#include "run_frame/terminal.h"
#include "run_frame/timers.h"
#include "run_frame/unit_files.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

vx::ftext errmes(70);

// An error in ERRMES ends the run (exit status 1).
void stop_on_error() {
  if (vx::isE(errmes)) vxstop(errmes);
}

// A check of this program; one that fails ends the run with an error.
void expect(bool held, std::string_view what) {
  if (held) return;
  vx::fail(errmes, "E-Check failed: " + std::string(what), "FIRST_STEPS");
  vxstop(errmes);
}

// A unit from the pool with the file opened on it; OK as opsfpn leaves it.
int32_t open_on_new_unit(std::string_view name, std::string_view status, std::string_view type, int32_t& ok) {
  int32_t unit = 0, used = 0;
  vxunit("new", unit, errmes);
  stop_on_error();
  opsfpn(unit, name, status, type, 0, used, ok, errmes);
  stop_on_error();
  return unit;
}

// Closes the file (kept) and gives the unit back to the pool.
void close_and_release(int32_t unit) {
  clseq(unit, "keep", errmes);
  stop_on_error();
  vxunit("end", unit, errmes);
  stop_on_error();
}

}  // namespace

int main() {
  // Start-up for library use: terminal lines to the process's own streams;
  // the run-control defaults, which also begin the unit pool; a terminal
  // that is not silent; the start time for the elapsed time at the stop.
  vxterm::reset();
  vxrun::start_defaults(1, "ZGPROG", errmes);
  vxssil(0);
  vxielaps(vxbas1::st.runstartyear, vxbas1::st.runstartdayno, vxbas1::st.runstartsecondsno, errmes);
  stop_on_error();

  // SAL(COM, REG): commodities food, cars, fuel by regions north, south,
  // dimension 1 fastest.  The element names of both sets lie in one list;
  // ELAD says where each set's names begin in it.
  const std::vector<float> sales{1.5f, 20.0f, 3.25f, 4.0f, 50.0f, 6.75f};
  const ha::dims7 d = ha::seven({3, 2});
  vx::TextArr stname(2, 12), stelst(2, 1), stel(5, 12);
  stname(1).set("COM");
  stname(2).set("REG");
  stelst(1).set("k");  // known elements
  stelst(2).set("k");
  int64_t k = 1;
  for (std::string_view e : {"food", "cars", "fuel", "north", "south"}) stel(k++).set(e);
  const std::vector<int32_t> setsizes{3, 2}, elad{1, 4};
  ha::setinfo si;
  si.acdim = 2;
  si.coefname = "SALES";
  si.eltflag = 1;
  si.stname = &stname;
  si.stelst = &stelst;
  si.argint = setsizes;
  si.elad = elad;
  si.mmel = 5;
  si.stel = &stel;

  int32_t ok = 0;
  int32_t unit = open_on_new_unit("sales.har", "new", "header", ok);
  expect(ok == 1, "sales.har opened new");
  put7re(unit, "SAL", sales, d, ha::seven({}), d, 1, si, "Sales by commodity and region", 1, errmes);
  stop_on_error();
  close_and_release(unit);

  // Read it back, with the set and element information.  fgr7ce takes a
  // header of exactly 4 characters: "SAL" would be an internal error.
  unit = open_on_new_unit("sales.har", "old", "header", ok);
  expect(ok == 1 && vx::rtrim(errmes).empty(), "sales.har opened old");
  ha::setbuffers sets(5, 12);  // room for 5 element names of 12 characters
  ha::readsetinfo got = sets.args(1);
  std::vector<float> back(6, 0.0f), work(6);
  vx::ftext longname(70);
  fgr7ce(unit, "SAL ", back, d, ha::seven({}), d, 1, longname, got, 6, work, 1, errmes);
  stop_on_error();
  close_and_release(unit);
  expect(back == sales, "values read back");
  expect(vx::rtrim(longname) == "Sales by commodity and region", "long name");
  expect(got.nsets == 2 && vx::rtrim(sets.coefname) == "SALES", "coefficient and sets");
  expect(vx::rtrim(sets.setnames(2)) == "REG" && sets.status(2).view() == "k", "second set");
  expect(sets.elstart[1] == 4 && vx::rtrim(sets.ellist(4)) == "north", "elements of the second set");

  // A binary file that is not a Header Array file: opening it as one comes
  // back with a warning and OK 0, yet the file is open on the unit.
  unit = open_on_new_unit("odd.bin", "new", "unformatted", ok);
  expect(ok == 1, "odd.bin opened new");
  expect(vxfiles::write_record(unit, "ABCD") == 0 && vxfiles::write_record(unit, "no description") == 0,
         "odd.bin written");
  close_and_release(unit);
  unit = open_on_new_unit("odd.bin", "old", "header", ok);
  expect(ok == 0 && vx::rtrim(errmes) == "W-Problem reading Creation Information", "warning of opsfpn");
  expect(vxfiles::find(unit) != nullptr, "odd.bin still open");
  errmes.fill();  // ERRMES blank again before the next call
  close_and_release(unit);

  vxstop(errmes);
}
