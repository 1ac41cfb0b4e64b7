// The network protocol of each server: SNA (0) or TCP/IP (1).
#pragma once

#include <map>
#include <mutex>
#include <string>
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT ServerProtocolManager {
public:
  static constexpr int kSna = 0;
  static constexpr int kTcp = 1;

  // "*TCP" or "*SNA" in any case; any other text is logged and taken as SNA.
  void setNetworkProtocol(const std::string& serverName, const std::string& protocol);
  // 0 for a server never set.
  int getNetworkType(const std::string& serverName) const;
  // The type set last by a valid protocol; 1 before any.
  int lastNetworkType() const;
  int networkTypeWord() const { return lastNetworkType(); }

private:
  mutable std::mutex lock_;
  std::map<std::string, int> table_;
  int lastNetworkType_ = kTcp;
};

namespace DdmGlobal {
PLAT_TEST_EXPORT ServerProtocolManager& protocolMgr();
}
