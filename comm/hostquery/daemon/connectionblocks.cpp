// The request functions' access to a server's connection block in the
// active-server table.
#include "comm/hostquery/request/request.h"
#include "comm/linkpipe/ipcglobal.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

// The name as the table keeps it: cut at its first blank, upper case.
std::string normalisedName(const char* server) {
  std::string name(server);
  name.erase(std::min(name.find(' '), name.size()));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

extern "C" {

ServerXcb* QreXCB(const char* server) {
  if (hq::isLocalServer(server)) return nullptr;
  const std::string name = normalisedName(server);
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
