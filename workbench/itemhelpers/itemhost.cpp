#include "workbench/itemhelpers/itemhost.h"

#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/toolbase.h"
#include "comm/hostquery/hostquery.h"
#include "platform/win/error.h"
#include "platform/win/library.h"
#include "platform/win/paths.h"

namespace {

constexpr const char* kFileSettings = "File settings";
constexpr const char* kTypeAttribute = ".TYPE";
constexpr const char* kSubjectAttribute = ".SUBJECT";

ItemHost* installed = nullptr;

// The host request layer's answer when it is not there at all.
constexpr int16_t kNoHostLayer = 1053;

// The host request layer, bound by name when a host server is first asked,
// so that the workstation's requests never need it.
struct HostLayer {
  using Open = int16_t (*)(const char*, unsigned char, uint32_t, const char*, void**);
  using Read = int16_t (*)(void*, void*, uint16_t, uint16_t*);
  using Close = void (*)(void*);
  using GetFileInfo = int16_t (*)(const char*, const char*, uint32_t, void*, uint16_t);
  using OpenList2 = int16_t (*)(const char*, QRELIBIN*, void**);
  using Alias = int16_t (*)(const char*, uint32_t, char*);
  using SetFileInfo = int16_t (*)(const char*, const char*, const char*, uint32_t);
  using DeleteFile = int16_t (*)(const char*, const char*, uint32_t, const void*);
  using GetEA = int (*)(const char*, const char*, void*, char*, uint16_t*);
  using SetEAs = int (*)(const char*, const char* const*, const void* const*, const uint16_t*, const uint16_t*);
  Open open = nullptr;
  Read read = nullptr;
  Close close = nullptr;
  GetFileInfo getFileInfo = nullptr;
  OpenList2 openList2 = nullptr;
  Alias alias = nullptr;
  SetFileInfo setFileInfo = nullptr;
  DeleteFile deleteFile = nullptr;
  GetEA getEA = nullptr;
  SetEAs setEAs = nullptr;

  static const HostLayer& get() {
    static const HostLayer layer = [] {
      HostLayer l;
      try {
        static plat::Library library("hostquery");
        l.open = library.proc<Open>("NylOpen");
        l.read = library.proc<Read>("NylRead");
        l.close = library.proc<Close>("NylClose");
        l.getFileInfo = library.proc<GetFileInfo>("NylGetFileInfo");
        l.openList2 = library.proc<OpenList2>("NylOpenList2");
        l.alias = library.proc<Alias>("NylAlias");
        l.setFileInfo = library.proc<SetFileInfo>("QreSetFileInfo");
        l.deleteFile = library.proc<DeleteFile>("QreDeleteFile");
        l.getEA = library.proc<GetEA>("PellixGetEA");
        l.setEAs = library.proc<SetEAs>("PellixSetEAs");
      } catch (const plat::Error&) {
        l = HostLayer();
      }
      return l;
    }();
    return layer;
  }
};

// The attributes of local files are the host request layer's: one store,
// one section per file, whoever writes them.
constexpr int kAttributeNoMemory = 8;
constexpr int kAttributeBufferSmall = 111;
constexpr uint16_t kFirstAttributeRoom = 1024;

// The section earlier versions of these helpers wrote a file's attributes
// under: its absolute path, links not resolved. Where that is not the
// section the store gives the file (its resolved name when it exists, else
// the name as passed), a value only it holds still reads, a value written
// anew leaves it, and the file's delete drops it.
std::string legacySection(const char* path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) return std::string();
  const std::string legacy = absolute.lexically_normal().string();
  const std::filesystem::path resolved = std::filesystem::canonical(path, ec);
  return legacy == (ec ? std::string(path) : resolved.string()) ? std::string() : legacy;
}

bool legacyValue(const char* path, const char* name, std::string& value) {
  const std::string section = legacySection(path);
  if (section.empty()) return false;
  try {
    MerrowProfile profile(kFileSettings);
    if (!profile.containsKeyName(name, section.c_str())) return false;
    value = profile.elementWithKey(name, section.c_str()).str();
    return true;
  } catch (const IException&) {
    return false;
  }
}

// Drops the keys just written anew from the earlier section.
void dropLegacy(const char* path, const std::vector<const char*>& names) {
  const std::string section = legacySection(path);
  if (section.empty()) return;
  try {
    MerrowProfile profile(kFileSettings);
    if (!profile.containsApplication(section.c_str())) return;
    for (const char* name : names)
      if (profile.containsKeyName(name, section.c_str())) profile.deleteElementWithKey(name, section.c_str());
  } catch (const IException&) {
    // The stale value stays behind the one the store now holds.
  }
}

// One attribute of a local file as the request layer answers it (the value
// and a zero; an empty value when none is stored), a value only the older
// section holds taken from there.
int getAttribute(const char* path, const char* name, char* buffer, uint16_t* length) {
  const HostLayer& host = HostLayer::get();
  if (!host.getEA) return kAttributeNoMemory;
  const uint16_t capacity = *length;
  const int rc = host.getEA(path, name, nullptr, buffer, length);
  std::string value;
  if (rc != 0 || capacity == 0 || *length != 1 || !legacyValue(path, name, value)) return rc;
  if (value.size() + 1 > capacity) {
    *length = static_cast<uint16_t>(std::min<std::size_t>(value.size() + 1, 0xFFFF));
    return kAttributeBufferSmall;
  }
  std::memcpy(buffer, value.data(), value.size());
  buffer[value.size()] = '\0';
  *length = static_cast<uint16_t>(value.size() + 1);
  return 0;
}

// An attribute as text (up to its first zero); empty when none.
std::string readAttribute(const char* path, const char* name) {
  uint16_t room = kFirstAttributeRoom;
  for (int tries = 0; tries < 2; ++tries) {
    std::string buffer(room + 1u, '\0');
    uint16_t length = room;
    const int rc = getAttribute(path, name, buffer.data(), &length);
    if (rc == kAttributeBufferSmall) {
      room = length;
      continue;
    }
    if (rc != 0) break;
    return std::string(buffer.c_str(), strnlen(buffer.c_str(), length));
  }
  return std::string();
}

void putText(char*& out, char* end, const std::string& text) {
  const size_t n = std::min<size_t>(text.size(), size_t(end - out) > 0 ? size_t(end - out) - 1 : 0);
  std::memcpy(out, text.data(), n);
  out += n;
  if (out < end) *out++ = '\0';
}

template <typename T>
void putValue(char*& out, char* end, T value) {
  if (end - out < long(sizeof value)) return;
  std::memcpy(out, &value, sizeof value);
  out += sizeof value;
}

}  // namespace

bool isLocalServer(const char* server) {
  if (!server || !*server) return true;
  return plat::equalsNoCase(server, "LOCAL");
}

ItemHost::~ItemHost() = default;

ItemHost& ItemHost::current() {
  static ItemHost workstation;
  return installed ? *installed : workstation;
}

void ItemHost::install(ItemHost* host) { installed = host; }

int16_t ItemHost::getFileInfo(const char* server, const char* spec, uint32_t flags, void* buffer,
                              uint32_t size) {
  if (!isLocalServer(server)) {
    const HostLayer& host = HostLayer::get();
    if (!host.getFileInfo) return kNoHostLayer;
    return host.getFileInfo(server, spec, flags, buffer, uint16_t(std::min<uint32_t>(size, 0xFFFF)));
  }
  struct stat st {};
  if (!spec || ::stat(spec, &st) != 0 || !S_ISREG(st.st_mode)) return kHostRcNotFound;
  std::memset(buffer, 0, size);
  char* out = static_cast<char*>(buffer);
  char* end = out + size;
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  putValue<uint16_t>(out, end, uint16_t(tm.tm_year + 1900));
  putValue<uint8_t>(out, end, uint8_t(tm.tm_mon + 1));
  putValue<uint8_t>(out, end, uint8_t(tm.tm_mday));
  putValue<uint8_t>(out, end, uint8_t(tm.tm_hour));
  putValue<uint8_t>(out, end, uint8_t(tm.tm_min));
  putValue<uint8_t>(out, end, uint8_t(tm.tm_sec));
  putValue<uint8_t>(out, end, 0);
  if (flags & kInfoSize) putValue<int32_t>(out, end, int32_t(st.st_size));
  if (flags & kInfoLength) putValue<int32_t>(out, end, 0);
  putText(out, end, readAttribute(spec, kTypeAttribute));
  if (flags & kInfoAttribute) putText(out, end, std::string());
  putText(out, end, readAttribute(spec, kSubjectAttribute));
  return 0;
}

int16_t ItemHost::setFileInfo(const char* server, const char* file, const void* info,
                              uint32_t flags) {
  if (!isLocalServer(server)) return kNoHostLayer;
  const HostLayer& host = HostLayer::get();
  if (!host.setFileInfo) return kNoHostLayer;
  // The workstation's own name: the request layer takes no other spelling.
  // The channel-path entry serves it as the daemon-path one does, without
  // starting the daemon link for a local file.
  const int16_t rc = host.setFileInfo("LOCAL", file, static_cast<const char*>(info), flags);
  if (rc == 0 && file) {
    std::vector<const char*> written;
    if (flags & kInfoTypeText) written.push_back(kTypeAttribute);
    if (flags & kInfoSubjectText) written.push_back(kSubjectAttribute);
    if (!written.empty()) dropLegacy(file, written);
  }
  return rc;
}

int16_t ItemHost::deleteFile(const char* server, const char* file, uint32_t flags, const void* data) {
  if (!isLocalServer(server)) return kNoHostLayer;
  const HostLayer& host = HostLayer::get();
  if (!host.deleteFile) return kNoHostLayer;
  // The earlier section is named while the file is still there.
  const std::string legacy = file ? legacySection(file) : std::string();
  const int16_t rc = host.deleteFile("LOCAL", file, flags, data);
  if (!legacy.empty()) {
    try {
      MerrowProfile profile(kFileSettings);
      if (profile.containsApplication(legacy.c_str())) profile.deleteElementWithApplication(legacy.c_str());
    } catch (const IException&) {
      // The stale section stays; nothing reads it once the file is gone.
    }
  }
  return rc;
}

uint16_t ItemHost::alias(const char* name, int flags, char* buffer) {
  const HostLayer& host = HostLayer::get();
  if (host.alias) {
    const int16_t count = host.alias(name, uint32_t(flags), buffer);
    return count > 0 ? uint16_t(count) : 0;
  }
  // Without the host request layer only the workstation is known.
  uint16_t count = 0;
  if (!(flags & 0x100)) {
    std::memcpy(buffer, "LOCAL   ", 8);
    buffer[8] = '\0';
    ++count;
  }
  buffer[9 * count] = '\0';
  return count;
}

int16_t ItemHost::open(const char* server, unsigned long type, unsigned long flags,
                       const void* request, void** handle) {
  if (handle) *handle = nullptr;
  const HostLayer& host = HostLayer::get();
  if (!host.open) return kNoHostLayer;
  return host.open(server, static_cast<unsigned char>(type), uint32_t(flags),
                   static_cast<const char*>(request), handle);
}

int16_t ItemHost::openList2(const char* server, const void* request, void** handle) {
  if (handle) *handle = nullptr;
  const HostLayer& host = HostLayer::get();
  if (!host.openList2) return kNoHostLayer;
  // The request is the host layer's list request; the layer only reads it.
  return host.openList2(server, const_cast<QRELIBIN*>(static_cast<const QRELIBIN*>(request)), handle);
}

int16_t ItemHost::read(void* handle, void* buffer, unsigned long size, unsigned short* length) {
  const HostLayer& host = HostLayer::get();
  if (!handle || !host.read) return kHostRcEndOfReplies;
  return host.read(handle, buffer, uint16_t(std::min<unsigned long>(size, 0xFFFF)), length);
}

void ItemHost::close(void* handle) {
  const HostLayer& host = HostLayer::get();
  if (handle && host.close) host.close(handle);
}

uint16_t ItemHost::getEA(const char* path, const char* name, char* buffer,
                         unsigned short* length) {
  if (!path || !name || !buffer || !length) return kAttributeNoMemory;
  return static_cast<uint16_t>(getAttribute(path, name, buffer, length));
}

uint16_t ItemHost::setEAs(const char* path, const char* names[], const char* values[],
                          const unsigned short lengths[], const unsigned short types[]) {
  const HostLayer& host = HostLayer::get();
  if (!host.setEAs) return kAttributeNoMemory;
  // The values are stored as given: a text keeps the zero its length counts.
  const int rc = host.setEAs(path, names, reinterpret_cast<const void* const*>(values), lengths, types);
  if (rc == 0 && path && names) {
    std::vector<const char*> written;
    for (std::size_t i = 0; names[i]; ++i) written.push_back(names[i]);
    if (!written.empty()) dropLegacy(path, written);
  }
  return static_cast<uint16_t>(rc);
}

std::string ItemHost::rcText(int rc) {
  switch (rc) {
    case 0: return "The request completed.";
    case kHostRcUnknownServer: return "The server is not defined.";
    case kHostRcInactive: return "The server is not active.";
    case kNoHostLayer: return "No connection to the host is available.";
    case kHostRcNotFound: return "The file was not found.";
    default: return "The request failed with return code " + std::to_string(rc) + ".";
  }
}
