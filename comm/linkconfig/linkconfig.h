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

extern "C" {

// The block's console-open word (nonzero while a shutdown asked for by the
// Java layer runs). A symbol cannot lie inside a mapping made at load time,
// so the export is the address of the shared word.
extern volatile int32_t* ConsoleOpen;

// Libraries, server order and bump.
int ccSetCurrentLibrary(const char* server, const char* library);
int ccGetCurrentLibrary(const char* server, char* buffer, int length);
int ccSetLibraryList(const char* server, const char* list, int count);
int ccGetLibraryList(const char* server, char* buffer, int length, int* count);
int ccSetMerrowServerOrder(const char* list, int count);
int ccGetMerrowServerOrder(char* buffer, int length, int* count);
int ccGetBumpSTRMERROWServers(void);
char ccGetCMTSetting(void);

// Single values.
int ccSetDefaultCCSID(unsigned char ccsid);
int ccGetDefaultCCSID(int32_t* ccsid);
int ccSetDefaultServerSetting(const char* setting);
int ccGetDefaultServerSetting(char* buffer, int length);
int ccGetDefaultServer(char* buffer9);
int ccSetSTRMERROWPassword(const char* password);
int ccGetSTRMERROWPassword(char* buffer, int length);
int ccSetSTRMERROWUID(const char* userId);
int ccGetSTRMERROWUID(char* buffer, int length);
int ccSetRestrictUID(const char* userId);
int ccGetRestrictUID(char* buffer, int length);
int ccSetRestrictServer(const char* server);
int ccGetRestrictServer(char* buffer, int length);
int ccSetStartupSound(int32_t value);
int ccGetStartupSound(int32_t* value);
int ccSetTCPPort(int32_t value);
int ccGetTCPPort(int32_t* value);
int ccSetTCPDNS(int32_t value);
int ccGetTCPDNS(int32_t* value);
int ccSetTCPAnnounce(int32_t value);
int ccGetTCPAnnounce(int32_t* value);
int ccSetPlxScanOpen(int32_t value);
int ccGetPlxScanOpen(int32_t* value);

// Server names of host systems.
int ccIsSTRMERROWServer(const char* server, int* isTransportServer);
int ccGetMerrowServerName(const char* host, char* buffer, int length);
int ccGenMerrowServerName(const char* host, char* buffer, int length);
int ccSetMerrowServerName(const char* host, const char* newName);

// Sign-on values.
int ccSetUserIDPWD(const char* server, const char* userId, const char* password);
int ccGetUserID(const char* server, char* buffer, int length);
int ccGetUserPassword(const char* server, char* buffer, int length);

// The server table file.
int ccAddServer(const char* host);
int ccDeleteServer(const char* host);

// File locations and active-server lists.
int ccGetXMLFileName(char* buffer, int length);
int ccGetLogFileName(char* buffer, int length);
int ccGetMerrowServerList(char* buffer, int length, int* count);
int ccGetServerList(char* buffer, int length, int* count);
void restartDaemon(void);

// Server console and help.
void initConsole(void);
void showConsole(void);
void showHelp(void);

}  // extern "C"
