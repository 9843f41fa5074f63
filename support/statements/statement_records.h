// The action record groups of the statements that are carried out from
// records at run time (READ, WRITE, DISPLAY, SET, SUBSET, TRANSFER): one
// struct per record and one reader per record or group.  The groups lie on
// the Auxiliary Statement file after the marker record "BCBC", and on the
// extra-statement (EXS) file, where every action begins with a tag record
// of the lead field and the action code.
//
// Every record begins with the lead field FILPB (4 characters), which the
// readers take into vxbas1::st.tfilpb (the complement subset record: into
// nothing) and never test.  Integers and logicals are 4 bytes little-endian
// (a logical is true when nonzero and is stored as 1), texts fixed-width.
//
// A reader fills a copy of the result and hands it over only when every
// record of it has been read and checked: on failure the result is as it
// was.  Counts read from the file that size the lists read after them
// (NIND, LNLEN, NMPSK, the complement chain) are checked before the lists
// are read; a count out of range is an internal error (the box first).
// Whether the values fit the model's tables is for the executors to check.
#pragma once

#include <cstdint>

#include "run_frame/arrays.h"
#include "run_frame/fixed_text.h"
#include "statements/record_cursor.h"

namespace vx {

constexpr int32_t mxind = 7;     // arguments of an object
constexpr int32_t mxmpsk = 60;   // subset-map entries kept from an argument record
constexpr int32_t mxlnlen = 70;  // characters of a long name

// Tag record of a READ, WRITE or DISPLAY group: FILPB, ACTP, statement number.
struct rwd_tag {
  ftext actp{2};  // "rd", "wr", "ds" or "wm"
  int32_t k = 0;  // statement number
};

// Mapping record (ACTP "wm"): FILPB, MPSTYL, CSNO, MPNAME, MPDOM, MPCOD and a
// long-name length, which is not read (LNLEN of the main record holds).
struct mapping_record {
  char mpstyl = ' ';
  int32_t csno = 0;  // the main record's CSNO prevails
  ftext mpname{12};
  int32_t mpdom = 0, mpcod = 0;
};

// Main record of a READ, WRITE or DISPLAY group.
struct main_record {
  char argknd = ' ';  // "s", "c" or "S"
  int32_t csno = 0;
  int32_t nind = 0;
  FixArr1<int32_t, mxind> argset;  // NIND entries, the rest 0
  int32_t flno = 0, nwflno = 0;
  char flform = ' ';
  ftext header{4}, nwhead{4};
  int32_t lnlen = 0;
  char cstp = ' ';
  int32_t csow = 0;
  ftext cvname{15};
  int32_t updmod = 0;
  char prelrd = ' ';
  ftext txoo{3};
  char sepch = ' ';
  int32_t readno = 0;
  char csiufm = ' ';
  ftext cmtxt{80};
  char unused = ' ';  // present in the layout, not used
  int32_t isvc = 0;
  char ifhex = ' ';
};

// Argument record (ARGKND "c": IEINT only; "S": all of them).
struct argument_record {
  FixArr1<int32_t, mxind> ieint, argss, nssmap;
  int32_t nmpsk = 0;              // as read; entries past mxmpsk are passed over
  FixArr1<int32_t, mxmpsk> mpsk;  // the first min(NMPSK, mxmpsk) entries
  int32_t flag = 0;               // present in the layout, not used
};

// One READ, WRITE or DISPLAY group: tag, mapping record ("wm"), main record,
// long-name record ("wr" and "wm"), argument record (ARGKND "c" and "S").
struct rwd_group {
  rwd_tag tag;
  int32_t has_mapping = 0;  // the tag was "wm" (the tag keeps "wm")
  mapping_record mapping;
  main_record main;
  int32_t has_long_name = 0;
  ftext long_name{mxlnlen};  // LNLEN characters, blank beyond
  int32_t has_arguments = 0;
  argument_record args;  // all 0 for ARGKND "s"
  int32_t records = 0;   // records read
};

// Reads one READ, WRITE or DISPLAY group from its tag record on.  An action
// code other than "rd", "wr", "ds" and "wm" is refused after the tag
// ("E-Unexpected IGTYPE:" and the code), an ARGKND other than "s", "c" and
// "S" after the main record ("E-Unexpected ACTP"): the group's further
// records are not known.
bool read_rwd_group(const record_source& src, rwd_group& g, fstr errmes);

// A tag record of two fields, FILPB and ACTP: the tag of SET, SUBSET and
// TRANSFER groups and every tag of the EXS file ("3t" before a READ, WRITE
// or DISPLAY group, "dn" at the end).  Only these two fields are read.
bool read_tag(const record_source& src, fstr actp, fstr errmes);

// SET record.
struct set_record {
  int32_t n1 = 0;
  ftext stnm{12};
  int32_t szub0 = 0;
  char type = ' ', szst = ' ', elst = ' ';
  int32_t stelfn = 0;
  ftext stelhd{4};
  int32_t isin = 0, iein = 0, szcn = 0, iscn = 0, iecn = 0;
  ftext istem{6};
  char iscomp = ' ';
  int32_t opno1 = 0, opno2 = 0;
  int32_t setcnd = 0;
  char stpostsim = ' ';
};
bool read_set_record(const record_source& src, set_record& r, fstr errmes);

// SUBSET pre-record (EXS file only): what kind of subset follows.
struct subset_prerecord {
  int32_t ssno = 0;
  char settp = ' ';  // small set "n" or "i"
  int32_t litsn = 0;
  char sstp = ' ';  // "C" complement
};
bool read_subset_prerecord(const record_source& src, subset_prerecord& r, fstr errmes);

// Ordinary SUBSET record (by elements "e", by numbers "n", or "f").
struct subset_record {
  int32_t n1 = 0, litsn = 0, bigsn = 0;
  char sstp = ' ';
  int32_t ssenfn = 0;
  ftext ssenhd{4};
  ftext small_name{12}, big_name{12};
  char sspostsim = ' ';
};
bool read_subset_record(const record_source& src, subset_record& r, fstr errmes);

// Intertemporal SUBSET record.
struct intertemporal_subset_record {
  int32_t n1 = 0, litsn = 0, bigsn = 0;
  char elst = ' ';
  ftext small_name{12}, big_name{12};
  char sspostsim = ' ';
};
bool read_intertemporal_subset_record(const record_source& src, intertemporal_subset_record& r, fstr errmes);

// Complement SUBSET record: A, B, the chain of K subset numbers from B up to
// A, the two names.  A count K below 0 or more than the record holds is
// refused ("E-NSSMAP problem").
struct complement_subset_record {
  int32_t a = 0, b = 0;
  int32_t nssmap = 0;
  Arr1<int32_t> chain;  // nssmap entries
  ftext small_name{12}, big_name{12};
};
bool read_complement_subset_record(const record_source& src, complement_subset_record& r, fstr errmes);

// TRANSFER record.
struct transfer_record {
  ftext trhead{4};  // a header, " % r" or " % w"
  int32_t fln1 = 0, fln2 = 0;
  char ifheaderexists = ' ';
};
bool read_transfer_record(const record_source& src, transfer_record& r, fstr errmes);

}  // namespace vx
