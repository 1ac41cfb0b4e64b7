// ddsparser: the source editor's language plug-in for DDS source (display,
// printer, communications, logical and physical files). The editor loads it
// by name and calls LScompCall; the DDS compiler (ddsverify), while it runs
// a verify started from here, reads the document's lines and the user's stop
// request back through the two other entries.
#pragma once

#include "editor/editorcore.h"

extern "C" {
// The editor's entry: call type 1 opens a document, 3 closes it, any other
// value carries a command text (the first character selects the command).
__attribute__((visibility("default"))) int LScompCall(QuilletCONTEXT* context, unsigned short callType,
                                                      tele* element, char* command, void** instanceSlot);
// With first non-zero: the slot gets the document's first text line and the
// result is null. Otherwise the text of the line in the slot (null when the
// slot is null), and the slot moves on to the next text line.
__attribute__((visibility("default"))) char* getQuilletSourceLine(QuilletCONTEXT* context, void** lineSlot,
                                                                  int first);
// 1 when the user asked the editor to stop the running operation.
__attribute__((visibility("default"))) int checkUserInterrupt(QuilletCONTEXT* context);
}
