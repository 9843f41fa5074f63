// A Header Array file written in the other binary record format: opened
// "old", the file layer reads it through a converted copy.
#include <filesystem>
#include <string>

#include "header_arrays/file_opening.h"
#include "header_arrays/matrix_readers.h"
#include "header_arrays/matrix_writers.h"
#include "run_frame/close_files.h"
#include "run_frame/record_format.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxbas1.h"
#include "run_frame/vxrun.h"
#include "vxtest.h"

namespace {

namespace fs = std::filesystem;

class OtherFormat : public vxtest::with_temp_copies {
 protected:
  // vxtclf with its flags; the ERRMES text.
  std::string run(std::string_view mode, std::string_view from, std::string_view tmode, std::string_view to,
                  int32_t& done, int32_t& result) {
    vx::ftext e(70);
    vxtclf(mode, from, tmode, to, 1, done, result, e);
    return vxtest::trimmed(e);
  }
};

TEST_F(OtherFormat, AHeaderArrayFileOfTheOtherFormatOpensThroughACopy) {
  // A Header Array file of this program's format, then the same file in the
  // other format.
  vx::ftext e(70);
  int32_t u = 0, used = 0, ok = 0;
  vxunit("new", u, e);
  opsfpn(u, "data.har", "new", "header", 0, used, ok, e);
  ASSERT_EQ(ok, 1);
  vx::TextArr s(2, 8);
  s(1).set("first");
  s(2).set("second");
  putcv(u, "TEXT", s, 2, 1, 2, 8, "Two strings", e);
  clfile(u, "keep", e);
  ASSERT_EQ(vxtest::trimmed(e), "");
  int32_t done = 0, result = 0;
  ASSERT_EQ(run("own", "data.har", "other", "data.oth", done, result), "");
  ASSERT_EQ(result, 1);

  // Opened "old": the copy is opened in its place and deleted at the close.
  opsfpn(u, "data.oth", "old", "header", 0, used, ok, e);
  ASSERT_EQ(vxtest::trimmed(e), "");
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(vxopen::st.vxcvnm.converted, 'y');
  const std::string copy(vx::rtrim(vxopen::st.vxcvnm.opened));
  EXPECT_TRUE(fs::exists(copy));
  vx::TextArr back(2, 8);
  vx::ftext longname(70);
  getcvc(u, "TEXT", back, 2, 1, 2, 8, longname, e);
  ASSERT_EQ(vxtest::trimmed(e), "");
  EXPECT_EQ(back(2).view(), "second  ");
  clfile(u, "keep", e);
  EXPECT_EQ(vxtest::trimmed(e), "");
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_TRUE(fs::exists("data.oth"));

  // An unformatted file of the other format opened by the sequential
  // opening routine is refused with its explanation.
  vxopen::st.oseq.omess = 0;
  opseq(u, "data.oth", "old", "unformatted", 0, used, ok, e);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(vxopen::st.oseq.omess, 22);
  vxunit("end", u, e);
}

}  // namespace
