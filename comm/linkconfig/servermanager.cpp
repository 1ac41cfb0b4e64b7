// Registration of daemon-path servers for the Java server manager.
#include "comm/linkconfig/jnitext.h"

#include "comm/hostquery/hostquery.h"
#include "comm/linkdialogs/activetable.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/recordlink/recordlink.h"

#include <cstring>
#include <memory>
#include <new>

using namespace linkconfig;

namespace {

constexpr jint kNameTooLong = 1;
constexpr jint kNameActiveOtherHost = 2;
constexpr jint kNameActiveThisHost = 3;
constexpr jint kHostHasOtherName = 4;
constexpr jint kNotActive = 5;
// A block that could not be allocated is a failure, not a registration.
constexpr jint kNoMemory = 6;

constexpr std::size_t kMaxName = 8;
constexpr std::size_t kMaxHost = 255;
constexpr std::size_t kMaxUserId = 10;
constexpr std::size_t kMaxPassword = 256;
constexpr uint32_t kDaemonHostLevel = 7;

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_com_vantrel_devkit_systems_tarsin_MerrowServerManager_zolRegisterServer(
    JNIEnv* env, jobject, jstring server, jstring host, jstring user, jstring password) {
  const std::string name = toAnsi(env, server);
  const std::string hostName = toAnsi(env, host);
  const std::string userId = toAnsi(env, user);
  std::string secret = toAnsi(env, password);
  struct Wipe {
    std::string& text;
    ~Wipe() { std::fill(text.begin(), text.end(), '\0'); }
  } wipe{secret};

  if (name.size() > kMaxName) return kNameTooLong;
  NylInit(0, 0);
  if (const ActiveServerRecord* r = SMSDLGactive(name.c_str()))
    return linkdialogs::partnerName(*r) == hostName ? kNameActiveThisHost : kNameActiveOtherHost;
  for (const ActiveServerRecord& r : actTab)
    if (r.inUse() && linkdialogs::partnerName(r) == hostName) return kHostHasOtherName;

  const std::string shortHost = hostName.substr(0, kMaxHost);
  HVNC_Set_Server_Protocol(shortHost.c_str(), "*TCP");
  std::unique_ptr<ServerXcb> block(new (std::nothrow) ServerXcb{});
  if (!block) return kNoMemory;
  uint16_t ccsid = 0;
  HVNR_Get_Workstation_Ccsid(&ccsid);
  setXcbWord(*block, xcb::kPcCodePage, ccsid);
  setXcbWord(*block, xcb::kPathFlag, 1);
  block->bytes[xcb::kLevelCode] = kDaemonHostLevel;
  linkdialogs::writeText(block->bytes + xcb::kDaemonServerName, linkdialogs::kBlockNameWidth, name);
  setXcbText(*block, xcb::kPartnerName, kMaxHost + 1, shortHost.c_str());
  setXcbText(*block, xcb::kUserId, kMaxUserId + 1, userId.substr(0, kMaxUserId).c_str());
  // The shared table keeps the password only in its protected form.
  NylProtectPassword(name.c_str(), secret.substr(0, kMaxPassword).c_str(), block->bytes + xcb::kPassword);
  const int16_t rc = SMSDLGregister(name.c_str(), "400", block->bytes);
  std::memset(block->bytes, 0, sizeof block->bytes);
  return static_cast<jint>(static_cast<uint16_t>(rc));
}

JNIEXPORT jint JNICALL Java_com_vantrel_devkit_systems_tarsin_MerrowServerManager_zolDeregisterServer(
    JNIEnv* env, jobject, jstring server) {
  const std::string name = toAnsi(env, server);
  if (name.size() > kMaxName) return kNameTooLong;
  if (!SMSDLGactive(name.c_str())) return kNotActive;
  NylShutdown(name.c_str(), 0);
  return NylExitProc(name.c_str()) != 0 ? 0 : 1;
}

}  // extern "C"
