// The request control block: its life, the texts of the return codes, the
// error log, the connection step of the channel path and the host type.
#include "comm/hostquery/request/request.h"

#include "comm/hostquery/daemon/daemonlink.h"
#include "comm/hostquery/request/local.h"
#include "comm/hostquery/request/requestitems.h"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"
#include "comm/recordlink/recordlink.h"

#include "editor/editorcore.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/library.h"
#include "platform/win/resourcelibrary.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace hq {
namespace {

std::mutex requestsLock;
std::map<const QRECB*, std::unique_ptr<Request>>& requests() {
  static std::map<const QRECB*, std::unique_ptr<Request>> table;
  return table;
}

// The entries of the connection store that tell an unknown name from an
// inactive one; the store's library is loaded by name, as it links this one.
struct StoreEntries {
  int (*validName)(char*, int) = nullptr;
  int (*hostType)(const char*, char*) = nullptr;
};
const StoreEntries& storeEntries() {
  static const StoreEntries entries = [] {
    StoreEntries e;
    try {
      plat::ModuleHandle module = plat::loadLibrary("linkdialogs");
      e.validName = reinterpret_cast<int (*)(char*, int)>(plat::procAddress(module, "SMSDLGvalidName"));
      e.hostType = reinterpret_cast<int (*)(const char*, char*)>(plat::procAddress(module, "SMSDLGhostType"));
    } catch (const std::exception&) {
    }
    return e;
  }();
  return entries;
}

bool blankText(const char* text, std::size_t size) {
  const std::size_t n = strnlen(text, size);
  return std::all_of(text, text + n, [](char c) { return c == ' '; });
}

// The server path's end of a request on a daemon server. A reply that came
// in the host user space named after the request's program leaves that
// space on the host: it is deleted and the host signed off. A request whose
// replies came in transfer spaces signs the host off. Either way the
// request's exclusive use of the server ends.
void releaseServerPath(const Request& request, ActiveServerRecord& server) {
  constexpr uint32_t kCacheRequest = 0x10;
  const QRECB& cb = request.cb;
  const std::string host = xcbText(server.xcb, xcb::kPartnerName);
  if (xcbWord(server.xcb, xcb::kStatus) == 0 && !blankText(xcbText(server.xcb, xcb::kUserId), xcb::kUserIdSize) &&
      !blankText(cb.program, sizeof cb.program) && !daemonlink::usesTransferSpace(&cb) &&
      !(cb.flags & kCacheRequest)) {
    // Capacity, bytes used and count of the message buffer.
    uint16_t messages[70] = {sizeof messages, 0, 0};
    const std::string command = "DLTUSRSPC *CURLIB/" + std::string(cb.program, sizeof cb.program);
    HVNC_Run_Host_Cmd(host.c_str(), command.c_str(), messages);
    Signoff(host.c_str());
    server.xcb.bytes[xcb::kBusy] = 0;
  }
  setXcbWord(server.xcb, xcb::kStatus, 0);
  server.xcb.bytes[xcb::kBusy] = 0;
  if (daemonlink::usesTransferSpace(&cb)) Signoff(host.c_str());
}

}  // namespace

QRECB* newRequest(uint8_t opcode, uint32_t flags, const char* server, const char* program) {
  std::unique_ptr<Request> request(new (std::nothrow) Request);
  if (!request) return nullptr;
  std::memset(&request->cb, 0, sizeof request->cb);
  request->cb.opcode = opcode;
  request->cb.flags = flags;
  if (server && !isLocalServer(server))
    std::strncpy(request->cb.serverName, server, sizeof request->cb.serverName - 1);
  if (program) {
    std::memset(request->cb.program, ' ', sizeof request->cb.program);
    std::memcpy(request->cb.program, program, strnlen(program, sizeof request->cb.program));
  }
  QRECB* block = &request->cb;
  const std::lock_guard<std::mutex> hold(requestsLock);
  try {
    requests()[block] = std::move(request);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return block;
}

QRECB* newRequest(uint8_t opcode, uint32_t flags, const char* server, const char* program, const char* caller) {
  QRECB* block = newRequest(opcode, flags, server, program);
  if (!block) logError(std::string(caller) + ": Allocate QRECB");
  return block;
}

bool allocate(std::vector<unsigned char>& buffer, std::size_t size, const std::string& what) {
  try {
    buffer.assign(size, 0);
    return true;
  } catch (const std::bad_alloc&) {
    std::vector<unsigned char>().swap(buffer);
    logError(what);
    return false;
  }
}

Request* findRequest(const void* handle) {
  if (!handle) return nullptr;
  const std::lock_guard<std::mutex> hold(requestsLock);
  auto it = requests().find(static_cast<const QRECB*>(handle));
  return it == requests().end() ? nullptr : it->second.get();
}

void endRequest(QRECB* block) {
  std::unique_ptr<Request> request;
  {
    const std::lock_guard<std::mutex> hold(requestsLock);
    auto it = requests().find(block);
    if (it == requests().end()) return;
    request = std::move(it->second);
    requests().erase(it);
  }
  ActiveServerRecord* server = activeServer(request->cb.serverName);
  if (server && xcbWord(server->xcb, xcb::kPathFlag) != 0) releaseServerPath(*request, *server);
  if (request->daemon) NylReleaseLinkBuffers(&request->cb);
  if (request->channel) IpcClose(request->channel);
  if (request->localOutput) request->localOutput.reset();  // the earlier file stays
  else if (request->localStream) std::fclose(request->localStream);
  request->localStream = nullptr;
  if (request->cacheFill) {
    // A list fill that did not reach the end of the answer is dropped; a
    // query's cache keeps the entries delivered, the open's first.
    const uint8_t opcode = request->cb.opcode;
    endCacheFill(*request, opcode == kQreFieldQuery || opcode == kQreFileQuery);
  } else if (request->cacheFile) {
    std::fclose(request->cacheFile);
  }
  if (request->localCopy) {
    if (request->cb.fillCache && request->cb.opcode == kQreOpenMember) {
      // The cache copy of a member takes the entry file's place only when
      // the member was read to its end and the copy was stored whole.
      const int16_t closed = closeLocalOutput(request->localCopy, nullptr);
      const std::string filled = std::string(request->cb.localFile) + ".fill";
      if (closed != 0 || !request->copyComplete || std::rename(filled.c_str(), request->cb.localFile) != 0)
        std::remove(filled.c_str());
      else
        QreCacheCtlUpdate();
    }
    endRequest(request->localCopy);
  }
  if (request->editContext && (request->cb.flags & 0x20) && (request->cb.flags & 0x8000))
    EditUnlockEdit(request->editContext.get(), 1);
}

bool startCacheFill(Request& request) {
  auto fill = std::make_unique<plat::ReplacingFile>(request.cb.localFile);
  if (!fill->isOpen()) return false;
  request.cacheFile = fill->stream();
  request.cacheFill = std::move(fill);
  request.cb.cacheFile = 1;
  return true;
}

bool endCacheFill(Request& request, bool keep) {
  if (!request.cacheFill) return !keep;
  const bool kept = keep && request.cacheFill->commit();
  request.cacheFill.reset();  // a fill not committed is discarded
  request.cacheFile = nullptr;
  if (kept) QreCacheCtlUpdate();
  return kept || !keep;
}

bool isLocalServer(const char* server) {
  return !server || !*server || std::strcmp(server, "LOCAL") == 0 ||
         std::strcmp(server, "local") == 0;
}

ActiveServerRecord* activeServer(const char* server) { return activeServerRecord(server); }

ServerXcb* connectionOf(const QRECB* block) {
  ActiveServerRecord* r = block ? activeServer(block->serverName) : nullptr;
  return r ? &r->xcb : nullptr;
}

int16_t connectServer(const char* server, uint8_t options, IpcChannel** channel) {
  constexpr uint8_t kNoWait = 0x01;
  ActiveServerRecord* record = activeServer(server);
  if (!record) {
    char name[16] = {};
    std::strncpy(name, server ? server : "", sizeof name - 1);
    const StoreEntries& store = storeEntries();
    if (!store.validName || !store.validName(name, 1)) return QRERC_INACT;
    char type[64] = {};
    if (store.hostType && !store.hostType(name, type)) return QRERC_UNKNOWN_SERVER;
    return QRERC_INACT;
  }
  // The host's prerequisite objects are checked on the first use of a
  // channel-path server; the requests of the check itself skip this step.
  if (xcbWord(record->xcb, xcb::kPathFlag) == 0 && xcbWord(record->xcb, xcb::kCheckDone) == 0 &&
      xcbWord(record->xcb, xcb::kCheckRunning) == 0) {
    setXcbWord(record->xcb, xcb::kCheckRunning, 1);
    const int16_t checked = NylCheckPTFs(record);
    setXcbWord(record->xcb, xcb::kCheckRunning, 0);
    if (checked == QRERC_CANCEL) return checked;
  }
  if (options & kNoWait) {
    std::int32_t busy = 0;
    if (IpcServerBusy(record->name, &busy) != IpcRcOk) return QRERC_SYS_ERR;
    if (busy) return QRERC_BUSY;
  }
  // A busy server is waited for, within a bound: the clients of a server
  // take turns on its channel, and one that has waited its bound is told
  // that the server is busy.
  int rc = 0;
  IpcChannel* opened = IpcOpenWithin(record->name, IpcRoleClient, kBusyServerWait, &rc);
  if (!opened) {
    if (rc == IpcRcTimedOut) return QRERC_BUSY;
    // The server ended while the request waited for it.
    if (rc == IpcRcNoSuchChannel) return QRERC_COMM_ERR;
    return QRERC_SYS_ERR;
  }
  *channel = opened;
  return 0;
}

void logError(const std::string& text) {
  // Text 2125 of the program's own resource library frames the line, its
  // "%1" standing for the request's text; without that text (no library
  // set, or no such string) the request's text stands alone.
  constexpr unsigned long kFrameText = 2125;
  std::string line;
  try {
    line = IApplication::current().userResourceLibrary().loadString(kFrameText).str();
  } catch (...) {
    line.clear();
  }
  for (std::size_t at = line.find("%1"); at != std::string::npos; at = line.find("%1", at + text.size()))
    line.replace(at, 2, text);
  if (line.empty()) line = text;
  HVNR_Log_Error_Message(line.c_str());
}

int16_t writeMessage(IpcChannel* channel, const void* data, int length, int kind) {
  std::int32_t n = length;
  std::int32_t mode = kind;
  // The channel's own codes would read as request codes (8 as
  // QRERC_RETRY, say): a write that failed is a failed conversation.
  return IpcWrite(channel, data, &n, &mode) == IpcRcOk ? int16_t{0} : int16_t{QRERC_COMM_ERR};
}

bool typeFilterMatches(const QRECB* block, std::string_view type) {
  const Request* request = findRequest(block);
  return !request || typeMatchesFilter(type, request->typeFilter);
}

}  // namespace hq

namespace {

// Return code -> text number (the text id is the number + 10,000).
struct RcText {
  int16_t code;
  uint16_t text;
};
constexpr RcText kRcTexts[] = {
    {-300, 2015}, {-200, 2027}, {0, 2009},    {1, 2010},    {2, 2011},    {5, 2014},
    {7, 2093},    {8, 2094},    {9, 2095},    {10, 2096},   {11, 2097},   {12, 2098},
    {13, 2099},   {14, 2111},   {128, 2023},  {129, 2048},  {130, 2046},  {131, 2047},
    {132, 2045},  {133, 2040},  {134, 2043},  {135, 2044},  {136, 2041},  {257, 2028},
    {258, 2029},  {259, 2030},  {260, 2013},  {261, 2042},  {262, 2104},  {286, 2057},
    {287, 2058},  {288, 2059},  {289, 2060},  {290, 2061},  {291, 2062},  {292, 2063},
    {293, 2064},  {294, 2065},  {295, 2066},  {298, 2067},  {299, 2068},  {300, 2069},
    {301, 2072},  {302, 2073},  {303, 2074},  {304, 2075},  {305, 2076},  {306, 2077},
    {307, 2078},  {308, 2079},  {309, 2080},  {310, 2070},  {311, 2071},  {312, 2085},
    {313, 2086},  {314, 2087},  {315, 2088},  {316, 2089},  {317, 2090},  {318, 2107},
    {319, 2082},  {320, 2103},  {321, 2091},  {322, 2092},  {323, 2126},  {327, 2129},
    {328, 2136},  {331, 2128},  {332, 2133},  {333, 2134},  {334, 2132},  {384, 2031},
    {385, 2032},  {386, 2033},  {387, 2034},  {388, 2012},  {389, 2039},  {390, 2131},
    {391, 2035},  {392, 2036},  {393, 2037},  {394, 2038},  {395, 2130},  {396, 2049},
    {397, 2159},  {454, 2054},  {457, 2056},  {473, 2055},  {474, 2101},  {497, 2050},
    {498, 2051},  {498, 2051},  {499, 2052},  {500, 2053},  {576, 2083},  {577, 2084},
    {578, 2100},  {640, 2138},  {641, 2139},  {642, 2140},  {643, 2141},  {644, 2142},
    {645, 2143},  {646, 2144},  {647, 2145},  {648, 2146},  {649, 2147},  {650, 2157},
    {651, 2149},  {652, 2148},  {657, 2137},  {659, 2148},  {660, 2148},  {704, 2160},
    {705, 2161},  {706, 2162},  {707, 2163},  {708, 2164},  {720, 2006},  {32668, 2021},
    {32749, 2026}, {32750, 2025}, {32751, 2102}, {32752, 2049}, {32753, 2020}, {32754, 2021},
    {32755, 2019}, {32756, 2022}, {32757, 2017}, {32758, 2016}, {32759, 2018},
};
static_assert(sizeof kRcTexts / sizeof kRcTexts[0] == 131);
constexpr uint16_t kUnknownCodeText = 2008;
using hq::kTextIdBase;

}  // namespace

uint16_t hq::rcTextNumber(int16_t code) {
  for (const RcText& entry : kRcTexts)
    if (entry.code == code) return entry.text;
  return kUnknownCodeText;
}

extern "C" int16_t QreRcText(int16_t code, char* text, uint16_t size) {
  try {
    const uint16_t number = hq::rcTextNumber(code);
    const std::string message =
        plat::ResourceLibrary("linkmessages").loadString(kTextIdBase + number);
    if (!text || size == 0) return 0;
    const std::size_t n = std::min<std::size_t>(message.size(), size - 1u);
    std::memcpy(text, message.data(), n);
    text[n] = '\0';
    return 0;
  } catch (...) {
    return QRERC_ERROR;
  }
}

extern "C" int16_t QreHostType(const char* server, char* hostType) {
  if (!hostType) return QRERC_PARM_MISSING;
  if (hq::isLocalServer(server)) {
    std::strcpy(hostType, "LOCAL");
    return 0;
  }
  ActiveServerRecord* record = hq::activeServer(server);
  if (!record) {
    IpcChannel* channel = nullptr;
    if (const int16_t rc = hq::connectServer(server, 0, &channel)) return rc;
    IpcClose(channel);
    record = hq::activeServer(server);
    if (!record) return QRERC_INACT;
  }
  std::memcpy(hostType, record->type, sizeof record->type);
  hostType[sizeof record->type - 1] = '\0';
  if (char* blank = std::strchr(hostType, ' ')) *blank = '\0';
  return 0;
}

extern "C" int16_t NylHostType(const char* server, char* hostType) {
  // The daemon is started first, so a daemon server is in the table.
  NylInit(server, 0);
  return QreHostType(server, hostType);
}
