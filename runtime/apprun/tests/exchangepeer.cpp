// A second program of the user that talks to a running application's
// exchange server: exchangepeer APPLICATION TOPIC ITEM [VALUE] pokes VALUE
// into the item, or without VALUE prints the item's value; it prints the
// server's answer code.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/win/sharedmemory.h"
#include "runtime/apprun/exchange.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) return 2;
  IApplication::current();
  std::ifstream topic(apprun::exchangeTopicFile(argv[1], argv[2]));
  unsigned long handle = 0;
  if (!(topic >> handle)) return 3;
  auto block = plat::SharedMemory::create(apprun::exchangeBlockName(::getpid()), apprun::kExchangeBlockSize);
  char* bytes = static_cast<char*>(block.data());
  std::strcpy(bytes, argv[3]);
  if (argc == 5) std::strcpy(bytes + std::strlen(argv[3]) + 1, argv[4]);
  const unsigned long event = argc == 5 ? apprun::kExchangePokeEvent : apprun::kExchangeRequestEvent;
  const long rc = IWindowHandle(static_cast<IWindowHandle::Value>(handle)).sendEvent(event, ::getpid()).asLong();
  if (argc == 4 && rc == 0) std::printf("%s\n", bytes + apprun::kExchangeReplyOffset);
  std::printf("%ld\n", rc);
  return 0;
}
