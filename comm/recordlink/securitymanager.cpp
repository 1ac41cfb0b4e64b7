#include "comm/recordlink/recordlink.h"

#include "platform/classlib/iexception.h"
#include "platform/win/dirs.h"
#include "platform/win/filedata.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

namespace {

constexpr const char* kLogonFile = "KAPCSEC.TXT";
constexpr const char* kKeyFile = "logon.key";
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kMaxUserId = 10;
constexpr std::size_t kMaxPassword = 256;
// The protected form: a marker, then hex of (length, password, padding) mixed
// with the user's key, so every protected text is longer than 10 characters
// and tells nothing of the password's length.
constexpr char kScrambleMarker = '*';
constexpr std::size_t kScramblePad = 32;

// The user's protection key in the configuration folder (mode 0600), made on
// first use.
std::string protectionKey() {
  const std::filesystem::path file = plat::configDir() / kKeyFile;
  std::string key;
  try {
    key = plat::readFileBytes(file);
  } catch (const std::exception&) {
  }
  if (key.size() == kKeySize) return key;
  std::random_device random;
  key.resize(kKeySize);
  for (char& c : key) c = static_cast<char>(random() & 0xFF);
  plat::replaceFile(file, key);
  ::chmod(file.c_str(), 0600);
  return key;
}

unsigned char keyByte(const std::string& key, std::size_t i) {
  return static_cast<unsigned char>(key[i % key.size()] ^ static_cast<unsigned char>(i * 167 + 13));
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

std::string SecurityManager::NewScramble(const char* password) {
  const std::string plain(password ? password : "");
  const std::string key = protectionKey();
  std::string data(1, static_cast<char>(std::min(plain.size(), kMaxPassword) & 0xFF));
  data += plain.substr(0, kMaxPassword);
  std::random_device random;
  while (data.size() < kScramblePad || data.size() % 8 != 0)
    data += static_cast<char>(random() & 0xFF);
  static const char hex[] = "0123456789ABCDEF";
  std::string out(1, kScrambleMarker);
  for (std::size_t i = 0; i < data.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(data[i]) ^ keyByte(key, i);
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

std::string SecurityManager::NewDescramble(const char* scrambled) {
  const std::string text(scrambled ? scrambled : "");
  if (text.size() < 3 || text[0] != kScrambleMarker || (text.size() - 1) % 2 != 0) return std::string();
  const std::string key = protectionKey();
  std::string data;
  for (std::size_t i = 1; i + 1 < text.size(); i += 2) {
    const unsigned long b = std::strtoul(text.substr(i, 2).c_str(), nullptr, 16);
    data += static_cast<char>(static_cast<unsigned char>(b) ^ keyByte(key, data.size()));
  }
  const std::size_t length = static_cast<unsigned char>(data[0]);
  if (length + 1 > data.size()) return std::string();
  return data.substr(1, length);
}

std::string SecurityManager::NylDescramble(const char* scrambled) {
  // The older form moves each character by its position within printable ASCII.
  std::string text(scrambled ? scrambled : "");
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c < 127) text[i] = static_cast<char>(32 + (c - 32 + 95 - (i + 1) % 95) % 95);
  }
  return text;
}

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
  try {
    plat::replaceFile(path, out.str());
    ::chmod(path.c_str(), 0600);
  } catch (const std::exception& e) {
    ITHROW(IAccessError(e.what()));
  }
  loadedStamp_ = fileStamp(path);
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
