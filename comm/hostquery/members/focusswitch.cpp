// The focus switch: while a host job may want the user's attention, a thread
// of its own brings the server's terminal emulator session (or, failing
// that, the server's window) to the front.
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"
#include "comm/linkpipe/ipcglobal.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/ithread.h"

#include <semaphore>
#include <string>

namespace {

// One switch thread started by QreSwitchFocusStart at a time. A semaphore,
// not a mutex: the switch thread gives back what the starting thread took.
std::binary_semaphore switchLock{1};

struct SwitchArgument {
  std::string server;
  bool holdsLock;
};

void runSwitch(void* data) {
  const auto* argument = static_cast<SwitchArgument*>(data);
  focusSwitchThread(argument->server.c_str());
  // A thread of the focus-switching send holds no lock, so it neither frees
  // the one a started switch holds nor reports that switch as ended.
  if (argument->holdsLock) {
    fSWdone = 1;
    switchLock.release();
  }
  delete argument;
}

// The record's emulator session short name; 0 while none is known. On a
// channel-path server it sits in the byte a daemon server uses as busy mark.
unsigned char emulatorSession(const ActiveServerRecord& record) { return record.xcb.bytes[xcb::kBusy]; }

bool startSwitchThread(const char* server, bool holdsLock) {
  auto* argument = new SwitchArgument{server, holdsLock};
  try {
    IThread thread(runSwitch, argument);  // runs on by itself
    return true;
  } catch (...) {
    delete argument;
    return false;
  }
}

}  // namespace

extern "C" void focusSwitchThread(const char* server) {
  ActiveServerRecord* record = hq::activeServer(server);
  if (!record) return;
  std::string name = server;
  if (switchToEmulation(name.data())) return;
  const uint32_t window = xcbWord(record->xcb, xcb::kServerWindow);
  if (window == 0) return;
  if (IWindow* shown = IWindow::windowWithHandle(IWindowHandle(window))) {
    shown->show();
    shown->setFocus();
  }
}

extern "C" int16_t QreSwitchFocusStart(const char* server) {
  ActiveServerRecord* record = hq::activeServer(server);
  if (!record) return QRERC_INACT;
  std::string name = server;
  setEmulation(name.data());
  if (emulatorSession(*record) == 0) return 0;
  switchLock.acquire();
  termFlag = 0;
  fSWdone = 0;
  if (!startSwitchThread(server, true)) {
    switchLock.release();
    hq::logError("QreSwitchFocusStart: Create switch thread failed");
    return QRERC_SYS_ERR;
  }
  return 0;
}

extern "C" int32_t QreSwitchFocusStop(void) {
  termFlag = 1;
  return fSWdone;
}

extern "C" int16_t sendWithFocusSwitch(const char* server, IpcChannel* channel, void* request, uint16_t length,
                                       uint16_t replyCapacity) {
  ActiveServerRecord* record = hq::activeServer(server);
  if (!record) return QRERC_INACT;
  std::string name = server;
  setEmulation(name.data());
  const int16_t rc = hq::writeMessage(channel, request, length, 2);
  if (emulatorSession(*record) != 0) startSwitchThread(server, false);
  if (rc != 0) return rc;
  return QreReadReplyRc(channel, request, replyCapacity);
}
