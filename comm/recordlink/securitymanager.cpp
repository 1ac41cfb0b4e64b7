#include "comm/recordlink/recordlink.h"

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

std::string clean(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

std::string fileStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::string();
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
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> f = splitTabs(line);
    f.resize(5);
    SMelement e;
    e.location = f[0];
    e.userId = f[1];
    e.noPassword = std::strtoul(f[4].c_str(), nullptr, 10);
    if (!e.noPassword && !f[2].empty())
      e.password = f[2].size() > 10 ? NewDescramble(f[2].c_str()) : NylDescramble(f[2].c_str());
    e.text = f[3];
    entries_.push_back(std::move(e));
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
  for (const SMelement& e : entries_) {
    out << clean(e.location) << '\t' << clean(e.userId.substr(0, kMaxUserId)) << '\t';
    if (!e.noPassword && !e.password.empty()) out << NewScramble(e.password.c_str());
    out << '\t' << clean(e.text) << '\t' << (e.noPassword ? 1 : 0) << "\r\n";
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
