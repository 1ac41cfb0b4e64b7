// The other process of the channel tests.
//
//   channelpeer serve NAME   creates the channel and answers requests until a
//                            Shutdown; prints "ready", then "served RC"
//   channelpeer hold NAME    opens the channel as client, prints "open RC",
//                            and holds it until its standard input ends; an
//                            input line "ping" makes a Ping, "slow" prints
//                            "sending" and makes the Request "SLOW"
//
// The server echoes a Request ("SLOW" after half a second), and answers
// "RPLYnnn" with reply nnn, "STATS" with the number of stream bytes written so
// far, "NOANSWER" not at all, and "REFUSESHUT" by refusing the next Shutdown. Written stream bytes come back
// on Read, up to the client's maximum, with More while some remain.
#include "comm/linkpipe/linkpipe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

namespace {

std::string stream;
std::size_t delivered = 0;
long long written = 0;
bool refuseShutdown = false;

int answer(IpcChannel*, unsigned char* data, std::int32_t* size, std::int32_t* state) {
  const std::string text(reinterpret_cast<const char*>(data), static_cast<std::size_t>(*size));
  switch (*state) {
    case IpcReqRequest:
      if (text == "NOANSWER") return 0;
      if (text == "SLOW") std::this_thread::sleep_for(std::chrono::milliseconds(500));
      if (text == "REFUSESHUT") refuseShutdown = true;
      if (text == "STATS") {
        const std::string count = std::to_string(written);
        std::memcpy(data, count.data(), count.size());
        *size = static_cast<std::int32_t>(count.size());
      }
      *state = text.rfind("RPLY", 0) == 0 ? std::atoi(text.c_str() + 4) : IpcReplyNone;
      return 1;
    case IpcReqShutdown:
      if (!refuseShutdown) return 0;
      refuseShutdown = false;
      *state = IpcReplyError;
      return 1;
    case IpcReqWrite:
    case IpcReqWriteDone:
      stream += text;
      written += *size;
      *state = IpcReplyDone;
      return 1;
    case IpcReqRead: {
      const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(*size), stream.size() - delivered);
      std::memcpy(data, stream.data() + delivered, n);
      delivered += n;
      *size = static_cast<std::int32_t>(n);
      *state = delivered < stream.size() ? IpcReplyMore : IpcReplyDone;
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string mode = argv[1];
  int rc = 0;
  if (mode == "serve") {
    IpcChannel* h = IpcOpen(argv[2], IpcRoleServer, &rc);
    std::cout << "ready " << rc << std::endl;
    if (!h) return 1;
    rc = IpcServe(h, answer);
    IpcClose(h);
    std::cout << "served " << rc << std::endl;
    return 0;
  }
  if (mode == "hold") {
    IpcChannel* h = IpcOpen(argv[2], IpcRoleClient, &rc);
    std::cout << "open " << rc << std::endl;
    // "ping" makes one transaction; the end of the input closes the channel.
    std::string line;
    while (std::getline(std::cin, line)) {
      if (line == "ping" && h) std::cout << "ping " << IpcPing(h) << std::endl;
      if (line == "slow" && h) {
        std::cout << "sending" << std::endl;
        char slow[] = "SLOW";
        std::int32_t length = 4, reply = 0;
        std::cout << "slow " << IpcRequest(h, slow, &length, &reply) << std::endl;
      }
    }
    if (h) IpcClose(h);
    return 0;
  }
  return 2;
}
