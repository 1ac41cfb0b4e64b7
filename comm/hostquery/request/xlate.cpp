// Text translation between the host's code page and the workstation's, the
// one routine that every request uses (NylXlate/QreXlate), its in-place
// wrappers and the byte-order helpers of big-endian host fields.
#include "comm/hostquery/request/eattrs.h"
#include "comm/hostquery/request/request.h"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/recordlink/recordlink.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint16_t kFromHost = 1;
constexpr unsigned char kShiftOut = 0x0E, kShiftIn = 0x0F;
// Stand beside the shift bytes on the workstation side.
constexpr unsigned char kMarkOut = 0x1E, kMarkIn = 0x1F;
constexpr int kConverterBadDbcs = 18;
constexpr std::size_t kServerNameSize = 8;

// Makes sure the record-access library knows the connection's server.
bool knowServer(const ServerXcb& connection) {
  if (xcbWord(connection, xcb::kPathFlag) != 0) {
    char server[kServerNameSize + 1] = {};
    std::memcpy(server, xcbText(connection, xcb::kDaemonServerName), kServerNameSize);
    return NylConnectXCB(server) == 0;
  }
  SecurityManager& security = DdmGlobal::securMgr();
  if (security.getCurrRmtLoc().empty()) {
    const char* host = xcbText(connection, xcb::kPartnerName);
    const std::string hostName(host, strnlen(host, xcb::kPartnerNameSize - 1));
    if (xcbWord(connection, xcb::kNetworkType) == 1) HVNC_Set_Server_Protocol(hostName.c_str(), "*TCP");
    security.setCurrRmtLoc(hostName);
  }
  return true;
}

void logConversionFailure(bool fromHost, int rc) {
  std::string text = fromHost ? "HVNR_Convert_String_From_Ccsid rc" : "HVNR_Convert_String_To_Ccsid rc";
  text += rc == kConverterBadDbcs ? " 18. Invalid DBCS data" : ": " + std::to_string(rc);
  hq::logError(text);
}

int16_t translate(uint16_t options, const char* source, char* target, int16_t sourceLength,
                  uint16_t* targetLength, const ServerXcb* connection) {
  if (!connection || !targetLength || (!source && sourceLength != 0)) return QRERC_HARD_XLATE_ERR;
  if (!knowServer(*connection)) return QRERC_HARD_XLATE_ERR;
  const bool fromHost = (options & kFromHost) != 0;
  const uint16_t capacity = *targetLength;
  // A negative length means the NUL-terminated text; kept within the 16-bit count.
  int length = sourceLength < 0 ? static_cast<int>(strnlen(source, 0x7FFF)) : sourceLength;

  const uint32_t hostCcsid = xcbWord(*connection, xcb::kHostCcsid);
  if (length == 0 || hostCcsid == xcbWord(*connection, xcb::kPcCodePage)) {
    // No conversion: the bytes as they are, never more than the target holds.
    if (length > capacity) {
      std::memmove(target, source, capacity);
      return QRERC_TRUNCATED;
    }
    std::memmove(target, source, static_cast<std::size_t>(length));
    *targetLength = static_cast<uint16_t>(length);
    return 0;
  }

  // The working buffer: the (marked) text and NULs up to `length`, then NUL.
  std::vector<char> work;
  if (xcbWord(*connection, xcb::kDbcs) != 0) {
    work.reserve(static_cast<std::size_t>(length) * 2 + 1);
    for (int i = 0; i < length; ++i) {
      const auto byte = static_cast<unsigned char>(source[i]);
      if (fromHost) {
        // Marker bytes keep the double-byte runs visible on the workstation.
        if (byte == kShiftOut) work.push_back(static_cast<char>(kMarkOut));
        work.push_back(static_cast<char>(byte));
        if (byte == kShiftIn) work.push_back(static_cast<char>(kMarkIn));
      } else if (byte != kMarkOut && byte != kMarkIn) {
        work.push_back(static_cast<char>(byte));
      }
    }
    // Towards the host the length stays: the room freed by the markers goes
    // to the shift bytes the conversion puts in.
    if (fromHost) length = static_cast<int>(work.size());
    work.resize(static_cast<std::size_t>(length) + 1, '\0');
  } else {
    work.assign(source, source + length);
    work.push_back('\0');
  }
  work[static_cast<std::size_t>(length)] = '\0';

  // Trailing NULs are not part of the result.
  const int end = static_cast<int>(
      trimTrailingZeros(reinterpret_cast<const unsigned char*>(work.data()), static_cast<std::size_t>(length) + 1));

  // Several NUL-separated pieces are converted one by one; the code of the
  // last converted piece is the result.
  int16_t result = 0;
  int offset = 0;
  const uint16_t ccsid = static_cast<uint16_t>(hostCcsid & 0xFFFF);
  do {
    char* piece = work.data() + offset;
    if (*piece != '\0') {
      const int room = length + 1 - offset;
      const int rc = fromHost ? HVNR_Convert_String_From_Ccsid(piece, room, ccsid)
                              : HVNR_Convert_String_To_Ccsid(piece, room, ccsid);
      result = static_cast<int16_t>(rc);
      if (rc != 0) logConversionFailure(fromHost, rc);
      offset += static_cast<int>(strnlen(piece, static_cast<std::size_t>(room))) + 1;
    } else {
      offset += 1;
    }
  } while (offset <= capacity && offset < end);

  const int converted = offset - 1;
  if (capacity < length && capacity < converted) {
    std::memcpy(target, work.data(), capacity);
    return QRERC_TRUNCATED;
  }
  *targetLength = static_cast<uint16_t>(converted);
  std::memcpy(target, work.data(), static_cast<std::size_t>(converted));
  return result;
}

void reverseInPlace(void* field, std::size_t width) {
  auto* p = static_cast<unsigned char*>(field);
  for (std::size_t i = 0; i < width / 2; ++i) std::swap(p[i], p[width - 1 - i]);
}

}  // namespace

extern "C" {

int16_t NylXlate(uint16_t options, const char* source, char* target, int16_t length, uint16_t* targetLength,
                 const ServerXcb* connection) {
  try {
    return translate(options, source, target, length, targetLength, connection);
  } catch (...) {
    return QRERC_HARD_XLATE_ERR;
  }
}

int16_t QreXlate(uint16_t options, const char* source, char* target, int16_t length, uint16_t* targetLength,
                 const ServerXcb* connection) {
  return NylXlate(options, source, target, length, targetLength, connection);
}

void QreXlateFromHost(char* buffer, uint16_t length, const ServerXcb* connection) {
  uint16_t capacity = length;
  QreXlate(kFromHost, buffer, buffer, static_cast<int16_t>(length), &capacity, connection);
}

void NylXlateFromHost(char* buffer, uint16_t length, const ServerXcb* connection) {
  uint16_t capacity = length;
  NylXlate(kFromHost, buffer, buffer, static_cast<int16_t>(length), &capacity, connection);
}

void QreXlateToHost(char* buffer, uint16_t length, const ServerXcb* connection) {
  uint16_t capacity = length;
  QreXlate(0, buffer, buffer, static_cast<int16_t>(length), &capacity, connection);
}

void NylXlateToHost(char* buffer, uint16_t length, const ServerXcb* connection) {
  uint16_t capacity = length;
  NylXlate(0, buffer, buffer, static_cast<int16_t>(length), &capacity, connection);
}

void reverseBytes2(void* field) { reverseInPlace(field, 2); }
void reverseBytes4(void* field) { reverseInPlace(field, 4); }

void swapU2InPlace(void* field) {
  uint16_t value;
  std::memcpy(&value, field, 2);
  value = HVNR_Swap_U2_Bytes(value);
  std::memcpy(field, &value, 2);
}

void swapU4InPlace(void* field) {
  uint32_t value;
  std::memcpy(&value, field, 4);
  value = HVNR_Swap_U4_Bytes(value);
  std::memcpy(field, &value, 4);
}

}  // extern "C"
