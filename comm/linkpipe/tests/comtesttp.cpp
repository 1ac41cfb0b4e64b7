// A transaction program over the conversation layer, for its tests. The
// scenario is the first argument; what the program learns goes to the file
// named by $COMTEST_OUT, one line each.
//
//   pieces   receives up to the host's turn, sends 65,520 bytes with the
//            turn, receives again, sends 0 bytes with the turn, then reads
//            one long record in single receives and sends their lengths
//   abend    receives the turn, waits until the host has ended abnormally,
//            and tries to send
#include "comm/linkpipe/comlayer.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

void note(const std::string& line) {
  if (const char* out = std::getenv("COMTEST_OUT")) std::ofstream(out, std::ios::app) << line << "\n";
}

std::string failure(ComConnection* c) {
  char text[kComFailureTextSize];
  ComGetError(c, text);
  return text;
}

}  // namespace

extern "C" int COMTESTMAIN(int argc, char** argv) {
  if (argc < 2 || ComInitialize() != ComRcOk) return 1;
  int rc = 0;
  ComConnection* c = ComOpenConnection(kComOpenAccept, &rc);
  if (!c) return 1;
  char lu[kComNameSize + 1];
  ComGetPartnerLU(c, lu);
  note(std::string("partner ") + lu);
  ComGetLocalLU(c, lu);
  note(std::string("local ") + lu);
  std::vector<char> buffer(70000);
  const std::string scenario = argv[1];
  std::int32_t length = static_cast<std::int32_t>(buffer.size());
  rc = ComReceiveData(c, buffer.data(), &length);
  note("received " + std::to_string(rc) + " " + std::string(buffer.data(), length));
  if (scenario == "pieces") {
    const std::vector<char> big(65520, 'x');
    note("sent " + std::to_string(ComSendData(c, big.data(), 65520, 1)));
    length = static_cast<std::int32_t>(buffer.size());
    ComReceiveData(c, buffer.data(), &length);
    note("sent " + std::to_string(ComSendData(c, "", 0, 1)));
    ComSetReceiveWhole(c, 0);
    std::string lengths;
    do {
      length = static_cast<std::int32_t>(buffer.size());
      if (ComReceiveData(c, buffer.data(), &length) != ComRcOk) break;
      lengths += (lengths.empty() ? "" : ",") + std::to_string(length);
    } while (!c->turnReceived);
    ComSendData(c, lengths.data(), static_cast<std::int32_t>(lengths.size()), 1);
    length = static_cast<std::int32_t>(buffer.size());
    rc = ComReceiveData(c, buffer.data(), &length);
    note("receive " + std::to_string(rc) + " " + failure(c));
  } else if (scenario == "abend") {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    rc = ComSendData(c, "LATE", 4, 1);
    note("send " + std::to_string(rc) + " " + failure(c));
  }
  ComCloseConnection(c, kComCloseDeallocate);
  ComTerminate();
  return 0;
}
