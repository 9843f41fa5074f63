// A small program that starts the run frame the way a program does and then
// shows the options screen: its arguments are the command line, its
// standard input the terminal.  After the screen it shows the choices that
// came back, ends the temporary log as the driver does, and ends through
// vxstop.
#include <cstdint>
#include <string>
#include <string_view>

#include "command_file/option_blocks.h"
#include "command_file/options_screen.h"
#include "run_frame/command_line.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/log_files.h"
#include "run_frame/messages.h"
#include "run_frame/startup.h"
#include "run_frame/stop.h"
#include "run_frame/vxbas1.h"
#include "run_frame/zgdebg.h"

namespace {

constexpr std::string_view banner = "OPTIONS_RUNNER  Test program of the options screen";

vx::ftext errmes(70);

[[noreturn]] void stop() { vxstop(errmes); }

void show(std::string_view fmt, std::string_view text, int32_t i = 0) {
  vxto1(fmt, text, i, errmes);
  if (vx::isE(errmes)) stop();
}

}  // namespace

int main(int argc, char** argv) {
  vxcmdarg::set(argc, argv);
  vxstrt(banner, "2013", 0, 0, "ZGPROG", 7, errmes);
  if (vx::isE(errmes)) stop();

  int32_t ascpv = 0, scpvoc = 0, reqf = 0, kzero1 = 0, kzero2 = 0, cmfuse = 0, cmfunit = 0;
  int32_t dispall = 0, twall = 0, newpage = 0, omitident = 0, onedrow = 0, noelab = 0, drvflag = 0;
  int32_t noeq = 0, nodisp = 0, nowrite = 0, noupd = 0, nosim = 0, usema48 = 0, templog = 0, keeptlog = 0;
  int32_t noassert = 0, newton = 0, saveinit = 0;
  vx::ftext tworder(3);
  char echo = ' ';
  zgcop("zg", ascpv, scpvoc, reqf, kzero1, kzero2, cmfuse, cmfunit, zgpf1::st.cputimes(), zgpf1::st.selxac(),
        zgpf1::st.reusepiv(), zgpf1::st.itrefine(), zgdspi::st.dspwid(), zgdspi::st.dsplpg(), zgdspi::st.decimals(),
        dispall, twall, tworder, zgpf1::st.warnsolve(), zgpf1::st.nsubint(), banner, zgdebg::st.debg, newpage,
        omitident, onedrow, noelab, drvflag, noeq, nodisp, nowrite, noupd, nosim, echo, usema48, templog, keeptlog,
        noassert, newton, saveinit, errmes);
  if (vx::isE(errmes)) stop();

  show("\\n Command file in use: %i", " ", cmfuse);
  show(" Command file: %t", cmfuse ? std::string(vx::rtrim(vxbas1::st.cmdfil.view())) : "none");
  show(" Reporting CPU times: %i", " ", zgpf1::st.cputimes());
  show(" Display page width: %i", " ", zgdspi::st.dspwid());
  show(" Check-on-read: %t", zgchel::st.chel);
  if (templog) {
    vxtlg(templog, keeptlog, errmes);
    if (vx::isE(errmes)) stop();
  }
  errmes = std::string_view(" ");
  stop();
}
