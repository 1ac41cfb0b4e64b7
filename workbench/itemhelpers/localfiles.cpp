// Local file copy, move and delete with their attributes; the copy date of a
// local copy; the host server choices.
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/toolbase.h"
#include "workbench/itemhelpers/itemhelpers.h"
#include "workbench/itemhelpers/itemhost.h"

namespace fs = std::filesystem;

namespace {
// Room for the workstation entry and 20 servers of 9 bytes, and the end byte.
constexpr size_t kAliasBufferSize = 21 * 9 + 1;
constexpr int kAliasAllActive = 0x200;
}  // namespace

int copyLocalFile(const IString& from, const IString& to, unsigned long overwrite) {
  std::error_code ec;
  const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
  if (!fs::is_regular_file(from.str(), ec) || !fs::copy_file(from.str(), to.str(), options, ec) || ec)
    return kLocalFileFailed;
  copyLocalAttributes(from, to);
  return kLocalFileOk;
}

int copyLocalAttributes(const IString& from, const IString& to) {
  ItemAttributes item(from, "LOCAL");
  const int rc = item.query();
  if (rc == 0) {
    item.takeInSpec(to);
    item.saveAttributes();
  }
  return rc;
}

int moveLocalFile(const IString& from, const IString& to) {
  ItemAttributes item(from, "LOCAL");
  item.query();
  std::error_code ec;
  if (!fs::is_regular_file(from.str(), ec) || fs::exists(to.str(), ec)) return kLocalFileFailed;
  // The section the attributes are under while the file is there: the one
  // of its resolved name.
  const fs::path stored = fs::canonical(from.str(), ec);
  fs::rename(from.str(), to.str(), ec);
  if (ec) return kLocalFileFailed;
  item.takeInSpec(to);
  item.saveAttributes();
  forgetFileSettings(from);
  // A moved link still names the same file, whose section stays.
  if (!stored.empty() && stored != fs::canonical(to.str(), ec)) forgetFileSettings(IString(stored.string()));
  return kLocalFileOk;
}

int deleteLocalFile(const IString& path) {
  return ItemHost::current().deleteFile("LOCAL", path.c_str(), 1, nullptr) == 0 ? kLocalFileOk
                                                                               : kLocalFileFailed;
}

void forgetFileSettings(const IString& path) {
  try {
    MerrowProfile profile("File settings", "ZOLCMERROW.INI");
    // The section of that name, and the one earlier versions wrote for it
    // (its absolute path).
    std::error_code ec;
    const fs::path absolute = fs::absolute(path.str(), ec);
    for (const std::string& section : {path.str(), ec ? path.str() : absolute.lexically_normal().string()})
      if (profile.containsApplication(section.c_str())) profile.deleteElementWithApplication(section.c_str());
  } catch (const IException&) {
  }
}

bool hostDateToDateTime(const ItemAttributes& item, IDate& date, ITime& time) {
  if (!item.hasCopyDate) return false;
  int d[17];
  for (int i = 0; i < 16; ++i) d[i + 1] = item.copyDate[i] & 0x0F;
  const int year = (d[3] == 1 ? 2000 : 1900) + 10 * d[4] + d[5];
  const int month = 10 * d[6] + d[7];
  const int day = 10 * d[8] + d[9];
  const long seconds = ((10L * d[10] + d[11]) * 60 + (10 * d[12] + d[13])) * 60 + 10 * d[14] + d[15];
  try {
    date = IDate(year, month, day);
  } catch (const IException&) {
    date = IDate();
  }
  time = ITime(static_cast<unsigned long>(((seconds % 86400) + 86400) % 86400));
  return true;
}

ServerChoiceList::ServerChoiceList(int local, int none, int withCm, int cmOnly)
    : includeLocal(local), offerNone(none), withChangeManagement(withCm), changeManagementOnly(cmOnly) {
  fillServerChoices(*this);
}

ServerChoiceList::~ServerChoiceList() = default;

int fillServerChoices(ServerChoiceList& list) {
  list.names = IString();
  char buffer[kAliasBufferSize] = {};
  const int n = ItemHost::current().alias("", kAliasAllActive, buffer);
  for (int i = 0; i < n && i < 21; ++i) {
    const char* entry = buffer + 9 * i;
    const size_t length = strnlen(entry, 8);
    const char* blank = static_cast<const char*>(std::memchr(entry, ' ', length));
    const IString name(std::string(entry, blank ? size_t(blank - entry) : length));
    if (i == 0 && !list.includeLocal) continue;
    if (i == 1) list.firstName = name;
    if (!list.changeManagementOnly) list.names += name + " ";
    if (list.withChangeManagement) list.names += name + "/PLX ";
  }
  return n;
}
