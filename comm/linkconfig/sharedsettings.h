// SharedSettings: the one block of connection settings that every process
// loading linkconfig sees. It is a named shared-memory block of the user's
// run-time folder (owner-only), made and given its initial values by the first
// process that loads the library and gone with the last. Fields are reached by
// their fixed offsets; integers are 32-bit little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/classlib/iexception.h"
#include "platform/win/exports.h"

namespace linkconfig {

constexpr std::size_t kSettingsSize = 60688;

// Offsets of the fields.
enum SettingsField : std::size_t {
  kTcpAnnounce = 0,
  kTcpDns = 4,
  kTcpPort = 8,
  kStartupSound = 12,
  kRestrictServer = 16,
  kRestrictUserId = 48,
  kStrMerrowUserId = 59,
  kStrMerrowPassword = 70,
  kDefaultCcsid = 328,
  kDefaultServerSetting = 332,
  kLibraryArea = 344,
  kBumpStrMerrowServers = 60448,
  kCmtSetting = 60452,
  kScanOpen = 60453,
  kServerOrder = 60460,
  kTcpAnnounceSet = 60640,
  kTcpDnsSet = 60644,
  kStartupSoundSet = 60648,
  kRestrictServerSet = 60652,
  kRestrictUserIdSet = 60656,
  kStrMerrowPasswordSet = 60660,
  kStrMerrowUserIdSet = 60664,
  kSettingsChanged = 60668,
  kLibraryMessageShown = 60672,
  kScanOpenSet = 60676,
  kConsoleOpen = 60680,
  kLibraryAreaReady = 60684,
};

// Widths of the text fields.
constexpr std::size_t kRestrictServerWidth = 32;
constexpr std::size_t kUserIdWidth = 11;
constexpr std::size_t kPasswordWidth = 257;
constexpr std::size_t kDefaultServerSettingWidth = 11;
constexpr std::size_t kServerOrderWidth = 180;

// Library area: 21 slots, of which 0 to 19 are used; slot 0 holds "*ALL".
constexpr int kLibrarySlots = 21;
constexpr int kUsedLibrarySlots = 20;
constexpr std::size_t kLibraryRecordSize = 2862;
constexpr std::size_t kLibraryAreaSize = kLibrarySlots * kLibraryRecordSize;  // 60,102
constexpr std::size_t kSlotName = 0;
constexpr std::size_t kSlotNameWidth = 9;
constexpr std::size_t kSlotCurrentLibrary = 9;
constexpr std::size_t kSlotCurrentLibraryWidth = 11;
constexpr std::size_t kSlotLibraryList = 20;
constexpr std::size_t kSlotLibraryListWidth = 2838;
constexpr std::size_t kSlotCount = 2858;

// Result codes of the store functions.
constexpr int kSuccess = 0;
constexpr int kBufferTooSmall = 130;
constexpr int kFailure = 133;
constexpr int kNoSuchServer = 1025;
constexpr int kNoDefaultServer = 1026;

// The mapped block of this process.
PLAT_TEST_EXPORT unsigned char* settings();

inline int32_t getInt(std::size_t offset) {
  uint32_t v = 0;
  const unsigned char* p = settings() + offset;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<int32_t>(v);
}
inline void setInt(std::size_t offset, int32_t value) {
  unsigned char* p = settings() + offset;
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
// A text field of `width` bytes: up to the first NUL, or the whole field.
inline std::string getText(std::size_t offset, std::size_t width) {
  const char* p = reinterpret_cast<const char*>(settings() + offset);
  return std::string(p, strnlen(p, width));
}
// Clears the field and copies at most `width` bytes of the text.
inline void setText(std::size_t offset, std::size_t width, const std::string& text) {
  unsigned char* p = settings() + offset;
  std::memset(p, 0, width);
  std::memcpy(p, text.data(), text.size() < width ? text.size() : width);
}

// Writes one line to the record-access error log.
PLAT_TEST_EXPORT void logError(const std::string& text);

// Runs the work of an exported store function: a class-library exception is
// logged as "<name>: Unexpected error.<text>" and answered with 133.
template <class Work>
int guarded(const char* name, Work&& work) {
  try {
    return work();
  } catch (const IException& e) {
    logError(std::string(name) + ": Unexpected error." + e.text(0));
    return kFailure;
  }
}

}  // namespace linkconfig
