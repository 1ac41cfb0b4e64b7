// Helpers of the data-stream tests: composing an item into bytes, reading a
// reply from bytes, and a per-test configuration folder for the error log.
#pragma once

#include "comm/recordlink/items/dsitem.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "platform/testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rltest {

inline std::string composed(DsItem& item) {
  std::string out(item.getLength(), '\0');
  U4 offset = 0;
  item.compose(reinterpret_cast<unsigned char*>(out.data()), offset);
  EXPECT_EQ(offset, out.size());
  return out;
}

inline std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Bytes from hex text ("00 0F D0 01").
inline std::string unhex(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    i += 2;
  }
  return out;
}

// A server name the protocol table knows as a TCP/IP server.
inline const char* tcpServer() {
  DdmGlobal::protocolMgr().setNetworkProtocol("RLTEST", "*TCP");
  return "RLTEST";
}

// A per-test configuration folder; the error log lands in it.
class LogFixture : public ::testing::Test {
protected:
  std::string logText() const { return testsupport::readFile(DdmGlobal::errorLog().fileName()); }
  testsupport::UserDirs dirs_{"recordlink"};
};

}  // namespace rltest
