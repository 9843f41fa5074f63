/*
 * Assigns the starting values of the run state, one variable after another.
 */
#include "run_frame/vxbas1.h"

namespace vxbas1 {

void reset() {
  // With zeros here the last entry no longer equals 290, which makes vxuni2 fill the table again
  // on its next call.
  vxunitnumber.fill(0);
  unitalloc.fill(0);
  unitwidth.fill(0);
  undsc.fill(' ');
  // A blank is neither 'y' nor 'n', so "tempc?" reports an error for a slot until "new" or a
  // marking action sets it.
  istempcopyopen.fill(' ');
  vxishafile.fill(0);
  tfilpb.fill();
  vxinternalerroroccurred = 0;
  arithmeticproblemfatal = 0;
  numberarithmeticproblemsfound = 0;
  intarithproblem = 0;
  runstartyear = runstartdayno = runstartsecondsno = 0;
  pgknowscputimes = 0;
  vxcommandline.fill();
  donovxparsecommandline = 0;
  logcml = loncml = 0;
  logfil.fill();
  sticml = 0;
  stifil.fill();
  cmfcml = 0;
  cmdfil.fill();
  pginfiles.fill(' ');
  pgnuminfiles = pgmaxallowedinfiles = 0;
  pgoutfiles.fill(' ');
  pgnumoutfiles = pgmaxallowedoutfiles = 0;
  pgotherwordscommandline.fill(' ');
  lenpgotherwordscmdline.fill(0);
  pgnumotherwordscommandline = pgmaxotherwordscommandline = 0;
  programfullpathname.fill();
  programfullpathnameknown = 0;
  currentdirectory.fill();
  currentdirectoryknown = 0;
  envvaluevxdirasstring.fill();
  envvaluevxdirknown = 0;
  envvaluetempasstring.fill();
  envvaluetempknown = 0;
  iomsgstring.fill();
  echosparseheaderreadswrites = 0;
  // From here on some values are not zero or blank; they have to agree with the initial values in
  // the state struct.
  writehav2char = 'n';
  writesparseha = 1;
  sparsehamaxfraction = 0.4f;
  programeqfilewritetype.fill();
  programslfilewritetype.fill();
  programenvfilewritetype.fill();
  zgmnzworkfile = "vxxxx.w5k";
  compressma48a = "no ";
  increasemmnzratema48 = "fast    ";
  totalcpuforcompressionsma48a = totalcpuforreallocatesma48 = 0.0f;
}

}  // namespace vxbas1
