// The process-shared communication area: the table of active host servers,
// the texts every process loads once, and the flags of the host request
// layer. One area exists per user session; every process that loads the
// channel library maps it, and the variables below name its parts. The area
// has no lock: writers are short sequences of plain reads and writes.
//
// The area is a named block in the user's run-time directory (owner-only),
// so it is never seen by another user. Changes to the active-server table
// are made while holding IpcAreaLock, so that a record is freed or moved by
// one process at a time. Passwords in a connection block are
// never to be written to a log, a trace or a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include "platform/win/exports.h"

// The connection block of an active server: 651 bytes at fixed offsets,
// integers 32-bit little-endian. Use the accessors below.
struct ServerXcb {
  unsigned char bytes[651];
};
static_assert(sizeof(ServerXcb) == 651);

namespace xcb {
constexpr std::size_t kReserved = 0;
constexpr std::size_t kNetworkType = 4;        // 1 = TCP/IP
constexpr std::size_t kClearedAt20 = 20;
constexpr std::size_t kHostCcsid = 24;
constexpr std::size_t kPcCodePage = 28;
constexpr std::size_t kInteractive = 32;
constexpr std::size_t kPathFlag = 36;          // 1 = daemon path, 0 = channel server
constexpr std::size_t kConnectionKind = 40;
constexpr std::size_t kDbcs = 44;
constexpr std::size_t kClearedAt48 = 48;
constexpr std::size_t kClearedAt52 = 52;
constexpr std::size_t kClearedByte68 = 68;     // byte
constexpr std::size_t kLevelCode = 69;         // byte
// Fields of the host request layer and the communication daemon, inside the
// bytes that a registration leaves zero.
constexpr std::size_t kServerWindow = 8;       // window handle of the server, 0 = none
constexpr std::size_t kCheckDone = 56;         // prerequisite host-object check ran
constexpr std::size_t kCheckRunning = 60;      // that check is running now
constexpr std::size_t kStatus = 64;            // last return code the daemon reported
constexpr std::size_t kBusy = 68;              // byte: a daemon request is under way
constexpr std::size_t kReleaseIndex = 69;      // byte: host level / release index
constexpr std::size_t kPending = 70;           // byte: pending return code of a transfer
constexpr std::size_t kUpload = 71;            // byte: a file upload is running
constexpr std::size_t kNameIsLocation = 72;    // the server name is the remote location
constexpr std::size_t kDaemonServerName = 78;  // 9
constexpr std::size_t kPartnerName = 86;       // 256
constexpr std::size_t kPartnerNameSize = 256;
constexpr std::size_t kUserId = 351;           // 11
constexpr std::size_t kUserIdSize = 11;
constexpr std::size_t kSerialNumber = 362;     // 17
constexpr std::size_t kSerialNumberSize = 17;
constexpr std::size_t kPassword = 394;         // 257
constexpr std::size_t kPasswordSize = 257;
}  // namespace xcb

inline std::uint32_t xcbWord(const ServerXcb& block, std::size_t offset) {
  const unsigned char* p = block.bytes + offset;
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
inline void setXcbWord(ServerXcb& block, std::size_t offset, std::uint32_t value) {
  unsigned char* p = block.bytes + offset;
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
}
// Copies text into a field of `size` bytes, cut so that a NUL always ends it.
inline void setXcbText(ServerXcb& block, std::size_t offset, std::size_t size, const char* text) {
  std::memset(block.bytes + offset, 0, size);
  if (text) std::memcpy(block.bytes + offset, text, strnlen(text, size - 1));
}
inline const char* xcbText(const ServerXcb& block, std::size_t offset) {
  return reinterpret_cast<const char*>(block.bytes + offset);
}

// One record of the active-server table: 673 bytes.
struct ActiveServerRecord {
  char name[9];             // 1 to 8 characters, NUL-padded; compared without case
  char type[9];             // up to 8 characters ("400" for daemon-path servers)
  ServerXcb xcb;
  unsigned char owner[4];   // process id of the registering process, little-endian; 0 = free

  std::uint32_t ownerId() const {
    return std::uint32_t(owner[0]) | std::uint32_t(owner[1]) << 8 | std::uint32_t(owner[2]) << 16 |
           std::uint32_t(owner[3]) << 24;
  }
  void setOwnerId(std::uint32_t pid) {
    for (int i = 0; i < 4; ++i) owner[i] = static_cast<unsigned char>(pid >> (8 * i));
  }
  bool inUse() const { return ownerId() != 0; }
};
static_assert(sizeof(ActiveServerRecord) == 673);
static_assert(offsetof(ActiveServerRecord, xcb) == 18);
static_assert(offsetof(ActiveServerRecord, owner) == 669);

constexpr int kActiveServerCount = 20;
constexpr int kAreaTextCount = 9;        // texts 500 to 508 of the message library
constexpr int kAreaFirstTextId = 500;
constexpr std::size_t kAreaStringsSize = 4096;
constexpr std::size_t kLsfDirSize = 260;

// The variables of the area. They are references into the shared block,
// bound when the library is loaded, so a process uses them like variables.
PLAT_EXPORT extern ActiveServerRecord (&actTab)[kActiveServerCount];
PLAT_EXPORT extern std::uint16_t& nActiveServers;
PLAT_EXPORT extern std::int32_t& fINITactTab;     // nonzero until the first registration cleared the table
PLAT_EXPORT extern std::uint32_t (&strTab)[kAreaTextCount];  // offsets in `strings` of texts 500 + i
PLAT_EXPORT extern char (&strings)[kAreaStringsSize];
// Where the loaded texts end, as an offset in `strings` (an address would
// mean nothing to another process).
PLAT_EXPORT extern std::uint32_t& dlgBuffer;
extern char (&EndFlag)[2];
PLAT_EXPORT extern std::int32_t& fSWdone;
PLAT_EXPORT extern std::int32_t& termFlag;
PLAT_EXPORT extern char (&szLSFDir)[kLsfDirSize];

// Holds the area's cross-process mutex for its lifetime (waits at most a few
// seconds; a mutex left by an ended holder is taken over). `held()` is false
// when it could not be had; the caller then goes on unguarded rather than
// hang, as the area did before it had a lock.
class PLAT_EXPORT IpcAreaLock {
public:
  IpcAreaLock();
  ~IpcAreaLock();
  IpcAreaLock(const IpcAreaLock&) = delete;
  IpcAreaLock& operator=(const IpcAreaLock&) = delete;
  bool held() const { return held_; }

private:
  bool held_ = false;
};
