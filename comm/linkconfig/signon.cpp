// User IDs and passwords: the logon file's entries, the temporary sign-on of
// an active server, and the sign-on values a server will use.
#include "comm/linkconfig/signon.h"

#include "comm/linkconfig/internal.h"
#include "comm/linkconfig/linkconfig.h"

#include "comm/hostquery/hostquery.h"
#include "comm/linkdialogs/activetable.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/recordlink/recordlink.h"

#include <algorithm>
#include <cstring>

using namespace linkconfig;

namespace {

constexpr int kUserIdPresent = 9;
constexpr uint16_t kSignonBufferSize = 268;
constexpr std::size_t kSignonPassword = 11;

// The value of a logon entry or of a running transport server's block.
std::string lookup(const char* server, bool password) {
  int transport = 0;
  if (ccIsSTRMERROWServer(server, &transport) == kSuccess && transport) {
    const ActiveServerRecord* r = SMSDLGactive(server);
    return r ? (password ? storedPassword(*r)
                         : linkdialogs::xcbString(*r, xcb::kUserId, xcb::kUserIdSize))
             : std::string();
  }
  for (const SMelement& e : DdmGlobal::securMgr().requestSetofEntries())
    if (e.rmtLoc == server) return password ? e.password : e.userName;
  return std::string();
}

int copyValue(const std::string& value, char* buffer, int length) {
  if (!buffer || length <= 0) return kSuccess;
  const std::size_t n = std::min<std::size_t>(value.size() + 1, static_cast<std::size_t>(length));
  std::memcpy(buffer, value.c_str(), n);
  return kSuccess;
}

}  // namespace

namespace linkconfig {

int setTemporarySignon(const char* server, const char* userId, const char* password) {
  ActiveServerRecord* r = server ? SMSDLGactive(server) : nullptr;
  if (!r) return kNoSuchServer;
  if (r->xcb.bytes[xcb::kUserId] != '\0') return kUserIdPresent;
  linkdialogs::writeText(r->xcb.bytes + xcb::kUserId, xcb::kUserIdSize, userId ? userId : "");
  NylProtectPassword(r->name, password ? password : "", r->xcb.bytes + xcb::kPassword);
  return kSuccess;
}

std::optional<std::string> signonValue(const char* server, bool password) {
  const ActiveServerRecord* r = server ? SMSDLGactive(server) : nullptr;
  if (!r) return std::nullopt;
  const std::string own = password ? storedPassword(*r)
                                   : linkdialogs::xcbString(*r, xcb::kUserId, xcb::kUserIdSize);
  if (!own.empty()) return own;
  if (linkdialogs::isDaemonPath(*r)) {
    char uid[12] = "";
    char pwd[260] = "";
    if (HVNC_GetUidPwd(server, uid, pwd) == 0) {
      std::string value = password ? pwd : uid;
      std::memset(pwd, 0, sizeof pwd);
      return value;
    }
  }
  char buffer[kSignonBufferSize] = {};
  NylUserIdPwd(server, buffer, sizeof buffer, 1);
  std::string value = password ? std::string(buffer + kSignonPassword, strnlen(buffer + kSignonPassword,
                                                                                sizeof buffer - kSignonPassword))
                               : std::string(buffer, strnlen(buffer, kSignonPassword));
  std::memset(buffer, 0, sizeof buffer);
  return value;
}

int promptSignon(const char* server) {
  char buffer[kSignonBufferSize] = {};
  const int rc = NylUserIdPwd(server, buffer, sizeof buffer, 1);
  std::memset(buffer, 0, sizeof buffer);
  return rc;
}

}  // namespace linkconfig

extern "C" {

int ccSetUserIDPWD(const char* server, const char* userId, const char* password) {
  const std::string location(server ? server : "");
  const std::string uid(userId ? userId : "");
  const std::string pwd(password ? password : "");
  SecurityManager& manager = DdmGlobal::securMgr();
  std::vector<SMelement> entries = manager.requestSetofEntries();
  const uint32_t pwdMissing = pwd.empty() ? 1 : 0;
  auto it = std::find_if(entries.begin(), entries.end(),
                         [&](const SMelement& e) { return e.rmtLoc == location; });
  if (it != entries.end()) {
    if (it->userName != uid || it->password != pwd)
      *it = SMelement{location, upperCase(uid), pwd, it->text, pwdMissing};
  } else {
    entries.push_back(SMelement{location, uid, pwd, " ", pwdMissing});
  }
  manager.resetSetofEntries(entries);
  manager.saveLogonFile();
  return kSuccess;
}

int ccGetUserID(const char* server, char* buffer, int length) {
  return guarded("ccGetUserID", [&] { return copyValue(lookup(server ? server : "", false), buffer, length); });
}

int ccGetUserPassword(const char* server, char* buffer, int length) {
  return guarded("ccGetUserPassword",
                 [&] { return copyValue(lookup(server ? server : "", true), buffer, length); });
}

}  // extern "C"
