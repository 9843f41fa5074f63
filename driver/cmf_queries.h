// The Command-file store and ERRMES of one call of a driver routine that
// reads statements, with the queries and echoes it makes.  Each answers
// false after a failure, with the routine's line (name) added to the trace.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "command_file/statement_queries.h"
#include "run_frame/arrays.h"
#include "run_frame/errors.h"
#include "run_frame/fixed_text.h"
#include "run_frame/messages.h"

namespace vx {

struct cmf_queries {
  int32_t mmcmch;
  const vx::Arr1<char>& cmch;
  int32_t mmcm;
  vx::Arr1<int32_t>& cmst;
  const vx::Arr1<int32_t>& cmen;
  int32_t ncm;
  vx::fstr e;
  std::string_view name;

  bool ok() { return !vx::passup(e, name); }

  // A yes/no statement on flag.
  bool yn(std::string_view keyword, int32_t& flag, std::string_view yes, std::string_view no) {
    cmpyn(keyword, flag, yes, no, mmcmch, cmch, mmcm, cmst, cmen, ncm, e);
    return ok();
  }
  // A yes/no statement on a setting held the other way round: the query
  // sees its negation and the negation of the answer is stored.
  bool yn_negated(std::string_view keyword, int32_t& setting, std::string_view yes, std::string_view no) {
    int32_t flag = setting ? 0 : 1;
    if (!yn(keyword, flag, yes, no)) return false;
    setting = flag ? 0 : 1;
    return true;
  }
  // A statement whose value (word wordno) is chosen by its first letter.
  bool letter(std::string_view keyword, int32_t wordno, std::string_view letters, int32_t& found, char& choice) {
    cmpsoc(keyword, wordno, letters, found, choice, mmcmch, cmch, mmcm, cmst, cmen, ncm, e);
    return ok();
  }
  // A statement whose value (word wordno) is text, an integer or a real.
  bool value(std::string_view keyword, std::string_view type, int32_t wordno, int32_t& found, vx::fstr text,
             int32_t& ivalue, float& rvalue) {
    cmpsc(keyword, type, wordno, found, text, ivalue, rvalue, mmcmch, cmch, mmcm, cmst, cmen, ncm, e);
    return ok();
  }
  bool integer(std::string_view keyword, int32_t wordno, int32_t& found, int32_t& ivalue) {
    vx::ftext text(80);
    float r = 0.0f;
    return value(keyword, "i", wordno, found, text, ivalue, r);
  }
  bool real(std::string_view keyword, int32_t wordno, int32_t& found, float& rvalue) {
    vx::ftext text(80);
    int32_t i = 0;
    return value(keyword, "r", wordno, found, text, i, rvalue);
  }
  bool text(std::string_view keyword, int32_t wordno, int32_t& found, vx::fstr text) {
    int32_t i = 0;
    float r = 0.0f;
    return value(keyword, "c", wordno, found, text, i, r);
  }
  // Finds and consumes the first unconsumed statement of the keyword; 0
  // when there is none.
  int32_t find(std::string_view keyword) {
    int32_t istat = 0;
    cmgnck(keyword, istat, mmcmch, cmch, mmcm, cmst, cmen, ncm);
    return istat;
  }
  // Shows statement istat with the error marker under its absolute
  // position pos.
  bool show(int32_t istat, int32_t pos) {
    cmsep("sm", istat, pos, mmcmch, cmch, mmcm, cmst, cmen, ncm, e);
    return ok();
  }

  // Shows the statement of keyword (ending "=") that a query took, with
  // the error marker under its value: its number, line and the Command
  // file, as a refusal of a value the statement holds needs them.
  bool show_value_of(std::string_view keyword) {
    const int32_t istat = vx::cm_consumed(keyword, mmcmch, cmch, mmcm, cmst, cmen, ncm);
    if (istat == 0) return true;
    const int64_t pos = std::abs(static_cast<int64_t>(cmst(istat))) + static_cast<int64_t>(keyword.size()) + 1;
    return show(istat, static_cast<int32_t>(std::min<int64_t>(pos, INT32_MAX)));
  }

  // Messages to the terminal and the log.
  bool say(std::string_view f) {
    vxto(f, e);
    return ok();
  }
  bool say1(std::string_view f, std::string_view t, int32_t i = 0) {
    vxto1(f, t, i, e);
    return ok();
  }
  bool say2(std::string_view f1, std::string_view f2, std::string_view t1 = " ", std::string_view t2 = " ") {
    vxto2(f1, f2, t1, t2, 0, 0, e);
    return ok();
  }
  bool say_int(std::string_view f, int32_t i) { return say1(f, " ", i); }
  bool say_real(std::string_view f, std::string_view t, float r) {
    vxtog("t", 0, f, "\\x", "\\x", t, " ", " ", 0, 0, r, 0.0f, e);
    return ok();
  }
  // An error found here.
  bool refuse(std::string_view message) {
    vx::fail(e, message, name);
    return false;
  }
  // An internal error found here.
  bool internal(std::string_view message) {
    vx::interr(e, message, name);
    return false;
  }
};

}  // namespace vx
