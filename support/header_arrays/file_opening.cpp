/*
 * Each opener here hands its arguments, in their own order, to the run frame's opener of the same
 * base name, with rcrepw put in front. The run frame thus calls back into this layer for the
 * creation headers without depending on it. Nothing is kept between calls.
 */
#include "header_arrays/file_opening.h"

#include "header_arrays/header_listing.h"

void opsfpn(int32_t unit, std::string_view fname, std::string_view status, std::string_view type, int32_t reclask,
            int32_t& reclused, int32_t& ok, vx::fstr errmes) {
  vx::opsfpn_with(rcrepw, unit, fname, status, type, reclask, reclused, ok, errmes);
}

// Has no RECLUSED to give back: a caller that needs it opens with opsfpn.
void opflpn(int32_t unit, std::string_view fname, std::string_view status, std::string_view type, int32_t& ok,
            vx::fstr errmes) {
  vx::opflpn_with(rcrepw, unit, fname, status, type, ok, errmes);
}

// Neighbouring arguments often share a type, so two swapped in the call would still compile.
void opsfl(int32_t unit, int32_t usegiven, std::string_view givenname, std::string_view status, std::string_view type,
           int32_t addsuffix, std::string_view suffix, int32_t usedefault, std::string_view defnm, int32_t reclask,
           int32_t& reclused, vx::fstr nameused, int32_t& lusnam, int32_t essential, int32_t& ok, vx::fstr errmes) {
  vx::opsfl_with(rcrepw, unit, usegiven, givenname, status, type, addsuffix, suffix, usedefault, defnm, reclask,
                 reclused, nameused, lusnam, essential, ok, errmes);
}

void opflps(int32_t unit, std::string_view status, std::string_view type, std::string_view givenname,
            std::string_view suffix, vx::fstr nameused, int32_t& ok, vx::fstr errmes) {
  vx::opflps_with(rcrepw, unit, status, type, givenname, suffix, nameused, ok, errmes);
}

void opfile(int32_t unit, std::string_view status, std::string_view type, vx::fstr nameused, int32_t& ok,
            vx::fstr errmes) {
  vx::opfile_with(rcrepw, unit, status, type, nameused, ok, errmes);
}
