// hostapi: the host API library of the tool set, which calls published host
// APIs on a remote location. This stand-in reaches the host through the
// record-access library's remote program call (the host's remote-command
// server), on the remote location that SetServer made current for the
// calling thread; the lists of servers come from the workstation's server
// table.
#pragma once

#include <cstdint>
#include <string>
#include "platform/win/exports.h"

extern "C" {

// Makes the remote location the current server of the calling thread. 0.
PLAT_EXPORT int SetServer(const char* location);
// The calling thread's current server ("" before SetServer).
PLAT_EXPORT const char* CurrentServer();

// Lists servers: with "*SERVER   " as the third and "*TCP" or "*SNA" as the
// fourth argument, the servers reached over that protocol stand from byte 32
// of the sixth argument (a buffer whose first 4 bytes hold its size),
// separated by blanks. With "*CURLIB" as the first and "*LIB" as the third,
// the current library of the user's job stands there instead ("" when the
// host cannot tell). The other arguments are not used. 0.
PLAT_EXPORT int RmtList(const char* selection, void* a2, const char* kind, const char* protocol, void* a5,
                        void* buffer, void* a7, void* a8, void* a9, void* a10, void* a11, void* a12, void* a13,
                        void* a14);

// QSYRUSRI and QUSROBJD answer 1 when the host raised an exception (its id
// in the error code), QUSRTVUS leaves that to the error code.
// Receivers come back with their text fields (those named below) in the
// workstation's code page; numbers stay as the host sends them.
//
// The user profile's information (USRI0300: the current library at 138): receiver, its length, format ("USRI0300"),
// profile ("*CURRENT  "), 116-byte error code. 0 or the call's code.
PLAT_EXPORT int QSYRUSRI(void* receiver, uint32_t length, const char* format, const char* profile, void* errorCode);

// Bytes of a user space (qualified name: name and library, 10 characters
// each): from the 1-based start, count bytes into the buffer. 0, or the
// call's code; an exception goes into the error code.
PLAT_EXPORT int QUSRTVUS(const char* qualifiedName, uint32_t start, uint32_t count, void* buffer, void* errorCode);

// An object's description (OBJD0300: system level at 390, licensed program
// at 424, fix at 440): receiver, its length, format ("OBJD0300"),
// qualified object name, object type (10 characters), error code.
PLAT_EXPORT int QUSROBJD(void* receiver, uint32_t length, const char* format, const char* qualifiedName,
                         const char* objectType, void* errorCode);

// Deletes a user space (qualified name: name and library, 10 characters
// each): 0, or the call's code; an exception goes into the error code.
PLAT_EXPORT int QUSDLTUS(const char* qualifiedName, void* errorCode);

// Adds the product library to the library list of the host job that serves
// the caller's server programs: 0. (The stand-in host finds every server
// program without it.)
PLAT_EXPORT int AddProdLibraryList(const char* product, int position, void* buffer, int options);

// Sounds the workstation's beep of the kind (3 done, 4 work starts); 0.
PLAT_EXPORT int ViziBeep(int kind, int options);

// Host objects into `list`: the names of the libraries (type "*LIB") or of
// the files with the attribute (type "*FILE") that match the qualified name
// (object, then library, 10 characters each; "*ALL" or a name ending in "*"
// as the object), 10 characters each, one after the other. The list
// format is "OBJL0100", the space the host fills "QNYLLIBL  QTEMP     ".
// 0, or the call's code.
PLAT_EXPORT int QNYLLIBL(const char* qualifiedSpace, const char* format, const char* qualifiedName,
                         const char* objectType, const char* attribute, std::string* list);

}  // extern "C"
