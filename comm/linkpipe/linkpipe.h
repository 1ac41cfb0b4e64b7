// The channel library: a named channel joins a server process to one client
// process at a time. The client writes a request into a shared block, wakes
// the server and waits until the server has written the reply into the same
// block. Above these transactions the framed functions carry a byte stream of
// frames (a 2-byte big-endian length, then the data; FF FF and a 4-byte
// length for frames of 65,535 bytes and more) in blocks of at most 32,760
// bytes.
//
// Every call on a handle must be made on the thread that opened it. Every
// function answers an IpcRc code, 0 for success.
//
// The library also holds the communication area (ipcglobal.h) and the entry
// of the APPC transport server, CCL62MAIN.
#pragma once

#include <cstdint>
#include "platform/win/exports.h"

struct IpcChannel;

enum IpcRole : int { IpcRoleClient = 1, IpcRoleServer = 2 };

enum IpcRequestType : std::int32_t {
  IpcReqRequest = 1, IpcReqPing = 2, IpcReqShutdown = 3, IpcReqWrite = 4, IpcReqWriteDone = 5,
  IpcReqRead = 6
};

enum IpcReplyType : std::int32_t {
  IpcReplyNone = 256, IpcReplyError = 257, IpcReplyPing = 258, IpcReplyShutdown = 259,
  IpcReplyMore = 260, IpcReplyDone = 261
};

enum IpcRc : int {
  IpcRcOk = 0,
  IpcRcNoMemory = 1,
  IpcRcBadArgument = 2,
  IpcRcObjectFailed = 3,      // an event or mutex could not be created (server) or opened (client)
  IpcRcNoSuchChannel = 4,     // IpcServerBusy: no channel of that name; IpcOpen: its server has ended
  IpcRcCloseFailed = 7,
  IpcRcMutexWait = 8,         // also: the mutex was abandoned by a partner that ended
  IpcRcMutexRelease = 9,
  IpcRcEventSet = 10,
  IpcRcEventWait = 11,
  IpcRcEventReset = 12,
  IpcRcServerBlock = 13,      // the server could not create or map the shared block
  IpcRcClientBlock = 14,      // the client could not open or map it (no server of that name)
  IpcRcUnmapFailed = 15,
  IpcRcBrokenFrame = 16,      // a frame's header or data did not arrive whole
  IpcRcTimedOut = 17,         // IpcOpenWithin: the server stayed busy for the whole wait
  IpcRcUnexpectedReply = 32,
};

// Longest request or reply of one transaction, and of one stream block.
constexpr int kIpcDataSize = 65536;
constexpr int kIpcBlockSize = 32760;
// Longest frame of IpcWrite and IpcRead: one whole message of the host
// request layer. A frame of 65,535 bytes or more has the length FF FF and
// then its length as 4 big-endian bytes; shorter ones the 2-byte length.
constexpr int kIpcMaxFrame = kIpcDataSize;
constexpr int kIpcExtendedFrameMark = 0xFFFF;

// Called by IpcServe for each request: `state` holds the request type on
// entry and the reply type on return, `size` the byte count (bytes to the
// server; for Read the client's maximum). Nonzero: the handler answered.
typedef int (*IpcHandler)(IpcChannel* handle, unsigned char* data, std::int32_t* size,
                          std::int32_t* state);

extern "C" {

// Role 1 opens an existing channel as its client (waiting while another
// client holds it); role 2 creates it as its server. Null on failure.
PLAT_EXPORT IpcChannel* IpcOpen(const char* name, int role, int* rc);
// IpcOpen whose client waits at most `waitMilliseconds` for a busy server
// (negative: without a limit); rc 17 when the wait ran out.
PLAT_EXPORT IpcChannel* IpcOpenWithin(const char* name, int role, std::int32_t waitMilliseconds, int* rc);
PLAT_EXPORT int IpcClose(IpcChannel* handle);

// One Request: `length` bytes out of `buffer`, the reply back into it.
PLAT_TEST_EXPORT int IpcRequest(IpcChannel* handle, void* buffer, std::int32_t* length, std::int32_t* reply);
PLAT_TEST_EXPORT int IpcPing(IpcChannel* handle);
PLAT_EXPORT int IpcShutdown(IpcChannel* handle);

// Flag 1 or 4: Write (more follows); 2 or 5: Write-Done (the last data).
PLAT_TEST_EXPORT int IpcWriteData(IpcChannel* handle, const void* data, std::int32_t* length, std::int32_t* flag);
PLAT_TEST_EXPORT int IpcWriteBuff(IpcChannel* handle, const void* data, std::int32_t* length, std::int32_t* flag);
// One frame of 0 to 65,536 bytes.
PLAT_EXPORT int IpcWrite(IpcChannel* handle, const void* data, std::int32_t* length, std::int32_t* flag);

PLAT_TEST_EXPORT int IpcReadData(IpcChannel* handle, void* buffer, std::int32_t* length, std::int32_t* reply);
PLAT_EXPORT int IpcReadBuff(IpcChannel* handle, void* buffer, std::int32_t* length, std::int32_t* reply);
// The next frame's data; `length` is the size of `buffer` in and the bytes
// delivered out (0 with rc 0: nothing more). A frame longer than the buffer
// comes in pieces: `reply` is 260 (More) while more of it follows, and the
// next calls deliver the rest of that frame.
PLAT_EXPORT int IpcRead(IpcChannel* handle, void* buffer, std::int32_t* length, std::int32_t* reply);
// The length of the next frame when its header is already buffered, else 0.
PLAT_EXPORT int IpcPeekSize(IpcChannel* handle, std::uint16_t* size);

// Whether a client holds the channel; rc 4 when no channel has that name.
PLAT_EXPORT int IpcServerBusy(const char* name, std::int32_t* busy);

// The server's request loop, until a Shutdown ends it.
PLAT_TEST_EXPORT int IpcServe(IpcChannel* handle, IpcHandler handler);

// The APPC transport server: started for the host's conversation.
PLAT_EXPORT int CCL62MAIN(int argc, char** argv);

}  // extern "C"
