// The outside option libraries that the program generator's language table
// names beside cloptions and cppoptions (ZOLRICBD, ZOLR4MRW, ZOLB4MRW,
// ZOLRIBND, ZOLRIUPD, ZOLM4UOD, ZOLSLX, ZOLLUSRD, MRWJAVA): each is a library of
// that name with the one entry the generator binds by name, and all of
// them show their notebooks through this table of create commands.
#pragma once

#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IWindow;

// The entry every library exports:
//   extern "C" void MrwEntryPoint(IWindow* owner, IString& system, IString& command, unsigned char* flags,
//                                 unsigned long helpResource, IRectangle& rect, IString& opt, IString& ops);
//
// Shows the notebook of `command` among the create commands of `library`
// (when the command is none of them, the one whose language bit the flags
// set). On OK, OPS becomes the whole create command (the command word, the
// parameters of the notebook's controls, then the parameters no control
// edits) and OPT the controls' parameters alone; the notebook's place is
// written into `rect`. A cancelled notebook, or a command the library has
// no notebook for, sets bit 1 of the flags (nothing is to be stored) and
// leaves the texts alone. A whole command in OPS is what the notebook
// opens with; otherwise OPT and OPS are read as parameters.
PLAT_EXPORT void showLibraryOptions(const char* library, IWindow* owner, const IString& command,
                                    unsigned char* flags, IRectangle& rect, IString& opt, IString& ops);
