#include "comm/recordlink/recordlink.h"
#include "comm/recordlink/aliases/aliasfile.h"
#include "comm/recordlink/link/ddmglobal.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/link/signonprompt.h"
#include "comm/recordlink/storedpasswords.h"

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
#include <optional>
#include <random>
#include <sstream>

namespace {

constexpr const char* kLogonFile = "KAPCSEC.TXT";
constexpr std::size_t kMaxUserId = 10;
constexpr std::size_t kMaxPassword = 256;
constexpr unsigned long kMsgLogonNotRead = 105, kMsgLogonIncomplete = 107, kMsgLogonDuplicate = 194;
constexpr unsigned long kMsgLogonPasswordRefused = 1058;
constexpr unsigned long kMsgSignonCancelled = 129, kMsgNoLogonEntry = 182;
// Return codes of the exports for a failure inside: the look-up's own code,
// and the one of the record API for an unexpected failure.
constexpr int kRcLookupFailed = 23, kRcSetFailed = 3;

// Writes the file whole or not at all (a temporary file renamed over it),
// owner-only from its first byte. Throws IAccessError when it cannot.
void writeOwnerOnly(const std::string& path, const std::string& bytes) {
  plat::ReplacingFile out(path);
  const bool written = out.isOpen() && out.setMode(0600) &&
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

// The file's state; "-" when there is none, so that entries set in memory
// are not dropped at each look while no logon file exists.
std::string fileStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "-";
  return std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + "/" +
         std::to_string(st.st_size);
}

}  // namespace

SecurityManager::SecurityManager() { loadIfChanged(); }
SecurityManager::~SecurityManager() = default;

void SecurityManager::loadIfChanged() {
  const std::string path = sharedFilePath(kLogonFile);
  const std::string stamp = fileStamp(path);
  if (!loadedStamp_.empty() && stamp == loadedStamp_) return;
  // A logon file that went away after a reading keeps what is in memory
  // (entries set by a program and not yet saved included) and its stamp:
  // only a file that exists with a new stamp is read afresh.
  if (stamp == "-" && !loadedStamp_.empty()) return;
  entries_.clear();
  stored_.clear();
  loadedStamp_ = stamp;
  loadError_ = 0;
  LogonFileReader file(path);
  if (!file.loadInputFile()) {
    DdmGlobal::errorLog().log(recordMessage(kMsgLogonNotRead));
    DdmGlobal::errorLog().log(recordMessage(104));
    loadError_ = 1;
    return;
  }
  lastUser_ = storedLastUser_ = file.lastUser();
  // Every entry is a logon entry, whatever its DEFINE_ word; the first
  // field holding one of the four keywords names the value.
  for (std::string keyword = file.getNextEntryKeyword(); !keyword.empty(); keyword = file.getNextEntryKeyword()) {
    SMelement e;
    e.pwdMissing = 1;
    std::optional<std::string> storedText;  // read once the entry's location is known
    for (std::string field = file.getNextValueField(); !field.empty(); field = file.getNextValueField()) {
      const std::string value = EntryFileServers::getNextValue(field);
      if (field.find("REMOTE_USER_NAME") != std::string::npos) {
        e.userName = value;
      } else if (field.find("REMOTE_LOGON_PASSWORD") != std::string::npos) {
        storedText = value;
      } else if (field.find("REMOTE_LOCATION_NAME") != std::string::npos) {
        e.rmtLoc = value;
      } else if (field.find("TEXT") != std::string::npos) {
        e.text = value;
      }
    }
    if (storedText) {
      if (std::optional<std::string> password = recordlink::passwordOfStoredText(*storedText, e.rmtLoc)) {
        e.password = std::move(*password);
        e.pwdMissing = 0;
      } else {
        // Never used: the user is asked again, and the next save stores the new one.
        DdmGlobal::errorLog().log(recordMessage(kMsgLogonPasswordRefused, {e.rmtLoc}));
      }
    }
    if (!e.isComplete()) {
      DdmGlobal::errorLog().log(recordMessage(kMsgLogonIncomplete));
    } else if (std::any_of(entries_.begin(), entries_.end(), [&](const SMelement& o) { return o.rmtLoc == e.rmtLoc; })) {
      DdmGlobal::errorLog().log(recordMessage(kMsgLogonDuplicate, {e.rmtLoc}));
    } else {
      entries_.push_back(std::move(e));
    }
  }
  stored_ = entries_;
}

std::vector<SMelement> SecurityManager::requestSetofEntries() {
  loadIfChanged();
  return stored_;
}

void SecurityManager::resetSetofEntries(const std::vector<SMelement>& entries) {
  loadIfChanged();
  stored_ = entries;
}

void SecurityManager::saveLogonFile() {
  loadIfChanged();
  writeLogonFile(stored_);
  // What the file now holds is what a new reading would give.
  entries_ = stored_;
  storedLastUser_ = lastUser_;
  entriesChanged_ = false;
}

std::string SecurityManager::getUsrId(const std::string& location) {
  loadIfChanged();
  for (const SMelement& e : entries_)
    if (e.rmtLoc == location) return e.userName;
  return SecurityManager::kNoEntry;
}

std::string SecurityManager::getPwd(const std::string& location) {
  loadIfChanged();
  for (const SMelement& e : entries_)
    if (e.rmtLoc == location) return e.password;
  return SecurityManager::kNoEntry;
}

void SecurityManager::setUserPwd(const std::string& location, const std::string& userId, const std::string& password) {
  loadIfChanged();
  // No password given: the user is asked for one at the sign-on, rather
  // than an empty one being sent.
  SMelement entry{location, userId, password, std::string(), password.empty() ? 1u : 0u};
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const SMelement& e) { return e.rmtLoc == location; });
  if (it != entries_.end())
    *it = std::move(entry);
  else
    entries_.push_back(std::move(entry));
  entriesChanged_ = true;
}

void SecurityManager::saveLastUser() {
  if (!lastUserChanged()) return;
  if (fileStamp(sharedFilePath(kLogonFile)) != loadedStamp_) return;  // changed elsewhere: not overwritten
  try {
    writeLogonFile(stored_);
    storedLastUser_ = lastUser_;
  } catch (const IException& e) {
    DdmGlobal::errorLog().logException(e);
  }
}

void SecurityManager::writeLogonFile(const std::vector<SMelement>& entries) {
  std::ostringstream out;
  if (!lastUser_.empty()) out << "DEFINE_LAST_USER(" << clean(lastUser_) << ")\r\n\r\n";
  const std::string indent(13, ' ');
  for (const SMelement& e : entries) {
    out << "DEFINE_USER  REMOTE_USER_NAME(" << clean(e.userName.substr(0, kMaxUserId)) << ")\r\n";
    if (!e.pwdMissing) out << indent << "REMOTE_LOGON_PASSWORD(" << recordlink::storedPasswordText(e.password, e.rmtLoc) << ")\r\n";
    out << indent << "REMOTE_LOCATION_NAME(" << clean(e.rmtLoc) << ")\r\n";
    out << indent << "TEXT(" << clean(e.text) << ")\r\n\r\n";
  }
  const std::string path = sharedFilePath(kLogonFile);
  writeOwnerOnly(path, out.str());
  loadedStamp_ = fileStamp(path);
}

namespace {

// Ends a prompt the user cancelled: logged, then the cancel exception.
[[noreturn]] void signonCancelled(const char* function) {
  const std::string text = recordMessage(kMsgSignonCancelled);
  DdmGlobal::errorLog().log(text);
  DdmSmgrLogonCancel cancel(text.c_str(), kMsgSignonCancelled);
  cancel.addLocation(IExceptionLocation("DDMSSERV", function, __LINE__));
  throw cancel;
}

void strip(std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool SecurityManager::RequestUidPwd(const std::string& server, std::string& userId, std::string& password) {
  loadIfChanged();
  // The current sign-on serves its own location again; one of another
  // location ends here.
  if (!currentUid_.empty() || !currentPassword_.empty()) {
    if (server == currentLocation_) {
      userId = currentUid_;
      password = currentPassword_;
      return true;
    }
    currentUid_.clear();
    currentPassword_.clear();
    currentLocation_.clear();
  }
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const SMelement& e) { return e.rmtLoc == server; });
  if (it != entries_.end()) {
    userId = it->userName.substr(0, kMaxUserId);
    // The current sign-on keeps the password as held; the caller gets it
    // without its leading and trailing blanks.
    const std::string held = it->password;
    password = held;
    strip(password);
    if (password.empty() && it->pwdMissing) {
      // The file keeps the user ID only: ask for the password.
      std::string uid = userId, pwd;
      switch (askForSignon(server, uid, pwd, it->text, false, false)) {
        case SignonAnswer::cancelled:
          signonCancelled("SecurityManager::RequestUidPwd(IString,IString&,IString&)");
        case SignonAnswer::accepted:
          *it = SMelement{server, uid, pwd, it->text, 0};
          userId = uid.substr(0, kMaxUserId);
          password = pwd;
          std::fill(pwd.begin(), pwd.end(), '\0');
          break;
        case SignonAnswer::unavailable:
          break;
      }
      setCurrPwd(server, password);
    } else {
      setCurrPwd(server, held);
    }
    currentUid_ = userId;
    return true;
  }
  // No entry: ask, offering the user ID given, else the last user.
  std::string uid = userId.empty() ? lastUser_ : userId, pwd;
  switch (askForSignon(server, uid, pwd, std::string(), uid.empty(), false)) {
    case SignonAnswer::unavailable:
      return false;
    case SignonAnswer::cancelled:
      signonCancelled("SecurityManager::RequestUidPwd(IString,IString&,IString&)");
    case SignonAnswer::accepted:
      break;
  }
  remember(server, uid, pwd, std::string());
  userId = uid.substr(0, kMaxUserId);
  password = pwd;
  std::fill(pwd.begin(), pwd.end(), '\0');
  return true;
}

bool SecurityManager::retryRequestUidPwd(const std::string& server, std::string& userId, std::string& password) {
  loadIfChanged();
  // The user is asked after every refusal until the host accepts or the user
  // cancels; where nobody can be asked the sign-on ends at the first refusal.
  std::string text;
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const SMelement& e) { return e.rmtLoc == server; });
  if (it == entries_.end()) DdmGlobal::errorLog().log(recordMessage(kMsgNoLogonEntry));
  // The refused values are no current sign-on: its user ID stays, without a password.
  currentUid_ = userId;
  currentPassword_.clear();
  std::string uid = userId, pwd;
  const SignonAnswer answer = askForSignon(server, uid, pwd, it == entries_.end() ? std::string() : it->text, false, true);
  if (answer == SignonAnswer::unavailable) return false;
  if (it != entries_.end()) {
    text = it->text;
    entries_.erase(it);
  }
  if (answer == SignonAnswer::cancelled) signonCancelled("SecurityManager::retryRequestUidPwd(IString,IString&,IString&)");
  remember(server, uid, pwd, text);
  userId = uid.substr(0, kMaxUserId);
  std::fill(password.begin(), password.end(), '\0');
  password = pwd;
  std::fill(pwd.begin(), pwd.end(), '\0');
  return true;
}

void SecurityManager::remember(const std::string& server, const std::string& userId, const std::string& password,
                               const std::string& text) {
  lastUser_ = userId;
  entries_.push_back(SMelement{server, userId, password, text, 0});
  setCurrPwd(server, password);
  currentUid_ = userId;
}

std::string SecurityManager::getCurrPwd(const std::string& server) const {
  return server == currentLocation_ ? currentPassword_ : std::string();
}

void SecurityManager::setCurrPwd(const std::string& server, const std::string& password) {
  currentLocation_ = server;
  currentPassword_ = password;
}

namespace DdmGlobal {
// Deleted after the connection managers: a conversation that ends late (and
// records the last user) still finds it.
SecurityManager& securMgr() {
  static SecurityManager* const manager = adopted(Singleton::securMgr, new SecurityManager);
  manager->loadIfChanged();
  return *manager;
}
}  // namespace DdmGlobal

extern "C" int HVNC_GetUidPwd(const char* server, char* userId, char* password) {
  if (!server || !userId || !password) return -1;
  userId[0] = '\0';
  try {
    SecurityManager& manager = DdmGlobal::securMgr();
    const std::string uid = manager.getUsrId(server).substr(0, kMaxUserId);
    if (uid == SecurityManager::kNoEntry) return -1;  // the password is left as it was
    std::string pwd = manager.getPwd(server);
    if (pwd == SecurityManager::kNoEntry) pwd.clear();
    pwd = pwd.substr(0, kMaxPassword);
    std::memcpy(userId, uid.c_str(), uid.size() + 1);
    std::memcpy(password, pwd.c_str(), pwd.size() + 1);
    std::fill(pwd.begin(), pwd.end(), '\0');
    return 0;
  } catch (...) {
    // The logon file could not be read: no user ID, and the caller learns why it failed.
    userId[0] = '\0';
    return kRcLookupFailed;
  }
}

extern "C" int HVNC_Set_UserID_and_Password(const char* server, const char* userId,
                                            const char* password) {
  if (!server) return 0;
  try {
    DdmGlobal::securMgr().setUserPwd(server, userId ? userId : "", password ? password : "");
    return 0;
  } catch (const IException& e) {
    DdmGlobal::errorLog().logException(e);
    return kRcSetFailed;
  } catch (...) {
    return kRcSetFailed;
  }
}
