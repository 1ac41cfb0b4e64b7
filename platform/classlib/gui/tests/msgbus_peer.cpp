// The other process of the message bus tests.
//   msgbus_peer client <block>   posts 5008, 5009, 5010 and sends 15015 to the
//                                window whose handle the block holds; exit 0
//                                when the send answered twice its parameter
//   msgbus_peer server <block>   registers a window that doubles what it is
//                                sent, publishes its handle, says "ready", runs
//   msgbus_peer hang <block>     as server, but its GUI thread stops answering
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/win/sharedmemory.h"

namespace {

uint32_t readHandle(const plat::SharedMemory& block) {
  const auto* p = static_cast<const unsigned char*>(block.data());
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Answers twice the first parameter; event 9000 first sends event 9001 back
// to the window whose handle is its first parameter and answers that answer + 1.
struct Doubler : IHandler {
  bool dispatchHandlerEvent(IEvent& e) override {
    if (e.eventId() < IMessageId::user) return false;
    if (e.eventId() == 9000) {
      const IWindowHandle caller(uint32_t(e.parameter1().asUnsignedLong()));
      e.setResult(caller.sendEvent(9001).asUnsignedLong() + 1);
      return true;
    }
    e.setResult(e.parameter1().asUnsignedLong() * 2);
    return true;
  }
};

int client(const std::string& name) {
  auto block = plat::SharedMemory::open(name);
  if (!block) return 2;
  const IWindowHandle target(readHandle(*block));
  if (!target.isWindow()) return 4;
  for (unsigned long i = 0; i < 3; ++i)
    if (!target.postEvent(5008 + i, i + 1, 100 + i)) return 5;
  const unsigned long answer = target.sendEvent(15015, 20, 0).asUnsignedLong();
  std::printf("answer %lu\n", answer);
  return answer == 40 ? 0 : 3;
}

int server(const std::string& name, bool hang) {
  IFrameWindow frame(IString("bus peer"), 1);
  Doubler doubler;
  doubler.handleEventsFor(&frame);
  IMessageBus::registerWindow(frame);
  auto block = plat::SharedMemory::create(name, 4);
  auto* p = static_cast<unsigned char*>(block.data());
  const uint32_t h = frame.handle();
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(h >> (8 * i));
  std::printf("ready\n");
  std::fflush(stdout);
  if (hang) std::this_thread::sleep_for(std::chrono::seconds(60));
  IApplication::current().dispatchEventsFor(60000);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 1;
  try {
    const std::string mode = argv[1];
    if (mode == "client") return client(argv[2]);
    if (mode == "server") return server(argv[2], false);
    if (mode == "hang") return server(argv[2], true);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 9;
  }
  return 1;
}
