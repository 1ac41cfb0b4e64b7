// The exchange protocol between a component's attribute exchange server and
// the DDE clients of other programs of the user, over the per-user message
// bus: the event numbers, the client's named block and the topic file that
// names the server's window. Both sides include this header.
#pragma once

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/win/dirs.h"

namespace exchange {

inline constexpr unsigned long kExchangeRequestEvent = 0x03E6;
inline constexpr unsigned long kExchangePokeEvent = 0x03E7;
inline constexpr unsigned long kExchangeBeginLinkEvent = 0x03E8;
inline constexpr unsigned long kExchangeEndLinkEvent = 0x03E9;
inline constexpr unsigned long kExchangeDataEvent = 0x03EA;  // to the client: parameter 1 the server's window
// To the client's link windows when the server ends: parameter 1 the server's window.
inline constexpr unsigned long kExchangeEndEvent = 0x03EB;
inline constexpr std::size_t kExchangeBlockSize = 4096;
inline constexpr std::size_t kExchangeReplyOffset = 2048;
// The format a request or hot link asks its data in: a mark byte and the
// format's name with its NUL, in the last bytes before the reply; the item
// (and a poke's value) end before it. A block without the mark (a client
// that names no format) asks for text.
inline constexpr std::size_t kExchangeFormatOffset = kExchangeReplyOffset - 64;
inline constexpr char kExchangeFormatMark = '\x01';
inline constexpr const char* kExchangeTextFormat = "CF_TEXT";
// Answered for an item that names no part or a part that cannot be poked.
inline constexpr long kExchangeRefused = 2;

// "dde.APPLICATION.TOPIC" in the run-time folder: the server window's handle.
inline std::filesystem::path exchangeTopicFile(const std::string& application, const std::string& topic) {
  return plat::runtimeDir() / ("dde." + application + "." + topic);
}

inline std::string exchangeBlockName(long processId) { return "apprun.dde." + std::to_string(processId); }

// Writes the format into a block; false (nothing written) when it does not fit.
inline bool putExchangeFormat(char* block, const std::string& format) {
  if (format.size() + 2 > kExchangeReplyOffset - kExchangeFormatOffset) return false;
  block[kExchangeFormatOffset] = kExchangeFormatMark;
  std::memcpy(block + kExchangeFormatOffset + 1, format.c_str(), format.size() + 1);
  return true;
}

// The format a block asks for: text when it names none.
inline std::string exchangeFormat(const char* block) {
  const char* at = block + kExchangeFormatOffset;
  if (*at != kExchangeFormatMark) return kExchangeTextFormat;
  return std::string(at + 1, strnlen(at + 1, kExchangeReplyOffset - kExchangeFormatOffset - 1));
}

}  // namespace exchange
