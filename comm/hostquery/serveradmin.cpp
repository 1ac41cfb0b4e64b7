// Whether a server is busy with another request, for either kind of server.
#include "comm/hostquery/request.h"

#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"

extern "C" int16_t QreHostBusy(const char* server) {
  if (hq::isLocalServer(server)) return 0;
  char hostType[64] = {};
  if (const int16_t rc = QreHostType(server, hostType)) return rc;
  const ActiveServerRecord* record = hq::activeServer(server);
  if (!record) return QRERC_INACT;
  std::int32_t busy = 0;
  if (IpcServerBusy(record->name, &busy) != IpcRcOk) return QRERC_SYS_ERR;
  return busy ? int16_t{QRERC_BUSY} : int16_t{0};
}

extern "C" int16_t NylHostBusy(const char* server) {
  if (hq::isLocalServer(server)) return 0;
  NylInit(server, 0);
  // A daemon server is busy while the daemon marks a request under way.
  if (const ActiveServerRecord* record = hq::activeServer(server);
      record && xcbWord(record->xcb, xcb::kPathFlag) == 1)
    return record->xcb.bytes[xcb::kBusy] ? int16_t{QRERC_BUSY} : int16_t{0};
  return QreHostBusy(server);
}
