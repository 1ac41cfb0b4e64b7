// linkdialogs: the active-server table's registration and look-up functions,
// the server-name rule and the connection dialogs.
//
// The active-server table itself (ActiveServerRecord, ServerXcb, actTab,
// nActiveServers ...) lives in the communication area of the channel library;
// these functions read and write it in place. The dialog classes are in
// errormessage.h (errorMessage), serverlistdialog.h and debugprompt.h.
#pragma once

#include <cstdint>
#include "platform/win/exports.h"

struct ActiveServerRecord;  // 673-byte record of the active-server table
struct ServerXcb;           // its 651-byte connection block (record + 18)
struct QRECB;               // a host request's control block; server name at offset 8

extern "C" {

// Registration and activity.
// SMSDLGregister: 0 registered; 9 a null argument; 11 the name breaks the naming
// rule; 52 a server of that name is active; 85 a reserved name or no free
// record; 127 the console end handler could not be installed.
PLAT_EXPORT int16_t SMSDLGregister(const char* serverName, const char* serverType, const void* connectionBlock);
// The active record of that name (case ignored), or null; a null name gives the
// first record while any server is active.
PLAT_EXPORT ActiveServerRecord* SMSDLGactive(const char* serverName);
// The connection block of the active server named in the control block, or null.
PLAT_TEST_EXPORT ServerXcb* SMS_XCB(const QRECB* request);
// 0 ended (or a daemon-path server, left alone); -9 no such active server;
// -8 the server was still registered after the waits, whatever the mode.
PLAT_EXPORT int16_t SMSDLGshutdown(const char* serverName, int16_t mode);
// Console end: frees the first record the calling process owns. Answers 1.
PLAT_TEST_EXPORT int ExitProc(uint32_t consoleEvent);
// Removes the active daemon-path server of that name. Answers 1.
PLAT_EXPORT int NylExitProc(const char* serverName);
// 1 and the host type text of the server's server-list entry; 0 when unreadable.
PLAT_EXPORT int SMSDLGhostType(const char* serverName, char* hostType);
// Configured servers that are not active, as 313-byte records. 0 or a code.
PLAT_EXPORT int SMSDLGinactInfo(void* buffer, int* count, uint32_t flags);
// Names of configured servers that are not active. 0, or 1 when the buffer filled up.
PLAT_EXPORT int SMSDLGinactive(const char* typeFilter, char* buffer, int* size, int skip);
// Brings the table into the configured server order. 1 done or nothing to do;
// 0 the configured order could not be read.
PLAT_EXPORT int SMSDLGrefreshServers(void);
// The server-management dialog (owner: an IWindow*, may be null). 0 when the
// shared texts could not be loaded or the dialog failed; else 1.
PLAT_EXPORT int SMSDLGprompt(void* owner, unsigned long value);
// The TCP/IP set-up assistant (owner: an IWindow*, may be null), run
// modally until it closes. 1 when it ran; 0 when it could not be made (an
// error box says why).
PLAT_EXPORT int SMSDLGpromptAssistant(void* owner);
// The server list tool: the server-management dialog run modally for the
// owner, its window handle in the first 4 bytes of the block
// "SHAREMEM_DEFINETCPSERVERS" while it runs. 1 when it ran.
PLAT_EXPORT int SMSDLGserverListTool(void* owner);

// The server-name rule: 1 valid, 0 not. With upperCase nonzero a valid name is
// upper-cased in place.
PLAT_EXPORT int SMSDLGvalidName(char* name, int upperCase);

// The debug-server prompt: 0 chosen, 5 cancelled, 722/723 none qualifies,
// 724 the chosen server is the host server itself.
PLAT_TEST_EXPORT int SMSDPromptDebugServer(const char* hostServer, char* result, int interactive, int batch,
                                           int sameHost, int check, int automatic, const char* toolName);

// The server list (section "SERVERS" of the settings file) and the table.
// removeActiveServer: shuts the server's channel down and frees its record; 1.
PLAT_TEST_EXPORT int removeActiveServer(const char* lineOrName);
// Sends the change notice (event 8888) to the open server lists.
void notifyServerLists(void);
// 1 and the 32-byte entry of the server (null path: the settings file); 0 when none.
PLAT_TEST_EXPORT int readServerListEntry(const char* settingsPath, const char* serverName, void* entry32);

}  // extern "C"

inline constexpr const char* kServerListToolBlock = "SHAREMEM_DEFINETCPSERVERS";
