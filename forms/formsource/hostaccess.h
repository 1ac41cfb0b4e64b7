// The source access's wrappers of the host request layer: whole members to
// and from local files, and member locks. The request layer is loaded by name
// on the first host request, so a design of local files never loads it.
// Each call writes its name and return code to the communication log.
#pragma once

#include <cstdint>
#include <string>
#include "platform/win/exports.h"

extern "C" {
// Copies the member ("LIB/FILE(MEMBER)") of the server into the local file.
PLAT_EXPORT int16_t LUMO_GetFile(const char* alias, const char* member, const char* localName, uint32_t options,
                                 void* stampField);
// Replaces the member with the lines of the local file; with a stamp field
// the host refuses the put when the member changed since that stamp, and
// answers the member's new stamp in it.
PLAT_EXPORT int16_t LUMO_PutFile(const char* alias, const char* localName, const char* member, uint32_t options,
                                 void* stampField);
// List requests of the database reference fields (the record formats of a
// host file, the fields of a record) go to the server through the request
// layer from now on; a null or empty alias takes the source away again.
PLAT_EXPORT void LUMO_UseHostLists(const char* alias);
// Options 0xC000 take the member's lock (its stamp comes back); 0 gives it back.
PLAT_EXPORT int16_t LUMO_Lock(const char* alias, const char* member, uint32_t options, void* stampField);
}

namespace lumohost {

// Return codes the source access tells apart.
constexpr int16_t kOk = 0, kNoRequestLayer = -1, kMemberNotFound = 295, kMemberLocked = 298,
                  kObjectLocked = 294;
constexpr uint32_t kTakeLock = 0xC000;
// Transfer option of a member's get and put: a design's source is text
// without sequence numbers and dates; the host numbers and dates the lines.
constexpr uint32_t kPlainText = 0x400;
// Room for a stamp field: a 2-byte length and at most 8 bytes of stamp,
// with room to spare.
constexpr unsigned kStampSize = 64;

// The text of a host return code, or its number when the text is missing.
std::string returnCodeText(int16_t code);

// A member named "<SERVER>LIBRARY/FILE(MEMBER)", or "<LIBRARY/FILE>MEMBER"
// on the workbench's default server: the server and the member
// specification. False (nothing set) for any other name, when a part is no
// valid host name, or when the second form finds no default server.
bool splitMemberName(const std::string& name, std::string& server, std::string& library,
                     std::string& file, std::string& member);
// True when the name has the form of a member name (whatever its parts).
bool looksLikeMemberName(const std::string& name);
// True for the form "<LIBRARY/FILE>MEMBER", which names no server.
bool namesNoServer(const std::string& name);
// The workbench's default server (empty when none is set).
PLAT_EXPORT std::string defaultServer();

}  // namespace lumohost
