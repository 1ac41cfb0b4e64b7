// The run record of the DDS compiler, which the workspace binds by name to
// read a design's source ("lumoDDSVerifier", "closeDDSVerifier") and which
// every other caller of the compiler fills the same way. The compiler's own
// header includes this one; the record has one layout.
#pragma once

#include <cstdint>

#include "forms/formworkspace/nodes.h"
#include "platform/classlib/istring.h"

// The run record: owned by the caller, passed to every entry; the results
// are written back into it.
struct ddsFileInfo {
  uint8_t fileType = 0;  // 0 display, 1 printer, 2 communications, 3 logical, 4 physical; 5-9 the same
  uint8_t runMode = 0;   // 0 design workspace, 1 command line, 2 source editor, 3 reading options
  IString sourceName;
  IString listingName;
  IString eventsName;
  IString irepName;      // named by the command line only; nothing is written to it
  IString objectName;    // likewise
  IString baseName;      // source file name without directory and extension
  int32_t dbcs = 0;
  int32_t echoToTerminal = 0;
  int32_t listSource = 0;
  int32_t listExpanded = 0;
  int32_t writeEvents = 0;
  int32_t pageWidth = 0;
  int32_t linesPerPage = 0;
  int32_t cacheOption10 = 0;
  int32_t cacheOption80 = 0;
  PrtfProps printerProps{};
  // Results.
  int32_t messagesWritten = 0;  // -1 until a run reaches its end
  int32_t highestSeverity = 0;  // -1 until a run reaches its end
  int32_t interrupted = 0;      // 1 when the editor user stopped the run
  int32_t failed = 0;           // 1 when the entry returned non-zero
};

// The compiler's entries that the workspace binds by name.
using LumoDDSVerifierEntry = int (*)(ddsFileInfo* info, ND_File* file);
using CloseDDSVerifierEntry = int (*)(void);
// Attaches what the designer's special comments gathered after the last
// record statement of the run that lumoDDSVerifier left open.
using LumoDDSLoadEndEntry = int (*)(void);
