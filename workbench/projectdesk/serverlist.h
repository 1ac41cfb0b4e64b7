// The host servers a project can name, as the host request layer lists
// them, and the project's own server.
#pragma once

#include <string>
#include <vector>

#include "workbench/projectdesk/projectmodel.h"

// Messages of the workbench message library about the project's server.
constexpr unsigned long kMessageNoServer = 1159;
constexpr unsigned long kMessageUnknownServer = 1160;
// The server a request goes to when none is named and none is known.
constexpr const char* kFallbackServer = "CENDRIX";

struct ServerNames {
  std::vector<std::string> names;  // "LOCAL" first, then the servers
  std::string defaultServer;       // the first server after "LOCAL"
  bool contains(const std::string& name) const;

  // The servers the host request layer knows now (active and daemon ones).
  static ServerNames current();
};

// The project's server from its SERVER option ("<NAME>", "<>" for none):
// the list's default server when none is named. 1 when it is a known
// server; otherwise 0 and `message` tells which message applies, and an
// empty server becomes "CENDRIX".
int projectServer(const ProjectOptions& options, const ServerNames& servers, IString& server,
                  unsigned long& message);

// The server a listing asks: `server` as its item names it, the default
// server when it names none. 0 when it is neither "LOCAL" nor a known
// server and the cache does not serve the list; `message` then tells
// which message applies. With the cache an empty server is "CENDRIX".
int resolveListServer(std::string& server, bool useCache, const ServerNames& servers, unsigned long& message);
