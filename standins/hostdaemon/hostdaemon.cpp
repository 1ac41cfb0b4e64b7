// hostdaemon: the communication daemon stand-in. One process per user
// session: it publishes its window's handle in the named memory
// "/SHAREMEM/MerrowDaemon/Unique", signals "DAEMON.COMM.INIT", and serves
// the window events that the host request layer sends over the message bus:
// connect a server (sign-on at the host's sign-on server), carry a request
// to the host programs, take an upload block, end a connection, answer the
// job's current library. Replies go into the client's transfer space or into
// a host user space; the event "<server>.NYLSYNC" is set when one is in place.
#include "standins/hostdaemon/daemonjobs.h"

#include "comm/hostquery/daemonlink.h"
#include "comm/hostquery/hostquery.h"

#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/win/process.h"
#include "platform/win/programoptions.h"
#include "platform/win/sharedmemory.h"
#include "platform/win/sync.h"
#include "platform/win/trace.h"

#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class DaemonHandler : public IHandler {
public:
  explicit DaemonHandler(hostdaemon::Daemon& daemon) : daemon_(daemon) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    const auto thread = static_cast<uint32_t>(event.parameter1().asUnsignedLong());
    switch (event.eventId()) {
      case daemonlink::kEventRefresh: break;  // the daemon keeps no server order of its own
      case daemonlink::kEventConnect: daemon_.connect(thread); break;
      case daemonlink::kEventRequest: daemon_.request(thread); break;
      case daemonlink::kEventUpload: daemon_.upload(thread); break;
      case daemonlink::kEventDisconnect: daemon_.disconnect(thread); break;
      case daemonlink::kEventCurrentLibrary: daemon_.currentLibrary(thread); break;
      default: return false;
    }
    event.setResult(0ul);
    return true;
  }

private:
  hostdaemon::Daemon& daemon_;
};

const char kUsage[] =
    "usage: hostdaemon [/exit]\n"
    "       hostdaemon -h | --help | --version\n"
    "The communication daemon of the host request layer. The request layer starts it\n"
    "when its named memory is missing, and with /exit to end the daemon that runs;\n"
    "it is not started by hand.\n"
    "exit status: 0 ended, 1 it could not start, 2 a wrong command line\n";
const plat::ProgramUsage kProgram{"hostdaemon", kUsage};

}  // namespace

int main(int argc, char** argv) {
  // The request layer starts the daemon bare, and with "/exit" to end the
  // one that runs (before a restart). Anything else is a person asking what
  // it is, or a mistake.
  if (argc == 2 && (std::strcmp(argv[1], "/exit") == 0 || std::strcmp(argv[1], "-exit") == 0)) {
    if (std::optional<plat::SharedMemory> presence = plat::SharedMemory::open(kNylDaemonMemory)) {
      const uint32_t pid = daemonlink::word(static_cast<const unsigned char*>(presence->data()), 4);
      if (pid != 0 && pid != plat::currentProcessId()) ::kill(static_cast<pid_t>(pid), SIGTERM);
    }
    return 0;
  }
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  if (argc > 1) {
    const std::string arg = argv[1];
    if (arg != "-?" && arg != "/?") return plat::badCommandLine(kProgram, "unknown argument " + arg);
    std::fputs(kUsage, stdout);
    return 0;
  }
  // The daemon shows nothing; its window only receives events.
  if (!plat::getEnv("QT_QPA_PLATFORM")) plat::setEnv("QT_QPA_PLATFORM", "offscreen");
  try {
    IApplication::current().setArgs(argc, argv);
    IFrameWindow window(IString("hostdaemon"), 1, IFrameWindow::titleBar);
    hostdaemon::Daemon daemon;
    DaemonHandler handler(daemon);
    handler.handleEventsFor(&window);
    IMessageBus::registerWindow(window);

    // One daemon per session: a second one finds the presence block live and
    // leaves. The block's head names its creator (handle, process id) as the
    // named-memory allocator lays it out; the text behind it starts with the
    // window's handle.
    const std::string text = std::to_string(window.handle().asUnsigned()) + " hostdaemon";
    plat::SharedMemory presence =
        plat::SharedMemory::create(kNylDaemonMemory, 8 + 64, [&](void* data, std::size_t) {
          auto* head = static_cast<unsigned char*>(data);
          daemonlink::setWord(head, 0, 1);
          daemonlink::setWord(head, 4, plat::currentProcessId());
          std::memcpy(head + 8, text.c_str(), text.size() + 1);
        });
    if (presence.alreadyExisted()) return 0;
    if (std::optional<plat::Event> ready = plat::Event::open("DAEMON.COMM.INIT")) ready->set();
    IApplication::current().run();
    return 0;
  } catch (const std::exception& e) {
    plat::trace(std::string("hostdaemon: ") + e.what());
    return 1;
  }
}
