// Module vxbas1: the library's basic run state (unit-pool arrays,
// command-line results, path names, cached environment values, start time,
// error flags and Header Array write settings).  Zero, blank or false at load
// unless given otherwise; reset() puts every variable back to that state.
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"

namespace vxbas1 {

constexpr int32_t npool = 240;      // slots of the unit pool
constexpr int32_t first_unit = 51;  // unit of slot 1

// Unit pool (slot i holds unit 50 + i).
inline vx::FixArr1<int32_t, npool> vxunitnumber;
inline vx::FixArr1<int32_t, npool> unitalloc;
inline vx::FixArr1<int32_t, npool> unitwidth;
inline vx::TextArr undsc{npool, 6};
inline vx::FixArr1<char, npool> istempcopyopen;
inline vx::FixArr1<int32_t, npool> vxishafile;

inline vx::ftext tfilpb{4};
inline int32_t vxinternalerroroccurred = 0;
inline int32_t arithmeticproblemfatal = 0;
inline int32_t numberarithmeticproblemsfound = 0;
inline int32_t intarithproblem = 0;
inline int32_t runstartyear = 0, runstartdayno = 0, runstartsecondsno = 0;
inline int32_t pgknowscputimes = 0;

// Command line.
inline vx::ftext vxcommandline{2048};
inline int32_t donovxparsecommandline = 0;
inline int32_t logcml = 0, loncml = 0;
inline vx::ftext logfil{512};
inline int32_t sticml = 0;
inline vx::ftext stifil{512};
inline int32_t cmfcml = 0;
inline vx::ftext cmdfil{512};
inline vx::TextArr pginfiles{4, 512};
inline int32_t pgnuminfiles = 0, pgmaxallowedinfiles = 0;
inline vx::TextArr pgoutfiles{3, 512};
inline int32_t pgnumoutfiles = 0, pgmaxallowedoutfiles = 0;
inline vx::TextArr pgotherwordscommandline{20, 512};
inline vx::FixArr1<int32_t, 20> lenpgotherwordscmdline;
inline int32_t pgnumotherwordscommandline = 0, pgmaxotherwordscommandline = 0;

// Paths and environment.
inline vx::ftext programfullpathname{512};
inline int32_t programfullpathnameknown = 0;
inline vx::ftext currentdirectory{512};
inline int32_t currentdirectoryknown = 0;
inline vx::ftext envvaluevxdirasstring{512};
inline int32_t envvaluevxdirknown = 0;
inline vx::ftext envvaluetempasstring{512};
inline int32_t envvaluetempknown = 0;
inline vx::ftext iomsgstring{1024};

// Header Array write settings.
inline int32_t echosparseheaderreadswrites = 0;
inline char writehav2char = 'n';
inline int32_t writesparseha = 1;
inline float sparsehamaxfraction = 0.4f;
inline vx::ftext programeqfilewritetype{2};
inline vx::ftext programslfilewritetype{2};
inline vx::ftext programenvfilewritetype{2};

// Simulation side.
inline vx::ftext zgmnzworkfile{512, "vxxxx.w5k"};
inline vx::ftext compressma48a{3, "no "};
inline vx::ftext increasemmnzratema48{8, "fast    "};
inline float totalcpuforcompressionsma48a = 0.0f, totalcpuforreallocatesma48 = 0.0f;

// Puts every variable back to its value at load.
void reset();

// The Header Array mark of a handed-out unit (1 when the file on it is a
// Header Array file): setvxishafile stores value, getvxishafile gives it.
// A unit that is not handed out is an internal error.
void setvxishafile(int32_t unit, int32_t value, vx::fstr errmes);
void getvxishafile(int32_t unit, int32_t& value, vx::fstr errmes);

}  // namespace vxbas1
