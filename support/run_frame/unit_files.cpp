#include "run_frame/unit_files.h"

#include <cerrno>
#include <map>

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

void connect(int32_t unit, unitfile f) { table()[unit] = std::move(f); }

int32_t disconnect(int32_t unit) {
  auto it = table().find(unit);
  if (it == table().end()) return 0;
  int32_t status = 0;
  if (it->second.fp && std::fclose(it->second.fp) != 0) status = errno ? errno : 5;
  table().erase(it);
  return status;
}

int32_t write_line(int32_t unit, std::string_view line) {
  unitfile* f = find(unit);
  if (!f || !f->fp) return 5;
  if (!line.empty() && std::fwrite(line.data(), 1, line.size(), f->fp) != line.size()) return errno ? errno : 5;
  if (std::fputc('\n', f->fp) == EOF) return errno ? errno : 5;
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
