// Helper program for the cross-process tests of shared memory, mutexes and
// events. It reports each step as a line on standard output.
//   create <name> <size> <text>  create the block, write text, print
//                                "created"/"existed", then hold until killed
//                                or standard input ends
//   read <name>                  print the block's text, or "missing"
//   lock <mutex>                 take the mutex, print "locked", then hold
//   wait <event> <ms>            print "waiting", wait; exit 0 when
//                                signalled, 1 on time-out
//   set <event>                  set the event
//   leave <name> <folder>        make a block, a mutex and an event of the
//                                name and a temporary file and folder in
//                                the folder, never destroyed; print "made",
//                                then hold (or end at once when standard
//                                input ends, without closing them)
#include "platform/win/cleanup.h"
#include "platform/win/sharedmemory.h"
#include "platform/win/sync.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void say(const char* text) {
  std::printf("%s\n", text);
  std::fflush(stdout);
}

// Keeps the process (and what it holds) alive until the test ends it.
void hold() {
  char c;
  while (::read(0, &c, 1) > 0) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string cmd = argv[1];
  const std::string name = argv[2];
  try {
    if (cmd == "create" && argc == 5) {
      auto block = plat::SharedMemory::create(name, std::strtoul(argv[3], nullptr, 10));
      std::strncpy(static_cast<char*>(block.data()), argv[4], block.size() - 1);
      say(block.alreadyExisted() ? "existed" : "created");
      hold();
    } else if (cmd == "read") {
      auto block = plat::SharedMemory::open(name);
      if (!block) {
        say("missing");
      } else {
        std::string text(static_cast<const char*>(block->data()),
                         strnlen(static_cast<const char*>(block->data()), block->size()));
        say(text.c_str());
      }
    } else if (cmd == "lock") {
      auto mutex = plat::Mutex::create(name);
      mutex.lock();
      say("locked");
      hold();
    } else if (cmd == "wait" && argc == 4) {
      auto event = plat::Event::open(name);
      if (!event) return 3;
      say("waiting");
      return event->wait(plat::Timeout(std::atoi(argv[3]))) == plat::WaitResult::Signaled ? 0 : 1;
    } else if (cmd == "leave" && argc == 4) {
      // Held to the end and never destroyed, as a program's frame may be.
      static void* kept[] = {
          new plat::SharedMemory(plat::SharedMemory::create(name, 64)),
          new plat::Mutex(plat::Mutex::create(name)),
          new plat::Event(plat::Event::create(name, true)),
          new plat::Temporary(plat::Temporary::make(argv[3], "TMP", plat::Temporary::Kind::File)),
          new plat::Temporary(plat::Temporary::make(argv[3], "work", plat::Temporary::Kind::Folder)),
      };
      (void)kept;
      say("made");
      hold();
    } else if (cmd == "set") {
      auto event = plat::Event::open(name);
      if (!event) return 3;
      event->set();
    } else {
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 4;
  }
  return 0;
}
