// Helpers of the registration and store tests.
#pragma once

#include "comm/linkdialogs/linkdialogs.h"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/tests/commtest.h"

#include "platform/win/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace linktest {

// Empties the active-server table of this test's area.
inline void clearTable() {
  std::memset(&actTab[0], 0, sizeof(ActiveServerRecord) * kActiveServerCount);
  nActiveServers = 0;
  fINITactTab = 0;
}

inline ServerXcb block(uint32_t pathFlag, const char* partner = "", const char* serial = "") {
  ServerXcb b{};
  setXcbWord(b, xcb::kPathFlag, pathFlag);
  setXcbText(b, xcb::kPartnerName, xcb::kPartnerNameSize, partner);
  setXcbText(b, xcb::kSerialNumber, xcb::kSerialNumberSize, serial);
  return b;
}

inline int16_t registerServer(const char* name, uint32_t pathFlag, const char* type = "TEST") {
  const ServerXcb b = block(pathFlag);
  return SMSDLGregister(name, type, b.bytes);
}

// The names of the records in use, in table order.
inline std::vector<std::string> tableNames() {
  std::vector<std::string> names;
  for (const ActiveServerRecord& r : actTab)
    if (r.inUse()) names.emplace_back(r.name, strnlen(r.name, sizeof r.name));
  return names;
}

// The peer program, with its output read line by line within a bound.
class Peer : public commtest::Child {
public:
  explicit Peer(const std::vector<std::string>& args) : commtest::Child(LINK_PEER, args) {}
};

}  // namespace linktest
