// Opening files by type, by name or by prompt, with the creation information
// of an existing file read and shown: the openers of the run frame
// (run_frame/open_files.h: the words STATUS, FORM and TYPE, staging, the
// guarded files) completed by this layer, which reads the creation headers
// of a Header Array file (rcrepw).  Every layer from this one up opens its
// files through these.
#pragma once

#include <cstdint>
#include <string_view>

#include "run_frame/fixed_text.h"
#include "run_frame/open_files.h"

// Opens by file type: converts a binary file of the other record format,
// marks Header Array units, echoes the open, reads the creation information
// of existing files and explains failures.
void opsfpn(int32_t unit, std::string_view fname, std::string_view status, std::string_view type, int32_t reclask,
            int32_t& reclused, int32_t& ok, vx::fstr errmes);
void opflpn(int32_t unit, std::string_view fname, std::string_view status, std::string_view type, int32_t& ok,
            vx::fstr errmes);
// Opens a given or typed name, adding a suffix and offering a default, and
// asks again after a failure.
void opsfl(int32_t unit, int32_t usegiven, std::string_view givenname, std::string_view status, std::string_view type,
           int32_t addsuffix, std::string_view suffix, int32_t usedefault, std::string_view defnm, int32_t reclask,
           int32_t& reclused, vx::fstr nameused, int32_t& lusnam, int32_t essential, int32_t& ok, vx::fstr errmes);
void opflps(int32_t unit, std::string_view status, std::string_view type, std::string_view givenname,
            std::string_view suffix, vx::fstr nameused, int32_t& ok, vx::fstr errmes);
void opfile(int32_t unit, std::string_view status, std::string_view type, vx::fstr nameused, int32_t& ok,
            vx::fstr errmes);
