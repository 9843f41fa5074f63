// Where the headers of an open Header Array file begin, as far as that is
// known, so that a search for a header and a list of the headers need not
// read the file through again.
//
// The index is kept with the file by the file layer (vxfiles::file_notes):
// it goes when anything but a sequential record is written to the file,
// when an operation on the unit fails, and when the file is closed unless
// it is opened again unchanged.  It grows from the top of the file: while
// a scan for the next header reads on from the end of what is known
// (getnextheaderon4bfile), while records with blank lead fields are read
// there (the data of the header known last), and while records are
// written at its end, each header as writer2ha7 writes it.  What it knows
// of a file is exactly what a scan from the top would meet there: every
// header record (a record whose lead field is not blank) before covered()
// is in headers(), with its description read and found sound; every other
// record there, description records included, has a blank lead field.  So
// a scan from any record before covered() meets the headers from there on
// in order, and ends at covered() having read the lead field last_lead()
// last.
//
// An index belongs to the Header Array mark that the unit had when it was
// made (a file without the mark has no descriptions): when the mark differs
// it starts again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run_frame/unit_files.h"

namespace ha {

// One header as a scan from the top meets it.
struct indexed_header {
  int64_t pos = 0;           // the header record
  int64_t after_record = 0;  // its end: where a search that finds the header leaves the unit
  int64_t after_desc = 0;    // the end of its description: where a scan goes on
  std::string head;          // the header record's lead field as read (at most 4 bytes)
  std::string name;          // the header as the scan gives it, 40 characters
  std::string lead;          // the lead field read last once the description is read
};

class header_index final : public vxfiles::file_notes {
 public:
  explicit header_index(int32_t mark) : mark_(mark) {}

  int32_t mark() const { return mark_; }
  int64_t covered() const { return covered_; }
  const std::vector<indexed_header>& headers() const { return headers_; }
  // The lead field of the record that ends at covered() (covered() > 0).
  const std::string& last_lead() const { return last_lead_; }
  // The first header that begins at POS or after it (headers().size() when
  // none does).
  std::size_t first_from(int64_t pos) const;

  // A scan that read on from covered() met the header H first.
  void add(indexed_header h);
  // A scan that read on from covered() came to the end of the file at END
  // without a header, the last lead field read LEAD.
  void reach(int64_t end, std::string_view lead);
  // writer2ha7 wrote a header record at POS and then, record after record,
  // COUNT description records that a scan reads as sound (their lead fields
  // blank), the header being NAME (40 characters).
  void described(int64_t pos, int32_t count, std::string_view name);

  void record_written(int64_t pos, int64_t end, std::string_view head) override;
  // A record with a blank lead field read at covered() is passed over as a
  // scan would pass it.
  void record_read(int64_t pos, int64_t end, std::string_view head) override;

 private:
  // Forgets what is known from POS on.
  void cut(int64_t pos);

  int32_t mark_;
  std::vector<indexed_header> headers_;
  int64_t covered_ = 0;
  std::string last_lead_;
  // The file's end as the records written tell it (-1: not known).
  int64_t end_ = -1;
  // A header record just written at covered(), and the records written
  // after it since.
  struct pending_header {
    int64_t pos = 0, after_record = 0;
    std::string head;
    int32_t records = 0;
  };
  std::optional<pending_header> pending_;
};

// The index of the file on the unit for the unit's Header Array mark MARK:
// an empty one is made when there is none or when it was made for the
// other mark.  Null when no file is open on the unit.  Valid until the next
// operation on the unit.
header_index* index_of(int32_t unit, int32_t mark);
// The index of the file on the unit when it was made for MARK, else null.
header_index* find_index(int32_t unit, int32_t mark);
// The unit's Header Array mark, or -1 when it cannot be read (the unit is
// not from the pool: the routines that read the mark report it).
int32_t mark_of(int32_t unit);

}  // namespace ha
