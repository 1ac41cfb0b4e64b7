// A second program of the user that talks to a running application's
// exchange server: exchangepeer APPLICATION TOPIC ITEM [VALUE] pokes VALUE
// into the item, or without VALUE prints the item's value; it prints the
// server's answer code. exchangepeer APPLICATION TOPIC ITEM --watch N keeps
// a hot link on the item: it prints "linked RC", each of the next N values
// the server sends (waiting at most 30 s), then ends the link ("ended RC").
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/win/sharedmemory.h"
#include "runtime/apprun/exchange.h"

namespace {

// Prints each value the server sends and counts them.
class Updates : public IHandler {
public:
  explicit Updates(const char* block) : block_(block) {}
  int received = 0;

protected:
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != apprun::kExchangeDataEvent) return false;
    std::printf("%s\n", block_ + apprun::kExchangeReplyOffset);
    std::fflush(stdout);
    ++received;
    return true;
  }

private:
  const char* block_;
};

int watch(unsigned long server, const char* bytes, int count) {
  IWindow window(0, nullptr);
  Updates updates(bytes);
  updates.handleEventsFor(&window);
  IMessageBus::registerWindow(window);
  const IWindowHandle to(static_cast<IWindowHandle::Value>(server));
  std::printf("linked %ld\n", to.sendEvent(apprun::kExchangeBeginLinkEvent, ::getpid(),
                                           static_cast<unsigned long>(window.handle().asUnsigned())).asLong());
  std::fflush(stdout);
  IApplication::current().waitUntil([&] { return updates.received >= count; }, 30000);
  std::printf("ended %ld\n", to.sendEvent(apprun::kExchangeEndLinkEvent, ::getpid()).asLong());
  updates.stopHandlingEventsFor(&window);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5 && !(argc == 6 && std::strcmp(argv[4], "--watch") == 0)) return 2;
  IApplication::current();
  std::ifstream topic(apprun::exchangeTopicFile(argv[1], argv[2]));
  unsigned long handle = 0;
  if (!(topic >> handle)) return 3;
  auto block = plat::SharedMemory::create(apprun::exchangeBlockName(::getpid()), apprun::kExchangeBlockSize);
  char* bytes = static_cast<char*>(block.data());
  std::strcpy(bytes, argv[3]);
  if (argc == 6) return watch(handle, bytes, std::atoi(argv[5]));
  if (argc == 5) std::strcpy(bytes + std::strlen(argv[3]) + 1, argv[4]);
  const unsigned long event = argc == 5 ? apprun::kExchangePokeEvent : apprun::kExchangeRequestEvent;
  const long rc = IWindowHandle(static_cast<IWindowHandle::Value>(handle)).sendEvent(event, ::getpid()).asLong();
  if (argc == 4 && rc == 0) std::printf("%s\n", bytes + apprun::kExchangeReplyOffset);
  std::printf("%ld\n", rc);
  return 0;
}
