// The request functions' access to a server's connection block in the
// active-server table.
#include "comm/hostquery/request/request.h"
#include "comm/linkpipe/ipcglobal.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace hq {

std::string normalisedServerName(const char* server, bool cutPlx) {
  std::string name = server ? server : "";
  if (const std::size_t blank = name.find(' '); blank != std::string::npos)
    name.resize(blank);
  else if (const std::size_t plx = name.find("/PLX"); cutPlx && plx != std::string::npos)
    name.resize(plx);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace hq

extern "C" {

ServerXcb* QreXCB(const char* server) {
  if (hq::isLocalServer(server)) return nullptr;
  const std::string name = hq::normalisedServerName(server);
  if (name.size() >= sizeof(ActiveServerRecord::name)) return nullptr;
  for (ActiveServerRecord& record : actTab)
    if (record.inUse() && std::strncmp(record.name, name.c_str(), sizeof record.name) == 0)
      return &record.xcb;
  return nullptr;
}

ServerXcb* NYLXCB(const char* server) {
  NylInit(server, 0);
  ServerXcb* block = QreXCB(server);
  NylFreeXCB(block);
  return block;
}

// The block belongs to the active-server table; nothing to give back.
void NylFreeXCB(ServerXcb*) {}

}  // extern "C"
