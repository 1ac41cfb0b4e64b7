// Helpers over the active-server table of the communication area
// (comm/linkpipe/ipcglobal.h) that the registration functions and the
// settings store share.
#pragma once

#include "comm/linkpipe/ipcglobal.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace linkdialogs {

// Field widths of a record and of its connection block.
constexpr std::size_t kNameWidth = 9;  // 8 characters and a NUL
constexpr std::size_t kMaxNameLength = 8;
// The block's copy of the server name has no terminator of its own: the
// partner name follows right after its 8 bytes.
constexpr std::size_t kBlockNameWidth = xcb::kPartnerName - xcb::kDaemonServerName;
static_assert(kBlockNameWidth == kMaxNameLength);

inline std::string readText(const void* field, std::size_t width) {
  const char* c = static_cast<const char*>(field);
  return std::string(c, strnlen(c, width));
}
// Clears the field and copies at most `width` bytes (no NUL when full).
inline void writeText(void* field, std::size_t width, const std::string& text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), text.size() < width ? text.size() : width);
}

inline std::string recordName(const ActiveServerRecord& r) { return readText(r.name, kNameWidth); }
inline bool isDaemonPath(const ActiveServerRecord& r) { return xcbWord(r.xcb, xcb::kPathFlag) != 0; }
inline std::string xcbString(const ActiveServerRecord& r, std::size_t offset, std::size_t width) {
  return readText(r.xcb.bytes + offset, width);
}
inline std::string partnerName(const ActiveServerRecord& r) {
  return xcbString(r, xcb::kPartnerName, xcb::kPartnerNameSize);
}
inline std::string serialNumber(const ActiveServerRecord& r) {
  return xcbString(r, xcb::kSerialNumber, xcb::kSerialNumberSize);
}

// Server names compare without regard to case.
bool sameServerName(const std::string& a, const std::string& b);

}  // namespace linkdialogs
