#include "gui/kapedesign/hostreclist.h"

#include "comm/hostquery/hostapi.h"
#include "comm/recordlink/recordlink.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr int kHostCcsid = 37;
constexpr std::size_t kListSize = 11 * 1000 + 4;
}  // namespace

// The host program KAPCLIST: file, library, the list (a 4-byte length,
// then the entries in the host's code page).
extern "C" int KAPCLIST(const char* file, const char* library, std::string* list) {
  std::string f(10, ' '), l(10, ' ');
  if (file) f.replace(0, strnlen(file, 10), file, strnlen(file, 10));
  if (library) l.replace(0, strnlen(library, 10), library, strnlen(library, 10));
  HVNR_Convert_BPString_To_Ccsid(f.data(), 10, kHostCcsid);
  HVNR_Convert_BPString_To_Ccsid(l.data(), 10, kHostCcsid);
  std::vector<unsigned char> area(20 + kListSize, 0);
  std::memcpy(area.data(), f.data(), 10);
  std::memcpy(area.data() + 10, l.data(), 10);
  std::uint16_t descriptor[] = {static_cast<std::uint16_t>(area.size()), 3, 0, 10, 3, 10, 10, 3, 20,
                                static_cast<std::uint16_t>(kListSize), 2};
  unsigned char messages[512] = {};
  messages[0] = 140;
  const int rc = HVNC_Run_Server_Pgm("*LIBL/KAPCLIST", CurrentServer(), descriptor, area.data(), messages);
  if (rc != 0) return rc;
  const unsigned char* out = area.data() + 20;
  const std::size_t length = std::min<std::size_t>(std::size_t(out[0]) << 24 | std::size_t(out[1]) << 16 |
                                                       std::size_t(out[2]) << 8 | out[3],
                                                   kListSize - 4);
  std::string names(reinterpret_cast<const char*>(out) + 4, length);
  if (!names.empty()) HVNR_Convert_BPString_From_Ccsid(names.data(), static_cast<int>(names.size()), kHostCcsid);
  if (list) *list = names;
  return 0;
}
