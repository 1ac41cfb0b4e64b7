// Transfer blocks of server-path requests: an upload block goes to the
// daemon through an upload area in named memory; a reply left in a host user
// space comes back block by block with the host's user-space APIs.
#include "comm/hostquery/daemon/daemonlink.h"
#include "comm/hostquery/request/request.h"

#include "comm/linkpipe/ipcglobal.h"
#include "comm/recordlink/recordlink.h"

#include "comm/hostquery/hostapi.h"

#include <cstring>
#include <thread>

using namespace daemonlink;

namespace {

constexpr auto kBusyMarkerPause = std::chrono::milliseconds(5);
constexpr auto kPendingPause = std::chrono::milliseconds(5);
constexpr auto kReplyPause = std::chrono::milliseconds(15);
constexpr auto kMissingSpacePause = std::chrono::milliseconds(60000);
constexpr int kRetrieveCancelled = 24;
constexpr const char* kReplyLibrary = "*CURLIB   ";

// A fresh error code structure: bytes provided 116 (workstation order).
struct ErrorCode {
  unsigned char bytes[kErrorCodeSize] = {};
  ErrorCode() { setWord(bytes, 0, kErrorCodeSize); }
  bool raised() const { return word(bytes, 4) != 0; }
  std::string exception() const { return std::string(reinterpret_cast<const char*>(bytes) + 8, 7); }
};

std::string qualifiedSpaceName(const QRECB* cb) { return std::string(cb->program, 10) + kReplyLibrary; }

}  // namespace

namespace daemonlink {

int16_t sendPutBuffer(QRECB* cb) {
  const std::string server = serverName(cb);
  ActiveServerRecord* record = hq::activeServer(server.c_str());
  if (!record || xcbWord(record->xcb, xcb::kPathFlag) == 0) {
    hq::logError("sendPutBuffer:invalid server sent -" + server);
    return QRERC_PROG_ERR;
  }
  std::optional<uint32_t> window = daemonWindow(server, false);
  if (!window) {
    if (cb->transferCount > kTransferBlockSize) {
      hq::logError("sendPutBuffer:Daemon was shutdown before upload complete.");
      return QRERC_PROG_ERR;
    }
    window = daemonWindow(server, true);
    if (!window) return QRERC_PROG_ERR;
  }
  const uint32_t thread = threadNumber();
  const std::string areaName = kSharedPrefix + std::to_string(thread);
  if (void* existing = NylGetNamedSharedMem(areaName.c_str())) {
    NylFreeNamedSharedMem(existing);
    hq::logError("sendPutBuffer:Error shared memory already in use" + std::to_string(thread));
    return QRERC_PROG_ERR;
  }
  auto* area = static_cast<unsigned char*>(NylAllocNamedSharedMem(areaName.c_str(), kUploadAreaSize));
  const unsigned char* block = spaceBuffer(cb);
  if (!area || !block) {
    NylFreeNamedSharedMem(area);
    return QRERC_PROG_ERR;
  }
  std::memcpy(area, cb, kControlBlockSize);
  std::memcpy(area + kControlBlockSize, block, kTransferBlockSize);
  const bool taken = sendDaemonEvent(*window, kEventUpload, "sendPutBuffer");
  if (taken) std::memcpy(static_cast<void*>(cb), area, kControlBlockSize);
  NylFreeNamedSharedMem(area);
  if (!taken) return QRERC_PROG_ERR;
  // The daemon's busy marker stands while the block is on its way to the host.
  const std::string marker = kDaemonBusyPrefix + std::to_string(xcbWord(record->xcb, xcb::kNetworkType));
  const auto deadline = std::chrono::steady_clock::now() + replyLimit();
  while (void* busy = NylGetNamedSharedMem(marker.c_str())) {
    NylFreeNamedSharedMem(busy);
    if (replyGivenUp(deadline, "sendPutBuffer")) return QRERC_PROG_ERR;
    std::this_thread::sleep_for(kBusyMarkerPause);
  }
  return 0;
}

int16_t downloadBlock(QRECB* cb) {
  const std::string server = serverName(cb);
  const auto deadline = std::chrono::steady_clock::now() + replyLimit();
  for (;;) {
    ActiveServerRecord* record = hq::activeServer(server.c_str());
    if (!record) return QRERC_PROG_ERR;
    if (record->xcb.bytes[xcb::kPending] != 0) return record->xcb.bytes[xcb::kPending];
    if (!spaceBuffer(cb) && !attachHeapBlock(cb)) {
      hq::logError("downloadBlock: malloc pQreCb->spaceBuffer failed");
      return QRERC_MEMORY_STORAGE;
    }
    unsigned char* block = spaceBuffer(cb);
    std::memset(block, 0, kTransferBlockSize);
    bool logAttributeErrors = true;
    if (record->xcb.bytes[xcb::kPending] != 0) {
      if (record->xcb.bytes[xcb::kUpload] != 0) {
        std::this_thread::sleep_for(kReplyPause);
        continue;
      }
      logAttributeErrors = false;
    }
    const std::string name = qualifiedSpaceName(cb);
    const std::size_t blockStart = std::size_t(cb->transferRecords) * kTransferBlockSize;
    if (cb->downloadState < blockStart + kTransferBlockSize) {
      unsigned char receiver[kReceiverSize] = {};
      ErrorCode error;
      const int16_t rc = QUSRUSAT(server.c_str(), receiver, kReceiverSize, "SPCA0100", name.c_str(), error.bytes);
      const std::string exception = error.raised() ? error.exception() : std::string();
      const bool missing = exception == "CPF9801" || exception == "CPF2105";
      if (rc == 0 && error.raised() && !missing && logAttributeErrors) {
        hq::logError("DownloadBlock:QUSRUSAT:Error retrieving attributes " + exception);
        return QRERC_PROG_ERR;
      }
      if (rc == 0 && missing) {
        if (xcbWord(record->xcb, xcb::kStatus) == uint32_t(QRERC_OBJ_NF)) {
          setXcbWord(record->xcb, xcb::kHostCcsid, 0);
          record->xcb.bytes[xcb::kBusy] = 0;
          setXcbWord(record->xcb, xcb::kStatus, 0);
          hq::logError("DownloadBlock:QUSRUSAT: Request cancelled: " + exception);
          return QRERC_CANCEL;
        }
        setXcbWord(record->xcb, xcb::kStatus, uint32_t(QRERC_OBJ_NF));
        // The host program may not have made its space yet; the wait is cut
        // short when the daemon goes away or the reply limit passes.
        const auto until = std::chrono::steady_clock::now() + kMissingSpacePause;
        while (std::chrono::steady_clock::now() < until) {
          if (replyGivenUp(deadline, "downloadBlock")) return QRERC_PROG_ERR;
          std::this_thread::sleep_for(kNamedReplyPause);
        }
        continue;
      }
      if (rc == 0 && error.raised() && xcbWord(record->xcb, xcb::kStatus) == uint32_t(QRERC_OBJ_NF))
        setXcbWord(record->xcb, xcb::kStatus, 0);
      if (rc != 0) {
        hq::logError("DownloadBlock:QUSRUSAT:Error retrieving attributes...rc=" + std::to_string(rc));
        return QRERC_PROG_ERR;
      }
      cb->downloadState = word(receiver, 8);
      if (cb->downloadState == 0) {
        if (replyGivenUp(deadline, "downloadBlock")) return QRERC_PROG_ERR;
        std::this_thread::sleep_for(kReplyPause);
        continue;
      }
    }
    if (cb->downloadState <= blockStart) return 0;  // nothing of this block is written yet
    const uint32_t count =
        static_cast<uint32_t>(std::min<std::size_t>(cb->downloadState - blockStart, kTransferBlockSize));
    for (;;) {
      ErrorCode error;
      SetServer(xcbText(record->xcb, xcb::kPartnerName));
      const int rc = QUSRTVUS(name.c_str(), static_cast<uint32_t>(blockStart + 1), count, block, error.bytes);
      if (rc == kRetrieveCancelled) return QRERC_CANCEL;
      if (rc != 0) hq::logError("DownloadBlock:QUSRTVUS:Error downloading info rc=" + std::to_string(rc));
      if (error.raised()) {
        hq::logError("DownloadBlock:QUSRTVUS:Error downloading info " + error.exception() + "\n");
        if (error.exception() == "CPF3C14" && !replyGivenUp(deadline, "downloadBlock")) continue;
      }
      return 0;
    }
  }
}

int16_t peekRecordLength(uint16_t* length, QRECB* cb) {
  const auto deadline = std::chrono::steady_clock::now() + replyLimit();
  for (;;) {
    if (isEditWord(cb)) {
      const unsigned char* space = spaceBuffer(cb);
      const uint16_t value = space ? getBig16(space) : 0;
      if (value == 0 && cb->transferCount == 0) {
        if (replyGivenUp(deadline, "NylSpaceRead")) return QRERC_PROG_ERR;
        std::this_thread::sleep_for(kNamedReplyPause);
        continue;
      }
      if (value == 0) {
        hq::logError("NylSpaceRead:Error spacePos=!!" + std::to_string(cb->transferCount));
        return QRERC_PROG_ERR;
      }
      *length = value;
      return 0;
    }
    if (isTransferSpaceKind(cb)) {
      unsigned char* space = spaceBuffer(cb);
      if (!space) return QRERC_PROG_ERR;
      const uint16_t value =
          cb->transferCount + 2 <= kTransferBlockSize ? getBig16(space + cb->transferCount) : 0;
      if (value == 0 && cb->transferCount == 0) {
        if (replyGivenUp(deadline, "NylSpaceRead")) return QRERC_PROG_ERR;
        std::this_thread::sleep_for(kNamedReplyPause);
        continue;
      }
      if (value != 0) {
        *length = value;
        return 0;
      }
      if (const int16_t rc = continueTransferSpace(cb)) return rc;
      continue;
    }
    if (!spaceBuffer(cb)) {
      if (const int16_t rc = downloadBlock(cb)) return rc;
      std::this_thread::sleep_for(kReplyPause);
      continue;
    }
    const std::size_t offset = cb->transferCount - std::size_t(cb->transferRecords) * kTransferBlockSize;
    uint16_t value = 0;
    if (offset + 2 > kTransferBlockSize) {
      // The length word straddles two blocks: its second byte comes from the
      // next block, then the current block is fetched again; nothing is consumed.
      unsigned char pair[2] = {};
      const std::size_t have = kTransferBlockSize - std::min(offset, kTransferBlockSize);
      if (have) pair[0] = spaceBuffer(cb)[offset];
      cb->transferRecords += 1;
      int16_t rc = downloadBlock(cb);
      if (rc == 0)
        for (std::size_t i = have; i < 2; ++i) pair[i] = spaceBuffer(cb)[i - have];
      cb->transferRecords -= 1;
      if (rc == 0) rc = downloadBlock(cb);
      if (rc != 0) return rc;
      value = getBig16(pair);
    } else {
      value = getBig16(spaceBuffer(cb) + offset);
    }
    if (value == 0) {
      if (replyGivenUp(deadline, "NylSpaceRead")) return QRERC_PROG_ERR;
      std::this_thread::sleep_for(kReplyPause);
      if (const int16_t rc = downloadBlock(cb)) return rc;
      continue;
    }
    *length = value;
    return 0;
  }
}

}  // namespace daemonlink

void hq::waitForPendingTransfer(const char* server) {
  const auto deadline = std::chrono::steady_clock::now() + replyLimit();
  for (;;) {
    const ActiveServerRecord* record = hq::activeServer(server);
    if (!record || record->xcb.bytes[xcb::kPending] == 0) return;
    if (replyGivenUp(deadline, "NylGetFileInfo")) return;
    std::this_thread::sleep_for(kPendingPause);
  }
}

extern "C" int16_t QUSCUSAT(const char* server, char* library, const char* qualifiedName,
                            const void* attributes, void* errorCode) {
  ActiveServerRecord* record = hq::activeServer(server);
  if (!record) {
    hq::logError(std::string("QUSCUSAT:server not active") + (server ? server : ""));
    return QRERC_PROG_ERR;
  }
  if (const int16_t rc = NylConnectXCB(server)) return rc;
  const std::string location = xcbText(record->xcb, xcb::kPartnerName);
  SetServer(location.c_str());
  const auto ccsid = static_cast<uint16_t>(xcbWord(record->xcb, xcb::kHostCcsid));
  unsigned char area[162] = {};
  uint16_t count = 1;
  if (qualifiedName) {
    ++count;
    std::memcpy(area + 10, qualifiedName, strnlen(qualifiedName, 20));
    HVNR_Convert_BPString_To_Ccsid(reinterpret_cast<char*>(area + 10), 20, ccsid);
  }
  if (attributes) {
    ++count;
    const auto* words = static_cast<const unsigned char*>(attributes);
    for (int i = 0; i < 4; ++i) putBig32(area + 30 + 4 * i, word(words, 4 * i));
  }
  if (errorCode) {
    ++count;
    errorCodeToHost(errorCode, area + 46);
  }
  uint16_t list[2 + 4 * 3] = {162, count, 0, 10, 2, 10, 20, 3, 30, 16, 3, 46, 116, 3};
  unsigned char messages[512] = {};
  messages[0] = 140;
  const int rc = HVNC_Run_Server_Pgm("*LIBL/QUSCUSAT", location.c_str(), list, area, messages);
  if (rc == 0 && count > 3) errorCodeFromHost(area + 46, errorCode, ccsid);
  if (rc == 0 && library) {
    HVNR_Convert_BPString_From_Ccsid(reinterpret_cast<char*>(area), 10, ccsid);
    std::memcpy(library, area, 10);
  }
  return static_cast<int16_t>(rc);
}
