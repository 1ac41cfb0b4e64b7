// The code library's stand-in: both entries record their arguments and
// answer 0, the code of a done step.
#include <string>

#include "gui/partmodel/ormel.h"
#include "standins/designerlibs/calllog.h"
#include "platform/win/exports.h"

extern "C" PLAT_EXPORT long addCodeFromPWindow(unsigned long type, unsigned long id, const char* iconFile,
                                               const char* name, unsigned long shortcutKey, unsigned long a,
                                               unsigned long b, unsigned long c) {
  // Null strings are logged as "-", because appending a null char pointer to a std::string is
  // undefined. Type 3 and id 7 with both strings null and the rest zero give "addCodeFromPWindow 3
  // 7 - - 0 0 0 0".
  standin::record("addCodeFromPWindow " + std::to_string(type) + " " + std::to_string(id) + " " +
                  (iconFile ? iconFile : "-") + " " + (name ? name : "-") + " " + std::to_string(shortcutKey) +
                  " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  return 0;
}

extern "C" PLAT_EXPORT long endCodeFromPWindow(ormel::OrmelObject* part, ormel::Environment*) {
  const char* cls = ormel::ormelGetClassName(part);
  // A class name of null becomes "?" for the same reason, so the line keeps its two words.
  standin::record(std::string("endCodeFromPWindow ") + (cls ? cls : "?"));
  return 0;
}

extern "C" PLAT_EXPORT const char* recordedCalls() { return standin::recorded(); }
