// The connect request of a daemon-path server: the daemon signs the server's
// user on and fills the host CCSID of its connection block.
#include "comm/hostquery/daemon/daemonlink.h"
#include "comm/hostquery/request/request.h"

#include "comm/linkpipe/ipcglobal.h"

#include <cstring>

extern "C" int16_t NylConnectXCB(const char* server) {
  const ActiveServerRecord* record = hq::activeServer(server);
  if (record && xcbWord(record->xcb, xcb::kHostCcsid) != 0) return 0;
  const std::string name = server ? server : "";
  const std::optional<uint32_t> window = daemonlink::daemonWindow(name, true);
  if (!window) return QRERC_PROG_ERR;
  const std::optional<bool> taken =
      daemonlink::notifyDaemon(*window, daemonlink::kEventConnect, name, "NylConnectXCB", "NylConnectXCB");
  if (!taken) return QRERC_PROG_ERR;
  record = hq::activeServer(server);
  if (!record) return QRERC_INACT;
  if (xcbWord(record->xcb, xcb::kHostCcsid) != 0) return 0;
  if (!*taken) return QRERC_PROG_ERR;
  return static_cast<int16_t>(xcbWord(record->xcb, xcb::kStatus));
}
