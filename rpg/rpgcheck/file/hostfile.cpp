// Where an externally described file of a run on a host system is: its
// record formats are asked for on the library list, and a display or printer
// file must be a device file whose device information (the lowest response
// indicator) the host gives. A failure is reported at the file and marks it
// in error; the run goes on.
#include <cstring>
#include <string>
#include <vector>

#include "rpg/rpgcheck/host/copymember.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/file/fileformats.h"
#include "rpg/rpgcheck/host/hostservices.h"
#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {

namespace {

// Statuses of the file look-up.
constexpr int kStatusNotFound = 8;
constexpr int kStatusLibraryMissing = 15;
constexpr int kStatusNoFile = 18;

// The file name's columns (7-16).
constexpr int kNameColumn = 6, kNameWidth = 10;

}  // namespace

void locate_host_file() {
  file_statement_state& s = file_statement();
  dict_entry* file = s.file;
  file_member& f = file_of(file);
  file_details& d = details_of(file);
  const std::string name = entry_name(file);
  const std::uint32_t stmt = s.name_span.statement;
  const std::string& server = state().system_name;
  std::string library = "*LIBL";
  std::vector<record_format_node> formats;
  const int status = fetch_record_formats(library, name, formats);
  if (status != kHostOk) {
    switch (status) {
      case kHostLinkMissing:
        file_report("RNF0400", 0, 0, stmt);
        file_report("RNF2120", kNameColumn, kNameWidth, stmt, name.c_str());
        break;
      case kStatusLibraryMissing:
      case kStatusNoFile:
        file_report("RNF2319", kNameColumn, kNameWidth, stmt);
        break;
      case kStatusNotFound:
        file_report("RNF2120", kNameColumn, kNameWidth, stmt, name.c_str());
        break;
      default:
        file_report("RNF0401", 0, 0, stmt);
        file_report("RNF2120", kNameColumn, kNameWidth, stmt, name.c_str());
        break;
    }
    mark_file_in_error(file);
    return;
  }
  std::memset(d.library, 0, sizeof d.library);
  std::strncpy(d.library, library.c_str(), sizeof d.library - 1);
  if (f.device != kDevicePrinter && f.device != kDeviceWorkstn) return;
  std::uint32_t attributes = 0;
  if (check_host_object(server, library, name, "", 2, attributes) != kHostOk) {
    file_report("RNF0401", 0, 0, stmt);
    mark_file_in_error(file);
    return;
  }
  if ((attributes & kAttrDeviceFile) == 0) {
    file_report("RNF2086", kNameColumn, kNameWidth, stmt);
    mark_file_in_error(file);
    return;
  }
  std::uint16_t lowest = 0;
  std::uint32_t buffer_size = 0;
  if (device_file_info(server, library, name, lowest, buffer_size) != kHostOk) {
    file_report("RNF0401", 0, 0, stmt);
    mark_file_in_error(file);
    return;
  }
  if (!formats.empty() && formats.front().flag_b) {
    d.indicator_area = 'Y';
    f.indara = 1;
    d.lowest_response_indicator = static_cast<std::uint8_t>(lowest & 0xFF);
  } else {
    d.indicator_area = 'N';
    d.flags |= kFlagPassNoind;
  }
}

}  // namespace rpgcheck
