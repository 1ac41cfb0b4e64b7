// The single-value connection settings of the shared block.
#include "comm/linkconfig/internal.h"
#include "comm/linkconfig/linkconfig.h"

#include "comm/linkdialogs/activetable.h"
#include "comm/linkdialogs/linkdialogs.h"

#include "platform/win/protect.h"

#include <cstdlib>
#include <algorithm>
#include <cstring>

using namespace linkconfig;

namespace {

constexpr unsigned long kTextCcsidFromEnvironment = 12176;
constexpr unsigned long kTextScanOpenFromEnvironment = 12177;
constexpr const char* kCcsidVariable = "MERROWCCSID";
constexpr const char* kScanOpenVariable = "MERROW_OPEN_SCAN";
constexpr const char* kDefaultCcsidText = "037";

// A text setting with a set-once flag: the first store is the load; a later
// store that changes the value (without regard to case) marks the settings
// changed and is kept in upper case. `read` and `write` reach the field (the
// password field keeps a protected form).
int storeText(std::size_t field, std::size_t width, std::size_t flag, const char* value,
              std::string (*read)(std::size_t, std::size_t) = getText,
              void (*write)(std::size_t, std::size_t, const std::string&) = setText) {
  std::string text = std::string(value ? value : "");
  text = text.substr(0, std::min(text.size(), strnlen(text.c_str(), width)));
  if (getInt(flag) == 0) {
    setInt(flag, 1);
  } else {
    text = upperCase(text);
    std::string old = read(field, width);
    if (text != upperCase(old)) setInt(kSettingsChanged, 1);
    std::fill(old.begin(), old.end(), '\0');
  }
  write(field, width, text);
  std::fill(text.begin(), text.end(), '\0');
  return kSuccess;
}

// The password field holds the protected form of its whole width, so a
// settings block left on disk shows no password; an all-zero field is "no
// password".
constexpr const char* kPasswordContext = "STRMERROW password";

std::string readPassword(std::size_t = kStrMerrowPassword, std::size_t = kPasswordWidth) {
  std::string field(reinterpret_cast<const char*>(settings() + kStrMerrowPassword), kPasswordWidth);
  if (field.find_first_not_of('\0') == std::string::npos) return std::string();
  plat::protectBytes(kPasswordContext, reinterpret_cast<unsigned char*>(field.data()), field.size());
  std::string clear(field.c_str(), strnlen(field.c_str(), kPasswordWidth));
  std::fill(field.begin(), field.end(), '\0');
  return clear;
}

void writePassword(std::size_t, std::size_t, const std::string& text) {
  std::string field(kPasswordWidth, '\0');
  std::memcpy(field.data(), text.data(), std::min(text.size(), kPasswordWidth));
  if (!text.empty())
    plat::protectBytes(kPasswordContext, reinterpret_cast<unsigned char*>(field.data()), field.size());
  std::memcpy(settings() + kStrMerrowPassword, field.data(), kPasswordWidth);
  std::fill(field.begin(), field.end(), '\0');
}

int copyText(std::size_t field, std::size_t width, char* buffer, int length) {
  if (!buffer || length <= 0) return kSuccess;
  std::memset(buffer, 0, static_cast<std::size_t>(length));
  std::memcpy(buffer, settings() + field, std::min<std::size_t>(static_cast<std::size_t>(length), width));
  return kSuccess;
}

int storeFlagged(std::size_t field, std::size_t flag, int32_t value) {
  if (getInt(flag) == 0)
    setInt(flag, 1);
  else if (getInt(field) != value)
    setInt(kSettingsChanged, 1);
  setInt(field, value);
  return kSuccess;
}

int readInt(std::size_t field, int32_t* out) {
  if (out) *out = getInt(field);
  return kSuccess;
}

}  // namespace

extern "C" {

int ccSetDefaultCCSID(unsigned char ccsid) {
  return guarded("ccSetDefaultCCSID", [&] {
    setInt(kDefaultCcsid, ccsid);
    return kSuccess;
  });
}

int ccGetDefaultCCSID(int32_t* ccsid) {
  return guarded("ccGetDefaultCCSID", [&] {
    if (getInt(kDefaultCcsid) == 0) {
      char value[6] = "";
      std::string text = kDefaultCcsidText;
      if (GetEnvVar(kCcsidVariable, value, sizeof value)) {
        showMessage("ZOL2176I", messageText(kTextCcsidFromEnvironment), false);
        text = value;
      }
      setInt(kDefaultCcsid, static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10) & 0xFFFF));
    }
    return readInt(kDefaultCcsid, ccsid);
  });
}

int ccSetDefaultServerSetting(const char* setting) {
  return guarded("ccSetDefaultServerSetting", [&] {
    setText(kDefaultServerSetting, kDefaultServerSettingWidth, setting ? setting : "");
    return kSuccess;
  });
}

int ccGetDefaultServerSetting(char* buffer, int length) {
  return guarded("ccGetDefaultServerSetting",
                 [&] { return copyText(kDefaultServerSetting, kDefaultServerSettingWidth, buffer, length); });
}

int ccGetDefaultServer(char* buffer9) {
  return guarded("ccGetDefaultServer", [&] {
    constexpr int kLength = 9;
    copyText(kDefaultServerSetting, kDefaultServerSettingWidth, buffer9, kLength);
    const std::string setting(buffer9, strnlen(buffer9, kLength));
    const std::string candidate = setting.size() >= 2 ? setting.substr(1, setting.size() - 2) : "";
    // The named default server, when it is active, is the answer.
    if (!candidate.empty() && SMSDLGactive(candidate.c_str())) {
      std::memset(buffer9, 0, kLength);
      std::memcpy(buffer9, candidate.data(), std::min<std::size_t>(candidate.size(), kLength));
      return kSuccess;
    }
    if (!SMSDLGactive(nullptr)) return kNoDefaultServer;
    for (const ActiveServerRecord& r : actTab) {
      if (!r.inUse()) continue;
      std::memcpy(buffer9, r.name, sizeof r.name);
      return kSuccess;
    }
    return kNoDefaultServer;
  });
}

int ccSetSTRMERROWPassword(const char* password) {
  return guarded("ccSetSTRMERROWPassword", [&] {
    return storeText(kStrMerrowPassword, kPasswordWidth, kStrMerrowPasswordSet, password, readPassword,
                     writePassword);
  });
}

int ccGetSTRMERROWPassword(char* buffer, int length) {
  return guarded("ccGetSTRMERROWPassword", [&] {
    if (!buffer || length <= 0) return kSuccess;
    std::string clear = readPassword();
    std::memset(buffer, 0, static_cast<std::size_t>(length));
    std::memcpy(buffer, clear.data(), std::min<std::size_t>(static_cast<std::size_t>(length), clear.size()));
    std::fill(clear.begin(), clear.end(), '\0');
    return kSuccess;
  });
}

int ccSetSTRMERROWUID(const char* userId) {
  return guarded("ccSetSTRMERROWUID", [&] {
    return storeText(kStrMerrowUserId, kUserIdWidth, kStrMerrowUserIdSet, userId);
  });
}

int ccGetSTRMERROWUID(char* buffer, int length) {
  return guarded("ccGetSTRMERROWUID",
                 [&] { return copyText(kStrMerrowUserId, kUserIdWidth, buffer, length); });
}

int ccSetRestrictUID(const char* userId) {
  return guarded("ccSetRestrictUID", [&] {
    return storeText(kRestrictUserId, kUserIdWidth, kRestrictUserIdSet, userId);
  });
}

int ccGetRestrictUID(char* buffer, int length) {
  return guarded("ccGetRestrictUID",
                 [&] { return copyText(kRestrictUserId, kUserIdWidth, buffer, length); });
}

int ccSetRestrictServer(const char* server) {
  return guarded("ccSetRestrictServer", [&] {
    return storeText(kRestrictServer, kRestrictServerWidth, kRestrictServerSet, server);
  });
}

int ccGetRestrictServer(char* buffer, int length) {
  return guarded("ccGetRestrictServer",
                 [&] { return copyText(kRestrictServer, kRestrictServerWidth, buffer, length); });
}

int ccSetStartupSound(int32_t value) {
  return guarded("ccSetStartupSound", [&] { return storeFlagged(kStartupSound, kStartupSoundSet, value); });
}

int ccGetStartupSound(int32_t* value) {
  return guarded("ccGetStartupSound", [&] { return readInt(kStartupSound, value); });
}

int ccSetTCPPort(int32_t value) {
  return guarded("ccSetTCPPort", [&] {
    const int32_t stored = getInt(kTcpPort);
    if (stored != 0 && stored != value) setInt(kSettingsChanged, 1);
    setInt(kTcpPort, value);
    return kSuccess;
  });
}

int ccGetTCPPort(int32_t* value) {
  return guarded("ccGetTCPPort", [&] { return readInt(kTcpPort, value); });
}

int ccSetTCPDNS(int32_t value) {
  return guarded("ccSetTCPDNS", [&] { return storeFlagged(kTcpDns, kTcpDnsSet, value); });
}

int ccGetTCPDNS(int32_t* value) {
  return guarded("ccGetTCPDNS", [&] { return readInt(kTcpDns, value); });
}

int ccSetTCPAnnounce(int32_t value) {
  return guarded("ccSetTCPAnnounce", [&] { return storeFlagged(kTcpAnnounce, kTcpAnnounceSet, value); });
}

int ccGetTCPAnnounce(int32_t* value) {
  return guarded("ccGetTCPAnnounce", [&] { return readInt(kTcpAnnounce, value); });
}

int ccSetPlxScanOpen(int32_t value) {
  return guarded("ccSetPlxScanOpen", [&] {
    setInt(kScanOpen, value);
    setInt(kScanOpenSet, 1);
    return kSuccess;
  });
}

int ccGetPlxScanOpen(int32_t* value) {
  return guarded("ccGetPlxScanOpen", [&] {
    if (getInt(kScanOpenSet) == 0) {
      char text[10] = "";
      if (GetEnvVar(kScanOpenVariable, text, sizeof text)) {
        showMessage("ZOL2177I", messageText(kTextScanOpenFromEnvironment), false);
        setInt(kScanOpen, std::strcmp(text, "1") == 0 ? 1 : 0);
        setInt(kScanOpenSet, 1);
      }
    }
    return readInt(kScanOpen, value);
  });
}

char ccGetCMTSetting(void) { return static_cast<char>(settings()[kCmtSetting]); }

}  // extern "C"
