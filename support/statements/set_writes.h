// WRITE (SET) and WRITE (ALLSETS): the element names of sets written as
// arrays of strings to a Header Array file, a text data file or a GAMS file.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "text_data/matrix_print.h"

// The element names of set SETNO (its names known) on UNIT in the file's
// form FORM: "h" a character header HEADER with LONGNAME (70 characters),
// "t" a list of strings on a text data file (without header and long name),
// "g" a GAMS SET statement.  Trace "ZGWSE".
void zgwse(std::string_view form, int32_t unit, int32_t setno, const vx::set_labels& labels, std::string_view header,
           std::string_view longname, vx::fstr errmes);

// Every set among 1..NUMST whose names are known and which belongs to this
// pass (with FSTPAS the sets whose postsim letter STPOSTSIM is "n",
// otherwise, in the third postsim pass POSTSIM3, those with "y"), each as a
// character header on the Header Array file on UNIT (FORM "h").  A set's
// header is its stored header STELHD, or its number in four digits; one
// that equals (in any case) the stored header of another set becomes the
// set number plus NUMST, plus 2 x NUMST, ... until it equals none.  The long
// name is "Set ", the set's name, a blank and its label STLB.  Trace
// "ZGWASE".
void zgwase(std::string_view form, int32_t unit, int32_t fstpas, int32_t postsim3, int32_t numst,
            const vx::set_labels& labels, const vx::TextArr& stlb, const vx::TextArr& stelhd,
            const vx::TextArr& stpostsim, vx::fstr errmes);
