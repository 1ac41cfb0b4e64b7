// Server names of host systems.
#include "comm/linkconfig/internal.h"
#include "comm/linkconfig/linkconfig.h"

#include "comm/linkdialogs/activetable.h"
#include "comm/linkdialogs/linkdialogs.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

using namespace linkconfig;
using linkdialogs::isDaemonPath;
using linkdialogs::partnerName;

namespace {

constexpr std::size_t kMaxServerName = 8;
constexpr const char* kReserveName = "CENDRIX";

bool allDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The first active daemon-path server of the host, or null.
ActiveServerRecord* daemonServerOf(const std::string& host) {
  if (!SMSDLGactive(nullptr)) return nullptr;
  for (ActiveServerRecord& r : actTab)
    if (r.inUse() && isDaemonPath(r) && partnerName(r) == host) return &r;
  return nullptr;
}

}  // namespace

extern "C" {

int ccIsSTRMERROWServer(const char* server, int* isTransportServer) {
  return guarded("ccIsSTRMERROWServer", [&] {
    if (isTransportServer) *isTransportServer = 0;
    const ActiveServerRecord* r = server ? SMSDLGactive(server) : nullptr;
    if (!r || isDaemonPath(*r)) return kNoSuchServer;
    if (isTransportServer) *isTransportServer = 1;
    return kSuccess;
  });
}

int ccGenMerrowServerName(const char* host, char* buffer, int length) {
  return guarded("ccGenMerrowServerName", [&] {
    std::string work;
    for (const char* p = host ? host : ""; *p; ++p)
      if (*p != ' ') work += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    const std::size_t dot = work.find('.');
    const std::size_t dotPos = dot == std::string::npos ? 0 : dot + 1;  // counted from 1
    if (length < 9) {
      logError("ccGenMerrowServerName: Buffer error, RC=1");
      return kBufferTooSmall;
    }
    if (work.empty()) {
      std::memset(buffer, 0, static_cast<std::size_t>(length));
      return kFailure;
    }
    const std::string beforeDot = dotPos ? work.substr(0, dotPos - 1) : std::string();
    std::string candidate;
    if (dotPos >= 2 && dotPos <= 9 && !allDigits(beforeDot)) {
      candidate = beforeDot;
    } else if (work.size() > kMaxServerName && !(dotPos && allDigits(beforeDot))) {
      candidate = work.substr(0, kMaxServerName);
    } else if (work.size() <= kMaxServerName || (dotPos && allDigits(beforeDot))) {
      const bool numericBeforeDot = dotPos >= 2 && dotPos <= 8 && allDigits(beforeDot);
      if (!numericBeforeDot && !std::isdigit(static_cast<unsigned char>(work[0])) &&
          work.size() <= kMaxServerName)
        candidate = work;
    }
    std::string result;
    if (!candidate.empty() && !SMSDLGactive(candidate.c_str())) {
      result = candidate;
    } else {
      for (char letter = 'A'; letter <= 'Z'; ++letter) {
        result = std::string(kReserveName) + letter;
        if (!SMSDLGactive(result.c_str())) break;
      }
    }
    std::memset(buffer, 0, 9);
    std::memcpy(buffer, result.c_str(), std::min<std::size_t>(result.size(), kMaxServerName));
    return kSuccess;
  });
}

int ccGetMerrowServerName(const char* host, char* buffer, int length) {
  return guarded("ccGetMerrowServerName", [&] {
    if (const ActiveServerRecord* r = daemonServerOf(host ? host : "")) {
      const std::string name = linkdialogs::recordName(*r);
      std::memcpy(buffer, name.c_str(), std::min<std::size_t>(name.size() + 1, std::max(length, 0)));
      return kSuccess;
    }
    ccGenMerrowServerName(host, buffer, length);
    return kNoSuchServer;
  });
}

int ccSetMerrowServerName(const char* host, const char* newName) {
  return guarded("ccSetMerrowServerName", [&] {
    const std::string name(newName ? newName : "");
    if (name.size() > kMaxServerName) {
      logError("ccSetMerrowServerName: BufferLength error, rc=1");
      return kFailure;
    }
    const std::string hostName(host ? host : "");
    ActiveServerRecord* r = daemonServerOf(hostName);
    if (!r) return kNoSuchServer;
    // The host's word in the server order becomes the new name. An order that
    // would no longer fit its field refuses the name, before anything
    // changes: the order never names a server that is gone.
    std::istringstream in(getText(kServerOrder, kServerOrderWidth));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    const auto at = std::find(words.begin(), words.end(), hostName);
    std::string order;
    if (at != words.end()) {
      std::string before, after;
      for (auto it = words.begin(); it != at; ++it) before += (before.empty() ? "" : " ") + *it;
      for (auto it = at + 1; it != words.end(); ++it) after += (after.empty() ? "" : " ") + *it;
      order = before + " " + name + " " + after;
      if (order.size() + 1 > kServerOrderWidth) {
        logError("ccSetMerrowServerName: BufferLength error, rc=1");
        return kFailure;
      }
    }
    linkdialogs::writeText(r->name, sizeof r->name, name);
    linkdialogs::writeText(r->xcb.bytes + xcb::kDaemonServerName, linkdialogs::kBlockNameWidth, name);
    if (at != words.end()) setText(kServerOrder, kServerOrderWidth, order);
    return kSuccess;
  });
}

}  // extern "C"
