// The records of the active-server table in the process-shared
// communication area (ipcglobal.h): the connection block of a server and
// the record that holds it. The host request layer hands them to its
// callers, which bind it by name and read them through these layouts alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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
// The emulator interface the emulator switch loaded for a channel-path
// server (1 = that kind); on a daemon-path server word 52 tells instead
// whether the server is reached over APPC.
constexpr std::size_t kEnhancedInterface = 48;
constexpr std::size_t kStandardInterface = 52;
constexpr std::size_t kDaemonAppc = 52;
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
