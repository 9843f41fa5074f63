// Terminal and Stored-input reading.
//
// Every answer a program reads while it runs passes through vxinc2.  Unit 0
// reads "from the terminal", which is standard input or, while one is in
// use, the Stored-input file that replays earlier answers (run-control
// column 9: "n" standard input, "u" the Stored-input file, "a" a
// Stored-input file that may end early: its end switches to standard input
// and the further answers are appended to it).  Terminal lines are counted
// per source, refuse control characters (a tab becomes a blank; a Control-Z
// that ends a file is tolerated), are echoed to the terminal and log and
// recorded on the stored-inputs file when there is one, and may hold at most
// 500 characters before their comment.  Any other unit reads a whole line
// of that open text file.  For both, "!" starts a comment ("!!" stands for one "!")
// and a line that begins with a comment is skipped.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"

// Reads one line from the terminal (unit 0) or the text file on unit into
// line, without its comment.  found is 1 on success, 0 when a file read
// failed with recovery on.
void vxinc2(int32_t unit, vx::fstr line, int32_t& found, vx::fstr errmes);
// The same, also giving the length of the line's text before its comment
// (trailing blanks left out).  A file line is read whole: when its text is
// longer than line, line holds its beginning and length tells how far the
// text went on.
void vxinc2(int32_t unit, vx::fstr line, int32_t& found, int32_t& length, vx::fstr errmes);
// The same for a text file whose end the caller reports itself: at the end
// of the file AT_END becomes true, found 0 and nothing is printed.
void vxinc2(int32_t unit, vx::fstr line, int32_t& found, int32_t& length, bool& at_end, vx::fstr errmes);
// One terminal line.
void vxincs(vx::fstr line, vx::fstr errmes);
// A one-character answer that must be one of the letters of choices (letter
// case ignored when only the other case is allowed); asked again when wrong
// with recovery on, an error otherwise.
void ansck(vx::fstr answer, std::string_view choices, vx::fstr errmes);
// Waits for a terminal line and ignores it (the caller has said what to
// press).
void vxpaus(vx::fstr line, vx::fstr errmes);
// The prompt marker written before every terminal read: a line break except
// under "windows".
void vxcpmt(vx::fstr errmes);
// One integer from the terminal.
void vxinnt(int32_t& value, vx::fstr errmes);

namespace vx {
// After the report of an answer that was refused: when the answers come
// from a Stored-input file, the number of the line last read from it and
// the file's name ("(Line N of the file.)", "File is: NAME").
void name_stored_input_line();
}  // namespace vx
