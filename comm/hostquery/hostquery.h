// hostquery: the host request layer. This much of it so far: the daemon link
// (starting the communication daemon, named memory blocks), the sign-on
// values of an active server, and the request entries, which answer
// kNylNoHostLink until the layer's conversations are built.
#pragma once

#include <cstdint>

constexpr int16_t kNylNoHostLink = 1053;
// The communication daemon's program, and the named memory that exists while
// it runs.
constexpr const char* kNylDaemonProgram = "hostdaemon";
constexpr const char* kNylDaemonMemory = "/SHAREMEM/MerrowDaemon/Unique";

extern "C" {

// With flags 512 nothing; otherwise starts `hostdaemon` when its named memory
// "/SHAREMEM/MerrowDaemon/Unique" does not exist and waits for its event
// "DAEMON.COMM.INIT" (bounded). 0, or 1 when the daemon could not be started
// or did not come up.
int16_t NylInit(int first, uint32_t flags);

// Named memory: `size` bytes after an 8-byte head (handle, creating process).
void* NylAllocNamedSharedMem(const char* name, uint32_t size);
void* NylGetNamedSharedMem(const char* name);
void NylFreeNamedSharedMem(void* data);

// 130 length below 268; 32752 server not active; 302 empty user ID; else 0
// with user ID (0-10), password (11-267) and, above 524 bytes, the partner name.
int NylUserIdPwd(const char* server, char* buffer, uint16_t length, int mode);

int16_t NylShutdown(const char* server, int mode);
int16_t NylOpen(const char* server, unsigned char kind, uint32_t flags, const char* object,
                void** handle);
int16_t NylRead(void* handle, void* buffer, uint16_t size, uint16_t* length);
void NylClose(void* handle);
int16_t NylGetFileInfo(const char* server, const char* object, uint32_t flags, void* buffer,
                       uint16_t length);
int16_t NylExecute(const char* server, const char* command, int zero, uint32_t flags,
                   void* out1, void* out2, void* out3);
int16_t NylCheckObject(const char* server, const char* object, uint16_t a1, uint16_t a2,
                       uint16_t a3, uint16_t a4, void* result184, int one);

}  // extern "C"
