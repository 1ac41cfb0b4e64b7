// Small services the tools and the requests share: server, member and PC
// file names mapped to each other, the message box of a return code, one
// line in a command window, packed file information, and the member
// description request.
#include "comm/hostquery/commands/cmdwindow.h"
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"

#include "comm/linkpipe/ipcglobal.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/win/resourcelibrary.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kMapToHostName = 0x80, kMapToServerName = 0x40;
constexpr std::size_t kHostNameField = 17;
using hq::kTextIdBase;

struct NamePair {
  const char* hostFile;
  const char* extension;
};
// Host source file -> PC extension, compared at the file name's start.
constexpr NamePair kRemoteToLocal[] = {{"QCLSRC", "CL"},   {"QCSRC", "C"},     {"QCMDSRC", "QCM"},
                                       {"QDDSSRC", "DDS"}, {"QRPGSRC", "RPG"}, {"QLBLSRC", "CBL"},
                                       {"QPLISRC", "PLI"}};
// PC extension -> host source file, compared at the extension's start.
constexpr NamePair kLocalToRemote[] = {{"QCLSRC", "CL"},   {"QCMDSRC", "QCM"}, {"QDDSSRC", "DDS"},
                                       {"QRPGSRC", "RPG"}, {"QLBLSRC", "CBL"}, {"QPLISRC", "PLI"}};

bool startsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

void replaceAll(std::string& text, const std::string& marker, const std::string& value) {
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
    text.replace(at, marker.size(), value);
}

// Information bits of the file information block.
constexpr uint32_t kFibDate = 0x80000000, kFibBlockSize = 0x40000000, kFibRecordLength = 0x20000000,
                   kFibRecordFormat = 0x10000000, kFibSourceType = 0x08000000, kFibText = 0x04000000,
                   kFibDescription = 0x02000000, kFibName = 0x00100000;

std::size_t textLength(const char* text) { return text ? std::strlen(text) : 0; }

int16_t memberInfo(const char* server, const char* member, MBRDESC* description, uint32_t flags, bool serverPath) {
  constexpr uint16_t kBufferSize = 256;
  if (!member || !description) return QRERC_PARM_MISSING;
  if (hq::isLocalServer(server)) return QRERC_NOT_SUPPORTED;
  hq::OneShotRequest call(server, "NYLMBRINFO", flags, serverPath);
  if (const int16_t rc = call.prepared()) return rc;
  const ServerXcb* connection = hq::connectionOf(&call->cb);
  const std::string name = toHostText(member, connection);
  // The daemon may drop the server while the member text is converted.
  if (serverPath)
    if (const int16_t lost = hq::daemonConnectionLost(server)) return lost;
  if (4 + 2 + name.size() > kBufferSize) return QRERC_FILE_NAME;
  unsigned char buffer[kBufferSize] = {};
  unsigned char* p = buffer;
  p += QrePutU2Pair(p, hqwire::kGroupDatabase, hqwire::kMemberInfo);
  putU2BigEndian(static_cast<uint16_t>(name.size()), p);
  std::memcpy(p + 2, name.data(), name.size());
  p += 2 + name.size();
  if (const int16_t rc = hq::sendMessage(*call, buffer, int(p - buffer), true)) return rc;
  int16_t rc = hq::readReply(*call, buffer, kBufferSize);
  if (rc != 0) return rc;

  unsigned char* d = description->bytes;
  std::memcpy(d, buffer + hqwire::kReplyBody, sizeof description->bytes);
  auto fromHost = [&](std::size_t offset, std::size_t size) {
    const std::string text =
        fromHostText(std::string_view(reinterpret_cast<const char*>(d + offset), size), connection);
    std::memcpy(d + offset, text.data(), std::min(text.size(), size));
  };
  fromHost(mbrdesc::kFirstText, mbrdesc::kFirstTextSize);
  fromHost(mbrdesc::kTextFields, mbrdesc::kTextFieldsSize);
  // The member text may hold double-byte runs: the translation that knows them.
  uint16_t capacity = mbrdesc::kMemberTextSize;
  const char* source = reinterpret_cast<const char*>(buffer + hqwire::kReplyBody + mbrdesc::kMemberText);
  char* target = reinterpret_cast<char*>(d + mbrdesc::kMemberText);
  const int16_t xlate = serverPath
                            ? NylXlate(1, source, target, int16_t(mbrdesc::kMemberTextSize), &capacity, connection)
                            : QreXlate(1, source, target, int16_t(mbrdesc::kMemberTextSize), &capacity, connection);
  if (xlate != 0) rc = QRERC_SOFT_XLATE_ERR;
  for (std::size_t offset : {mbrdesc::kFirstNumber, mbrdesc::kSecondNumber}) {
    const uint32_t value = getU4BigEndian(d + offset);
    std::memcpy(d + offset, &value, 4);
  }
  for (std::size_t offset : {mbrdesc::kThirdNumber, mbrdesc::kFourthNumber}) {
    const uint16_t value = getU2BigEndian(d + offset);
    std::memcpy(d + offset, &value, 2);
  }
  return rc;
}

}  // namespace

extern "C" int16_t QreMapServerName(char* serverName, uint32_t flags, char* hostName) {
  const bool toHost = flags & kMapToHostName;
  if (!toHost && !(flags & kMapToServerName)) return QRERC_PROG_ERR;
  if (toHost ? (!serverName || !*serverName) : (!hostName || !*hostName)) return QRERC_PROG_ERR;
  std::string name;
  if (serverName && *serverName) {
    if (std::strcmp(serverName, "LOCAL") == 0 || std::strcmp(serverName, "local") == 0)
      return QRERC_NOT_SUPPORTED;
    name = serverName;
    name.resize(std::min(name.find(' '), name.size()));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  for (const ActiveServerRecord& r : actTab) {
    if (!r.inUse()) continue;
    const char* partner = xcbText(r.xcb, xcb::kPartnerName);
    if (toHost) {
      if (name != std::string(r.name, strnlen(r.name, sizeof r.name))) continue;
      std::memcpy(hostName, partner, kHostNameField);
      return 0;
    }
    if (std::memcmp(hostName, partner, kHostNameField) != 0) continue;
    std::memcpy(serverName, r.name, strnlen(r.name, sizeof r.name - 1) + 1);
    return 0;
  }
  return QRERC_INACT;
}

extern "C" int16_t QreMapRemoteName(const char*, const char* remoteName, char* localName) {
  if (!remoteName || !localName) return QRERC_PARM_MISSING;
  const char* p = std::strchr(remoteName, '/');
  p = p ? p + 1 : remoteName;
  while (*p == ' ') ++p;
  const char* fileEnd = p + std::strcspn(p, " (");
  const std::string file(p, fileEnd);
  if (*fileEnd != '(') {
    std::strcpy(localName, file.substr(0, 8).c_str());
    return 0;
  }
  const char* member = fileEnd + 1;
  while (*member == ' ') ++member;
  if (!*member) return QRERC_FILE_NAME;
  const char* close = std::strchr(member, ')');
  if (!close) return QRERC_FILE_NAME;
  std::string extension = file.substr(0, 3);
  for (const NamePair& pair : kRemoteToLocal)
    if (startsWith(file, pair.hostFile)) {
      extension = pair.extension;
      break;
    }
  const std::string local = std::string(member, close).substr(0, 8) + "." + extension;
  std::strcpy(localName, local.c_str());
  return 0;
}

extern "C" int16_t QreMapLocalName(const char*, const char* localName, char* remoteName) {
  if (!remoteName) return 0;
  std::string file = localName ? localName : "";
  if (const std::size_t cut = file.find_last_of("\\:"); cut != std::string::npos) file.erase(0, cut + 1);
  std::string remote = "*CURLIB/";
  if (const std::size_t dot = file.find('.'); dot != std::string::npos) {
    const std::string extension = file.substr(dot + 1);
    std::string hostFile = extension;
    for (const NamePair& pair : kLocalToRemote)
      if (startsWith(extension, pair.extension)) {
        hostFile = pair.hostFile;
        break;
      }
    remote += hostFile + "(" + file.substr(0, dot) + ")";
  } else {
    remote += file;
  }
  std::strcpy(remoteName, remote.c_str());
  return 0;
}

extern "C" int16_t QrePutMessage(uint32_t owner, const char* insert1, const char* insert2, uint16_t code) {
  const unsigned number = hq::rcTextNumber(static_cast<int16_t>(code));
  std::string text;
  try {
    text = plat::ResourceLibrary("linkmessages").loadString(kTextIdBase + number);
  } catch (const std::exception&) {
  }
  replaceAll(text, "%1", insert1 ? insert1 : "");
  replaceAll(text, "%2", insert2 ? insert2 : "");
  const std::string title = "ZOL" + std::to_string(number) + "  RC = " + std::to_string(code);
  const bool question = code == QRERC_SCLIB_ERR || code == QRERC_PREEXIT_ERR || code == QRERC_POSTEXIT_ERR;
  IMessageBox box(owner ? IWindow::windowWithHandle(IWindowHandle(owner)) : nullptr);
  box.setTitle(title.c_str());
  const IMessageBox::Response answer =
      question ? box.show(text.c_str(), IMessageBox::yesNoButton | IMessageBox::queryIcon) : box.show(text.c_str());
  switch (answer) {
    case IMessageBox::ok: return 0;
    case IMessageBox::yes: return QRERC_YES;
    case IMessageBox::no: return QRERC_CANCEL;
    default: break;
  }
  hq::logError("QrePutMessage: MSGPutMessage");
  return QRERC_SYS_ERR;
}

extern "C" int16_t NylPutMessage(uint32_t owner, const char* insert1, const char* insert2, uint16_t code) {
  return QrePutMessage(owner, insert1, insert2, code);
}

extern "C" int16_t QreLog(const char* server, uint32_t flags, const char* text) {
  constexpr uint32_t kNoLog = 0x2000, kNoWindow = 0x80;
  if (flags & kNoLog) return 0;
  CmdWindowServer window(server, "");
  window.logCmdWindow(text ? text : "", 0, 0);
  if (!(flags & kNoWindow)) window.showCmdWindow();
  return 0;
}

extern "C" int32_t QreGetFIB(uint32_t flags, const char* packed, FIB* block) {
  if (!packed || !block) return 0;
  const char* p = packed;
  auto text = [&p] {
    const char* start = p;
    p += std::strlen(p) + 1;
    return start;
  };
  if (flags & kFibName) block->name = text();
  if (flags & kFibDate) {
    uint16_t year = 0;
    std::memcpy(&year, p, 2);
    const auto byte = [p](int i) { return uint32_t(static_cast<unsigned char>(p[i])); };
    block->date = (block->date & ~fib::kDateMask) | (byte(3) & 0x1F) | (byte(2) & 0xF) << 5 |
                  (uint32_t(year) & 0xFFF) << 9;
    block->time = (block->time & ~fib::kTimeMask) | (byte(6) & 0x3F) | (byte(5) & 0x3F) << 6 |
                  (byte(4) & 0x1F) << 12;
    p += 8;
  }
  if (flags & kFibBlockSize) {
    std::memcpy(&block->blockSize, p, 4);
    p += 4;
  }
  if (flags & kFibRecordLength) {
    uint32_t length = 0;
    std::memcpy(&length, p, 4);
    block->recordLength = static_cast<uint16_t>(length);
    p += 4;
  }
  if (flags & kFibRecordFormat) block->recordFormat = *p++ == 'F' ? 0 : 1;
  if (flags & kFibSourceType) block->sourceType = text();
  if (flags & kFibText) text();
  if (flags & kFibDescription) block->description = text();
  return static_cast<int32_t>(p - packed);
}

extern "C" int32_t QrePutFIB(uint32_t flags, const FIB* block, char* buffer, uint16_t size) {
  if (!block || !buffer) return 0;
  std::size_t at = 0;
  auto fits = [&](std::size_t n) { return at + n <= size; };
  if (flags & kFibDate) {
    if (!fits(8)) return 0;
    const uint16_t year = static_cast<uint16_t>(block->date >> 9 & 0xFFF);
    std::memcpy(buffer + at, &year, 2);
    buffer[at + 2] = static_cast<char>(block->date >> 5 & 0xF);
    buffer[at + 3] = static_cast<char>(block->date & 0x1F);
    buffer[at + 4] = static_cast<char>(block->time >> 12 & 0x1F);
    buffer[at + 5] = static_cast<char>(block->time >> 6 & 0x3F);
    buffer[at + 6] = static_cast<char>(block->time & 0x3F);
    at += 8;  // the eighth byte is left as it was
  }
  if (flags & kFibBlockSize) {
    if (!fits(4)) return 0;
    putU4BigEndian(block->blockSize, buffer + at);
    at += 4;
  }
  if (flags & kFibRecordLength) {
    if (!fits(4)) return 0;
    putU4BigEndian(block->recordLength, buffer + at);
    at += 4;
  }
  if (flags & kFibRecordFormat) {
    if (!fits(1)) return 0;
    buffer[at++] = block->recordFormat == 0 ? 1 : 0;  // the host's flag: fixed-length records
  }
  for (uint32_t bit : {kFibSourceType, kFibDescription}) {
    if (!(flags & bit)) continue;
    const char* text = bit == kFibSourceType ? block->sourceType : block->description;
    const std::size_t n = textLength(text);
    if (!fits(n + 1)) return 0;
    if (n) std::memcpy(buffer + at, text, n);
    buffer[at + n] = '\0';
    at += n + 1;
  }
  return static_cast<int32_t>(at);
}

extern "C" int16_t QreMbrInfo(const char* server, const char* member, MBRDESC* description, uint32_t flags) {
  return memberInfo(server, member, description, flags, false);
}

extern "C" int16_t NylMbrInfo(const char* server, const char* member, MBRDESC* description, uint32_t flags) {
  if (!IsNylServer(server)) return QreMbrInfo(server, member, description, flags);
  return memberInfo(server, member, description, flags, true);
}
