// The process-shared communication area: the table of active host servers,
// the texts every process loads once, and the flags of the host request
// layer. One area exists per user session; every process that loads the
// channel library maps it, and the variables below name its parts. The area
// has no lock: writers are short sequences of plain reads and writes.
//
// The area is a named block in the user's run-time directory (owner-only),
// so it is never seen by another user. Changes to the active-server table
// are made while holding IpcAreaLock, so that a record is freed or moved by
// one process at a time. Passwords in a connection block are
// never to be written to a log, a trace or a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include "platform/win/exports.h"

#include "comm/linkpipe/serverrecords.h"

constexpr int kActiveServerCount = 20;
constexpr int kAreaTextCount = 9;        // texts 500 to 508 of the message library
constexpr int kAreaFirstTextId = 500;
constexpr std::size_t kAreaStringsSize = 4096;
constexpr std::size_t kLsfDirSize = 260;

// The variables of the area. They are references into the shared block,
// bound when the library is loaded, so a process uses them like variables.
PLAT_EXPORT extern ActiveServerRecord (&actTab)[kActiveServerCount];
PLAT_EXPORT extern std::uint16_t& nActiveServers;
PLAT_EXPORT extern std::int32_t& fINITactTab;     // nonzero until the first registration cleared the table
PLAT_EXPORT extern std::uint32_t (&strTab)[kAreaTextCount];  // offsets in `strings` of texts 500 + i
PLAT_EXPORT extern char (&strings)[kAreaStringsSize];
// Where the loaded texts end, as an offset in `strings` (an address would
// mean nothing to another process).
PLAT_EXPORT extern std::uint32_t& dlgBuffer;
// The area's two-character end marker ("**"), offered to the host request
// layer's callers beside the other variables; nothing in the tool set
// itself compares with it.
PLAT_EXPORT extern char (&EndFlag)[2];
PLAT_EXPORT extern std::int32_t& fSWdone;
PLAT_EXPORT extern std::int32_t& termFlag;
PLAT_EXPORT extern char (&szLSFDir)[kLsfDirSize];

// The active-server table's look-up, the one that the registration and the
// host request layer share. The index of the first record in use of the
// server `name` (compared without case, over the whole name), or -1.
PLAT_EXPORT int activeServerIndex(const char* name);
// That record, or null (no name, or an empty one, names none). A channel
// server's record is freed once its transport process is seen to have
// ended, so that a killed server never answers as active: the table is
// cleared of every such record and looked up again. `freed`, when given,
// tells whether any was.
PLAT_EXPORT ActiveServerRecord* activeServerRecord(const char* name, bool* freed = nullptr);
// Frees every record of a channel server whose process has ended; true
// when any was.
PLAT_EXPORT bool freeEndedServers();
// Frees the record at `index`, lowers the count and closes the gap behind it
// (records move up one place at a time until two free records follow each
// other or the table ends).
PLAT_EXPORT void freeActiveRecord(int index);

// Holds the area's cross-process mutex for its lifetime (waits at most a few
// seconds; a mutex left by an ended holder is taken over). `held()` is false
// when it could not be had; the caller then goes on unguarded rather than
// hang, as the area did before it had a lock.
class PLAT_EXPORT IpcAreaLock {
public:
  IpcAreaLock();
  ~IpcAreaLock();
  IpcAreaLock(const IpcAreaLock&) = delete;
  IpcAreaLock& operator=(const IpcAreaLock&) = delete;
  bool held() const { return held_; }

private:
  bool held_ = false;
};
