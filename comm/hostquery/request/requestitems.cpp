// Request items, host texts, reply codes and the information-entry decoder.
#include "comm/hostquery/request/requestitems.h"
#include "comm/hostquery/request/eattrs.h"
#include "comm/hostquery/request/request.h"

#include "base/toolbase.h"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"
#include "platform/classlib/idate.h"
#include "platform/classlib/itime.h"
#include "platform/codepage/codepage.h"

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

uint16_t getU2BigEndian(const void* field) {
  const auto* p = static_cast<const unsigned char*>(field);
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

void putU2BigEndian(uint16_t value, void* field) {
  auto* p = static_cast<unsigned char*>(field);
  p[0] = static_cast<unsigned char>(value >> 8);
  p[1] = static_cast<unsigned char>(value);
}

uint32_t getU4BigEndian(const void* field) {
  const auto* p = static_cast<const unsigned char*>(field);
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

std::string severityText(const void* field) {
  char digits[3] = {' ', ' ', ' '};
  formatDecimal(static_cast<uint16_t>(getU4BigEndian(field)), digits, sizeof digits);
  return std::string(digits, sizeof digits);
}

void putU4BigEndian(uint32_t value, void* field) {
  auto* p = static_cast<unsigned char*>(field);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

uint16_t QrePutU2Pair(void* target, uint16_t first, uint16_t second) {
  auto* p = static_cast<unsigned char*>(target);
  putU2BigEndian(first, p);
  putU2BigEndian(second, p + 2);
  return 4;
}

int hostCcsidOf(const ServerXcb* connection) {
  const uint32_t ccsid = connection ? xcbWord(*connection, xcb::kHostCcsid) : 0;
  if (ccsid == 0 || !codepage::ccsidSupported(static_cast<int>(ccsid)))
    return codepage::kDefaultHostCcsid;
  return static_cast<int>(ccsid);
}

namespace {

// The longest text the translation routine takes (its length is 16-bit signed).
constexpr std::size_t kXlateMax = 0x7FFF;

// Translates through the one translation routine with the server's code
// pages, double-byte markers and failure log; `code` gets its result. A block
// that names no host CCSID the converters know (none given, or one not
// filled by the connection yet) is read with the default host CCSID, as is a
// text the routine cannot take or could not convert (it would leave the text
// as it was: workstation bytes would reach the host, or host bytes the user).
std::string translateText(std::string_view text, const ServerXcb* connection, bool fromHost,
                          int16_t* code) {
  if (code) *code = 0;
  const uint32_t ccsid = connection ? xcbWord(*connection, xcb::kHostCcsid) : 0;
  const bool usable = ccsid != 0 && codepage::ccsidSupported(static_cast<int>(ccsid)) &&
                      text.size() <= kXlateMax;
  if (usable) {
    // Room for a marker beside every shift byte, or for the shift bytes a
    // double-byte run gains on its way to the host.
    std::string out(std::min<std::size_t>(3 * text.size() + 2, 0xFFFF), '\0');
    uint16_t length = static_cast<uint16_t>(out.size());
    const int16_t rc = NylXlate(fromHost ? 1 : 0, text.data(), out.data(),
                                static_cast<int16_t>(text.size()), &length, connection);
    if (code) *code = rc;
    if (rc == 0) {
      out.resize(length);
      return out;
    }
  }
  const int host = hostCcsidOf(connection);
  return fromHost ? codepage::fromHost(text, host) : codepage::toHost(text, host);
}

}  // namespace

std::string toHostText(std::string_view text, const ServerXcb* connection, int16_t* code) {
  return translateText(text, connection, false, code);
}

std::string fromHostText(std::string_view bytes, const ServerXcb* connection, int16_t* code) {
  return translateText(bytes, connection, true, code);
}

uint16_t QrePutHostText(const char* text, void* target, uint16_t count, const ServerXcb* connection) {
  auto* p = static_cast<unsigned char*>(target);
  if (!text) {
    putU2BigEndian(0, p);
    return 2;
  }
  const std::size_t n = count ? strnlen(text, count) : std::strlen(text);
  const std::string host = toHostText(std::string_view(text, n), connection);
  const uint16_t length = static_cast<uint16_t>(std::min<std::size_t>(host.size(), 0xFFFD));
  putU2BigEndian(length, p);
  std::memcpy(p + 2, host.data(), length);
  return static_cast<uint16_t>(length + 2);
}

uint16_t QreGetHostText(const void* field, char* target, const ServerXcb* connection) {
  const auto* p = static_cast<const unsigned char*>(field);
  const uint16_t length = getU2BigEndian(p);
  const std::string text =
      fromHostText(std::string_view(reinterpret_cast<const char*>(p + 2), length), connection);
  std::memcpy(target, text.data(), text.size());
  target[text.size()] = '\0';
  return static_cast<uint16_t>(length + 2);
}

uint16_t QreCopyPrefixedData(const void* field, void* target) {
  const uint16_t length = getU2BigEndian(field);
  std::memmove(target, field, std::size_t(length) + 2);
  return static_cast<uint16_t>(length + 2);
}

uint16_t QrePutPrefixedData(const void* source, void* target, uint16_t length) {
  auto* p = static_cast<unsigned char*>(target);
  if (!source) {
    putU2BigEndian(0, p);
    return 2;
  }
  if (length == 0) return QreCopyPrefixedData(source, target);
  putU2BigEndian(length, p);
  std::memcpy(p + 2, source, length);
  return static_cast<uint16_t>(length + 2);
}

uint16_t putMemberHead(unsigned char* target, uint16_t function, uint32_t options,
                       uint8_t optionByte, const char* member, uint16_t count,
                       const ServerXcb* connection) {
  unsigned char* p = target;
  p += QrePutU2Pair(p, hqwire::kGroupFiles, function);
  putU4BigEndian(options, p);
  p += 4;
  *p++ = optionByte;
  p += QrePutHostText(member, p, count, connection);
  return static_cast<uint16_t>(p - target);
}

int16_t replyCode(const unsigned char* reply, int length) {
  if (length < static_cast<int>(hqwire::kReplyCode) + 2) return QRERC_PROG_ERR;
  const uint8_t status = reply[hqwire::kReplyStatus];
  if (status == hqwire::kStatusBusy) return QRERC_BUSY;
  if (status != 0) return QRERC_PROG_ERR;
  // A code whose low-order byte is 0 (256, 512 ...) reads as success.
  const uint16_t code = getU2BigEndian(reply + hqwire::kReplyCode);
  return (code & 0xFF) == 0 ? int16_t{0} : static_cast<int16_t>(code);
}

std::int32_t dropFrameRest(IpcChannel* channel) {
  std::vector<unsigned char> rest(kIpcBlockSize);
  std::int32_t reply = IpcReplyMore;
  while (reply == IpcReplyMore) {
    std::int32_t n = kIpcBlockSize;
    if (IpcRead(channel, rest.data(), &n, &reply) != IpcRcOk) break;
  }
  return reply;
}

int16_t QreReadReplyRc(IpcChannel* channel, void* buffer, uint16_t capacity) {
  std::int32_t length = capacity;
  std::int32_t replyType = 0;
  if (IpcRead(channel, buffer, &length, &replyType) != IpcRcOk) return QRERC_PROG_ERR;
  // The code is in the first bytes; what is behind the buffer is not used.
  if (replyType == IpcReplyMore) replyType = dropFrameRest(channel);
  // No reply because the transport server ended its channel: the
  // conversation failed, which an empty answer would hide.
  if (length <= 0) return replyType == IpcReplyShutdown ? int16_t{QRERC_COMM_ERR} : int16_t{QRERC_EOF};
  return replyCode(static_cast<const unsigned char*>(buffer), length);
}

bool typeMatchesFilter(std::string_view type, std::string_view filter) {
  const std::string text(type);
  std::size_t at = 0;
  while (at < filter.size()) {
    while (at < filter.size() && filter[at] == ' ') ++at;
    std::size_t end = filter.find(' ', at);
    if (end == std::string_view::npos) end = filter.size();
    const std::string word(filter.substr(at, end - at));
    if (!word.empty() && ::fnmatch(word.c_str(), text.c_str(), FNM_CASEFOLD) == 0) return true;
    at = end;
  }
  return false;
}

namespace {

using hq::kInfoDate;
using hq::kInfoSize;
using hq::kInfoRecordLength;
using hq::kInfoRecordFormat;
using hq::kInfoType;
using hq::kInfoSecondText;
using hq::kInfoText;
using hq::kInfoFlagByte;
using hq::kInfoDescription;
using hq::kInfoName;
using hq::kInfoLastText;
using hq::kInfoBinary;
using hq::kInfoAnyField;
constexpr std::size_t kDateTextMax = 18;
constexpr std::size_t kDescriptionSize = 60;
constexpr std::size_t kTextMax = 50;

// Writes the entry's fields; fails with a code when one does not fit.
class EntryWriter {
public:
  EntryWriter(char* output, uint16_t capacity) : out_(output), capacity_(capacity) {}
  // Room for `n` bytes, a separator and the final NUL.
  bool fits(std::size_t n) const { return used_ + n + 2 <= capacity_; }
  void put(const void* bytes, std::size_t n) {
    std::memcpy(out_ + used_, bytes, n);
    used_ += n;
  }
  void put(const std::string& text) { put(text.data(), text.size()); }
  void separator(char c) { out_[used_++] = c; }
  std::size_t used() const { return used_; }
  char* at() { return out_ + used_; }

private:
  char* out_;
  std::size_t capacity_;
  std::size_t used_ = 0;
};

std::string sizeText(uint32_t value) {
  // Six positions, right-aligned; a longer number keeps its last six digits.
  std::string digits = std::to_string(value);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), ' ');
  if (digits.size() > 6) digits.erase(0, digits.size() - 6);
  return digits;
}

}  // namespace

int16_t QreUnpackFileInfo(uint32_t mask, const unsigned char* entry, char* output,
                          uint16_t capacity, uint16_t* outputLength, const ServerXcb* connection,
                          QRECB* request, int withPlxName) {
  if (!(mask & kInfoAnyField)) return 0;
  const bool binary = mask & kInfoBinary;
  const char sep = binary ? '\0' : ' ';
  EntryWriter w(output, capacity);
  const unsigned char* in = entry;

  int16_t xlate = 0;  // the code of the last text's translation
  auto hostText = [&](std::size_t limit) -> std::pair<std::string, std::size_t> {
    const uint16_t n = getU2BigEndian(in);
    std::string text = fromHostText(std::string_view(reinterpret_cast<const char*>(in + 2), n),
                                    connection, &xlate);
    if (text.size() > limit) text.resize(limit);
    return {text, std::size_t(n) + 2};
  };
  // The text (0x02000000) has room for 50 bytes: a translation that fails,
  // or needs more, fails the entry.
  auto textField = [&](std::size_t room) -> int16_t {
    auto [text, consumed] = hostText(SIZE_MAX);
    if (room != SIZE_MAX && (xlate != 0 || text.size() > room)) return QRERC_SOFT_XLATE_ERR;
    if (!w.fits(text.size())) return QRERC_BUFFER_SMALL;
    w.put(text);
    w.separator(sep);
    in += consumed;
    return 0;
  };

  if (mask & kInfoName) {
    in += 1;
    if (int16_t rc = textField(SIZE_MAX)) return rc;
    if (withPlxName) {
      auto [name, consumed] = hostText(sizeof request->plxName - 1);
      if (request) {
        std::memset(request->plxName, 0, sizeof request->plxName);
        std::memcpy(request->plxName, name.data(), name.size());
      }
      in += consumed;
    } else {
      in += 2;
    }
  }
  if (mask & kInfoDate) {
    const int year = getU2BigEndian(in);
    if (binary) {
      if (!w.fits(8)) return QRERC_BUFFER_SMALL;
      unsigned char date[8];
      std::memcpy(date, in, 8);
      const uint16_t y = static_cast<uint16_t>(year);
      std::memcpy(date, &y, 2);
      w.put(date, 8);
    } else {
      std::string text;
      // The daemon's answers carry two-digit centuries: a year before 1939 is one of the 2000s.
      const hq::Request* path = request ? hq::findRequest(request) : nullptr;
      const int shownYear = path && path->daemon && year < 1939 ? year + 100 : year;
      try {
        text = std::string(getNLSDateTime(IDate(shownYear, in[2], in[3]),
                                          ITime(in[4], in[5], in[6])));
      } catch (const std::exception&) {
        text.clear();
      }
      if (text.size() > kDateTextMax) text.resize(kDateTextMax);
      if (!w.fits(text.size())) return QRERC_BUFFER_SMALL;
      w.put(text);
      w.separator(' ');
    }
    in += 8;
  }
  for (uint32_t bit : {kInfoSize, kInfoRecordLength}) {
    if (!(mask & bit)) continue;
    const uint32_t value = getU4BigEndian(in);
    in += 4;
    if (binary) {
      if (!w.fits(4)) return QRERC_BUFFER_SMALL;
      w.put(&value, 4);
    } else {
      const std::string text = sizeText(value);
      if (!w.fits(text.size())) return QRERC_BUFFER_SMALL;
      w.put(text);
      w.separator(' ');
    }
  }
  if (mask & kInfoRecordFormat) {
    if (!w.fits(1)) return QRERC_BUFFER_SMALL;
    w.separator(*in++ ? 'F' : 'V');
    if (!binary) w.separator(' ');
  }
  if (mask & kInfoType) {
    auto [type, consumed] = hostText(0xFFFF);
    if (request && request->typeFilterActive == 1) {
      std::string trimmed = type;
      while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
        trimmed.pop_back();
      if (!typeFilterMatches(request, trimmed)) return QRERC_BAD_TYPE;
    }
    if (!w.fits(type.size())) return QRERC_BUFFER_SMALL;
    w.put(type);
    w.separator(sep);
    in += consumed;
  }
  if (mask & kInfoSecondText)
    if (int16_t rc = textField(SIZE_MAX)) return rc;
  if (mask & kInfoText)
    if (int16_t rc = textField(kTextMax)) return rc;
  if ((mask & kInfoDescription) && !(mask & (kInfoText | kInfoSecondText))) {
    if (!w.fits(kDescriptionSize)) return QRERC_BUFFER_SMALL;
    unsigned char block[kDescriptionSize];
    std::memcpy(block, in, kDescriptionSize);
    const uint16_t number = getU2BigEndian(block + 2);
    std::memcpy(block + 2, &number, 2);
    const std::string text =
        fromHostText(std::string_view(reinterpret_cast<const char*>(block + 10), 50), connection);
    std::memcpy(block + 10, text.data(), std::min<std::size_t>(text.size(), 50));
    w.put(block, kDescriptionSize);
    w.separator(sep);
    in += kDescriptionSize;
  }
  if (mask & kInfoLastText)
    if (int16_t rc = textField(SIZE_MAX)) return rc;
  *w.at() = '\0';
  const std::size_t length = w.used();
  if ((mask & kInfoFlagByte) && length + 1 < capacity) output[length + 1] = static_cast<char>(*in);
  *outputLength = static_cast<uint16_t>(length);
  return 0;
}
