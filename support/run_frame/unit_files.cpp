#include "run_frame/unit_files.h"

#include <cerrno>
#include <map>
#include <unistd.h>

#include "run_frame/errors.h"
#include "run_frame/messages.h"
#include "run_frame/strings.h"
#include "run_frame/unit_pool.h"
#include "run_frame/vxrun.h"

namespace vxfiles {
namespace {
std::map<int32_t, unitfile>& table() {
  static std::map<int32_t, unitfile> t;
  return t;
}
}  // namespace

unitfile* find(int32_t unit) {
  auto it = table().find(unit);
  return it == table().end() ? nullptr : &it->second;
}

void connect(int32_t unit, unitfile f) {
  if (f.fp) {
    const int64_t here = ftello(f.fp);
    if (fseeko(f.fp, 0, SEEK_END) == 0) f.size = ftello(f.fp);
    fseeko(f.fp, here < 0 ? 0 : here, SEEK_SET);
  }
  auto it = table().find(unit);
  if (it != table().end() && it->second.fp && it->second.fp != f.fp) std::fclose(it->second.fp);
  table()[unit] = std::move(f);
}

int32_t disconnect(int32_t unit) {
  auto it = table().find(unit);
  if (it == table().end()) return 0;
  int32_t status = 0;
  if (it->second.fp && std::fclose(it->second.fp) != 0) status = errno ? errno : 5;
  table().erase(it);
  return status;
}

namespace {
int32_t err_status() { return errno ? errno : 5; }

// Reading and writing the same stream need a seek in between.
bool switch_to(unitfile& f, char op) {
  if (f.last_op != ' ' && f.last_op != op) {
    const int64_t pos = ftello(f.fp);
    if (pos < 0 || fseeko(f.fp, pos, SEEK_SET) != 0) return false;
  }
  f.last_op = op;
  return true;
}

// After a write at pos: everything behind it is gone, as in a sequential
// file the record written is the last.
int32_t cut_after_write(unitfile& f) {
  const int64_t pos = ftello(f.fp);
  if (pos < 0) return err_status();
  if (pos < f.size) {
    if (std::fflush(f.fp) != 0) return err_status();
    if (ftruncate(fileno(f.fp), pos) != 0) return err_status();
  }
  f.size = pos;
  return 0;
}

void put_u32(unsigned char* b, uint32_t v) {
  b[0] = static_cast<unsigned char>(v & 0xffu);
  b[1] = static_cast<unsigned char>((v >> 8) & 0xffu);
  b[2] = static_cast<unsigned char>((v >> 16) & 0xffu);
  b[3] = static_cast<unsigned char>((v >> 24) & 0xffu);
}
uint32_t get_u32(const unsigned char* b) {
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
}
}  // namespace

int32_t write_line(int32_t unit, std::string_view line) {
  unitfile* f = find(unit);
  if (!f || !f->fp) return 5;
  if (!switch_to(*f, 'w')) return err_status();
  if (!line.empty() && std::fwrite(line.data(), 1, line.size(), f->fp) != line.size()) return err_status();
  if (std::fputc('\n', f->fp) == EOF) return err_status();
  return cut_after_write(*f);
}

int32_t read_line(int32_t unit, std::string& line) {
  line.clear();
  unitfile* f = find(unit);
  if (!f || !f->fp) return 5;
  if (f->form != 'f') return ios_wrong_form;
  if (!switch_to(*f, 'r')) return err_status();
  int c;
  bool any = false;
  while ((c = std::fgetc(f->fp)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (c == EOF && std::ferror(f->fp)) return err_status();
  if (!any) return ios_eof;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return 0;
}

int32_t write_record(int32_t unit, std::string_view bytes) {
  unitfile* f = find(unit);
  if (!f || !f->fp) return 5;
  if (f->form != 'u') return ios_wrong_form;
  if (bytes.size() > 0x7fffffffu) return 5;
  if (!switch_to(*f, 'w')) return err_status();
  unsigned char len[4];
  put_u32(len, static_cast<uint32_t>(bytes.size()));
  if (std::fwrite(len, 1, 4, f->fp) != 4) return err_status();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f->fp) != bytes.size()) return err_status();
  if (std::fwrite(len, 1, 4, f->fp) != 4) return err_status();
  return cut_after_write(*f);
}

int32_t read_record(int32_t unit, std::string& bytes) {
  bytes.clear();
  unitfile* f = find(unit);
  if (!f || !f->fp) return 5;
  if (f->form != 'u') return ios_wrong_form;
  if (!switch_to(*f, 'r')) return err_status();
  const int64_t start = ftello(f->fp);
  unsigned char len[4];
  const std::size_t got = std::fread(len, 1, 4, f->fp);
  if (got == 0 && std::feof(f->fp)) {
    std::clearerr(f->fp);
    return ios_eof;
  }
  if (got != 4) {
    fseeko(f->fp, start, SEEK_SET);
    return ios_past_eof;
  }
  const uint32_t n = get_u32(len);
  // A length that runs past the end of the file is a damaged frame.
  if (n > 0x7fffffffu || start + 8 + static_cast<int64_t>(n) > f->size) {
    fseeko(f->fp, start, SEEK_SET);
    return ios_past_eof;
  }
  bytes.resize(n);
  if (n && std::fread(bytes.data(), 1, n, f->fp) != n) {
    fseeko(f->fp, start, SEEK_SET);
    bytes.clear();
    return ios_past_eof;
  }
  unsigned char tail[4];
  if (std::fread(tail, 1, 4, f->fp) != 4 || get_u32(tail) != n) {
    fseeko(f->fp, start, SEEK_SET);
    bytes.clear();
    return ios_past_eof;
  }
  return 0;
}

int32_t rewind(int32_t unit) {
  unitfile* f = find(unit);
  if (!f || !f->fp) return 5;
  if (std::fflush(f->fp) != 0 || fseeko(f->fp, 0, SEEK_SET) != 0) return err_status();
  std::clearerr(f->fp);
  f->last_op = ' ';
  return 0;
}

int32_t backspace(int32_t unit) {
  unitfile* f = find(unit);
  if (!f || !f->fp) return 5;
  if (std::fflush(f->fp) != 0) return err_status();
  f->last_op = ' ';
  const int64_t pos = ftello(f->fp);
  if (pos <= 0) return 0;  // at the start: nothing to do
  if (f->form == 'u') {
    if (pos < 8 || fseeko(f->fp, pos - 4, SEEK_SET) != 0) return 5;
    unsigned char tail[4];
    if (std::fread(tail, 1, 4, f->fp) != 4) return err_status();
    const int64_t back = pos - 8 - static_cast<int64_t>(get_u32(tail));
    if (back < 0) return 5;
    if (fseeko(f->fp, back, SEEK_SET) != 0) return err_status();
    return 0;
  }
  // Formatted: back to the start of the line that ends just before pos.
  int64_t p = pos - 1;  // the line end of the previous line
  while (p > 0) {
    if (fseeko(f->fp, p - 1, SEEK_SET) != 0) return err_status();
    const int c = std::fgetc(f->fp);
    if (c == '\n') break;
    --p;
  }
  if (fseeko(f->fp, p, SEEK_SET) != 0) return err_status();
  return 0;
}

int32_t endfile(int32_t unit) {
  unitfile* f = find(unit);
  if (!f || !f->fp) return 5;
  if (std::fflush(f->fp) != 0) return err_status();
  const int64_t pos = ftello(f->fp);
  if (pos < 0 || ftruncate(fileno(f->fp), pos) != 0) return err_status();
  f->size = pos;
  f->last_op = ' ';
  return 0;
}

bool name_of(int32_t unit, std::string& name) {
  unitfile* f = find(unit);
  if (!f) return false;
  name = f->name;
  return true;
}

void reset() {
  for (auto& [u, f] : table())
    if (f.fp) std::fclose(f.fp);
  table().clear();
}

}  // namespace vxfiles

void vxflatun(int32_t unit, int32_t report, std::string_view kind, int32_t& connected, vx::fstr errmes) {
  connected = 0;
  if (vxfiles::find(unit)) {
    connected = 1;
    return;
  }
  if (!report) return;
  if (vx::isE(errmes) || vxistp()) {
    vxtowe("t", 0, "x", " [VXFLATUN. %% There is no file connected to unit " + vx::rjust(unit, 6) + "]");
    vxtun(unit);
    return;
  }
  vxtowe("t", 0, "x", " ");
  vxtowe("t", 0, "x", " [ %% There is no file connected to unit " + vx::rjust(unit, 6) + "]");
  vxtun(unit);
  if (vx::same(kind, "fatal"))
    vx::fail(errmes, "E-No file connected to unit", "VXFLATUN");
  else
    vx::interr(errmes, "E-No file connected to unit", "VXFLATUN");
}

void vxtun(int32_t unit) {
  vx::ftext desc(6), status(70);
  int32_t lunit = unit;
  vxuni2("desc", lunit, desc, status);
  if (!vx::isE(status) && !vx::rtrim(desc).empty()) vxtowe("t", 0, "x", "  [Unit is " + desc.str() + "]");
  std::string name;
  if (!vxfiles::name_of(unit, name)) return;
  vxtowe("t", 0, "x", "  File is: " + vx::padded(name, 512));
  vxtowe("t", 0, "x", " ");
}
