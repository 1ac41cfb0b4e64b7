// End-of-run checks of files that the whole program decides: indexed files
// processed within limits, record formats whose description holds fields the
// program cannot use, and how each file is accessed (by key or not), which
// the description listing reads.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "rpg/rpgcheck/calc/calcanalysis.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/end/endchecks.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/file/filespec.h"

namespace rpgcheck {

namespace {

bool is_defined(const dict_entry* e) { return e != nullptr && (e->flags & DEFINED) != 0; }

// The operations the access classes look at, as one bit each.
enum access_usage : std::uint32_t {
  kRead = 1, kReade = 2, kReadp = 4, kReadc = 8, kReadpe = 16, kChain = 32, kSetll = 64, kSetgt = 128,
  kWrite = 256, kUpdate = 512, kDelete = 1024, kForce = 2048, kExfmt = 4096, kFeod = 8192, kDebug = 16384,
  kDeleteByKey = 32768, kDeleteCurrent = 65536,
};
// Sequential use, keyed use, and use by record (key or relative record number).
constexpr std::uint32_t kGroupSequential =
    kRead | kReadp | kReadc | kWrite | kUpdate | kDelete | kForce | kExfmt | kFeod | kDebug | kDeleteCurrent;
constexpr std::uint32_t kGroupKeyed = kReade | kReadpe | kChain | kSetll | kSetgt | kUpdate | kDelete | kDeleteByKey;
constexpr std::uint32_t kGroupRecord = kRead | kChain | kSetll | kSetgt | kWrite | kUpdate | kDelete | kDeleteByKey;

// The access usage of the operations the calculations recorded on a file.
std::uint32_t access_usage_of(std::uint32_t used) {
  static const std::pair<int, std::uint32_t> map[] = {
      {kOpRead, kRead},     {kOpReade, kReade},   {kOpReadp, kReadp},   {kOpReadc, kReadc},
      {kOpReadpe, kReadpe}, {kOpChain, kChain},   {kOpSetll, kSetll},   {kOpSetgt, kSetgt},
      {kOpWrite, kWrite},   {kOpUpdate, kUpdate}, {kOpDelete, kDelete}, {kOpForce, kForce},
      {kOpExfmt, kExfmt},   {kOpFeod, kFeod},     {kUsedDeleteByKey, kDeleteByKey},
      {kUsedDeleteCurrent, kDeleteCurrent}, {kUsedDebug, kDebug},
  };
  std::uint32_t out = 0;
  for (const auto& [bit, value] : map)
    if (used & (1u << bit)) out |= value;
  return out;
}

bool within(std::uint32_t usage, std::uint32_t group) { return (usage & ~group) == 0; }

}  // namespace

int classify_file_access(dict_entry* file, std::uint32_t used) {
  const file_member& f = file_of(file);
  const file_details& d = details_of(file);
  const std::uint32_t usage = access_usage_of(used);
  if (f.designation == kDesignationRecordAddress) return 0;
  if (d.related != nullptr) return 1;
  if (d.ra_type != kRaNone || (f.external == 0 && (d.key_length > 0 || d.key_location > 0))) return 7;
  if (within(usage, kGroupSequential)) return d.recno != nullptr ? 5 : 8;
  if (within(usage, kGroupKeyed) || within(usage, kGroupRecord)) return 6;
  if (within(usage, kGroupSequential | kGroupRecord)) return 3;
  if (within(usage, kGroupSequential | kGroupKeyed)) return 2;
  return 9;
}

void set_file_access_class(dict_entry* file, std::uint32_t used) {
  file_details& d = details_of(file);
  switch (classify_file_access(file, used)) {
    case 0: case 8: d.access_class = kAccessNone; break;
    case 1: d.access_class = d.organisation == kOrgIndexed ? kAccessByKey : kAccessNotByKey; break;
    case 2: case 4: case 7: d.access_class = kAccessByKey; break;
    case 3: case 5: case 6: d.access_class = kAccessNotByKey; break;
    default:
      // Every operation belongs to a group: a file outside them is a fault here.
      file_report("RNF0099", 0, 0, file_of(file).statement, "DIAG-02");
      break;
  }
}

void check_limits_file(dict_entry* file) {
  const file_details& d = details_of(file);
  // An indexed file processed within limits takes its limits from a
  // record-address file, and is not under commitment control.
  if (d.organisation != kOrgIndexed || d.limits == 0) return;
  const std::uint32_t statement = file_of(file).statement;
  if (d.related == nullptr) file_report("RNF7042", 0, 0, statement);
  if ((d.flags & kFlagCommit) != 0) file_report("RNF7168", 0, 0, statement);
}

void check_record_format_entry(dict_entry* format) {
  // A format the file statement ignores stands under no name: the program
  // does not use it.
  if (format->type != FORMAT_NAME || !is_defined(format) || format->namelen == 0) return;
  dict_entry* file = format_of(format).file;
  if (file == nullptr) return;
  const std::uint8_t marks = format_of(format).description_flags;
  const std::string file_name = entry_name(file), format_name = entry_name(format);
  const std::uint32_t statement = format->def_stmt;
  // Fields of a type the program cannot hold leave the format unusable.
  const bool unsupported = (marks & kFormatUnsupported) != 0;
  if (unsupported && (marks & kFormatInError) != 0)
    file_report(file_of(file).device == kDeviceWorkstn ? "RNF7581" : "RNF7582", 0, 0, statement, file_name.c_str(),
                format_name.c_str());
  // The run targets the current release, where null-capable fields alone are
  // usable: only a format with unsupported fields says more.
  if (!unsupported || (format->flags & IN_ERROR) != 0 || (file->flags & IN_ERROR) != 0 || file_reported(file))
    return;
  if (marks & kFormatUnsupportedKey) file_report("RNF7093", 0, 0, statement, file_name.c_str(), format_name.c_str());
  if (marks & kFormatNullCapable) file_report("RNF7150", 0, 0, statement, file_name.c_str(), format_name.c_str());
}

}  // namespace rpgcheck
