#include "comm/recordlink/recordlink.h"
#include "comm/recordlink/aliases/aliasfile.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/messagetext.h"

#include "platform/classlib/iexception.h"
#include "platform/win/dirs.h"
#include "platform/win/filedata.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

namespace {

constexpr const char* kLogonFile = "KAPCSEC.TXT";
constexpr std::size_t kMaxUserId = 10;
constexpr std::size_t kMaxPassword = 256;
constexpr unsigned long kMsgLogonNotRead = 105, kMsgLogonIncomplete = 107, kMsgLogonDuplicate = 194;

// Writes the file whole or not at all (a temporary file renamed over it),
// owner-only from its first byte. Throws IAccessError when it cannot.
void writeOwnerOnly(const std::string& path, const std::string& bytes) {
  plat::ReplacingFile out(path);
  const bool written = out.isOpen() && ::fchmod(::fileno(out.stream()), 0600) == 0 &&
                       std::fwrite(bytes.data(), 1, bytes.size(), out.stream()) == bytes.size() && out.commit();
  if (!written) {
    const int error = out.error() ? out.error() : errno;
    ITHROW(IAccessError(("The logon file " + path + " cannot be written: " + std::strerror(error) + ".").c_str()));
  }
}

// A value as the file holds it: line ends would split the entry.
std::string clean(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

// The logon file through the entry-file reader.
class LogonFileReader : public EntryFileServers {
public:
  explicit LogonFileReader(std::string path) : path_(std::move(path)) {}
  std::string locateInputFile() override { return path_; }

private:
  std::string path_;
};

// A stored password: empty is one blank, up to 10 characters the older
// form, longer the current one.
std::string storedPassword(const std::string& value) {
  if (value.empty()) return " ";
  return value.size() > 10 ? SecurityManager::NewDescramble(value.c_str()) : SecurityManager::NylDescramble(value.c_str());
}

// The file's state; "-" when there is none, so that entries set in memory
// are not dropped at each look while no logon file exists.
std::string fileStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "-";
  return std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + "/" +
         std::to_string(st.st_size);
}

}  // namespace

SecurityManager::SecurityManager() = default;
SecurityManager::~SecurityManager() = default;

void SecurityManager::loadIfChanged() {
  const std::string path = sharedFilePath(kLogonFile);
  const std::string stamp = fileStamp(path);
  if (!loadedStamp_.empty() && stamp == loadedStamp_) return;
  entries_.clear();
  loadedStamp_ = stamp;
  LogonFileReader file(path);
  if (!file.loadInputFile()) {
    DdmGlobal::errorLog().log(recordMessage(kMsgLogonNotRead));
    DdmGlobal::errorLog().log(recordMessage(104));
    return;
  }
  lastUser_ = file.lastUser();
  // Every entry is a logon entry, whatever its DEFINE_ word; the first
  // field holding one of the four keywords names the value.
  for (std::string keyword = file.getNextEntryKeyword(); !keyword.empty(); keyword = file.getNextEntryKeyword()) {
    SMelement e;
    e.noPassword = 1;
    for (std::string field = file.getNextValueField(); !field.empty(); field = file.getNextValueField()) {
      const std::string value = EntryFileServers::getNextValue(field);
      if (field.find("REMOTE_USER_NAME") != std::string::npos) {
        e.userId = value;
      } else if (field.find("REMOTE_LOGON_PASSWORD") != std::string::npos) {
        e.password = storedPassword(value);
        e.noPassword = 0;
      } else if (field.find("REMOTE_LOCATION_NAME") != std::string::npos) {
        e.location = value;
      } else if (field.find("TEXT") != std::string::npos) {
        e.text = value;
      }
    }
    if (e.location.empty() || e.userId.empty()) {
      DdmGlobal::errorLog().log(recordMessage(kMsgLogonIncomplete));
    } else if (std::any_of(entries_.begin(), entries_.end(), [&](const SMelement& o) { return o.location == e.location; })) {
      DdmGlobal::errorLog().log(recordMessage(kMsgLogonDuplicate, {e.location}));
    } else {
      entries_.push_back(std::move(e));
    }
  }
}

std::vector<SMelement> SecurityManager::requestSetofEntries() {
  loadIfChanged();
  return entries_;
}

void SecurityManager::resetSetofEntries(const std::vector<SMelement>& entries) {
  loadIfChanged();
  entries_ = entries;
}

void SecurityManager::saveLogonFile() {
  std::ostringstream out;
  if (!lastUser_.empty()) out << "DEFINE_LAST_USER(" << clean(lastUser_) << ")\r\n\r\n";
  const std::string indent(13, ' ');
  for (const SMelement& e : entries_) {
    out << "DEFINE_USER  REMOTE_USER_NAME(" << clean(e.userId.substr(0, kMaxUserId)) << ")\r\n";
    if (!e.noPassword) out << indent << "REMOTE_LOGON_PASSWORD(" << NewScramble(e.password.c_str()) << ")\r\n";
    out << indent << "REMOTE_LOCATION_NAME(" << clean(e.location) << ")\r\n";
    out << indent << "TEXT(" << clean(e.text) << ")\r\n\r\n";
  }
  const std::string path = sharedFilePath(kLogonFile);
  writeOwnerOnly(path, out.str());
  loadedStamp_ = fileStamp(path);
}

bool SecurityManager::RequestUidPwd(const std::string& server, std::string& userId, std::string& password) {
  loadIfChanged();
  for (const SMelement& e : entries_) {
    if (e.location != server) continue;
    userId = e.userId.substr(0, kMaxUserId);
    password = e.password;
    setCurrPwd(server, password);
    currentLocation_ = server;
    return true;
  }
  return false;
}

bool SecurityManager::retryRequestUidPwd(const std::string&, std::string&, std::string&) { return false; }

std::string SecurityManager::getCurrPwd(const std::string& server) const {
  for (const auto& [name, password] : currentPasswords_)
    if (name == server) return password;
  return std::string();
}

void SecurityManager::setCurrPwd(const std::string& server, const std::string& password) {
  for (auto& [name, current] : currentPasswords_)
    if (name == server) {
      current = password;
      return;
    }
  currentPasswords_.emplace_back(server, password);
}

namespace DdmGlobal {
SecurityManager& securMgr() {
  static SecurityManager manager;
  return manager;
}
}  // namespace DdmGlobal

extern "C" int HVNC_GetUidPwd(const char* server, char* userId, char* password) {
  if (!server || !userId || !password) return -1;
  userId[0] = '\0';
  password[0] = '\0';
  try {
    for (const SMelement& e : DdmGlobal::securMgr().requestSetofEntries()) {
      if (e.location != server) continue;
      const std::string uid = e.userId.substr(0, kMaxUserId);
      const std::string pwd = e.password.substr(0, kMaxPassword);
      std::memcpy(userId, uid.c_str(), uid.size() + 1);
      std::memcpy(password, pwd.c_str(), pwd.size() + 1);
      return 0;
    }
  } catch (const IException&) {
  }
  return -1;
}

extern "C" int HVNC_Set_UserID_and_Password(const char* server, const char* userId,
                                            const char* password) {
  if (!server) return 0;
  SecurityManager& manager = DdmGlobal::securMgr();
  std::vector<SMelement> entries = manager.requestSetofEntries();
  SMelement entry{server, userId ? userId : "", password ? password : "", " ", 0};
  entry.noPassword = entry.password.empty() ? 1 : 0;
  auto it = std::find_if(entries.begin(), entries.end(),
                         [&](const SMelement& e) { return e.location == server; });
  if (it != entries.end()) {
    entry.text = it->text;
    *it = entry;
  } else {
    entries.push_back(entry);
  }
  manager.resetSetofEntries(entries);
  return 0;
}
