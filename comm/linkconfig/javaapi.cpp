// The native methods of the Java settings page's class "linkconfig": thin
// wrappers that convert the texts, call the store and keep the store's code
// in a last-error word of this process.
#include "comm/linkconfig/backups.h"
#include "comm/linkconfig/hostchecks.h"
#include "comm/linkconfig/internal.h"
#include "comm/linkconfig/jnitext.h"
#include "comm/linkconfig/linkconfig.h"
#include "comm/linkconfig/signon.h"

#include "comm/recordlink/recordlink.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

using namespace linkconfig;

namespace {

std::atomic<int32_t> lastError{0};

jlong setLast(int code) {
  lastError = code;
  return code;
}
// The code as an unsigned 32-bit value (zero upper half).
jlong unsignedCode(int code) { return static_cast<jlong>(static_cast<uint32_t>(code)); }

// A text of `size` bytes that is wiped before it is freed.
struct SecretBuffer {
  explicit SecretBuffer(std::size_t size) : bytes(size, '\0') {}
  ~SecretBuffer() { std::memset(bytes.data(), 0, bytes.size()); }
  std::vector<char> bytes;
};

jobjectArray serverList(JNIEnv* env, int (*list)(char*, int, int*), int size, bool orderList) {
  lastError = 0;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
  if (!buffer) {
    if (orderList) {
      logError("ccGetMerrowServerList: Unable to allocate memory. RC=2");
      lastError = 13;
    }
    return nullptr;
  }
  std::memset(buffer.get(), 0, size);
  int count = 0;
  const int rc = list(buffer.get(), size, &count);
  lastError = rc;
  if (rc != kSuccess || count == 0) return nullptr;
  jobjectArray array = toArray(env, buffer.get(), count);
  if (!array) {
    logError("ccGetServerList: Unexpected error. RC=3");
    lastError = kFailure;
  }
  return array;
}

jstring nameFromBuffer(JNIEnv* env, jstring host, int (*fn)(const char*, char*, int), bool nullWhenEmpty) {
  char buffer[9] = "";
  lastError = fn(toAnsi(env, host).c_str(), buffer, sizeof buffer);
  const std::string name(buffer, strnlen(buffer, sizeof buffer));
  if (nullWhenEmpty && name.empty()) return nullptr;
  return fromAnsi(env, name);
}

jstring signonText(JNIEnv* env, jstring server, int (*fn)(const char*, char*, int)) {
  SecretBuffer buffer(100);
  const int rc = fn(toAnsi(env, server).c_str(), buffer.bytes.data(), 100);
  lastError = rc;
  const std::string text(buffer.bytes.data(), strnlen(buffer.bytes.data(), 100));
  if (rc != kSuccess || text.empty()) return nullptr;
  return fromAnsi(env, text);
}

jstring signonLookup(JNIEnv* env, jstring server, bool password) {
  std::optional<std::string> value;
  const int rc = guarded("ccGetUserPassword", [&] {
    value = signonValue(toAnsi(env, server).c_str(), password);
    return kSuccess;
  });
  if (rc != kSuccess || !value) return nullptr;
  jstring result = fromAnsi(env, *value);
  std::fill(value->begin(), value->end(), '\0');
  return result;
}

}  // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_linkconfig_ccGetLastError(JNIEnv*, jobject) { return lastError.load(); }

JNIEXPORT void JNICALL Java_linkconfig_setLastError(JNIEnv*, jobject, jlong value) {
  lastError = static_cast<int32_t>(value);
}

JNIEXPORT void JNICALL Java_linkconfig_setMessages(JNIEnv*, jobject) {
  setInt(kSettingsChanged, 1);
  setInt(kLibraryMessageShown, 1);
}

JNIEXPORT void JNICALL Java_linkconfig_resetMessages(JNIEnv*, jobject) {
  setInt(kSettingsChanged, 0);
  setInt(kLibraryMessageShown, 0);
}

JNIEXPORT void JNICALL Java_linkconfig_showSTRMERROWSettingsMessage(JNIEnv*, jobject) {
  settingsChangedQuestion();
}

JNIEXPORT jboolean JNICALL Java_linkconfig_GetPlxScanOpen(JNIEnv*, jobject) {
  int32_t value = 0;
  ccGetPlxScanOpen(&value);
  return static_cast<jboolean>(value & 0xFF);
}

JNIEXPORT jlong JNICALL Java_linkconfig_SetPlxScanOpen(JNIEnv*, jobject, jbyte value) {
  lastError = 0;
  return unsignedCode(ccSetPlxScanOpen(value));
}

JNIEXPORT jint JNICALL Java_linkconfig_GetDefaultCCSID(JNIEnv*, jobject) {
  int32_t ccsid = 0;
  ccGetDefaultCCSID(&ccsid);
  return ccsid;
}

JNIEXPORT jlong JNICALL Java_linkconfig_SetDefaultCCSID(JNIEnv*, jobject, jbyte value) {
  return setLast(ccSetDefaultCCSID(static_cast<unsigned char>(value)));
}

JNIEXPORT jlong JNICALL Java_linkconfig_SetBumpSTRMERROWServers(JNIEnv*, jobject, jbyte value) {
  return setLast(ccSetBumpSTRMERROWServers(value));
}

JNIEXPORT jlong JNICALL Java_linkconfig_SetTCPPort(JNIEnv*, jobject, jint value) {
  lastError = 0;
  return unsignedCode(ccSetTCPPort(value));
}

JNIEXPORT jlong JNICALL Java_linkconfig_SetTCPDNS(JNIEnv*, jobject, jbyte value) {
  lastError = 0;
  return unsignedCode(ccSetTCPDNS(value));
}

JNIEXPORT jlong JNICALL Java_linkconfig_SetTCPAnnounce(JNIEnv*, jobject, jbyte value) {
  lastError = 0;
  return unsignedCode(ccSetTCPAnnounce(value));
}

JNIEXPORT jlong JNICALL Java_linkconfig_SetStartupSound(JNIEnv* env, jobject, jstring value) {
  const std::string text = toAnsi(env, value);
  if (text == "*BEEP") return setLast(ccSetStartupSound(1));
  if (text == "*NONE") return setLast(ccSetStartupSound(0));
  return setLast(kFailure);
}

JNIEXPORT void JNICALL Java_linkconfig_setCMTSetting(JNIEnv* env, jobject, jstring value) {
  lastError = 0;
  settings()[kCmtSetting] = toAnsi(env, value) == "*NONE" ? 'N' : 'A';
}

JNIEXPORT jlong JNICALL Java_linkconfig_SetRestrictUID(JNIEnv* env, jobject, jstring value) {
  lastError = 0;
  return unsignedCode(ccSetRestrictUID(toAnsi(env, value).c_str()));
}

JNIEXPORT jlong JNICALL Java_linkconfig_SetRestrictServer(JNIEnv* env, jobject, jstring value) {
  lastError = 0;
  return unsignedCode(ccSetRestrictServer(toAnsi(env, value).c_str()));
}

JNIEXPORT jlong JNICALL Java_linkconfig_SetSTRMERROWUID(JNIEnv* env, jobject, jstring value) {
  return setLast(ccSetSTRMERROWUID(toAnsi(env, value).c_str()));
}

JNIEXPORT jlong JNICALL Java_linkconfig_SetSTRMERROWPWD(JNIEnv* env, jobject, jstring value) {
  std::string password = toAnsi(env, value);
  const int rc = ccSetSTRMERROWPassword(password.c_str());
  std::fill(password.begin(), password.end(), '\0');
  return setLast(rc);
}

JNIEXPORT jlong JNICALL Java_linkconfig_SetDefaultServer(JNIEnv* env, jobject, jstring value) {
  return setLast(ccSetDefaultServerSetting(toAnsi(env, value).c_str()));
}

JNIEXPORT jlong JNICALL Java_linkconfig_SetCurrentLibrary(JNIEnv* env, jobject, jstring server, jstring library) {
  return setLast(ccSetCurrentLibrary(toAnsi(env, server).c_str(), toAnsi(env, library).c_str()));
}

JNIEXPORT jlong JNICALL Java_linkconfig_SetLibraryList(JNIEnv* env, jobject, jstring server, jobjectArray libraries) {
  int count = 0;
  const std::string list = packArray(env, libraries, count);
  return setLast(ccSetLibraryList(toAnsi(env, server).c_str(), list.data(), count));
}

JNIEXPORT jlong JNICALL Java_linkconfig_SetMerrowServerOrder(JNIEnv* env, jobject, jobjectArray names) {
  int count = 0;
  const std::string list = packArray(env, names, count);
  return setLast(ccSetMerrowServerOrder(list.data(), count));
}

JNIEXPORT jobjectArray JNICALL Java_linkconfig_GetMerrowServerList(JNIEnv* env, jobject) {
  jobjectArray result = nullptr;
  const int rc = guarded("ccGetMerrowServerList", [&] {
    result = serverList(env, ccGetMerrowServerList, 180, true);
    return kSuccess;
  });
  if (rc != kSuccess) {
    lastError = kFailure;
    return nullptr;
  }
  return result;
}

JNIEXPORT jobjectArray JNICALL Java_linkconfig_ccGetServerList(JNIEnv* env, jobject) {
  return serverList(env, ccGetServerList, 1000, false);
}

JNIEXPORT jstring JNICALL Java_linkconfig_GetMerrowServerName(JNIEnv* env, jobject, jstring host) {
  return nameFromBuffer(env, host, ccGetMerrowServerName, false);
}

JNIEXPORT jlong JNICALL Java_linkconfig_SetMerrowServerName(JNIEnv* env, jobject, jstring host, jstring name) {
  return setLast(ccSetMerrowServerName(toAnsi(env, host).c_str(), toAnsi(env, name).c_str()));
}

JNIEXPORT jstring JNICALL Java_linkconfig_ccGenMerrowServerName(JNIEnv* env, jobject, jstring host) {
  return nameFromBuffer(env, host, ccGenMerrowServerName, true);
}

JNIEXPORT jint JNICALL Java_linkconfig_ccIsSTRMERROWServer(JNIEnv* env, jobject, jstring server) {
  int flag = 0;
  lastError = ccIsSTRMERROWServer(toAnsi(env, server).c_str(), &flag);
  return flag;
}

JNIEXPORT jstring JNICALL Java_linkconfig_ccGetUserID(JNIEnv* env, jobject, jstring server) {
  return signonText(env, server, ccGetUserID);
}

JNIEXPORT jstring JNICALL Java_linkconfig_ccGetUserPassword(JNIEnv* env, jobject, jstring server) {
  return signonText(env, server, ccGetUserPassword);
}

JNIEXPORT jlong JNICALL Java_linkconfig_ccSetUserIDPWD(JNIEnv* env, jobject, jstring server, jstring user,
                                                       jstring password) {
  std::string pwd = toAnsi(env, password);
  const int rc = ccSetUserIDPWD(toAnsi(env, server).c_str(), toAnsi(env, user).c_str(), pwd.c_str());
  std::fill(pwd.begin(), pwd.end(), '\0');
  return setLast(rc);
}

JNIEXPORT jint JNICALL Java_linkconfig_ccSetTempUIDPwd(JNIEnv* env, jobject, jstring server, jstring user,
                                                       jstring password) {
  std::string pwd = toAnsi(env, password);
  const int rc = setTemporarySignon(toAnsi(env, server).c_str(), toAnsi(env, user).c_str(), pwd.c_str());
  std::fill(pwd.begin(), pwd.end(), '\0');
  lastError = rc;
  return rc;
}

JNIEXPORT jstring JNICALL Java_linkconfig_ccGetSignonUID(JNIEnv* env, jobject, jstring server) {
  return signonLookup(env, server, false);
}

JNIEXPORT jstring JNICALL Java_linkconfig_ccGetSignonPassword(JNIEnv* env, jobject, jstring server) {
  return signonLookup(env, server, true);
}

JNIEXPORT jlong JNICALL Java_linkconfig_promptSignon(JNIEnv* env, jobject, jstring server) {
  return promptSignon(toAnsi(env, server).c_str());
}

JNIEXPORT jstring JNICALL Java_linkconfig_scramble(JNIEnv* env, jobject, jstring password) {
  lastError = 0;
  std::string plain = toAnsi(env, password);
  jstring result = fromAnsi(env, SecurityManager::NewScramble(plain.c_str()));
  std::fill(plain.begin(), plain.end(), '\0');
  return result;
}

JNIEXPORT jstring JNICALL Java_linkconfig_unscramble(JNIEnv* env, jobject, jstring scrambled) {
  lastError = 0;
  const std::string text = toAnsi(env, scrambled);
  std::string plain = text.size() > 10   ? SecurityManager::NewDescramble(text.c_str())
                      : !text.empty() ? SecurityManager::NylDescramble(text.c_str())
                                      : std::string();
  jstring result = fromAnsi(env, plain);
  std::fill(plain.begin(), plain.end(), '\0');
  return result;
}

JNIEXPORT jlong JNICALL Java_linkconfig_ccAddServer(JNIEnv* env, jobject, jstring host) {
  return setLast(ccAddServer(toAnsi(env, host).c_str()));
}

JNIEXPORT jlong JNICALL Java_linkconfig_DeleteServer(JNIEnv* env, jobject, jstring host) {
  return setLast(ccDeleteServer(toAnsi(env, host).c_str()));
}

JNIEXPORT jstring JNICALL Java_linkconfig_ccGetHostVersion(JNIEnv* env, jobject, jstring server) {
  lastError = 0;
  return fromAnsi(env, hostVersion(toAnsi(env, server)));
}

JNIEXPORT jboolean JNICALL Java_linkconfig_ccCheckPTF(JNIEnv* env, jobject, jstring server, jstring product,
                                                      jstring release, jstring selection) {
  int code = 0;
  const bool opened = checkPTF(toAnsi(env, server), toAnsi(env, product), toAnsi(env, release),
                               toAnsi(env, selection), code);
  lastError = code;
  return opened ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_linkconfig_ccHasPTFAuth(JNIEnv* env, jobject, jstring server) {
  return hasPTFAuthority(toAnsi(env, server)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_linkconfig_ccIsAPPC(JNIEnv* env, jobject, jstring server) {
  return isAPPC(toAnsi(env, server)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_linkconfig_GetServerActive(JNIEnv* env, jobject, jstring server) {
  return serverActive(toAnsi(env, server)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_linkconfig_ccGetLongServerName(JNIEnv* env, jobject, jstring server) {
  return fromAnsi(env, longServerName(toAnsi(env, server)));
}

JNIEXPORT jboolean JNICALL Java_linkconfig_ccCheckFeature(JNIEnv* env, jobject, jstring feature) {
  return checkFeature(toAnsi(env, feature)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_linkconfig_ccShutdownServer(JNIEnv* env, jobject, jstring server) {
  lastError = shutdownServer(toAnsi(env, server));
}

JNIEXPORT void JNICALL Java_linkconfig_ccLogError(JNIEnv* env, jobject, jstring text) {
  logError(toAnsi(env, text));
}

JNIEXPORT void JNICALL Java_linkconfig_makeBackups(JNIEnv*, jobject) { makeBackups(); }
JNIEXPORT void JNICALL Java_linkconfig_restoreBackups(JNIEnv*, jobject) { restoreBackups(); }
JNIEXPORT void JNICALL Java_linkconfig_removeBackups(JNIEnv*, jobject) { removeBackups(); }

JNIEXPORT jstring JNICALL Java_linkconfig_ccGetPTFFileName(JNIEnv* env, jobject) {
  return fromAnsi(env, ptfFileName());
}

JNIEXPORT jstring JNICALL Java_linkconfig_ccGetLogFileName(JNIEnv* env, jobject) {
  char buffer[100] = "";
  lastError = ccGetLogFileName(buffer, sizeof buffer);
  return fromAnsi(env, std::string(buffer, strnlen(buffer, sizeof buffer)));
}

JNIEXPORT jstring JNICALL Java_linkconfig_ccGetXMLFileName(JNIEnv* env, jobject, jstring name) {
  char buffer[260] = "";
  const std::string text = toAnsi(env, name);
  std::memcpy(buffer, text.c_str(), std::min<std::size_t>(text.size() + 1, sizeof buffer - 1));
  lastError = ccGetXMLFileName(buffer, sizeof buffer);
  return fromAnsi(env, std::string(buffer, strnlen(buffer, sizeof buffer)));
}

}  // extern "C"
