// cloptions: the option notebooks of the CL create commands. The program
// generator loads the library by name and calls its one entry.
#pragma once

#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IWindow;

// Shows the notebook of the command that the four flag bytes select
// (CRTCLPGM: byte 1 bit 0x08, CRTBNDCL: byte 0 bit 0x04, CRTCLMOD: byte 0
// bit 0x08) and returns the edited option texts in `first` and `second`;
// with none of those bits set it returns at once.
extern "C" PLAT_EXPORT void MrwEntryPoint(IWindow* owner, IString& unused, IString& command,
                                          const unsigned char* flags, unsigned long unusedNumber,
                                          IRectangle& rect, IString& first, IString& second);
