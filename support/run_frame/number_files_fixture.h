// The fixture of the tests of text files: text files made from a string and
// opened on a unit for reading, new text files opened for writing and read
// back, and terminal output and answers.
#pragma once

#include <cstdio>
#include <string>

#include "run_frame/close_files.h"
#include "run_frame/open_files.h"
#include "run_frame/unit_pool.h"
#include "vxtest.h"

namespace vxtest {

class text_files : public in_temp_dir {
 protected:
  bool has(std::string_view text) const { return out().find(text) != std::string::npos; }

  // A new file of this content, opened for reading on a unit of its own.
  int32_t open_text(const std::string& content) {
    const std::string name = "in" + std::to_string(++files_) + ".txt";
    std::FILE* f = std::fopen(name.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    return open_unit(name, "old");
  }
  // A new empty file opened for writing; written() gives its content.
  int32_t create_text() {
    written_ = "out" + std::to_string(++files_) + ".txt";
    return open_unit(written_, "new");
  }
  // Closes the file on unit and gives the unit back.
  static void close(int32_t unit) {
    vx::ftext e(70);
    clseq(unit, "keep", e);
    vxunit("end", unit, e);
    EXPECT_TRUE(blank(e)) << e.str();
  }
  // The content of the file of create_text, after closing it.
  std::string written(int32_t unit) {
    close(unit);
    return read_file(written_);
  }

 private:
  static int32_t open_unit(const std::string& name, std::string_view status) {
    vx::ftext e(70);
    int32_t unit = 0, used = 0, ok = 0;
    vxunit("new", unit, e);
    opseq2(unit, name, status, "formatted", 0, used, ok, 0, e);
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(blank(e)) << e.str();
    return unit;
  }
  int files_ = 0;
  std::string written_;
};

}  // namespace vxtest
