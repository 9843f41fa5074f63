// Module vxbas1: the library's basic run state (unit-pool arrays,
// command-line results, path names, cached environment values, start time,
// error flags and Header Array write settings).  Zero, blank or false at load
// unless given otherwise below.
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "run_frame/module_state.h"

namespace vxbas1 {

constexpr int32_t npool = 240;      // slots of the unit pool
constexpr int32_t first_unit = 51;  // unit of slot 1

struct state {
  // Unit pool (slot i holds unit 50 + i).
  vx::FixArr1<int32_t, npool> vxunitnumber;
  vx::FixArr1<int32_t, npool> unitalloc;
  vx::FixArr1<int32_t, npool> unitwidth;
  vx::TextArr undsc{npool, 6};
  vx::FixArr1<char, npool> istempcopyopen{' '};
  vx::FixArr1<int32_t, npool> vxishafile;

  vx::ftext tfilpb{4};
  int32_t vxinternalerroroccurred = 0;
  int32_t arithmeticproblemfatal = 0;
  int32_t numberarithmeticproblemsfound = 0;
  int32_t intarithproblem = 0;
  int32_t runstartyear = 0, runstartdayno = 0, runstartsecondsno = 0;
  int32_t pgknowscputimes = 0;

  // Command line.
  vx::ftext vxcommandline{2048};
  int32_t donovxparsecommandline = 0;
  int32_t logcml = 0, loncml = 0;
  vx::ftext logfil{512};
  int32_t sticml = 0;
  vx::ftext stifil{512};
  int32_t cmfcml = 0;
  vx::ftext cmdfil{512};
  vx::TextArr pginfiles{4, 512};
  int32_t pgnuminfiles = 0, pgmaxallowedinfiles = 0;
  vx::TextArr pgoutfiles{3, 512};
  int32_t pgnumoutfiles = 0, pgmaxallowedoutfiles = 0;
  vx::TextArr pgotherwordscommandline{20, 512};
  vx::FixArr1<int32_t, 20> lenpgotherwordscmdline;
  int32_t pgnumotherwordscommandline = 0, pgmaxotherwordscommandline = 0;

  // Paths and environment.
  vx::ftext programfullpathname{512};
  int32_t programfullpathnameknown = 0;
  vx::ftext currentdirectory{512};
  int32_t currentdirectoryknown = 0;
  vx::ftext envvaluevxdirasstring{512};
  int32_t envvaluevxdirknown = 0;
  vx::ftext envvaluetempasstring{512};
  int32_t envvaluetempknown = 0;
  vx::ftext iomsgstring{1024};

  // Header Array write settings.
  int32_t echosparseheaderreadswrites = 0;
  char writehav2char = 'n';
  int32_t writesparseha = 1;
  float sparsehamaxfraction = 0.4f;
  vx::ftext programeqfilewritetype{2};
  vx::ftext programslfilewritetype{2};
  vx::ftext programenvfilewritetype{2};

  // Simulation side.
  vx::ftext zgmnzworkfile{512, "vxxxx.w5k"};
  vx::ftext compressma48a{3, "no "};
  vx::ftext increasemmnzratema48{8, "fast    "};
  float totalcpuforcompressionsma48a = 0.0f, totalcpuforreallocatesma48 = 0.0f;
};
inline vx::module_state<state> st{"vxbas1"};

// Puts every variable back to its value at load.
inline void reset() { st.reset(); }

// The Header Array mark of a handed-out unit (1 when the file on it is a
// Header Array file): setvxishafile stores value, getvxishafile gives it.
// A unit that is not handed out is an internal error.
void setvxishafile(int32_t unit, int32_t value, vx::fstr errmes);
void getvxishafile(int32_t unit, int32_t& value, vx::fstr errmes);

}  // namespace vxbas1
