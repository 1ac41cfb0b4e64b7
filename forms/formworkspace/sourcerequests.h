// The workspace's requests over the DDS source of a design: reading a source
// into the node records of a node space (through the DDS compiler, bound by
// name), writing the records back as DDS source with the designer's special
// comments, and saving a design to a file whole. Requests run one at a time
// per process, on the calling thread; the request server (requestqueue.h)
// runs them on its worker thread.
#pragma once

#include <cstdio>

#include "forms/formworkspace/nodes.h"
#include "platform/win/exports.h"

extern "C" {

// Results of the requests besides the compiler's own codes.
enum ws_request_rc {
  WS_RC_OK = 0,
  WS_RC_NO_COMPILER = 301,   // the DDS compiler or one of its entries cannot be loaded
  WS_RC_NO_TEMPORARY = 302,  // the temporary copy cannot be made
  WS_RC_WRITE_FAILED = 303,  // the target cannot be written (errno tells why)
  WS_RC_BAD_REQUEST = 304,   // no file node, no name
  WS_RC_NO_SOURCE = 305,     // the source is no readable file
  WS_RC_EVENTS_FAILED = 306, // the design was read; its events file could not be written
  WS_RC_CANCELLED = 307      // the design was closed before the request ended
};

// What a read found: the compiler's results for the source.
struct ws_read_result {
  int messagesWritten;
  int highestSeverity;
};

// Reads the DDS source `sourceName` (a local file) into the file node of a
// node space made by SP_Crt, whose kind SetFileType has set. The compiler
// reads a temporary copy that keeps the source's name, builds the records and
// checks them; its events file replaces `eventsName` whole when one is given
// (never the source itself), else goes nowhere. Returns 0 or the compiler's
// code (or a WS_RC_ code; WS_RC_EVENTS_FAILED when only the events file could
// not be written); `result` (when not null) gets the compiler's findings.
PLAT_EXPORT int ReadDDS(ND_File* file, const char* sourceName, const char* eventsName, ws_read_result* result);

// Writes the design of `file` as DDS source to `out`: the designer's special
// comments that carry what DDS has no statements for, then every statement
// with its comments. `prefixed` puts the 12-character sequence-number and
// date prefix before every line. Returns 1 when the source was written.
PLAT_EXPORT int GenSource(ND_File* file, std::FILE* out, int full, int prefixed, unsigned long options);

// Writes the design into a new temporary file beside `targetName` and gives
// its name in `temporary` (of `size` bytes): 0, or a WS_RC_ code.
PLAT_EXPORT int GenerateSource(ND_File* file, const char* targetName, int prefixed, char* temporary, unsigned size);

// Saves the design to `targetName` whole: generated into a temporary file,
// which then replaces the target (its mode kept, a link written through).
// A failure leaves the target as it was. 0, or a WS_RC_ code.
PLAT_EXPORT int WorkspaceSave(ND_File* file, const char* targetName, int prefixed);

}  // extern "C"
