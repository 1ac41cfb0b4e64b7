// hostdaemon: the communication daemon stand-in. One process per user
// session: it publishes its window's handle in the named memory
// "/SHAREMEM/MerrowDaemon/Unique", signals "DAEMON.COMM.INIT", and serves
// the window events that the host request layer sends over the message bus:
// connect a server (sign-on at the host's sign-on server), carry a request
// to the host programs, take an upload block, end a connection, answer the
// job's current library. Replies go into the client's transfer space or into
// a host user space; the event "<server>.NYLSYNC" is set when one is in place.
// It ends by itself once it has had no event for a minute (OSTRIN_DAEMON_IDLE
// seconds, when set) and no process that sent it one still runs.
#include "standins/hostdaemon/daemonjobs.h"

#include "comm/hostquery/daemon/daemonlink.h"
#include "comm/hostquery/hostquery.h"

#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/win/process.h"
#include "platform/win/programoptions.h"
#include "platform/win/sharedmemory.h"
#include "platform/win/sync.h"
#include "platform/win/trace.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kIdleLimit = std::chrono::seconds(60);

std::chrono::milliseconds idleLimit() {
  if (const std::optional<std::string> text = plat::getEnv("OSTRIN_DAEMON_IDLE")) {
    char* end = nullptr;
    const long seconds = std::strtol(text->c_str(), &end, 10);
    if (end != text->c_str() && *end == '\0' && seconds > 0) return std::chrono::seconds(seconds);
  }
  return kIdleLimit;
}

// The process a thread of this machine belongs to, 0 when it has ended.
int processOfThread(uint32_t thread) {
  std::ifstream status("/proc/" + std::to_string(thread) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Tgid:", 0) == 0) return std::atoi(line.c_str() + 5);
  return 0;
}

// Whether the process still runs (one that has ended but is not yet reaped
// does not).
bool processRuns(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  const auto close = text.rfind(')');
  if (close == std::string::npos || close + 2 >= text.size()) return false;
  const char state = text[close + 2];
  return state != 'Z' && state != 'X';
}

// The processes that sent the daemon an event, and the last time it heard
// from or of one.
class Clients {
public:
  void heard(uint32_t thread) {
    last_ = Clock::now();
    if (const int pid = thread != 0 ? processOfThread(thread) : 0; pid > 0) pids_.insert(pid);
  }
  // How long the daemon has had no event and no client that runs.
  Clock::duration idle() {
    std::erase_if(pids_, [](int pid) { return !processRuns(pid); });
    if (!pids_.empty()) last_ = Clock::now();
    return Clock::now() - last_;
  }

private:
  std::set<int> pids_;
  Clock::time_point last_ = Clock::now();
};

class DaemonHandler : public IHandler {
public:
  DaemonHandler(hostdaemon::Daemon& daemon, Clients& clients) : daemon_(daemon), clients_(clients) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    const auto thread = static_cast<uint32_t>(event.parameter1().asUnsignedLong());
    clients_.heard(thread);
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
  Clients& clients_;
};

const char kUsage[] =
    "usage: hostdaemon [/exit]\n"
    "       hostdaemon -h | --help | --version\n"
    "The communication daemon of the host request layer. The request layer starts it\n"
    "when its named memory is missing, and with /exit to end the daemon that runs;\n"
    "it is not started by hand. It ends by itself a minute (OSTRIN_DAEMON_IDLE\n"
    "seconds) after its last event once no process that sent one runs.\n"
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
    // Released after the daemon has marked its servers disconnected: a
    // client that finds no presence block finds no server connected either.
    std::optional<plat::SharedMemory> presence;
    hostdaemon::Daemon daemon;
    Clients clients;
    DaemonHandler handler(daemon, clients);
    handler.handleEventsFor(&window);
    IMessageBus::registerWindow(window);

    // One daemon per session: a second one finds the presence block live and
    // leaves. The block's head names its creator (handle, process id) as the
    // named-memory allocator lays it out; the text behind it starts with the
    // window's handle.
    const std::string text = std::to_string(window.handle().asUnsigned()) + " hostdaemon";
    presence.emplace(
        plat::SharedMemory::create(kNylDaemonMemory, 8 + 64, [&](void* data, std::size_t) {
          auto* head = static_cast<unsigned char*>(data);
          daemonlink::setWord(head, 0, 1);
          daemonlink::setWord(head, 4, plat::currentProcessId());
          std::memcpy(head + 8, text.c_str(), text.size() + 1);
        }));
    if (presence->alreadyExisted()) return 0;
    if (std::optional<plat::Event> ready = plat::Event::open("DAEMON.COMM.INIT")) ready->set();
    // Nobody ends a daemon whose clients have all ended: it ends itself.
    const std::chrono::milliseconds limit = idleLimit();
    ITimer watch([&] {
      if (clients.idle() >= limit) IApplication::current().exit(0);
    }, static_cast<unsigned long>(std::min<long long>(1000, limit.count() / 4)));
    IApplication::current().run();
    return 0;
  } catch (const std::exception& e) {
    plat::trace(std::string("hostdaemon: ") + e.what());
    return 1;
  }
}
