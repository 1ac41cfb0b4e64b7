// The entry of one option library; OPTION_LIBRARY names it.
#include "standins/optionlibs/optionlibs.h"

#ifndef OPTION_LIBRARY
#error "OPTION_LIBRARY names the library this entry is built into"
#endif

extern "C" PLAT_EXPORT void MrwEntryPoint(IWindow* owner, IString&, IString& command, unsigned char* flags,
                                          unsigned long, IRectangle& rect, IString& opt, IString& ops) {
  showLibraryOptions(OPTION_LIBRARY, owner, command, flags, rect, opt, ops);
}
