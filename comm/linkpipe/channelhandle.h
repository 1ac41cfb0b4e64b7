// The channel handle and the shared block's layout, for the channel functions
// and their tests.
#pragma once

#include "comm/linkpipe/linkpipe.h"
#include "platform/win/sharedmemory.h"
#include "platform/win/sync.h"

#include <cstdint>
#include <optional>
#include "platform/win/exports.h"

// The shared block: five 32-bit little-endian words, then the data area.
constexpr std::size_t kIpcHeaderSize = 20;
constexpr std::size_t kIpcBlockBytes = kIpcHeaderSize + kIpcDataSize;  // 65,556

// The reason word when the server did not know the request type.
constexpr std::int32_t kIpcReasonUnknownRequest = 2;
// The reason word when a count in the block did not fit the data area.
constexpr std::int32_t kIpcReasonBadLength = 3;
// The reason word of a channel whose server has closed it or was found
// ended: a client that comes after it is refused at once, rather than each
// one in turn looking for a server that is not there.
constexpr std::int32_t kIpcReasonClosed = 4;

struct IpcHeader {
  std::int32_t requestType = 0;
  std::int32_t replyType = 0;
  std::int32_t bytesToServer = 0;
  std::int32_t bytesBack = 0;
  std::int32_t reason = 0;
};

// Stream buffers hold two blocks and a frame header.
constexpr int kIpcStreamBufferSize = 65540;

struct IpcChannel {
  enum Object { ServerReady, ServerRequest, ServerLock, SyncM1, SyncM2, SyncM3, Memory, ObjectCount };

  std::uint8_t role = 0;
  int lastRc = 0;
  char name[16] = {};
  char objectNames[ObjectCount][32] = {};
  char errorText[256] = {};
  unsigned int systemError = 0;
  std::optional<plat::Event> serverReady, serverRequest;
  std::optional<plat::Mutex> serverLock, syncM1, syncM2, syncM3;
  std::optional<plat::SharedMemory> mapping;
  unsigned char* view = nullptr;
  IpcHeader header;
  // The turn of the handshake: in turn k the client holds Sync mutex k, the
  // server mutex k + 1 and mutex k + 2 is free (counted modulo 3 over M1,
  // M2, M3). Each transaction moves both ends one turn on.
  int turn = 0;
  unsigned char readBuffer[kIpcStreamBufferSize] = {};
  int readPosition = 0, readFill = 0;
  // Bytes of a frame longer than the reader's buffer still to come as its
  // next pieces.
  int frameRest = 0;
  unsigned char writeBuffer[kIpcStreamBufferSize] = {};
  int writeStart = 0, writeEnd = 0;
};

// One exchange with the server: the header as it stands in `h->header` goes
// into the block, and the server's reply header comes back into it. The data
// area is neither filled nor read.
PLAT_TEST_EXPORT int ipcExchange(IpcChannel* h);
