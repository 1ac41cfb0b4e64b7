// What the shipped design editor library offers the designer program to
// derive from: the two frame handlers that take the non-client activation
// and paint messages, with their virtual tables and type information. The
// program links no copy of the library, so the load finds the staged one.
#include <gtest/gtest.h>

#include <string>

#include "platform/win/library.h"

namespace {

TEST(PartCanvasSurface, TheFrameHandlersMayBeDerivedFrom) {
  // Kept loaded to the end of the program, as the programs that load it keep
  // it: the library's own lasting allocations stay reachable from its data.
  static plat::Library& library = *new plat::Library("partcanvas");
  EXPECT_NE(library.fileName().find("/stage/"), std::string::npos) << library.fileName();
  const char* symbols[] = {
      "_ZN18DActivationHandler20dispatchHandlerEventER6IEvent",
      "_ZN18DActivationHandlerD0Ev",
      "_ZN18DActivationHandlerD1Ev",
      "_ZN18DActivationHandlerD2Ev",
      "_ZTV18DActivationHandler",
      "_ZTI18DActivationHandler",
      "_ZTS18DActivationHandler",
      "_ZN14NCPaintHandler20dispatchHandlerEventER6IEvent",
      "_ZN14NCPaintHandlerD0Ev",
      "_ZN14NCPaintHandlerD1Ev",
      "_ZN14NCPaintHandlerD2Ev",
      "_ZTV14NCPaintHandler",
      "_ZTI14NCPaintHandler",
      "_ZTS14NCPaintHandler",
  };
#ifdef TOOLSET_EXPORT_LISTS
  // The sanitizer and fuzz builds link no list, and their compiler may make
  // another set of symbols: only the shipped link is asked.
  for (const char* symbol : symbols) EXPECT_NE(library.proc(symbol), nullptr) << symbol;
#else
  (void)symbols;
#endif
  if (auto* name = static_cast<const char*>(library.proc("_ZTS18DActivationHandler"))) {
    EXPECT_STREQ(name, "18DActivationHandler");
  }
  if (auto* name = static_cast<const char*>(library.proc("_ZTS14NCPaintHandler"))) {
    EXPECT_STREQ(name, "14NCPaintHandler");
  }
}

}  // namespace
