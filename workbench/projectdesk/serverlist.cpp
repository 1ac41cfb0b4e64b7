// The server names of the host request layer.
#include "workbench/projectdesk/serverlist.h"

#include <algorithm>
#include <cstring>

#include "comm/hostquery/hostquery.h"
#include "comm/linkpipe/ipcglobal.h"

namespace {

// Daemon servers too, also those not yet connected.
constexpr uint32_t kAliasAllServers = 0x10 | 0x200;
// One entry: 8 characters and a zero byte.
constexpr size_t kAliasEntrySize = 9;

}  // namespace

bool ServerNames::contains(const std::string& name) const {
  return name == "LOCAL" || std::find(names.begin(), names.end(), name) != names.end();
}

ServerNames ServerNames::current() {
  // Room for every entry the layer can answer: the workstation and each
  // entry of its active-server table, and the closing zero.
  std::vector<char> buffer((kActiveServerCount + 1) * kAliasEntrySize + 1, '\0');
  // An empty name (not none): all servers, and no connection console is
  // offered when there are none.
  const int count = NylAlias("", kAliasAllServers, buffer.data());
  ServerNames list;
  for (int i = 0; i < count && size_t(i + 1) * kAliasEntrySize <= buffer.size(); ++i) {
    const char* entry = buffer.data() + kAliasEntrySize * size_t(i);
    std::string name(entry, strnlen(entry, 8));
    name = name.substr(0, name.find(' '));
    if (name.empty()) continue;
    list.names.push_back(name);
    if (list.names.size() == 2) list.defaultServer = name;
  }
  return list;
}

int projectServer(const ProjectOptions& options, const ServerNames& servers, IString& server,
                  unsigned long& message) {
  std::string text = options.SERVER;
  std::string name;
  if (!text.empty() && text[0] == '<') {
    const size_t close = text.find('>');
    if (close != std::string::npos) name = text.substr(1, close - 1);
  }
  if (name.empty()) name = servers.defaultServer;
  message = 0;
  if (!name.empty() && servers.contains(name)) {
    server = IString(name);
    return 1;
  }
  message = name.empty() ? kMessageNoServer : kMessageUnknownServer;
  server = IString(name.empty() ? std::string(kFallbackServer) : name);
  return 0;
}

int resolveListServer(std::string& server, bool useCache, const ServerNames& servers, unsigned long& message) {
  message = 0;
  if (server.empty()) server = servers.defaultServer;
  if (!server.empty() && (server == "LOCAL" || servers.contains(server))) return 1;
  if (!useCache) {
    message = server.empty() ? kMessageNoServer : kMessageUnknownServer;
    return 0;
  }
  if (server.empty()) server = kFallbackServer;
  return 1;
}
