// A second process for the tests of the store and the registration: it loads
// the libraries, does what its arguments say and prints the answers, one a
// line. "hold" keeps it running until its standard input ends.
#include "comm/linkconfig/linkconfig.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/linkpipe/ipcglobal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string command = argv[i];
    if (command == "register" && i + 2 < argc) {
      ServerXcb block{};
      setXcbWord(block, xcb::kPathFlag, static_cast<uint32_t>(std::atoi(argv[i + 2])));
      std::cout << SMSDLGregister(argv[i + 1], "TEST", block.bytes) << std::endl;
      i += 2;
    } else if (command == "active" && i + 1 < argc) {
      std::cout << (SMSDLGactive(argv[++i]) ? 1 : 0) << std::endl;
    } else if (command == "set-port" && i + 1 < argc) {
      std::cout << ccSetTCPPort(std::atoi(argv[++i])) << std::endl;
    } else if (command == "get-port") {
      int32_t port = -1;
      ccGetTCPPort(&port);
      std::cout << port << std::endl;
    } else if (command == "initial") {
      int32_t sound = -1;
      char setting[12] = {};
      ccGetStartupSound(&sound);
      ccGetDefaultServerSetting(setting, sizeof setting);
      std::cout << sound << " " << setting << " " << ccGetBumpSTRMERROWServers() << " "
                << ccGetCMTSetting() << std::endl;
    } else if (command == "hold") {
      std::cout << "holding" << std::endl;
      std::string line;
      while (std::getline(std::cin, line)) {
      }
    }
  }
  return 0;
}
