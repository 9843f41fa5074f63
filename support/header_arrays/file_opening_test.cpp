#include "header_arrays/file_opening.h"

#include <cstdio>
#include <string>

#include "header_arrays/matrix_writers.h"
#include "run_frame/close_files.h"
#include "run_frame/open_files_fixture.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"

namespace {

using vxtest::blank;
using vxtest::trimmed;

class Opening : public vxtest::opening {};

TEST_F(Opening, EchoLinesAndTheHeaderArrayMark) {
  // A whole header (header record and description), as the echo reads the
  // file's creation information before the file is used.
  {
    std::FILE* g = std::fopen(VX_TEST_DATA_DIR "/header_arrays/name_1c_v1.har", "rb");
    ASSERT_NE(g, nullptr);
    std::string bytes;
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, g)) > 0) bytes.append(buf, n);
    std::fclose(g);
    make_file("x.har", bytes);
  }
  struct row {
    const char* status;
    const char* type;
    const char* echo;
    int32_t mark;
  };
  const row rows[] = {
      {"old", "header", "(Opened, as header, existing file 'x.har'.)", 1},
      {"old", "unformatted", "(Opened, as binary, existing file 'x.har'.)", 0},
      {"wro", "HEADER", "(Opened, for writing, header file 'x.har'.)", 1},
      {"old", "formatted", "(Opened, as text, existing file 'x.har'.)", 0},
  };
  for (const auto& r : rows) {
    term.clear();
    vx::ftext e(70);
    int32_t ok = 0;
    const int32_t u = new_unit();
    opflpn(u, "x.har", r.status, r.type, ok, e);
    ASSERT_EQ(ok, 1) << r.type;
    EXPECT_TRUE(has(std::string(" ") + r.echo + "\n")) << out();
    EXPECT_EQ(mark(u), r.mark) << r.type;
    EXPECT_EQ(vxopen::st.vxcvnm.converted, 'n');
    EXPECT_EQ(trimmed(vxopen::st.vxcvnm.asked), "x.har");
    clseq(u, "keep", e);
    EXPECT_EQ(mark(u), 0);
    EXPECT_TRUE(blank(e));
  }
  // Without the echo of openings there is no line.
  vxsefo(0);
  term.clear();
  vx::ftext e(70);
  int32_t ok = 0;
  opflpn(new_unit(), "x.har", "old", "header", ok, e);
  EXPECT_EQ(ok, 1);
  EXPECT_FALSE(has("Opened"));
}

TEST_F(Opening, AnExistingHeaderArrayFileShowsItsCreationHeaders) {
  // A Header Array file with its creation headers, written and closed.
  vx::ftext e(70);
  int32_t ok = 0;
  const int32_t w = new_unit();
  opflpn(w, "c.har", "new", "header", ok, e);
  ASSERT_EQ(ok, 1);
  vx::TextArr cr(2, 70);
  cr(1).set("Program PILVASTU");
  cr(2).set("Release 2.1");
  putcv(w, "XXCR", cr, 2, 1, 2, 70, "Creation", e);
  clseq(w, "keep", e);
  ASSERT_TRUE(blank(e)) << e.str();

  // Opened as a header file, and as a binary file that turns out to be one.
  for (const char* type : {"header", "unformatted"}) {
    term.clear();
    const int32_t u = new_unit();
    opflpn(u, "c.har", "old", type, ok, e);
    ASSERT_EQ(ok, 1) << type;
    EXPECT_TRUE(blank(e)) << e.str();
    EXPECT_TRUE(has(" !    Program PILVASTU\n")) << out();
    EXPECT_TRUE(has(" !    Release 2.1\n")) << out();
    clseq(u, "keep", e);
  }
}

}  // namespace
