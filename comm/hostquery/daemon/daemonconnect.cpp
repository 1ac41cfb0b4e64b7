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
  const std::string blockName = daemonlink::kSharedPrefix + std::to_string(daemonlink::threadNumber());
  if (void* existing = NylGetNamedSharedMem(blockName.c_str())) {
    NylFreeNamedSharedMem(existing);
    hq::logError("NylConnectXCB:Error allocating memory for alias " + name);
    return QRERC_PROG_ERR;
  }
  char* block = static_cast<char*>(NylAllocNamedSharedMem(blockName.c_str(), 9));
  if (!block) return QRERC_PROG_ERR;
  std::strncpy(block, name.c_str(), 8);
  block[8] = '\0';
  const bool taken = daemonlink::sendDaemonEvent(*window, daemonlink::kEventConnect, "NylConnectXCB");
  NylFreeNamedSharedMem(block);
  record = hq::activeServer(server);
  if (!record) return QRERC_INACT;
  if (xcbWord(record->xcb, xcb::kHostCcsid) != 0) return 0;
  if (!taken) return QRERC_PROG_ERR;
  return static_cast<int16_t>(xcbWord(record->xcb, xcb::kStatus));
}
