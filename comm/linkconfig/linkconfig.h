// linkconfig: the connection settings store. Every process that loads it sees
// one block of connection settings; the exported functions read and change it
// and the server table, sign-on values and server names of the workstation.
//
// Results of the store functions: 0 success, 130 the caller's buffer is too
// small, 133 failure (a class-library exception is logged to the record-access
// error log as "<function>: Unexpected error.<text>"), 1025 no such (active)
// server, 1026 no default server. Texts are single-byte ANSI texts. Lists pass
// as packed name lists: each name ended by its NUL, the count beside them.
#pragma once

#include <cstdint>
#include "platform/win/exports.h"

extern "C" {

// The block's console-open word (nonzero while a shutdown asked for by the
// Java layer runs). A symbol cannot lie inside a mapping made at load time,
// so the export is the address of the shared word.
PLAT_EXPORT extern volatile int32_t* ConsoleOpen;

// Libraries, server order and bump.
PLAT_EXPORT int ccSetCurrentLibrary(const char* server, const char* library);
PLAT_EXPORT int ccGetCurrentLibrary(const char* server, char* buffer, int length);
PLAT_EXPORT int ccSetLibraryList(const char* server, const char* list, int count);
PLAT_EXPORT int ccGetLibraryList(const char* server, char* buffer, int length, int* count);
PLAT_EXPORT int ccSetMerrowServerOrder(const char* list, int count);
PLAT_EXPORT int ccGetMerrowServerOrder(char* buffer, int length, int* count);
PLAT_EXPORT int ccGetBumpSTRMERROWServers(void);
PLAT_EXPORT char ccGetCMTSetting(void);

// Single values.
PLAT_EXPORT int ccSetDefaultCCSID(unsigned char ccsid);
PLAT_EXPORT int ccGetDefaultCCSID(int32_t* ccsid);
PLAT_EXPORT int ccSetDefaultServerSetting(const char* setting);
PLAT_EXPORT int ccGetDefaultServerSetting(char* buffer, int length);
PLAT_EXPORT int ccGetDefaultServer(char* buffer9);
PLAT_EXPORT int ccSetSTRMERROWPassword(const char* password);
PLAT_EXPORT int ccGetSTRMERROWPassword(char* buffer, int length);
PLAT_EXPORT int ccSetSTRMERROWUID(const char* userId);
PLAT_EXPORT int ccGetSTRMERROWUID(char* buffer, int length);
PLAT_EXPORT int ccSetRestrictUID(const char* userId);
PLAT_EXPORT int ccGetRestrictUID(char* buffer, int length);
PLAT_EXPORT int ccSetRestrictServer(const char* server);
PLAT_EXPORT int ccGetRestrictServer(char* buffer, int length);
PLAT_EXPORT int ccSetStartupSound(int32_t value);
PLAT_EXPORT int ccGetStartupSound(int32_t* value);
PLAT_EXPORT int ccSetTCPPort(int32_t value);
PLAT_EXPORT int ccGetTCPPort(int32_t* value);
PLAT_EXPORT int ccSetTCPDNS(int32_t value);
PLAT_EXPORT int ccGetTCPDNS(int32_t* value);
PLAT_EXPORT int ccSetTCPAnnounce(int32_t value);
PLAT_EXPORT int ccGetTCPAnnounce(int32_t* value);
PLAT_EXPORT int ccSetPlxScanOpen(int32_t value);
PLAT_EXPORT int ccGetPlxScanOpen(int32_t* value);

// Server names of host systems.
PLAT_EXPORT int ccIsSTRMERROWServer(const char* server, int* isTransportServer);
PLAT_EXPORT int ccGetMerrowServerName(const char* host, char* buffer, int length);
PLAT_EXPORT int ccGenMerrowServerName(const char* host, char* buffer, int length);
PLAT_EXPORT int ccSetMerrowServerName(const char* host, const char* newName);

// Sign-on values.
PLAT_EXPORT int ccSetUserIDPWD(const char* server, const char* userId, const char* password);
PLAT_EXPORT int ccGetUserID(const char* server, char* buffer, int length);
PLAT_EXPORT int ccGetUserPassword(const char* server, char* buffer, int length);

// The server table file.
PLAT_EXPORT int ccAddServer(const char* host);
PLAT_EXPORT int ccDeleteServer(const char* host);

// File locations and active-server lists.
PLAT_EXPORT int ccGetXMLFileName(char* buffer, int length);
PLAT_TEST_EXPORT int ccGetLogFileName(char* buffer, int length);
PLAT_EXPORT int ccGetMerrowServerList(char* buffer, int length, int* count);
PLAT_EXPORT int ccGetServerList(char* buffer, int length, int* count);
PLAT_EXPORT void restartDaemon(void);

// Server console and help.
PLAT_EXPORT void initConsole(void);
PLAT_EXPORT void showConsole(void);
PLAT_EXPORT void showHelp(void);

}  // extern "C"
