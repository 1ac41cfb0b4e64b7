// A designer instance as the loaded-files list sees it, for the tests that
// need a second process: "frame FILE" registers a frame with FILE open,
// answers "SHOWN" when asked to come to the front and leaves the list when
// asked to close (event 0x701); "holdlock" takes the list's lock and keeps it
// until it is killed.
#include <cstdio>
#include <string>

#include "forms/formshell/loadedfiles.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/win/process.h"

namespace {
constexpr unsigned long kCloseEvent = 0x701;

struct PeerHandler : IHandler {
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == LumoLoadedFiles::showFrameEvent) {
      std::printf("SHOWN\n");
      std::fflush(stdout);
      return true;
    }
    if (event.eventId() == kCloseEvent) {
      IApplication::current().exit(0);
      return true;
    }
    return false;
  }
};
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string mode = argv[1];
  if (mode == "holdlock") {
    plat::Mutex mutex = plat::Mutex::create(LumoLoadedFiles::mutexName);
    mutex.lock();
    std::printf("LOCKED\n");
    std::fflush(stdout);
    for (;;) plat::sleep(plat::Timeout(1000));
  }
  if (mode != "frame" || argc < 3) return 2;
  IApplication::current().setArgs(argc, argv);
  IFrameWindow frame(IString("peer"), 0x1000);
  PeerHandler handler;
  handler.handleEventsFor(&frame);
  {
    LumoLoadedFiles list(frame.handle());
    list.setOwnFile(argv[2]);
    std::printf("READY %u\n", static_cast<unsigned>(frame.handle().asUnsigned()));
    std::fflush(stdout);
    IApplication::current().run();
  }
  std::printf("LEFT\n");
  std::fflush(stdout);
  handler.stopHandlingEventsFor(&frame);
  return 0;
}
