// A small program that starts the run frame the way a program does: its
// arguments are the command line, its standard input the terminal.  After
// start-up it shows what start-up found, as a driver would use it, and ends
// through vxstop.  The environment variable VX_STARTUP_MENU set to 1 asks
// for the basic-options menu at start-up.  Its own option word "-answer"
// reads one answer from the terminal (or the Stored-input file) and shows
// it, and "-stop=..." gives the final ERRMES.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "run_frame/basic_options.h"
#include "run_frame/command_line.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/startup.h"
#include "run_frame/stop.h"
#include "run_frame/strings.h"
#include "run_frame/terminal_input.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

constexpr std::string_view banner = "STARTUP_RUNNER  Test program of the run frame's start-up";

vx::ftext errmes(70);

[[noreturn]] void stop() { vxstop(errmes); }

void show(std::string_view fmt, std::string_view text, int32_t i = 0) {
  vxto1(fmt, text, i, errmes);
  if (vx::isE(errmes)) stop();
}

}  // namespace

int main(int argc, char** argv) {
  vxcmdarg::set(argc, argv);
  vxbas1::st.pgmaxotherwordscommandline = 15;
  const char* menu = std::getenv("VX_STARTUP_MENU");
  const int32_t request = menu != nullptr && std::string_view(menu) == "1" ? 1 : 0;
  vxstrt(banner, "2013", 1, request, "ZGPROG", 7, errmes);
  if (vx::isE(errmes)) stop();
  // A log file chosen at start-up is made here, as the driver makes it
  // once it knows every file that the run reads.
  vx::open_pending_log(errmes);
  if (vx::isE(errmes)) stop();
  // Without a log file named so far, the temporary log ends here, as the
  // driver ends it when its general options name none.
  if (request == 0 && !vxbas1::st.logcml && !vxbas1::st.loncml) {
    int32_t active = 1;
    vxtlg(active, 0, errmes);
    if (vx::isE(errmes)) stop();
  }

  using namespace vxbas1;
  show("\\n Command line:%t", vx::rtrim(st.vxcommandline.view()));
  show(" Other words: %i", " ", st.pgnumotherwordscommandline);
  bool answer = false;
  std::string final;
  for (int32_t k = 1; k <= st.pgnumotherwordscommandline; ++k) {
    const std::string_view w =
        st.pgotherwordscommandline(k).view().substr(0, static_cast<std::size_t>(st.lenpgotherwordscmdline(k)));
    show("  [%t length %i", std::string(w) + "]", st.lenpgotherwordscmdline(k));
    if (iccheq(w, "-answer")) answer = true;
    if (w.size() > 6 && iccheq(w.substr(0, 6), "-stop=")) final = std::string(w.substr(6));
  }
  show(" Log file: %t", st.logcml   ? "-log " + std::string(vx::rtrim(st.logfil))
                        : st.loncml ? "-lon " + std::string(vx::rtrim(st.logfil))
                                    : "none");
  show(" Stored-input file: %t", st.sticml ? std::string(vx::rtrim(st.stifil)) : "none");
  show(" Command file: %t", st.cmfcml ? std::string(vx::rtrim(st.cmdfil)) : "none");
  char mode = 'n', sti = 'n';
  int32_t unit = 0;
  vxlog(mode, unit, errmes);
  vxsti(sti, unit, errmes);
  const int32_t recover = vxrec(errmes);
  const int32_t silent = vxsil(errmes);
  if (vx::isE(errmes)) stop();
  show(" Log mode %t", std::string(1, mode) + ", Stored-input " + sti + ", recovery " + (recover ? "on" : "off") +
                           ", silent " + (silent ? "yes" : "no"));
  if (answer) {
    vx::ftext line(80);
    vxincs(line, errmes);
    if (vx::isE(errmes)) stop();
    show(" Answer: %t", line);
  }
  errmes = final;
  stop();
}
