// The compile request (a command whose events file is then looked for) and
// the host's syntax check of one statement.
#include "comm/hostquery/commands/cmdmode.h"
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kEventsNameMax = 255;
constexpr std::size_t kEventsInfoSize = 256;
constexpr uint32_t kNoEventsLookUp = 0x400, kCompileMark = 0x40000000;
constexpr uint32_t kEventsInfoBits = 0x101008;
constexpr std::size_t kSyntaxExtra = 14, kSyntaxWorkMax = 0xFFF0;
constexpr const char* kSyntaxWorkText = "QreOpenSyntaxCheck: Allocate Request/Reply work Buffer";

using ExecuteFn = int16_t (*)(const char*, char*, char*, uint32_t, uint32_t*, uint32_t*, int*);
using InfoFn = int16_t (*)(const char*, const char*, uint32_t, void*, uint16_t);

int16_t compile(const char* server, char* command, const char* eventsName, uint32_t flags, uint32_t* replyValue,
                uint32_t* replyByte, int* logged, char* eventsInfo, void** handle, bool serverPath) {
  if (handle) *handle = nullptr;
  if (eventsName && std::strlen(eventsName) > kEventsNameMax) return QRERC_BUFFER_SMALL;
  uint32_t byte = 0;
  if (!replyByte) replyByte = &byte;
  *replyByte = 0;
  // Room for whatever the host answers in place of the events name.
  std::vector<char> work(kCommandBufferSize, '\0');
  if (eventsName) std::strcpy(work.data(), eventsName);
  const ExecuteFn execute = serverPath ? NylExecute : QreExecute;
  const InfoFn info = serverPath ? NylGetFileInfo : QreGetFileInfo;

  // The channel path keeps its place in the server's queue until the last
  // host request of the compile.
  void* entry = nullptr;
  if (!serverPath)
    if (const int16_t rc = QreBlockWait(server, flags, &entry)) return rc;
  auto leaveQueue = [&] {
    if (entry) QreBlockClear(entry);
    entry = nullptr;
  };
  const int16_t executed = execute(server, command, work.data(), flags | kCompileMark, replyValue, replyByte, logged);
  if (*replyByte == 0 || (flags & kNoEventsLookUp)) {
    leaveQueue();
    return executed;
  }
  char area[kEventsInfoSize] = {};
  int16_t found = info(server, work.data(), kEventsInfoBits, area, sizeof area);
  leaveQueue();
  if (found == QRERC_FILE_NF || found == QRERC_LIB_NF || found == QRERC_OBJ_NF || found == QRERC_MBR_NF) {
    *replyByte = 0;
    found = 0;
  } else if (found == 0 && eventsInfo) {
    area[sizeof area - 1] = '\0';
    std::strcpy(eventsInfo, area);
  }
  return found != 0 ? found : executed;
}

}  // namespace

extern "C" int16_t QreBlockOpenCompile(const char* server, char* command, const char* eventsName, uint32_t flags,
                                       uint32_t* replyValue, uint32_t* replyByte, int* logged, char* eventsInfo,
                                       void** handle) {
  return compile(server, command, eventsName, flags, replyValue, replyByte, logged, eventsInfo, handle, false);
}

extern "C" int16_t NylBlockOpenCompile(const char* server, char* command, const char* eventsName, uint32_t flags,
                                       uint32_t* replyValue, uint32_t* replyByte, int* logged, char* eventsInfo,
                                       void** handle) {
  const bool serverPath = !hq::isLocalServer(server) && IsNylServer(server);
  return compile(server, command, eventsName, flags, replyValue, replyByte, logged, eventsInfo, handle, serverPath);
}

namespace {

// The syntax check once its block is delivered; `work` is the request and
// reply buffer, at least the statement's length + 14 and the result's
// capacity.
int16_t syntaxCheck(const char* server, uint32_t flags, const SyntaxStatement& statement, SyntaxResult& result,
                    QRECB* block, std::vector<unsigned char>& work) {
  hq::Request* request = hq::findRequest(block);
  result.messageLength = 0;
  if (hq::isLocalServer(server)) return QRERC_PROG_ERR;  // the check needs a host
  if (const int16_t rc = hq::prepareServer(*request, server, static_cast<uint8_t>(flags), false)) return rc;
  const ServerXcb* connection = hq::connectionOf(block);
  // The statement in the host's code page may grow by shift characters.
  const std::string text =
      toHostText(std::string_view(statement.text ? statement.text : "", statement.length), connection);
  if (text.size() > 0xFFFF) return QRERC_BUFFER_SMALL;
  if (text.size() + kSyntaxExtra > work.size() &&
      !hq::allocate(work, text.size() + kSyntaxExtra, kSyntaxWorkText))
    return QRERC_MEMORY_STORAGE;
  unsigned char* p = work.data();
  p += QrePutU2Pair(p, hqwire::kGroupCommands, hqwire::kSyntaxCheck);
  putU4BigEndian(flags, p);
  p += 4;
  *p++ = 1;
  putU2BigEndian(static_cast<uint16_t>(text.size()), p);
  std::memcpy(p + 2, text.data(), text.size());
  p += 2 + text.size();
  if (const int16_t rc = hq::sendMessage(*request, work.data(), int(p - work.data()), true)) return rc;
  const uint16_t capacity = static_cast<uint16_t>(std::min<std::size_t>(work.size(), 0xFFFF));
  const int16_t rc = hq::readReply(*request, work.data(), capacity);
  if (rc != QRERC_SYN_ERR) return rc;
  const std::size_t length = getU2BigEndian(work.data() + hqwire::kReplyBody);
  result.messageLength = static_cast<uint16_t>(length);
  if (length == 0 || !result.buffer || result.capacity == 0) return rc;
  const std::size_t taken =
      std::min({length, std::size_t(result.capacity), std::size_t(capacity - hqwire::kReplyBody - 2)});
  // The message through the translation routine; one it cannot take (a
  // host code page it does not know, a double-byte run it cannot read) is
  // delivered as the code page tables read it, and the answer says so.
  const char* source = reinterpret_cast<const char*>(work.data() + hqwire::kReplyBody + 2);
  std::string message(3 * taken + 2, '\0');  // room for the double-byte runs' markers
  uint16_t translatedLength = static_cast<uint16_t>(std::min<std::size_t>(message.size(), 0xFFFF));
  // The routine's lengths are 16-bit signed: a longer message is not one it takes.
  const int16_t translated =
      taken > 0x7FFF ? int16_t{QRERC_HARD_XLATE_ERR}
                     : QreXlate(1, source, message.data(), static_cast<int16_t>(taken), &translatedLength, connection);
  if (translated == 0) message.resize(translatedLength);
  else message = fromHostText(std::string_view(source, taken), connection);
  const std::size_t kept = std::min<std::size_t>(message.size(), result.capacity);
  std::memcpy(result.buffer, message.data(), kept);
  if (kept < result.capacity) result.buffer[kept] = '\0';
  return translated != 0 ? int16_t{QRERC_SOFT_XLATE_ERR} : rc;
}

}  // namespace

extern "C" int16_t QreOpenSyntaxCheck(const char* server, uint32_t flags, const SyntaxStatement* statement,
                                      SyntaxResult* result, void** handle) {
  if (!statement || !result || !handle || (statement->length && !statement->text)) return QRERC_PROG_ERR;
  const std::size_t workSize = std::size_t(statement->length) + kSyntaxExtra;
  if (workSize > kSyntaxWorkMax) return QRERC_BUFFER_SMALL;
  QRECB* block = hq::newRequest(kQreOpenSyntax, flags, server, nullptr, "QreOpen");
  *handle = block;
  if (!block) return QRERC_MEMORY_STORAGE;
  // Without its work buffer the request ends at once: the block goes too.
  std::vector<unsigned char> work;
  if (!hq::allocate(work, std::max(workSize, std::size_t(result->capacity)), kSyntaxWorkText)) {
    hq::endRequest(block);
    *handle = nullptr;
    return QRERC_MEMORY_STORAGE;
  }
  // The texts' translations need memory too: running out there fails the
  // request, never the caller.
  try {
    return syntaxCheck(server, flags, *statement, *result, block, work);
  } catch (const std::bad_alloc&) {
    return QRERC_MEMORY_STORAGE;
  }
}
