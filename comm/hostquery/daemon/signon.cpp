// Sign-on of a daemon-path server, the user ID and password that the
// active-server table holds for it (the password only in protected form),
// the job's current library, and the end of a remote location's server.
#include "comm/hostquery/daemon/daemonlink.h"
#include "comm/hostquery/request/request.h"

#include "comm/linkpipe/ipcglobal.h"
#include "comm/recordlink/recordlink.h"

#include "comm/hostquery/hostapi.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/dirs.h"
#include "platform/win/library.h"
#include "platform/win/protect.h"
#include "platform/win/sharedmemory.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using daemonlink::kSharedPrefix;

constexpr auto kSignonLockPause = std::chrono::milliseconds(2000);
constexpr uint16_t kUserIdPwdBufferSize = 268;
constexpr uint16_t kWithLocationAbove = 524;
constexpr std::size_t kPasswordInBuffer = 11;
constexpr std::size_t kCurrentLibraryAt = 11;
constexpr int16_t kUserCancelled = 10;  // of a host command whose sign-on prompt was cancelled
constexpr std::size_t kConfiguredLibrarySize = 20;
constexpr const char* kSignonLockPrefix = "/SHAREMEM/SIGNON/";

// ---- the protected form of a password ------------------------------------------------
// The whole field (the password padded with zeros) mixed with the user's key
// and the server's name (upper case, at most 8 characters); an empty
// password leaves the field zero.
void mix(unsigned char* data, std::size_t size, const std::string& server) {
  std::string name = server.substr(0, strnlen(server.c_str(), 8));
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  plat::protectBytes(name, data, size);
}

ActiveServerRecord* recordOf(const char* server) { return hq::activeServer(server); }

// A value of the security manager's entry; empty when it holds none.
std::string heldValue(std::string value) {
  if (value == SecurityManager::kNoEntry) value.clear();
  return value;
}

// Whether the record keeps a password: an empty one leaves the field zero,
// so the protected form need not be undone to know.
bool passwordStored(const ActiveServerRecord& record) {
  const unsigned char* field = record.xcb.bytes + xcb::kPassword;
  return std::any_of(field, field + xcb::kPasswordSize, [](unsigned char b) { return b != 0; });
}

void storePassword(ActiveServerRecord& record, const std::string& password) {
  NylProtectPassword(record.name, password.c_str(), record.xcb.bytes + xcb::kPassword);
}

// The remote location of a server: its name, or the host name its record holds.
std::string remoteLocation(const ActiveServerRecord& record, const char* server, bool setProtocol,
                           const char* who) {
  if (xcbWord(record.xcb, xcb::kNameIsLocation) != 0) return server;
  const std::string location = xcbText(record.xcb, xcb::kPartnerName);
  if (setProtocol) {
    if (const int rc = HVNC_Set_Server_Protocol(location.c_str(), "*TCP"))
      hq::logError(std::string(who) + ":Error setting server protocol to TCP errno=" + std::to_string(rc));
  }
  return location;
}

// The sign-on lock of a server: exists while one thread of one process signs
// on. Taken by creating it; a block that was there already means someone else
// signs on, and the caller waits and tries again (bounded).
class SignonLock {
public:
  explicit SignonLock(const std::string& server) : name_(kSignonLockPrefix + server) {}
  bool take() {
    const auto deadline = std::chrono::steady_clock::now() + daemonlink::replyLimit();
    for (;;) {
      try {
        plat::SharedMemory block = plat::SharedMemory::create(name_, 1);
        if (!block.alreadyExisted()) {
          held_.emplace(std::move(block));
          return true;
        }
      } catch (const std::exception& e) {
        hq::logError(std::string("signon:the sign-on lock cannot be made: ") + e.what());
        return false;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        hq::logError("signon:the sign-on lock of " + name_ + " was not given back in time");
        return false;
      }
      std::this_thread::sleep_for(kSignonLockPause);
    }
  }

private:
  std::string name_;
  std::optional<plat::SharedMemory> held_;
};

// The process's message library as it stood before a sign-on, put back
// when the sign-on ends (its prompt may have changed it).
class KeptResourceLibrary {
public:
  KeptResourceLibrary() {
    try {
      name_ = IApplication::current().userResourceLibrary().fileName().str();
    } catch (const std::exception&) {
    }
  }
  ~KeptResourceLibrary() {
    if (name_.empty()) return;
    std::vector<char> name(name_.begin(), name_.end());
    name.push_back('\0');
    resetResourceLibrary(name.data());
  }
  KeptResourceLibrary(const KeptResourceLibrary&) = delete;
  KeptResourceLibrary& operator=(const KeptResourceLibrary&) = delete;

private:
  std::string name_;
};

// The job's current library as the daemon knows it; empty when the exchange
// failed (the failure is logged, and no command is built from it).
std::string getCurLib(const std::string& server) {
  const std::optional<uint32_t> window = daemonlink::daemonWindow(server, true);
  if (!window) return std::string();
  const uint32_t thread = daemonlink::threadNumber();
  const std::string threadName = kSharedPrefix + std::to_string(thread);
  if (void* existing = NylGetNamedSharedMem(threadName.c_str())) {
    NylFreeNamedSharedMem(existing);
    hq::logError("getCurLib:Error allocating memory for alias " + server);
    return std::string();
  }
  char* threadBlock = static_cast<char*>(NylAllocNamedSharedMem(threadName.c_str(), 9));
  if (!threadBlock) return std::string();
  std::strncpy(threadBlock, server.c_str(), 8);
  const std::string serverName = kSharedPrefix + server;
  if (void* existing = NylGetNamedSharedMem(serverName.c_str())) {
    NylFreeNamedSharedMem(existing);
    NylFreeNamedSharedMem(threadBlock);
    hq::logError("getCurLib:Error allocating memory for curlib alias " + server);
    return std::string();
  }
  char* answer = static_cast<char*>(NylAllocNamedSharedMem(serverName.c_str(), 11));
  std::string library;
  if (answer && daemonlink::sendDaemonEvent(*window, daemonlink::kEventCurrentLibrary, "getCurLib"))
    library.assign(answer, strnlen(answer, 11));
  NylFreeNamedSharedMem(threadBlock);
  NylFreeNamedSharedMem(answer);
  return library;
}

int16_t simpleGetCurLib(std::string& library) {
  library.clear();
  std::vector<unsigned char> receiver(1024, 0);
  unsigned char errorCode[116] = {};
  const uint32_t provided = sizeof errorCode;
  std::memcpy(errorCode, &provided, 4);
  const int rc = QSYRUSRI(receiver.data(), 1024, "USRI0300", "*CURRENT  ", errorCode);
  const std::string current(reinterpret_cast<const char*>(receiver.data()) + 138, 10);
  if (rc == 0 && current != "*CRTDFT   ") library = current;
  return static_cast<int16_t>(rc);
}

}  // namespace

extern "C" void NylProtectPassword(const char* server, const char* password, unsigned char* field) {
  std::memset(field, 0, xcb::kPasswordSize);
  const std::size_t length = password ? strnlen(password, xcb::kPasswordSize - 1) : 0;
  if (length == 0) return;  // no password known: the field stays zero
  std::memcpy(field, password, length);
  mix(field, xcb::kPasswordSize, server ? server : "");
}

extern "C" int NylUnprotectPassword(const char* server, const unsigned char* field, char* password,
                                    std::size_t size) {
  if (!password || size == 0) return 0;
  password[0] = '\0';
  if (!field || std::all_of(field, field + xcb::kPasswordSize, [](unsigned char b) { return b == 0; })) return 0;
  unsigned char clear[xcb::kPasswordSize];
  std::memcpy(clear, field, sizeof clear);
  mix(clear, sizeof clear, server ? server : "");
  const std::size_t length = strnlen(reinterpret_cast<const char*>(clear), sizeof clear - 1);
  const int rc = length + 1 > size ? QRERC_BUFFER_SMALL : 0;
  const std::size_t n = std::min(length, size - 1);
  std::memcpy(password, clear, n);
  password[n] = '\0';
  std::memset(clear, 0, sizeof clear);
  return rc;
}

extern "C" int signon(const char* server) {
  const KeptResourceLibrary keptLibrary;
  ActiveServerRecord* record = recordOf(server);
  if (!record || xcbWord(record->xcb, xcb::kHostCcsid) == 0) return QRERC_PROG_ERR;
  const std::string location = remoteLocation(*record, server, true, "hostquery:signon");

  SignonLock lock(server);
  if (!lock.take()) return QRERC_PROG_ERR;

  std::string userId = xcbText(record->xcb, xcb::kUserId);
  std::string password = storedPassword(*record);
  bool prompted = false;
  if (userId.empty() || password.empty()) {
    // The security manager's prompt: here the logon file answers for the user.
    prompted = true;
    userId.clear();  // the manager offers the last user
    try {
      if (!DdmGlobal::securMgr().RequestUidPwd(location, userId, password)) userId.clear(), password.clear();
    } catch (const std::exception&) {
      hq::logError("signon: catch uid null");
      userId.clear();
      password.clear();
    }
  }
  if (!prompted) {
    // The record's values become the current sign-on of the location: the
    // record-access library signs on with them, and finds the location
    // there when it must fetch a conversion table.
    SecurityManager& security = DdmGlobal::securMgr();
    security.setCurrRmtLoc(location);
    security.setCurrUid(userId);
    security.setCurrPwd(location, password);
  }
  SetServer(location.c_str());

  std::string library = getCurLib(server);
  if (library.empty()) library = daemonlink::configuredCurrentLibrary(server);
  while (!library.empty() && library.back() == ' ') library.pop_back();
  if (!library.empty() && library != "*USRPRF") {
    if (!daemonlink::isHostObjectName(library)) {
      hq::logError("signon:the current library \"" + library + "\" is not a host name; not set");
    } else {
      unsigned char messages[512] = {};
      messages[0] = 140;
      const std::string command = "CHGCURLIB " + library;
      if (HVNC_Run_Host_Cmd(location.c_str(), command.c_str(), messages) == kUserCancelled) {
        record->xcb.bytes[xcb::kBusy] = 0;
        setXcbWord(record->xcb, xcb::kStatus, QRERC_CANCEL);
        std::fill(password.begin(), password.end(), '\0');
        return QRERC_CANCEL;
      }
    }
  }
  if (prompted) {
    // The command may have asked the user again after the host refused the
    // values the prompt gave: the record keeps what the security manager
    // holds now, so that later sign-ons do not send the refused password.
    // When it holds nothing for the location (the prompt was cancelled or
    // nobody could answer it) the record stays as it was.
    std::fill(password.begin(), password.end(), '\0');
    SecurityManager& security = DdmGlobal::securMgr();
    const std::string heldUserId = security.getUsrId(location);
    userId = heldValue(heldUserId);
    password = heldValue(security.getPwd(location));
    if (heldUserId != SecurityManager::kNoEntry) {
      setXcbText(record->xcb, xcb::kUserId, xcb::kUserIdSize, userId.c_str());
      storePassword(*record, password);
    }
  }
  const bool complete = !userId.empty() && !password.empty();
  std::fill(password.begin(), password.end(), '\0');
  if (!complete) {
    record->xcb.bytes[xcb::kBusy] = 0;
    setXcbWord(record->xcb, xcb::kStatus, QRERC_CANCEL);
    return QRERC_CANCEL;
  }
  setXcbWord(record->xcb, xcb::kStatus, 0);
  return 0;
}

extern "C" void Signoff(const char* remoteLocation) {
  if (const int rc = HVNC_Shutdown_Server_TCP(remoteLocation ? remoteLocation : ""))
    hq::logError("Signoff: error shutting down server rc=" + std::to_string(rc));
}

extern "C" int NylUserIdPwd(const char* server, char* buffer, uint16_t length, int prompt) {
  if (length < kUserIdPwdBufferSize) return QRERC_BUFFER_SMALL;
  NylInit(nullptr, 0);
  ActiveServerRecord* record = recordOf(server);
  if (!record || !buffer) return QRERC_INACT;
  const bool daemonPath = xcbWord(record->xcb, xcb::kPathFlag) != 0;
  if (prompt && daemonPath) {
    // The daemon signs the user on as it connects the server.
    if (const int16_t rc = NylConnectXCB(server)) return rc;
  } else if (prompt && !passwordStored(*record)) {
    const KeptResourceLibrary keptLibrary;
    remoteLocation(*record, server, true, "hostquery:downloadUserSpace");  // sets the protocol
    SignonLock lock(server);
    if (!lock.take()) return QRERC_PROG_ERR;
    // Whoever held the lock may have signed on meanwhile and stored the
    // values: they are taken as they are, nobody is asked again.
    record = recordOf(server);
    if (!record) return QRERC_INACT;
    if (!passwordStored(*record)) {
      std::string userId = xcbText(record->xcb, xcb::kUserId);
      std::string password;
      bool answered = false;
      try {
        // A manager of its own: the prompt starts from the user ID the record
        // keeps, whatever sign-on the process's manager holds.
        SecurityManager prompter;
        answered = prompter.RequestUidPwd(server, userId, password);
      } catch (const std::exception&) {
      }
      // A prompt cancelled, or that nobody could answer, leaves the record
      // as it was: the user ID kept earlier is not lost.
      if (answered) {
        setXcbText(record->xcb, xcb::kUserId, xcb::kUserIdSize, userId.c_str());
        storePassword(*record, password);
      }
      const bool complete = answered && !userId.empty() && !password.empty();
      std::fill(password.begin(), password.end(), '\0');
      if (!complete) return QRERC_CANCEL;
    }
  }
  std::memset(buffer, 0, kUserIdPwdBufferSize);
  std::memcpy(buffer, record->xcb.bytes + xcb::kUserId, xcb::kUserIdSize);
  buffer[xcb::kUserIdSize - 1] = '\0';
  NylUnprotectPassword(record->name, record->xcb.bytes + xcb::kPassword, buffer + kPasswordInBuffer,
                       kUserIdPwdBufferSize - kPasswordInBuffer);
  if (length > kWithLocationAbove) {
    const std::size_t room = std::min<std::size_t>(xcb::kPartnerNameSize + 1, length - kUserIdPwdBufferSize);
    std::memset(buffer + kUserIdPwdBufferSize, 0, room);
    std::strncpy(buffer + kUserIdPwdBufferSize, xcbText(record->xcb, xcb::kPartnerName), room - 1);
  }
  return buffer[0] == '\0' ? QRERC_NULL_LIST : 0;
}

extern "C" int GetCurLib(QRECB* cb, char* library, int refresh) {
  if (!cb || !library) return QRERC_PROG_ERR;
  ActiveServerRecord* record = recordOf(cb->serverName);
  if (!record) return QRERC_PROG_ERR;
  const std::string cacheName = kSharedPrefix + std::string(xcbText(record->xcb, xcb::kPartnerName));
  char* cache = static_cast<char*>(NylGetNamedSharedMem(cacheName.c_str()));
  if (!cache) return QRERC_PROG_ERR;
  if (!refresh) {
    // A library name is 10 characters at most; the block's text is not
    // trusted to end in time.
    const std::size_t length = strnlen(cache + kCurrentLibraryAt, 10);
    std::memcpy(library, cache + kCurrentLibraryAt, length);
    library[length] = '\0';
    NylFreeNamedSharedMem(cache);
    return 0;
  }
  if (signon(cb->serverName) != 0) {
    NylFreeNamedSharedMem(cache);
    return QRERC_PROG_ERR;
  }
  // The library as the host gives it, 10 characters with their blanks, to
  // the caller and the cache alike.
  std::string current;
  const bool known = simpleGetCurLib(current) == 0;
  std::memcpy(library, current.c_str(), current.size() + 1);
  if (known) {
    std::memset(cache + kCurrentLibraryAt, 0, 11);
    std::memcpy(cache + kCurrentLibraryAt, current.c_str(), current.size());
  }
  NylFreeNamedSharedMem(cache);
  return 0;
}

extern "C" void resetResourceLibrary(char* name) {
  if (!name) return;
  try {
    IApplication& application = IApplication::current();
    std::string text = name;
    try {
      if (text == static_cast<const std::string&>(application.userResourceLibrary().fileName())) return;
    } catch (const std::exception&) {
    }
    std::string upperText = text;
    std::transform(upperText.begin(), upperText.end(), upperText.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::size_t at = upperText.find(".EXE");
    if (at == std::string::npos) at = upperText.find(".DLL");
    if (at == std::string::npos) return;
    text.resize(std::min(text.size(), at + 5));
    if (!text.empty() && text.front() == '"') text = text.substr(1, text.size() >= 2 ? text.size() - 2 : 0);
    while (!text.empty() && text.back() == ' ') text.pop_back();  // an unquoted name keeps no blank
    std::strcpy(name, text.c_str());
    application.setUserResourceLibrary(text.c_str());
  } catch (const std::exception& e) {
    hq::logError(std::string("resetResourceLibrary: ") + e.what());
  }
}

std::string storedPassword(const ActiveServerRecord& record) {
  char clear[xcb::kPasswordSize] = {};
  NylUnprotectPassword(record.name, record.xcb.bytes + xcb::kPassword, clear, sizeof clear);
  std::string value(clear);
  std::memset(clear, 0, sizeof clear);
  return value;
}

namespace daemonlink {

// A host object name as a command may take it: 1-10 characters, a letter
// or $ # @ first, then letters, digits, $ # @ _ (the host's rule). Anything
// else never goes into a command.
bool isHostObjectName(const std::string& name) {
  if (name.empty() || name.size() > 10) return false;
  const auto special = [](char c) { return c == '$' || c == '#' || c == '@'; };
  if (!(std::isupper(static_cast<unsigned char>(name[0])) || special(name[0]))) return false;
  return std::all_of(name.begin(), name.end(), [&](char c) {
    return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
           special(c) || c == '_';
  });
}

// The configured current library of a server (linkconfig is bound at run
// time: it links this library itself). Empty when none is configured.
std::string configuredCurrentLibrary(const char* server) {
  using Fn = int (*)(const char*, char*, int);
  try {
    static plat::Library store("linkconfig");
    auto fn = reinterpret_cast<Fn>(plat::procAddress(store.handle(), "ccGetCurrentLibrary"));
    char buffer[kConfiguredLibrarySize] = {};
    if (fn && fn(server, buffer, sizeof buffer) == 0) return std::string(buffer, strnlen(buffer, sizeof buffer));
  } catch (const std::exception&) {
  }
  return std::string();
}

}  // namespace daemonlink
