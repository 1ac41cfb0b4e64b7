// The stand-in host's central server: the seed exchange, the sign-on with
// a password substitute (user ID and password in CCSID 1047), its
// attributes, and the single-byte conversion table of a pair of CCSIDs (the
// identity table sent, each byte taken from the first CCSID to the second).
// A wrong password or a malformed request is refused as the host refuses it.
#pragma once

#include <atomic>
#include <map>
#include <string>

#include "standins/host/wire.h"
#include "platform/win/exports.h"

namespace hostsim {

class PLAT_TEST_EXPORT CentralServer : public LoopbackServer {
public:
  explicit CentralServer(const std::map<std::string, std::string>& users, std::uint16_t port = 0);
  ~CentralServer() override;

  int signons() const { return signons_; }
  int tables() const { return tables_; }

private:
  void converse(int fd) override;

  std::atomic<int> signons_{0};
  std::atomic<int> tables_{0};
};

}  // namespace hostsim
