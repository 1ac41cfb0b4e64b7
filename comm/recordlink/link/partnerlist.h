// The APPC partner systems that the workstation's SNA node knows, asked of
// the node's network operations library (starting the node when it is not
// running), or of the terminal emulator's configuration when there is no
// node library. Every partner found is recorded as an SNA server.
#pragma once

#include <mutex>
#include <string>
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT PartnerList {
public:
  // The partner names separated by single blanks, in the node's order. The
  // first call computes the list (also when that fails) and every later one
  // returns it. With `showMessages`, a query that failed, or that found no
  // partner in three attempts, ends with a message box naming the node's
  // return code (only where a box can be shown). Never throws.
  std::string query(bool showMessages);

private:
  std::string queryNode(bool showMessages, bool& nodeLibraryFound);
  std::string queryEmulator();
  void add(const std::string& name);

  std::mutex lock_;
  bool computed_ = false;
  std::string list_;
};

namespace DdmGlobal {
PartnerList& partnerList();
}

// Run before the first SNA conversation of a process: makes sure the SNA node
// is there (starting it when it is not), with messages; the list it answers
// is not needed there.
std::string checkSnaNode();
