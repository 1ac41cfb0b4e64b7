#include "comm/recordlink/link/protocolmanager.h"

#include "comm/recordlink/link/ddmglobal.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/recordlink.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

void ServerProtocolManager::setNetworkProtocol(const std::string& serverName, const std::string& protocol) {
  std::string upper = protocol;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  int type = kSna;
  bool valid = true;
  if (upper == "*TCP") {
    type = kTcp;
  } else if (upper != "*SNA") {
    valid = false;
    reportError("Invalid parameter \"" + protocol + "\" for NETWORK_PROTOCOL keyword, *SNA is assumed.");
  }
  const std::lock_guard<std::mutex> hold(lock_);
  if (valid) lastNetworkType_ = type;
  table_[serverName] = type;
}

int ServerProtocolManager::getNetworkType(const std::string& serverName) const {
  const std::lock_guard<std::mutex> hold(lock_);
  const auto it = table_.find(serverName);
  return it == table_.end() ? kSna : it->second;
}

int ServerProtocolManager::lastNetworkType() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return lastNetworkType_;
}

namespace DdmGlobal {
ServerProtocolManager& protocolMgr() {
  static ServerProtocolManager* const manager = adopted(Singleton::protocolMgr, new ServerProtocolManager);
  return *manager;
}
}  // namespace DdmGlobal

extern "C" int HVNC_Set_Server_Protocol(const char* server, const char* protocol) {
  try {
    HVNC_Set_Network_Type(server, protocol);
    return 0;
  } catch (...) {
    return 20;
  }
}

extern "C" void HVNC_Set_Network_Type(const char* server, const char* protocol) {
  DdmGlobal::protocolMgr().setNetworkProtocol(server ? server : "", protocol ? protocol : "");
}

extern "C" int HVNC_Get_Network_Type(const char* server) {
  return DdmGlobal::protocolMgr().getNetworkType(server ? server : "");
}

std::string HVNC_Get_TCP_Server_List() {
  std::ifstream table(sharedFilePath(kServerTableName));
  std::string list;
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    word = word.substr(0, word.find('#'));
    if (word.empty()) continue;
    if (!list.empty()) list += ' ';
    list += word;
    DdmGlobal::protocolMgr().setNetworkProtocol(word, "*TCP");
  }
  return list;
}
